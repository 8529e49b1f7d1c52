#pragma once

#include "StandIn.h"
#include "Workers.h"
#include "base/Result.h"

#include <httplib.h>
#undef REFUSED // from the resolver's header

#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <string>
#include <string_view>

namespace mirel::standin {

/// How far the bytes of a connection have come.
enum class Arrival {
    PART,  ///< more is to come
    WHOLE, ///< the request is there, headers and body, or the server can refuse it from what is there
    BAD,   ///< its headers never end
};

/// Whether `bytes` hold a whole request: its headers, and the body that they announce by length or in chunks.
/// A body longer than `payloadMax` need not come, since it is refused from its headers. Once the headers give
/// the length of the whole request, it goes to `length`.
Arrival arrivalOf(std::string_view bytes, std::size_t payloadMax, std::size_t* length = nullptr);

/// The HTTP server of the stand-in, with the routes of `httplib::Server`. One thread accepts the connections and
/// reads their requests, all at once and without waiting on any; a request goes to a worker only once it is
/// there whole, and its answer is written within its own deadline. So a peer that sends slowly, or never,
/// holds a file and some memory until its deadline, and no worker.
class Connections final : public httplib::Server {
public:
    Connections(ConnectionLimits limits, std::size_t workers);
    ~Connections() override;

    /// Listens on `host` at `port`, or on any free port for 0; answers the port.
    Result<int> listenOn(const std::string& host, int port);
    /// Serves until `stop`, on the calling thread.
    void serve();
    /// Ends `serve`, and the connections that wait for their requests; the requests at work are answered.
    void stop();
    bool serving() const { return _serving; }

private:
    using Clock = std::chrono::steady_clock;

    struct Waiting {
        int fd;
        std::string ip;
        int port;
        Clock::time_point deadline;
        std::string bytes;
        /// Of the whole request, once its headers are there and give it; 0 until then.
        std::size_t length = 0;
        /// Whether its headers have been seen for a question whether to send the body.
        bool continued = false;
    };

    enum class Progress { WAITING, HANDED, ENDED };

    /// False when no file was left for a new connection.
    bool accept(Clock::time_point now);
    Progress read(Waiting& waiting, Clock::time_point now);
    bool answerContinue(Waiting& waiting);
    Progress hand(Waiting& waiting);
    void answer(int fd, const std::string& bytes, const std::string& ip, int port);
    /// Takes a connection off the waiting ones, and `drop` closes it too.
    std::list<Waiting>::iterator forget(std::list<Waiting>::iterator waiting);
    std::list<Waiting>::iterator drop(std::list<Waiting>::iterator waiting);

    const ConnectionLimits _limits;
    int _listener = -1;
    int _wake = -1;
    std::atomic<bool> _serving = false;
    std::atomic<bool> _stopping = false;
    /// Oldest first.
    std::list<Waiting> _waiting;
    std::map<std::string, std::size_t, std::less<>> _waitingByPeer;
    /// What the waiting connections and the requests not yet answered hold.
    std::atomic<std::size_t> _held = 0;
    Workers _workers;
};

} // namespace mirel::standin
