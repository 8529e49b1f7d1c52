#include "platform/display/Stage.h"

#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FrameLoop.h"
#include "platform/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Compositor.h"
#include "platform/display/Painter.h"
#include "platform/display/SdlInput.h"
#include "platform/gpu/Renderer.h"
#include "platform/gpu/Scene.h"

#include <algorithm>

namespace mirel::display {
namespace {

/// What is made ahead is made while the frame that makes it has taken less than this of the processor.
constexpr std::chrono::milliseconds PREPARING_WITHIN{14};
/// The room that a frame must have left to link one of the GPU's programs ahead.
constexpr std::chrono::milliseconds LINKING_WITHIN{4};
/// The room that a frame must have left to have the GPU compile its code for a state of drawing ahead.
constexpr std::chrono::milliseconds COMPILING_WITHIN{10};
/// The room that a frame must have left to give back pages that the last painting left (up to a millisecond).
constexpr std::chrono::milliseconds TRIMMING_WITHIN{4};

double msLeftToPrepare() {
    return std::chrono::duration<double, std::milli>(PREPARING_WITHIN -
                                                     platform::FrameLoop::instance().frameProcessorTime())
        .count();
}

} // namespace

using platform::Application;
using platform::Window;

Stage::Stage()
    : _inputRouter(std::make_unique<InputRouter>(*this)), _sdlInput(std::make_unique<SdlInput>(*this)),
      _compositor(std::make_unique<Compositor>()) {}

Stage::~Stage() = default;

void Stage::onCreated() {
    _announcedSize = Point(stageWidth(), stageHeight());
    platform::FrameLoop::instance().add(platform::Phase::Poll, {this, &Stage::poll});
    platform::FrameLoop::instance().add(platform::Phase::Render, {this, &Stage::presentFrame});
    for (const std::string_view type : {DisplayEvent::ACTIVATE, DisplayEvent::DEACTIVATE})
        Application::instance().addEventListener(type, this, [this, type] { dispatchEvent(type); });
}

int Stage::stageWidth() const {
    return Window::instance().width();
}

int Stage::stageHeight() const {
    return Window::instance().height();
}

Point Stage::layoutSize() const {
    return Point(stageWidth(), stageHeight());
}

double Stage::uiScale() const {
    constexpr double LAYOUT_WIDTH = 1024;
    constexpr double LAYOUT_HEIGHT = 768;
    const Point layout = layoutSize();
    return std::max(1.0, std::min(layout.x / LAYOUT_WIDTH, layout.y / LAYOUT_HEIGHT));
}

void Stage::resize(int width, int height) {
    Window::instance().resize(width, height);
    noticeSize();
}

void Stage::noticeSize() {
    const Point size(stageWidth(), stageHeight());
    if (std::exchange(_announcedSize, size) == size)
        return;
    gpu::Scene::instance().setStageSize(stageWidth(), stageHeight());
    dispatchEvent(DisplayEvent::RESIZE);
}

bool Stage::isFullScreen() const {
    return Window::instance().isFullScreen();
}

void Stage::setFullScreen(bool fullScreen) {
    if (fullScreen == isFullScreen())
        return;
    Window::instance().setFullScreen(fullScreen);
    dispatchEvent(DisplayEvent::FULL_SCREEN);
}

DisplayObject* Stage::focus() const {
    return _inputRouter->focus();
}

void Stage::setFocus(DisplayObject* object) {
    _inputRouter->setFocus(object);
}

void Stage::handleInput(const Input& input) {
    platform::FrameLoop::instance().guarded([&] { _inputRouter->handle(input); });
}

void Stage::tap(Point point) {
    handleInput(Input::move(point));
    handleInput(Input::press(point));
    handleInput(Input::release(point));
}

void Stage::pressKey(int keyCode) {
    Input input = Input::keyDown(keyCode);
    if (keyCode == Keyboard::BACKSPACE || keyCode == Keyboard::TAB || keyCode == Keyboard::ENTER)
        input.charCode = keyCode;
    handleInput(input);
    input.kind = Input::Kind::KEY_UP;
    handleInput(input);
}

void Stage::typeText(std::string_view text) {
    for (const std::string& character : split(text, "")) {
        if (character.empty())
            continue;
        Input key = Input::keyDown(Keyboard::codeOf(character));
        key.charCode = int(toCodePoints(character).front());
        handleInput(key);
        handleInput(Input::typed(character));
        key.kind = Input::Kind::KEY_UP;
        handleInput(key);
    }
}

DisplayObject* Stage::targetAt(Point point) const {
    return _inputRouter->targetAt(point);
}

std::optional<Point> Stage::reachablePoint(const DisplayObject& object) const {
    if (!object.isShowing())
        return std::nullopt;

    const auto reaches = [&](Point point, DisplayObject* target) {
        const auto* container = object.asContainer();
        if (target == &object || (container && container->contains(target)))
            return true;
        // The object may be a part of a button that takes its children's taps.
        const auto* button = target ? target->asContainer() : nullptr;
        return button && button->contains(const_cast<DisplayObject*>(&object)) &&
               (!button->mouseChildren() || !object.isInteractive()) && object.hitTestPoint(point, true);
    };

    // From the middle outwards.
    constexpr double FRACTIONS[] = {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9, 0.03, 0.97};
    const Rectangle bounds =
        object.getBounds(nullptr).intersection(Rectangle(0, 0, stageWidth(), stageHeight()));
    if (bounds.isEmpty())
        return std::nullopt;
    std::vector<Point> points;
    for (const double down : FRACTIONS) {
        for (const double across : FRACTIONS)
            points.emplace_back(bounds.x + across * bounds.width, bounds.y + down * bounds.height);
    }
    // Most objects are reached at their middle. The others are looked for at every point in one walk of
    // the tree: a window covers many.
    if (reaches(points.front(), targetAt(points.front())))
        return points.front();
    const auto targets = _inputRouter->targetsAt(std::span(points).subspan(1));
    for (std::size_t index = 0; index < targets.size(); ++index) {
        if (reaches(points[index + 1], targets[index]))
            return points[index + 1];
    }
    return std::nullopt;
}

void Stage::poll() {
    if (Window& window = Window::instance(); window.isOpen() && !window.isOffscreen()) {
        _sdlInput->poll();
        window.settleSize();
        _sdlInput->showCursor(_inputRouter->cursor(), _cursorVisible);
    }
    noticeSize();
    _inputRouter->refresh();
}

void Stage::drawFrame() {
    dispatchEvent(DisplayEvent::RENDER);
    drawTrees();
}

void Stage::drawTrees() {
    Window& window = Window::instance();
    window.beginFrame();
    gpu::Scene::instance().render(window.renderer());
    _compositor->draw(window.renderer(), *this);
}

Stage::Drawn Stage::drawnNow() const {
    return {latestRevision(), gpu::DisplayObject::changeCount(), gpu::BaseTexture::changeCount(),
            stageWidth(), stageHeight()};
}

void Stage::presentFrame() {
    Window& window = Window::instance();
    if (!window.isOpen())
        return;
    dispatchEvent(DisplayEvent::RENDER);
    // Nothing that the trees draw from changed since the last frame: it would make the same calls, and the
    // window keeps its picture, so neither tree is walked. Nor are they when only objects that a window's
    // panel hides changed, and hides still.
    const Drawn now = drawnNow();
    const auto changedUnseen = [&] {
        return _lastDrawn && Drawn{_lastDrawn->display, now.scene, _lastDrawn->textures, _lastDrawn->width,
                                   _lastDrawn->height} == now &&
               window.keepsPicture() && gpu::Scene::instance().keepHeldOut(window.renderer());
    };
    if ((_lastDrawn == now && window.keepFrame()) || changedUnseen()) {
        _compositor->keepShown();
        _lastDrawn = now;
    } else {
        drawTrees();
        window.present();
        _lastDrawn.reset();
        if (window.renderer().isRetained() && _compositor->settled())
            _lastDrawn = drawnNow();
    }
    prepareAhead();
    trimAfterPainting(msLeftToPrepare() > TRIMMING_WITHIN.count());
}

void Stage::prepare(DisplayObject& object, DisplayObjectContainer& parent) {
    _preparing.push_back({&object, &parent});
}

void Stage::workAhead(std::weak_ptr<WorkAhead> work) {
    _workAhead.push_back(std::move(work));
}

void Stage::prepareAhead() {
    const std::function<double()> msLeft = msLeftToPrepare;
    const Rectangle screen(0, 0, stageWidth(), stageHeight());
    // What has been shown meanwhile was drawn, and so made, as usual.
    std::erase_if(_preparing, [&](const Prepared& prepared) {
        return !prepared.object || !prepared.parent || prepared.object->parent() ||
               _compositor->prepare(*prepared.object, *prepared.parent, screen, msLeft);
    });
    std::erase_if(_workAhead, [&](const std::weak_ptr<WorkAhead>& work) {
        const auto held = work.lock();
        return !held || held->workFor(msLeft);
    });
    auto& renderer = Window::instance().renderer();
    if (msLeft() > LINKING_WITHIN.count())
        renderer.linkAhead();
    // The mist's next step, painted in the frames before it.
    renderer.paintAhead(msLeft);
    if (msLeft() > COMPILING_WITHIN.count())
        renderer.compileAhead();
}

platform::PixelBuffer Stage::capture() {
    if (!Window::instance().isOpen()) {
        dispatchEvent(DisplayEvent::RENDER);
        BitmapData picture(stageWidth(), stageHeight(), false, 0);
        picture.draw(*this);
        return picture.image();
    }
    drawFrame();
    platform::PixelBuffer picture(stageWidth(), stageHeight());
    picture.pixels = Window::instance().renderer().readPixels().data;
    return picture;
}

platform::PixelBuffer Stage::capture(const gpu::PixelRect& area) {
    if (!Window::instance().isOpen()) {
        dispatchEvent(DisplayEvent::RENDER);
        // What lies beyond the stage stays black, as nothing is drawn there.
        BitmapData picture(std::max(area.width, 0), std::max(area.height, 0), false, 0);
        picture.draw(*this, {.matrix = Matrix::translation(-area.x, -area.y),
                             .clipRect = Rectangle(-area.x, -area.y, stageWidth(), stageHeight())});
        return picture.image();
    }
    const platform::PixelBuffer whole = capture();
    platform::PixelBuffer picture(std::max(area.width, 0), std::max(area.height, 0), 0xFF000000);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int wholeX = area.x + x;
            const int wholeY = area.y + y;
            if (wholeX >= 0 && wholeY >= 0 && wholeX < whole.width && wholeY < whole.height)
                picture.at(x, y) = whole.at(wholeX, wholeY);
        }
    }
    return picture;
}

void Stage::forgetPictures(const DisplayObject& tree) {
    _compositor->forgetPictures(tree);
}

void Stage::forgetUnshownPictures() {
    _compositor->forgetUnshownPictures();
}

std::uint64_t Stage::rasterCount() const {
    return _compositor->rasterCount();
}

} // namespace mirel::display
