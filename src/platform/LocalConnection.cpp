/*
 * Carries calls between one user's programs over abstract Unix sockets that never block. A sender
 * connects, queues the text and writes what the system takes; closing the socket afterwards is
 * what tells the receiver that the call is whole. A receiver binds its name and then, in the frame
 * loop's poll phase, lets callers in, gathers their text and hands over the finished calls. Both
 * sides share that poll, which also writes whatever a send left over.
 */
#include "platform/LocalConnection.h"

#include "base/Text.h"
#include "platform/Application.h"
#include "platform/FrameLoop.h"

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace mirel::platform {
namespace {

// Holds for the incoming and the outgoing calls separately.
constexpr std::size_t MAX_OPEN_CALLS = 64;
constexpr std::size_t MAX_CALL_BYTES = 64 << 20;
/// New callers are let in every fourth frame: asking the system for one in every frame was a fiftieth of the
/// processor time of a long play, and a tool does not notice the wait.
constexpr int FRAMES_BETWEEN_ACCEPTS = 3;

struct ChosenDomain : Singleton<ChosenDomain> {
    std::string name;
};

} // namespace

// Owns one descriptor and closes it. A negative one stands for no socket, which is also what a
// failed system call leaves here.
struct LocalConnection::Socket {
    explicit Socket(int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
        : descriptor(descriptor) {}
    // The source is left with -1, so that its destructor does not close the descriptor that has
    // moved on.
    Socket(Socket&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
    ~Socket() {
        if (descriptor >= 0)
            ::close(descriptor);
    }

    /// Runs `bind` or `connect` with the endpoint's address.
    bool attach(int (*operation)(int, const sockaddr*, socklen_t), const std::string& endpoint) const {
        // The leading zero byte puts the name in the abstract namespace, so no file is made and
        // the name is free again once its socket is closed.
        const std::string path = '\0' + fmt::format("{}.{}/{}", domain(), ::geteuid(), endpoint);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() > sizeof address.sun_path)
            return false;
        path.copy(address.sun_path, path.size());
        // Every byte within the given size belongs to an abstract name, so the size must end
        // exactly with the path. Passing the whole structure would bind a different name, padded
        // with zeros.
        const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size());
        return operation(descriptor, reinterpret_cast<const sockaddr*>(&address), size) == 0;
    }

    /// Abstract sockets have no permissions, so anyone may be at the other end.
    bool peerIsThisUser() const {
        ucred peer{};
        socklen_t size = sizeof peer;
        return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
               peer.uid == ::geteuid();
    }

    int descriptor;
};

struct LocalConnection::Transfer {
    enum class State { UNDER_WAY, COMPLETE, BROKEN };

    // Reads until the socket has no more for now. Only the sender's closing, a count of 0,
    // completes a call; text beyond the limit breaks it instead.
    State read() {
        char buffer[4096];
        while (text.size() <= MAX_CALL_BYTES) {
            const auto count = ::recv(socket.descriptor, buffer, sizeof buffer, 0);
            if (count <= 0)
                return count == 0 ? State::COMPLETE : stateAfterError();
            text.append(buffer, count);
        }
        return State::BROKEN;
    }

    State write() {
        while (!text.empty()) {
            // MSG_NOSIGNAL turns a peer that has gone into an error, where the default signal
            // would end the program. The system may take only a part, and the rest stays in
            // `text`.
            const auto count = ::send(socket.descriptor, text.data(), text.size(), MSG_NOSIGNAL);
            if (count < 0)
                return stateAfterError();
            text.erase(0, count);
        }
        return State::COMPLETE;
    }

    static State stateAfterError() {
        // Neither error is final: the transfer stays in its list and is tried again at the next
        // poll.
        return errno == EAGAIN || errno == EINTR ? State::UNDER_WAY : State::BROKEN;
    }

    Socket socket;
    /// What has come so far, or is still to go.
    std::string text;
};

LocalConnection::LocalConnection() = default;
LocalConnection::~LocalConnection() = default;

std::string LocalConnection::domain() {
    const std::string& chosen = ChosenDomain::instance().name;
    return chosen.empty() ? Application::instance().applicationId : chosen;
}

void LocalConnection::setDomain(std::string domain) {
    ChosenDomain::instance().name = std::move(domain);
}

bool LocalConnection::connect(const std::string& name, Receiver receiver) {
    auto listener = std::make_unique<Socket>();
    if (!listener->attach(::bind, name) || ::listen(listener->descriptor, SOMAXCONN) != 0)
        return false;

    // Stored only after bind and listen have succeeded, so a failed attempt leaves an earlier
    // listener and receiver at work.
    _listener = std::move(listener);
    _receiver = std::move(receiver);
    FrameLoop::instance().add(Phase::Poll, {this, &LocalConnection::poll});
    return true;
}

bool LocalConnection::send(const std::string& endpoint, const std::string& method,
                           const std::string& argument) {
    Socket socket;
    if (_outgoing.size() >= MAX_OPEN_CALLS || !socket.attach(::connect, endpoint) || !socket.peerIsThisUser())
        return false;

    _outgoing.push_back({std::move(socket), method + "\n" + argument});
    // A call that fits the socket's buffer leaves at once; the poll added below takes care of the
    // rest. Answering true therefore means accepted for sending, not received.
    flush();
    FrameLoop::instance().add(Phase::Poll, {this, &LocalConnection::poll});
    return true;
}

void LocalConnection::flush() {
    // Finished and broken calls both go, and dropping one closes its socket.
    _outgoing.remove_if([](Transfer& call) { return call.write() != Transfer::State::UNDER_WAY; });
}

void LocalConnection::acceptCallers() {
    while (_listener && _incoming.size() < MAX_OPEN_CALLS) {
        Socket caller(::accept4(_listener->descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (caller.descriptor < 0)
            return;
        // A caller of another user is dropped here, and its socket closes at the end of this
        // round.
        if (caller.peerIsThisUser())
            _incoming.push_back({std::move(caller), {}});
    }
}

void LocalConnection::poll() {
    flush();
    // The count starts at 0, so the first poll accepts. It is then set to 3, and the polls that
    // find 3, 2 and 1 skip accepting until one finds 0 again.
    if (_framesUntilAccept-- == 0) {
        _framesUntilAccept = FRAMES_BETWEEN_ACCEPTS;
        acceptCallers();
    }

    Strings calls;
    // Finished calls leave the list before the receiver runs, so nothing that it does can disturb
    // this walk.
    _incoming.remove_if([&calls](Transfer& call) {
        const auto state = call.read();
        if (state == Transfer::State::COMPLETE)
            calls.push_back(validUtf8(call.text));
        return state != Transfer::State::UNDER_WAY;
    });

    // A call may destroy this connection.
    const Receiver receiver = _receiver;
    for (const auto& call : calls)
        receiver(before(call, "\n"), after(call, "\n"));
}

} // namespace mirel::platform
