/*
 * Turns an address into a decoded resource and tells those who wait for it. A request resolves its
 * name and looks in `_fetchers` by key; it joins the fetcher found there or makes a new one, which
 * requests the bytes, retries, decodes them by its `Kind` and completes its result. `forget` takes
 * a fetcher out of the map, at once for an unshared load or by a timer for a shared one, and frees
 * it only at the frame's end. Loads that make an object from a movie wait on a shared movie fetch
 * and complete after it.
 */
#include "loading/XResourceLoader.h"

#include "foundation/Log.h"
#include "loading/WebLoader.h"
#include "platform/Audio.h"
#include "platform/ImageCodec.h"
#include "platform/Time.h"
#include "platform/Xml.h"
#include "platform/display/BitmapData.h"
#include "platform/movie/MovieLibrary.h"

#include <fmt/format.h>

#include <span>

namespace mirel::loading {
namespace {

using Decoded = Result<XResource::Data>;

// `_retries` indexes this list, so its length is also the number of retries. Three requests that
// each stall for 15 s take 45 + 3 + 8 = 56 s.
constexpr Millis RETRY_WAITS[] = {3s, 8s};

/// A content file's server that has said nothing for so long has lost the request. With the retries, a file
/// that never comes is told to the player within a minute; a game server, which may take its time to answer,
/// keeps the longer limit of every request.
constexpr std::chrono::seconds STALL_LIMIT = 15s;

/// How long a failure goes on answering requests for its address.
constexpr Millis FAILURE_KEPT = 1s;

/// A sound that has not been started for so long, and is not heard, is let go with its bytes; the next
/// request fetches it again from the device's cache.
constexpr Millis SOUND_KEPT_UNPLAYED = 60s;

/// What every load has: a result, and those who wait for it.
class Load : public Tracked, public IStatus {
public:
    explicit Load(std::string url) : _result(std::move(url)) {}

    void addCompleteCallback(ResourceCallback callback) override {
        _result.addCompleteCallback(std::move(callback));
    }
    void removeCompleteCallback(const ResourceCallback& callback) override {
        _result.removeCompleteCallback(callback);
    }
    std::shared_ptr<platform::Sound> getSound() const override { return nullptr; }

    XResource& result() { return _result; }

private:
    XResource _result;
};

/// The making of one object from a movie that several loads may share.
class Instantiation : public Load {
public:
    Instantiation(std::string url, const IStatus* library) : Load(std::move(url)), _library(library) {}

    // The library's fetcher may go before this load does, hence the weak reference. Without one,
    // as when the symbol was known already, both counts are 0.
    std::size_t bytesLoaded() const override { return _library ? _library->bytesLoaded() : 0; }
    std::size_t bytesTotal() const override { return _library ? _library->bytesTotal() : 0; }

    // Passes on the movie's own message and code, so the caller learns why the movie failed.
    void failLike(const XResource& library) {
        result().setComplete({}, false, library.errorMessage(), library.errorCode());
    }
    void succeed(std::shared_ptr<display::DisplayObject> object) {
        result().setComplete(std::move(object), true);
    }

    void createClass(const std::string& className) {
        const auto& library = display::MovieLibrary::instance();
        // The clip is tried first; `has` only picks the code afterwards. A known name that gives
        // no clip is NOT_A_CLASS, an unknown one NO_SUCH_CLASS.
        if (auto clip = library.createClip(className))
            return succeed(std::move(clip));

        Log::error(fmt::format("The class {} cannot be made from {}", className, result().url()));
        const int code = library.has(className) ? XResource::NOT_A_CLASS : XResource::NO_SUCH_CLASS;
        result().setComplete({}, false, "class does not exist", code);
    }

private:
    Weak<const IStatus> _library;
};

} // namespace

/// How one kind of resource is fetched and decoded.
struct XResourceLoader::Kind {
    // Begins the key of a shared load, so it must differ between kinds: the same address may be
    // held as a file and as an image at once.
    const char* name;
    Decoded (*decode)(std::string bytes, Fetcher& fetcher);
    /// What of the decoding another thread may do, as soon as the bytes are read, and `decode` then takes.
    std::shared_ptr<void> (*decodeAhead)(std::string_view bytes) = nullptr;
    // Empty for a kind that fails on its first error. The span does not own the waits, so they
    // must outlive the kind.
    std::span<const Millis> retryWaits;

