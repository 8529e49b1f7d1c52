#pragma once

#include "base/Events.h"
#include "base/Geometry.h"
#include "base/Text.h"
#include "gpurenderer/textureAtlas/TextureItem.h"
#include "platform/gpu/Texture.h"

#include <map>

namespace mirel::display {
class MovieClip;
}
namespace mirel::loading {
class XResource;
}

namespace mirel::gpurenderer {

struct CompressedAtlasResource;

/// The infos of each frame's pictures, by frame number.
using FrameInfos = std::map<int, std::vector<TextureInfo>>;

/// The art of one art id: frames numbered from 1, each of one picture or of an animation. It comes from a
/// vector movie, a bitmap or the place's prebaked atlases. Whatever fails to load completes as a red
/// placeholder.
///
/// Ask the `ArtDirectory` before making one with `create`. `events()` carries "complete" once, possibly from
/// inside `setup`, so look at `isLoaded` before listening.
class ArtAsset : public Tracked, public std::enable_shared_from_this<ArtAsset> {
public:
    static constexpr std::string_view REG_POINT_UPPER_MID = "UPPERMID";
    static constexpr std::string_view REG_POINT_TRUE_MID = "TRUEMID";
    static constexpr std::string_view REG_POINT_UPPER_LEFT = "UPPERLEFT";
    /// "TRUEMID" draws a movie this much lower, and a bitmap this much higher.
    static constexpr int TRUE_MID_SHIFT = 16;
    static constexpr int PLACEHOLDER_SIDE = 50;

    /// Registers the asset and starts its load. `url` may end in "," and a symbol's name. The percentages
    /// place a bitmap's anchor, as fractions of its size. Preload art is drawn only after the directory's
    /// next bake.
    void setup(std::string id, std::string url, double offsetPercentX = 0, double offsetPercentY = 0,
               std::string_view regPoint = REG_POINT_TRUE_MID, bool preload = false, bool compressed = false);
    void populateFromCompressedAtlas(const CompressedAtlasResource& resource);

    bool hasFrameLabel(std::string_view label) const { return _labels.contains(label); }
    /// 1 for a label that the art lacks.
    int getFrameNumberByLabel(std::string_view label) const;
    /// A negative index means the first picture. Null when there is no such picture.
    const TextureInfo* getTextureInfo(int frame, int animationIndex = -1) const;
    /// Null unless the frame is animated.
    const std::vector<gpu::TexturePtr>* getFrameAnimation(int frame) const;
    bool isFrameAnimated(int frame) const;

    /// Makes the placeholder the frame's one picture, and answers that picture.
    TextureItem usePlaceholder(int frame);
    /// Forgets the frames, and any load under way.
    void dispose();

    const std::string& artAssetId() const { return _id; }
    const std::string& artAssetURL() const { return _url; }
    /// The frames are known.
    bool isLoaded() const { return _isLoaded; }
    bool isPreload() const { return _isPreload; }
    bool loadFailed() const { return _loadFailed; }
    EventDispatcher& events() { return _events; }

    int numFrames = 0;
    /// A bitmap's anchor, in pixels from its top left.
    double offsetX = 0;
    double offsetY = 0;
    /// The textures exist too.
    bool ready = false;

private:
    void load();
    void onMovieLoaded(const loading::XResource& result);
    void readMovie(display::MovieClip& clip, const std::shared_ptr<const platform::XmlNode>& extraData);
    void addMovieFrame(int frame, TextureItems items);
    void onBitmapLoaded(const loading::XResource& result);
    TextureItem makeBitmapItem(gpu::Pixels bitmap, int frame, int shift);
    int trueMidShift() const { return _trueMid ? TRUE_MID_SHIFT : 0; }
    void complete();

    std::string _id;
    std::string _url;
    Point _offsetPercent;
    bool _trueMid = true;
    bool _isPreload = false;
    bool _isLoaded = false;
    bool _loadFailed = false;
    FrameInfos _frames;
    StringMap<int> _labels;
    EventDispatcher _events;
};

} // namespace mirel::gpurenderer
