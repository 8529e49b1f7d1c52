#pragma once

#include "base/Instances.h"
#include "base/Text.h"
#include "gpurenderer/textureAtlas/TextureItem.h"
#include "platform/gpu/TextureAtlas.h"

namespace mirel::display {
class MovieClip;
}

namespace mirel::gpurenderer {

using AtlasPtr = std::shared_ptr<gpu::TextureAtlas>;

/// Which atlas holds which frame. Many frame keys may share one atlas.
class BundledAtlasContext {
public:
    void setTextureAtlas(const std::string& key, AtlasPtr atlas) { _atlases[key] = std::move(atlas); }
    /// Null when the key is unknown.
    AtlasPtr getTextureAtlas(std::string_view key) const;
    bool hasTextureAtlas(std::string_view key) const { return _atlases.contains(key); }
    /// Replaces entries of the same key.
    void add(const BundledAtlasContext& other);
    void dispose() { _atlases.clear(); }

private:
    StringMap<AtlasPtr> _atlases;
};

/// Draws vector art into pictures, and lays pictures out as atlases.
class BundleDynamicAtlas : public Singleton<BundleDynamicAtlas> {
public:
    static constexpr int STATIC_SHEET_DIMENSION = 2048;

    /// The pictures of each frame, by frame key.
    using Frames = std::map<std::string, TextureItems>;

    /// Draws a frame of a clip: one picture; or, when the frame's only child is a clip of several frames, one
    /// for each of those. They are named after the clip.
    static TextureItems makeTextureItems(display::MovieClip& clip, int frame = 1, double scale = 1,
                                         int margin = 0, bool preserveColor = true);

    /// One atlas of all the items, however tall it gets.
    static AtlasPtr makeAtlas(TextureItems& items);
    /// Shared atlases for many frames. Throws like `layOutSheets`.
    static BundledAtlasContext makeBundledAtlas(Frames& frames);

    /// Packs the still frames, and then lays the animations in rows, each wholly on one sheet. Throws for a
    /// frame that has no picture or fits on no sheet.
    static std::vector<Sheet> layOutSheets(Frames& frames);
    /// The size that a sheet's items take up.
    static gpu::PixelRect extentOf(const Sheet& sheet);
    /// Sorts the sheet by name, which is the order of the document's elements.
    static platform::XmlNode makeAtlasXml(Sheet& sheet, const std::string& imagePath = "atlas.png");

    /// For exporting sheets: while set, `makeBundledAtlas` keeps their pixels and documents here instead of
    /// making atlases, and `makeAtlas` keeps its document too.
    bool preserveSpriteSheets = false;
    const std::vector<gpu::Pixels>& getCanvasArray() const { return _canvases; }
    const Strings& getSpritesheetAtlasXMLs() const { return _atlasXmls; }
    void clear();

private:
    std::vector<gpu::Pixels> _canvases;
    Strings _atlasXmls;
};

} // namespace mirel::gpurenderer
