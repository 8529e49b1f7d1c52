/*
 * Reads a place's list of prebaked atlases, loads those that registered art needs, and fills each
 * asset once all its atlases have answered. `loadDirectory` drops the previous place, and
 * `readList` turns the lines into atlases and one resource per art id. From then on
 * `serveRegisteredAssets` drives the work: it queues atlases, fills assets that are due and starts
 * loads up to a limit, and every finished atlas runs it again. Art may register before or after
 * the list is read.
 */
#include "gpurenderer/art/CompressedAtlasDirectory.h"

#include "foundation/Log.h"
#include "gpurenderer/art/SimpleTextureManager.h"
#include "loading/XResourceLoader.h"
#include "platform/Device.h"
#include "platform/Window.h"
#include "platform/gpu/Renderer.h"

namespace mirel::gpurenderer {

namespace {

std::string platformDirectory() {
    const auto& device = platform::Device::instance();
    if (device.isAndroid())
        return "android/";
    return device.isIOS() ? "ios/" : "win/";
}

std::string siblingDirectory(std::string_view directory, const std::string& name) {
    // "CMS:atf/12/" with "shared" gives "CMS:atf/shared/". The closing slash has to go first, or
    // it would be the one found below and the result would be "CMS:atf/12/shared/".
    if (directory.ends_with('/'))
        directory.remove_suffix(1);
    return fmt::format("{}/{}/", directory.substr(0, directory.rfind('/')), name);
}

AtlasListing::Entry parseEntry(const std::string& text) {
    // Cuts at the last underscore, since ids may hold others: "oak_tree_3" is frame 3 of
    // "oak_tree". Without an underscore, the whole text is the id and the frame is 0.
    const auto mark = text.rfind('_');
    if (mark == std::string::npos)
        return {text, 0};
    const auto number = text.substr(mark + 1);
    const bool isWhole = number.find_first_not_of("0123456789") == std::string::npos;
    return {text.substr(0, mark), isWhole ? toInt(number) : 0};
}

} // namespace

void CompressedAtlasResource::addTextureInfos(int frame, const CompressedAtlasLoader& loader) {
    const auto key = frameKey(artId, frame);
    std::vector<TextureInfo> infos;
    // The number of infos so far is the index of the next picture, so this asks for 0, 1, 2 and so
    // on until the loader has no such picture.
    while (const auto* found = loader.textureInfo(textureNameOf(key, int(infos.size())))) {
        auto& info = infos.emplace_back(*found);
        info.frameNumber = frame;
        info.extraData = loader.extraData(artId);
    }
    // One listed frame without pictures fails the whole art, which then shows the placeholder.
    if (infos.empty())
        loadFailed = true;
    else
        textureInfoDict[frame] = std::move(infos);
}

bool CompressedAtlasResource::addDependency(std::size_t loaderId) {
    // An atlas may hold several frames of the same art, but it is to be waited for just once.
    if (contains(atlasDependencies, loaderId))
        return false;
    atlasDependencies.push_back(loaderId);
    return true;
}

std::optional<AtlasListing> AtlasListing::parse(std::string_view line, const std::string& prefix) {
    const auto fields = split(trimmed(line), ":");
    if (fields.size() < 2)
        return std::nullopt;
    // The third field tells the two forms apart. "a.atf:oak_1,oak_2:1" has its entries second and
    // the particle flag third. "a.atf:shared:oak_1:1" names a directory second, so entries and
    // flag each move one place along. An empty directory name keeps the prefix.
    const bool namesDirectory = fields.size() > 2 && fields[2] != "1";
    const std::size_t entriesField = namesDirectory ? 2 : 1;
    const auto directory =
        namesDirectory && !fields[1].empty() ? siblingDirectory(prefix, fields[1]) : prefix;
    const auto base = directory + fields[0].substr(0, fields[0].rfind('.'));

    AtlasListing listing;
    // Only the texture lies in the platform's directory: "CMS:atf/12/ios/a.atf", beside
    // "CMS:atf/12/a.xml" for every platform.
    listing.addresses = {directory + platformDirectory() + fields[0], base + ".xml", base + "_bfs.data",
                         pieceAt(fields, entriesField + 1) == "1" ? base + ".pex" : ""};
    for (const auto& entry : split(fields[entriesField], ","))
        listing.entries.push_back(parseEntry(entry));
    return listing;
}

std::string CompressedAtlasDirectory::directoryOf(const std::string& placeId) {
    return "CMS:atf/" + placeId + "/";
}

void CompressedAtlasDirectory::loadSheetsAhead(const std::string& directory) {
    // What goes wrong here goes wrong again, and is told, when the place reads its list.
    const auto onList = [this, directory](const loading::XResource& reply) {
        if (!reply.success())
            return;
        for (const auto& line : split(reply.data(), "\n")) {
            const auto listing = AtlasListing::parse(line, directory);
            if (!listing)
                continue;
            // Holds its own copy of the address, because `listing` ends with this turn of the
            // loop.
            const auto onSheet = [address = listing->addresses.texture](const loading::XResource& sheet) {
                if (sheet.success())
                    (void)AtlasSheets::instance().sheetOf(address, sheet.bytes());
            };
            // Tied to the directory itself and not to `_listScope`, so the `clear` at the start of
            // `loadDirectory` does not cut these loads off.
            loading::XResourceLoader::instance().loadBinary(listing->addresses.texture, {this, onSheet});
        }
    };
    loading::XResourceLoader::instance().loadText(directory + std::string(LIST_FILE), {this, onList});
}

void CompressedAtlasDirectory::loadDirectory(const std::string& address,
                                             loading::ResourceCallback onComplete) {
    clear();
    const auto onReply = [this, onComplete](const loading::XResource& reply) {
        if (!reply.success())
            Log::error(fmt::format("CompressedAtlasDirectory - cannot load {}: {}", reply.url(),
                                   reply.errorMessage()));
        // A failed list is read as an empty one. It then counts as read, so waiting art is served
        // as unlisted and gets the placeholder, where otherwise it would wait for ever.
        readList(reply.success() ? reply.data() : "");
        onComplete(reply);
    };
    loading::XResourceLoader::instance().loadText(address, {_listScope.get(), onReply});
}

void CompressedAtlasDirectory::readList(std::string_view text) {
    _listRead = true;
    std::unordered_set<std::string> listed;
    // Remembers the frames of the whole list, not of one line, so the first mention wins. Repeats
    // are removed before `addAtlas`, which would count them in `numFrames`.
    const auto isRepeat = [&listed](const AtlasListing::Entry& entry) {
        const auto key = frameKey(entry.artId, entry.frame);
        if (listed.insert(key).second)
            return false;
        Log::error("CompressedAtlasDirectory - skipping a frame that is listed twice: " + key);
        return true;
    };

    std::set<std::string> sheets;
    for (const auto& line : split(text, "\n")) {
        if (auto listing = AtlasListing::parse(line, LOADING_PREFIX)) {
            std::erase_if(listing->entries, isRepeat);
            // Noted before the listing is moved from on the next line.
            sheets.insert(listing->addresses.texture);
            addAtlas(std::move(*listing));
        }
    }
    AtlasSheets::instance().keepOnly(sheets);
    // The sheets come in a few frames, and go up with mipmaps that the GPU makes: its first-time work for
    // that is done meanwhile. Done while the shell settled, it held the start up as long.
    if (auto& window = platform::Window::instance(); window.isOpen())
        window.renderer().warmUp();
    // Art that registered before the list came has been waiting for this.
    serveRegisteredAssets();
}

void CompressedAtlasDirectory::addAtlas(AtlasListing listing) {
    // The id is the atlas's index in `_atlases`, by which dependencies, queue and loader refer to
    // it. It has to be read before the `push_back`.
    const auto id = _atlases.size();
    for (const auto& entry : listing.entries) {
        auto& resource = _resources[entry.artId];
        resource.artId = entry.artId;
        // Counts entries over all atlases: frames 1 and 2 in one and 3 in another make 3.
        ++resource.numFrames;
        resource.addDependency(id);
    }
    const CompressedAtlasLoader::OnResult onResult{
        _listScope.get(), [this](CompressedAtlasLoader& loader) { onAtlasLoaded(loader); }};
    _atlases.push_back({std::make_shared<CompressedAtlasLoader>(id, std::move(listing.addresses), onResult),
                        std::move(listing.entries)});
}

void CompressedAtlasDirectory::registerArtAsset(ArtAsset& asset) {
    if (auto& registered = _registeredAssets[asset.artAssetId()]; !registered)
        registered = &asset;
    if (_listRead)
        serveRegisteredAssets();
}

/// Fills the assets that have nothing left to wait for, and loads what the others need.
void CompressedAtlasDirectory::serveRegisteredAssets() {
    // Filling an asset runs its listeners, which may register more art or clear this directory. So
    // the due assets are collected first and filled after the walk over the map is done.
    std::vector<Weak<ArtAsset>> due;
    std::erase_if(_registeredAssets, [&](const auto& entry) {
        const bool complete = requestAtlasesOf(entry.first);
        if (complete)
            due.push_back(entry.second);
        return complete;
    });

    const CompressedAtlasResource unlisted{.loadFailed = true};
    for (const auto& asset : due) {
        // A listener of an asset filled earlier in this loop may have let this one go.
        if (!asset)
            continue;
        const auto* resource = getCompressedAtlasResource(asset->artAssetId());
        asset->populateFromCompressedAtlas(resource ? *resource : unlisted);
    }
    startLoaders();
}

/// Queues those that nobody has asked for yet, and answers whether all are complete.
bool CompressedAtlasDirectory::requestAtlasesOf(const std::string& artId) {
    const auto* resource = getCompressedAtlasResource(artId);
    // Unlisted art has nothing to wait for, so it is due at once and fails.
    if (!resource)
        return true;
    bool complete = true;
    // Runs through all the atlases even after one proves incomplete, so that every one of them
    // gets queued. The state keeps an atlas shared by several arts from being queued twice.
    for (const auto id : resource->atlasDependencies) {
        auto& state = _atlases[id].state;
        if (state == State::UNNEEDED) {
            state = State::QUEUED;
            _queue.push_back(id);
        }
        complete = complete && state == State::COMPLETE;
    }
    return complete;
}

void CompressedAtlasDirectory::startLoaders() {
    while (!_queue.empty() && _inFlight < MAX_LOADERS_IN_TRANSITION) {
        auto& atlas = _atlases[_queue.front()];
        _queue.pop_front();
        // State and count are set before the load starts, so they are right even if the loader
        // answers inside the call.
        atlas.state = State::IN_FLIGHT;
        ++_inFlight;
        atlas.loader->loadAtlas();
    }
}

void CompressedAtlasDirectory::onAtlasLoaded(CompressedAtlasLoader& loader) {
    auto& atlas = _atlases[loader.id()];
    // A failed atlas is complete as well, or its art would wait for ever. Failure is recorded in
    // the resources instead.
    atlas.state = State::COMPLETE;
    --_inFlight;
    const auto& result = loader.xResource();
    Log::debug(fmt::format("CompressedAtlasDirectory - atlas {} of {}: {}", ++_finished, _atlases.size(),
                           loader.addresses().texture));
    if (!result.success())
        Log::warn(
            fmt::format("Cannot load the atlas {}: {}", loader.addresses().texture, result.errorMessage()));

    BundledAtlasContext frames;
    for (const auto& [artId, frame] : atlas.entries) {
        auto& resource = _resources[artId];
        if (result.success()) {
            frames.setTextureAtlas(frameKey(artId, frame), loader.textureAtlas());
            resource.addTextureInfos(frame, loader);
        } else {
            // The art fails as a whole, even if its other atlases have loaded.
            resource.loadFailed = true;
        }
    }
    // Comes before the assets are served, because `populateFromCompressedAtlas` marks them ready
    // and their listeners may ask for textures.
    SimpleTextureManager::instance().addBundledAssets(frames);
    // This call comes from the loader, so it must outlive the call. The pointer left in `atlas` is
    // null, which `clear` checks for.
    releaseAtFrameEnd(std::move(atlas.loader));
    serveRegisteredAssets();
}

void CompressedAtlasDirectory::clear() {
    // Replacing the scope cuts off the callbacks of the old list and its loaders. A late answer
    // would otherwise use its id as an index into the new place's atlases.
    _listScope = std::make_unique<Tracked>();
    for (auto& atlas : std::exchange(_atlases, {}))
        if (atlas.loader)
            releaseAtFrameEnd(std::move(atlas.loader));
    _queue.clear();
    // Loads cut off above will not come back to lower the count, so it starts again from 0.
    _inFlight = 0;
    _finished = 0;
    _resources.clear();
    _registeredAssets.clear();
    _listRead = false;
}

const CompressedAtlasResource*
CompressedAtlasDirectory::getCompressedAtlasResource(std::string_view artId) const {
    const auto found = _resources.find(artId);
    return found == _resources.end() ? nullptr : &found->second;
}

Strings CompressedAtlasDirectory::getAllAssetNames() const {
    Strings names;
    for (const auto& [artId, resource] : _resources)
        names.push_back(artId);
    return names;
}

} // namespace mirel::gpurenderer