    /// How long a shared result stays in memory; for good when absent.
    std::optional<Millis> keptFor;
};

/// One fetch of an address, through its retries to the decoded result.
class Fetcher : public Load {
public:
    using Kind = XResourceLoader::Kind;
    // Kinds are told apart by their address, as in `&_kind == &IMAGE`; a copy of one would not be
    // recognised.
    static const Kind TEXT, XML, BINARY, IMAGE, SOUND, MOVIE;

    // A sound load makes its Sound here, before there are bytes, so `getSound` has it from the
    // start and `decodeSound` later fills that same object.
    Fetcher(const Kind& kind, const std::string& url, std::string key, bool shared, LoadPriority priority)
        : Load(url), _kind(kind), _key(std::move(key)), _shared(shared), _priority(priority),
          _sound(&kind == &SOUND ? std::make_shared<platform::Sound>(url) : nullptr) {}

    const std::string& key() const { return _key; }
    bool isImage() const { return &_kind == &IMAGE; }
    // Each retry replaces `_request`, so the counts begin again with it. A reused picture has no
    // request and shows 0.
    std::size_t bytesLoaded() const override { return _request ? _request->bytesLoaded() : 0; }
    std::size_t bytesTotal() const override { return _request ? _request->bytesTotal() : 0; }
    std::shared_ptr<platform::Sound> getSound() const override { return _sound; }

    // Runs for the first attempt and again for each retry, with a new WebLoader and the priority
    // as raised by then.
    void request() {
        const auto type = &_kind == &TEXT || &_kind == &XML ? ResourceType::TEXT : ResourceType::BINARY;
        platform::HttpRequest fetch(result().url());
        fetch.stallLimit = STALL_LIMIT;
        if (_kind.decodeAhead)
            fetch.workOnBody = _kind.decodeAhead;
        _request = create<WebLoader>(std::move(fetch), 0, type, _priority, XResourceLoader::persistentCache());
        _request->addCompleteCallback({this, &Fetcher::onReply});
    }

    /// One of those who shared the picture has disposed of its pixels.
    bool spent() {
        const auto bitmap = result().bitmapData();
        // Success is asked for because a failed load may carry the domain's `failBitmap`, whose
        // size says nothing about this address.
        return result().success() && bitmap && bitmap->width() == 0;
    }

    /// Ends at once with a picture that an earlier fetch of the address gave.
    void reuse(std::shared_ptr<display::BitmapData> picture) {
        // Begins a new hold of 25 s. The result is complete before `fetch` returns, so the
        // caller's callback runs as soon as it is added.
        forgetAfter(_kind.keptFor);
        result().setComplete(std::move(picture), true);
    }

    /// The picture that it gave, when it was a shared one.
    std::shared_ptr<display::BitmapData> sharedPicture() {
        return _shared && isImage() && result().success() ? result().bitmapData() : nullptr;
    }

    /// What `Kind::decodeAhead` made of the bytes being decoded, if it was begun for them.
    template <class Made>
    std::shared_ptr<Made> decodedAhead() {
        // Taking the future out lets the work be used once. `get` waits if the other thread is
        // still busy. `Made` must be the very type that `decodeAhead` made, for the cast does not
        // check it.
        const auto ahead = std::exchange(_decodedAhead, {});
        return ahead.valid() ? std::static_pointer_cast<Made>(ahead.get()) : nullptr;
    }

    // Never lowers the priority: a less urgent request that joins does not slow those already
    // waiting. The field keeps the value for later retries.
    void raisePriority(LoadPriority priority) {
        _priority = std::max(_priority, priority);
        if (_request)
            _request->raisePriority(_priority);
    }

private:
    void onReply(WebLoader& loader) {
        auto& response = loader.response();
        if (response.success) {
            _decodedAhead = std::move(response.bodyWork);
            return decode(std::move(response.body));
        }
        // With the two waits, the first failure waits 3 s, the second 8 s, and the third finds
        // `_retries` at 2 and ends the load. For an image the list is empty, 0 equals 0, and the
        // first failure is final.
        if (response.error->fatal || _retries == _kind.retryWaits.size())
            return fail(response.error->message, response.error->code);
        platform::setTimeout({this, &Fetcher::request}, _kind.retryWaits[_retries++]);
    }

