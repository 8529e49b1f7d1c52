#pragma once

#include "platform/display/Sprite.h"

namespace mirel::display {

class Timeline;
struct Symbol;

struct FrameLabel {
    std::string name;
    int frame = 1;
};

/// What a skin declaration says about one of its children.
struct DeclaredChild {
    std::string_view name;
    /// Whether a child is of the declared kind.
    bool (*accepts)(const DisplayObject& child);
};

/// A sprite with a timeline: an instance of a movie's symbol. One made by code has a single empty frame.
///
/// Frames count from 1. A clip plays and loops, on the stage or off it, until it is stopped. When a jump
/// returns, the frame's children exist and its script has run.
class MovieClip : public Sprite {
public:
    MovieClip();
    ~MovieClip() override;

    int currentFrame() const;
    int totalFrames() const;
    bool isPlaying() const;

    /// All labels, in frame order.
    const std::vector<FrameLabel>& currentLabels() const;
    /// The last label at or before the current frame, and the one exactly on it; "" for none.
    const std::string& currentLabel() const;
    const std::string& currentFrameLabel() const;
    bool hasLabel(std::string_view label) const { return frameOf(label) != 0; }
    /// 0 when there is no such label.
    int frameOf(std::string_view label) const;

    void play();
    void stop();
    /// These stop the clip, and do not wrap.
    void nextFrame() { gotoAndStop(currentFrame() + 1); }
    void prevFrame() { gotoAndStop(currentFrame() - 1); }

    /// A number out of range shows the nearest frame.
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    /// A text that is no label is read as a frame number. Otherwise the clip stays as it is, and a warning
    /// names the label.
    bool gotoAndPlay(std::string_view label);
    bool gotoAndStop(std::string_view label);

    /// Stops this clip and every clip inside it.
    void stopAll();

    /// When false, a button no longer follows the pointer to its state frames.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

    /// The bare name of the clip's symbol; "" for a clip made by code.
    const std::string& symbolName() const;
    /// A fresh instance of the same symbol.
    std::shared_ptr<MovieClip> newInstance() const;

    /// The child that the timeline has placed under that name, wherever code has put it since; else a present
    /// child of that name.
    DisplayObject* namedChild(std::string_view name) const override;

    /// The `Slot`s of this clip's class, in their order.
    const std::vector<DeclaredChild>& declaredChildren() const { return _declaredChildren; }

private:
    friend class Timeline;
    template <class>
    friend class Slot;

    int resolveLabel(std::string_view label) const;

    std::unique_ptr<Timeline> _timeline;
    std::vector<DeclaredChild> _declaredChildren;
    bool _enabled = true;
};

/// A declared child of a skin. It acts as a pointer to whatever the current frame has under that name, and is
/// null when the symbol has no such child:
///
///     struct Confirm_mc : MovieClip {
///         Slot<TextField> title_txt{this, "title_txt"};
///         Slot<> ok_btn{this, "ok_btn"};
///     };
///
/// Slots are set by the time `onCreated` runs. `->` on an empty slot throws an error that names it.
template <class T = MovieClip>
class Slot {
public:
    /// `name` must outlive the clip, as a literal does.
    Slot(MovieClip* owner, std::string_view name) : _owner(*owner), _name(name) {
        owner->_declaredChildren.push_back(
            {name, [](const DisplayObject& child) { return dynamic_cast<const T*>(&child) != nullptr; }});
    }
    Slot(const Slot&) = delete;

    T* get() const { return _owner.find<T>(_name); }
    operator T*() const { return get(); }
    T* operator->() const { return &_owner.require<T>(_name); }
    T& operator*() const { return _owner.require<T>(_name); }

private:
    MovieClip& _owner;
    std::string_view _name;
};

} // namespace mirel::display
