#pragma once

#include "base/Callback.h"
#include "base/Instances.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirel::platform {

/// What a caller makes of a body once it has it, such as a picture decoded from its bytes, as work that another
/// thread may do.
using BodyWork = std::function<std::shared_ptr<void>(std::string_view body)>;

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    /// "http://" or "https://"; "file://" and an absolute path; or the name of one of the application's
    /// files.
    std::string url;
    std::string method = "GET";
    std::string contentType;
    std::string body;

    /// Form variables. A GET carries them in its query, any other method in place of `body`.
    HttpFields variables;
    HttpFields headers;

    /// Basic authentication, when there is a user. Never sent on to another host.
    std::string user;
    std::string password;

    /// How long the server may send nothing, once connected, before the request fails. A slow answer that
    /// keeps coming is never cut.
    std::chrono::seconds stallLimit{60};

    /// Begun on a thread of its own as soon as a file's body is read, when the body is large enough to be
    /// worth one, so that it is done, or under way, when the answer is delivered in a later frame.
    BodyWork workOnBody;

    HttpRequest() = default;
    HttpRequest(std::string address) : url(std::move(address)) {}
    HttpRequest(const char* address) : url(address) {}
};

struct HttpResponse {
    int status = 0; ///< 0 when no server answered
    std::string url;
    HttpFields headers; ///< names in lower case
    std::string body;

    /// Why the request failed: no connection, a cut-off body, a status outside 200 to 299. Never holds the
    /// address, which may hold secrets.
    std::string error;

    /// What the request's `workOnBody` made of this body, when it was begun.
    std::shared_future<std::shared_ptr<void>> bodyWork;

    bool ok() const { return error.empty(); }
};

/// A request under way. Destroying it cancels the request, and no callback runs afterwards.
class HttpTransfer {
public:
    ~HttpTransfer();

    std::size_t bytesLoaded() const;

    /// 0 while unknown.
    std::size_t bytesTotal() const;

    /// Runs in each frame in which more of the body has arrived.
    void setProgressCallback(Callback<void()> onProgress);

private:
    friend class Http;
    struct State;

    explicit HttpTransfer(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
};

/// The HTTP client. It never blocks a frame and answers on a later frame, never inside `start`. Answers that
/// are there in the same frame are delivered in the order of their requests.
class Http : public Tracked, public Singleton<Http> {
public:
    Http();

    [[nodiscard]] std::unique_ptr<HttpTransfer> start(HttpRequest request,
                                                      Callback<void(HttpResponse&)> onComplete);

    /// For runs on a stepped clock: blocks until every transfer has its answer, so that the next frame
    /// delivers them all. A transfer that outlasts `patience` (real time) is not waited for again.
    void waitUntilAnswered(std::chrono::milliseconds patience = std::chrono::seconds(10));
    /// Waits again for the transfers that outlasted their patience, once what held them back is gone.
    void awaitSlowTransfers();
    /// For a main loop with time to spare before its next frame: waits, until `deadline` at the latest, for
    /// the network, and moves the transfers on, so that an answer that comes meanwhile is delivered in the
    /// next frame rather than the one after. Answers false at once when no transfer awaits its answer.
    bool moveTransfersOn(std::chrono::steady_clock::time_point deadline);

    /// True when no transfer is waiting to be answered or delivered.
    bool idle() const;
    /// True when a transfer has its answer, which the next frame delivers.
    bool hasAnswerToDeliver() const;

private:
    void onCreated() override;
    void advance();
    void deliver();

    std::shared_ptr<void> _multi;
    std::vector<std::weak_ptr<HttpTransfer::State>> _transfers;
};

/// As "application/x-www-form-urlencoded".
std::string encodeForm(const HttpFields& variables);

/// True for "http://" and "https://" addresses.
bool isWebAddress(std::string_view url);

/// Escapes a path for use in an address.
std::string encodePath(std::string_view path);

/// The address under which `Http` reads the file at an absolute path.
std::string fileAddress(std::string_view path);

} // namespace mirel::platform
