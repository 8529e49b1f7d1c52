#pragma once

#include "engine/utility/CareTaker.h"
#include "platform/LocalConnection.h"

namespace mirel::engine {

class BacktickConsole;

/// The gate of the developer console. A developer's game finds it unlocked, and lets a tool of the same user
/// unlock it for all later runs.
class BacktickActivation : public Tracked, public IOriginateMementos, public Singleton<BacktickActivation> {
public:
    bool allowed() const { return _allowed; }

    /// Opens or closes the panel. Does nothing while locked.
    void toggleBacktick();

    /// Both unlock for good; `activate` is the tool's call.
    void activate();
    void initialize();

    /// Logs what a console command answered, and shows it on the open panel.
    void showAnswer(const std::string& answer);

    std::string getMementoKey() const override { return "pelunvarikostebmad"; }
    void setState(const Value& memento) override;
    Value getState() const override { return Value::map({{"b", _allowed ? "true" : "false"}}); }

private:
    friend class mirel::Factory;
    BacktickActivation() = default;
    void onCreated() override;

    void expose();
    void grantPermission();

    platform::LocalConnection _connection;
    Weak<BacktickConsole> _console;
    unsigned _attempts = 0;
    bool _allowed = false;
};

} // namespace mirel::engine
