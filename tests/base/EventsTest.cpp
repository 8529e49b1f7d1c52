/*
 * Checks event listeners, singletons that start one another, and timers by letting the callbacks
 * append letters to one string. Comparing that string at the end checks which callbacks ran and in
 * which order. Listeners are tied to an owner, so several tests destroy an owner or the dispatcher
 * itself between or during dispatches.
 */
#include "base/Events.h"
#include "platform/Timer.h"
#include "support/GameTest.h"

namespace mirel {
namespace {

// Writes into the fixture's string by reference, so what it heard can still be read after the
// recorder is destroyed.
struct Recorder : Tracked {
    explicit Recorder(std::string& heard) : heard(heard) {}
    void plain() { heard += "p"; }
    void typed(const DataEvent& event) { heard += event.data.toText(); }

    std::string& heard;
};

struct Events : GameTest {
    std::string heard;
    EventDispatcher dispatcher;
};

TEST_F(Events, ListenersRunByPriorityOnceEachAndDieWithTheirOwner) {
    auto recorder = std::make_unique<Recorder>(heard);
    dispatcher.addEventListener("e", recorder.get(), &Recorder::plain, -1);
    // The same owner and method again adds no second call and leaves the priority at -1, which is
    // why the "o" of the once listener comes before the first "p".
    dispatcher.addEventListener("e", recorder.get(), &Recorder::plain);
    dispatcher.addEventListener("e", recorder.get(), &Recorder::typed, 5);
    dispatcher.once("e", this, [&] { heard += "o"; });

    // Adds "1op": the typed listener at 5, the once listener, then the plain one at -1. The next
    // dispatch carries no data, so the typed listener stays silent and only "p" is added.
    dispatcher.dispatchEvent(DataEvent("e", 1));
    dispatcher.dispatchEvent("e");
    dispatcher.removeEventListener("e", recorder.get(), &Recorder::typed);
    dispatcher.dispatchEvent(DataEvent("e", 2));
    // Nothing unregisters the plain listener here; the death of its owner must be enough, so the
    // last dispatch adds nothing.
    recorder.reset();
    dispatcher.dispatchEvent("e");

    EXPECT_EQ(heard, "1oppp");
    EXPECT_FALSE(dispatcher.hasEventListener("e"));
}

TEST_F(Events, AListenerMayDestroyTheDispatcherAndLaterOwners) {
    auto source = std::make_unique<EventDispatcher>();
    auto recorder = std::make_unique<Recorder>(heard);
    // Runs first and destroys both the dispatcher and the owner of the next listener while the
    // dispatch is still under way. The plain listener must then be passed over, while the third,
    // whose owner is the fixture, still runs and finds no target.
    source->addEventListener("e", this, [&] {
        source.reset();
        recorder.reset();
    });
    source->addEventListener("e", recorder.get(), &Recorder::plain);
    source->addEventListener("e", this, [&](Event& event) { heard += event.target() ? "live" : "gone"; });

    source->dispatchEvent("e");
    EXPECT_EQ(heard, "gone");
}

struct Egg;
struct Hen : Tracked, Singleton<Hen> {
    ~Hen() override;
    void onCreated() override;
};
struct Egg : Tracked, Singleton<Egg> {
    // Runs while Hen is still inside its own onCreated, so Hen::instance() has to hand out the
    // object being started instead of creating another.
    void onCreated() override { layer = &Hen::instance(); }
    Weak<Hen> layer;
};
void Hen::onCreated() {
    Egg::instance();
}
// Egg is created during Hen's start, yet must still exist when Hen is destroyed. The check runs
// inside Instances::clear().
Hen::~Hen() {
    EXPECT_NE(Egg::existing(), nullptr);
}

TEST_F(Events, InstancesReachEachOtherWhileStartingAndOutliveWhoeverStartedThem) {
    Hen* hen = &Hen::instance();
    EXPECT_EQ(Egg::instance().layer, hen);
    EXPECT_THROW(Hen::createInstance(), std::logic_error);
    Instances::clear();
    EXPECT_EQ(Hen::existing(), nullptr);
}

TEST_F(Events, TimersRunInTimeOrderAndAnErrorCostsOnlyItsOwnCallback) {
    platform::FrameLoop::instance().setUncaughtErrorHandler(
        {this, [&](const std::string& error) { heard += error; }});
    platform::Timer timer({this, [&] { heard += "t"; }}, 100ms, 2);
    timer.start();
    platform::setTimeout({this, [&] { heard += "b"; }}, 9ms);
    // The timeouts are set in the reverse of their due order. The error at 2 ms reaches the
    // handler as "a", "b" follows at 9 ms, the cleared "x" never comes, and the timer adds "t"
    // twice. A full second leaves room for a third tick, which must not happen.
    platform::setTimeout({this, [] { throw std::runtime_error("a"); }}, 2ms);
    platform::clearTimeout(platform::setTimeout({this, [&] { heard += "x"; }}, 5ms));

    runFor(1s);
    EXPECT_EQ(heard, "abtt");
    EXPECT_FALSE(timer.running());
}

} // namespace
} // namespace mirel
