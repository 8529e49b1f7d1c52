#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"
#include "legacy/IDisplay.h"

#include <string>

namespace mirel::display {
class BitmapData;
class DisplayObject;
} // namespace mirel::display

namespace mirel::engine {
class MethodBus;
}

namespace mirel::loading {
class XResource;
}

namespace mirel::legacy {

class Art;

/// A movie that says when it has changed, which spares its consumer a redraw in every frame.
class IReportUpdates {
public:
    virtual ~IReportUpdates() = default;
    virtual void setUpdateCallback(Callback<> onChange) = 0;
};

class IArtInstance {
public:
    virtual ~IArtInstance() = default;

    virtual void destroy() = 0;
    virtual const std::string& artIndex() const = 0;
    virtual void setArtIndex(std::string spriteId) = 0;
    /// The shape may have changed.
    virtual void invalidate() = 0;
    /// Binds a copy of that sprite's art that loads another address.
    virtual void spriteRef(const std::string& spriteId, const std::string& url) = 0;
    virtual Art* src() const = 0;
    virtual void setSrc(std::shared_ptr<Art> art) = 0;
    /// The current picture at the consumer's zoom, or null.
    virtual std::shared_ptr<display::BitmapData> bitmapdata() = 0;
};

/// One consumer's use of a piece of legacy art. The consumer owns it, and makes it with `create`.
class MediaArtInstance : public Tracked, public IArtInstance {
public:
    explicit MediaArtInstance(IDisplay* consumer);
    ~MediaArtInstance() override;

    /// Steps every instance that has a consumer.
    static void update();
    /// Tells the consumer when the picture has changed.
    void mediaUpdate();

    void destroy() override;
    const std::string& artIndex() const override { return _artIndex; }
    void setArtIndex(std::string spriteId) override;
    void invalidate() override { _shapeChanged = true; }
    void spriteRef(const std::string& spriteId, const std::string& url) override;
    Art* src() const override { return _art.get(); }
    void setSrc(std::shared_ptr<Art> art) override;
    std::shared_ptr<display::BitmapData> bitmapdata() override;

    double zoom() const { return _zoom; }
    void setZoom(double zoom);

    /// Fills in the art's rectangle around its anchor, and answers whether the art may be sliced.
    bool getLocalRect(Rectangle& rectangle) const;
    double getSortOffset() const;
    int getArtNumCols() const;
    int getArtNumRows() const;
    int getInterval() const;
    std::string artUrl() const;

    bool artIsMovie() const;
    int getMovieCurrentFrame() const;
    int getMovieTotalFrames() const;
    /// Calls a method of the movie, once that is there.
    void call(const std::string& method, const std::string& argument);
    /// The movie asks for a redraw.
    void invalidateCallback() { _movieChanged = true; }

private:
    void onCreated() override;

    void switchTo(std::shared_ptr<Art> art);
    void releaseArt();
    void onMovieLoaded(const loading::XResource& resource);
    void attachMovie();
    void detachMovie();
    void guardMovieCall(std::string_view what, const Callback<>& call) const;
    void onMovieData(const std::string& text);
    Rectangle measureMovie() const;

    IDisplay* _consumer;
    std::string _artIndex;
    std::shared_ptr<Art> _art;
    std::optional<unsigned> _seenArtState;
    double _zoom = 1;
    bool _changed = true;
    bool _shapeChanged = true;

    std::shared_ptr<display::DisplayObject> _movie;
    /// Owns the callback of the movie that is on its way.
    std::optional<Tracked> _movieRequest;
    std::unique_ptr<engine::MethodBus> _bus;
    bool _movieReportsUpdates = false;
    bool _movieChanged = false;
};

} // namespace mirel::legacy
