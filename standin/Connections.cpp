#include "Connections.h"

#include <fmt/format.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace mirel::standin {
namespace {

/// All the headers of a request; the library allows a line of 8 KB.
constexpr std::size_t MAX_HEADER_BYTES = 64 << 10;
constexpr std::size_t READ_BYTES = 64 << 10;
/// Over what the connections may hold, those that hold a megabyte or more are not read until the rest have
/// gone to work or ended, and the peers that send them wait.
constexpr std::size_t LARGE_BYTES = 1 << 20;
/// A peer that has moved no byte for so long, while the connections hold too much, loses its connection.
constexpr std::chrono::milliseconds STALLED{1000};
/// How soon a full server looks again at what it holds, or at a listener that had no file left.
constexpr std::chrono::milliseconds RECHECK{50};
/// Where each file stands in the list that `poll` is given: the workers' wake-up, the listener, and then
/// the connections that are read, followed by those that are written.
constexpr std::size_t WAKE_SLOT = 0;
constexpr std::size_t LISTENER_SLOT = 1;
constexpr std::size_t FIRST_CONNECTION_SLOT = 2;
constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::uint64_t> number(std::string_view text, int base) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

/// The chunks of a body up to its last, empty one and the trailers' end, from the chunk that `framing` has
/// reached, which it moves past each chunk that is there whole: a body is read once, however it is cut.
Arrival chunksArrival(std::string_view bytes, std::size_t payloadMax, Framing& framing) {
    // The lines of the chunks may take as many bytes as the chunks, and no more: a body of chunks of a byte
    // each, or of long lines, is refused from what is there before it holds a great deal.
    if (bytes.size() > MAX_HEADER_BYTES && (bytes.size() - MAX_HEADER_BYTES) / 2 > payloadMax)
        return Arrival::WHOLE;
    for (;;) {
        const std::size_t position = *framing.nextChunk;
        const auto lineEnd = bytes.find("\r\n", position);
        if (lineEnd == std::string_view::npos)
            return bytes.size() - position > MAX_HEADER_BYTES ? Arrival::BAD : Arrival::PART;
        const auto line = bytes.substr(position, lineEnd - position);
        const auto size = number(trimmed(line.substr(0, line.find(';'))), 16);
        if (!size || *size > payloadMax - framing.chunked)
            return Arrival::WHOLE; // refused as it is read
        if (*size == 0) {
            // The trailers, which end as headers do.
            const auto trailersEnd = bytes.find("\r\n\r\n", lineEnd);
            if (trailersEnd != std::string_view::npos)
                return Arrival::WHOLE;
            return bytes.size() - lineEnd > MAX_HEADER_BYTES ? Arrival::BAD : Arrival::PART;
        }
        if (bytes.size() - (lineEnd + 2) < *size + 2)
            return Arrival::PART;
        framing.chunked += *size;
        framing.nextChunk = lineEnd + 2 + *size + 2;
    }
}

/// A request read whole, and its answer, which the thread of the connections writes once it is whole.
class HeldRequest final : public httplib::Stream {
public:
    HeldRequest(int fd, std::string_view bytes, const std::string& ip, int port)
        : _fd(fd), _bytes(bytes), _ip(ip), _port(port) {}

    using httplib::Stream::write;

    bool is_readable() const override { return _read < _bytes.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char* bytes, std::size_t size) override {
        const std::size_t count = std::min(size, _bytes.size() - _read);
        std::memcpy(bytes, _bytes.data() + _read, count);
        _read += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* bytes, std::size_t size) override {
        answer.append(bytes, size);
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = _ip;
        port = _port;
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        char text[INET_ADDRSTRLEN] = {};
        if (::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text)) {
            ip = text;
            port = ntohs(address.sin_port);
        }
    }

    socket_t socket() const override { return _fd; }

    std::string answer;

private:
    int _fd;
    std::string_view _bytes;
    std::size_t _read = 0;
    const std::string& _ip;
    int _port;
};

} // namespace

