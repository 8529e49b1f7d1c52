#include "game/guided/HintControl.h"

#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/bars/TopBar.h"
#include "hud/guided/HintWindow.h"
#include "model/Model.h"
#include "model/player/PlayerQuests.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::guided {

namespace {

/// The stage's y of the point that the camera looks at, which it shows in the middle of the screen below the
/// top bar. The hint goes below that point.
double middleOfTheView(double stageHeight) {
    auto* world = gpurenderer::World::existing();
    if (!world)
        return stageHeight / 2;
    const auto& camera = world->camera();
    return gpurenderer::CoordinateConvertor::convertFromTileToScreen({camera.x(), camera.y()}).y;
}

HintControl::Spot spotOpposite(Point point) {
    const IGuidedModal& modal = hud::HUD::instance().guided()->modal();
    const bool right = point.x > modal.width() / 2.0;
    if (point.y > middleOfTheView(modal.height()))
        return right ? HintControl::_HINT_TOP_LEFT : HintControl::_HINT_TOP_RIGHT;
    return right ? HintControl::_HINT_BOTTOM_LEFT : HintControl::_HINT_BOTTOM_RIGHT;
}

/// Where the texts that show are on the stage, but for those inside `skipped`: the overlay itself, and the
/// top bar, which counts as a bar.
/// `titles` gets the windows' titles once more, for a screen too small to keep clear of every text.
void collectTexts(const display::DisplayObject& object,
                  std::span<const display::DisplayObject* const> skipped, std::vector<Rectangle>& bounds,
                  std::vector<Rectangle>& titles) {
    if (!object.visible() || object.alpha() <= 0 || std::ranges::find(skipped, &object) != skipped.end())
        return;
    if (const auto* field = dynamic_cast<const display::TextField*>(&object)) {
        if (field->text().empty())
            return;
        bounds.push_back(field->getBounds(nullptr));
        if (field->name() == "title_txt")
            titles.push_back(bounds.back());
    } else if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
        for (int index = 0; index < container->numChildren(); ++index)
            collectTexts(*container->getChildAt(index), skipped, bounds, titles);
    }
}

const Rectangle* firstOverlap(const std::vector<Rectangle>& rectangles, const Rectangle& hint) {
    const auto found = std::ranges::find_if(rectangles, [&](const Rectangle& other) {
        return other.width > 0 && other.height > 0 && other.intersects(hint);
    });
    return found == rectangles.end() ? nullptr : &*found;
}

/// The showing parts of a bar, each apart, so that the gaps between them stay free.
void addParts(const display::DisplayObject* bar, std::vector<Rectangle>& parts) {
    const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(bar);
    if (!container || !container->isShowing())
        return;
    for (int index = 0; index < container->numChildren(); ++index) {
        if (const auto& part = container->getChildAt(index); part->visible() && part->alpha() > 0)
            parts.push_back(part->getBounds(nullptr));
    }
}

/// The layer of the open window, when that window fills the whole stage with a picture of its own, as the
/// curio hunt's screens do.
display::DisplayObject* layerOfAFullScreenWindow() {
    const auto* windows = shell::FrontController::instance().windowManager();
    auto* open = windows ? windows->activeWindow() : nullptr;
    const auto sprite = open ? open->getSprite() : nullptr;
    const auto* window = sprite ? sprite->asContainer() : nullptr;
    if (!window || !window->isShowing())
        return nullptr;
    const auto& stage = display::Stage::instance();
    const Rectangle whole{0, 0, double(stage.stageWidth()), double(stage.stageHeight())};
    const bool fills = std::ranges::any_of(window->children(), [&](const auto& part) {
        return part->visible() && part->alpha() >= 1 && part->getBounds(nullptr).contains(whole);
    });
    return fills ? windows->sprite().get() : nullptr;
}

/// Whether the object lies below the layer, among the same parent's children.
bool isBelow(display::DisplayObject& object, display::DisplayObject& layer) {
    const auto* parent = object.parent();
    return parent && parent == layer.parent() && parent->getChildIndex(object) < parent->getChildIndex(layer);
}

