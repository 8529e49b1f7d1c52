#pragma once

#include "base/Events.h"
#include "base/Instances.h"

#include <string>
#include <string_view>
#include <vector>

namespace mirel::platform {

/// The application was started, or asked from outside to open something.
struct InvokeEvent : Event {
    static constexpr std::string_view INVOKE = "invoke";

    InvokeEvent(std::vector<std::string> invokeArguments, std::string invokeReason)
        : Event(INVOKE), arguments(std::move(invokeArguments)), reason(std::move(invokeReason)) {}

    std::vector<std::string> arguments;
    std::string reason; ///< "standard" or "openUrl"
};

/// The running application: its descriptor, its own files, its lifecycle, and its ways out to the desktop.
class Application : public EventDispatcher, public Singleton<Application> {
public:
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view EXITING = "exiting";
    /// The desktop asks to close the game's window; a listener that prevents the default keeps it open.
    static constexpr std::string_view CLOSE_REQUESTED = "closeRequested";

    Application();

    std::string applicationId = "com.jastrel.mirel";
    /// The game's own, which About shows; the engine's banner carries the engine's.
    std::string versionNumber;

    /// The folder "baked" beside the running program, or beside the folder that the program is in.
    static std::string bakedFolder();

    /// The folder of the files that ship with the application, such as "config-app.json".
    const std::string& folder() const { return _folder; }
    void setFolder(std::string folder) { _folder = std::move(folder); }

    /// A change sends ACTIVATE or DEACTIVATE.
    bool active() const { return _active; }
    void setActive(bool active);

    void invoke(std::vector<std::string> arguments, std::string reason);

    /// Sends EXITING and asks the main loop to end after this frame. The first call decides the code.
    void exit(int code = 0);
    bool exitRequested() const { return _exitRequested; }
    /// The window's close button, or the desktop's way of closing a window: ends the game as leaving it does,
    /// since every answered tap is saved already, unless a listener of CLOSE_REQUESTED asks first because
    /// leaving now would lose something.
    void requestClose();
    int exitCode() const { return _exitCode; }

    /// Lets the clipboard and the browser reach the real desktop. Off in tests and scripted runs.
    void connectToDesktop() { _onDesktop = true; }

    std::string clipboardText() const;
    void setClipboardText(std::string text);

    /// Opens an http or https address in the browser, and refuses any other.
    bool openInBrowser(std::string_view url);
    const std::string& lastOpenedUrl() const { return _lastOpenedUrl; }

private:
    std::string _folder;
    std::string _clipboard;
    std::string _lastOpenedUrl;
    bool _active = true;
    bool _onDesktop = false;
    bool _exitRequested = false;
    int _exitCode = 0;
};

} // namespace mirel::platform