    void decode(std::string bytes) {
        auto decoded = _kind.decode(std::move(bytes), *this);
        if (!decoded) {
            // The decoder's own message goes to the log alone; listeners get a general text and
            // DECODE_FAILED. The address is cut at "?" to keep its query out of the log.
            Log::warn(fmt::format("Cannot decode {}: {}", before(result().url(), "?"), decoded.error()));
            return fail("failed to decompress", XResource::DECODE_FAILED);
        }
        if (_sound) {
            // Arrival counts like a start, so a sound that nobody has played yet gets its full 60
            // s.
            _arrivedMs = platform::Time::uptimeMs();
            forgetWhenUnplayed();
        } else {
            forgetAfter(_kind.keptFor);
        }
        // An unshared fetcher has left the map by now, and lives through the callbacks because
        // `forget` releases it only at the frame's end.
        result().setComplete(std::move(*decoded), true);
    }

    void fail(const std::string& message, int code) {
        Log::warn(
            fmt::format("Failed to load the {} '{}': {}", _kind.name, before(result().url(), "?"), message));
        // The Sound was handed out before its bytes came, so it must learn of the failure as well
        // as the result.
        if (_sound)
            _sound->fail();
        // Stays empty for the other kinds. A failed image gives the one `failBitmap` of the
        // domain, null if none was set, while `success` remains false.
        XResource::Data substitute;
        if (&_kind == &IMAGE)
            substitute = XResourceLoader::getDefaultDomain().failBitmap;
        // Applies to each kind, also to movies and sounds, which are otherwise held longer: after
        // the second a new request tries the address again.
        forgetAfter(FAILURE_KEPT);
        result().setComplete(std::move(substitute), false, message, code);
    }

    // An unshared load is forgotten at once whatever the time. A shared one without a time gets no
    // timer and stays, as a loaded movie does.
    void forgetAfter(std::optional<Millis> time) {
        const auto forget = [this] { XResourceLoader::instance().forget(*this); };
        if (!_shared)
            forget();
        else if (time)
            platform::setTimeout({this, forget}, *time);
    }

    /// Looks again when the sound will have gone unstarted for long enough, counted from its last start.
    void forgetWhenUnplayed() {
        // A sound that arrived at 10 s and was started at 40 s is looked at when 70 s is reached;
        // 30 s are left, so the next look is at 100 s.
        const double since = std::max(_arrivedMs, _sound->lastStartMs());
        const Millis left = SOUND_KEPT_UNPLAYED - Millis(platform::Time::uptimeMs() - since);
        if (left > 0ms)
            platform::setTimeout({this, &Fetcher::forgetWhenUnplayed}, left);
        else if (_sound->playing())
            platform::setTimeout({this, &Fetcher::forgetWhenUnplayed}, SOUND_KEPT_UNPLAYED);
        else
            XResourceLoader::instance().forget(*this);
    }

