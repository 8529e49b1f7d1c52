#include "system/ui/ModalWindowManager.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/bars/TopBar.h"
#include "iso/PlayMode.h"
#include "loading/XResourceLoader.h"
#include "platform/display/Display.h"
#include "platform/display/InputRouter.h"
#include "shell/FrontController.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/WindowTransitionModule.h"
#include "system/ui/window/PopInTransition.h"

#include <algorithm>
#include <cxxabi.h>
#include <vector>
#include <fmt/format.h>

namespace mirel::ui {

using namespace display;
using shell::FrontController;

/// Dims what lies below a window with a warm dusk, through which the village still shows, and takes its taps.
class ModalShade : public Sprite {
public:
    void setSize(double width, double height, std::uint32_t argb = 0x8C2A1A0E) {
        graphics()
            .clear()
            .beginFill(argb & 0xFFFFFF, (argb >> 24) / 255.0)
            .drawRect(0, 0, width, height)
            .endFill();
    }

    /// While it fades out, what lies under it changes less often than it does: a kept picture holds that in a
    /// picture of its own, which each frame of the fade copies and shades anew.
    void setFading(bool fading) { _fading = fading; }

    bool fadesOverWhatLiesBeneath() const override { return _fading; }

private:
    bool _fading = false;
};

namespace {

constexpr int FRAMES_BEFORE_OPENING = 2;
/// How much longer a window waits for pictures that are on their way, so that its entrance shows them.
constexpr int FRAMES_AWAITING_PICTURES = 30;
/// How much longer it waits while drawn frames paint its entrance's picture in the time that they leave.
constexpr int FRAMES_PAINTING_ENTRANCE = 4;
constexpr Millis PAUSE_BETWEEN_WINDOWS = 300ms;
constexpr double GAP_BELOW_TOP_BAR = 40;
constexpr double GAP_ABOVE_BOTTOM = 15;
/// Between the top bar and a centred window that has been moved down to leave the bar clear.
constexpr double GAP_BELOW_TOP_BAR_CENTRED = 6;
/// A shade outlasts its window by this many frames, so that the second tap of a quick double tap on a
/// button that closes the window does not reach the world below.
constexpr int SHADE_FADING_FRAMES = 15;

struct WindowManagers : Singleton<WindowManagers> {
    std::vector<Weak<ModalWindowManager>> managers;
    /// Rises with each open window, so that the newest hears the back key first.
    int keyPriority = 0;
};

/// The modes whose bar or panel stands in the HUD's place, its window layers put away with the rest. A window
/// that began then would open where nobody sees it: placing a building just bought runs under the edit bar as
/// much as placing one from the inventory does.
bool playModeHoldsWindows() {
    using iso::PlayMode;
    const PlayMode& mode = FrontController::instance().getPlayMode();
    return mode == PlayMode::PLAY_EXPLORE || mode == PlayMode::EDIT || mode == PlayMode::PLACE_NEW ||
           mode == PlayMode::PLACE_FROM_INVENTORY;
}

/// Where a window leaves paint, which may reach beyond the part that must show. A part that waits unseen at
/// no opacity, such as a tooltip, is left out.
Rectangle shownArt(const DisplayObject& window) {
    const auto* clip = dynamic_cast<const DisplayObjectContainer*>(&window);
    if (!clip)
        return window.treeInk();
    Rectangle art;
    for (const auto& part : clip->children())
        if (part->visible() && part->alpha() > 0)
            art = art.united(part->localToParent().apply(part->treeInk()));
    return art;
}

std::string_view transitionTypeOf(const IWindow& window) {
    const auto* row = WindowTransitionModule::instance().windowTransitionCodec().find(classNameOf(window));
    return row ? row->transitionType : PopInTransition::SLIDE_LEFT;
}

/// A button that is in the window, shows and does something. A window may be a wrapper around its skin.
DisplayObject* liveButton(const DisplayObject& window, std::string_view name) {
    const auto* clip = window.asContainer();
    if (!clip)
        return nullptr;
    auto* button = clip->find(name);
    if (!button && clip->numChildren() == 1) {
        if (const auto* skin = clip->getChildAt(0)->asContainer())
            button = skin->find(name);
    }
    const bool live =
        button && clip->contains(button) && button->visible() && button->hasEventListener(MouseEvent::CLICK);
    return live ? button : nullptr;
}

/// Whether a tap at the middle of the button would reach it now. While the tutorial guides, its shade covers what
/// it does not let the player tap, and the back key presses no more than a tap could.
bool takesTapNow(const DisplayObject& button) {
    const Rectangle box = button.getBounds(nullptr);
    for (const DisplayObject* hit = Stage::instance().inputRouter().targetAt(box.center()); hit; hit = hit->parent())
        if (hit == &button)
            return true;
    return false;
}

/// Where an object paints among all others: its index in its parent, and its parent's, from the stage down. Of
/// two objects on the stage, the one whose path compares greater paints over the other.
std::vector<int> paintPath(DisplayObject& object) {
    std::vector<int> path;
    for (DisplayObject* at = &object; at->parent(); at = at->parent())
        path.push_back(at->parent()->getChildIndex(*at));
    std::ranges::reverse(path);
    return path;
}

/// A layer may open a window while another layer's window shows over it, such as a building's window that
/// comes up under the question whether to leave. The back key is then the upper window's, from the moment that
/// its turn comes: a quick second press, as the question that the first one asked pops in, would otherwise
/// reach the window below, which would ask once more or close.
bool isCoveredByAnotherWindow(const ModalWindowManager& manager) {
    Sprite& sprite = *manager.sprite();
    if (!sprite.stage())
        return false;
    const std::vector<int> own = paintPath(sprite);
    return std::ranges::any_of(ModalWindowManager::all(), [&](const ModalWindowManager* other) {
        return other != &manager && other->activeWindow() && other->sprite()->stage() &&
               paintPath(*other->sprite()) > own;
    });
}

} // namespace

std::string classNameOf(const IWindow& window) {
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, nullptr), std::free);
    return split(name.get(), "::").back();
}

