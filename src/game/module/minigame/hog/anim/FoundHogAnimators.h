#pragma once

#include "base/Instances.h"
#include "foundation/Mutator.h"

#include <string>
#include <vector>

namespace mirel::display {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class Sprite;
} // namespace mirel::display

namespace mirel::game::hog {

class SceneItemType;

/// Tweens several numeric properties of one object together, on the curves of `Mutator`.
class MultiPropMutator : public Tracked {
public:
    static constexpr const char* LINEAR = "LINEAR";
    static constexpr const char* ELASTIC = "ELASTIC";

    ~MultiPropMutator() override;

    /// Starts at once. `style` is LINEAR or ELASTIC; `ends` go with `properties` in order. A duration of 0
    /// sets the ends on the next frame.
    void setup(std::vector<Property> properties, const std::string& style, std::vector<double> ends,
               Millis duration, bool wholeNumbers = false, Callback<> onEnd = {});
    /// Stops without setting the ends or calling the completion.
    void destroy();

    double elasticity = 0.2;

private:
    void step();

    std::vector<Property> _properties;
    std::vector<double> _ends;
    std::vector<double> _ranges;
    double _duration = 0;
    double _endTime = 0;
    bool _wholeNumbers = false;
    bool _elastic = false;
    bool _running = false;
    Callback<> _onEnd;
};

/// The animations of finds that are under way. Each lets go of itself when it ends; a new play lets go of
/// all of them, and takes what they had lifted out of the scene off the screen.
class FoundHogAnimations : public Singleton<FoundHogAnimations> {
public:
    void keep(std::shared_ptr<Tracked> animation) { _running.push_back(std::move(animation)); }
    void release(const Tracked* animation);
    void clear();
    std::size_t count() const { return _running.size(); }

private:
    friend class mirel::Factory;
    FoundHogAnimations() = default;

    std::vector<std::shared_ptr<Tracked>> _running;
};

/// Lifts a found item out of the scene with a glow and a bounce, shrinks it onto its tile, then plays the
/// tile's reward and shine and flips the tile, and tells `onDone` that the tile may be cleared.
class FoundHogItemAnimator : public Tracked {
public:
    static constexpr double SCALE_UP_TIME = 200;
    static constexpr double WAIT_BEFORE_FLYOFF = 500;
    static constexpr double FLY_TIME = 400;

    using Done = Callback<void(display::DisplayObjectContainer& tile)>;

    /// The item's fourth ancestor is the hidden-object container whose space the flight is in.
    static void start(display::MovieClip& item, display::DisplayObjectContainer& tile, SceneItemType& row,
                      Done onDone);
    ~FoundHogItemAnimator() override;

private:
    friend class mirel::Factory;
    FoundHogItemAnimator(display::MovieClip& item, display::DisplayObjectContainer& tile, SceneItemType& row,
                         Done onDone);

    void lift();
    void hold();
    void flyToTile();
    void arrive();
    void showReward();
    void flip();
    void showBack();
    void hideBack();
    void settle();
    void finish();

    std::shared_ptr<display::MovieClip> _item;
    Weak<display::DisplayObjectContainer> _tile;
    SceneItemType& _row;
    Done _onDone;
    Weak<display::DisplayObjectContainer> _container;
    double _sourceHeight = 0;
    MultiPropMutator _move;
};

/// Makes the points of a find pop up over the item, fly to the top bar's score and add themselves to it.
class FoundHogPointsAnimator : public Tracked {
public:
    static constexpr double WAIT_TO_SHOW = 200;
    static constexpr double SCALE_UP_SCORE = 200;
    static constexpr double WAIT_TO_FLY_TO_SCORE = 300;
    static constexpr double FLY_UP_TO_SCORE = 200;
    static constexpr double POPSCORE = 150;
    static constexpr double WAIT_TO_SCALE_DOWN = 400;
    static constexpr double SCALE_DOWN_KILL = 100;

    /// Reads the item's place in the scene now, before the item animator moves it.
    static void start(display::MovieClip& item, std::uint32_t points, std::uint32_t multiplier);
    ~FoundHogPointsAnimator() override;

private:
    friend class mirel::Factory;
    FoundHogPointsAnimator(display::MovieClip& item, std::uint32_t points, std::uint32_t multiplier);

    void show();
    void rise();
    void fly();
    void pop();
    void linger();
    void vanish();
    void finish();

    Weak<display::MovieClip> _item;
    std::uint32_t _points;
    std::uint32_t _multiplier;
    double _containerScale = 1;
    std::shared_ptr<display::Sprite> _group;
};

} // namespace mirel::game::hog
