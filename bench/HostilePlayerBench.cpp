// Fifty ordinary players play against one shared stand-in, in a process of its own, while one hostile player
// sends it one kind of abuse over and over: 1 calls of huge id lists, 2 sends to huge lists of recipients,
// 3 offer reports for names that no file can have, 4 page exchanges of a thousand calls, 5 snapshots as
// large as a game may send and far larger, 6 batches of a huge number of commands and of the most of the
// costliest; 0 is none. It tells
// the ordinary players' slowest answer and the stand-in's peak memory. On the loopback only; each case stops
// by itself after its few seconds.

#include "base/Text.h"
#include "base/Value.h"
#include "platform/Codecs.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>
#undef REFUSED

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int ORDINARY = 50;
constexpr int ORDINARY_THREADS = 5;
constexpr auto PLAYING = milliseconds(8000);
constexpr auto PACE = milliseconds(20);
/// An answer that takes longer counts as none.
constexpr int PATIENCE_S = 30;

/// `mirel-standin` on a folder of its own, at any free port, ended with this.
class SharedStandIn {
public:
    explicit SharedStandIn(const std::string& accounts) {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::string program = MIREL_STANDIN;
        std::string folder = "--accounts=" + accounts;
        std::string port = "--port=0";
        char* argv[] = {program.data(), folder.data(), port.data(), nullptr};
        if (::posix_spawn(&_pid, argv[0], &actions, nullptr, argv, environ) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        // "Serving at http://127.0.0.1:PORT" once it takes connections.
        std::string said;
        pollfd ready{output[0], POLLIN, 0};
        while (_pid > 0 && !contains(said, "\n") && ::poll(&ready, 1, 30'000) > 0) {
            char bytes[256];
            const auto count = ::read(output[0], bytes, sizeof bytes);
            if (count <= 0)
                break;
            said.append(bytes, static_cast<std::size_t>(count));
        }
        ::close(output[0]);
        if (std::sscanf(said.c_str(), "Serving at http://127.0.0.1:%d", &this->port) != 1)
            this->port = 0;
    }

    ~SharedStandIn() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }

    /// The most memory that it has held, in MB.
    double peakMegabytes() const {
        std::ifstream status(fmt::format("/proc/{}/status", _pid));
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmHWM:"))
                return toInt(trim(before(after(line, ":"), "kB"))) / 1024.0;
        }
        return 0;
    }

    int port = 0;

private:
    pid_t _pid = -1;
};

struct Answer {
    int status = 0;
    std::string body;
    milliseconds took{};
};

Answer post(int port, const std::string& path, const std::string& body, const char* type = "application/json",
            const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(PATIENCE_S, 0);
    client.set_write_timeout(PATIENCE_S, 0);
    const auto start = Clock::now();
    const auto result = client.Post(path.c_str(), headers, body, type);
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    return result ? Answer{result->status, result->body, took} : Answer{0, {}, took};
}

Answer batch(int port, const std::string& action, const std::string& authKey,
             const Value& args = Value::map()) {
    const auto command = Value::map({{"action", action}, {"args", args}, {"token", "t"}});
    return post(port, "/tessark/batch/json",
                "batch=" + percentEncode(toJson(
                               Value::map({{"commands", Value::list({command})}, {"authKey", authKey}}))),
                "application/x-www-form-urlencoded");
}

struct Player {
    std::string userId;
    std::string authKey;
    std::string token;
};

Player join(int port, const std::string& accounts) {
    const Value made =
        parseJson(batch(port, "auth.preauth.generateUser", "").body).valueOr({})["data"][0]["result"];
    Player player{made["userId"].toText(), {}, {}};
    const Value record =
        parseJson(platform::readFile(fmt::format("{}/{}.json", accounts, player.userId)).valueOr("{}"))
            .valueOr({});
    player.authKey = record["authKey"].toText();
    const Value session =
        parseJson(post(port, "/social/session",
                       toJson(Value::map(
                           {{"network", 8}, {"gameAccountID", player.userId}, {"authKey", player.authKey}})))
                      .body)
            .valueOr({});
    player.token = session["token"].toText();
    return player;
}

std::string repeated(const std::string& id, std::size_t count) {
    std::string list = "[";
    for (std::size_t index = 0; index < count; ++index)
        list += (index ? ",\"" : "\"") + id + "\"";
    return list + "]";
}