ModalWindowManager::ModalWindowManager()
    : _sprite(create<Sprite>()), _windowContainer(create<Sprite>()),
      _transition(std::make_unique<PopInTransition>()) {
    _sprite->addChild(_windowContainer);
    WindowManagers::instance().managers.emplace_back(this);
    UIRegistry::instance().layoutNotifier().registerUI(this);
}

ModalWindowManager::~ModalWindowManager() = default;

std::vector<ModalWindowManager*> ModalWindowManager::all() {
    auto& managers = WindowManagers::instance().managers;
    std::erase_if(managers, [](const auto& manager) { return !manager; });
    return {managers.begin(), managers.end()};
}

void ModalWindowManager::openModalWindow(std::shared_ptr<IWindow> window, std::string_view position,
                                         bool highPriority, bool showShade) {
    if (!window)
        return Log::error(
            "ModalWindowManager.openModalWindow() was not passed a valid IWindow; was passed: null");

    Request request{std::move(window), std::string(position), showShade, highPriority};
    // In the pause between two windows the turn is the queue's already: a newcomer waits behind those in it.
    if (!_active.window && !_held && !_nextTurn && !playModeHoldsWindows())
        return begin(std::move(request));

    // An urgent window goes ahead of the others, and behind those that were urgent before it.
    const auto place =
        highPriority ? std::ranges::find(_queue, false, &Request::urgent) : _queue.end();
    _queue.insert(place, std::move(request));
    Log::debug(fmt::format("Num in window queue: {}", _queue.size()));
    if (!_active.window && !_nextTurn)
        FrontController::instance().addPlayModeListener(this, &ModalWindowManager::onPlayModeChanged);
    else if (_active.window && _active.window->isReplaceable())
        closeWindow();
}

