/*
 * Carries requests to web servers through one curl multi handle, reads other addresses as local
 * files, and hands both kinds of answer to the caller in a later frame. Http::start makes a state
 * that the returned HttpTransfer owns and Http only watches through a weak pointer, so dropping
 * the transfer ends the request. advance lets curl work and stores outcomes without calling the
 * game; deliver, run in the Poll phase, is where the progress and completion callbacks run. Two
 * flags lead a request through: answered once its response is complete, over once it is delivered
 * or cancelled.
 */
#include "platform/Http.h"

#include "base/Text.h"
#include "platform/Application.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>

namespace mirel::platform {
namespace {

constexpr std::string_view FILE_SCHEME = "file://";
// These are long because curl_easy_setopt is variadic: it reads a long, and nothing would convert
// an int on the way.
constexpr long CONNECT_SECONDS = 20;
constexpr long MAX_REDIRECTS = 5;
/// Taken afresh for each request. More room reads a large body in fewer calls, but costs every small answer as
/// much.
constexpr long RECEIVE_BUFFER_BYTES = 64 * 1024;
/// The most room taken at once for a body whose length the server gave, which a server could give falsely.
constexpr std::size_t MAX_RESERVED_BYTES = 16 << 20;
/// A smaller body is worked on where it is delivered: a thread costs about as much as the work.
constexpr std::size_t BODY_WORTH_A_THREAD = 4096;

Result<std::string> readLocal(std::string_view url) {
    if (url.starts_with(FILE_SCHEME))
        return readFile(percentDecode(url.substr(FILE_SCHEME.size())));
    while (url.starts_with("./"))
        url.remove_prefix(2);
    if (!isSafeRelativePath(url) || contains(url, "://"))
        return Failure{"not an address that can be loaded"};
    return readFile(fmt::format("{}/{}", Application::instance().folder(), url));
}

bool isLoopback(std::string_view url) {
    const auto rest = after(url, "://");
    const auto host = rest.substr(0, rest.find_first_of(":/?"));
    return host == "127.0.0.1" || host == "localhost";
}

/// Moves the form variables into the address or the body.
void placeVariables(HttpRequest& request) {
    if (request.variables.empty())
        return;
    // With the variable y=2, a GET for "a?x=1" becomes "a?x=1&y=2", and one for "a" becomes
    // "a?y=2".
    if (request.method == "GET")
        request.url += (contains(request.url, "?") ? "&" : "?") + encodeForm(request.variables);
    else
        request.body = encodeForm(request.variables);
}

} // namespace

struct HttpTransfer::State {
    State() = default;
    // curl holds this object's address for its callbacks, so it must stay where it is; deleting
    // the copy also rules out a move.
    State(const State&) = delete;
    ~State() { detach(); }

    void connect(const HttpRequest& request, std::shared_ptr<void> multiHandle);
    void setHeaders(const HttpRequest& request);
    void finish(CURLcode outcome);
    void detach();

    static std::size_t onBody(char* data, std::size_t, std::size_t size, void* state);
    static std::size_t onHeader(char* data, std::size_t, std::size_t size, void* state);

    // Shared, so that the multi handle outlives the easy handle added to it, even when Http goes
    // first.
    std::shared_ptr<void> multi;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;

    HttpResponse response;
    Callback<void(HttpResponse&)> onComplete;
    Callback<void()> onProgress;
    std::uint64_t startFrame = 0;
    std::size_t loaded = 0;
    std::size_t total = 0;
    std::size_t reported = 0;
    bool answered = false;
    bool over = false; ///< delivered or cancelled
    // Outlasted its patience in waitUntilAnswered, which then stops waiting for it; it is still
    // moved on and delivered.
    bool slow = false;
};

void HttpTransfer::State::connect(const HttpRequest& request, std::shared_ptr<void> multiHandle) {
    multi = std::move(multiHandle);
    easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A redirect that answers any other method is not followed: its 3xx status reaches finish and
    // becomes an error.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.method == "GET" ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, CONNECT_SECONDS);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallLimit.count()));
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_BYTES);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (isLoopback(request.url))
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (!request.user.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
    }
    if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // The size has to be set before the copy, or curl would measure the body up to its first
        // zero byte. curl needs a copy of its own because the request is gone when start returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
    }
    setHeaders(request);
    curl_multi_add_handle(multi.get(), easy);
}

