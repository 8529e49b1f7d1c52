#include "standin/Connections.h"
#include "standin/StandIn.h"
#include "support/GameTest.h"

#include <fmt/format.h>

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirel::standin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(ArrivalTest, ARequestIsWholeOnceItsHeadersAndTheBodyThatTheyAnnounceAreThere) {
    const std::string head = "POST /page/exchange HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    std::string longLines;
    while (longLines.size() <= 3 << 20)
        longLines += "1;" + std::string(1000, 'x') + "\r\na\r\n";
    const struct {
        std::string bytes;
        Arrival arrival;
    } cases[] = {
        {"", Arrival::PART},
        {head, Arrival::PART},
        {"GET /flash_log HTTP/1.1\r\n\r\n", Arrival::WHOLE},
        {head + "Content-Length: 5\r\n\r\nabcd", Arrival::PART},
        {head + "content-length:5\r\n\r\nabcde", Arrival::WHOLE},
        // Refused from its headers: nothing more need come.
        {head + "Content-Length: 99999999999\r\n\r\n", Arrival::WHOLE},
        {head + "Content-Length: five\r\n\r\n", Arrival::WHOLE},
        {head + "Content-Length: -1\r\n\r\n", Arrival::WHOLE},
        {chunked + "3\r\nabc\r\n", Arrival::PART},
        {chunked + "3;x=1\r\nabc\r\n0\r\n", Arrival::PART},
        {chunked + "3\r\nabc\r\n0\r\n\r\n", Arrival::WHOLE},
        {chunked + "3\r\nabc\r\n0\r\nTrailer: 1\r\n\r\n", Arrival::WHOLE},
        {chunked + "ffffffffffff\r\n", Arrival::WHOLE},
        {chunked + "80000\r\n" + std::string(0x80000, 'a') + "\r\n80001\r\n", Arrival::WHOLE},
        // Chunks of a byte each, whose lines hold far more than the body.
        {chunked + longLines, Arrival::WHOLE},
        // Headers, or trailers, that never end.
        {head + std::string(70'000, 'x'), Arrival::BAD},
        {chunked + "0\r\n" + std::string(70'000, 'x'), Arrival::BAD},
    };
    for (const auto& [bytes, arrival] : cases) {
        Framing framing;
        EXPECT_EQ(arrivalOf(bytes, 1 << 20, framing), arrival) << bytes.substr(0, 120);
        // Read as it comes, a byte at a time, it is the same: nothing before its last byte.
        if (bytes.size() > 1000)
            continue;
        Framing comes;
        for (std::size_t end = 0; end < bytes.size(); ++end)
            ASSERT_EQ(arrivalOf(std::string_view(bytes).substr(0, end), 1 << 20, comes), Arrival::PART) << bytes;
        EXPECT_EQ(arrivalOf(bytes, 1 << 20, comes), arrival) << bytes;
    }

    Framing framing;
    const std::string partial = head + "Content-Length: 10\r\n\r\nab";
    EXPECT_EQ(arrivalOf(partial, 1 << 20, framing), Arrival::PART);
    EXPECT_EQ(framing.length, partial.size() + 8);
}

/// Connections of a test on the loopback, each closed with it.
class Peers {
public:
    ~Peers() {
        for (const int fd : fds)
            ::close(fd);
    }

    /// `receiveBuffer` 0 keeps the system's.
    int open(int port, int receiveBuffer = 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer != 0)
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        connect(fd, port);
        fds.push_back(fd);
        return fd;
    }

    static void connect(int fd, int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    static bool send(int fd, std::string_view text) {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    /// Whether the server has closed the connection, waiting for it up to `wait`.
    static bool closed(int fd, milliseconds wait) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0)
            return false;
        char byte;
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    /// What the server has sent, once something comes within two seconds; empty when nothing does.
    static std::string receive(int fd) {
        pollfd ready{fd, POLLIN, 0};
        char bytes[256];
        const ssize_t count = ::poll(&ready, 1, 2000) > 0 ? ::recv(fd, bytes, sizeof bytes, 0) : -1;
        return count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : std::string();
    }

    std::vector<int> fds;
};

/// How soon an ordinary request is answered beside the peers of a test. A server that kept it waiting for a
/// worker would answer it only when the peers' answers reach their deadline (5 s below); the bound leaves
/// room for a loaded machine and the sanitizers, under which an answer has taken 1.5 s.
constexpr milliseconds PROMPTLY{3000};

/// An ordinary request, as the game makes one on a connection of its own: the status and how long it took.
std::pair<std::string, milliseconds> ordinaryRequest(int port) {
    Peers peers;
    const auto start = Clock::now();
    const int fd = peers.open(port);
    Peers::send(fd, "GET /flash_log HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    std::string answer;
    char bytes[512];
    pollfd ready{fd, POLLIN, 0};
    while (::poll(&ready, 1, 5000) > 0) {
        const ssize_t count = ::recv(fd, bytes, sizeof bytes, 0);
        if (count <= 0)
            break;
        answer.append(bytes, static_cast<std::size_t>(count));
    }
    return {answer.substr(0, answer.find("\r\n")),
            std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
}

class ConnectionsTest : public GameTest {
protected:
    static constexpr milliseconds REQUEST{1000};

    void start(std::size_t perPeer = 512, milliseconds silence = milliseconds(1500)) {
        Options options{.contentRoot = bakedContentRoot(), .accountsFolder = tempDir() + "/accounts"};
        options.connections = {.silence = silence,
                               .request = REQUEST,
                               .answer = milliseconds(5000),
                               .perPeer = perPeer};
        standIn = std::make_unique<StandIn>(options);
        ASSERT_TRUE(standIn->start());
        port = std::stoi(after(standIn->host(), ":"));
    }

    std::unique_ptr<StandIn> standIn;
    int port = 0;
};

TEST_F(ConnectionsTest, SlowPeersHoldNoWorkerAndAreClosedAtTheirDeadline) {
    start();
    constexpr int SLOW = 200;
    Peers slow;
    // When each began its request, which the server has read no sooner.
    std::map<int, Clock::time_point> began;
    for (int index = 0; index < SLOW; ++index) {
        const int fd = slow.open(port);
        began[fd] = Clock::now();
        ASSERT_TRUE(Peers::send(fd, "POST /tessark/batch/json HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    const auto sent = Clock::now();

    const auto [status, took] = ordinaryRequest(port);
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
    EXPECT_LT(took, PROMPTLY);

    // They go on with a header line every fifth of a second, and never end their headers: only a deadline for
    // the whole request closes them.
    std::vector<int> open = slow.fds;
    std::vector<milliseconds> closedAfter;
    while (!open.empty() && Clock::now() - sent < 4 * REQUEST) {
        for (const int fd : open)
            Peers::send(fd, "X-Slowly: 1\r\n");
        const auto next = Clock::now() + milliseconds(200);
        std::erase_if(open, [&](int fd) {
            const auto wait =
                std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(next - Clock::now()));
            if (!Peers::closed(fd, wait))
                return false;
            closedAfter.push_back(std::chrono::duration_cast<milliseconds>(Clock::now() - began[fd]));
            return true;
        });
    }
    ASSERT_EQ(closedAfter.size(), SLOW) << "some were never closed";
    EXPECT_GE(std::ranges::min(closedAfter), REQUEST - milliseconds(5));
    EXPECT_LE(std::ranges::max(closedAfter), REQUEST + milliseconds(1000));

    // The server is as it was.
    EXPECT_EQ(ordinaryRequest(port).first, "HTTP/1.1 200 OK");
}

TEST_F(ConnectionsTest, PeersThatReadNoneOfTheirAnswersHoldNoWorker) {
    start();
    // More than the connection takes at once: the system's buffers hold 4 MB at most.
    standIn->serveFile("large.bin", std::string(6 << 20, 'x'));
    httplib::Client client("127.0.0.1", port);
    const auto manifest = client.Get("/manifest/any/any/mirel.json");
    ASSERT_TRUE(manifest);
    const std::string hash = json(manifest->body)["files"]["large.bin"].toText();

    // One more than there are workers.
    Peers readers;
    for (int index = 0; index < 25; ++index) {
        const int fd = readers.open(port, 4096);
        ASSERT_TRUE(Peers::send(
            fd, fmt::format("GET /content/{}/large.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", hash)));
    }
    // Until the answers are under way.
    pollfd ready{readers.fds[0], POLLIN, 0};
    ASSERT_GT(::poll(&ready, 1, 5000), 0);

    const auto [status, took] = ordinaryRequest(port);
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
    EXPECT_LT(took, PROMPTLY);
}

TEST_F(ConnectionsTest, APeerAtItsBoundLosesTheConnectionThatHasWaitedLongest) {
    // Silent for longer than the test takes, so that only the bound closes a connection.
    start(50, milliseconds(60'000));
    Peers silent;
    for (int index = 0; index < 60; ++index)
        silent.open(port);

    const auto [status, took] = ordinaryRequest(port);
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
    EXPECT_LT(took, PROMPTLY);
    // The ten beyond the bound, and one more for the ordinary request, went the oldest first.
    for (int index = 0; index < 11; ++index)
        EXPECT_TRUE(Peers::closed(silent.fds[index], milliseconds(1000))) << index;
    EXPECT_FALSE(Peers::closed(silent.fds[11], milliseconds(0)));
}

TEST_F(ConnectionsTest, AClientThatAsksLeaveToSendItsBodyGetsItAtOnce) {
    start();
    Peers peers;
    const int fd = peers.open(port);
    Peers::send(fd, "POST /page/event HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                    "Content-Length: 2\r\n\r\n");
    EXPECT_EQ(Peers::receive(fd), "HTTP/1.1 100 Continue\r\n\r\n");
    Peers::send(fd, "{}");
    // Refused, since it carries no key; the question was not asked twice.
    EXPECT_THAT(Peers::receive(fd), testing::StartsWith("HTTP/1.1 401"));
}

/// The server of the connections alone, with a large answer, a small one and one that echoes its body.
class HeldBytesTest : public GameTest {
protected:
    static constexpr std::size_t HELD = 16 << 20;
    /// More than the system's buffers take at once.
    static constexpr std::size_t LARGE = 6 << 20;

    void start(ConnectionLimits limits) {
        server = std::make_unique<Connections>(limits, 4);
        server->Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.body = std::string(LARGE, 'x');
        });
        server->Get("/small", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
        server->Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "text/plain");
        });
        port = *server->listenOn("127.0.0.1", 0);
        serving = std::thread([this] { server->serve(); });
    }

    void TearDown() override {
        server->stop();
        serving.join();
    }

    /// The status line of a request on a connection of its own, and the length of the answer; empty when none
    /// came within five seconds.
    std::pair<std::string, std::size_t> ask(std::string_view request) const {
        Peers peers;
        const int fd = peers.open(port);
        Peers::send(fd, request);
        return answerOn(fd);
    }

    static std::pair<std::string, std::size_t> answerOn(int fd) {
        std::string answer;
        std::vector<char> bytes(1 << 16);
        pollfd ready{fd, POLLIN, 0};
        while (::poll(&ready, 1, 5000) > 0) {
            const ssize_t count = ::recv(fd, bytes.data(), bytes.size(), 0);
            if (count <= 0)
                break;
            answer.append(bytes.data(), static_cast<std::size_t>(count));
        }
        return {answer.substr(0, answer.find("\r\n")), answer.size()};
    }

    /// Waits up to ten seconds for the server to have read some bytes of a request: what the peer of a test
    /// sent first is then told from what comes later.
    void untilSomethingIsRead() const {
        for (const auto until = Clock::now() + milliseconds(10'000);
             Clock::now() < until && server->held() == 0;)
            std::this_thread::sleep_for(milliseconds(10));
    }

    /// Whether the server comes to hold no more than it may, looking for up to ten seconds.
    bool heldComesWithinBound() const {
        for (const auto until = Clock::now() + milliseconds(10'000); Clock::now() < until;) {
            if (server->held() <= HELD)
                return true;
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }

    std::unique_ptr<Connections> server;
    std::thread serving;
    int port = 0;
};

TEST_F(HeldBytesTest, PeersThatNeverReadLoseTheirAnswersBeforeTheyHoldMoreThanTheServerMay) {
    start({.answer = milliseconds(60'000), .held = HELD});
    Peers stalled;
    for (int index = 0; index < 12; ++index)
        Peers::send(stalled.open(port, 4096), "GET /large HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // A peer that reads has its own whole, beside them.
    const auto [status, length] = ask("GET /large HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
    EXPECT_GT(length, LARGE);
    EXPECT_TRUE(heldComesWithinBound()) << server->held() << " bytes held";
}

TEST_F(HeldBytesTest, StalledUploadsMakeRoomForTheRequestsThatCome) {
    start({.silence = milliseconds(30'000), .request = milliseconds(30'000), .held = HELD});
    // Each sends most of its body and stalls: together more than twice what the server may hold.
    constexpr std::size_t BODY = 1'000'000;
    Peers stalled;
    std::vector<std::string> left;
    for (int index = 0; index < 48; ++index) {
        stalled.open(port);
        left.push_back(
            fmt::format("POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: {}\r\n\r\n", BODY) +
            std::string(BODY * 9 / 10, 'x'));
    }
    for (const auto until = Clock::now() + milliseconds(3000); Clock::now() < until;) {
        for (std::size_t index = 0; index < left.size(); ++index) {
            const ssize_t sent = ::send(stalled.fds[index], left[index].data(), left[index].size(),
                                        MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0)
                left[index].erase(0, static_cast<std::size_t>(sent));
        }
        if (std::ranges::all_of(left, &std::string::empty))
            break;
        std::this_thread::sleep_for(milliseconds(20));
    }
    // Until the server reads no more: it holds twice what it may.
    for (const auto until = Clock::now() + milliseconds(5000); Clock::now() < until && server->held() < 2 * HELD;)
        std::this_thread::sleep_for(milliseconds(20));
    ASSERT_GE(server->held(), 2 * HELD);
    EXPECT_EQ(ask("GET /small HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").first, "HTTP/1.1 200 OK");
    EXPECT_TRUE(heldComesWithinBound()) << server->held() << " bytes held";
}

TEST_F(HeldBytesTest, BodiesOfTinyChunksAreReadOnceAndHoldNobodyElse) {
    start({.request = milliseconds(60'000), .held = 256 << 20});
    // Bodies of chunks of a byte each, sent as fast as the server reads them. Read again from their start
    // with each new piece, they took the thread of the connections for seconds at a time.
    std::string body;
    for (int chunk = 0; chunk < 2'000'000; ++chunk)
        body += "1\r\na\r\n";
    const std::string flood =
        "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" + body + "0\r\n\r\n";
    Peers floods;
    std::vector<std::size_t> sent;
    for (int index = 0; index < 4; ++index) {
        floods.open(port);
        sent.push_back(0);
    }
    auto slowest = Clock::duration::zero();
    auto asked = Clock::now();
    for (const auto until = Clock::now() + milliseconds(20'000);
         Clock::now() < until && !std::ranges::all_of(sent, [&](std::size_t each) { return each == flood.size(); });) {
        for (std::size_t index = 0; index < sent.size(); ++index) {
            const ssize_t count = ::send(floods.fds[index], flood.data() + sent[index], flood.size() - sent[index],
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
            sent[index] += count > 0 ? static_cast<std::size_t>(count) : 0;
        }
        if (Clock::now() - asked > milliseconds(100)) {
            const auto start = Clock::now();
            EXPECT_EQ(ask("GET /small HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").first, "HTTP/1.1 200 OK");
            slowest = std::max(slowest, Clock::now() - start);
            asked = Clock::now();
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    for (const int fd : floods.fds) {
        const auto [status, length] = answerOn(fd);
        EXPECT_EQ(status, "HTTP/1.1 200 OK");
        EXPECT_GT(length, 2'000'000u);
    }
    EXPECT_LT(slowest, PROMPTLY);
}

TEST_F(HeldBytesTest, AnIdleFloodFromTheAddressOfAnHonestRequestEndsItsOwnConnections) {
    start({.perPeer = 8, .held = HELD});
    Peers honest;
    const int fd = honest.open(port);
    // The game sends its headers, and its body a moment later.
    Peers::send(fd, "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n");
    untilSomethingIsRead();
    Peers idle;
    for (int index = 0; index < 50; ++index)
        idle.open(port);
    std::this_thread::sleep_for(milliseconds(200));
    Peers::send(fd, "{}");
    EXPECT_EQ(answerOn(fd).first, "HTTP/1.1 200 OK");
    EXPECT_TRUE(Peers::closed(idle.fds.front(), milliseconds(2000))) << "the idle ones went instead";
}

TEST_F(HeldBytesTest, OutOfFilesAnIdleFloodEndsItsOwnConnectionsAndNotARequestUnderWay) {
    start({.held = HELD});
    Peers honest;
    const int fd = honest.open(port);
    Peers::send(fd, "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n");
    untilSomethingIsRead();

    // Few files left to the process, as to a server that idle connections from many addresses have filled.
    // The flood's own ends are made first, so that only the server's take files from then on.
    Peers idle;
    for (int index = 0; index < 40; ++index)
        idle.fds.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    rlimit few = was;
    // Room for ten more, above the highest that is open: the latest.
    few.rlim_cur = static_cast<rlim_t>(std::ranges::max(idle.fds)) + 11;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    for (const int socket : idle.fds) {
        Peers::connect(socket, port);
        std::this_thread::sleep_for(milliseconds(5));
    }
    // Until the server has run out of files, however long a loaded machine keeps it from accepting.
    const bool idleWent = Peers::closed(idle.fds.front(), milliseconds(10'000));
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &was), 0);

    Peers::send(fd, "{}");
    EXPECT_EQ(answerOn(fd).first, "HTTP/1.1 200 OK");
    EXPECT_TRUE(idleWent) << "the idle ones went instead";
}

} // namespace
} // namespace mirel::standin