bool ModalWindowManager::withdraw(const IWindow& window) {
    return std::erase_if(_queue, [&](const Request& request) { return request.window.get() == &window; }) > 0;
}

void ModalWindowManager::onPlayModeChanged() {
    if (playModeHoldsWindows())
        return;
    FrontController::instance().removePlayModeListener(this);
    openNext();
}

void ModalWindowManager::release() {
    if (std::exchange(_held, false) && !_active.window)
        openNext();
}

void ModalWindowManager::openNext() {
    Clock::cancel(std::exchange(_nextTurn, 0));
    if (_queue.empty() || _held)
        return;
    // Held by the play mode, the first in the queue keeps its place until the mode lets it open.
    if (!_active.window && playModeHoldsWindows())
        return FrontController::instance().addPlayModeListener(this, &ModalWindowManager::onPlayModeChanged);
    const Request next = std::move(_queue.front());
    _queue.pop_front();
    openModalWindow(next.window, next.position, false, next.showShade);
}

void ModalWindowManager::begin(Request request) {
    const auto clip = request.window->getSprite();
    if (!clip) {
        Log::error(classNameOf(*request.window) + " cannot open without its skin");
        return openNext();
    }

    _active = std::move(request);
    measure();
    if (_active.showShade) {
        _shade = std::exchange(_leavingShade, nullptr);
        if (!_shade) {
            _shade = create<ModalShade>();
            _shade->setName("modalShade");
            _sprite->addChildAt(_shade, 0);
        }
        _shade->setAlpha(1);
        _shade->setFading(false);
    }
    _windowContainer->addChild(clip);
    onStageResized();
    // The layout notifier is silent until there is a HUD, and an alert may come before it.
    Stage::instance().addEventListener(DisplayEvent::RESIZE, this, &ModalWindowManager::onStageResized);
    // A centred window keeps clear of the top bar, which may take its place for a new size after the window
    // did: a window laid out by the bar of a larger screen stood that much lower.
    if (auto* hud = hud::HUD::existing(); hud && hud->topBar())
        hud->topBar()->events().addEventListener(hud::TopBar::RESIZE, this, &ModalWindowManager::onStageResized);
    _active.window->onScale();

    _transition->setClip(*clip);
    _transition->setType(transitionTypeOf(*_active.window));
    _transition->paintAhead();
    _framesUntilOpen = FRAMES_BEFORE_OPENING;
    Clock::addEnterFrameCallBack({this, &ModalWindowManager::countFrame});
}

void ModalWindowManager::countFrame() {
    const bool awaitsPictures = loading::XResourceLoader::instance().imagesOnTheWay() > 0;
    if (--_framesUntilOpen > 0 || (awaitsPictures && _framesUntilOpen > -FRAMES_AWAITING_PICTURES) ||
        (!_transition->pictureReady() && _framesUntilOpen > -FRAMES_PAINTING_ENTRANCE))
        return;
    Clock::removeEnterFrameCallBack({this, &ModalWindowManager::countFrame});
    open();
}

void ModalWindowManager::open() {
    _isOpen = true;
    Stage::instance().addEventListener(KeyboardEvent::KEY_DOWN, this, &ModalWindowManager::onKeyDown,
                                       WindowManagers::instance().keyPriority++);
    Stage::instance().setFocus(nullptr);

    // The entrance plays a picture of the window as it is now.
    _transition->takeSnapShot();
    // Either call may close the window again.
    _transition->go();
    if (_isOpen)
        _active.window->doOpen();
    // A window that asks for a banner as it opens makes room for it; its entrance is inside the container, and moves
    // with it.
    if (_isOpen && _adBlockingArt && showsBanner() != _laidOutWithBanner)
        onStageResized();
    if (_isOpen)
        _events.dispatchEvent(EVENT_OPEN);
    // Its exit then plays a picture painted while it stood open.
    if (_isOpen)
        _transition->paintExitAhead(_active.window);
}

