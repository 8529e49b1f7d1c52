/*
 * Runs scripts line by line against a game held by a Session: each line begins with a verb, which
 * a table maps to a method that takes its own arguments from the rest of the line. Before a verb
 * runs, errors the game has logged since are raised, and the game is launched if the verb needs
 * it. Input and expectations mostly go through one retrying helper that lets the game run between
 * attempts, so scripts need few waits. Some verbs leave state for later ones: the last reply, the
 * last console line, the camera before a drag and whether a desync is expected.
 */
#include "Script.h"

#include "Targets.h"
#include "engine/console/Diagnostics.h"
#include "core/localserver/service/PlayerService.h"
#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "hud/Shortcuts.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "platform/display/Display.h"
#include "platform/native/AppStoreHalf.h"
#include "platform/native/DeviceServicesHalf.h"
#include "platform/native/NotificationsHalf.h"
#include "platform/native/StandInStore.h"
#include "shell/AuthenticationManager.h"
#include "shell/FrontController.h"
#include "standin/HostPage.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <ostream>

namespace mirel::drive {

using display::Stage;

namespace {

/// Looking for a target can cost more than a frame, so it is not tried in each.
constexpr Millis RETRY_INTERVAL = 50ms;
/// What `follow-pointer` lets the game do with a tap before it looks again, and how many taps it gives a step.
constexpr Millis FOLLOWING_PAUSE = 1s;
constexpr int MOST_FOLLOWED_TAPS = 20;

/// The title of the tutorial's hint as the player reads it, or nothing while no hint shows.
std::string hintTitle() {
    // The title may be broken over several lines on the screen, while a script names it on one
    // line, so line breaks become spaces before the text is compared. An object of that name that
    // is no text field counts as no hint.
    const auto object = findShowing("Hint_mc.title_txt");
    const auto* field = object ? dynamic_cast<const display::TextField*>(*object) : nullptr;
    return field ? trim(replaceAll(field->text(), "\n", " ")) : "";
}

// Every failure in this file that a script can cause ends here as an exception, which runAll
// catches to put the line before the reason. Being noreturn, it can end a function that must
// return a value, as choose does.
[[noreturn]] void fail(const std::string& reason) {
    throw std::runtime_error(reason);
}

// The braced list binds to an array reference, which gives COUNT, but the compiler cannot deduce
// Choice from nested braces, so callers name it, as in choose<bool>(word, {{"on", true}, {"off",
// false}}).
template <class Choice, std::size_t COUNT>
Choice choose(const std::string& word, const std::pair<const char*, Choice> (&choices)[COUNT]) {
    Strings names;
    for (const auto& [name, choice] : choices) {
        if (word == name)
            return choice;
        // Gathered for the message alone: when the loop ends without a match, it holds all the
        // words that would have been accepted.
        names.push_back(name);
    }
    fail(fmt::format("\"{}\" is none of {}", word, join(names, ", ")));
}

double shownScalar(const std::string& uid) {
    return model::Model::instance().playerData().getScalar(uid);
}

/// Whether `actual` has all that `wanted` names. Maps may have more.
bool includes(const Value& actual, const Value& wanted) {
    // Anything but two maps must be equal outright, lists included, so a map inside a list may not
    // have more members than wanted.
    if (!wanted.isMap() || !actual.isMap())
        return actual == wanted;
    // Goes down through nested maps: {"p": {"x": 1}} is included in {"p": {"x": 1, "y": 2}, "q":
    // 3}. An empty wanted map is included in any map.
    return std::ranges::all_of(
        wanted.members(), [&](const auto& member) { return includes(actual[member.first], member.second); });
}

/// Whether a page call's arguments begin with those wanted, each of which may have more members.
bool beginsWith(const Value& arguments, const Value& wanted) {
    // Must come before the loop, which indexes both lists by the length of the wanted one. An
    // empty wanted list is the beginning of any list.
    if (arguments.size() < wanted.size())
        return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!includes(arguments[i], wanted[i]))
            return false;
    }
    return true;
}

/// What the host page has received, oldest first.
Value pageCalls(standin::StandIn& standIn) {
    // The keys set here are the ones expectPage reads and a script's author sees from print page,
    // so the three go together.
    Value calls = Value::list();
    for (const auto& call : standIn.page().received())
        calls.push(Value::map({{"function", call.function}, {"arguments", call.arguments}}));
    return calls;
}

} // namespace

/// What follows a line's verb, taken from the left.
class Script::Arguments {
public:
    explicit Arguments(std::string_view text) : _rest(trim(text)) {}

    bool empty() const { return _rest.empty(); }
    // Empties the remainder as it hands it over, so that run finds nothing left and does not
    // complain of too many arguments. Unlike text, it accepts that nothing is left and returns an
    // empty string.
    std::string rest() { return std::exchange(_rest, {}); }

    // Takes one word off the left and trims what remains, so several spaces between words count as
    // one: "gift  3 x" gives "gift" and leaves "3 x". A missing word throws, so callers with an
    // optional argument ask empty() first.
    std::string word() {
        if (empty())
            fail("an argument is missing");
        std::string first = before(_rest, " ");
        _rest = trim(after(_rest, " "));
        return first;
    }

    double number() {
        const std::string text = word();
        // Refuses infinities as well as words that are not numbers, so callers can reckon with the
        // result without looking at it again.
        if (!std::isfinite(toNumber(text)))
            fail(text + " is no number");
        return toNumber(text);
    }

    // The braces matter: a braced list is evaluated from left to right, so the first number on the
    // line is x. As arguments in parentheses the two calls could run in either order.
    Point point() { return {number(), number()}; }

    /// The rest of the line, which must not be empty.
    std::string text() {
        if (empty())
            fail("an argument is missing");
        return rest();
    }

private:
    std::string _rest;
};

// One row of the table that run searches. GAME, the default, has the game launched before the
// method is called; NOTHING leaves that out, so that verbs such as config and device can set
// options while no game runs.
struct Script::Verb {
    enum Needs { NOTHING, GAME };

    std::string_view name;
    void (Script::*perform)(Arguments&);
    Needs needs = GAME;
};

