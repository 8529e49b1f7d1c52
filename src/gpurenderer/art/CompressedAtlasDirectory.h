#pragma once

#include "gpurenderer/art/ArtAsset.h"
#include "gpurenderer/art/CompressedAtlasLoader.h"

#include <deque>

namespace mirel::gpurenderer {

/// What the prebaked atlases hold of one art id.
struct CompressedAtlasResource {
    /// Takes over the infos of a frame's pictures; the art has failed when the atlas has none.
    void addTextureInfos(int frame, const CompressedAtlasLoader& loader);
    /// Answers false when the loader is listed already.
    bool addDependency(std::size_t loaderId);

    std::string artId;
    int numFrames = 0;
    bool loadFailed = false;
    FrameInfos textureInfoDict;
    /// The loaders of the atlases that hold its frames.
    std::vector<std::size_t> atlasDependencies;
};

/// One line of a place's list of atlases: `file:entries[:1]` or `file:directory:entries[:1]`, where the "1"
/// announces a particle file.
struct AtlasListing {
    struct Entry {
        std::string artId;
        int frame = 0;

        bool operator==(const Entry&) const = default;
    };

    /// `prefix` is the place's directory, ending in "/". None for a line that is no listing.
    static std::optional<AtlasListing> parse(std::string_view line, const std::string& prefix);

    AtlasAddresses addresses;
    std::vector<Entry> entries;
};

/// Reads the current place's list of prebaked atlases, loads those that registered art needs, and fills each
/// asset once all its atlases are in. Art that the list cannot supply completes as failed.
class CompressedAtlasDirectory : public Tracked, public Singleton<CompressedAtlasDirectory> {
public:
    static constexpr int MAX_LOADERS_IN_TRANSITION = 10;

    /// The file in a place's directory that lists its atlases.
    static constexpr std::string_view LIST_FILE = "fileDirectory.txt";

    /// The directory of the current place's atlases, ending in "/". Set it before `loadDirectory`.
    std::string LOADING_PREFIX;

    /// The directory of a place's atlases, ending in "/".
    static std::string directoryOf(const std::string& placeId);
    void loadDirectory(const std::string& address, loading::ResourceCallback onComplete = {});
    /// Reads the list in a place's directory before the place's turn, and has the sheets that it names read
    /// and put on the GPU meanwhile, so that the place's first frame finds them sooner. The place reads its
    /// list again when its turn comes, and takes the sheets that have come.
    void loadSheetsAhead(const std::string& directory);
    /// The asset may be filled inside this call.
    void registerArtAsset(ArtAsset& asset);
    /// Forgets the list, and whatever is being loaded for it.
    void clear();

    /// Null when the list does not name that art id.
    const CompressedAtlasResource* getCompressedAtlasResource(std::string_view artId) const;
    Strings getAllAssetNames() const;

private:
    enum class State { UNNEEDED, QUEUED, IN_FLIGHT, COMPLETE };
    struct Atlas {
        std::shared_ptr<CompressedAtlasLoader> loader;
        std::vector<AtlasListing::Entry> entries;
        State state = State::UNNEEDED;
    };

    void readList(std::string_view text);
    void addAtlas(AtlasListing listing);
    void onAtlasLoaded(CompressedAtlasLoader& loader);
    void serveRegisteredAssets();
    bool requestAtlasesOf(const std::string& artId);
    void startLoaders();

    /// By loader id.
    std::vector<Atlas> _atlases;
    std::deque<std::size_t> _queue;
    int _inFlight = 0;
    int _finished = 0;
    StringMap<CompressedAtlasResource> _resources;
    std::map<std::string, Weak<ArtAsset>> _registeredAssets;
    bool _listRead = false;
    /// Owns the callbacks of the current list, so that `clear` can cut them off.
    std::unique_ptr<Tracked> _listScope = std::make_unique<Tracked>();
};

} // namespace mirel::gpurenderer