Arrival arrivalOf(std::string_view bytes, std::size_t payloadMax, Framing& framing) {
    if (framing.nextChunk)
        return chunksArrival(bytes, payloadMax, framing);
    const auto headersEnd = bytes.find("\r\n\r\n");
    if (headersEnd == std::string_view::npos)
        return bytes.size() > MAX_HEADER_BYTES ? Arrival::BAD : Arrival::PART;
    if (headersEnd > MAX_HEADER_BYTES)
        return Arrival::BAD;

    std::optional<std::uint64_t> bodyLength;
    bool chunked = false;
    const auto headers = bytes.substr(0, headersEnd);
    for (auto lineStart = headers.find("\r\n"); lineStart != std::string_view::npos;) {
        lineStart += 2;
        const auto lineEnd = headers.find("\r\n", lineStart);
        const auto line =
            headers.substr(lineStart, lineEnd == std::string_view::npos ? lineEnd : lineEnd - lineStart);
        lineStart = lineEnd;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const auto name = lowered(trimmed(line.substr(0, colon)));
        const auto value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            bodyLength = number(value, 10);
            if (!bodyLength)
                return Arrival::WHOLE; // refused from its headers
        } else if (name == "transfer-encoding") {
            chunked = lowered(value).find("chunked") != std::string::npos;
        }
    }

    if (chunked) {
        framing.nextChunk = headersEnd + 4;
        return chunksArrival(bytes, payloadMax, framing);
    }
    if (!bodyLength || *bodyLength > payloadMax)
        return Arrival::WHOLE;
    framing.length = headersEnd + 4 + *bodyLength;
    return bytes.size() >= framing.length ? Arrival::WHOLE : Arrival::PART;
}

Connections::Connections(ConnectionLimits limits, std::size_t workers)
    : _limits(limits), _wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), _workers(workers) {}

Connections::~Connections() {
    stop();
    _workers.finish();
    // What was answered as the server stopped still goes out, as far as its peers take it at once.
    takeAnswers(Clock::now());
    while (!_answering.empty())
        finish(_answering.begin());
    if (_listener >= 0)
        ::close(_listener);
    if (_wake >= 0)
        ::close(_wake);
}

Result<int> Connections::listenOn(const std::string& host, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || _wake < 0)
        return Failure{fmt::format("cannot listen on {}:{}: {}", host, port, std::strerror(errno))};
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure{fmt::format("cannot listen on {}:{}: {}", host, port, std::strerror(error))};
    }
    _listener = fd;
    return ntohs(address.sin_port);
}

void Connections::serve() {
    _serving = true;
    Polled polled;
    auto acceptFrom = Clock::now();
    while (!_stopping) {
        const auto now = Clock::now();
        endOverdue(now);
        shed(now);
        const auto wake = gather(polled, now, now >= acceptFrom);
        pollUntil(polled, now, wake);

        const auto ready = Clock::now();
        attend(polled, ready);
        if ((polled.fds[WAKE_SLOT].revents & POLLIN) != 0)
            takeAnswers(ready);
        if ((polled.fds[LISTENER_SLOT].revents & POLLIN) != 0 && !accept(ready))
            acceptFrom = ready + RECHECK;
    }
    while (!_waiting.empty())
        drop(_waiting.begin());
    _serving = false;
}

void Connections::endOverdue(Clock::time_point now) {
    for (auto waiting = _waiting.begin(); waiting != _waiting.end();)
        waiting = waiting->deadline <= now ? drop(waiting) : std::next(waiting);
    for (auto answering = _answering.begin(); answering != _answering.end();)
        answering = answering->deadline <= now ? finish(answering) : std::next(answering);
}

Connections::Clock::time_point Connections::gather(Polled& polled, Clock::time_point now, bool accepting) {
    polled.fds.assign({{_wake, POLLIN, 0}, {accepting ? _listener : -1, POLLIN, 0}});
    polled.reading.clear();
    polled.writing.clear();
    // Over the budget, requests wait to be read until answers have gone out or ended, and the large ones
    // first of all.
    const bool full = _held >= _limits.held;
    auto wake = now + _limits.silence + _limits.request;
    for (auto waiting = _waiting.begin(); waiting != _waiting.end(); ++waiting) {
        wake = std::min(wake, waiting->deadline);
        if (_held >= 2 * _limits.held)
            continue;
        if (full && waiting->bytes.size() >= LARGE_BYTES) {
            // Left unread for the others' sake: its peer has not stalled.
            waiting->progressed = now;
            continue;
        }
        polled.fds.push_back({waiting->fd, POLLIN, 0});
        polled.reading.push_back(waiting);
    }
    for (auto answering = _answering.begin(); answering != _answering.end(); ++answering) {
        wake = std::min(wake, answering->deadline);
        polled.fds.push_back({answering->fd, POLLOUT, 0});
        polled.writing.push_back(answering);
    }
    if (full || !accepting)
        wake = std::min(wake, now + RECHECK);
    return wake;
}