/// Of two verbs that begin alike, the longer stands first.
const Script::Verb Script::VERBS[] = {
    {"config", &Script::config, Verb::NOTHING},
    {"fault clear", &Script::faultClear, Verb::NOTHING},
    {"fault", &Script::fault, Verb::NOTHING},
    {"story", &Script::story, Verb::NOTHING},
    {"device", &Script::device, Verb::NOTHING},
    {"language", &Script::language, Verb::NOTHING},
    {"player", &Script::player, Verb::NOTHING},
    {"second-copy", &Script::secondCopy, Verb::NOTHING},
    {"restart", &Script::restart, Verb::NOTHING},
    {"kill", &Script::kill, Verb::NOTHING},
    {"disk", &Script::disk, Verb::NOTHING},
    {"start", &Script::start},
    {"wait", &Script::wait},
    {"skip", &Script::skip},
    {"clock", &Script::clock},
    {"tap", &Script::tap},
    {"hover", &Script::hover},
    {"hover-at", &Script::hoverAt},
    {"tap-at", &Script::tapAt},
    {"tap-pointer", &Script::tapPointer},
    {"follow-pointer", &Script::followPointer},
    {"tap-object", &Script::tapObject},
    {"tap-tile", &Script::tapTile},
    {"place-near", &Script::placeNear},
    {"tap-twice", &Script::tapTwice},
    {"tap-unless-covered", &Script::tapUnlessCovered},
    {"drag", &Script::drag},
    {"pinch", &Script::pinch},
    {"wheel", &Script::wheel},
    {"key", &Script::key},
    {"close-window", &Script::closeWindow},
    {"type", &Script::type},
    {"resize", &Script::resize},
    {"suspend", &Script::suspend},
    {"resume", &Script::resume},
    {"network", &Script::network},
    {"friend-sends", &Script::friendSends},
    {"newcomer", &Script::newcomer},
    {"store restricted", &Script::storeRestricted},
    {"store", &Script::store},
    {"headset unplug", &Script::unplugHeadset},
    {"ringer", &Script::ringer},
    {"monkey", &Script::monkey},
    {"call", &Script::call},
    {"console", &Script::console},
    {"event", &Script::event},
    {"screenshot", &Script::screenshot},
    {"print scalar", &Script::printScalar},
    {"print window", &Script::printWindow},
    {"print objects", &Script::printObjects},
    {"print save", &Script::printSave},
    {"print tree", &Script::printTree},
    {"print markers", &Script::printMarkers},
    {"print log", &Script::printLog},
    {"print page", &Script::printPage},
    {"page send", &Script::pageSend},
    {"page callback", &Script::pageCallback},
    {"print notifications", &Script::printNotifications},
    {"expect notifications", &Script::expectNotifications},
    {"notification open", &Script::openNotification},
    {"expect scalar", &Script::expectScalar},
    {"expect objects", &Script::expectObjects},
    {"expect window", &Script::expectWindow},
    {"expect text", &Script::expectText},
    {"expect no text", &Script::expectNoText},
    {"expect whole", &Script::expectWhole},
    {"expect box", &Script::expectBox},
    {"expect markers apart", &Script::expectMarkersApart},
    {"expect markers over", &Script::expectMarkersOver},
    {"expect picture", &Script::expectPicture},
    {"expect stranger", &Script::expectStranger},
    {"expect reply", &Script::expectReply},
    {"expect console", &Script::expectConsole},
    {"expect error", &Script::expectError},
    {"expect desync", &Script::expectDesync},
    {"expect quit", &Script::expectQuit},
    {"expect camera moved", &Script::expectCameraMoved},
    {"expect camera over land", &Script::expectCameraOverLand},
    {"expect page", &Script::expectPage},
};

// The monkey starts from the session's own seed, so its play follows from the options. The epoch
// is kept because restart with a seed goes back to it.
Script::Script(Session& session, std::ostream& output)
    : _session(session), _output(output), _monkey(session, session.options().seed),
      _firstEpoch(session.options().epoch) {}

void Script::run(std::string_view line) {
    // The space added at the end lets a verb without arguments match in the same way as one with
    // them, since the search below compares the name and a space.
    const std::string text = trim(line) + " ";
    if (text == " " || text.starts_with('#'))
        return;
    // The space after the name keeps "tap" from taking a "tap-at 10 20" line. The first match
    // wins, which is why the order of the table counts: if "fault" stood before "fault clear", the
    // line "fault clear" would look for a kind of fault called "clear" and fail.
    const auto verb = std::ranges::find_if(
        VERBS, [&](const Verb& candidate) { return text.starts_with(fmt::format("{} ", candidate.name)); });
    if (verb == std::end(VERBS))
        fail("no such line");

    // Errors left by the lines before are raised here, before the next verb acts. The two verbs
    // that exist to accept an error or a desync are let through, or they would fail on the very
    // thing they wait for.
    if (verb->perform != &Script::expectError && verb->perform != &Script::expectDesync)
        finish();
    if (verb->needs == Verb::GAME)
        _session.launch();

    Arguments arguments(text.substr(verb->name.size()));
    (this->*verb->perform)(arguments);
    // Looked at after the verb has run, as only the verb knows how much it takes. A line with a
    // word too many has therefore had its effect by the time it fails.
    if (!arguments.empty())
        fail("too many arguments: " + arguments.rest());
}

// Fails on any logged error that no expect error has taken, and on a desync unless expect desync
// came first. It takes nothing away itself, so an error goes on failing until it is taken.
void Script::finish() const {
    if (!_session.errors().empty())
        fail("the game logged errors that were not expected:\n  " + join(_session.errors(), "\n  "));
    if (_session.isDesynced() && !_desyncExpected)
        fail("the game has desynced");
}

void Script::runAll(std::string_view lines) {
    for (const std::string& line : split(lines, "\n")) {
        try {
            run(line);
        } catch (const std::exception& error) {
            // Puts the script's line before the reason, as in "tap a.b: ...", and ends the run
            // there: the lines after a failed one are not tried.
            fail(fmt::format("{}: {}", trim(line), error.what()));
        }
    }
    // The last line has no successor whose check would catch its errors, so they are looked for
    // once more. This stands outside the try, so the message names no line.
    finish();
}

