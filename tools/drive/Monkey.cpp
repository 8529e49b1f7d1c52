#include "Monkey.h"

#include "Session.h"
#include "Targets.h"
#include "core/localserver/CommandCall.h"
#include "engine/place/GameObject.h"
#include "foundation/Log.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/panInertia/PanInertiaModule.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/display/Display.h"
#include "platform/native/DeviceLook.h"
#include "shell/CommandMediator.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

namespace mirel::drive {

using display::Input;
using display::Stage;

namespace {

constexpr int GESTURE_FRAMES = 12;
constexpr double PINCH_REACH = 100;
/// With fewer objects on the screen, the camera is most likely out in the fog.
constexpr std::size_t FEW_OBJECTS = 12;
/// Attempts in a row that change nothing before the game counts as locked. Windows pop in and out, and
/// a few take several taps.
constexpr int ATTEMPTS_IN_VAIN = 12;
/// Attempts in a row that lead only to what was seen before: a game that answers each tap with a change, but
/// goes round in a circle.
constexpr int ROUNDS_IN_VAIN = 60;
/// Longer than the shade of a window that has closed takes to fade.
constexpr Millis SHADE_FADING = 1s;
/// Tries at the market's button, where windows that come up by themselves cover it or take the tap.
constexpr int MARKET_ATTEMPTS = 4;
/// How long the game may hold its menu, as the tutorial does while the avatar ends the work that a lesson asked
/// for, before the hold counts as a lock.
constexpr Millis MENU_HELD = 10s;
/// Buttons that leave a window, most wanted first. A search's result leads back to the map.
constexpr std::string_view LEAVING_BUTTONS[] = {"close_btn",   "back_btn",     "cancel_btn", "ok_btn", "next_btn",
                                                "collect_btn", "continue_btn", "map_btn"};
/// Questions whose yes leaves what lies below them, such as a paid search, with the button of that yes: one
/// who means to leave answers it so, where the question's close button would only stay.
constexpr std::pair<std::string_view, std::string_view> LEAVING_ANSWERS[] = {
    {"HogLeaveWindow", "HogLeaveWindow_mc.ok_btn"}};

struct Stroke {
    Point from;
    Point to;
};

/// One finger to a stroke, all moving together. On a phone the fingers lift off the screen at the end, as
/// its touches do, and leave nothing under a pointer; the desktop's mouse stays where it let go.
void perform(Session& session, const std::vector<Stroke>& strokes, int frames) {
    const bool lifted = platform::Device::instance().kind() != platform::DeviceKind::DESKTOP;
    const auto each = [&](Input (*input)(Point, int), double progress) {
        int finger = 0;
        for (const auto& [from, to] : strokes) {
            const Point at{std::lerp(from.x, to.x, progress), std::lerp(from.y, to.y, progress)};
            Stage::instance().handleInput(input(at, finger));
            if (lifted && input == &Input::release)
                Stage::instance().handleInput({.kind = Input::Kind::LEAVE, .pointer = finger});
            ++finger;
        }
        session.step();
    };

    session.launch();
    Stage::instance().handleInput(Input::move(strokes.front().from));
    session.step();
    each(Input::press, 0);
    for (int frame = 1; frame <= frames; ++frame)
        each(Input::move, 1.0 * frame / frames);
    each(Input::release, 1);
}

/// Tells attempts that lead on from those that change nothing, and from those that only ever come back to
/// what showed before.
class Attempts {
public:
    explicit Attempts(const std::string& now) : _before(now), _seen{now} {}

