#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"
#include "platform/Time.h"

namespace mirel::display {
class Bitmap;
class BitmapData;
class MovieClip;
} // namespace mirel::display

namespace mirel::game {

/// Loads the portrait of one side of a conversation, and slides it in and out.
class ActorController : public Tracked {
public:
    /// A fraction of the portrait frame's width.
    static constexpr double transitionDist = 0.75;
    static constexpr Millis transitionSpeed = 750ms;

    /// The portrait rests where this frame clip is now. Null gives an actor that never shows.
    explicit ActorController(display::MovieClip* frame);

    display::MovieClip* actor() const { return _actor.get(); }
    /// Each frame of the skin may have a clip of its own.
    void setActor(display::MovieClip* frame);
    /// Moves the resting place, and the portrait to it.
    void setOriginX(double x);

    /// Calls back once, loaded or not; at once for no address or the same as last time.
    void updateArt(const std::string& address, Callback<> onReady);
    void addArt();

    /// Starts "inLeft", "inRight", "outLeft" or "outRight", which name the direction of travel. Answers false
    /// for any other name, and without a frame clip.
    bool play(std::string_view motion, Callback<> onEnd = {});
    /// Stops the running motion where it is.
    void finishTransition();
    void destroy();

    /// What an entrance fades to.
    double transitionFinalAlpha = 0.5;

private:
    void takePicture(const std::shared_ptr<display::BitmapData>& picture);

    std::shared_ptr<display::MovieClip> _actor;
    Point _origin;
    std::shared_ptr<display::Bitmap> _portrait;
    std::string _address;
};

} // namespace mirel::game
