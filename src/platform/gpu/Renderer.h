#pragma once

#include "platform/gpu/BaseTexture.h"
#include "platform/gpu/DrawState.h"

#include <chrono>
#include <optional>
#include <unordered_set>

namespace mirel::gpu {

/// What the GPU was asked to do since the frame began.
struct FrameStats {
    int drawCalls = 0;
    int quads = 0;
    int textureUploads = 0;
};

/// One call made to the renderer, as `Renderer::record` keeps it.
struct DrawCommand {
    enum class Kind { DRAW, CLEAR, CLEAR_DEPTH, SCISSOR, COLOR_MATRIX, PUSH_TARGET, POP_TARGET };

    Kind kind = Kind::DRAW;
    BaseTexture* texture = nullptr;
    Quad quad{};
    DrawState state{};
    std::uint32_t argb = 0;
    std::optional<PixelRect> scissor;
    std::optional<ColorMatrix> colorMatrix;
};

/// Draws textured quads, in order, in as few draw calls as their textures and states allow.
/// The only code that talks to OpenGL. The open `Window` owns it.
///
/// A texture may be replaced or destroyed at any time, also right after it was drawn.
class Renderer {
public:
    /// Needs a current context. When `offscreen`, the screen is a buffer of the renderer's own.
    explicit Renderer(bool offscreen);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Aims at the screen, unclipped, and resets the stats. Clears nothing.
    void beginFrame(int width, int height);
    /// Fills the target, within the scissor, with a premultiplied 0xAARRGGBB.
    void clear(std::uint32_t argb);
    void clearDepth();

    /// Without a texture the quad shows its corner colours.
    void draw(BaseTexture* texture, const Quad& quad, DrawState state = {});
    /// Sends what is waiting to the GPU. Happens by itself whenever it must.
    void flush();

    /// Clips what follows to a rectangle of the current target.
    void setScissor(std::optional<PixelRect> scissor);
    std::optional<PixelRect> scissor() const { return _targets.back().scissor; }
    /// Recolours the texels of what follows, before the corner colours are multiplied in.
    void setColorMatrix(const std::optional<ColorMatrix>& matrix);

    /// Draws into a `BaseTexture::renderTarget`, unclipped, until `popTarget` brings back the target and
    /// scissor from before. The texture keeps what it held. Works outside a frame too.
    void pushTarget(BaseTexture& target);
    void popTarget();
    int targetWidth() const { return _targets.back().width; }
    int targetHeight() const { return _targets.back().height; }
    int maxTextureSize() const { return _maxTextureSize; }

    /// The content of the current target; the screen's is opaque.
    Pixels readPixels();

    const FrameStats& stats() const { return _stats; }

    /// Waits until the GPU has done all that it was asked.
    void finish();

    /// While on, the processor time that this thread spends inside the driver is added up, so that a
    /// measurement can tell the game's own work from a software GPU's.
    void measureDriver(bool on) { _measuringDriver = on; }
    std::chrono::nanoseconds driverTime() const { return _driverTime; }
    /// What the textures that are on the GPU take there, mipmaps included.
    std::size_t textureBytes() const { return _textureBytes; }

    /// Keeps every call that follows in `commands`, until it is called with null. Measurements replay
    /// them to learn what the drawing alone costs; the textures must still be alive by then.
    void record(std::vector<DrawCommand>* commands) { _recording = commands; }
    void replay(const std::vector<DrawCommand>& commands);

private:
    friend class BaseTexture;
    class DriverClock;

    /// In one draw call.
    static constexpr std::size_t MAX_TEXTURES = 4;

    struct Target {
        unsigned framebuffer = 0;
        int width = 1;
        int height = 1;
        std::optional<PixelRect> scissor;

        /// A window counts its rows from the bottom; our own buffers hold the top row first.
        bool isBottomUp() const { return framebuffer == 0; }
    };
    struct Program {
        unsigned handle = 0;
        int projection = -1;
        int colorFactors = -1;
        int colorOffsets = -1;
    };

    void createBuffers();
    void createSamplers();
    void resizeOffscreen(int width, int height);
    std::size_t slotFor(BaseTexture& texture);
    void applyTarget();
    void applyProgram();
    void applyTextures();
    void upload(BaseTexture& texture);
    /// Into the texture bound now.
    void uploadPatches(int width, int height, bool mipmapped, const BaseTexture::PatchSource& patches);
    void release(BaseTexture& texture);

    bool _offscreen;
    int _maxTextureSize = 0;
    std::vector<Target> _targets{1};
    std::optional<ColorMatrix> _colorMatrix;
    FrameStats _stats;
    bool _measuringDriver = false;
    std::chrono::nanoseconds _driverTime{};
    std::size_t _textureBytes = 0;
    std::vector<DrawCommand>* _recording = nullptr;

    std::vector<Quad> _waiting;
    std::vector<BaseTexture*> _waitingTextures;
    DrawState _waitingState;

    std::unordered_set<BaseTexture*> _uploaded;
    BaseTexture _white{Pixels(1, 1, 0xFFFFFFFF)};
    /// Indexed by the number of textures and the shader features in use, and compiled on first use.
    std::array<std::array<Program, 16>, MAX_TEXTURES> _programs;
    std::array<unsigned, 3> _samplers{};
    std::array<unsigned, 2> _buffers{};
    std::array<unsigned, 2> _offscreenStorage{};
    unsigned _vertexArray = 0;
};

} // namespace mirel::gpu
