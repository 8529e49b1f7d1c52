#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::display {
class TextField;
}

namespace mirel::platform {
class HttpTransfer;
struct HttpResponse;
} // namespace mirel::platform

namespace mirel::engine {

/// The game's own console commands: cheats, shortcuts, overlays and dumps. The cheats are server actions like
/// any other, which only a developer's game accepts.
class ConsoleCommands : public Tracked, public Singleton<ConsoleCommands> {
public:
    ~ConsoleCommands() override;

private:
    friend class mirel::Factory;
    ConsoleCommands();
    void onCreated() override;

    void scalar(const std::string& items);
    void setScalar(const std::string& item);
    void reward(const std::string& rewards);
    void ffwdTime(const std::string& seconds);
    void giveAllBuildables();
    void skipTutorial();

    void showLog();
    void refreshLog();

    void reset();
    void resetWithCredentials(platform::HttpResponse& credentials);

    std::shared_ptr<display::TextField> _logField;
    std::unique_ptr<platform::HttpTransfer> _resetRequest;
};

} // namespace mirel::engine
