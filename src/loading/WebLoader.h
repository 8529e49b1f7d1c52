#pragma once

#include "base/Callback.h"
#include "base/Tracked.h"
#include "loading/LoadPriority.h"
#include "loading/WebResponse.h"
#include "platform/Http.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <vector>

namespace mirel::loading {

class AssetCache;
struct ManifestFile;

enum class ResourceType { TEXT, BINARY, JSON };

/// One web request, never retried. `create<WebLoader>(...)` queues it, and the queue keeps it until it has
/// completed, so a caller that wants no answer need not hold on to it. It never completes inside `create`,
/// unless the request has no address.
class WebLoader : public Tracked, public std::enable_shared_from_this<WebLoader> {
public:
    /// The time-out (0: none) counts from when the request leaves the queue. Without a priority JSON requests
    /// start at once, binary ones on demand and text ones lazily. `cache` serves and keeps the files that the
    /// content manifest lists.
    explicit WebLoader(platform::HttpRequest request, int timeoutMs = 0,
                       ResourceType type = ResourceType::TEXT, std::optional<LoadPriority> priority = {},
                       AssetCache* cache = nullptr);
    ~WebLoader() override;

    /// Records the last `limit` requests for the console's "weblog", unless recording has been switched off.
    static void startRecording(std::size_t limit = 40);

    /// The validator must outlive the request.
    void setValidator(IValidateResults* validator) { _validator = validator; }

    /// Callbacks run once, in the order they were added; after completion, at once.
    void addCompleteCallback(Callback<void(WebLoader&)> callback);

    const platform::HttpRequest& request() const { return _request; }
    ResourceType type() const { return _type; }
    const WebResponse& response() const { return _response; }
    WebResponse& response() { return _response; }
    bool complete() const { return _complete; }

    LoadPriority priority() const { return _priority; }

    /// A priority is never lowered.
    void raisePriority(LoadPriority priority);

    std::size_t bytesLoaded() const;
    std::size_t bytesTotal() const;

private:
    friend class LoadingQueue;

    void onCreated() override;
    const ManifestFile* contentFile() const;
    void start();
    void fetch();
    void onCacheRead(platform::HttpResponse& reply);
    void onReply(platform::HttpResponse& reply);
    void onTimeout();
    void accept(std::string body);
    void fail(WebResponseError error);
    void finish();

    platform::HttpRequest _request;
    int _timeoutMs;
    ResourceType _type;
    LoadPriority _priority;
    AssetCache* _cache;
    IValidateResults* _validator = nullptr;
    std::unique_ptr<platform::HttpTransfer> _transfer;
    platform::Timer _timeout;
    std::vector<Callback<void(WebLoader&)>> _callbacks;
    WebResponse _response;
    std::size_t _replySize = 0;
    bool _complete = false;
};

} // namespace mirel::loading