void HttpTransfer::State::setHeaders(const HttpRequest& request) {
    headers = curl_slist_append(headers, "Expect:"); // spares large bodies a round trip
    auto fields = request.headers;
    if (!request.contentType.empty())
        fields.emplace_back("Content-Type", request.contentType);
    for (const auto& [name, value] : fields) {
        auto line = fmt::format("{}: {}", name, value);
        // Without line breaks a value cannot begin another header: the lines "a" and "X: b" in one
        // value become "aX: b".
        std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
        headers = curl_slist_append(headers, line.c_str());
    }
    // curl keeps only a pointer to this list, so the list has to live until detach.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
}

void HttpTransfer::State::finish(CURLcode outcome) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    // A failed transfer counts before its status: a 200 whose body was cut off is still an error.
    // The part of the body that came stays in the response.
    if (outcome != CURLE_OK)
        response.error = curl_easy_strerror(outcome);
    else if (status < 200 || status > 299)
        response.error = fmt::format("HTTP status {}", status);
    answered = true;
    detach();
}

void HttpTransfer::State::detach() {
    // Null for a file request and after an earlier detach, so the destructor can call this again
    // after finish.
    if (!easy)
        return;
    curl_multi_remove_handle(multi.get(), easy);
    curl_easy_cleanup(std::exchange(easy, nullptr));
    curl_slist_free_all(std::exchange(headers, nullptr));
}

std::size_t HttpTransfer::State::onBody(char* data, std::size_t, std::size_t size, void* state) {
    auto& self = *static_cast<State*>(state);
    // Taking fewer bytes than were offered makes curl end the transfer with a write error, which
    // finish then reports.
    if (self.loaded + size > MAX_DECODED_BYTES)
        return 0;
    // Content patches and sheets come in many pieces: growing the body piece by piece copied it again and again.
    if (self.response.body.empty() && self.total > size)
        self.response.body.reserve(std::min(self.total, MAX_RESERVED_BYTES));
    self.response.body.append(data, size);
    self.loaded += size;
    return size;
}

std::size_t HttpTransfer::State::onHeader(char* data, std::size_t, std::size_t size, void* state) {
    auto& self = *static_cast<State*>(state);
    const auto line = validUtf8({data, size});
    if (line.starts_with("HTTP/")) {
        self.response.headers.clear(); // those of a redirect
    } else if (contains(line, ":")) {
        const auto& [name, value] =
            self.response.headers.emplace_back(toLower(before(line, ":")), trim(after(line, ":")));
        if (name == "content-length")
            self.total = toUint(value);
    }
    return size;
}

HttpTransfer::HttpTransfer(std::shared_ptr<State> state) : _state(std::move(state)) {}

HttpTransfer::~HttpTransfer() {
    // Matters when the transfer is dropped inside its own callback: deliver still holds the state
    // and reads this flag. Otherwise the state goes with its last owner, and its destructor
    // detaches it from curl.
    _state->over = true;
}

std::size_t HttpTransfer::bytesLoaded() const {
    return _state->loaded;
}

std::size_t HttpTransfer::bytesTotal() const {
    return _state->total;
}

void HttpTransfer::setProgressCallback(Callback<void()> onProgress) {
    _state->onProgress = std::move(onProgress);
}

Http::Http() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Connected states share this handle, so both cleanups wait for the last of them, and the
    // global one comes after the handle's own.
    _multi = {curl_multi_init(), [](CURLM* multi) {
                  curl_multi_cleanup(multi);
                  curl_global_cleanup();
              }};
}

void Http::onCreated() {
    FrameLoop::instance().add(Phase::Poll, {this, &Http::deliver});
}

std::unique_ptr<HttpTransfer> Http::start(HttpRequest request, Callback<void(HttpResponse&)> onComplete) {
    auto state = std::make_shared<HttpTransfer::State>();
    state->onComplete = std::move(onComplete);
    state->startFrame = FrameLoop::instance().frame();
    // Taken before placeVariables, so the response shows the address without the variables of a
    // GET.
    state->response.url = request.url;

    if (isWebAddress(request.url)) {
        placeVariables(request);
        state->connect(request, _multi);
        advance();
        // A connection on the loopback is made at once: a second turn sends the request now, not after
        // this frame, so that the answer is on its way while the frame is drawn.
        advance();
    } else {
        auto bytes = readLocal(request.url);
        state->response.status = bytes ? 200 : 404;
        state->response.error = bytes.error();
        state->response.body = std::move(bytes).valueOr({});
        state->loaded = state->total = state->response.body.size();
        state->answered = true;
        // The body waits for the next frame; meanwhile another thread works on a copy of it.
        if (bytes && request.workOnBody && state->response.body.size() >= BODY_WORTH_A_THREAD)
            state->response.bodyWork = std::async(std::launch::async, [work = std::move(request.workOnBody),
                                                                      body = state->response.body] {
                                           // The thread has its own body, so the receiver may
                                           // change the response meanwhile. The last copy of the
                                           // future waits in its destructor for this work to end.
                                           return work(body);
                                       }).share();
    }
    _transfers.push_back(state);
    return std::unique_ptr<HttpTransfer>(new HttpTransfer(std::move(state)));
}

