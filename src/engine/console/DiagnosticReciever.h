#pragma once

#include "platform/LocalConnection.h"

namespace mirel::engine {

/// Lets a tool of the same user run console lines and follow the log. It listens only in a developer's game.
class DiagnosticReciever : public Tracked, public Singleton<DiagnosticReciever> {
public:
    /// What the tool may call. Answers go to the method "result" of the endpoint that `activate` names.
    void activate(const std::string& toolEndpoint);
    void exec(const std::string& line);
    void setAppId(const std::string& id) { _appId = id; }

private:
    friend class mirel::Factory;
    DiagnosticReciever() = default;
    void onCreated() override;

    void registerCommands();
    void expose();
    void onCall(const std::string& method, const std::string& argument);
    bool sendResult(const std::string& text);
    std::string tail(const std::string& argument);
    void forwardLogEntry();

    platform::LocalConnection _connection;
    std::string _toolEndpoint;
    std::string _appId = "undefined";
    unsigned _attempts = 0;
    bool _toolConnected = false;
};

} // namespace mirel::engine
