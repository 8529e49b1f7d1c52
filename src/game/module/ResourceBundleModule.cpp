/*
 * Works out which files of a bundle the cache lacks, downloads the required ones together and then
 * the background ones one by one. `loadResourceBundle` lets MissingFiles flatten the bundle and
 * those nested in it into two lists. A ResourceBundleLoader fetches the required list and counts
 * the answers; after the last one the background list joins the module's queue and the caller is
 * called back. That queue is shared by all bundles and feeds itself, each finished load starting
 * the next.
 */
#include "game/module/ResourceBundleModule.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "foundation/Log.h"
#include "loading/CMS.h"
#include "loading/FileManifest.h"
#include "loading/WebConnectionTester.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "platform/Device.h"
#include "services/LoadBITracking.h"

#include <fmt/format.h>

#include <set>

namespace mirel::loading {
namespace {

// The slash put in front lets a folder at the very start match too: "android/a.png" is searched as
// "/android/a.png". A path without a platform folder suits every platform.
bool isForAnotherPlatform(const std::string& path) {
    const auto& device = platform::Device::instance();
    const std::string_view own = device.isAndroid() ? "android" : device.isIOS() ? "ios" : "win";
    return std::ranges::any_of(std::array{"android", "ios", "win"}, [&](std::string_view folder) {
        return folder != own && contains("/" + path, fmt::format("/{}/", folder));
    });
}

/// The files of a bundle that are still to be downloaded, each named once.
class MissingFiles {
public:
    MissingFiles(const ResourceBundleType& bundle, const ResourceBundleCodec& codec,
                 const ManifestFiles& files)
        : _codec(codec), _files(files) {
        // Required files go first: a path named in both lists is then kept as required, because
        // `_named` refuses it the second time.
        addBundle(bundle, required);
        // Goes by index because `addEntries` can append nested bundles to `_bundles` during the
        // loop; their background files then get their turn as well.
        for (std::size_t index = 0; index < _bundles.size(); ++index)
            addEntries(_bundles[index]->backgroundFiles, background);
    }

    Strings required;
    Strings background;

private:
    void addBundle(const ResourceBundleType& bundle, Strings& list) {
        if (contains(_bundles, &bundle))
            return;
        // Noted before its entries are read, so bundles that name each other end the recursion. A
        // nested bundle's required files join the list of the entry that named it, which may be
        // the background one.
        _bundles.push_back(&bundle);
        addEntries(bundle.requiredFiles, list);
    }

    void addEntries(const Strings& entries, Strings& list) {
        for (const auto& entry : entries) {
            if (const auto* nested = _codec.find(entry))
                addBundle(*nested, list);
            else if (!addFiles(toLower(entry), list))
                Log::warn(
                    fmt::format("A resource bundle names '{}', which is no bundle, file or folder", entry));
        }
    }

    bool addFiles(const std::string& name, Strings& list) {
        const auto folder = name.ends_with('/') ? name : name + "/";
        bool found = false;
        for (auto file = _files.lower_bound(name); file != _files.end() && file->first.starts_with(name);
             ++file) {
            const auto& path = file->first;
            // Skips rather than stops, since names that merely share the prefix can sort in
            // between: for "ui/a", the path "ui/a-b.png" comes before "ui/a/c.png".
            if (path != name && !path.starts_with(folder))
                continue;
            found = true;
            // A file that is cached or meant for another platform still counts as found, so its
            // entry brings no warning.
            if (_named.insert(path).second && !isForAnotherPlatform(path) && !CMS::isAssetCached(path))
                list.push_back(path);
        }
        return found;
    }

    const ResourceBundleCodec& _codec;
    const ManifestFiles& _files;
    std::vector<const ResourceBundleType*> _bundles;
    std::set<std::string> _named;
};

/// Downloads the required files of one bundle, and counts them on the loading screen. The loads that it waits
/// for keep it alive.
class ResourceBundleLoader : public std::enable_shared_from_this<ResourceBundleLoader> {
public:
    ResourceBundleLoader(const std::string& bundleId, Callback<void()> onComplete)
        : _timingLabel("loadResource_" + bundleId), _onComplete(std::move(onComplete)) {}

    // Needs at least one path, since only `count` calls back, and an owning shared pointer for
    // `shared_from_this`. The total is set before the first request, as `count` compares against
    // it.
    void load(const Strings& paths) {
        _total = paths.size();
        services::LoadBITracking::trackAssetLoadingStart(_timingLabel);
        showProgress();
        const auto onFile = ResourceCallback::unowned(
            [self = shared_from_this()](const XResource& file) { self->count(file); });
        for (const auto& path : paths)
            XResourceLoader::getInstance().loadBinary(CMS::getFileUri(path), onFile,
                                                      LoadPriority::PRELOAD_600);
    }

private:
    void count(const XResource& file) {
        ++_done;
        _bytes += file.data().size();
        showProgress();
        if (_done < _total)
            return;
        services::LoadBITracking::trackAssetLoadingEnd(_bytes, _timingLabel);
        _onComplete();
    }

    void showProgress() const {
        auto& model = model::Model::instance();
        const auto* text = model.ready() ? model.stringList().find("loadScreenText") : nullptr;
        if (auto* command = engine::Command::existing(); command && text)
            command->updateLoadScreenText(fmt::format("{} {}/{}", text->toString(), _done, _total));
    }

    std::string _timingLabel;
    Callback<void()> _onComplete;
    std::size_t _total = 0;
    std::size_t _done = 0;
    std::uint32_t _bytes = 0;
};

} // namespace

void ResourceBundleModule::setup() {
    model::Model::instance().setCastingRule("ResourceBundle", _codec);
}

void ResourceBundleModule::loadResourceBundle(const ResourceBundleType* bundle, Callback<void()> onComplete) {
    if (!bundle || !CMS::files())
        return onComplete();

    const MissingFiles missing(*bundle, _codec, *CMS::files());
    // Holds a copy of the background list, because `missing` is gone by the time the last download
    // answers.
    const Callback<void()> finish{this, [this, background = missing.background, onComplete] {
                                      loadInBackground(background);
                                      onComplete();
                                  }};
    if (missing.required.empty())
        return finish();

    // The downloads below are requested without looking at the outcome of this test.
    if (auto* tester = vexlin::ServerCommunicationManager::instance().connectionTester())
        tester->testConnection({}, "CONNECTION_REQUIRED");
    create<ResourceBundleLoader>(bundle->uid, finish)->load(missing.required);
}

void ResourceBundleModule::loadInBackground(const Strings& paths) {
    _background.insert(_background.end(), paths.begin(), paths.end());
    // While a load is under way, its callback will reach the new paths; starting here as well
    // would run two chains at once.
    if (!_backgroundBusy)
        loadNextInBackground();
}

void ResourceBundleModule::loadNextInBackground() {
    // Looks at the cache again, as a file may have arrived through another bundle since it was
    // queued.
    while (!_background.empty() && CMS::isAssetCached(_background.front()))
        _background.pop_front();
    _backgroundBusy = !_background.empty();
    if (!_backgroundBusy)
        return;

    const auto address = CMS::getFileUri(_background.front());
    // Removed before the request, so a file that fails is not tried again and cannot hold up the
    // rest.
    _background.pop_front();
    XResourceLoader::getInstance().loadBinary(address, {this, &ResourceBundleModule::loadNextInBackground},
                                              LoadPriority::LAZY_400);
}

} // namespace mirel::loading
