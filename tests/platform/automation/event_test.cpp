/*
 * Exercises events as ordered lists of handlers that Raise calls synchronously with the caller's
 * own arguments. Connect returns an id that Disconnect takes back, and handlers may use it even
 * while the event is being raised. The sample Person shows the usual pairing: a cancellable event
 * before the work and a notification after it. The remaining cases cover copying an object that
 * has events and handlers that throw.
 */
#include "sample.h"

#include <gtest/gtest.h>

using automation::Event;

TEST(Event, HandlersRunInConnectOrderBeforeRaiseReturns)
{
    Event<int, const QString&> ev;
    std::vector<QString> seen;
    ev.Connect([&](int n, const QString& s) { seen.push_back(QStringLiteral("a%1%2").arg(n).arg(s)); });
    const int second = ev.Connect([&](int n, const QString&) { seen.push_back(QStringLiteral("b%1").arg(n)); });
    ev.Connect([&](int, const QString&) { seen.push_back(QStringLiteral("c")); });
    ev.Raise(1, QStringLiteral("x"));
    EXPECT_EQ(seen, (std::vector<QString>{"a1x", "b1", "c"}));

    seen.clear();
    EXPECT_TRUE(ev.Disconnect(second));
    // The id is spent after the first call, so a repeat reports false and leaves the other
    // handlers in place.
    EXPECT_FALSE(ev.Disconnect(second));
    ev.Raise(2, QString());
    EXPECT_EQ(seen, (std::vector<QString>{"a2", "c"}));
    EXPECT_EQ(ev.HandlerCount(), 2);
}

TEST(Event, ByReferenceCancelStopsTheOperation)
{
    sample::Person p;
    int savedWith = 0;
    p.Saved.Connect([&](int n) { savedWith = n; });
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(savedWith, 1);

    // Handlers share the flag: a later one sees what an earlier one set.
    bool secondSaw = false;
    const int canceller = p.BeforeSave.Connect([](bool& cancel) { cancel = true; });
    p.BeforeSave.Connect([&](bool& cancel) { secondSaw = cancel; });
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(secondSaw);
    // The cancelled Save returned before counting, so saves is still 1 and the next successful one
    // reports 2.
    EXPECT_EQ(p.saves, 1);

    p.BeforeSave.Disconnect(canceller);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(savedWith, 2);
}

TEST(Event, HandlersMayDisconnectWhileRaised)
{
    Event<> ev;
    int calls = 0;
    int self = 0;
    // The id exists only once Connect has returned, so the lambda captures self by reference and
    // reads it when called.
    self = ev.Connect([&] { ++calls; ev.Disconnect(self); });
    ev.Connect([&] { ++calls; });
    ev.Raise();
    EXPECT_EQ(calls, 2);
    ev.Raise();
    // The first raise called both handlers (2); the second finds only the one that stayed (3).
    EXPECT_EQ(calls, 3);

    // A lone handler that disconnects itself is kept alive until it returns.
    Event<int> lone;
    int value = 0;
    int id = 0;
    // The captured pointer lives inside the handler itself. It is read after the disconnect, so
    // the sum 1 + 7 = 8 comes out only if the handler's captures outlive its removal.
    id = lone.Connect([&, captured = std::make_shared<int>(7)](int n) {
        lone.Disconnect(id);
        value = n + *captured;
    });
    lone.Raise(1);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(lone.HandlerCount(), 0);
}

TEST(Event, ACopyStartsWithoutHandlersAndErrorsReachTheRaiser)
{
    sample::Person original;
    int calls = 0;
    original.Saved.Connect([&](int) { ++calls; });
    // The copy has its own events, and they start empty, so saving it does not call the handler
    // that was connected to the original.
    sample::Person copy = original;
    copy.Save();
    EXPECT_EQ(calls, 0);
    original.Save();
    EXPECT_EQ(calls, 1);

    Event<> failing;
    bool after = false;
    failing.Connect([] { throw variant::VbError(5, QStringLiteral("Invalid procedure call or argument")); });
    failing.Connect([&] { after = true; });
    // The exception leaves Raise at the first handler, so those connected later are not called in
    // that raise.
    EXPECT_THROW(failing.Raise(), variant::VbError);
    EXPECT_FALSE(after);
    // An empty function is not connected, and 0 is returned in place of an id.
    EXPECT_EQ(failing.Connect({}), 0);
}
