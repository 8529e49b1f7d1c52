#pragma once

#include "base/Text.h"
#include "foundation/Quiesce.h"
#include "gpurenderer/textureAtlas/BundleDynamicAtlas.h"
#include "loading/XResource.h"
#include "platform/Xml.h"

#include <set>

namespace mirel::gpurenderer {

/// The files of one prebaked atlas.
struct AtlasAddresses {
    std::string texture;
    std::string xml;
    std::string masks;
    /// Empty for an atlas without effects.
    std::string particles;

    bool operator==(const AtlasAddresses&) const = default;
};

/// The sheets of the prebaked atlases, once inflated and on the GPU, kept from place to place: places share
/// most of their sheets, and a sheet of 64 MB takes a third of a second to inflate and upload.
class AtlasSheets : public Tracked, public Singleton<AtlasSheets> {
public:
    /// The texture of a texture file, made anew only when the file at that address has changed. It keeps the
    /// file, whose patches it inflates from.
    Result<gpu::TexturePtr> sheetOf(const std::string& address,
                                    const std::shared_ptr<const std::string>& file);
    /// Lets go of the sheets at other addresses; for the next place's list of atlases.
    void keepOnly(const std::set<std::string>& addresses);
    std::size_t size() const { return _sheets.size(); }

private:
    friend class mirel::Factory;
    AtlasSheets() = default;

    struct Sheet {
        /// The file's own checksum, which it carries at its start.
        std::string signature;
        gpu::TexturePtr texture;
    };
    std::map<std::string, Sheet> _sheets;
};

/// Loads one prebaked atlas, and reports once: at the first failure, or when all of it is built.
class CompressedAtlasLoader : public Tracked {
public:
    using OnResult = Callback<void(CompressedAtlasLoader&)>;

    CompressedAtlasLoader(std::size_t id, AtlasAddresses addresses, OnResult onResult);

    void loadAtlas();

    std::size_t id() const { return _id; }
    const AtlasAddresses& addresses() const { return _addresses; }
    /// How it went.
    const loading::XResource& xResource() const { return _result; }

    /// These are filled on success.
    const AtlasPtr& textureAtlas() const { return _atlas; }
    /// Null when the atlas has no picture of that name.
    const TextureInfo* textureInfo(std::string_view textureName) const;
    /// The particle configuration of an art id, or null.
    std::shared_ptr<const platform::XmlNode> extraData(std::string_view artId) const;

private:
    loading::ResourceCallback storeIn(loading::XResource& piece);
    void build();
    void readSubTextures(const platform::XmlNode& xml, std::string_view masks);
    void readParticles();
    void report(bool success, const std::string& message = {}, int code = 0);

    std::size_t _id;
    AtlasAddresses _addresses;
    OnResult _onResult;
    loading::XResource _result;

    loading::XResource _textureFile;
    loading::XResource _xmlFile;
    loading::XResource _maskFile;
    loading::XResource _particleFile;
    int _missingFiles = 0;
    Quiesce _buildTimer{this, &CompressedAtlasLoader::build, 1ms};

    AtlasPtr _atlas;
    StringMap<TextureInfo> _infos;
    StringMap<std::shared_ptr<const platform::XmlNode>> _extraData;
};

} // namespace mirel::gpurenderer
