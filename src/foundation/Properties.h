#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Value.h"

namespace mirel::shell {

/// The application's configuration, and what the game needs to know of the device.
class Properties : public Tracked, public Singleton<Properties> {
public:
    static constexpr const char* CONFIG_FILE = "config-app.json";

    /// Reads the "configs" object of a configuration file. A failure names the file and the key at fault.
    static Result<Value> readConfig(const std::string& path);

    /// Null until it is set.
    const Value& appConfig() const { return _appConfig; }
    void setAppConfig(Value configs);
    /// Runs once, when the configuration is set.
    void setAppConfigCallback(Callback<> callback) { _appConfigCallback = std::move(callback); }

    /// A value of the configuration as text; empty when it is absent.
    std::string setting(std::string_view key) const { return _appConfig[key].toText(); }
    /// Whether that value is true or "true".
    bool flag(std::string_view key) const { return setting(key) == "true"; }

    bool onAndroid() const;
    bool oniOS() const;
    bool onDesktop() const { return !onAndroid() && !oniOS(); }
    /// 0 on other systems.
    int getIOSMajorVersion() const;

    /// "_SMALL", "_MEDIUM" or "_LARGE" by the screen's shorter side; empty on the desktop.
    std::string getDeviceSize() const;
    /// Against a screen of 132 dpi and 4:3. Both are 1 on the desktop.
    double getScreenDPIRatio() const;
    double getScreenARRatio() const;

    std::string version = "0.8b";
    std::string applicationId;
    bool useCompressedAtlases = false;
    bool useSound = true;
    bool debugSQL = false;
    /// The game was started with `--developer`: cheats and test actions are let through.
    bool developer = false;

private:
    friend class mirel::Factory;
    Properties() = default;

    Value _appConfig;
    Callback<> _appConfigCallback;
};

} // namespace mirel::shell
