#pragma once
// Synchronous events: handlers run in the order they were connected, before Raise
// returns. Reference parameters pass through, so Event<bool&> lets a handler answer
// (the "Cancel As Boolean" pattern). A handler may connect or disconnect handlers
// while the event is being raised; the change applies from the next Raise.
// Copying an object copies none of its connections: a copy starts with no handlers.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace automation {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using ConnectionId = int;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    // Adds a handler; the id disconnects it. An empty handler is not added (id 0).
    ConnectionId Connect(Handler handler)
    {
        if (!handler)
            return 0;
        if (!m_state)
            m_state = std::make_unique<State>();
        const ConnectionId id = ++m_state->lastId;
        m_state->list.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    // Removes a handler; false when the id is not connected.
    bool Disconnect(ConnectionId id)
    {
        if (!m_state)
            return false;
        auto& handlers = m_state->list;
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if (it->id == id) {
                handlers.erase(it);
                return true;
            }
        }
        return false;
    }

    void DisconnectAll()
    {
        if (m_state)
            m_state->list.clear();
    }
    int HandlerCount() const { return m_state ? int(m_state->list.size()) : 0; }

    // Calls every handler with the arguments; an exception from a handler stops the
    // raise and reaches the caller.
    void Raise(Args... args) const
    {
        if (!m_state || m_state->list.empty())
            return;
        const auto& handlers = m_state->list;
        if (handlers.size() == 1) {
            const auto handler = handlers.front().handler;  // keeps it alive if it disconnects itself
            (*handler)(args...);
            return;
        }
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(handlers.size());
        for (const auto& slot : handlers)
            snapshot.push_back(slot.handler);
        for (const auto& handler : snapshot)
            (*handler)(args...);
    }

    void operator()(Args... args) const { Raise(args...); }

private:
    struct Slot {
        ConnectionId id;
        std::shared_ptr<Handler> handler;
    };
    // Most objects never get a handler: their events hold nothing until the first Connect.
    struct State {
        std::vector<Slot> list;
        ConnectionId lastId = 0;
    };
    std::unique_ptr<State> m_state;
};

} // namespace automation
