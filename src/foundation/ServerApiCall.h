#pragma once

#include <string>

namespace mirel::vexlin {

/// Names a command, and says whether it must go to the remote server whatever the configuration.
class ServerApiCall {
public:
    ServerApiCall(std::string action, bool allowInProduction = false, bool forceServer = false)
        : _action(std::move(action)), _allowInProduction(allowInProduction), _forceServer(forceServer) {}
    ServerApiCall(const char* action) : ServerApiCall(std::string(action)) {}

    /// An action that only the remote server can answer.
    static ServerApiCall remote(std::string action) { return {std::move(action), true, true}; }

    const std::string& getAction() const { return _action; }
    bool isAllowedInProduction() const { return _allowInProduction; }
    bool isForceServer() const { return _forceServer; }

private:
    std::string _action;
    bool _allowInProduction;
    bool _forceServer;
};

} // namespace mirel::vexlin
