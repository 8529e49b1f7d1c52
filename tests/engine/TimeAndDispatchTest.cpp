/*
 * Exercises small engine parts without loading a place: deferred calls, tweens, command and method
 * dispatch, console commands, number providers and the slicing of wide objects. The time tests
 * schedule work, move the clock with pass() and compare the order of the notes or the tweened
 * value. The dispatch tests register handlers, send text and check which handler heard what.
 */
#include "engine/CommandHandler.h"
#include "engine/GameTime.h"
#include "engine/MethodBus.h"
#include "engine/console/Diagnostics.h"
#include "engine/physics/Mutator.h"
#include "engine/utility/DataProviders.h"
#include "foundation/Log.h"
#include "legacy/IsoObj.h"
#include "support/GameTest.h"

namespace mirel::engine {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

class EngineParts : public GameTest {
protected:
    static void pass(Millis time) {
        // Makes sure the game time exists before the clock moves; created afterwards, it would
        // miss this step.
        GameTime::instance();
        platform::Time::advance(time);
        GameTime::update();
        // Tweens are updated after the game time, since they are given its new reading.
        Mutator::update(GameTime::currentTimeMS());
    }

    Callback<> note(std::string text) {
        return {this, [=, this] { notes.push_back(text); }};
    }

    Strings notes;
    double value = 0;