    const Kind& _kind;
    std::string _key;
    bool _shared;
    LoadPriority _priority;
    std::shared_ptr<platform::Sound> _sound;
    std::shared_ptr<WebLoader> _request;
    std::shared_future<std::shared_ptr<void>> _decodedAhead;
    std::size_t _retries = 0;
    double _arrivedMs = 0;
};

namespace {

Decoded decodeBinary(std::string bytes, Fetcher&) {
    return std::make_shared<const std::string>(std::move(bytes));
}

Decoded decodeText(std::string bytes, Fetcher& fetcher) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xef\xbb\xbf";
    // The mark is no part of the text; left in, it would stand before the first character and
    // spoil comparisons and parsing.
    if (bytes.starts_with(BYTE_ORDER_MARK))
        bytes.erase(0, BYTE_ORDER_MARK.size());
    return decodeBinary(validUtf8(bytes), fetcher);
}

Decoded decodeXml(std::string bytes, Fetcher&) {
    auto root = platform::parseXml(bytes);
    return root ? Decoded(std::make_shared<const platform::XmlNode>(std::move(*root))) : root.failure();
}

using DecodedImage = Result<platform::PixelBuffer>;

/// The pixels alone: the picture that holds them is made where it is delivered, in the order of deliveries.
std::shared_ptr<void> decodeImageAhead(std::string_view bytes) {
    // An error is wrapped as well as pixels, so `decodeImage` reports it without decoding the
    // bytes a second time.
    return std::make_shared<DecodedImage>(platform::decodeImage(bytes));
}

Decoded decodeImage(std::string bytes, Fetcher& fetcher) {
    const auto ahead = fetcher.decodedAhead<DecodedImage>();
    // Moving out empties the shared object, which is allowed because `decodedAhead` gives it out
    // once. Without work done ahead, the bytes are decoded here.
    auto image = ahead ? std::move(*ahead) : platform::decodeImage(bytes);
    if (!image)
        return image.failure();
    return Decoded(std::make_shared<display::BitmapData>(std::move(*image)));
}

// The result is the Sound that `getSound` has already given out, so early holders and later
// listeners have the same object.
Decoded decodeSound(std::string bytes, Fetcher& fetcher) {
    const auto loaded = fetcher.getSound()->load(std::move(bytes));
    return loaded ? Decoded(fetcher.getSound()) : loaded.failure();
}

Decoded decodeMovie(std::string bytes, Fetcher& fetcher) {
    // The ending decides, and its case counts. A drawing becomes a movie by itself, while other
    // movies go through the MovieLibrary that `createClass` asks for symbols.
    const bool isDrawing = fetcher.result().url().ends_with(".svg");
    const auto movie =
        isDrawing ? display::Movie::fromSvg(bytes) : display::MovieLibrary::instance().load(bytes);
    return movie ? Decoded(*movie) : movie.failure();
}

// The callback is added after the fetch has begun; if the result is complete by then, it runs
// before the load method returns.
XResourceLoader::Status notifying(XResourceLoader::Status status, ResourceCallback onComplete) {
    status->addCompleteCallback(std::move(onComplete));
    return status;
}

/// Runs `make` once the library is there.
template <class Make>
std::shared_ptr<Instantiation> instantiateFrom(Fetcher& library, Make make) {
    // Each request gets its own Instantiation on the shared movie, so no two callers receive the
    // same object.
    const auto load = create<Instantiation>(library.result().url(), &library);
    // The callback holds `load`, which therefore lives until the movie is complete even when the
    // caller drops the handle.
    library.addCompleteCallback(ResourceCallback::unowned([load, make](const XResource& loaded) {
        if (loaded.success())
            make(*load, *loaded.movie());
        else
            load->failLike(loaded);
    }));
    return load;
}

} // namespace

constinit const Fetcher::Kind Fetcher::TEXT{"text", decodeText};
constinit const Fetcher::Kind Fetcher::XML{"XML", decodeXml};
constinit const Fetcher::Kind Fetcher::BINARY{"file", decodeBinary, nullptr, RETRY_WAITS, 1s};
// Has no waits, so a failed picture is not asked for again by itself. Its pixels may be decoded
// ahead on another thread.
constinit const Fetcher::Kind Fetcher::IMAGE{"image", decodeImage, decodeImageAhead, {}, 25s};
// Has no `keptFor`, since `forgetWhenUnplayed` decides when a sound goes.
constinit const Fetcher::Kind Fetcher::SOUND{"sound", decodeSound, nullptr, RETRY_WAITS};
constinit const Fetcher::Kind Fetcher::MOVIE{"movie", decodeMovie, nullptr, RETRY_WAITS};

std::string XResourceDomain::resolveToString(const std::string& name) const {
    return _resolver && !name.empty() ? _resolver->resolve(name) : name;
}

XResourceLoader::Status XResourceLoader::loadText(const std::string& address, ResourceCallback onComplete,
                                                  LoadPriority priority) {
    // Never shared: two requests for one address are two fetches, and nothing is kept after the
    // callbacks.
    return notifying(fetch(Fetcher::TEXT, address, priority, false), std::move(onComplete));
}

XResourceLoader::Status XResourceLoader::loadXML(const std::string& address, ResourceCallback onComplete,
                                                 LoadPriority priority) {
    return notifying(fetch(Fetcher::XML, address, priority, false), std::move(onComplete));
}

XResourceLoader::Status XResourceLoader::loadBinary(const std::string& address, ResourceCallback onComplete,
                                                    LoadPriority priority, bool cache) {
    return notifying(fetch(Fetcher::BINARY, address, priority, cache), std::move(onComplete));
}

XResourceLoader::Status XResourceLoader::loadImage(const std::string& address, ResourceCallback onComplete,
                                                   LoadPriority priority, bool cache) {
    return notifying(fetch(Fetcher::IMAGE, address, priority, cache), std::move(onComplete));
}

std::size_t XResourceLoader::imagesOnTheWay() const {
    // Finished fetchers stay in the map for a while and must be left out. Unshared loads are
    // counted too, since they are held there under their numbers.
    return std::ranges::count_if(_fetchers, [](const auto& entry) {
        return entry.second->isImage() && !entry.second->result().complete();
    });
}