// Tries at once, then again after each 50 ms of game time until PATIENCE is used up, and fails
// with the reason of the last attempt. With a patience of 200 ms that makes five attempts. An
// attempt may run many times, so it should act on the game only when it is about to succeed, and
// must not take words off the arguments.
void Script::insist(const std::function<Result<void>()>& attempt) {
    Result<void> outcome = attempt();
    for (Millis waited = 0ms; !outcome && waited < Session::PATIENCE; waited += RETRY_INTERVAL) {
        _session.runFor(RETRY_INTERVAL);
        outcome = attempt();
    }
    if (!outcome)
        fail(outcome.error());
}

void Script::print(const Value& value) {
    _output << value << std::endl;
}

// Running the game.

void Script::start(Arguments& arguments) {
    _session.start(
        choose<Milestone>(arguments.empty() ? "play" : arguments.word(), {{"login", Milestone::LOGIN},
                                                                          {"content", Milestone::CONTENT},
                                                                          {"player", Milestone::PLAYER},
                                                                          {"play", Milestone::PLAY}}));
}

void Script::story(Arguments&) {
    _session.options().story = true;
}

void Script::device(Arguments& arguments) {
    _session.options().device = choose<platform::DeviceKind>(arguments.word(),
                                                             {{"desktop", platform::DeviceKind::DESKTOP},
                                                              {"ios", platform::DeviceKind::IOS},
                                                              {"android", platform::DeviceKind::ANDROID}});
}

void Script::language(Arguments& arguments) {
    _session.options().language = arguments.word();
}

void Script::kill(Arguments&) {
    _session.kill();
}

void Script::restart(Arguments& arguments) {
    // The old game ends before the options change, so it never runs with a mixture of both
    // sittings.
    _session.quit();
    _session.options().secondCopy = false;
    // A sitting of its own, as a new run of the driver on this data folder: a chance of its own, and the
    // clock where the script's began, though the save may hold times past it.
    if (!arguments.empty()) {
        const auto seed = static_cast<std::uint64_t>(arguments.number());
        _session.options().seed = seed;
        _session.resetDeviceClock();
        _session.options().epoch = _firstEpoch;
        // The monkey was seeded when the script was made and does not look at the options again,
        // so it has to be told of the new seed separately.
        _monkey.reseed(seed);
    }
    _session.clearFaults();
    // Faults, config values and the expected desync belong to one sitting and are dropped here.
    // This method does not touch the story, device, language and player options, so they hold for
    // the next launch too.
    _session.options().config = Value::map();
    _desyncExpected = false;
    // Errors logged while the game was quitting are raised under this line and not under the one
    // that follows.
    finish();
}

void Script::friendSends(Arguments& arguments) {
    const std::string from = arguments.word();
    // The word becomes the number the social network uses for the kind of request, and the rest of
    // the line becomes its specific ID: "friend-sends h1 gift g7" sends type 1 with "g7". The
    // words must be taken in this order, the rest last.
    const int type = choose<int>(arguments.word(),
                                 {{"invite", 0}, {"gift", 1}, {"staff", 2}, {"materials", 3}, {"message", 4}});
    const Value request = Value::map({{"type", type},
                                      {"requestTypeSpecificID", arguments.rest()},
                                      {"title", "From the village"},
                                      {"message", "Something for your village."}});
    const Value sent = _session.standIn().askSocial(
        "resident/send", Value::map({{"from", from},
                                     {"toAccount", shell::AuthenticationManager::instance().userId()},
                                     {"request", request}}));
    if (sent["status"] != Value(0))
        fail(from + " is no resident, or the player has never opened the social network");
    print(sent);
}

// Makes a new account, opens a session for it and claims the handle with the token from that
// session. Without a gift it prints the newcomer's network ID and ends. With one it finds the
// player among the newcomer's friends and sends the gift to them.
void Script::newcomer(Arguments& arguments) {
    const std::string handle = arguments.word();
    const std::string gift = arguments.rest();
    auto& standIn = _session.standIn();
    const auto account = standIn.newAccount();
    const Value opened = standIn.askSocial(
        "session", Value::map({{"network", 8}, {"gameAccountID", account.userId}, {"authKey", account.authKey}}));
    const Value token = opened["token"];
    if (standIn.askSocial("handle", Value::map({{"token", token}, {"handle", handle}}))["status"] != Value(0))
        return fail("the network refuses the handle " + handle);
    if (gift.empty())
        return print(opened["kplxID"]);
    // The player is among the newcomer's neighbours, as every player is.
    std::string player;
    const std::string playerAccount = shell::AuthenticationManager::instance().userId();
    const Value friends = standIn.askSocial("friends", Value::map({{"token", token}, {"network", 8}}));
    // The game knows the player by account and the network addresses people by kplxID, so the
    // friends list serves to turn one into the other. Both accounts are compared as text.
    for (const auto& person : friends["users"].items())
        if (person["gameAccountID"].toText() == playerAccount)
            player = person["kplxID"].toText();
    if (player.empty())
        return fail("the player has never opened the social network");
    // Type 1 is the same number that friendSends gives to "gift".
    const Value request = Value::map({{"type", 1},
                                      {"requestTypeSpecificID", gift},
                                      {"title", "A gift for you"},
                                      {"message", "I sent you something from my village."},
                                      {"recipients", Value::list({player})}});
    const Value sent = standIn.askSocial("send", Value::map({{"token", token}, {"network", 8}, {"request", request}}));
    if (sent["status"] != Value(0))
        fail("the network refuses the newcomer's gift: " + toJson(sent));
    print(sent);
}

void Script::player(Arguments& arguments) {
    // Quits first, so that the next verb which needs the game launches it for the player named
    // here.
    _session.quit();
    _session.options().secondCopy = false;
    _session.options().player = arguments.rest();
}

void Script::secondCopy(Arguments&) {
    _session.quit();
    // Stays set for later launches until restart or player clears it.
    _session.options().secondCopy = true;
}

void Script::config(Arguments& arguments) {
    const std::string key = arguments.word();
    // Values gather by key over several config lines, and the value is JSON, so a text needs its
    // quotes. Restart empties them all.
    _session.options().config.set(key, *parseJson(arguments.text()));
}

void Script::fault(Arguments& arguments) {
    using standin::Fault;
    const Fault kind = choose<Fault>(arguments.word(), {{"late", Fault::LATE},
                                                        {"cut-off", Fault::CUT_OFF},
                                                        {"malformed", Fault::MALFORMED},
                                                        {"empty", Fault::EMPTY},
                                                        {"refused", Fault::REFUSED}});
    const std::string match = arguments.word();
    // "fault cut-off login 2" passes 2 as the count for what matches "login"; without a number the
    // fault holds until the faults are cleared, by fault clear or by restart.
    _session.addFault(match, kind, arguments.empty() ? standin::StandIn::ALWAYS : toInt(arguments.number()));
}

