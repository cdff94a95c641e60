/*
 * Checks that an event calls its handlers in the order they were added, and pins down who runs
 * when handlers are added, removed or raised again during a raise. Handlers write to the shared
 * g_calls log, which the fixture empties before each test, and most checks compare that log with
 * an exact sequence. A handler is identified by its object and method together, by its function,
 * or by the token Add returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Event.h"

namespace engine {
namespace {

std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    Event<int>* event = nullptr;
    void OnValue(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
    void OnValueConst(int v) const { g_calls.push_back(name + " const:" + std::to_string(v)); }
    // Unsubscribes itself and subscribes another listener while being raised.
    Listener* other = nullptr;
    // event must be set before this runs. The raise in progress does not reach other, which gets
    // its first call from the next one; with other null the listener just unsubscribes.
    void Churn(int v) {
        g_calls.push_back(name + " churn:" + std::to_string(v));
        event->Remove(this, &Listener::Churn);
        if (other) event->Add(other, &Listener::OnValue);
    }
    // Logs before raising v - 1, so a start value of 2 gives three raises nested in each other,
    // and 0 ends it.
    void Reenter(int v) {
        g_calls.push_back(name + " reenter:" + std::to_string(v));
        if (v > 0) event->Raise(v - 1);
    }
};

struct Derived : Listener {
    int extra = 0;
};

void FreeHandler(int v) {
    g_calls.push_back("free:" + std::to_string(v));
}

class Events : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Event<int> event;
    Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(Events, HandlersRunInOrderAndAreRemovedByIdentity) {
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&FreeHandler);
    event.Add(&a, &Listener::OnValueConst);
    event.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "free:1", "a const:1"}));

    g_calls.clear();
    event.Remove(&a, &Listener::OnValue);
    event.Remove(&c, &Listener::OnValue);       // never added: nothing happens
    event.Remove(&b, &Listener::OnValueConst);  // same object, other method: nothing happens
    event.Remove(&FreeHandler);
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:2", "a const:2"}));
    EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST_F(Events, AddingTwiceCallsTwiceAndRemoveTakesOneAtATime) {
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Raise(1);
    // Takes away one of the two equal entries, so the three raises call a twice, once and not at
    // all.
    event.Remove(&a, &Listener::OnValue);
    event.Raise(2);
    event.Remove(&a, &Listener::OnValue);
    event.Remove(&a, &Listener::OnValue);
    event.Raise(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
    EXPECT_FALSE(event.HasHandlers());
}

TEST_F(Events, CompileTimeAndRunTimeMethodFormsShareOneIdentity) {
    event.Add<&Listener::OnValue>(&a);
    event.Add(&b, &Listener::OnValue);
    event.Raise(1);
    EXPECT_TRUE(event.Contains<&Listener::OnValue>(&b));
    event.Remove(&a, &Listener::OnValue);
    event.Remove<&Listener::OnValue>(&b);
    event.Remove<&Listener::OnValueConst>(&a);  // other method: nothing
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1"}));
    EXPECT_FALSE(event.HasHandlers());
}

TEST_F(Events, BaseMethodThroughDerivedObjectHasOneIdentity) {
    Derived d;
    d.name = "d";
    event.Add(&d, &Listener::OnValue);
    // Added through Derived but looked up through its base: both must come down to the same object
    // and method, or the removal below would miss.
    EXPECT_TRUE(event.Contains(static_cast<Listener*>(&d), &Listener::OnValue));
    event.Remove(static_cast<Listener*>(&d), &Listener::OnValue);
    EXPECT_FALSE(event.HasHandlers());
}

TEST_F(Events, RaiseWalksASnapshot) {
    a.event = &event;
    a.other = &c;
    event.Add(&a, &Listener::Churn);  // removes itself, adds c
    event.Add(&b, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a churn:1", "b:1"}));  // c not yet
    g_calls.clear();
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:2", "c:2"}));  // a gone
}

TEST_F(Events, HandlerRemovedByAnEarlierHandlerStillGetsThatRaise) {
    Event<int> e;
    // The lambda is removed by its token, as it has no object and method to match. It takes b off
    // during the first raise, yet b still gets 1 because that raise walks the list as it stood at
    // the start.
    EventToken first = e.Add([&](int v) {
        g_calls.push_back("first:" + std::to_string(v));
        e.Remove(&b, &Listener::OnValue);
    });
    e.Add(&b, &Listener::OnValue);
    e.Raise(1);
    e.Raise(2);
    e.Remove(first);
    e.Remove(first);  // a second removal does nothing
    e.Raise(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:1", "b:1", "first:2"}));
}

TEST_F(Events, ReentrantRaiseCompletesInsideTheOuterOne) {
    a.event = &event;
    event.Add(&a, &Listener::Reenter);
    event.Add(&b, &Listener::OnValue);
    event.Raise(2);
    // An inner raise runs both handlers before the outer one reaches b, so b logs its values in
    // the reverse order of a.
    std::vector<std::string> want = {"a reenter:2", "a reenter:1", "a reenter:0", "b:0", "b:1", "b:2"};
    EXPECT_EQ(g_calls, want);
}

TEST_F(Events, ResultIsTheLastHandlersOrDefaultWhenEmpty) {
    Event<int(int)> ask;
    EXPECT_EQ(ask.Raise(5), 0);
    // The first handler's result is dropped while a later one exists, but it still runs: two
    // raises of 5 bring seen to 10.
    int seen = 0;
    ask.Add([&](int v) {
        seen += v;
        return 1;
    });
    EventToken last = ask.Add([](int v) { return v * 10; });
    EXPECT_EQ(ask.Raise(5), 50);
    ask.Remove(last);
    EXPECT_EQ(ask.Raise(5), 1);
    EXPECT_EQ(seen, 10);

    Event<std::string*()> none;
    EXPECT_EQ(none.Raise(), nullptr);
}

}  // namespace
}  // namespace engine
