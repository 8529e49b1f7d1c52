/*
 * Shows one window at a time and keeps the rest in a queue. Opening adds to the queue, closing
 * frees the active place, and both then let the next window in if there is room.
 */
#include "system/ui/ModalWindowManager.h"

#include "base/Instances.h"
#include "platform/display/Sprite.h"

namespace mirel::ui {

namespace {

struct WindowManagers : Singleton<WindowManagers> {
    std::vector<Weak<ModalWindowManager>> managers;
};

} // namespace

ModalWindowManager::ModalWindowManager() : _sprite(create<display::Sprite>()) {
    WindowManagers::instance().managers.emplace_back(this);
}

std::vector<ModalWindowManager*> ModalWindowManager::all() {
    auto& managers = WindowManagers::instance().managers;
    std::erase_if(managers, [](const auto& manager) { return !manager; });
    return {managers.begin(), managers.end()};
}

void ModalWindowManager::openModalWindow(std::shared_ptr<IWindow> window, std::string_view, bool highPriority,
                                         bool) {
    // High priority jumps the queue but does not displace the open window: with A open and B
    // waiting, C goes before B.
    _queue.insert(highPriority ? _queue.begin() : _queue.end(), std::move(window));
    openNext();
}

void ModalWindowManager::closeWindow() {
    // Cleared first, so that a nested close from doClose returns at once, and a window opened
    // there finds the place free.
    const auto window = std::exchange(_activeWindow, nullptr);
    if (!window)
        return;
    releaseAtFrameEnd(window);
    _sprite->removeChild(window->getSprite());
    window->doClose();
    _events.dispatchEvent(EVENT_CLOSE);
    openNext();
}

void ModalWindowManager::openNext() {
    if (_activeWindow || _queue.empty())
        return;
    // Set before doOpen, so a window requested during the opening waits in the queue.
    _activeWindow = std::move(_queue.front());
    _queue.pop_front();
    _sprite->addChild(_activeWindow->getSprite());
    _activeWindow->doOpen();
    _events.dispatchEvent(EVENT_OPEN);
}

} // namespace mirel::ui