void Script::faultClear(Arguments&) {
    _session.clearFaults();
}

void Script::wait(Arguments& arguments) {
    // Counts in milliseconds, while skip and clock count in seconds: "wait 500" is half a second
    // and "skip 500" more than eight minutes.
    _session.runFor(Millis(arguments.number()));
}

void Script::skip(Arguments& arguments) {
    // A negative number skips nothing, whereas clock passes its number on as it is and so can turn
    // the device's clock back.
    _session.skip(std::max(0.0, arguments.number()) * 1s);
}

void Script::clock(Arguments& arguments) {
    _session.moveDeviceClock(arguments.number() * 1s);
}

// Input.

void Script::tapWhenReachable(const std::function<Result<Point>()>& find) {
    // Finding the point and tapping it belong to one attempt, so no frame runs in between in which
    // the target could move or be covered.
    insist([&]() -> Result<void> {
        const auto point = find();
        if (!point)
            return point.failure();
        drive::tap(_session, *point);
        return {};
    });
}

void Script::tap(Arguments& arguments) {
    // The path is taken while the lambda is made, which happens once. Inside the body, each new
    // attempt would take another word off the line.
    tapWhenReachable([path = arguments.word()] { return pointOfPath(path); });
}

void Script::tapUnlessCovered(Arguments& arguments) {
    insist([&, path = arguments.word()]() -> Result<void> {
        const auto point = pointOfPath(path);
        if (point) {
            drive::tap(_session, *point);
            return {};
        }
        // A window that came up by itself over it, or the page's panel, is open as well as the one that the
        // tap would open.
        if (findShowing(path) && (!openWindows().empty() || !outsideScreens().empty()))
            return {};
        return point.failure();
    });
}

void Script::hover(Arguments& arguments) {
    insist([&, path = arguments.word()]() -> Result<void> {
        const auto point = pointOfPath(path);
        if (!point)
            return point.failure();
        movePointer(*point);
        return {};
    });
}

void Script::hoverAt(Arguments& arguments) {
    movePointer(arguments.point());
}

void Script::movePointer(Point point) {
    _session.launch();
    Stage::instance().handleInput(display::Input::move(point));
    _session.step();
}

void Script::tapTwice(Arguments& arguments) {
    Point tapped;
    // Remembers where the first tap went and sends the second to the same spot without looking
    // again, since the first may already have changed, covered or removed the target.
    tapWhenReachable([&tapped, path = arguments.word()] {
        const Result<Point> point = pointOfPath(path);
        if (point)
            tapped = *point;
        return point;
    });
    drive::tap(_session, tapped);
}

void Script::tapAt(Arguments& arguments) {
    drive::tap(_session, arguments.point());
}

void Script::tapPointer(Arguments&) {
    tapWhenReachable(pointOfPointer);
}

/// However many drops, walks and windows lie on the way, which the game's chance and pace decide.
void Script::followPointer(Arguments& arguments) {
    const std::string wanted = arguments.rest();
    for (int tap = 0; tap < MOST_FOLLOWED_TAPS; ++tap) {
        insist([&]() -> Result<void> {
            // Read before the pointer is looked for, because the wanted hint may come up by itself
            // while the attempts wait, and a further tap would then lead past it.
            if (hintTitle() == wanted)
                return {};
            const auto point = pointOfPointer();
            if (!point)
                return Failure{fmt::format("{}, and the hint reads \"{}\"", point.error(), hintTitle())};
            drive::tap(_session, *point);
            return {};
        });
        // True both when the attempt ended without a tap and when the tap brought the hint up at
        // once. Otherwise the game gets a second to walk, drop or open what the tap set off.
        if (hintTitle() == wanted)
            return;
        _session.runFor(FOLLOWING_PAUSE);
    }
    fail(fmt::format("{} taps on the pointer, and the hint reads \"{}\"", MOST_FOLLOWED_TAPS, hintTitle()));
}

void Script::tapObject(Arguments& arguments) {
    tapWhenReachable([uid = arguments.word()] { return pointOfObject(uid); });
}

void Script::tapTile(Arguments& arguments) {
    tapWhenReachable([tile = arguments.point()] { return pointOfTile(tile); });
}

/// Random debris may lie on any tile, so a purchase is put down on the nearest spot that takes it.
void Script::placeNear(Arguments& arguments) {
    constexpr int FARTHEST_RING = 6;
    // Asked anew in each of the three loop conditions: once a tile takes the purchase the game
    // leaves the placing mode, and all the loops end. If nothing is being placed to begin with,
    // the method does nothing and does not fail.
    const auto placing = [] {
        const auto& mode = shell::FrontController::instance().getPlayMode();
        return mode == iso::PlayMode::PLACE_NEW || mode == iso::PlayMode::PLACE_FROM_INVENTORY;
    };
    const Point middle = arguments.point();
    for (int ring = 0; ring <= FARTHEST_RING && placing(); ++ring) {
        for (int dy = -ring; dy <= ring && placing(); ++dy) {
            for (int dx = -ring; dx <= ring && placing(); ++dx) {
                const auto tile = pointOfTile({middle.x + dx, middle.y + dy});
                // The two inner loops cover a full square, but only its rim is new: ring 1 adds 8
                // tiles to the middle one and ring 2 adds 16, and those inside were tried before.
                // Tiles without a point to tap are passed over too.
                if (std::max(std::abs(dx), std::abs(dy)) != ring || !tile)
                    continue;
                drive::tap(_session, *tile);
                _session.runFor(300ms);
                // The placing strip's last button puts the purchase down.
                const display::MovieClip* place = game::ContextMenuModule::instance().getLastMenuItem();
                // Looked up after the pause, when the strip has had time to answer the tap on the
                // tile. If the button cannot be reached, the search goes on with the next tile.
                if (const auto point = place ? Stage::instance().reachablePoint(*place) : std::nullopt) {
                    drive::tap(_session, *point);
                    _session.runFor(1s);
                }
            }
        }
    }
    if (placing())
        fail(fmt::format("no tile within {} of {} {} takes the purchase", FARTHEST_RING, middle.x, middle.y));
}