void ModalWindowManager::closeWindow() {
    if (_shade) {
        _sprite->removeChild(std::exchange(_leavingShade, std::exchange(_shade, nullptr)));
        _leavingShade->setFading(true);
        _shadeFramesLeft = SHADE_FADING_FRAMES;
        Clock::addEnterFrameCallBack({this, &ModalWindowManager::fadeShade});
    }
    // A window that is closing has left the transition already.
    if (!_transition->inUse())
        return;

    Stage::instance().removeEventListeners(this);
    if (std::exchange(_isOpen, false)) {
        --WindowManagers::instance().keyPriority;
        _transition->takeSnapShot();
        _transition->go();
    } else {
        Clock::removeEnterFrameCallBack({this, &ModalWindowManager::countFrame});
        _transition->clear();
    }

    releaseAtFrameEnd(_active.window);
    if (_active.window)
        _active.window->doClose();
    _active = {};
    _blockingArt = nullptr;
    _adBlockingArt = nullptr;
    _events.dispatchEvent(EVENT_CLOSE);
    if (!_queue.empty())
        _nextTurn = Clock::reschedule(_nextTurn, {this, &ModalWindowManager::openNext}, PAUSE_BETWEEN_WINDOWS);
}

void ModalWindowManager::fadeShade() {
    if (_leavingShade && --_shadeFramesLeft > 0) {
        _leavingShade->setAlpha(1.0 * _shadeFramesLeft / SHADE_FADING_FRAMES);
        return;
    }
    Clock::removeEnterFrameCallBack({this, &ModalWindowManager::fadeShade});
    _sprite->removeChild(std::exchange(_leavingShade, nullptr));
}

void ModalWindowManager::onKeyDown(KeyboardEvent& key) {
    if (key.keyCode != Keyboard::BACK || isCoveredByAnotherWindow(*this))
        return;
    key.preventDefault();
    key.stopImmediatePropagation();
    const bool guiding = hud::HUD::isGuiding();
    if (!guiding && _active.window->takeBackKey())
        return;

    const auto clip = _active.window->getSprite();
    const bool closes = _active.window->backKeyCloses();
    const std::string_view names[] = {closes ? "close_btn" : "back_btn", closes ? "back_btn" : "close_btn",
                                      _active.window->backButton()};
    for (const auto name : names) {
        auto* button = name.empty() ? nullptr : liveButton(*clip, name);
        if (button && (!guiding || takesTapNow(*button))) {
            button->dispatchEvent(MouseEvent(MouseEvent::CLICK));
            return;
        }
    }
    // The lesson keeps this window open: it says so, as it does to a tap it refuses.
    if (guiding)
        hud::HUD::instance().guided()->handleRefusedKey();
}

void ModalWindowManager::onStageResized() {
    reposition(Stage::instance().stageWidth(), Stage::instance().stageHeight());
}

void ModalWindowManager::reposition(int width, int height) {
    if (_shade)
        _shade->setSize(width, height);
    if (!_active.window)
        return;
    chooseBlockingSize();
    if (_blockingSize.x < 1 || _blockingSize.y < 1)
        measure();
    layOut();
}

void ModalWindowManager::blackOutModal() {
    if (_shade)
        _shade->setSize(_shade->width(), _shade->height(), 0xCC000000);
}

void ModalWindowManager::measure() {
    const auto window = _active.window->getSprite();
    _blockingArt = nullptr;
    _adBlockingArt = nullptr;
    // The markers only mark layout areas, so they come out before the window itself is measured.
    if (auto* clip = dynamic_cast<DisplayObjectContainer*>(window.get())) {
        for (const auto& [name, marker] :
             {std::pair{"blockingArt", &_blockingArt}, std::pair{"blockingAdArt", &_adBlockingArt}}) {
            if (auto* found = clip->getChildByName(name)) {
                *marker = found->shared();
                clip->removeChild(found);
            }
        }
    }
    _windowSize = {window->width(), window->height()};
    chooseBlockingSize();
}