/// One round of the hostile player's abuse of that kind; the calls that it made.
int abuse(int kind, int port, const Player& hostile, const std::string& accounts) {
    switch (kind) {
    case 1:
        post(port, "/social/reply",
             fmt::format(R"({{"token": "{}", "reply": 0, "ids": {}}})", hostile.token,
                         repeated("5001", 100'000)));
        post(port, "/social/users",
             fmt::format(R"({{"token": "{}", "ids": {}}})", hostile.token, repeated("p2", 1'000'000)));
        batch(port, "player.neighbors.get", hostile.authKey,
              Value::map({{"gameAccountIds", Value(Strings(100, hostile.userId))}}));
        return 3;
    case 2:
        post(port, "/social/send",
             fmt::format(R"({{"token": "{}", "request": {{"type": 4, "message": "hi", "recipients": {}}}}})",
                         hostile.token, repeated("p2", 200'000)));
        post(port, "/social/send",
             fmt::format(R"({{"token": "{}", "request": {{"type": 257, "recipients": ["p2"]}}}})",
                         hostile.token));
        return 2;
    case 3: {
        const Value configs =
            parseJson(platform::readFile(accounts + "/installation/config-games.json").valueOr("{}"))
                .valueOr({})["configs"];
        const std::string credentials = platform::base64Encode(configs["tapJoyAppID-ios"].toText() + ":" +
                                                               configs["tapJoySecret-ios"].toText());
        for (int report = 0; report < 50; ++report)
            post(port, "/offers/complete",
                 toJson(Value::map(
                     {{"userId", fmt::format("{:04}", report) + std::string(100, '/')}, {"offer", "film"}})),
                 "application/json", {{"Authorization", "Basic " + credentials}});
        return 50;
    }
    case 4: {
        Value calls = Value::list();
        for (int seq = 1; seq <= 1001; ++seq)
            calls.push(Value::map({{"function", "RWT.flashDataInterface.call"},
                                   {"arguments", Value::list({"RWT.data.getViewer"})},
                                   {"seq", seq}}));
        post(port, "/page/exchange",
             toJson(Value::map(
                 {{"authKey", hostile.authKey}, {"session", "hostile"}, {"calls", calls}, {"after", 0}})));
        return 1;
    }
    case 5:
        for (const std::size_t bytes : {6u << 20, 24u << 20})
            batch(port, "sync.player", hostile.authKey,
                  Value::map({{"playerJson", R"({"scalars": {"LEVEL": 3}})"}, {"place1Json", std::string(bytes, 'x')}}));
        return 2;
    case 6: {
        const auto many = [&](const std::string& command, int count) {
            std::string commands;
            for (int index = 0; index < count; ++index)
                commands += (index ? "," : "") + command;
            return "batch=" + percentEncode(fmt::format(R"({{"authKey": "{}", "commands": [{}]}})",
                                                        hostile.authKey, commands));
        };
        const std::string logins = many(R"({"action": "player.login", "token": "t"})", 100'000);
        const std::string neighbours = many(
            fmt::format(
                R"({{"action": "player.neighbors.get", "token": "t", "args": {{"gameAccountIds": {}}}}})",
                repeated(hostile.userId, 1000)),
            100);
        for (const auto* form : {&logins, &neighbours})
            post(port, "/tessark/batch/json", *form, "application/x-www-form-urlencoded");
        return 2;
    }
    default:
        std::this_thread::sleep_for(milliseconds(200));
        return 0;
    }
}

void standInHostilePlayer(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto folder =
        std::filesystem::temp_directory_path() / fmt::format("mirel-bench-hostile-{}", ::getpid());
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        const std::string accounts = folder.string();
        SharedStandIn standIn(accounts);
        if (standIn.port == 0) {
            state.SkipWithError("the stand-in did not start");
            break;
        }
        const int port = standIn.port;
        const Player hostile = join(port, accounts);
        std::vector<Player> players;
        for (int index = 0; index < ORDINARY; ++index)
            players.push_back(join(port, accounts));
        if (kind == 1) {
            // A large snapshot, which the neighbours' levels read.
            const std::string player = toJson(
                Value::map({{"scalars", Value::map({{"LEVEL", 7}})}, {"pad", std::string(6 << 20, 'x')}}));
            batch(port, "sync.player", hostile.authKey,
                  Value::map({{"playerJson", player}, {"place1Json", "{}"}}));
        }

        std::atomic<bool> playing = true;
        std::mutex lock;
        milliseconds slowest{0};
        int answered = 0;
        int unanswered = 0;
        std::vector<std::thread> ordinary;
        for (int thread = 0; thread < ORDINARY_THREADS; ++thread) {
            ordinary.emplace_back([&, thread] {
                for (int round = 0; playing; ++round) {
                    const Player& player = players[(thread + round * ORDINARY_THREADS) % ORDINARY];
                    Answer answer;
                    switch (round % 3) {
                    case 0:
                        answer = batch(port, "player.login", player.authKey);
                        break;
                    case 1:
                        answer =
                            post(port, "/social/requests", toJson(Value::map({{"token", player.token}})));
                        break;
                    default:
                        answer = post(port, "/page/exchange",
                                      toJson(Value::map({{"authKey", player.authKey},
                                                         {"session", player.userId},
                                                         {"calls", Value::list()},
                                                         {"after", 0}})));
                    }
                    {
                        const std::lock_guard guard(lock);
                        slowest = std::max(slowest, answer.took);
                        (answer.status == 200 ? answered : unanswered) += 1;
                    }
                    std::this_thread::sleep_for(PACE);
                }
            });
        }
        int hostileCalls = 0;
        for (const auto start = Clock::now(); Clock::now() - start < PLAYING;)
            hostileCalls += abuse(kind, port, hostile, accounts);
        playing = false;
        for (auto& thread : ordinary)
            thread.join();

        state.counters["ordinary_answered"] = answered;
        state.counters["ordinary_unanswered"] = unanswered;
        state.counters["ordinary_slowest_ms"] = static_cast<double>(slowest.count());
        state.counters["hostile_calls"] = hostileCalls;
        state.counters["standin_peak_mb"] = standIn.peakMegabytes();
        state.counters["social_json_kb"] =
            static_cast<double>(platform::readFile(accounts + "/social.json").valueOr("").size()) / 1024;
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK(standInHostilePlayer)
    ->DenseRange(0, 6)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace mirel