void Script::drag(Arguments& arguments) {
    const auto& camera = gpurenderer::World::instance().camera();
    // Kept for expect camera moved, which compares with the latest drag, as each one overwrites
    // it.
    _cameraBeforeDrag = Point{camera.x(), camera.y()};
    // Taken in a statement of its own: C++ does not fix the order in which the arguments of one
    // call are evaluated, and the two points must come off the line from left to right.
    const Point from = arguments.point();
    drive::drag(_session, from, arguments.point());
}

void Script::pinch(Arguments& arguments) {
    drive::pinch(_session, arguments.number());
}

void Script::wheel(Arguments& arguments) {
    // As the window gives it: the pointer comes there first, and the wheel turns where the pointer is.
    const Point at = arguments.point();
    const int steps = toInt(arguments.number());
    movePointer(at);
    Stage::instance().handleInput(display::Input::wheel(at, steps));
    _session.step();
}

void Script::key(Arguments& arguments) {
    std::string name = arguments.word();
    display::Modifiers held;
    // Something must follow the prefix of five characters: "ctrl+z" holds ctrl and presses "z",
    // while a bare "ctrl+" is looked up as the name of a key.
    if (name.starts_with("ctrl+") && name.size() > 5) {
        held.ctrlKey = true;
        name.erase(0, 5);
    }
    const int code = display::Keyboard::codeOf(name);
    if (code == 0)
        fail("there is no key " + name);
    if (!held.ctrlKey) {
        Stage::instance().pressKey(code);
        return _session.step();
    }
    // With ctrl held, the press is put together by hand, so that both the key going down and the
    // key coming up carry the modifier. The same input is used again with its kind changed.
    auto input = display::Input::keyDown(code);
    input.modifiers = held;
    Stage::instance().handleInput(input);
    input.kind = display::Input::Kind::KEY_UP;
    Stage::instance().handleInput(input);
    _session.step();
}

void Script::type(Arguments& arguments) {
    Stage::instance().typeText(arguments.text());
    _session.step();
}

void Script::resize(Arguments& arguments) {
    const Point size = arguments.point();
    Stage::instance().resize(toInt(size.x), toInt(size.y));
    _session.step();
}

void Script::suspend(Arguments&) {
    // Steps no frame itself, unlike the verbs that send input; the same goes for resume.
    platform::Application::instance().setActive(false);
}

void Script::resume(Arguments&) {
    platform::Application::instance().setActive(true);
}

void Script::network(Arguments& arguments) {
    const bool up = choose<bool>(arguments.word(), {{"on", true}, {"off", false}});
    platform::Device::instance().setNetworkInterfaces({{"eth0", up}});
}

void Script::disk(Arguments& arguments) {
    _session.fillDisk(choose<bool>(arguments.word(), {{"full", true}, {"free", false}}));
}

void Script::store(Arguments& arguments) {
    using platform::native::SheetAnswer;
    // Read before the wait, so that a misspelt answer fails at once and not after the patience has
    // run out.
    const auto answer = choose<SheetAnswer>(
        arguments.word(), {{"confirm", SheetAnswer::CONFIRM},
                           {"cancel", SheetAnswer::CANCEL},
                           {"fail", SheetAnswer::FAIL},
                           {"counterfeit", SheetAnswer::COUNTERFEIT}});
    auto& store = platform::native::StandInStore::instance();
    // The attempt merely waits for the sheet. The answer is given after it, once, so repeated
    // attempts cannot answer twice.
    insist([&]() -> Result<void> {
        if (!store.sheetIsOpen())
            return Failure{"the store shows no payment sheet"};
        return {};
    });
    store.answerSheet(answer);
}

void Script::takePurchasesSwitchedOff() {
    // The game logs this, as it must, beside the device's alert; a script takes it with expect error.
    constexpr std::string_view SWITCHED_OFF = "IAP is restricted";
    using platform::native::AppStoreHalf;
    const auto* store = platform::NativeExtensions::instance().half<AppStoreHalf>(AppStoreHalf::EXTENSION_ID);
    // The error is taken only while purchases are switched off. In any other state the same
    // message stays in the log and fails the monkey's run like any other.
    if (store && store->restricted)
        _session.takeErrors(SWITCHED_OFF);
}

void Script::storeRestricted(Arguments& arguments) {
    const bool restricted = choose<bool>(arguments.word(), {{"on", true}, {"off", false}});
    auto* half = platform::NativeExtensions::instance().half<platform::native::AppStoreHalf>(
        platform::native::AppStoreHalf::EXTENSION_ID);
    if (!half)
        fail("only iOS has purchase restrictions");
    half->restricted = restricted;
}

platform::native::DeviceServicesHalf& Script::deviceServices() {
    // The device verbs all come through here, so a device without these services gives a plain
    // reason instead of a null pointer.
    auto* half = platform::NativeExtensions::instance().half<platform::native::DeviceServicesHalf>(
        platform::native::DeviceServicesHalf::EXTENSION_ID);
    if (!half)
        fail("the desktop has no such device");
    return *half;
}

void Script::unplugHeadset(Arguments&) {
    deviceServices().unplugHeadset();
}

void Script::ringer(Arguments& arguments) {
    deviceServices().setRinger(choose<bool>(arguments.word(), {{"normal", true}, {"silent", false}}));
}

void Script::monkey(Arguments& arguments) {
    const int inputs = toInt(arguments.number());
    // Unchecked, the inputs leave the game wherever they end, for a kill, a resize or a lost connection to find
    // it there: in the middle of a guide, a scene, a window or a purchase.
    const bool checked = arguments.empty() || choose<bool>(arguments.word(), {{"unchecked", false}});
    for (int left = inputs; left > 0; --left) {
        _monkey.act();
        takePurchasesSwitchedOff();
        // Checked after each input, so a run stops at the input that brought the error and the
        // game is left near its cause. The expected purchase message must be taken first, or it
        // would end the run here.
        finish();
    }
    if (checked)
        _monkey.proveAnswering();
}

// Behind the scenes.

