#pragma once

#include "base/Instances.h"
#include "legacy/Art.h"

namespace mirel::legacy {

/// The software renderer's art by sprite id. The game defines none, so all that it holds are placeholders.
class MediaLibrary : public engine::AssetLibraryBase, public Singleton<MediaLibrary> {
public:
    static constexpr int UNIT_TILE_SIZE = Art::TILE_SIZE;
    static constexpr double INV_UNIT_TILE_SIZE = 1.0 / UNIT_TILE_SIZE;

    /// Stands in for the source of a clone of an unknown id. It never loads.
    static Art& NO_ART() { return *instance()._noArt; }
    /// What an instance without art shows.
    static const std::shared_ptr<Art>& blankArt() { return instance()._blankArt; }

    /// A number, or two joined by a colon; but not "0:0", nor anything with "-1" in it.
    static bool isValidArtId(std::string_view spriteId);

    std::string assetName() const override { return "Sprites"; }
    std::vector<std::shared_ptr<engine::IAsset>> spriteList() const { return getResourceArray(); }

    /// An id without art gets a placeholder that a later definition fills in. Null for an invalid id.
    std::shared_ptr<Art> getArtAtIndex(const std::string& spriteId);

    /// Defines art, or defines it anew.
    void addArtAsset(Art::Definition definition);
    void deleteArtByID(const std::string& spriteId) { removeAssetByID(spriteId); }
    void createSpriteAnim(const std::string& spriteId, int frames, int columns, int rows, int intervalMs);
    void invalidateClones(const std::string& spriteId);

    /// One object's own scaled, anchored and mirrored copy. A target that is such a copy is changed.
    std::shared_ptr<Art> getSettingsTransformClone(const std::shared_ptr<Art>& target, Point scale,
                                                   int originCode, int mirror);
    /// A copy that loads another address, at once.
    std::shared_ptr<Art> getUrlClone(const std::string& spriteId, std::string url);

    void loadMap(const std::string& url);
    void setLoadedMapArt(const loading::XResource& resource);

    /// Ends this library.
    void clear();

private:
    friend class mirel::Factory;
    MediaLibrary() = default;
    void onCreated() override;

    std::shared_ptr<Art> findArt(std::string_view spriteId) const;
    Art& sourceArt(const std::string& spriteId) const;

    std::shared_ptr<Art> _noArt;
    std::shared_ptr<Art> _blankArt;
    /// Owns the callback of the map that is on its way.
    std::optional<Tracked> _mapRequest;
};

} // namespace mirel::legacy