void Connections::pollUntil(Polled& polled, Clock::time_point now, Clock::time_point wake) {
    const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
    if (::poll(polled.fds.data(), polled.fds.size(), static_cast<int>(std::max<long>(timeout, 0))) < 0 &&
        errno != EINTR)
        throw std::system_error(errno, std::generic_category(), "poll");
}

void Connections::attend(const Polled& polled, Clock::time_point ready) {
    const auto* reads = polled.fds.data() + FIRST_CONNECTION_SLOT;
    for (std::size_t index = 0; index < polled.reading.size(); ++index) {
        if (reads[index].revents == 0)
            continue;
        switch (read(*polled.reading[index], ready)) {
        case Progress::WAITING:
            break;
        case Progress::HANDED:
            forget(polled.reading[index]);
            break;
        case Progress::ENDED:
            drop(polled.reading[index]);
            break;
        }
    }
    const auto* writes = reads + polled.reading.size();
    for (std::size_t index = 0; index < polled.writing.size(); ++index) {
        if (writes[index].revents != 0 && !writeSome(*polled.writing[index]))
            finish(polled.writing[index]);
    }
}

void Connections::shed(Clock::time_point now) {
    while (_held > _limits.held) {
        // The connection that holds the most of those whose peers stalled: a peer that reads or sends keeps
        // its own, however many others its address opens.
        std::size_t most = 0;
        auto waiting = _waiting.end();
        auto answering = _answering.end();
        for (auto each = _waiting.begin(); each != _waiting.end(); ++each) {
            if (now - each->progressed >= STALLED && each->bytes.size() > most) {
                most = each->bytes.size();
                waiting = each;
            }
        }
        for (auto each = _answering.begin(); each != _answering.end(); ++each) {
            if (now - each->progressed >= STALLED && each->bytes.size() > most) {
                most = each->bytes.size();
                answering = each;
                waiting = _waiting.end();
            }
        }
        if (answering != _answering.end())
            finish(answering);
        else if (waiting != _waiting.end())
            drop(waiting);
        else
            return;
    }
}

void Connections::stop() {
    _stopping = true;
    wake();
}

bool Connections::accept(Clock::time_point now) {
    for (;;) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        const int fd = ::accept4(_listener, reinterpret_cast<sockaddr*>(&address), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
            // A connection that failed before it was taken, as a peer that went away, or its network.
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO || errno == ENETDOWN ||
                errno == ENETUNREACH || errno == EHOSTDOWN || errno == EHOSTUNREACH || errno == ENONET ||
                errno == ENOPROTOOPT || errno == EOPNOTSUPP)
                continue;
            // Out of memory for it: try again a moment later.
            if (errno == ENOBUFS || errno == ENOMEM)
                return false;
            if (errno != EMFILE && errno != ENFILE)
                throw std::system_error(errno, std::generic_category(), "accept");
            // Out of files: the connection that has sent the least of its request, the oldest of those, makes
            // room for the new one, so that a flood of idle connections from many addresses ends its own.
            if (_waiting.empty())
                return false;
            drop(leastAdvanced(std::nullopt));
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        char text[INET_ADDRSTRLEN] = {};
        std::string ip = ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) ? text : "";

        if (const auto peer = _waitingByPeer.find(ip);
            peer != _waitingByPeer.end() && peer->second >= _limits.perPeer)
            drop(leastAdvanced(ip));
        ++_waitingByPeer[ip];
        _waiting.push_back({fd, std::move(ip), ntohs(address.sin_port), now + _limits.silence, now});
    }
}

std::list<Connections::Waiting>::iterator Connections::leastAdvanced(const std::optional<std::string>& ip) {
    // Counted by what each has sent, not by its address: a flood of idle connections ends its own, and a
    // request under way stays.
    auto least = _waiting.end();
    for (auto waiting = _waiting.begin(); waiting != _waiting.end(); ++waiting) {
        if ((!ip || waiting->ip == *ip) &&
            (least == _waiting.end() || waiting->bytes.size() < least->bytes.size()))
            least = waiting;
    }
    return least;
}