    // The fixture itself is the tween's target, which is why Mutator::clear(this) can find it.
    Property property() { return {this, &EngineParts::value}; }
};

TEST_F(EngineParts, DeferredCallsRunInOrderOnceTheirTimeIsPast) {
    GameTime::push(note("late"), 30ms);
    // The inner call is pushed while the queue is being run and is due at that very moment.
    GameTime::push({this, [&] { GameTime::push(note("chained"), 0ms); }}, 10ms);
    GameTime::push(note("early"), 20ms);
    // Resetting replaces both the callback and the delay of the waiting call, so "replaced" is not
    // heard.
    GameTime::reset(GameTime::push(note("replaced"), 5ms), note("replacement"), 25ms);

    pass(30ms);
    // A call due at 30 ms does not run at exactly 30 ms, so "late" is still waiting, and so is
    // "chained" with its delay of 0. One more millisecond releases both.
    EXPECT_THAT(notes, ElementsAre("early", "replacement"));
    pass(1ms);
    EXPECT_THAT(notes, ElementsAre("early", "replacement", "late", "chained"));
}

TEST_F(EngineParts, TweensFollowTheirCurves) {
    struct Case {
        std::string_view style;
        Millis at;
        double expected;
        bool whole = false;
    };
    // Linear gives 100 * 35 / 1400 = 2.5, cut to 2 by the whole flag. Halfway, easing in gives 0.5
    // squared, or 25, and easing out gives 75. The elastic curve reaches 100 at 1000 ms,
    // overshoots to 120 and is back at 110 by 1300 ms.
    for (const auto& c : {Case{Mutator::LINEAR, 35ms, 2, true},
                          {Mutator::QUAD_EASE_IN, 700ms, 25},
                          {Mutator::QUAD_EASE_OUT, 700ms, 75},
                          {Mutator::ELASTIC, 1000ms, 100},
                          {Mutator::ELASTIC, 1200ms, 120},
                          {Mutator::ELASTIC, 1300ms, 110}}) {
        value = 0;
        Mutator tween;
        tween.setup(property(), c.style, 100, 1400ms, c.whole);
        pass(c.at);
        EXPECT_NEAR(value, c.expected, 1e-9) << c.style;
    }
}

TEST_F(EngineParts, ATweenEndsOnceUnlessItsTargetIsCleared) {
    Mutator::run(property(), Mutator::LINEAR, 10, 100ms, false, note("cleared"));
    // Clearing drops the tween without calling its end callback and without moving the value.
    Mutator::clear(this);
    pass(200ms);
    EXPECT_EQ(value, 0);

    // A tween without duration still waits for the next update. It then lands exactly on its
    // target and reports its end once, although a second update follows.
    Mutator::run(property(), Mutator::LINEAR, 10, 0ms, false, note("ended"));
    pass(1ms);
    pass(1ms);
    EXPECT_EQ(value, 10);
    EXPECT_THAT(notes, ElementsAre("ended"));
}

TEST_F(EngineParts, TheFirstHandlerOfAWordGetsTheWholeText) {
    struct Handler : IHandleCommand {
        void exec(const std::string& command) override { heard.push_back(command); }
        Strings heard;
    };
    const auto first = create<Handler>();
    auto& bus = CommandHandler::instance();
    bus.registerCommand("use", first);
    bus.registerCommand("use", create<Handler>());

    // The text is not trimmed and case counts, so " use" and "Use 1" find no handler, while the
    // double space inside the second text is passed on.
    for (const char* text : {"use", "use 1  2", " use", "Use 1"})
        bus.sendCommand(text);
    EXPECT_THAT(first->heard, ElementsAre("use", "use 1  2"));
}

TEST_F(EngineParts, MethodCallsWaitInOrderAndSurviveAThrow) {
    struct Target : Tracked, IMethodTarget {
        void callMethod(std::string_view name, const std::string& argument) override {
            if (name == "fail")
                throw std::runtime_error("broken");
            if (name == "again")
                bus.call("show", "from inside");
            heard.push_back(argument);
        }
        MethodBus bus;
        Strings heard;
    } target;

    // Each method gets its own name as argument. Nothing runs until a target is set, which then
    // works off the waiting calls.
    for (const char* method : {"again", "fail", "show"})
        target.bus.call(method, method);
    EXPECT_THAT(target.heard, IsEmpty());
    target.bus.setTarget(&target);

    // The call made from inside "again" goes to the end of the queue, behind "show". The failed
    // call is logged and does not stop those after it.
    EXPECT_THAT(target.heard, ElementsAre("again", "show", "from inside"));
    EXPECT_THAT(std::string(Log::getLastLog()->message),
                AllOf(StartsWith("exception with method: fail on "), EndsWith(": broken")));
}

TEST_F(EngineParts, ConsoleCommandsCheckTheirArguments) {
    Diagnostics::registerCommand("say", Diagnostics::Argument::Required,
                                 {this, [](const std::string& text) { return text; }}, "Says it.");
    Diagnostics::registerAction("nod", Diagnostics::Argument::None, {this, [] {}});

    // A leading space makes the command name empty, but a trailing one does no harm. An action
    // without a result answers with its own name, and the help text lists commands by name rather
    // than in order of registration.
    const std::pair<const char*, const char*> cases[] = {
        {"say a  b", "a  b"},
        {"say", "error: "},
        {"nod", "nod"},
        {"nod twice", "error: "},
        {" help", "\"\" was not registered as a command"},
        {"help ", "help - List registered commands.\nnod\nsay - Says it."},
    };
    for (const auto& [line, answer] : cases)
        EXPECT_THAT(Diagnostics::exec(line), StartsWith(answer));
}

TEST_F(EngineParts, ANumberProviderConvertsLimitsAndRemembers) {
    DP_number number(true);
    number.AT_step(5);
    number.AT_max(1000);
    number.AT_persist("volume");
    for (const auto type : {Event::CHANGE, DP_base::USERCHANGE})
        number.addEventListener(type, this, [&] { notes.push_back(number.value().toText()); });

    // With steps of 5, "12" gives 10, and "11" gives 10 again, so no event follows. "#ff" is read
    // as hexadecimal 255, and 2000 is capped at 1000.
    for (const char* text : {"12", "11", "#ff", "2,000 g"})
        number.setServerValue(text);
    EXPECT_THROW(number.setValue("12abc"), std::exception);
    number.setValue("-.");
    number.setServerValue(40);
    // A value set by the user raises both events, hence the two zeros from "-."; a server value
    // raises just CHANGE. The rejected "12abc" leaves no note.
    EXPECT_THAT(notes, ElementsAre("10", "255", "1000", "0", "0", "40"));

    DP_number later;
    later.AT_persist("volume");
    // Another provider with the same persist key starts out with the last value.
    EXPECT_EQ(later.getNumericValue(), 40);
}

TEST_F(EngineParts, AWideLegacyObjectIsSlicedAroundItsSortPoint) {
    legacy::IsoObj object;
    object.projectionRect = {0, 0, 200, 10};
    object.sortIndex = 10;
    object.sliceObjectForSort(32);

    for (const auto& slice : object.largeObjectSlices)
        notes.push_back(fmt::format("{}@{}", slice->projectionRect.getWidth(), slice->sortIndex));
    // Six slices of 32 cover 192 of the 200 pixels, and the remaining 8 are shared as 4 at either
    // end. The sort index is 10 in the middle and drops by one with each slice outwards.
    EXPECT_EQ(join(notes, " "), "4@7 32@8 32@9 32@10 32@10 32@9 32@8 4@7");
}

} // namespace
} // namespace mirel::engine
