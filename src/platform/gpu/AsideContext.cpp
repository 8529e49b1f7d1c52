#include "platform/gpu/AsideContext.h"

#include "platform/Heap.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace mirel::gpu {
namespace {

/// The levels after the first that the renderer's textures have.
constexpr int LEVELS_AFTER_FIRST = 3;
/// A tiny texture of the kind that atlas sheets are, with sides that are not powers of two; the driver's code
/// for sampling a texture differs for sides that are.
constexpr int SHEET_WIDTH = 12;
constexpr int SHEET_HEIGHT = 10;
constexpr int WHOLE_SIDE = 16;

/// A tiny texture with the renderer's levels and colour order, bound.
GLuint makeSmallTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, LEVELS_AFTER_FIRST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    glTexStorage2D(GL_TEXTURE_2D, LEVELS_AFTER_FIRST + 1, GL_RGBA8, width, height);
    const std::vector<std::uint32_t> transparent(std::size_t(width) * height);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    return texture;
}

/// Has the driver compile what it needs to make mipmaps of a texture with sides like these, by scaling a
/// level to half its size as making them does, from the first level and from a later one. Making mipmaps
/// themselves would compile the same while holding the lock of the shared textures, which the game's
/// context then waits for at nearly every call that names a texture.
void compileForMipmaps(int width, int height) {
    const GLuint from = makeSmallTexture(width, height);
    const GLuint to = makeSmallTexture(width, height);
    GLuint framebuffers[2] = {};
    glGenFramebuffers(2, framebuffers);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    for (int level = 0; level < 2; ++level) {
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, level);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to, level + 1);
        glBlitFramebuffer(0, 0, width >> level, height >> level, 0, 0, width >> (level + 1), height >> (level + 1),
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, framebuffers);
    glDeleteTextures(1, &from);
    glDeleteTextures(1, &to);
    glFinish();
}

} // namespace

AsideContext::AsideContext(std::function<bool()> attach, std::function<void()> detach, std::function<void()> first)
    : _attach(std::move(attach)), _detach(std::move(detach)), _first(std::move(first)), _thread([this] { run(); }) {}

AsideContext::~AsideContext() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

bool AsideContext::usable() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _ready; });
    return _usable;
}

std::shared_ptr<const AsideContext::Work> AsideContext::give(std::function<void()> run, bool urgent) {
    if (!usable())
        return nullptr;
    auto work = std::make_shared<Work>(Work{.run = std::move(run)});
    // The thread's context sees what this one made once its commands before the fence are done.
    work->after = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    {
        const std::lock_guard lock(_mutex);
        if (urgent)
            _waiting.push_front(work);
        else
            _waiting.push_back(work);
    }
    _changed.notify_all();
    return work;
}

void AsideContext::wait(const std::shared_ptr<const Work>& work) {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&work] { return work->done; });
}

bool AsideContext::isDone(const std::shared_ptr<const Work>& work) {
    const std::lock_guard lock(_mutex);
    return work->done;
}

bool AsideContext::makeMipmaps(unsigned texture) {
    const auto work = give(
        [texture] {
            glBindTexture(GL_TEXTURE_2D, texture);
            glGenerateMipmap(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, 0);
        },
        true);
    if (!work)
        return false;
    wait(work);
    return true;
}

std::shared_ptr<const AsideContext::Work> AsideContext::compileForWholeSides() {
    return give([] { compileForMipmaps(WHOLE_SIDE, WHOLE_SIDE); });
}

void AsideContext::run() {
    const bool usable = _attach();
    std::unique_lock lock(_mutex);
    _ready = true;
    _usable = usable;
    _changed.notify_all();
    if (usable) {
        // What is given meanwhile waits for it.
        lock.unlock();
        if (_first)
            _first();
        compileForMipmaps(SHEET_WIDTH, SHEET_HEIGHT);
        // The compile's scratch, some megabytes, lies free at the top of this thread's heap, which its later
        // work, textures going up, takes little of.
        platform::giveBackFreeHeapTop();
        lock.lock();
    }
    while (usable) {
        _changed.wait(lock, [this] { return !_waiting.empty() || _stopping; });
        if (_waiting.empty())
            break;
        const auto work = _waiting.front();
        _waiting.pop_front();
        lock.unlock();
        const auto after = static_cast<GLsync>(work->after);
        glWaitSync(after, 0, GL_TIMEOUT_IGNORED);
        glDeleteSync(after);
        work->run();
        // Done before the caller goes on, which uses the textures in its own context.
        glFinish();
        lock.lock();
        work->done = true;
        _changed.notify_all();
    }
    lock.unlock();
    _detach();
}

} // namespace mirel::gpu
