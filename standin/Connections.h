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
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::standin {

/// How far the bytes of a connection have come.
enum class Arrival {
    PART,  ///< more is to come
    WHOLE, ///< the request is there, headers and body, or the server can refuse it from what is there
    BAD,   ///< its headers never end
};

/// What the bytes of a request that have come so far tell of where it ends.
struct Framing {
    /// Of the whole request, once its headers give it by length; 0 until then.
    std::size_t length = 0;
    /// In a body that comes in chunks, once its headers are there: where the size line of the next chunk
    /// begins, from the request's start, and the bytes of the chunks before it.
    std::optional<std::size_t> nextChunk;
    std::uint64_t chunked = 0;
};

/// Whether `bytes` hold a whole request: its headers, and the body that they announce by length or in chunks.
/// A body longer than `payloadMax` need not come, since it is refused from its headers or its chunks.
/// `framing` keeps what the bytes told, so that the next call with more of them goes on where this one ended.
Arrival arrivalOf(std::string_view bytes, std::size_t payloadMax, Framing& framing);

/// The HTTP server of the stand-in, with the routes of `httplib::Server`. One thread accepts the connections,
/// reads their requests and writes their answers, all at once and without waiting on any; a request goes to a
/// worker only once it is there whole, and the worker hands its answer back whole. So a peer that sends or
/// reads slowly, or never, holds a file and some memory until its deadline, and no worker.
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
    /// What the connections hold: requests, and answers that have not gone out.
    std::size_t held() const { return _held; }

private:
    using Clock = std::chrono::steady_clock;

    struct Waiting {
        int fd;
        std::string ip;
        int port;
        Clock::time_point deadline;
        /// When a byte of the request last came.
        Clock::time_point progressed;
        std::string bytes;
        Framing framing;
        /// Whether its headers have been seen for a question whether to send the body.
        bool continued = false;
    };

    struct Answering {
        int fd;
        std::string bytes;
        std::size_t sent = 0;
        Clock::time_point deadline{};
        /// When a byte of the answer last went out.
        Clock::time_point progressed{};
    };

    enum class Progress { WAITING, HANDED, ENDED };

    /// The files that one turn of the loop waits on, and the connections that they stand for.
    struct Polled {
        std::vector<pollfd> fds;
        std::vector<std::list<Waiting>::iterator> reading;
        std::vector<std::list<Answering>::iterator> writing;
    };

    /// Closes the connections whose time is up.
    void endOverdue(Clock::time_point now);
    /// Lists the files to wait on, the listener's only when `accepting`; answers when to look again at the
    /// latest.
    Clock::time_point gather(Polled& polled, Clock::time_point now, bool accepting);
    /// Waits until a file of `polled` is ready, or `wake`.
    void pollUntil(Polled& polled, Clock::time_point now, Clock::time_point wake);
    /// Reads and writes the connections that are ready.
    void attend(const Polled& polled, Clock::time_point ready);
    /// Over what they may hold, closes the stalled connections that hold the most until they are under it.
    void shed(Clock::time_point now);
    /// False when no file was left for a new connection.
    bool accept(Clock::time_point now);
    Progress read(Waiting& waiting, Clock::time_point now);
    bool answerContinue(Waiting& waiting);
    Progress hand(Waiting& waiting);
    /// On a worker.
    void answer(int fd, const std::string& bytes, const std::string& ip, int port);
    void wake();
    /// Takes on the answers that the workers have made.
    void takeAnswers(Clock::time_point now);
    /// False when the answer has gone out whole, or can go no further.
    bool writeSome(Answering& answering);
    std::list<Answering>::iterator finish(std::list<Answering>::iterator answering);
    /// Takes a connection off the waiting ones, and `drop` closes it too.
    std::list<Waiting>::iterator forget(std::list<Waiting>::iterator waiting);
    std::list<Waiting>::iterator drop(std::list<Waiting>::iterator waiting);
    /// Of the address's waiting connections, or of all without one, the one that has sent the least, the
    /// oldest of those.
    std::list<Waiting>::iterator leastAdvanced(const std::optional<std::string>& ip);

    const ConnectionLimits _limits;
    int _listener = -1;
    int _wake = -1;
    std::atomic<bool> _serving = false;
    std::atomic<bool> _stopping = false;
    /// Oldest first.
    std::list<Waiting> _waiting;
    std::map<std::string, std::size_t, std::less<>> _waitingByPeer;
    /// Oldest first.
    std::list<Answering> _answering;
    std::mutex _answeredLock;
    /// From the workers, under `_answeredLock`.
    std::vector<Answering> _answered;
    /// What the connections hold: requests, and answers that have not gone out.
    std::atomic<std::size_t> _held = 0;
    Workers _workers;
};

} // namespace mirel::standin