    /// After an attempt that led to `now`: empty while the attempts lead on, else how they failed.
    std::string inVain(const std::string& now) {
        _unchanged = now == std::exchange(_before, now) ? _unchanged + 1 : 0;
        _roundabout = _seen.insert(now).second ? 0 : _roundabout + 1;
        if (_unchanged == ATTEMPTS_IN_VAIN)
            return fmt::format("{} attempts changed nothing", ATTEMPTS_IN_VAIN);
        if (_roundabout == ROUNDS_IN_VAIN)
            return fmt::format("{} attempts went round in a circle", ROUNDS_IN_VAIN);
        return {};
    }

private:
    std::string _before;
    std::set<std::string> _seen;
    int _unchanged = 0;
    int _roundabout = 0;
};

/// Set, it names a file for a picture of the locked screen, and the monkey's taps are told as they come.
const char* traceFile() {
    return std::getenv("MIREL_MONKEY_TRACE");
}

[[noreturn]] void locked(const std::string& what) {
    if (traceFile()) {
        (void)platform::writeFile(traceFile(), platform::encodePng(Stage::instance().capture()),
                                  platform::Durability::DISPOSABLE);
        fmt::print(stderr, "The game's last words:\n{}\nThe stage: {}\n", Log::getLogAsString(60),
                   toJson(describeTree()));
    }
    throw std::runtime_error("the interface is locked: " + what);
}

std::string_view playMode() {
    return shell::FrontController::instance().getPlayMode().name();
}

/// The button that leaves the top screen of the device or the page, where a tap reaches it.
std::optional<Point> outsideLeavingButton() {
    for (const auto* screen : outsideScreens()) {
        const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(screen);
        for (const std::string_view name : platform::native::look::LEAVING_BUTTONS) {
            const auto* button = container ? container->find(fmt::format("panel.{}", name)) : nullptr;
            if (const auto point = button ? Stage::instance().reachablePoint(*button) : std::nullopt)
                return point;
        }
    }
    return std::nullopt;
}

/// The windows whose turn has come and that do not show: popping in, or on a layer that is put away.
Strings comingWindows() {
    const Strings shown = openWindows();
    Strings coming;
    for (const auto* manager : ui::ModalWindowManager::all()) {
        if (const auto* window = manager->activeWindow(); window && !contains(shown, ui::classNameOf(*window)))
            coming.push_back(ui::classNameOf(*window));
    }
    return coming;
}

/// What the player sees of the game's state, to tell whether an attempt changed anything.
std::string situation() {
    const auto pointer = findShowing("pointer");
    const Point at = pointer ? (*pointer)->localToGlobal({0, 0}) : Point{};
    Strings outside;
    for (const auto* screen : outsideScreens())
        outside.push_back(screen->name());
    const Strings coming = comingWindows();
    const std::size_t hidden = itemsToFind();
    return fmt::format("windows [{}]{}, mode {}, pointer {}{}{}", join(openWindows(), ", "),
                       coming.empty() ? "" : fmt::format(", coming [{}]", join(coming, ", ")), playMode(),
                       pointer ? fmt::format("at {} {}", toInt(at.x), toInt(at.y)) : "none",
                       hidden == 0 ? "" : fmt::format(", {} items to find", hidden),
                       outside.empty() ? "" : fmt::format(", over them {}", join(outside, ", ")));
}

/// An alert, the quit question among them, stands over the tutorial's pointer: the player answers it first.
bool alertIsOpen() {
    const auto* alerts = shell::FrontController::instance().alertWindowManager();
    return alerts && alerts->activeWindow();
}

/// Windows that are open or on their way, shown or not.
std::size_t activeWindows() {
    return std::ranges::count_if(ui::ModalWindowManager::all(),
                                 [](const ui::ModalWindowManager* manager) { return manager->activeWindow(); });
}

/// A window whose turn has come and that has not popped in yet, such as an order's that a villager opens on
/// reaching the building that the player tapped a while ago. Its shade takes the taps already.
bool windowIsComing() {
    return activeWindows() > openWindows().size();
}

/// The yes of the top window, where that window asks whether to leave.
std::optional<Point> leavingAnswer() {
    const Strings open = openWindows();
    for (const auto& [window, button] : LEAVING_ANSWERS)
        if (!open.empty() && open.back() == window)
            if (const auto point = pointOfPath(std::string(button)))
                return *point;
    return std::nullopt;
}

/// Where a tap reaches the object once it has come to rest: the menu's strip slides back in as a window closes,
/// and a tap whose press and release fall on different spots of it takes nothing.
Result<Point> pointAtRest(Session& session, const std::string& path) {
    constexpr int FRAMES_TO_REST = 120;
    auto point = pointOfPath(path);
    for (int frame = 0; point && frame < FRAMES_TO_REST; ++frame) {
        session.step();
        auto next = pointOfPath(path);
        if (!next || *next == *point)
            return next;
        point = std::move(next);
    }
    return point;
}

/// A button that leaves the top window, where a tap reaches it.
std::optional<Point> leavingButton() {
    for (const std::string_view name : LEAVING_BUTTONS) {
        for (const display::DisplayObject* object : tappables()) {
            if (object->name() != name)
                continue;
            if (const auto point = Stage::instance().reachablePoint(*object))
                return point;
        }
    }
    return std::nullopt;
}

} // namespace

void tap(Session& session, Point point) {
    if (traceFile()) {
        const auto* target = Stage::instance().targetAt(point);
        fmt::print(stderr, "tap {} {} on {} [{}]\n", point.x, point.y, target ? target->namePath() : "world",
                   join(openWindows(), ","));
    }
    perform(session, {{point, point}}, 0);
}

void drag(Session& session, Point from, Point to) {
    perform(session, {{from, to}}, GESTURE_FRAMES);
}

void pinch(Session& session, double factor) {
    session.launch();
    const double x = Stage::instance().stageWidth() / 2.0;
    const double y = Stage::instance().stageHeight() / 2.0;
    perform(session,
            {{{x - PINCH_REACH, y}, {x - PINCH_REACH * factor, y}},
             {{x + PINCH_REACH, y}, {x + PINCH_REACH * factor, y}}},
            GESTURE_FRAMES);
}

void Monkey::act() {
    static constexpr struct {
        std::size_t percent;
        void (Monkey::*action)();
    } HABITS[] = {
        {42, &Monkey::tapInterface}, {25, &Monkey::tapWorldObject}, {10, &Monkey::tapAnywhere},
        {6, &Monkey::dragAnywhere},  {2, &Monkey::pinchAnyhow},     {2, &Monkey::pressBack},
        {9, &Monkey::waitAMoment},   {4, &Monkey::jumpAhead},
    };

    _session.launch();
    std::size_t roll = below(100);
    for (const auto& [percent, action] : HABITS) {
        if (roll < percent)
            return (this->*action)();
        roll -= percent;
    }
}

void Monkey::tapInterface() {
    for (auto candidates = tappables(); !candidates.empty();) {
        const auto candidate = candidates.begin() + below(candidates.size());
        if (const auto point = Stage::instance().reachablePoint(**candidate))
            return tap(_session, *point);
        candidates.erase(candidate);
    }
    tapWorldObject();
}

void Monkey::tapWorldObject() {
    // The tutorial holds the camera, where no finger can move it.
    if (worldObjectPoints().size() < FEW_OBJECTS && !shell::FrontController::instance().getInTutorialMode())
        scrollBack();
    const auto points = worldObjectPoints();
    tap(_session, points.empty() ? anywhere() : points[below(points.size())]);
}

void Monkey::scrollBack() {
    std::vector<Point> tiles;
    for (const auto& visual : gpurenderer::World::instance().getAllObjects()) {
        if (const auto* object = dynamic_cast<const engine::GameObject*>(visual.get()))
            tiles.push_back({object->x(), object->y()});
    }
    if (tiles.empty())
        return;
    const Point tile = tiles[below(tiles.size())];
    gpurenderer::World::instance().camera().move(tile.x, tile.y);
    _session.step();
}

void Monkey::tapAnywhere() {
    tap(_session, anywhere());
}

void Monkey::dragAnywhere() {
    const Point from = anywhere();
    drag(_session, from, anywhere());
}

void Monkey::pinchAnyhow() {
    pinch(_session, 0.5 + below(150) / 100.0);
}

void Monkey::pressBack() {
    Stage::instance().pressKey(display::Keyboard::BACK);
    _session.step();
}

void Monkey::waitAMoment() {
    _session.runFor(Millis(below(1500)));
}

void Monkey::jumpAhead() {
    static constexpr Millis JUMPS[] = {10s, 1min, 10min, 1h, 8h};
    _session.skip(JUMPS[below(std::size(JUMPS))]);
}

void Monkey::proveAnswering() {
    _session.launch();
    _session.runFor(3s);
    leaveOutsideScreens();
    // A new player's game that says it waits for a connection, and takes nothing meanwhile, has answered:
    // it goes on by itself once the connection is back.
    if (localserver::CommandCall::waitingForConnection())
        return;
    if (hud::HUD::isGuiding())
        return followTheGuide();
    leaveWindowsAndModes();
    // The race game has no market, and its lakeshore stands still under a drag: it sets up neither.
    if (shell::CommandManager::canPurchase())
        openAndCloseMarket();
    if (game::PanInertiaModule::existing())
        dragTheWorld();
}

void Monkey::leaveOutsideScreens() {
    for (Attempts attempts(situation()); !outsideScreens().empty();) {
        if (const auto button = outsideLeavingButton())
            tap(_session, *button);
        else
            pressBack();
        _session.runFor(1s);

        const std::string now = situation();
        if (const std::string failed = attempts.inVain(now); !failed.empty())
            locked(fmt::format("what the device shows cannot be left: {}; {}", failed, now));
    }
}

void Monkey::followTheGuide() {
    // The guide holds back the menu and much of the world, but must always show the way on.
    std::string lastWords;
    for (Attempts attempts(situation()); hud::HUD::isGuiding();) {
        const auto pointer = pointOfPointer();
        if (const auto outside = outsideLeavingButton())
            tap(_session, *outside);
        else if (const auto button = alertIsOpen() ? leavingButton() : std::nullopt)
            tap(_session, *button);
        else if (pointer)
            tap(_session, *pointer);
        // Once the guide has shown the first item of a hidden-object play, the player finds the rest.
        else if (const auto item = pointOfItemToFind())
            tap(_session, *item);
        else if (const auto button = leavingButton())
            tap(_session, *button);
        else
            lastWords = fmt::format("{}; {}", pointer.error(), whatCovers("pointer"));
        // A crop may have to grow first.
        _session.skip(1min);
        _session.runFor(1s);

        const std::string now = situation();
        if (const std::string failed = attempts.inVain(now); !failed.empty())
            locked(fmt::format("the guide shows no way on ({}): {}; {}", lastWords, failed, now));
    }
}

void Monkey::leaveWindowsAndModes() {
    const auto anythingOpen = [] {
        return windowIsComing() || !openWindows().empty() || !outsideScreens().empty() ||
               playMode() != iso::PlayMode::PLAY.name();
    };
    for (Attempts attempts(situation()); anythingOpen();) {
        // A window on its way has nothing to tap yet, and the back key would go to what lies below it.
        if (!windowIsComing())
            tapToLeave();
        _session.runFor(1s);

        const std::string now = situation();
        if (const std::string failed = attempts.inVain(now); !failed.empty())
            locked(fmt::format("the windows and modes cannot be left: {}; {}", failed, now));
    }
    // The shade of a window that has just closed, by a tap or by the game itself, takes taps for a moment
    // while it fades, so that the rest of a double tap does not fall on what lies below. A player waits it out.
    [[maybe_unused]] const bool faded =
        _session.runUntil([] { return !findShowing("modalShade"); }, SHADE_FADING);
}

void Monkey::tapToLeave() {
    if (const auto outside = outsideLeavingButton())
        tap(_session, *outside);
    else if (const auto pointer = pointOfPointer())
        tap(_session, *pointer);
    else if (const auto answer = leavingAnswer())
        tap(_session, *answer);
    else if (const auto button = leavingButton())
        tap(_session, *button);
    else
        pressBack();
}

void Monkey::leaveAsAtStart() {
    leaveWindowsAndModes();
    const auto& menu = game::ContextMenuModule::instance();
    for (int attempt = 0; !menu.defaultMenuOpen(); ++attempt) {
        const auto unfold = pointOfPath("defaultStrip.menuButton");
        if (!unfold || attempt == ATTEMPTS_IN_VAIN)
            locked(fmt::format("the menu does not open: {}; {}", unfold ? "tapped in vain" : unfold.error(),
                               situation()));
        tap(_session, *unfold);
        _session.runFor(1s);
    }
}

void Monkey::openAndCloseMarket() {
    // A window that comes up by itself, such as an order's when a villager reaches the building that was tapped
    // before, or the page's panel, may cover the button or take the tap meant for it. The player closes it and
    // taps again; a game in which nothing else explains it is locked.
    const auto somethingElseOpen = [] { return activeWindows() > 0 || !outsideScreens().empty(); };
    // The menu, folded away or not, may be held for a moment, and a window come meanwhile: the player waits.
    const auto menuComesBack = [&] {
        return _session.runUntil(
            [&] {
                return somethingElseOpen() || pointOfPath("defaultStrip.menuItem_1") ||
                       pointOfPath("defaultStrip.menuButton");
            },
            MENU_HELD);
    };
    for (int attempt = 1;; ++attempt) {
        const bool lastAttempt = attempt == MARKET_ATTEMPTS;
        if (attempt > 1)
            leaveWindowsAndModes();
        auto market = pointAtRest(_session, "defaultStrip.menuItem_1");
        // The player may have folded the menu away.
        if (const auto unfold = pointOfPath("defaultStrip.menuButton"); !market && unfold) {
            tap(_session, *unfold);
            _session.runFor(1s);
            market = pointAtRest(_session, "defaultStrip.menuItem_1");
        }
        if (!market) {
            if (!lastAttempt && (somethingElseOpen() || menuComesBack()))
                continue;
            locked(fmt::format("the market's button: {}; {}; {}", market.error(),
                               whatCovers("defaultStrip.menuItem_1"), situation()));
        }
        tap(_session, *market);
        if (_session.runUntil([] { return contains(openWindows(), "BasicMarket"); }))
            break;
        if (lastAttempt || !somethingElseOpen())
            locked("the market does not open; " + situation());
    }
    leaveWindowsAndModes();
}

void Monkey::dragTheWorld() {
    const auto& camera = gpurenderer::World::instance().camera();
    // At an edge of the place the camera goes one way only. A window may come up by itself meanwhile, and a
    // hint may hold the camera until its building is tapped.
    for (int attempt = 0; attempt < 3; ++attempt) {
        leaveWindowsAndModes();
        const Point from = openGround();
        for (const double reach : {120.0, -120.0}) {
            const Point before{camera.x(), camera.y()};
            drag(_session, from, {from.x + reach, from.y + reach / 2});
            _session.runFor(500ms);
            if (Point{camera.x(), camera.y()} != before)
                return;
        }
        if (const auto pointer = pointOfPointer())
            tap(_session, *pointer);
        else
            tapWorldObject();
        _session.runFor(2s);
    }
    locked(fmt::format("the world does not follow a drag (the camera at {} {}{}); {}", camera.x(), camera.y(),
                       camera.isLerping() ? ", moving by itself" : "", situation()));
}

Point Monkey::openGround() {
    // A drag that begins on a building's bubble or the menu is theirs, not the world's.
    const Point size{1.0 * Stage::instance().stageWidth(), 1.0 * Stage::instance().stageHeight()};
    for (const double across : {0.5, 0.3, 0.7}) {
        for (const double down : {0.5, 0.35, 0.65}) {
            if (const Point point{size.x * across, size.y * down}; !Stage::instance().targetAt(point))
                return point;
        }
    }
    return {size.x / 2, size.y / 2};
}

Point Monkey::anywhere() {
    const Stage& stage = Stage::instance();
    return {1.0 * below(stage.stageWidth()), 1.0 * below(stage.stageHeight())};
}

} // namespace mirel::drive