void Http::waitUntilAnswered(std::chrono::milliseconds patience) {
    const auto awaited = [](const auto& transfer) {
        const auto state = transfer.lock();
        return state && !state->answered && !state->slow;
    };
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::ranges::any_of(_transfers, awaited) && std::chrono::steady_clock::now() < deadline) {
        // Sleeps up to 5 ms even when curl has no socket to watch, so the loop does not spin, and
        // then looks at the deadline again.
        curl_multi_poll(_multi.get(), nullptr, 0, 5, nullptr);
        advance();
    }
    for (const auto& transfer : _transfers) {
        if (awaited(transfer))
            transfer.lock()->slow = true;
    }
}

void Http::awaitSlowTransfers() {
    for (const auto& transfer : _transfers) {
        if (const auto state = transfer.lock())
            state->slow = false;
    }
}

bool Http::moveTransfersOn(std::chrono::steady_clock::time_point deadline) {
    const auto awaited = [](const auto& transfer) {
        const auto state = transfer.lock();
        return state && !state->answered && state->easy;
    };
    if (!std::ranges::any_of(_transfers, awaited))
        return false;
    using namespace std::chrono;
    // Rounded up, so that 0.3 ms left is a wait of 1 ms rather than a poll that returns at once;
    // only a deadline reached gives 0 or less.
    const auto left = ceil<milliseconds>(deadline - steady_clock::now());
    if (left <= 0ms)
        return false;
    curl_multi_poll(_multi.get(), nullptr, 0, int(left.count()), nullptr);
    advance();
    return true;
}

bool Http::idle() const {
    return std::ranges::all_of(_transfers, [](const auto& transfer) {
        const auto state = transfer.lock();
        return !state || state->over;
    });
}

bool Http::hasAnswerToDeliver() const {
    return std::ranges::any_of(_transfers, [](const auto& transfer) {
        const auto state = transfer.lock();
        return state && state->answered && !state->over;
    });
}

void Http::advance() {
    int count = 0;
    curl_multi_perform(_multi.get(), &count);
    while (const CURLMsg* message = curl_multi_info_read(_multi.get(), &count)) {
        HttpTransfer::State* state = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &state);
        // finish removes the easy handle, which makes the message invalid, so the result is passed
        // by value and the message is not read afterwards.
        state->finish(message->data.result);
    }
}

void Http::deliver() {
    if (idle())
        return _transfers.clear();
    advance();

    auto& loop = FrameLoop::instance();
    // Runs over a copy, as a callback may start a request and so add to the list.
    for (const auto& transfer : std::vector(_transfers)) {
        const auto state = transfer.lock();
        // A request started in frame 7 is passed over while the frame is still 7, even if its
        // answer is there, and can be delivered from frame 8 on.
        if (!state || state->over || state->startFrame == loop.frame())
            continue;
        // However many pieces came since the last frame, this runs once, and before the completion
        // that may follow.
        if (std::exchange(state->reported, state->loaded) != state->loaded)
            loop.guarded(state->onProgress);
        // Set before the call, so that a callback that throws is not run a second time. A progress
        // callback that dropped the transfer has set it already, and then no completion runs.
        if (state->answered && !std::exchange(state->over, true))
            loop.guarded([&] { state->onComplete(state->response); });
    }
    std::erase_if(_transfers,
                  [](const auto& transfer) { return transfer.expired() || transfer.lock()->over; });
}

std::string encodeForm(const HttpFields& variables) {
    Strings pairs;
    // Names and values are escaped before they are joined, so a "&" inside a value arrives as
    // "%26" and does not split the pair.
    for (const auto& [name, value] : variables)
        pairs.push_back(percentEncode(name) + "=" + percentEncode(value));
    return join(pairs, "&");
}

bool isWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

std::string encodePath(std::string_view path) {
    return replaceAll(percentEncode(path), "%2F", "/");
}

std::string fileAddress(std::string_view path) {
    return fmt::format("{}{}", FILE_SCHEME, encodePath(path));
}

} // namespace mirel::platform
