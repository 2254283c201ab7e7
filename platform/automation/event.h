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
        const ConnectionId id = ++m_lastId;
        m_slots.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    // Removes a handler; false when the id is not connected.
    bool Disconnect(ConnectionId id)
    {
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
            if (it->id == id) {
                m_slots.erase(it);
                return true;
            }
        }
        return false;
    }

    void DisconnectAll() { m_slots.clear(); }
    int HandlerCount() const { return int(m_slots.size()); }

    // Calls every handler with the arguments; an exception from a handler stops the
    // raise and reaches the caller.
    void Raise(Args... args) const
    {
        if (m_slots.empty())
            return;
        if (m_slots.size() == 1) {
            const auto handler = m_slots.front().handler;  // keeps it alive if it disconnects itself
            (*handler)(args...);
            return;
        }
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(m_slots.size());
        for (const auto& slot : m_slots)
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
    std::vector<Slot> m_slots;
    ConnectionId m_lastId = 0;
};

} // namespace automation
