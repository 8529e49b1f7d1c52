#pragma once

#include "base/OrderedMap.h"
#include "skeleton/stickPeople/Figure.h"

namespace mirel::display {
class BitmapData;
}
namespace mirel::loading {
class XResource;
}
namespace mirel::skeleton {
class CompositeHead;
class SheetMovieHead;
} // namespace mirel::skeleton

namespace mirel::game {

/// Builds one figure of a toon: loads its mesh, its body texture and its head art, keeps its animation pack
/// (animation key → motion files) and hangs it from another figure's node. Says "complete" when the mesh has
/// loaded.
class FigureConstructor : public Tracked {
public:
    static constexpr std::string_view ANIM_PREFIX = "CMS:avatar/anim/";
    /// The extension of a head file that is a composite head movie.
    static constexpr std::string_view MOVIE_EXTENSION = "movie";

    explicit FigureConstructor(const std::string& uid);
    ~FigureConstructor() override;

    const std::shared_ptr<skeleton::Figure>& figure() const { return _figure; }
    EventDispatcher events;
    void destroy();

    void setModelUrn(const std::string& urn);
    void setMaterialUrn(const std::string& urn);
    void attachTo(skeleton::Figure& parent, const std::string& vertName);

    void setHeadURL(const std::string& url);
    void setHeadFeature(const std::string& target, const std::string& url);
    void setHeadLayer(const std::string& name, const std::string& url);

    void setAnimPack(const std::string& anims);
    /// A random file of the key, as an address: "CMS:avatar/anim/" alone for a key without files.
    std::string getOneAnimOrRandom(const std::string& type) const;
    void setAnimDir(const std::string& value) { _animDir = value; }
    const OrderedMap<Strings>& animPack() const { return _animPack; }
    void addShovel(skeleton::Figure& figure);

    /// The first whole number after the first "_a" of the address, in degrees; 0 for none.
    static double turnFromAddress(const std::string& address);

    /// A bank turn of the root, in degrees, applied when the model arrives; taken from the model's address
    /// while it is 0.
    double angleRadian = 0;
    bool modelLoaded() const { return _modelLoaded; }

private:
    void onMesh(std::shared_ptr<skeleton::Mesh> mesh);
    void applyTexture();
    void updateHeadArt();
    void onCompositeChange();

    bool _destroyed = false;
    bool _modelLoaded = false;
    bool _alternateHead = false;
    std::shared_ptr<display::BitmapData> _texture;
    std::string _modelAddress;
    std::string _headFile;
    std::string _animDir;
    std::shared_ptr<skeleton::CompositeHead> _compositeHead;
    std::shared_ptr<skeleton::ALineStyle> _headStyle;
    std::shared_ptr<skeleton::Figure> _figure = std::make_shared<skeleton::Figure>();
    OrderedMap<Strings> _animPack;
};

/// Loads a model or a motion file and hands what it reads to its callback; a load or a reading that fails
/// calls nothing.
class BvhLoadDelegate {
public:
    using OnMesh = Callback<void(std::shared_ptr<skeleton::Mesh>)>;
    using OnSequence = Callback<void(std::shared_ptr<skeleton::Sequence>)>;

    static void loadMesh(const std::string& urn, OnMesh callback);
    static void loadSequence(const std::string& urn, OnSequence callback);
};

/// Loads, decodes and keeps the motion clips that figures play, by their resolved address. A figure waits for
/// one address at a time; every figure waiting for a clip plays it when it arrives.
class FileControlsClass : public Tracked, public Singleton<FileControlsClass> {
public:
    /// The first whole number after the first "_r" of the address, in radians; 0 for none.
    static double correctionFromAddress(const std::string& address);

    void loadBVHAnim(const std::shared_ptr<skeleton::Figure>& target, const std::string& url);

    bool allowCache = true;
    std::size_t cached() const { return _cache.size(); }
    std::size_t pending() const { return _pending.size(); }

private:
    friend class mirel::Factory;
    FileControlsClass() = default;

    void onCreated() override;
    void reissue();
    void setPending(const std::shared_ptr<skeleton::Figure>& target, const std::string& address);
    void onLoaded(const std::string& address, const loading::XResource& result);

    StringMap<std::shared_ptr<skeleton::Sequence>> _cache;
    std::vector<std::pair<std::weak_ptr<skeleton::Figure>, std::string>> _pending;
};

} // namespace mirel::game
