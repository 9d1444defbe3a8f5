/*
 * Tests the event bus: who is called for a key, in what order, and who owns events, payloads and
 * listeners along the way. An event is either sent at once or queued until the next execute, and
 * in both cases the bus releases it after delivery. Probes write each call into the fixture's log,
 * while flags set by destructors show the exact moment an object dies. The bus is one shared
 * instance, so the fixture empties it after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Event/IEventListener.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Values.h"

namespace {

using event::Event;
using event::EventManager;

/// A listener that writes "name:key" into a shared log and can run an action inside onEvent.
class Probe : public platform::Ref, public event::IEventListener {
public:
    // The log and the flag are borrowed, so both must outlive the probe, including any time the
    // bus alone keeps it alive.
    Probe(std::string name, std::vector<std::string>* log, bool* destroyed = nullptr)
        : name_(std::move(name)), log_(log), destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    platform::Ref* ccObject() override { return this; }
    void onEvent(Event* e) override {
        // Logged before the action runs, so a call is recorded even when its action throws or
        // removes the listener.
        log_->push_back(name_ + ":" + e->getKey());
        if (action) action(e);
    }
    std::function<void(Event*)> action;

private:
    std::string name_;
    std::vector<std::string>* log_;
    bool* destroyed_;
};

/// A payload that reports its destruction.
class Payload : public platform::Ref {
public:
    explicit Payload(bool* destroyed) : destroyed_(destroyed) {}
    ~Payload() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

class EventBusTest : public ::testing::Test {
protected:
    // Clears the shared bus while the log is still there; a listener left behind would hold a
    // pointer into a finished fixture.
    void TearDown() override {
        bus()->removeQueue();
        bus()->removeAllListener();
    }
    static EventManager* bus() { return EventManager::sharedManager(); }
    platform::RefPtr<Probe> probe(const std::string& name, bool* destroyed = nullptr) {
        return platform::makeRef<Probe>(name, &log, destroyed);
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(EventBusTest, RegistrationRules) {
    auto a = probe("a");
    auto b = probe("b");
    bus()->addListener("k", a.get());
    bus()->addListener("k", a.get());
    bus()->addListener("k", b.get());
    bus()->addListener("other", a.get());
    // One reference belongs to the test, one to \"k\" and one to \"other\", which makes 3; the
    // second add under \"k\" brings none.
    EXPECT_EQ(a->getReferenceCount(), 3u) << "one reference per key, not per add";

    // Same text through a different pointer addresses the same list.
    std::string key = "k";
    bus()->sendEvent(Event::make(key.c_str()));
    bus()->sendEvent(Event::make("other"));
    EXPECT_EQ(log, (Log{"a:k", "b:k", "a:other"}));

    // A single removal undoes the doubled add; re-adding moves it to the end.
    log.clear();
    bus()->removeListener("k", a.get());
    bus()->sendEvent(Event::make("k"));
    bus()->addListener("k", a.get());
    bus()->sendEvent(Event::make("k"));
    // The first b:k is from the send after the removal; the next send reaches b and then a, which
    // now stands behind it.
    EXPECT_EQ(log, (Log{"b:k", "b:k", "a:k"}));

    // Removing from every key hands the listener back to its owner alone.
    log.clear();
    bus()->removeListener(a.get());
    EXPECT_EQ(a->getReferenceCount(), 1u);
    bus()->sendEvent(Event::make("k"));
    bus()->sendEvent(Event::make("other"));
    EXPECT_EQ(log, (Log{"b:k"}));
    EXPECT_EQ(bus()->listenerCount("other"), 0u);
}

TEST_F(EventBusTest, RemovedListenerIsNoLongerKeptAlive) {
    bool destroyed = false;
    Probe* raw = new Probe("a", &log, &destroyed);
    bus()->addListener("k", raw);
    bus()->addListener("j", raw);
    // Gives up the creating reference, leaving the two held for \"k\" and \"j\"; removal from both
    // keys must then destroy the probe.
    raw->release();
    EXPECT_FALSE(destroyed) << "the bus retains registered listeners";
    bus()->removeListener(raw);
    EXPECT_TRUE(destroyed);
}

TEST_F(EventBusTest, PayloadLivesUntilDeliveryEnds) {
    bool destroyed = false;
    auto* payload = new Payload(&destroyed);
    Event* e = Event::make("nobody", payload);
    // The event took its own reference, so after this release it is the payload's only owner.
    payload->release();
    EXPECT_FALSE(destroyed);
    bus()->sendEvent(e);
    EXPECT_TRUE(destroyed) << "an event nobody hears is destroyed with its payload";

    destroyed = false;
    auto a = probe("a");
    bool aliveDuringDelivery = false;
    a->action = [&](Event* ev) { aliveDuringDelivery = !destroyed && ev->getObject() != nullptr; };
    bus()->addListener("k", a.get());
    payload = new Payload(&destroyed);
    payload->autorelease();
    Event* queued = Event::make("k", payload);
    bus()->sendEventQueue(queued);
    // Drains the reference that autorelease left to the pool, as the end of a frame might, so that
    // only the queued event can still hold the payload.
    platform::AutoreleasePool::shared().drain();
    EXPECT_FALSE(destroyed) << "the queued event holds its payload";
    bus()->execute(0);
    EXPECT_TRUE(aliveDuringDelivery);
    EXPECT_TRUE(destroyed);
}

TEST_F(EventBusTest, RetainedEventKeepsItsOwnKeyAndPayload) {
    auto a = probe("a");
    platform::RefPtr<Event> kept;
    // Assigning to the RefPtr retains the event beyond the release that follows delivery.
    a->action = [&](Event* e) { kept = e; };
    bus()->addListener("script_key", a.get());
    {
        // Scripts post with key text they own and free later.
        std::string transient = "script_key";
        bus()->sendEvent(Event::make(transient.c_str(), std::string("payload")));
        // Overwrites the sender's text, so an event that had stored only the pointer would now
        // show a row of x.
        transient.assign(transient.size(), 'x');
    }
    ASSERT_TRUE(kept);
    EXPECT_STREQ(kept->getKey(), "script_key");
    EXPECT_TRUE(kept->isEqualKey("script_key"));
    // A mere prefix must not count as the same key.
    EXPECT_FALSE(kept->isEqualKey("script_ke"));
    auto* text = platform::dyncast<platform::String>(kept->getObject());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->str(), "payload");
}

TEST_F(EventBusTest, EventTimeAndPayloadReplacement) {
    Event* e = Event::make("k", nullptr, 1234L);
    EXPECT_EQ(e->getTime(), 1234L);
    EXPECT_EQ(e->getObject(), nullptr);
    bool firstGone = false;
    bool secondGone = false;
    auto* first = new Payload(&firstGone);
    auto* second = new Payload(&secondGone);
    e->setObject(first);
    // Setting the same object again must leave the count balanced. The first payload goes from 1
    // to 2, stays at 2 here, falls to 1 when it is replaced and reaches 0 at its release below.
    e->setObject(first);
    e->setObject(second);
    first->release();
    EXPECT_TRUE(firstGone);
    second->release();
    EXPECT_FALSE(secondGone);
    // This event is never sent, so the test has to release it itself.
    e->release();
    EXPECT_TRUE(secondGone);
}

TEST_F(EventBusTest, QueueDeliversNextExecuteInPostingOrder) {
    auto a = probe("a");
    bus()->addListener("first", a.get());
    bus()->addListener("second", a.get());
    bus()->addListener("later", a.get());
    a->action = [&](Event* e) {
        // Posted while execute is running, so it must wait for the next execute; otherwise a
        // listener that keeps posting could hold up a frame without end.
        if (e->isEqualKey("first")) bus()->sendEventQueue(Event::make("later"));
    };
    bus()->sendEventQueue(Event::make("first"));
    bus()->sendEventQueue(Event::make("second"));
    EXPECT_TRUE(log.empty()) << "queued events wait for the frame";
    bus()->execute(0.016f);
    EXPECT_EQ(log, (Log{"a:first", "a:second"}));
    // Only \"later\" is left: the two events queued before the call have been delivered.
    EXPECT_EQ(bus()->pendingCount(), 1u);
    bus()->execute(0.016f);
    EXPECT_EQ(log, (Log{"a:first", "a:second", "a:later"}));
    bus()->execute(0.016f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventBusTest, RemoveQueueDropsPendingEvents) {
    auto a = probe("a");
    bus()->addListener("k", a.get());
    bool destroyed = false;
    auto* payload = new Payload(&destroyed);
    bus()->sendEventQueue(Event::make("k", payload));
    payload->release();
    bus()->removeQueue();
    // Dropping the queue must release the events too, and with them the last reference to the
    // payload.
    EXPECT_TRUE(destroyed);
    bus()->execute(0);
    EXPECT_TRUE(log.empty());
}

// Listeners that change the registrations of the key being delivered.
TEST_F(EventBusTest, ChangesDuringDelivery) {
    struct Case {
        const char* name;
        // Runs inside the first listener's onEvent; gets the three listeners.
        std::function<void(Probe*, Probe*, Probe*)> change;
        // False keeps c off the bus at first, for the row in which the first listener adds it.
        bool registerC;
        Log firstDelivery;
        Log secondDelivery;
    };
    // A removal takes effect at once, even for a listener whose turn has not come, while an
    // addition waits for the next delivery. In the last row b is removed and added again, so it
    // misses the first delivery and comes after c in the second.
    const std::vector<Case> cases = {
        {"first removes itself", [](Probe* a, Probe*, Probe*) { bus()->removeListener(a); },
         true, {"a:k", "b:k", "c:k"}, {"b:k", "c:k"}},
        {"first removes a later one", [](Probe*, Probe* b, Probe*) { bus()->removeListener("k", b); },
         true, {"a:k", "c:k"}, {"a:k", "c:k"}},
        {"first removes everybody", [](Probe*, Probe*, Probe*) { bus()->removeAllListener(); },
         true, {"a:k"}, {}},
        {"first adds a new one", [](Probe*, Probe*, Probe* c) { bus()->addListener("k", c); },
         false, {"a:k", "b:k"}, {"a:k", "b:k", "c:k"}},
        {"later one removed and re-added",
         [](Probe*, Probe* b, Probe*) {
             bus()->removeListener(b);
             bus()->addListener("k", b);
         },
         true, {"a:k", "c:k"}, {"a:k", "c:k", "b:k"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto a = probe("a");
        auto b = probe("b");
        auto cc = probe("c");
        bool once = true;
        a->action = [&](Event*) {
            // The change is made in the first delivery only, so the second one shows the
            // registrations it left behind.
            if (std::exchange(once, false)) c.change(a.get(), b.get(), cc.get());
        };
        bus()->addListener("k", a.get());
        bus()->addListener("k", b.get());
        if (c.registerC) bus()->addListener("k", cc.get());
        bus()->sendEvent(Event::make("k"));
        EXPECT_EQ(log, c.firstDelivery);
        log.clear();
        bus()->sendEvent(Event::make("k"));
        EXPECT_EQ(log, c.secondDelivery);
        // The action refers to variables of this iteration, so its probe must be off the bus
        // before the next row starts.
        bus()->removeAllListener();
    }
}

TEST_F(EventBusTest, ListenerThatDropsItsLastOwnerSurvivesItsOwnCall) {
    bool destroyed = false;
    // Starts as true so that the check fails if the action never runs.
    bool destroyedDuringCall = true;
    Probe* self = new Probe("a", &log, &destroyed);
    self->action = [&](Event*) {
        // Removes the last registered reference during the listener's own call; delivery must hold
        // one of its own until onEvent returns, or the lines after this would run in a destroyed
        // object.
        bus()->removeListener(self);
        destroyedDuringCall = destroyed;
    };
    auto later = probe("b");
    bus()->addListener("k", self);
    bus()->addListener("k", later.get());
    self->release();  // only the bus keeps it now
    bus()->sendEvent(Event::make("k"));
    EXPECT_FALSE(destroyedDuringCall);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (Log{"a:k", "b:k"}));
}

// A database error may leave a handler and be caught further up (a script call, say).
TEST_F(EventBusTest, ThrowingListenerLeaksNoEventAndLosesNoQueuedOne) {
    auto a = probe("a");
    a->action = [](Event* e) {
        if (e->isEqualKey("boom")) throw std::runtime_error("boom");
    };
    bus()->addListener("boom", a.get());
    bus()->addListener("after", a.get());

    bool sentGone = false;
    auto* payload = new Payload(&sentGone);
    Event* sent = Event::make("boom", payload);
    // Leaves the event as sole owner of the payload, so the flag also shows whether the event was
    // released when the listener threw.
    payload->release();
    EXPECT_THROW(bus()->sendEvent(sent), std::runtime_error);
    EXPECT_TRUE(sentGone) << "the event and its payload are released";

    bool queuedGone = false;
    payload = new Payload(&queuedGone);
    bus()->sendEventQueue(Event::make("boom", payload));
    payload->release();
    bus()->sendEventQueue(Event::make("after"));
    // The exception ends this execute at the first event. That event must already be out of the
    // queue, or the next execute would deliver it again.
    EXPECT_THROW(bus()->execute(0), std::runtime_error);
    EXPECT_TRUE(queuedGone);
    EXPECT_EQ(bus()->pendingCount(), 1u) << "the event behind the failed one still waits";
    // Clears the two a:boom entries, which were logged before each throw.
    log.clear();
    bus()->execute(0);
    EXPECT_EQ(log, (Log{"a:after"}));
    EXPECT_EQ(bus()->pendingCount(), 0u);
}

TEST_F(EventBusTest, LaterListenerDestroyedByAnEarlierOneIsNotCalled) {
    bool destroyed = false;
    Probe* victim = new Probe("b", &log, &destroyed);
    auto killer = probe("a");
    // Drops the victim's last reference before its turn, so the bus must notice the removal rather
    // than follow the order it began with.
    killer->action = [&](Event*) { bus()->removeListener(victim); };
    bus()->addListener("k", killer.get());
    bus()->addListener("k", victim);
    victim->release();
    bus()->sendEvent(Event::make("k"));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (Log{"a:k"}));
}

}  // namespace
