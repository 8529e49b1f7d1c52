#pragma once

#include "base/Instances.h"
#include "loading/LoadPriority.h"
#include "loading/XResource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mirel::loading {

class AssetCache;
class Fetcher;

/// Turns the names that content uses into addresses.
class IURNResolver {
public:
    virtual ~IURNResolver() = default;
    virtual std::string resolve(const std::string& name) const = 0;
};

/// What the loads of one loader share: how names resolve, and what stands in for a picture that failed.
class XResourceDomain {
public:
    std::shared_ptr<display::BitmapData> failBitmap;

    void setDefaultURNresolver(std::shared_ptr<IURNResolver> resolver) { _resolver = std::move(resolver); }

    /// The name itself while no resolver is installed.
    std::string resolveToString(const std::string& name) const;

private:
    std::shared_ptr<IURNResolver> _resolver;
};

/// Loads typed resources through the request queue and the asset cache. Every load calls its callback, if it
/// has one, exactly once, also on failure; what is in memory already is answered before the call returns.
class XResourceLoader : public Tracked, public Singleton<XResourceLoader> {
public:
    using Status = std::shared_ptr<IStatus>;
    static constexpr LoadPriority DEFAULT_PRIORITY = LoadPriority::ON_DEMAND_500;

    static XResourceLoader& getInstance() { return instance(); }
    static XResourceDomain& getDefaultDomain() { return instance()._domain; }

    /// Null until the shell installs it.
    static AssetCache* persistentCache() { return instance()._persistentCache; }
    static void setPersistentCache(AssetCache* cache) { instance()._persistentCache = cache; }

    Status loadText(const std::string& address, ResourceCallback onComplete,
                    LoadPriority priority = DEFAULT_PRIORITY);
    Status loadXML(const std::string& address, ResourceCallback onComplete,
                   LoadPriority priority = DEFAULT_PRIORITY);

    /// Retries after 3 s and after 8 s. With `cache`, requests for one address share the fetch, and its
    /// outcome for a second.
    Status loadBinary(const std::string& address, ResourceCallback onComplete,
                      LoadPriority priority = DEFAULT_PRIORITY, bool cache = true);
    /// Lets go at once of the bytes that a shared fetch of the file at `address` gave, rather than after its
    /// second: for the last that wanted them, whose own copy then goes with its user. A later request reads
    /// the file again.
    void letGoOfFile(const std::string& address);

    /// With `cache`, requests for one address share the fetch, and its pixels for 25 s; without, the caller
    /// owns the pixels. A failed load carries the domain's `failBitmap`.
    Status loadImage(const std::string& address, ResourceCallback onComplete = {},
                     LoadPriority priority = DEFAULT_PRIORITY, bool cache = true);
    /// The image loads that have not yet ended, in success or failure.
    std::size_t imagesOnTheWay() const;

    /// One sound per address. Retries like `loadBinary`.
    Status loadSound(const std::string& address, ResourceCallback onComplete = {},
                     LoadPriority priority = DEFAULT_PRIORITY);

    /// Makes the symbols that the movie exports creatable by their full names.
    Status loadLibrary(const std::string& address, ResourceCallback onComplete,
                       LoadPriority priority = DEFAULT_PRIORITY);

    /// Like `loadLibrary`, and gives a new instance of the movie's root clip.
    Status loadMovie(const std::string& address, ResourceCallback onComplete,
                     LoadPriority priority = DEFAULT_PRIORITY);

    /// Gives a new instance of an exported symbol, loading the movie first unless the symbol is known.
    Status loadClassInstance(const std::string& address, const std::string& className,
                             ResourceCallback onComplete, LoadPriority priority = DEFAULT_PRIORITY);

private:
    friend class Fetcher;
    struct Kind;

    std::shared_ptr<Fetcher> fetch(const Kind& kind, const std::string& address, LoadPriority priority,
                                   bool shared);
    void forget(const Fetcher& fetcher);
    /// Takes the picture of that key out of those let go: null unless someone still shows it with its pixels.
    std::shared_ptr<display::BitmapData> takeStillShown(const std::string& key);

    XResourceDomain _domain;
    AssetCache* _persistentCache = nullptr;
    std::map<std::string, std::shared_ptr<Fetcher>> _fetchers;
    /// What the shared fetches of pictures that were let go gave, by their keys: a later request for one
    /// that is still shown takes the same pixels instead of a copy.
    std::map<std::string, std::weak_ptr<display::BitmapData>> _letGoPictures;
    std::size_t _unsharedCount = 0;
};

} // namespace mirel::loading
