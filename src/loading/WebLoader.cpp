/*
 * Takes one web request from creation to its completion. Creation hands the loader to the queue,
 * which later calls start; that reads the cached copy of a listed file or goes to the network. A
 * reply passes through accept, an error through fail, and both end in finish, which frees the
 * queue's place, records the request and runs the callbacks. The time-out is started once, so a
 * cache read and the fetch that may follow share it.
 */
#include "loading/WebLoader.h"

#include "foundation/Log.h"
#include "loading/AssetCache.h"
#include "loading/LoadingQueue.h"
#include "loading/WebRecord.h"
#include "platform/FrameLoop.h"

#include <fmt/format.h>

namespace mirel::loading {
namespace {

LoadPriority defaultPriority(ResourceType type) {
    switch (type) {
    case ResourceType::JSON:
        return LoadPriority::CONCURRENT;
    case ResourceType::BINARY:
        return LoadPriority::ON_DEMAND_500;
    case ResourceType::TEXT:
        break;
    }
    return LoadPriority::LAZY_400;
}

} // namespace

WebLoader::WebLoader(platform::HttpRequest request, int timeoutMs, ResourceType type,
                     std::optional<LoadPriority> priority, AssetCache* cache)
    : _request(std::move(request)), _timeoutMs(timeoutMs), _type(type),
      _priority(priority.value_or(defaultPriority(type))), _cache(cache),
      _timeout({this, &WebLoader::onTimeout}, Millis(timeoutMs), 1) {}

WebLoader::~WebLoader() = default;

void WebLoader::onCreated() {
    if (_request.url.empty())
        return fail({"Invalid Request", WebResponseError::INVALID_REQUEST, "Unable to format request", true});
    // From here the queue holds a share of the loader, and it may start the request before this
    // call returns.
    LoadingQueue::instance().add(shared_from_this());
}

void WebLoader::startRecording(std::size_t limit) {
    WebRecord::instance().start(limit);
}

void WebLoader::addCompleteCallback(Callback<void(WebLoader&)> callback) {
    if (_complete)
        callback(*this);
    else if (!contains(_callbacks, callback))
        _callbacks.push_back(std::move(callback));
}

void WebLoader::raisePriority(LoadPriority priority) {
    if (priority <= _priority)
        return;
    // Set first, because the queue finds the new place by this value.
    _priority = priority;
    LoadingQueue::instance().reorder(*this);
}

std::size_t WebLoader::bytesLoaded() const {
    return _transfer ? _transfer->bytesLoaded() : _replySize;
}

std::size_t WebLoader::bytesTotal() const {
    return _transfer ? _transfer->bytesTotal() : _replySize;
}

const ManifestFile* WebLoader::contentFile() const {
    return _cache ? _cache->fileAt(_request.url) : nullptr;
}

void WebLoader::start() {
    if (_timeoutMs > 0)
        _timeout.start();
    const auto* file = contentFile();
    if (file && _cache->isCached(file->path)) {
        platform::HttpRequest copy(_cache->getCachedURN(file->path));
        // The cache read takes over only the work on the body; its address is that of the cached
        // copy.
        copy.workOnBody = _request.workOnBody;
        _transfer = platform::Http::instance().start(std::move(copy), {this, &WebLoader::onCacheRead});
    } else {
        fetch();
    }
}

void WebLoader::fetch() {
    _transfer = platform::Http::instance().start(_request, {this, &WebLoader::onReply});
}

void WebLoader::onCacheRead(platform::HttpResponse& reply) {
    const auto* file = contentFile();
    // The file is looked up anew and the bytes are hashed, so a damaged copy is evicted and
    // fetched again rather than delivered.
    if (file && reply.ok() && contentHash(reply.body) == file->hash) {
        _response.bodyWork = std::move(reply.bodyWork);
        return accept(std::move(reply.body));
    }

    if (file) {
        Log::warn(fmt::format("The cached copy of {} is damaged; fetching it again", file->path));
        _cache->evict(*file);
    }
    fetch();
}

void WebLoader::onReply(platform::HttpResponse& reply) {
    if (!reply.ok())
        return fail({"IO Error", WebResponseError::IO_ERROR, reply.error});
    // A listed file reaches accept only once the cache has taken it.
    if (const auto* file = contentFile(); file && !_cache->store(*file, reply.body))
        return fail(
            {"IO Error", WebResponseError::IO_ERROR, "The download does not match the manifest's hash."});
    accept(std::move(reply.body));
}

void WebLoader::onTimeout() {
    fail({"Timeout", WebResponseError::TIMEOUT,
          fmt::format("webrequest exceeded its allowed time: {}ms", _timeoutMs)});
}

void WebLoader::accept(std::string body) {
    _replySize = body.size();
    if (_type != ResourceType::JSON)
        _response.body = std::move(body);
    else if (body.empty())
        return fail({"No Data", WebResponseError::NO_DATA, "Service returned no data."});
    else if (auto parsed = parseJson(body))
        _response.data = std::move(*parsed);
    else
        return fail({"Invalid Response", WebResponseError::NOT_JSON, "Service response was not JSON."});

    _response.success = true;
    // Runs before finish, so the record and the callbacks see the response as the validator left
    // it.
    if (_validator)
        platform::FrameLoop::instance().guarded([this] { _validator->validate(_response); });
    finish();
}

void WebLoader::fail(WebResponseError error) {
    _response.error = std::move(error);
    finish();
}

void WebLoader::finish() {
    // The queue's share may be the last one, and remove gives it up; this one keeps the loader
    // alive through the callbacks.
    const auto self = shared_from_this();
    // Set before the callbacks run, so one added by a callback runs at once instead of joining a
    // list that is no longer read.
    _complete = true;
    _timeout.stop();
    _transfer.reset();
    LoadingQueue::instance().remove(*this);
    if (auto* record = WebRecord::existing())
        record->record(*this);

    for (const auto& callback : std::exchange(_callbacks, {}))
        platform::FrameLoop::instance().guarded([&] { callback(*this); });
}

} // namespace mirel::loading
