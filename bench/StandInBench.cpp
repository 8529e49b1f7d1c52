// The stand-in answers an ordinary request at once while 200 peers hold connections open that send a header
// line every 2 seconds and never end their request, and closes those at their deadline. On the loopback only;
// it stops by itself within 15 seconds.

#include "standin/StandIn.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirel::standin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto TRICKLE = milliseconds(2000);
constexpr auto ORDINARY_EVERY = milliseconds(500);
constexpr auto AT_MOST = milliseconds(15'000);

// Returns a connected, blocking socket that the caller must close, or -1 when the connection is
// refused.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// MSG_NOSIGNAL matters here: writing to a peer that has already closed would otherwise raise
// SIGPIPE and end the benchmark. The send result is dropped, as the closing is noticed by the
// reads.
void say(int fd, std::string_view text) {
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

/// How long a request on a new connection takes to be answered whole; none when it is not within 5 s.
std::optional<milliseconds> ordinaryRequest(int port) {
    // Taken before connecting, so the time to be accepted counts too.
    const auto start = Clock::now();
    const int fd = connectTo(port);
    say(fd, "GET /flash_log HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    std::string answer;
    char bytes[512];
    pollfd ready{fd, POLLIN, 0};
    // Reads until the other side closes, so the time measured includes the end of the connection.
    // The 5000 ms bound each wait for more bytes.
    while (::poll(&ready, 1, 5000) > 0) {
        const ssize_t count = ::recv(fd, bytes, sizeof bytes, 0);
        if (count <= 0)
            break;
        answer.append(bytes, static_cast<std::size_t>(count));
    }
    ::close(fd);
    // An empty answer, as from a silent peer, fails this test as well.
    if (!answer.starts_with("HTTP/1.1 200"))
        return std::nullopt;
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// One thread plays the slow peers and the ordinary client by turns, so a closing that happens
// during an ordinary request is noticed only after it.
void standInSlowPeers(benchmark::State& state) {
    const auto slowCount = static_cast<std::size_t>(state.range(0));
    // The process id keeps two runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / fmt::format("mirel-bench-standin-{}", ::getpid());
    for (auto _ : state) {
        StandIn standIn(Options{.contentRoot = bakedContentRoot(), .accountsFolder = folder.string()});
        if (!standIn.start()) {
            state.SkipWithError("the stand-in did not start");
            break;
        }
        const int port = std::stoi(after(standIn.host(), ":"));

        std::vector<int> slow;
        for (std::size_t index = 0; index < slowCount; ++index) {
            slow.push_back(connectTo(port));
            // The blank line that ends the headers is left out, and the trickled lines never
            // supply it, so the request stays incomplete.
            say(slow.back(), "POST /tessark/batch/json HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        }
        // Closing times count from here, after the last peer has connected.
        const auto opened = Clock::now();
        std::vector<double> closedAfter;
        milliseconds slowest{0};
        int unanswered = 0;
        int ordinary = 0;
        auto nextTrickle = opened + TRICKLE;
        auto nextOrdinary = opened;
        while (!slow.empty() && Clock::now() - opened < AT_MOST) {
            const auto now = Clock::now();
            if (now >= nextOrdinary) {
                const auto took = ordinaryRequest(port);
                ++ordinary;
                unanswered += took ? 0 : 1;
                // An unanswered request enters as 5000 ms, so it shows in the slowest time too.
                slowest = std::max(slowest, took.value_or(milliseconds(5000)));
                // Steps from the due time and not from now: if the request due at 500 ms ends at
                // 1700, the next is due at 1000 and goes out on the next pass.
                nextOrdinary += ORDINARY_EVERY;
            }
            if (now >= nextTrickle) {
                for (const int fd : slow)
                    say(fd, "X-Slowly: 1\r\n");
                nextTrickle += TRICKLE;
            }
            std::vector<pollfd> ready;
            for (const int fd : slow)
                ready.push_back({fd, POLLIN, 0});
            // Sleeps until the nearer of the two due times. An overdue one gives a negative wait,
            // raised to 0 because poll takes a negative timeout as no limit.
            const auto wait =
                std::chrono::duration_cast<milliseconds>(std::min(nextOrdinary, nextTrickle) - Clock::now());
            ::poll(ready.data(), ready.size(), static_cast<int>(std::max<long>(wait.count(), 0)));
            // Walks the copy in ready, so erasing from slow inside the loop does not disturb it.
            for (const auto& one : ready) {
                char byte;
                // Zero or an error means closed. If an answer comes first, one byte is taken on
                // each pass, and the peer counts as closed only once all of it is read.
                if (one.revents != 0 && ::recv(one.fd, &byte, 1, MSG_DONTWAIT) <= 0) {
                    closedAfter.push_back(std::chrono::duration<double>(Clock::now() - opened).count());
                    ::close(one.fd);
                    std::erase(slow, one.fd);
                }
            }
        }
        for (const int fd : slow)
            ::close(fd);

        state.counters["ordinary_requests"] = ordinary;
        state.counters["ordinary_unanswered"] = unanswered;
        state.counters["ordinary_slowest_ms"] = static_cast<double>(slowest.count());
        state.counters["slow_closed"] = static_cast<double>(closedAfter.size());
        state.counters["slow_left_open"] = static_cast<double>(slow.size());
        // The minimum of an empty range is undefined, hence the test; 0 here means that none was
        // closed.
        state.counters["slow_first_closed_s"] = closedAfter.empty() ? 0 : std::ranges::min(closedAfter);
        state.counters["slow_last_closed_s"] = closedAfter.empty() ? 0 : std::ranges::max(closedAfter);
    }
    std::filesystem::remove_all(folder);
}

// One iteration, as a single pass may last until AT_MOST.
BENCHMARK(standInSlowPeers)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace mirel::standin
