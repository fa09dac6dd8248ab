/*
 * Checks who is called when an Event is raised, and in what order, above all when a handler
 * changes the subscriptions during the raise. The handlers write names to a shared log, which is
 * compared with the expected sequence.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bassline {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    // Needed only by HearAndLeave, so tests that subscribe just Hear leave it null.
    Event<>* event = nullptr;
    void Hear() { log->push_back(name); }
    void HearAndLeave() {
        log->push_back(name);
        event->Remove(this, &Listener::HearAndLeave);
    }
};

TEST(Event, CallsInSubscriptionOrderAndRemovesByPair) {
    std::vector<std::string> log;
    Event<> e;
    e.Raise();  // empty: nothing happens
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::Hear);
    e.Add(&b, &Listener::Hear);
    // A subscription is the pair of object and method: b is in the list with Hear, so this pair
    // matches nothing.
    e.Remove(&b, &Listener::HearAndLeave);  // never added: nothing
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    e.Remove(&a, &Listener::Hear);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(Event, HandlerMayRemoveItselfWhileRaising) {
    std::vector<std::string> log;
    Event<> e;
    Listener a{&log, "a", &e}, b{&log, "b", &e};
    e.Add(&a, &Listener::HearAndLeave);
    e.Add(&b, &Listener::Hear);
    // The first raise calls a, which leaves, and must still reach b. The second finds b alone.
    e.Raise();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(e.count(), 1u);
}

TEST(Event, RemovedDuringRaiseIsNotCalledAndAddedWaitsForTheNextRaise) {
    std::vector<std::string> log;
    Event<int> e;
    struct Remover {
        Event<int>* e;
        std::vector<std::string>* log;
        void First(int) {
            log->push_back("first");
            e->Remove(this, &Remover::Second);
            e->Add(this, &Remover::Third);
        }
        void Second(int) { log->push_back("second"); }
        void Third(int) { log->push_back("third"); }
    } r{&e, &log};
    e.Add(&r, &Remover::First);
    e.Add(&r, &Remover::Second);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // First has to go before the second raise, or it would log again and add Third once more.
    e.Remove(&r, &Remover::First);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"third"}));
}

}  // namespace
}  // namespace bassline
