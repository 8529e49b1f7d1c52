#pragma once

#include "platform/display/Drawing.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <map>

/// A movie's symbols once they are read: parameters filled in, labels and references resolved, and immutable.
namespace mirel::display {

/// The properties that a timeline can move, indexed by `PoseProperty`.
enum PoseProperty : std::uint8_t {
    POSE_X,
    POSE_Y,
    POSE_SCALE_X,
    POSE_SCALE_Y,
    POSE_ROTATION,
    POSE_ALPHA,
    POSE_SIZE
};
using Pose = std::array<double, POSE_SIZE>;

struct KeyFrame {
    double value = 0;
    /// Shapes the span that ends at this key, from 0 to 1.
    double (*ease)(double) = nullptr;
};

/// One property's keys, by frame.
using Track = std::map<int, KeyFrame>;

struct FrameSpan {
    int first = 1;
    int last = 1;
};

/// One child of a timeline.
struct Placement {
    struct Clip {
        std::shared_ptr<const Symbol> symbol;
        /// 0 lets it play.
        int stopFrame = 0;
    };
    struct Art {
        std::shared_ptr<const SvgArt> art;
        std::optional<Slice> slice;
    };
    struct Area {
        Rectangle box;
    };
    struct Picture {
        std::shared_ptr<BitmapData> bitmap;
    };
    struct Text {
        std::string html;
        Point size;
        TextFormat format;
        TextEffects effects;
        VerticalAlign verticalAlign = VerticalAlign::TOP;
        AutoSize autoSize = AutoSize::NONE;
        bool wrap = false;
        bool input = false;
        bool password = false;
        int maxChars = 0;
        std::string restrict;
    };
    using Content = std::variant<Clip, Art, Area, Picture, Text>;

    bool existsOn(int frame) const;
    /// With the position shifted so that the pivot stays where it is.
    Pose poseAt(int frame) const;

    Content content;
    std::string name;
    /// None means every frame.
    std::vector<FrameSpan> spans;
    Pose pose = {0, 0, 1, 1, 0, 1};
    Point pivot;
    std::vector<std::pair<PoseProperty, Track>> tracks;
    ColorTransform color;
    Filters filters;
    BlendMode blendMode = BlendMode::NORMAL;
    std::optional<Rectangle> clipRect;
    /// The name of a sibling.
    std::string mask;
    bool visible = true;
    bool takesInput = true;
    /// Its place moves from where it rests by whole pixels of the screen only, in the frames of ambient
    /// steps (`platform::AmbientSteps`): a slow bob then changes no pixel between its steps.
    bool pixelSteps = false;
};

/// One step of a frame script. These are all that a movie can do.
struct FrameOperation {
    enum class Kind { PLAY, STOP, JUMP, BUTTON_MODE, MOUSE_CHILDREN, HIT_AREA, GLOW, MOVE };

    Kind kind = Kind::PLAY;
    /// A jump goes to any of these.
    FrameSpan frames;
    bool flag = false;
    /// A dotted path.
    std::string child;
    GlowFilter glow;
    Point position;
};

struct Symbol {
    /// 0 when there is no such label.
    int frameOf(std::string_view label) const;

    /// "" for a clip written in place.
    std::string name;
    /// The skin declarations that instances may have; the first one that is known counts.
    Strings declarations;
    int frameCount = 1;
    /// In frame order.
    std::vector<FrameLabel> labels;
    /// Back to front.
    std::vector<Placement> placements;
    std::map<int, std::vector<FrameOperation>> scripts;
    /// How many objects an instance holds at most, and how deeply they nest.
    std::size_t objectCount = 1;
    int depth = 1;
};

} // namespace mirel::display
