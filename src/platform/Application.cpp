/*
 * Tracks the application's state and announces its changes as events, and passes clipboard texts
 * and web addresses to SDL once the desktop is connected.
 */
#include "platform/Application.h"

#include "platform/Http.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

namespace mirel::platform {

Application::Application() : versionNumber(MIREL_VERSION), _folder(bakedFolder() + "/app") {}

std::string Application::bakedFolder() {
    std::error_code ignored;
    // For "/opt/x/bin/game" this is "/opt/x/bin", so "baked" is looked for there and otherwise
    // taken from "/opt/x". If the link cannot be read, the path is relative to the working
    // directory.
    const auto home = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
    return (std::filesystem::exists(home / "baked", ignored) ? home : home.parent_path()) / "baked";
}

void Application::setActive(bool active) {
    // The new state is stored before the event goes out, so listeners already see it.
    if (std::exchange(_active, active) != active)
        dispatchEvent(active ? ACTIVATE : DEACTIVATE);
}

void Application::invoke(std::vector<std::string> arguments, std::string reason) {
    dispatchEvent(InvokeEvent(std::move(arguments), std::move(reason)));
}

void Application::exit(int code) {
    // Set before EXITING is sent, so a listener that calls exit again changes nothing.
    if (std::exchange(_exitRequested, true))
        return;
    _exitCode = code;
    dispatchEvent(EXITING);
}

void Application::requestClose() {
    Event request(CLOSE_REQUESTED);
    dispatchEvent(request);
    if (!request.isDefaultPrevented())
        exit();
}

std::string Application::clipboardText() const {
    if (!_onDesktop)
        return _clipboard;
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Application::setClipboardText(std::string text) {
    _clipboard = std::move(text);
    if (_onDesktop)
        SDL_SetClipboardText(_clipboard.c_str());
}

bool Application::openInBrowser(std::string_view url) {
    // Compared as unsigned, so bytes above 127 do not count as control characters.
    if (!isWebAddress(url) || std::ranges::any_of(url, [](unsigned char c) { return c < ' '; }))
        return false;
    _lastOpenedUrl = replaceAll(url, " ", "%20");

    // SDL hands the address to the desktop's opener as one argument, with no shell between.
    return !_onDesktop || SDL_OpenURL(_lastOpenedUrl.c_str()) == 0;
}

} // namespace mirel::platform
