#include "game/guided/HintControl.h"

#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/quest/PlayerQuests.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/bars/TopBar.h"
#include "hud/guided/HintWindow.h"
#include "model/Model.h"
#include "platform/display/Display.h"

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
/// top bar, which the hint may cover.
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

const Rectangle* firstOverlap(const std::vector<Rectangle>& texts, const Rectangle& hint) {
    const auto found =
        std::ranges::find_if(texts, [&](const Rectangle& text) { return text.intersects(hint); });
    return found == texts.end() ? nullptr : &*found;
}

} // namespace

void HintControl::placeHint(std::optional<Point> point) {
    placeHintEnum(point ? spotOpposite(*point) : _HINT_BOTTOM_LEFT);
}

void HintControl::placeHintEnum(Spot spot) {
    openWindow();
    advanceHintFrame();
    setPositionEnum(spot);
}

void HintControl::placeDooberHint(Point point) {
    hud::HintWindow& window = openWindow();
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
                                                &HintControl::_updatePosition);
    }
    return *_hintWindow;
}

void HintControl::removeHint() {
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

void HintControl::_updatePosition() {
    if (!_hintWindow)
        return;
    _hintWindow->fitScreen();
    display::MovieClip& skin = *_hintWindow->sprite();
    const double scale = skin.scaleX();
    const double left = (_stageWidth - hud::HUD::HUD_INIT_WIDTH * scale) / 2.0;
    const double right = left + skin.width();
    const double top = 20 * scale;
    const double bottom = _stageHeight - skin.height() - 15 * scale;

    switch (_hintPosition) {
    case _HINT_TOP_LEFT:
        skin.setPosition(left, top);
        break;
    case _HINT_TOP_RIGHT:
        skin.setPosition(right, top);
        break;
    case _HINT_BOTTOM_LEFT:
        skin.setPosition(left, bottom);
        break;
    case _HINT_BOTTOM_RIGHT:
        skin.setPosition(right, bottom);
        break;
    case _HINT_CENTER:
        skin.setPosition((_stageWidth - skin.width()) / 2, (_stageHeight - skin.height()) / 2);
        break;
    default:
        Log::error("HintControl::_updatePosition() - unhandled hint position");
    }
    // Clear of the right edge, whose frame would otherwise be cut off.
    skin.setX(std::min(skin.x(), _stageWidth - skin.width() - 15 * scale));
    if (_hintPosition != _HINT_CENTER && skin.stage())
        keepClearOfTexts(top, bottom);
}

/// Slides the hint off the texts that it would cover, such as a window's title or a mode bar's line, towards
/// the middle; when that would take it past the middle, it tries the other edge. When neither edge is clear
/// of every text, as on a small screen under a tall window, it keeps clear of the windows' titles alone;
/// failing that too, it stays put.
void HintControl::keepClearOfTexts(double top, double bottom) {
    display::MovieClip& skin = *_hintWindow->sprite();
    const display::DisplayObject* skipped[] = {
        hud::HUD::instance().guided()->sprite().get(),
        hud::HUD::instance().topBar() ? hud::HUD::instance().topBar()->sprite().get() : nullptr};
    std::vector<Rectangle> texts;
    std::vector<Rectangle> titles;
    collectTexts(*skin.stage(), skipped, texts, titles);

    const double height = skin.height();
    const double middle = _stageHeight / 2.0;
    const auto clearY = [&](bool fromTop) -> std::optional<double> {
        Rectangle hint{skin.x(), fromTop ? top : bottom, skin.width(), height};
        while (const Rectangle* text = firstOverlap(texts, hint)) {
            hint.y = fromTop ? text->bottom() + 4 : text->y - height - 4;
            if (fromTop ? hint.bottom() > middle + height / 2 : hint.y < middle - height / 2)
                return std::nullopt;
        }
        return hint.y;
    };
    const bool atTop = _hintPosition == _HINT_TOP_LEFT || _hintPosition == _HINT_TOP_RIGHT;
    for (const bool onlyTitles : {false, true}) {
        if (onlyTitles)
            texts = titles;
        auto y = clearY(atTop);
        if (!y)
            y = clearY(!atTop);
        if (y) {
            skin.setY(*y);
            return;
        }
    }
}

} // namespace mirel::guided