void Script::call(Arguments& arguments) {
    const std::string action = arguments.word();
    // Without JSON after the action, an empty value is sent. The reply is kept, and expect reply
    // looks at this copy without calling again.
    _lastReply = _session.call(action, arguments.empty() ? Value() : *parseJson(arguments.rest())).toValue();
    print(_lastReply);
}

void Script::console(Arguments& arguments) {
    // The line is kept, not its answer, because expect console runs it again to see how the answer
    // changes.
    _lastConsoleLine = arguments.text();
    const std::string answer = engine::Diagnostics::exec(_lastConsoleLine);
    // The console answers failures in text too, so they are told by their wording. A change to
    // either wording there must be made here as well.
    if (answer.starts_with("error: ") || contains(answer, "was not registered as a command"))
        fail(answer);
    print(answer);
    _session.step();
}

void Script::event(Arguments& arguments) {
    const std::string type = arguments.word();
    // The event travels as one string with a comma after its type: "event open shop 3" becomes
    // "open,shop 3". The comma is there even when nothing follows the type.
    shell::FrontController::instance().handleUIClientEvent(type + "," + arguments.rest());
    _session.step();
}

void Script::screenshot(Arguments& arguments) {
    std::string file = arguments.text();
    if (!file.starts_with('/')) {
        // Scripts that run at once, as the tests do, each write into a folder of their own.
        if (!platform::isSafeRelativePath(file))
            fail("a screenshot's relative name stays inside its folder: " + file);
        if (!_screenshots)
            _screenshots.emplace();
        file = _screenshots->path() + "/" + file;
    }
    const auto written = platform::writeFile(file, platform::encodePng(Stage::instance().capture()),
                                             platform::Durability::DISPOSABLE);
    if (!written)
        fail(written.error());
}

void Script::printScalar(Arguments& arguments) {
    const std::string uid = arguments.word();
    print(Value::map({{uid, shownScalar(uid)}}));
}

void Script::printWindow(Arguments&) {
    print(openWindows());
}

void Script::printObjects(Arguments&) {
    print(describeObjects());
}

void Script::printSave(Arguments&) {
    // Read from the file, between frames: a kill that follows at once finds the disk as it was read.
    const auto stored = localserver::PlayerService::stored();
    if (!stored)
        fail("the save holds no player yet");
    print(stored->getPlayerForResponse());
}

void Script::printTree(Arguments&) {
    print(describeTree());
}

void Script::printMarkers(Arguments&) {
    print(describeMarkers());
}

void Script::printPage(Arguments&) {
    print(pageCalls(_session.standIn()));
}

void Script::pageSend(Arguments& arguments) {
    _session.standIn().page().sendEvent({}, arguments.text());
}

void Script::pageCallback(Arguments& arguments) {
    const std::string name = arguments.word();
    _session.standIn().page().sendCallback({}, name, *parseJson(arguments.text()));
}

void Script::printLog(Arguments&) {
    _output << Log::getLogAsString() << std::endl;
}

void Script::printNotifications(Arguments&) {
    // Both lists are there from the start, so what is printed has the same shape on a device
    // without notifications, where "scheduled" simply stays empty.
    Value printed = Value::map({{"scheduled", Value::list()}, {"push", Value::list()}});
    if (auto* half = platform::NativeExtensions::instance().half<platform::native::NotificationsHalf>(
            platform::native::NotificationsHalf::EXTENSION_ID)) {
        for (const auto& notification : half->scheduled()) {
            // The due time is in epoch milliseconds and is printed as seconds from now: one due
            // 90000 ms ahead shows 90. The number therefore shrinks as the clock moves on.
            printed.slot("scheduled").push(Value::map({{"inSeconds", (notification.due - platform::Time::epochMs()) / 1000},
                                                       {"body", notification.body},
                                                       {"badge", notification.badgeNumber}}));
        }
    }
    for (const auto& [device, settings] : _session.standIn().pushRegistrations())
        printed.slot("push").push(Value::map({{"device", before(device, "/")}, {"settings", settings}}));
    print(printed);
}

void Script::expectNotifications(Arguments& arguments) {
    const std::string kind = choose<std::string>(arguments.word(), {{"scheduled", "scheduled"}, {"push", "push"}});
    const auto wanted = static_cast<std::size_t>(arguments.number());
    insist([&]() -> Result<void> {
        // Where the device has no notifications half, the scheduled count stays 0, so expecting
        // none holds there as well. A count that already fits passes at once, without watching
        // whether more come later.
        std::size_t count = 0;
        if (kind == "push") {
            count = _session.standIn().pushRegistrations().size();
        } else if (auto* half = platform::NativeExtensions::instance().half<platform::native::NotificationsHalf>(
                       platform::native::NotificationsHalf::EXTENSION_ID)) {
            count = half->scheduled().size();
        }
        if (count != wanted)
            return Failure{fmt::format("{} {} notifications, not {}", count, kind, wanted)};
        return {};
    });
}

void Script::openNotification(Arguments&) {
    auto* half = platform::NativeExtensions::instance().half<platform::native::NotificationsHalf>(
        platform::native::NotificationsHalf::EXTENSION_ID);
    // Tried once: a script that has to wait for a notification puts expect notifications before
    // this.
    if (!half || !half->openNotification())
        fail("the device holds no notification");
}

// Expectations.

void Script::expectPage(Arguments& arguments) {
    const std::string function = arguments.word();
    // Without JSON the wanted list is empty and any call of that function will do. With ["a"], a
    // call with "a" and 2 fits as well, since further arguments are ignored.
    const Value wanted = arguments.empty() ? Value::list() : *parseJson(arguments.text());
    insist([&]() -> Result<void> {
        // Fetched anew in each attempt, and the whole record is searched, so a call from before
        // this line counts too.
        const auto calls = pageCalls(_session.standIn());
        const bool received = std::ranges::any_of(calls.items(), [&](const Value& call) {
            return call["function"] == Value(function) && beginsWith(call["arguments"], wanted);
        });
        if (!received)
            return Failure{"the page has received " + toJson(calls)};
        return {};
    });
}

void Script::expectScalar(Arguments& arguments) {
    const std::string uid = arguments.word();
    const double wanted = arguments.number();
    insist([&]() -> Result<void> {
        // The numbers must be equal exactly. The scalar is read again in each attempt, as the game
        // may bring it up to date some frames after what changed it.
        if (shownScalar(uid) != wanted)
            return Failure{fmt::format("{} is {}", uid, toText(shownScalar(uid)))};
        return {};
    });
}

