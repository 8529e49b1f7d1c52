#pragma once

#include "base/Instances.h"
#include "gpurenderer/world/IsoObject.h"
#include "platform/display/Filters.h"
#include "skeleton/stickPeople/scene/StickView.h"

#include <list>
#include <string_view>
#include <unordered_map>

namespace mirel::gpurenderer {
class ScalableImage;
}

namespace mirel::game {

class StickAvatar;

/// A figure's latest pictures, by what its view drew for them and the filters that it was drawn through. A
/// figure at work plays the same clip loop after loop, and its poses, and so its pictures, come again: those
/// are taken from here rather than painted and uploaded anew. The oldest unused go first.
class ToonPictures {
public:
    /// A figure at work shows some 60 pictures of about 40 KB again and again: its swings fall on whole
    /// milliseconds alike every third swing.
    static constexpr std::size_t MAX_BYTES = 4 * 1024 * 1024;

    struct Picture {
        gpu::TexturePtr texture;
        int width = 0;
        int height = 0;
        double left = 0;
        double top = 0;
    };

    ToonPictures() = default;
    /// Its index points into its own list.
    ToonPictures(const ToonPictures&) = delete;
    ToonPictures& operator=(const ToonPictures&) = delete;

    /// By the drawing's digest: a figure's calls take some 6 KB, a picture's about 40.
    const Picture* find(const std::string& digest, const display::Filters& filters);
    const Picture& keep(std::string digest, const display::Filters& filters, Picture picture);
    void clear();
    std::size_t size() const { return _kept.size(); }

private:
    struct Kept {
        std::string digest;
        display::Filters filters;
        Picture picture;
    };

    /// The most lately used first. A figure's loop asks for them in turn, each the least lately used.
    std::list<Kept> _kept;
    /// Each of them by its digest, which it holds.
    std::unordered_multimap<std::string_view, std::list<Kept>::iterator> _byDigest;
    std::size_t _bytes = 0;
};

/// A toon's picture in the place: its stick-avatar display, drawn after each of its drawings into a texture
/// that stands at the toon's position and is sorted with the other objects of the world.
class ToonObject : public gpurenderer::IsoObject {
public:
    static constexpr std::string_view OBJ_TYPE = "ToonObject";
    /// The figure is drawn at twice the world's scale, and shown at half, so that it stays sharp close up.
    static constexpr double DETAIL = 2;

    /// Draws `display`, or a new one.
    explicit ToonObject(std::string toonId, std::shared_ptr<StickAvatar> display = {});
    ~ToonObject() override;

    std::string_view objType() const override { return OBJ_TYPE; }
    bool canInteract() const override { return false; }
    void disposeVisual() override {}
    void dispose() override;

    const std::string& toonId() const { return _toonId; }
    StickAvatar& display() const { return *_display; }
    /// The figure's feet, in pixels of the last picture.
    Point anchor() const { return _anchor; }
    bool hasPicture() const { return _hasPicture; }
    bool removed() const { return _removed; }
    /// Hands the figure on to the object that takes this one's place in the world.
    std::shared_ptr<StickAvatar> releaseDisplay();

protected:
    void onCreated() override;

private:
    void onDrawn();
    /// Paints what the figure drew last; none when it drew nothing that shows.
    std::optional<ToonPictures::Picture> paint() const;
    void show(const ToonPictures::Picture& picture);
    /// Puts the object where its toon is; answers whether it moved.
    bool follow();

    std::string _toonId;
    std::shared_ptr<StickAvatar> _display;
    Point _anchor;
    ToonPictures _pictures;
    bool _hasPicture = false;
    bool _removed = false;
    bool _followed = false;
};

/// Carries the toon command lines to the displays of the toons, and keeps a display in the world for each.
///
/// Nothing else hosts stick-avatar displays: the first line for a toon id makes its display, which then
/// registers itself by `setId`.
class ToonStage : public Tracked, public Singleton<ToonStage> {
public:
    /// Runs the verb on the display of the toon with the whole argument text. Answers false for a verb that
    /// no display knows.
    bool clientEvent(const std::string& toonId, std::string_view verb, const std::string& arguments);
    /// Whether a toon or its display has the id. Asks without making the toon manager.
    static bool isToon(const std::string& toonId);
    ToonObject* objectOf(const std::string& toonId) const;
    /// Drops the toon's display from the world.
    void remove(const std::string& toonId);

private:
    friend class mirel::Factory;
    ToonStage() = default;

    ToonObject& place(const std::string& toonId);

    StringMap<std::shared_ptr<ToonObject>> _objects;
};

} // namespace mirel::game