/// The bars that take taps: the top bar, the menu strip and the friend bar. A window's shade may dim them,
/// but they still show; a window that fills the stage hides those below it.
std::vector<Rectangle> barsOnStage() {
    std::vector<Rectangle> parts;
    const hud::HUD& hud = hud::HUD::instance();
    const display::MovieClip* layers = hud.sprite();
    if (!layers)
        return parts;
    display::DisplayObject* bars[] = {hud.topBar() ? hud.topBar()->sprite().get() : nullptr,
                                      game::ContextMenuModule::instance().container(),
                                      layers->find("friendBar_mc")};
    display::DisplayObject* screen = layerOfAFullScreenWindow();
    for (auto* bar : bars) {
        if (!bar || !screen || !isBelow(*bar, *screen))
            addParts(bar, parts);
    }
    return parts;
}

/// Slides the hint down from where it is, or up, off every rectangle of the lists; none when that would take
/// it past the limit.
std::optional<double> slideClear(Rectangle hint, bool down,
                                 std::initializer_list<const std::vector<Rectangle>*> lists, double limit) {
    constexpr double GAP = 4;
    for (;;) {
        const Rectangle* hit = nullptr;
        for (const auto* list : lists) {
            if ((hit = firstOverlap(*list, hint)))
                break;
        }
        if (!hit)
            return hint.y;
        hint.y = down ? hit->bottom() + GAP : hit->y - hint.height - GAP;
        if (down ? hint.bottom() > limit : hint.y < limit)
            return std::nullopt;
    }
}

/// A window that is scaled again names its parts again.
void holdOnce(std::vector<Weak<const display::DisplayObject>>& parts, const display::DisplayObject& part) {
    if (std::ranges::none_of(parts, [&](const auto& held) { return held.get() == &part; }))
        parts.emplace_back(&part);
}

/// The rectangles of the parts that show.
void addShowing(const std::vector<Weak<const display::DisplayObject>>& parts,
                std::vector<Rectangle>& bounds) {
    for (const auto& part : parts) {
        if (part && part->isShowing())
            bounds.push_back(part->getBounds(nullptr));
    }
}

} // namespace

void HintControl::placeHint(std::optional<Point> point) {
    placeHintEnum(point ? spotOpposite(*point) : _HINT_BOTTOM_LEFT);
}

void HintControl::placeHintEnum(Spot spot) {
    openWindow();
    forgetTargets();
    advanceHintFrame();
    setPositionEnum(spot);
}

void HintControl::placeDooberHint(Point point) {
    hud::HintWindow& window = openWindow();
    forgetTargets();
    // For the quest giver's picture.
    advanceHintFrame();
    window.sprite()->setChildHtml("verb_txt", "");
    window.setTitle(hud::textOf("GUIDED_SHINY_TITLE"));
    window.setDesc(hud::textOf("GUIDED_SHINY_DESC"));
    setPositionEnum(spotOpposite(point));
}

hud::HintWindow& HintControl::openWindow() {
    if (!_hintWindow) {
        _hintWindow = create<hud::HintWindow>();
        _hintWindow->events().once(Event::COMPLETE, this, [this] { _events.dispatchEvent(Event::COMPLETE); });
        hud::HUD::instance().guided()->sprite()->addChild(_hintWindow->sprite());
        // Windows pop in and bars come and go beneath it.
        _hintWindow->sprite()->addEventListener(display::DisplayEvent::ENTER_FRAME, this,
                                                &HintControl::followStage);
    }
    return *_hintWindow;
}

void HintControl::removeHint() {
    forgetTargets();
    if (const auto window = std::exchange(_hintWindow, nullptr)) {
        window->sprite()->removeFromParent();
        releaseAtFrameEnd(window);
    }
}

void HintControl::setDescText(std::string_view text) {
    if (!_hintWindow || !_hintWindow->sprite()->findText("desc_txt"))
        return;
    _hintWindow->setDesc(text);
    _updatePosition();
}

void HintControl::setHintGiverImage(const std::string& address) {
    if (_hintWindow)
        _hintWindow->setHintGiverImage(address);
}

void HintControl::showCloseButton(bool show) {
    if (_hintWindow)
        _hintWindow->showCloseButton(show);
}

void HintControl::advanceHintFrame() {
    if (_hintWindow)
        _hintWindow->setData(model::player().quests().findGuidedQuest().get());
}

