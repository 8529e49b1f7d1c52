#pragma once

#include "platform/movie/Symbol.h"

#include <bitset>

namespace mirel::display {

/// The playhead of one clip, and the children that its symbol has placed there.
class Timeline : public Tracked {
public:
    explicit Timeline(MovieClip& clip);

    /// A clip of the symbol's declared class, started on its first frame.
    static std::shared_ptr<MovieClip> instantiate(std::shared_ptr<const Symbol> symbol);

    const std::shared_ptr<const Symbol>& symbol() const { return _symbol; }
    int frame() const { return _frame; }
    bool isPlaying() const { return _playing; }
    DisplayObject* placedChild(std::string_view name) const;

    void setPlaying(bool playing);
    /// The frame's script runs last, and so may overrule `playing`.
    void jump(int frame, bool playing);
    void advance();

private:
    /// The object that stands for one placement while its frames last.
    struct Instance {
        std::shared_ptr<DisplayObject> object;
        /// What the timeline last wrote. A property found to differ was set by code, and is left to it.
        Pose written = {};
        std::bitset<POSE_SIZE> leftToCode;
    };

    void enter(int frame);
    void place(std::size_t index);
    void withdraw(std::size_t index);
    void connectMasks();
    /// Only a frame `advancing` as the clip plays waits for a step to move what moves by whole pixels.
    void writePose(Instance& instance, const Placement& placement, bool advancing) const;
    void runScript();
    void perform(const FrameOperation& operation);

    MovieClip& _clip;
    std::shared_ptr<const Symbol> _symbol;
    /// One for each placement.
    std::vector<Instance> _instances;
    int _frame = 1;
    int _scriptDepth = 0;
    int _chainedScripts = 0;
    bool _playing = false;
    bool _advancing = false;
};

} // namespace mirel::display