void Script::expectMarkersApart(Arguments&) {
    insist(markersApart);
}

void Script::expectMarkersOver(Arguments& arguments) {
    // Turns a list into a set that can be compared: sorted, without repeats and without the empty
    // pieces that double spaces leave. So "b a a" fits markers over a and b, however many stand
    // over each.
    const auto uniqueSorted = [](Strings uids) {
        std::erase(uids, std::string());
        std::ranges::sort(uids);
        uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
        return uids;
    };
    insist([wanted = uniqueSorted(split(arguments.text(), " ")), uniqueSorted]() -> Result<void> {
        Strings shown;
        // Given a name so that it outlives the loop: a range-for before C++23 keeps alive what
        // items() returns, but not a temporary Value on which it is called.
        const Value markers = describeMarkers();
        for (const auto& marker : markers.items())
            shown.push_back(marker["uid"].toText());
        // The sets must be the same, so a marker over an object that was not named fails the line
        // just as a missing one does.
        if (shown = uniqueSorted(std::move(shown)); shown != wanted)
            return Failure{fmt::format("markers stand over \"{}\"", join(shown, " "))};
        return {};
    });
}

void Script::expectObjects(Arguments& arguments) {
    const double wanted = arguments.number();
    insist([wanted, pattern = *parseJson(arguments.text())]() -> Result<void> {
        // An object counts when it has all that the pattern names, whatever else it has, so {}
        // counts every object. The number must fit exactly.
        const auto count = std::ranges::count_if(
            describeObjects().items(), [&](const Value& object) { return includes(object, pattern); });
        if (count != wanted)
            return Failure{fmt::format("there are {}", count)};
        return {};
    });
}

void Script::expectWindow(Arguments& arguments) {
    insist([wanted = arguments.word()]() -> Result<void> {
        const Strings open = openWindows();
        // "none" is a word of its own here and asks that nothing be open. Any other name has to be
        // among the open windows, beside which others may stand.
        if (wanted == "none" ? open.empty() : contains(open, wanted))
            return {};
        return Failure{open.empty() ? "no window is open" : "open is " + join(open, ", ")};
    });
}

void Script::expectConsole(Arguments& arguments) {
    const std::string wanted = arguments.text();
    if (_lastConsoleLine.empty())
        fail("no console line was run");
    insist([&]() -> Result<void> {
        // Runs the console line anew in each attempt. It should be one that only asks, as a line
        // that changes the game would change it again every time.
        if (const std::string answer = engine::Diagnostics::exec(_lastConsoleLine); !contains(answer, wanted))
            return Failure{fmt::format("it answers \"{}\"", answer)};
        return {};
    });
}

namespace {

// Finds the field afresh for each attempt of expectText and expectWhole, since the frames between
// attempts may rebuild what shows. Its failure tells a missing object from one that is not a text
// field.
Result<const display::TextField*> showingText(const std::string& path) {
    const auto object = findShowing(path);
    if (!object)
        return object.failure();
    if (const auto* field = dynamic_cast<const display::TextField*>(*object))
        return field;
    return Failure{path + " is no text field"};
}

} // namespace

void Script::expectText(Arguments& arguments) {
    const std::string path = arguments.word();
    const std::string wanted = arguments.rest();
    insist([&]() -> Result<void> {
        const auto field = showingText(path);
        if (!field)
            return field.failure();
        // The whole text must fit, not a part of it. Both sides are on one line: the field's
        // through oneLine, the script's by its nature.
        if (const std::string text = oneLine(**field); text != wanted)
            return Failure{fmt::format("it reads \"{}\"", text)};
        return {};
    });
}

void Script::expectNoText(Arguments& arguments) {
    // What is said by the way, such as a fly text, may come some frames after the tap that it answers.
    constexpr Millis WATCHED = 1s;
    const std::string unwanted = arguments.rest();
    // The reverse of insist: it fails at the first sight of the text and passes only when the
    // whole second has gone by without it. At 50 ms apart that makes 21 looks with 20 waits
    // between them.
    for (Millis watched = 0ms;; watched += RETRY_INTERVAL) {
        if (const auto shown = showingTextsReading(unwanted); !shown.empty())
            fail(fmt::format("\"{}\" shows in {}", unwanted, shown.front()->namePath()));
        if (watched >= WATCHED)
            return;
        _session.runFor(RETRY_INTERVAL);
    }
}

void Script::expectWhole(Arguments& arguments) {
    insist([path = arguments.word()]() -> Result<void> {
        const auto field = showingText(path);
        if (!field)
            return field.failure();
        if (runsOut(**field))
            return Failure{fmt::format("\"{}\" runs out of its box", oneLine(**field))};
        return {};
    });
}

void Script::expectBox(Arguments& arguments) {
    const std::string path = arguments.word();
    std::array<int, 4> wanted{};
    for (int& edge : wanted)
        edge = toInt(arguments.number());
    insist([&]() -> Result<void> {
        const auto object = findShowing(path);
        if (!object)
            return object.failure();
        const Rectangle box = (*object)->getBounds(nullptr);
        // In the order the script gives them: x, y, width, height. Found and wanted edges pass
        // through the same toInt, so fractions are treated alike on both sides.
        const std::array found{toInt(box.x), toInt(box.y), toInt(box.width), toInt(box.height)};
        if (found != wanted)
            return Failure{fmt::format("its box is {}", fmt::join(found, " "))};
        return {};
    });
}

