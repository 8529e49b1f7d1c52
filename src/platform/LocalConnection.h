#pragma once

#include "base/Callback.h"
#include "base/Instances.h"

#include <list>
#include <string>

namespace mirel::platform {

/// Calls between programs that one user runs on one machine. Both ends refuse any other user.
///
/// An endpoint is the abstract Unix socket "DOMAIN.UID/NAME". A call is one connection that carries the
/// method's name, a line feed and the argument. Calls arrive as a frame begins, a new caller is let in every
/// fourth frame, and nothing ever waits.
class LocalConnection : public Tracked {
public:
    using Receiver = Callback<void(const std::string& method, const std::string& argument)>;

    LocalConnection();
    LocalConnection(const LocalConnection&) = delete;
    ~LocalConnection() override;

    /// Programs meet only within a domain. It is the application's id unless it is set.
    static std::string domain();
    static void setDomain(std::string domain);

    /// Starts taking calls under that name. Answers false when the name is taken.
    bool connect(const std::string& name, Receiver receiver);

    /// Answers false when no program of this user holds that endpoint, or when it has stopped reading.
    bool send(const std::string& endpoint, const std::string& method, const std::string& argument = {});

private:
    struct Socket;
    struct Transfer;

    void poll();
    void acceptCallers();
    void flush();

    std::unique_ptr<Socket> _listener;
    Receiver _receiver;
    std::list<Transfer> _incoming;
    std::list<Transfer> _outgoing;
    int _framesUntilAccept = 0;
};

} // namespace mirel::platform