Connections::Progress Connections::read(Waiting& waiting, Clock::time_point now) {
    char bytes[READ_BYTES];
    const ssize_t count = ::recv(waiting.fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (count == 0)
        return Progress::ENDED;
    if (count < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Progress::WAITING
                                                                         : Progress::ENDED;
    if (waiting.bytes.empty())
        waiting.deadline = now + _limits.request;
    waiting.progressed = now;
    waiting.bytes.append(bytes, static_cast<std::size_t>(count));
    _held += static_cast<std::size_t>(count);

    // Once its length is known, the rest of a body is only counted.
    if (waiting.framing.length != 0)
        return waiting.bytes.size() >= waiting.framing.length ? hand(waiting) : Progress::WAITING;
    if (!waiting.continued && waiting.bytes.find("\r\n\r\n") != std::string::npos) {
        waiting.continued = true;
        if (!answerContinue(waiting))
            return Progress::ENDED;
    }
    switch (arrivalOf(waiting.bytes, payload_max_length_, waiting.framing)) {
    case Arrival::PART:
        return Progress::WAITING;
    case Arrival::BAD:
        return Progress::ENDED;
    case Arrival::WHOLE:
        break;
    }
    return hand(waiting);
}

bool Connections::answerContinue(Waiting& waiting) {
    // A client that waits for leave to send its body has it at once; the library, which would give it once
    // the body is there, never sees the question.
    const auto headersEnd = waiting.bytes.find("\r\n\r\n");
    const auto headers = lowered(std::string_view(waiting.bytes).substr(0, headersEnd + 2));
    const auto expect = headers.find("\r\nexpect:");
    if (expect == std::string::npos ||
        headers.find("100-continue", expect) > headers.find("\r\n", expect + 2))
        return true;
    const auto lineEnd = headers.find("\r\n", expect + 2);
    waiting.bytes.erase(expect, lineEnd - expect);
    _held -= lineEnd - expect;
    return ::send(waiting.fd, CONTINUE.data(), CONTINUE.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
           static_cast<ssize_t>(CONTINUE.size());
}

Connections::Progress Connections::hand(Waiting& waiting) {
    _workers.add([this, fd = waiting.fd, bytes = std::move(waiting.bytes), ip = waiting.ip,
                  port = waiting.port] { answer(fd, bytes, ip, port); });
    waiting.bytes.clear();
    return Progress::HANDED;
}

void Connections::answer(int fd, const std::string& bytes, const std::string& ip, int port) {
    HeldRequest request(fd, bytes, ip, port);
    bool closed = false;
    process_request(request, true, closed, nullptr);
    _held += request.answer.size();
    _held -= bytes.size();
    {
        const std::lock_guard lock(_answeredLock);
        _answered.push_back({fd, std::move(request.answer)});
    }
    wake();
}

void Connections::wake() {
    const std::uint64_t one = 1;
    if (_wake >= 0) [[maybe_unused]]
        const auto written = ::write(_wake, &one, sizeof one);
}

void Connections::takeAnswers(Clock::time_point now) {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto drained = ::read(_wake, &count, sizeof count);
    std::vector<Answering> answered;
    {
        const std::lock_guard lock(_answeredLock);
        answered.swap(_answered);
    }
    for (auto& answer : answered) {
        answer.deadline = now + _limits.answer;
        answer.progressed = now;
        _answering.push_back(std::move(answer));
        // Most answers fit in what the connection takes at once.
        if (!writeSome(_answering.back()))
            finish(std::prev(_answering.end()));
    }
}

bool Connections::writeSome(Answering& answering) {
    while (answering.sent < answering.bytes.size()) {
        const ssize_t sent = ::send(answering.fd, answering.bytes.data() + answering.sent,
                                    answering.bytes.size() - answering.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        answering.sent += static_cast<std::size_t>(sent);
        answering.progressed = Clock::now();
    }
    return false;
}

std::list<Connections::Answering>::iterator Connections::finish(std::list<Answering>::iterator answering) {
    ::shutdown(answering->fd, SHUT_RDWR);
    ::close(answering->fd);
    _held -= answering->bytes.size();
    return _answering.erase(answering);
}

std::list<Connections::Waiting>::iterator Connections::forget(std::list<Waiting>::iterator waiting) {
    const auto peer = _waitingByPeer.find(waiting->ip);
    if (--peer->second == 0)
        _waitingByPeer.erase(peer);
    return _waiting.erase(waiting);
}

std::list<Connections::Waiting>::iterator Connections::drop(std::list<Waiting>::iterator waiting) {
    ::close(waiting->fd);
    _held -= waiting->bytes.size();
    return forget(waiting);
}

} // namespace mirel::standin
