#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace mirel::gpu {

/// A context that shares the renderer's textures, current on a thread of its own, which does the renderer's
/// largest work with textures beside the game's thread: it makes their mipmaps, and puts atlas sheets on the
/// GPU ahead of their first draw. A software GPU compiles its code for making mipmaps the first time that a
/// context makes them, some 85 ms of the processor, and again for a texture whose sides are powers of two:
/// this context compiles it for sheets as soon as it is made, for those sides when asked, and the
/// renderer's own never does. The same driver makes the same texels of the same texels in either context.
class AsideContext {
public:
    /// A piece of work given to the thread, done once `done` holds.
    struct Work {
        std::function<void()> run;
        /// The caller's fence after its commands before the work.
        void* after = nullptr;
        bool done = false;
    };

    /// `attach` makes the context current on the calling thread, answering whether it could; `detach`
    /// lets it go again, last, whether or not it could; `first`, when given, is the thread's first work once
    /// its context is current. All run on the thread.
    AsideContext(std::function<bool()> attach, std::function<void()> detach, std::function<void()> first = {});
    ~AsideContext();
    AsideContext(const AsideContext&) = delete;
    AsideContext& operator=(const AsideContext&) = delete;

    /// Whether the thread's context could be used, once it has tried.
    bool usable();
    /// Has the thread do `run` with its context current, after the commands that the caller's context was
    /// given so far, and after the work given before, unless it is `urgent`, which comes before all that
    /// waits; answers the work to wait for. Null when the context cannot be used.
    std::shared_ptr<const Work> give(std::function<void()> run, bool urgent = false);
    /// Returns once `work` and all that the thread's context was asked meanwhile are done; the caller binds a
    /// texture that it changed again before it draws from it.
    void wait(const std::shared_ptr<const Work>& work);
    /// Whether `work` is done, without waiting for it.
    bool isDone(const std::shared_ptr<const Work>& work);
    /// Makes the mipmaps of `texture` from its first level, as the caller's context has put it there, and
    /// returns once they are made. Answers false, and makes nothing, when the context cannot be used.
    bool makeMipmaps(unsigned texture);
    /// Has the thread compile, after the work given before, what it needs to make the mipmaps of a texture
    /// whose sides are powers of two, as a square picture of the interface may have, which would otherwise
    /// hold up the first frame that draws one. Answers the work.
    std::shared_ptr<const Work> compileForWholeSides();

private:
    void run();

    std::function<bool()> _attach;
    std::function<void()> _detach;
    std::function<void()> _first;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _ready = false;
    bool _usable = false;
    bool _stopping = false;
    std::deque<std::shared_ptr<Work>> _waiting;
    std::thread _thread;
};

} // namespace mirel::gpu