XResourceLoader::Status XResourceLoader::loadSound(const std::string& address, ResourceCallback onComplete,
                                                   LoadPriority priority) {
    return notifying(fetch(Fetcher::SOUND, address, priority, true), std::move(onComplete));
}

XResourceLoader::Status XResourceLoader::loadLibrary(const std::string& address, ResourceCallback onComplete,
                                                     LoadPriority priority) {
    return notifying(fetch(Fetcher::MOVIE, address, priority, true), std::move(onComplete));
}

XResourceLoader::Status XResourceLoader::loadMovie(const std::string& address, ResourceCallback onComplete,
                                                   LoadPriority priority) {
    const auto makeRoot = [](Instantiation& load, const display::Movie& movie) {
        load.succeed(movie.createRoot());
    };
    return notifying(instantiateFrom(*fetch(Fetcher::MOVIE, address, priority, true), makeRoot),
                     std::move(onComplete));
}

XResourceLoader::Status XResourceLoader::loadClassInstance(const std::string& address,
                                                           const std::string& className,
                                                           ResourceCallback onComplete,
                                                           LoadPriority priority) {
    if (display::MovieLibrary::instance().has(className)) {
        // No fetch is made, so the address serves only as the result's `url` and in the log.
        const auto load = create<Instantiation>(_domain.resolveToString(address), nullptr);
        load->createClass(className);
        return notifying(load, std::move(onComplete));
    }
    // The name is captured by value, because this may run long after the caller's string has gone.
    const auto makeClass = [className](Instantiation& load, const display::Movie&) {
        load.createClass(className);
    };
    return notifying(instantiateFrom(*fetch(Fetcher::MOVIE, address, priority, true), makeClass),
                     std::move(onComplete));
}

std::shared_ptr<Fetcher> XResourceLoader::fetch(const Kind& kind, const std::string& address,
                                                LoadPriority priority, bool shared) {
    const auto url = _domain.resolveToString(address);
    // A shared key looks like "image pics/a.png", an unshared one like "17". Kind names begin with
    // a letter, so the two never meet.
    const auto key = shared ? fmt::format("{} {}", kind.name, url) : std::to_string(++_unsharedCount);
    if (const auto running = _fetchers.find(key); running != _fetchers.end() && !running->second->spent()) {
        running->second->raisePriority(priority);
        return running->second;
    }
    const auto fetcher = create<Fetcher>(kind, url, key, shared, priority);
    // The fetcher must be in the map before it starts, for `forget` looks for it there. What it
    // replaces, null or a spent one, is released at the frame's end.
    releaseAtFrameEnd(std::exchange(_fetchers[key], fetcher));
    if (auto picture = shared && &kind == &Fetcher::IMAGE ? takeStillShown(key) : nullptr)
        fetcher->reuse(std::move(picture));
    else
        fetcher->request();
    return fetcher;
}

void XResourceLoader::letGoOfFile(const std::string& address) {
    const auto held = _fetchers.find(fmt::format("{} {}", Fetcher::BINARY.name, _domain.resolveToString(address)));
    // A fetch still running is left alone, since others wait for it.
    if (held != _fetchers.end() && held->second->result().complete())
        forget(*held->second);
}

void XResourceLoader::forget(const Fetcher& fetcher) {
    const auto held = _fetchers.find(fetcher.key());
    // The timer of a fetcher that was replaced finds a newer one under its key, and must not
    // remove that.
    if (held == _fetchers.end() || held->second.get() != &fetcher)
        return;
    // Clears the entries whose pictures are gone, so the map does not grow with each address ever
    // shown.
    std::erase_if(_letGoPictures, [](const auto& entry) { return entry.second.expired(); });
    if (auto picture = held->second->sharedPicture())
        _letGoPictures[fetcher.key()] = picture;
    // The caller may be a method of this very fetcher that goes on to use its members, so it must
    // not be destroyed here.
    releaseAtFrameEnd(std::move(_fetchers.extract(held).mapped()));
}

std::shared_ptr<display::BitmapData> XResourceLoader::takeStillShown(const std::string& key) {
    const auto found = _letGoPictures.find(key);
    if (found == _letGoPictures.end())
        return nullptr;
    auto picture = found->second.lock();
    // The entry goes in either case: a usable picture is held by the new fetcher from now on, and
    // a dead one is of no use.
    _letGoPictures.erase(found);
    return picture && picture->width() > 0 ? picture : nullptr;
}

} // namespace mirel::loading