bool ModalWindowManager::showsBanner() {
    return nativebridge::NativeBridge::instance().getBurstlyManager().isShowingBanner();
}

/// The area that the window is laid out by: its advertising marker while a banner shows at the foot of the screen,
/// else its marker, else the window itself.
const DisplayObject* ModalWindowManager::layoutMarker() const {
    if (_adBlockingArt && showsBanner())
        return _adBlockingArt.get();
    return _blockingArt.get();
}

std::optional<double> ModalWindowManager::bannerRoomBottom() const {
    if (!_adBlockingArt || !showsBanner())
        return std::nullopt;
    return _adBlockingArt->y() + _adBlockingArt->height();
}

void ModalWindowManager::chooseBlockingSize() {
    const DisplayObject* marker = layoutMarker();
    _blockingSize = marker ? Point{marker->width(), marker->height()} : _windowSize;
}

double ModalWindowManager::fittingScale(Point stage) const {
    if (_active.window->scaleOverride()) {
        const double artWidth = toNumber(split(hud::constantText("ART_RESOLUTION"), "x").front());
        if (artWidth > 0)
            return std::min(1.0, stage.x / artWidth);
    }
    const double factor = std::min((stage.x + 1) / _blockingSize.x, (stage.y + 1) / _blockingSize.y);
    if (const double wanted = _sprite->stage()->uiScale(); factor >= wanted)
        return wanted;
    Log::info(fmt::format("Modal window bigger than stage. Scaling down {}x", factor));
    return factor;
}

void ModalWindowManager::layOut() {
    _windowContainer->setScale(1);
    _windowContainer->setPosition(0, 0);
    if (!_sprite->stage())
        return;

    const Point stage(_sprite->stage()->stageWidth(), _sprite->stage()->stageHeight());
    const double scale = fittingScale(stage);
    const Point spare{stage.x - _blockingSize.x * scale, stage.y - _blockingSize.y * scale};
    double y = toInt(spare.y / 2);
    // A window that keeps room for a banner stands where it would without one, and higher only when the room needs it.
    if (const auto room = bannerRoomBottom()) {
        const double ownHeight = _blockingArt ? _blockingArt->height() : _windowSize.y;
        y = std::min<double>(toInt((stage.y - ownHeight * scale) / 2), std::floor(stage.y - *room * scale));
    }
    if (_active.position == POS_CENTER && !_active.window->scaleOverride())
        y = clearOfTopBar(stage, scale, y);
    else if (_active.position == POS_NONE)
        y = 0;
    else if (_active.position == POS_TOP)
        y = hud::HUD::TOP_BAR_HEIGHT + GAP_BELOW_TOP_BAR * scale;
    else if (_active.position == POS_BOTTOM)
        y = spare.y - GAP_ABOVE_BOTTOM * scale;
    _windowContainer->setScale(scale);
    _windowContainer->setPosition(toInt(spare.x / 2), y);
    _laidOutWithBanner = showsBanner();
}

double ModalWindowManager::clearOfTopBar(Point stage, double scale, double centred) const {
    // The bar shows what the window spends, so a window moves down to leave it clear, as far as the screen has
    // room below. It never shrinks for that.
    const auto* hud = hud::HUD::existing();
    const double barBottom = hud ? hud->topBarBottom() : 0;
    const Rectangle art = shownArt(*_active.window->getSprite());
    if (barBottom <= 0 || art.isEmpty() || centred + art.top() * scale >= barBottom)
        return centred;
    const double below = barBottom + GAP_BELOW_TOP_BAR_CENTRED - art.top() * scale;
    // Nor does it move the room that it keeps for a banner off the foot of the screen.
    const auto room = bannerRoomBottom();
    const double bottom = room ? std::max(art.bottom(), *room) : art.bottom();
    const double lowest = stage.y - bottom * scale;
    return std::max(centred, std::floor(std::min(below, lowest)));
}

} // namespace mirel::ui