namespace {

/// The picture of the content's "STRANGER_ICON", shown for a person without a photo of their own; null
/// without one.
std::shared_ptr<display::BitmapData> strangerPicture() {
    const std::string icon = hud::constantText("STRANGER_ICON");
    const auto bytes = icon.empty() ? Result<std::string>(Failure{"no STRANGER_ICON"})
                                    : platform::readFile(std::string(MIREL_BAKED_DIR "/content/icons/") + icon);
    auto decoded = bytes ? display::BitmapData::decode(*bytes) : Result<std::shared_ptr<display::BitmapData>>(bytes.failure());
    // Null when the content names no icon, when its file cannot be read or when it cannot be
    // decoded. No bitmap then counts as the stranger picture.
    return decoded ? *decoded : nullptr;
}

bool samePixels(const display::BitmapData& one, const display::BitmapData& other) {
    const Rectangle whole{0, 0, double(one.width()), double(one.height())};
    // The sizes are compared first, and && stops there if they differ, so the one rectangle fits
    // both pictures by the time their pixels are read.
    return one.width() == other.width() && one.height() == other.height() &&
           one.getVector(whole) == other.getVector(whole);
}

// PHOTO means any bitmap with pixels other than the stranger picture's; nothing else about the
// picture is looked at.
enum class Picture { ANY, PHOTO, STRANGER };

/// Whether a bitmap with pixels of that kind shows in the object or below it.
bool showsPicture(const display::DisplayObject& object, Picture kind, const display::BitmapData* stranger) {
    // Ends the search for everything below as well: a child that is itself visible does not show
    // inside a hidden or fully transparent parent.
    if (!object.visible() || object.alpha() <= 0)
        return false;
    if (const auto* bitmap = dynamic_cast<const display::Bitmap*>(&object)) {
        const auto* data = bitmap->bitmapData().get();
        // A bitmap whose picture has not arrived, or has no size, does not count as a picture of
        // any kind.
        if (!data || data->width() <= 0 || data->height() <= 0)
            return false;
        const bool isStranger = stranger && samePixels(*data, *stranger);
        // For STRANGER the left side is true, so the pixels must match; for PHOTO it is false, so
        // they must not. When the stranger picture could not be had, every bitmap passes as a
        // photo and none as a stranger.
        return kind == Picture::ANY || (kind == Picture::STRANGER) == isStranger;
    }
    const auto* container = object.asContainer();
    if (!container)
        return false;
    for (int i = 0; i < container->numChildren(); ++i) {
        if (showsPicture(*container->getChildAt(i), kind, stranger))
            return true;
    }
    return false;
}

Result<void> expectShown(const std::string& path, Picture kind) {
    const auto object = findShowing(path);
    if (!object)
        return object.failure();
    const auto stranger = strangerPicture();
    if (showsPicture(**object, kind, stranger.get()))
        return {};
    // A second search, made only to give a better reason: there is a picture, but it is the one
    // shown for people without a photo.
    if (kind == Picture::PHOTO && showsPicture(**object, Picture::STRANGER, stranger.get()))
        return Failure{path + " shows the stranger picture, not a photo"};
    return Failure{path + (kind == Picture::STRANGER ? " shows no stranger picture" : " shows no picture")};
}

} // namespace

void Script::expectPicture(Arguments& arguments) {
    insist([path = arguments.word()] { return expectShown(path, Picture::PHOTO); });
}

void Script::expectStranger(Arguments& arguments) {
    insist([path = arguments.word()] { return expectShown(path, Picture::STRANGER); });
}

void Script::expectReply(Arguments& arguments) {
    // Compared once, without retries: the reply is a kept copy, and running the game longer would
    // not change it. It may have more members than the script names.
    if (!includes(_lastReply, *parseJson(arguments.text())))
        fail("the reply was " + toJson(_lastReply));
}

void Script::expectError(Arguments& arguments) {
    insist([this, text = arguments.text()]() -> Result<void> {
        // Takes the matching errors out of the session's list, so that finish no longer sees them.
        // Any others stay, and fail the next line unless it is an expect error too, which is how
        // several kinds are accepted in a row.
        if (_session.takeErrors(text))
            return {};
        return Failure{"no such error was logged. These were: " + toJson(_session.errors())};
    });
}

void Script::expectDesync(Arguments&) {
    if (!_session.runUntil([this] { return _session.isDesynced(); }))
        fail("the game has not desynced");
    // From here on finish lets the desync pass, so the script can go on in that state. Restart
    // sets this back.
    _desyncExpected = true;
}

void Script::closeWindow(Arguments&) {
    // Asks the application to close, as the frame of its own window does; windows inside the game
    // are not meant. Expect quit can then wait for the exit.
    platform::Application::instance().requestClose();
    _session.step();
}

void Script::expectQuit(Arguments& arguments) {
    const int status = arguments.empty() ? 0 : toInt(arguments.number());
    const auto& application = platform::Application::instance();
    // The exit code is compared only after the game has asked to exit. Without a number, 0 is
    // expected.
    if (!_session.runUntil([&] { return application.exitRequested(); }))
        fail("the game goes on");
    if (application.exitCode() != status)
        fail(fmt::format("the game ends with {}", application.exitCode()));
}

void Script::expectCameraMoved(Arguments&) {
    if (!_cameraBeforeDrag)
        fail("no drag came before");
    const auto& camera = gpurenderer::World::instance().camera();
    // A move along either axis is enough, in any direction and by any amount. The camera is held
    // by reference, so each look reads where it stands by then.
    if (!_session.runUntil([&] { return Point{camera.x(), camera.y()} != *_cameraBeforeDrag; }))
        fail(fmt::format("the world did not follow the drag: the camera stays at {} {}", camera.x(), camera.y()));
}

/// Some explored tile has its middle on the screen: the player sees the village, not only the mist around it.
void Script::expectCameraOverLand(Arguments&) {
    const auto* map = gpurenderer::World::instance().getMap();
    if (!map)
        fail("there is no place");
    const auto& stage = Stage::instance();
    const auto showsLand = [&] {
        for (int y = 0; y < map->mapHeight(); ++y) {
            for (int x = 0; x < map->mapWidth(); ++x) {
                // A map without a mask has no mist, so all its tiles count. With one, tiles not
                // yet revealed are passed over.
                if (map->hasTileMask() && !map->isTileRevealed(x, y))
                    continue;
                // Half a tile is added to reach the middle: tile 3 4 is looked for at 3.5 4.5. One
                // such point on the stage is enough, where the left and top edges belong to it and
                // the far ones, at its full width and height, do not.
                const Point at =
                    gpurenderer::CoordinateConvertor::convertFromTileToScreen({x + 0.5, y + 0.5});
                if (at.x >= 0 && at.y >= 0 && at.x < stage.stageWidth() && at.y < stage.stageHeight())
                    return true;
            }
        }
        return false;
    };
    const auto& camera = gpurenderer::World::instance().camera();
    if (!_session.runUntil(showsLand))
        fail(fmt::format("only mist shows: the camera stands at {} {}", camera.x(), camera.y()));
}

} // namespace mirel::drive