void HintControl::setTarget(const Rectangle& target) {
    _target = hud::HUD::instance().guided()->modal().shade->concatenatedMatrix().apply(target);
    _updatePosition();
}

void HintControl::keepClearOf(const display::DisplayObject& part) {
    holdOnce(_keptParts, part);
    _updatePosition();
}

void HintControl::preferClearOf(const display::DisplayObject& part) {
    holdOnce(_preferredParts, part);
    _updatePosition();
}

void HintControl::forgetTargets() {
    _target.reset();
    _keptParts.clear();
    _preferredParts.clear();
}

void HintControl::setDimensions(int width, int height) {
    _stageWidth = width;
    _stageHeight = height;
}

void HintControl::repositionHint(int width, int height, std::optional<Spot> spot) {
    setDimensions(width, height);
    setPositionEnum(spot.value_or(_hintPosition));
}

void HintControl::setPositionEnum(Spot spot) {
    _hintPosition = spot;
    _updatePosition();
}

void HintControl::followStage() {
    const std::pair placedOn{display::latestRevision(), middleOfTheView(_stageHeight)};
    if (_placedOn == placedOn)
        return;
    _updatePosition();
    _placedOn = {display::latestRevision(), placedOn.second};
}

void HintControl::_updatePosition() {
    if (!_hintWindow)
        return;
    _hintWindow->fitScreen();
    display::MovieClip& skin = *_hintWindow->sprite();
    const bool atCorner = _hintPosition >= _HINT_TOP_LEFT && _hintPosition <= _HINT_BOTTOM_RIGHT;
    if (!atCorner || !skin.stage()) {
        placeAtSpot();
        return;
    }

    // On a small screen a full-sized hint may find no room between the bars, the target and the texts: it
    // shrinks a little rather than cover them. When no size keeps clear of every text, as under a tall
    // window, it keeps clear of the windows' titles alone, and failing that of the bars and the target alone,
    // anywhere on the screen. Before it covers a title it tries beside what the step shows, as in a window
    // whose middle the step talks about, covering what the step has no need of then, such as another offer.
    // What the step would rather leave whole it keeps clear of as of the target, unless that leaves no room.
    const double fitted = skin.scaleX();
    const Obstacles obstacles = findObstacles();
    if (!obstacles.preferred.empty()) {
        Obstacles whole = obstacles;
        whole.kept.insert(whole.kept.end(), whole.preferred.begin(), whole.preferred.end());
        if (placeWithin(whole, fitted))
            return;
    }
    if (placeWithin(obstacles, fitted))
        return;
    skin.setScale(fitted);
    placeAtSpot();
}

bool HintControl::placeWithin(const Obstacles& obstacles, double fitted) {
    display::MovieClip& skin = *_hintWindow->sprite();
    const std::vector<Rectangle> none;
    struct Tier {
        const std::vector<Rectangle>* texts;
        bool beside;
    };
    const Tier tiers[] = {{&obstacles.texts, false},
                          {&obstacles.titles, false},
                          {&obstacles.texts, true},
                          {&obstacles.titles, true},
                          {&none, false},
                          {&none, true}};
    for (const Tier& tier : tiers) {
        for (const double shrink : {1.0, 0.9, 0.8, 0.7}) {
            skin.setScale(fitted * shrink);
            if (placeClear(obstacles, *tier.texts, tier.texts != &none && !tier.beside, tier.beside))
                return true;
        }
    }
    return false;
}

HintControl::Corner HintControl::placeAtSpot() {
    display::MovieClip& skin = *_hintWindow->sprite();
    const double scale = skin.scaleX();
    const double left = (_stageWidth - hud::HUD::HUD_INIT_WIDTH * scale) / 2.0;
    const double right = left + skin.width();
    // Clear of the edges, whose frame would otherwise be cut off: on a screen narrower than the design, as a
    // phone held upright, the left spot lies beyond the left edge. A hint wider than the screen is centred.
    const double margin = 15 * scale;
    const double leftmost = std::min(margin, (_stageWidth - skin.width()) / 2);
    const auto clamped = [&](double x) {
        return std::max(std::min(x, _stageWidth - skin.width() - margin), leftmost);
    };
    const bool atRight = _hintPosition == _HINT_TOP_RIGHT || _hintPosition == _HINT_BOTTOM_RIGHT;
    const Corner corner{.top = 20 * scale,
                        .bottom = _stageHeight - skin.height() - 15 * scale,
                        .x = clamped(atRight ? right : left),
                        .otherX = clamped(atRight ? left : right),
                        .atTop = _hintPosition == _HINT_TOP_LEFT || _hintPosition == _HINT_TOP_RIGHT};
    switch (_hintPosition) {
    case _HINT_TOP_LEFT:
    case _HINT_TOP_RIGHT:
    case _HINT_BOTTOM_LEFT:
    case _HINT_BOTTOM_RIGHT:
        skin.setPosition(corner.x, corner.atTop ? corner.top : corner.bottom);
        break;
    case _HINT_CENTER:
        skin.setPosition((_stageWidth - skin.width()) / 2, (_stageHeight - skin.height()) / 2);
        break;
    default:
        Log::error("HintControl::_updatePosition() - unhandled hint position");
        skin.setX(clamped(skin.x()));
    }
    return corner;
}

HintControl::Obstacles HintControl::findObstacles() const {
    auto& hud = hud::HUD::instance();
    auto& overlay = *hud.guided();
    const display::DisplayObject* skipped[] = {overlay.sprite().get(),
                                               hud.topBar() ? hud.topBar()->sprite().get() : nullptr};
    Obstacles found;
    collectTexts(*_hintWindow->sprite()->stage(), skipped, found.texts, found.titles);

    found.kept = barsOnStage();
    if (overlay.pointer().sprite()->isShowing())
        found.kept.push_back(overlay.pointer().reach());
    if (const auto* lifted = overlay.liftedClip(); lifted && lifted->isShowing())
        found.shown.push_back(lifted->getBounds(nullptr));
    if (_target)
        found.shown.push_back(*_target);
    addShowing(_keptParts, found.shown);
    addShowing(_preferredParts, found.preferred);
    found.kept.insert(found.kept.end(), found.shown.begin(), found.shown.end());
    return found;
}

/// Puts the hint at its corner, clear of the bars that take taps and of what the step points at, and slides
/// it off the texts that it would cover, such as a window's title or a mode bar's line, towards the middle.
/// When that would take it past the middle it tries the other edge, then the other side. Without
/// `nearTheEdge` it may slide anywhere on the screen. With `beside` it stands left or right of what the step
/// shows in place of the corners' columns. It answers whether it found a place.
bool HintControl::placeClear(const Obstacles& obstacles, const std::vector<Rectangle>& texts,
                             bool nearTheEdge, bool beside) {
    constexpr double GAP = 4;
    display::MovieClip& skin = *_hintWindow->sprite();
    const Corner corner = placeAtSpot();
    // What the skin draws may begin beside its origin.
    const Rectangle drawn = skin.getBounds(nullptr);
    const Point offset{drawn.x - skin.x(), drawn.y - skin.y()};
    const double height = drawn.height;
    const double middle = _stageHeight / 2.0;
    std::vector<double> columns{corner.x, corner.otherX};
    if (beside) {
        columns.clear();
        for (const Rectangle& shown : obstacles.shown) {
            for (const double left : {shown.x - GAP - drawn.width, shown.right() + GAP}) {
                if (left >= 0 && left + drawn.width <= _stageWidth)
                    columns.push_back(left - offset.x);
            }
        }
    }
    const auto& kept = obstacles.kept;
    for (const double x : columns) {
        for (const bool fromTop : {corner.atTop, !corner.atTop}) {
            const Rectangle hint{x + offset.x, (fromTop ? corner.top : corner.bottom) + offset.y, drawn.width,
                                 height};
            const double limit = nearTheEdge ? (fromTop ? middle + height / 2 : middle - height / 2)
                                             : (fromTop ? double(_stageHeight) : 0.0);
            if (const auto y = slideClear(hint, fromTop, {&kept, &texts}, limit)) {
                skin.setPosition(x, *y - offset.y);
                return true;
            }
        }
    }
    return false;
}

} // namespace mirel::guided
