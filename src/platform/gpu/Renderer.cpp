#include "platform/gpu/Renderer.h"

#include "platform/Heap.h"
#include "platform/SoftwareGpu.h"
#include "platform/Time.h"
#include "platform/gpu/Texture.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mirel::gpu {

/// Adds the processor time of this thread, between its construction and its end, to the renderer's count.
class Renderer::DriverClock {
public:
    explicit DriverClock(Renderer& renderer) : _renderer(renderer._measuringDriver ? &renderer : nullptr) {
        if (_renderer)
            _start = now();
    }
    ~DriverClock() {
        if (_renderer)
            _renderer->_driverTime += now() - _start;
    }
    DriverClock(const DriverClock&) = delete;
    DriverClock& operator=(const DriverClock&) = delete;

private:
    static std::chrono::nanoseconds now() {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    }

    Renderer* _renderer;
    std::chrono::nanoseconds _start{};
};

namespace {

GLuint makeTexture(bool mipmapped, bool swizzled);

/// As many as 16-bit indices reach.
constexpr std::size_t MAX_QUADS = 16384;
constexpr int MAX_MIPMAP_LEVEL = 3;
/// A software GPU keeps a copy of the state of each draw call, tens of KB, until it paints the calls, which
/// it does when the frame is shown: a frame that painted a thousand calls held some 16 MB of them at once.
/// Painting on the game's thread and told to paint what it was given every so many calls, it holds a few
/// hundred KB. With painting threads it starts a new set of calls, of its own size, while they paint the
/// last: flushed so, it held 7 to 12 MB more.
constexpr int CALLS_A_FLUSH = 32;

/// Gives the bound framebuffer's attachment a new storage of that size.
void attachStorage(GLuint storage, GLenum format, GLenum attachment, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, storage);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, storage);
}

std::size_t bytesOnGpu(int width, int height, bool mipmapped) {
    std::size_t bytes = 0;
    for (int level = 0; level <= (mipmapped ? MAX_MIPMAP_LEVEL : 0); ++level)
        bytes += std::size_t(std::max(1, width >> level)) * std::size_t(std::max(1, height >> level)) * 4;
    return bytes;
}

std::size_t firstLevelBytes(const BaseTexture& texture) {
    return std::size_t(texture.width()) * std::size_t(texture.height()) * 4;
}

/// Of a mipmapped texture's levels from the second on.
std::size_t laterLevelsBytes(const BaseTexture& texture) {
    return bytesOnGpu(texture.width(), texture.height(), texture.mipmapped()) - firstLevelBytes(texture);
}

/// What a texture holds on the GPU: all its levels, those from the second on, or its first alone.
std::size_t bytesHeld(const BaseTexture& texture, bool firstLevelLater, bool levelsLater) {
    if (levelsLater)
        return firstLevelBytes(texture);
    if (firstLevelLater)
        return laterLevelsBytes(texture);
    return bytesOnGpu(texture.width(), texture.height(), texture.mipmapped());
}

/// Where a pixel of a quad spans at least this many texels of a mipmapped texture, the shader's `LOD_BIAS` of
/// -0.5 and the nearest level pick the second level or a later one: the first is picked up to 2 texels a
/// pixel, and what a pixel spans comes out a little apart from what the quad's corners say.
constexpr double SHRUNK_PAST_FIRST_LEVEL = 2.2;
/// Where every step of one pixel spans fewer texels than this, the first level is the only one picked.
constexpr double ONLY_FIRST_LEVEL_BELOW = 1.9;

/// Texels of `texture` that a step of one pixel along the screen's x or y spans, along the texture's u and
/// v, on one triangle of a quad; none for a triangle that covers no pixel.
struct Steps {
    double uPerX = 0;
    double vPerX = 0;
    double uPerY = 0;
    double vPerY = 0;
};

std::array<Steps, 2> stepsOf(const BaseTexture& texture, const Quad& quad) {
    const auto ofTriangle = [&](const Vertex& corner, const Vertex& across, const Vertex& down) {
        const double ax = across.x - corner.x;
        const double ay = across.y - corner.y;
        const double dx = down.x - corner.x;
        const double dy = down.y - corner.y;
        const double au = double(across.u - corner.u) * texture.width();
        const double av = double(across.v - corner.v) * texture.height();
        const double du = double(down.u - corner.u) * texture.width();
        const double dv = double(down.v - corner.v) * texture.height();
        const double area = ax * dy - dx * ay;
        if (std::abs(area) < 1e-9)
            return Steps{};
        // The texels' edges times the inverse of the screen's.
        return Steps{(au * dy - du * ay) / area, (av * dy - dv * ay) / area, (du * ax - au * dx) / area,
                     (dv * ax - av * dx) / area};
    };
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = quad;
    return {ofTriangle(topLeft, topRight, bottomLeft), ofTriangle(bottomRight, bottomLeft, topRight)};
}

/// Texels of `texture` that a step of one pixel along the screen's x or y spans, along the texture's u or v,
/// at the least over the quad's two triangles: the software GPU picks a level by the largest of these four,
/// or by the longer of the steps, which is no shorter. 0 for a quad that covers no pixel.
double texelsAPixel(const BaseTexture& texture, const Quad& quad) {
    const auto largest = [](const Steps& steps) {
        return std::max({std::abs(steps.uPerX), std::abs(steps.vPerX), std::abs(steps.uPerY),
                         std::abs(steps.vPerY)});
    };
    const auto [one, other] = stepsOf(texture, quad);
    return std::min(largest(one), largest(other));
}

/// The square of the longer of the steps of one pixel along the screen's x or y, in texels of `texture`, at
/// the most over the quad's two triangles: no pixel of it spans more, by whichever measure the software GPU
/// picks a level. Asked for every quad drawn from such a sheet, so without a root.
double longestStepSquared(const BaseTexture& texture, const Quad& quad) {
    const auto longer = [](const Steps& steps) {
        return std::max(steps.uPerX * steps.uPerX + steps.vPerX * steps.vPerX,
                        steps.uPerY * steps.uPerY + steps.vPerY * steps.vPerY);
    };
    const auto [one, other] = stepsOf(texture, quad);
    return std::max(longer(one), longer(other));
}

/// Whether drawing `quad` samples no texel of the texture's first level.
bool shrunkPastFirstLevel(const BaseTexture& texture, const Quad& quad, DrawState state) {
    return state.smoothing == Smoothing::TRILINEAR && texture.mipmapped() &&
           texelsAPixel(texture, quad) >= SHRUNK_PAST_FIRST_LEVEL;
}

/// Whether drawing `quad` samples no texel but of the texture's first level.
bool samplesFirstLevelOnly(const BaseTexture& texture, const Quad& quad, DrawState state) {
    return state.smoothing != Smoothing::TRILINEAR || !texture.mipmapped() ||
           longestStepSquared(texture, quad) < ONLY_FIRST_LEVEL_BELOW * ONLY_FIRST_LEVEL_BELOW;
}

/// `UNTINTED` for a call from one texture whose every corner is opaque white (the mist's clouds, the
/// copies beneath it, most of the interface): its texels are its colours, and neither the corner colours
/// nor their multiplying cost a software GPU anything at each pixel.
enum ShaderFeature : unsigned { COLOR_MATRIX = 1, SOLID = 2, FRINGE = 4, OVER_WHITE = 8, UNTINTED = 16 };

// A call that draws from one texture names no slot.
constexpr const char* VERTEX_SHADER = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 color;
layout(location = 3) in float textureSlot;
uniform vec4 projection;
out vec2 uv;
#if !UNTINTED
out vec4 tint;
#endif
#if TEXTURES > 1
// Where each of the call's textures, in the order in which its quads met them, is bound.
uniform ivec4 units;
flat out int slot;
#endif
void main() {
#if TEXTURES > 1
    slot = units[int(textureSlot)];
#endif
    uv = texCoord;
#if !UNTINTED
    tint = color;
#endif
    gl_Position = vec4(position.xy * projection.xy + projection.zw, position.z * 2.0 - 1.0, 1.0);
})";

constexpr const char* FRAGMENT_SHADER = R"(
precision highp float;
const float SOLID_ALPHA = 0.97;
// Leaning towards the larger mipmap keeps drawn outlines sharp.
const float LOD_BIAS = -0.5;
uniform SAMPLER_PRECISION sampler2D images[TEXTURES];
uniform mat4 colorFactors;
uniform vec4 colorOffsets;
in vec2 uv;
#if !UNTINTED
in vec4 tint;
#endif
#if TEXTURES > 1
flat in int slot;
#endif
out vec4 result;
vec4 sampled() {
#if TEXTURES > 3
    if (slot == 3)
        return texture(images[3], uv, LOD_BIAS);
#endif
#if TEXTURES > 2
    if (slot == 2)
        return texture(images[2], uv, LOD_BIAS);
#endif
#if TEXTURES > 1
    if (slot == 1)
        return texture(images[1], uv, LOD_BIAS);
#endif
    return texture(images[0], uv, LOD_BIAS);
}
void main() {
    vec4 texel = sampled();
    if (COLOR_MATRIX) {
        texel.rgb /= max(texel.a, 0.0001);
        texel = clamp(colorFactors * texel + colorOffsets, 0.0, 1.0);
        texel.rgb *= texel.a;
    }
#if UNTINTED
    result = texel;
#else
    result = texel * tint;
#endif
    if ((SOLID && result.a < SOLID_ALPHA) || (FRINGE && result.a >= SOLID_ALPHA))
        discard;
    if (OVER_WHITE)
        result.rgb += 1.0 - result.a;
})";

struct BlendFunction {
    GLenum colorEquation;
    GLenum source;
    GLenum target;
    GLenum sourceAlpha;
    GLenum targetAlpha;
};

/// In the order of `BlendMode`.
constexpr BlendFunction BLEND_FUNCTIONS[] = {
    {GL_FUNC_ADD, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {GL_FUNC_ADD, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE},
    {GL_FUNC_ADD, GL_ONE, GL_ONE, GL_ONE, GL_ONE},
    {GL_MIN, GL_ONE, GL_ONE, GL_ZERO, GL_ONE},
    {GL_FUNC_ADD, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
    {GL_FUNC_ADD, GL_ZERO, GL_SRC_ALPHA, GL_ZERO, GL_SRC_ALPHA},
    {GL_FUNC_ADD, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO},
};

GLuint linkProgram(unsigned features, std::size_t textures) {
    // A program that only shows its texels takes them at full precision: at a lower one the software GPU
    // rounds each texel to a half float and back, which changes none of the 8 bits of a channel.
    const auto header =
        fmt::format("#version 300 es\n"
                    "#define UNTINTED {}\n"
                    "#define TEXTURES {}\n"
                    "#define SAMPLER_PRECISION {}\n"
                    "const bool COLOR_MATRIX = {}, SOLID = {}, FRINGE = {}, OVER_WHITE = {};\n",
                    int(bool(features & UNTINTED)), textures, features == UNTINTED ? "highp" : "lowp",
                    bool(features & COLOR_MATRIX), bool(features & SOLID), bool(features & FRINGE),
                    bool(features & OVER_WHITE));
    const GLuint program = glCreateProgram();
    const auto attach = [&](GLenum stage, const char* body) {
        const char* sources[] = {header.c_str(), body};
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 2, sources, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    };
    attach(GL_VERTEX_SHADER, VERTEX_SHADER);
    attach(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    glLinkProgram(program);

    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw std::runtime_error(fmt::format("Could not build the quad shader: {}", log));
    }

    constexpr GLint UNITS[] = {0, 1, 2, 3};
    glUseProgram(program);
    glUniform1iv(glGetUniformLocation(program, "images"), GLsizei(textures), UNITS);
    return program;
}

/// The state that the renderer's calls all share, in the current context.
void setUpState() {
    glEnable(GL_BLEND);
    glDisable(GL_DITHER);
    glDepthFunc(GL_GEQUAL);
    glClearDepthf(0);
}

/// All four corners at one point, tinted as a shade is or not: drawn, it has its state compiled for and its
/// triangles cover no pixel's centre.
Quad quadOfNoArea(bool tinted) {
    return makeQuad(0, 0, 0, 0, tinted ? Color::of(0, 0.5) : Color{});
}

/// How the bound vertex array reads the bound buffer's `Vertex`es.
void describeVertices() {
    const auto attribute = [](GLuint index, GLint size, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, type != GL_FLOAT, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, GL_FLOAT, offsetof(Vertex, x));
    attribute(1, 2, GL_FLOAT, offsetof(Vertex, u));
    attribute(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    attribute(3, 1, GL_FLOAT, offsetof(Vertex, textureSlot));
}

/// A state that the driver compiles for in less, it took from its cache of compiled code.
constexpr std::chrono::milliseconds CACHED_WITHIN{10};

bool isSoftwareGpu() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && std::string_view(name).starts_with("llvmpipe");
}

void setEnabled(GLenum capability, bool enabled) {
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

void applyState(DrawState state) {
    const auto& blend = BLEND_FUNCTIONS[std::size_t(state.blend)];
    glBlendEquationSeparate(blend.colorEquation, GL_FUNC_ADD);
    glBlendFuncSeparate(blend.source, blend.target, blend.sourceAlpha, blend.targetAlpha);
    setEnabled(GL_DEPTH_TEST, state.depth != DepthMode::OFF);
    glDepthMask(state.depth == DepthMode::SOLID);
}

/// Whether each pixel's centre of the quad falls on a texel's centre: an upright quad, mirrored or not, at
/// whole pixels, a texel to a pixel. Filtered or not, such a quad shows its texels as they are.
bool samplesTexelForPixel(const BaseTexture& texture, const Quad& quad) {
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = quad;
    if (topLeft.y != topRight.y || bottomLeft.y != bottomRight.y || topLeft.x != bottomLeft.x ||
        topRight.x != bottomRight.x || topLeft.u != bottomLeft.u || topRight.u != bottomRight.u ||
        topLeft.v != topRight.v || bottomLeft.v != bottomRight.v)
        return false;
    const auto whole = [](float value) { return value == std::floor(value); };
    if (!whole(topLeft.x) || !whole(topLeft.y) || !whole(bottomRight.x) || !whole(bottomRight.y))
        return false;
    const double width = texture.width();
    const double height = texture.height();
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-3; };
    const auto wholeTexel = [&](double at) { return near(at, std::round(at)); };
    const double across = std::abs(double(topRight.u - topLeft.u) * width);
    const double down = std::abs(double(bottomLeft.v - topLeft.v) * height);
    return near(across, std::abs(topRight.x - topLeft.x)) && near(down, std::abs(bottomLeft.y - topLeft.y)) &&
           wholeTexel(double(topLeft.u) * width) && wholeTexel(double(topLeft.v) * height);
}

} // namespace

bool Renderer::paintsInSoftware() {
    return isSoftwareGpu();
}

Renderer::Renderer(bool offscreen) : _offscreen(offscreen) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    _paintsOnTheGamesThread = isSoftwareGpu() && platform::softwareGpu::paintsOnTheGamesThread();
    _picturesWithoutAlpha = isSoftwareGpu();
    setUpState();
    createBuffers();
    createSamplers();
    if (_offscreen)
        createScreenBuffer();
}

/// The other GL objects go with the context.
Renderer::~Renderer() {
    dropUploadsAhead(true);
    _deferring = false;
    _frameTextures.clear();
    _waiting.clear();
    _ahead.reset();
    for (auto* picture : {_beneathPicture.get(), _aheadPicture.get(), _shadedPicture.get()})
        if (picture)
            picture->_renderer = nullptr;
    while (!_uploaded.empty())
        release(**_uploaded.begin());
}

void Renderer::createBuffers() {
    std::vector<std::uint16_t> indices;
    indices.reserve(MAX_QUADS * 6);
    for (std::size_t quad = 0; quad < MAX_QUADS; ++quad)
        for (std::size_t corner : {0, 1, 2, 1, 3, 2})
            indices.push_back(std::uint16_t(quad * 4 + corner));

    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(2, _buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);

    describeVertices();
}

void Renderer::createSamplers() {
    // Blending two mipmaps costs a software GPU a third of its frame rate.
    const GLint mipmapped = isSoftwareGpu() ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    // Shrinking and enlarging filters, in the order of `Smoothing`.
    const std::pair<GLint, GLint> filters[] = {
        {GL_NEAREST, GL_NEAREST}, {GL_LINEAR, GL_LINEAR}, {mipmapped, GL_LINEAR}};
    glGenSamplers(GLsizei(_samplers.size()), _samplers.data());
    for (std::size_t i = 0; i < _samplers.size(); ++i) {
        glSamplerParameteri(_samplers[i], GL_TEXTURE_MIN_FILTER, filters[i].first);
        glSamplerParameteri(_samplers[i], GL_TEXTURE_MAG_FILTER, filters[i].second);
        glSamplerParameteri(_samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(_samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

void Renderer::createScreenBuffer() {
    glGenFramebuffers(1, &_targets[0].framebuffer);
    glGenRenderbuffers(2, _offscreenStorage.data());
    resizeOffscreen(std::max(1, _targets[0].width), std::max(1, _targets[0].height));
}

void Renderer::setRetained(bool retained, bool windowKeepsBackBuffer) {
    if (_deferring)
        endFrame();
    _retained = retained;
    _damage.forget();
    dropAhead();
    if (retained && !(windowKeepsBackBuffer && isSoftwareGpu()) && !_targets[0].framebuffer)
        createScreenBuffer();
}

void Renderer::copyToWindow() {
    if (_offscreen || !_targets[0].framebuffer)
        return;
    flush();
    const DriverClock clock(*this);
    const auto& screen = _targets[0];
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Row for row, so that the driver may copy rather than draw.
    glBlitFramebuffer(0, 0, screen.width, screen.height, 0, 0, screen.width, screen.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    applyTarget();
}

void Renderer::presentThrough(const std::function<void()>& present) {
    const DriverClock clock(*this);
    present();
}

void Renderer::resizeOffscreen(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, _targets[0].framebuffer);
    attachStorage(_offscreenStorage[0], GL_RGBA8, GL_COLOR_ATTACHMENT0, width, height);
    if (_depthAttached)
        attachDepth(width, height);
}

void Renderer::attachDepth(int width, int height) {
    _depthAttached = true;
    glBindFramebuffer(GL_FRAMEBUFFER, _targets[0].framebuffer);
    attachStorage(_offscreenStorage[1], GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, width, height);
}

void Renderer::beginFrame(int width, int height) {
    if (_deferring)
        endFrame();
    flush();
    _room.frame(platform::Time::uptimeMs());
    _room.fit(WAITING_ROOM, _waiting);
    _room.fit(FRAME_ROOM, _frame.calls);
    _room.fit(FRAME_ROOM, _last.calls);
    _room.fit(FRAME_ROOM, _beforeLast);
    _room.fit(BOUNDS_ROOM, _screenBounds);
    _stats = {};
    _colorMatrix.reset();
    _targets.resize(1);
    auto& screen = _targets[0];
    if (screen.framebuffer && (screen.width != width || screen.height != height))
        resizeOffscreen(width, height);
    screen = {screen.framebuffer, width, height, std::nullopt, !_offscreen};
    applyTarget();
    _frame.held.clear();
    _frame.heldBeneath = 0;
    _frame.heldRedrawn.clear();
    _frame.worldEnd.reset();
    _frame.aheadCalls.clear();
    _frame.aheadTextures.clear();
    _frame.aheadAt.reset();
    _largeCovers.reset();
    _hiding = _retained && !_last.hiders.empty() && _last.size == std::pair{width, height};
    if (_retained) {
        _deferring = true;
        _frameTargets = {screen};
    }
}

bool Renderer::endFrame() {
    if (!_deferring) {
        // Drawn as it came: the whole screen was painted.
        _composed = false;
        flush();
        _stats.paintedPixels = std::int64_t(_targets[0].width) * _targets[0].height;
        _painted.assign(1, PixelRect{0, 0, _targets[0].width, _targets[0].height});
        return true;
    }
    _deferring = false;
    auto* const recording = std::exchange(_recording, nullptr);
    // A copy: the picture beneath is drawn as a target pushed on the screen.
    const Target screen = _targets[0];
    const bool heldStayOut = settleHeld() == 0;
    _painted = _frameTargets.size() > 1 ? carryOutAsCalled(screen) : paintWhatChanged(screen);
    for (const PixelRect& area : _painted)
        _stats.paintedPixels += std::int64_t(area.width) * area.height;
    _recording = recording;
    keepForNextFrame(screen, heldStayOut);
    return !_painted.empty();
}

std::vector<PixelRect> Renderer::carryOutAsCalled(const Target& screen) {
    dropAhead();
    // Read back inside a target: the calls are carried out as they came, and leave it current.
    for (const DrawCommand& command : _frame.calls)
        carryOut(command);
    _damage.forget();
    _composed = false;
    return {PixelRect{0, 0, screen.width, screen.height}};
}

std::vector<PixelRect> Renderer::paintWhatChanged(const Target& screen) {
    bool owedUnderCover = false;
    if (const auto cover = coverOverAll()) {
        owedUnderCover = oweBeneathUnderCover();
        leaveOutCovered(*cover);
    }
    _cuts.clear();
    const Layers layers = holdLayers(screen, owedUnderCover);
    const auto beneathChanged =
        layers.beneath > 0 ? paintBeneath(layers.beneath, layers.wasComposed) : std::vector<PixelRect>();
    const auto under =
        layers.shaded > 0 ? paintShaded(layers.beneath, layers.shaded, beneathChanged) : beneathChanged;
    std::vector<PixelRect> areas = changedOnScreen(screen, layers.over(), under);
    paintScreen(layers, under, areas);
    return areas;
}

Renderer::Layers Renderer::holdLayers(const Target& screen, bool owedUnderCover) {
    // Composed over the picture beneath or not, the screen's calls are other ones.
    const std::size_t beneath = beneathOfFrame();
    // The first frame under a fading shade paints as before: it paints much of what lies under it anyway, as
    // the world that its window held out comes back.
    const bool markedShaded = std::exchange(_markedShaded, _frame.shadedAt > 0);
    const std::size_t shaded = markedShaded ? shadedOfFrame(beneath) : 0;
    const bool wasComposed = std::exchange(_composed, beneath > 0);
    const bool wasShaded = std::exchange(_shaded, shaded > 0);
    if (wasComposed != (beneath > 0) || wasShaded != (shaded > 0))
        _damage.forget();
    if (beneath > 0)
        holdBeneath(screen.width, screen.height, _frame.beneathTestsDepth);
    else if (_frame.beneathAt == 0 && !owedUnderCover)
        dropBeneath();
    if (shaded > 0)
        holdShaded(screen.width, screen.height);
    else
        dropShaded();
    return {beneath, shaded, wasComposed};
}

std::vector<PixelRect> Renderer::changedOnScreen(const Target& screen, std::size_t over,
                                                 const std::vector<PixelRect>& under) {
    const auto after = [over](std::size_t calls) { return calls > over ? calls - over : 0; };
    const bool pictureKept = _damage.known() && _last.size == std::pair{screen.width, screen.height};
    // Those made anew beneath are in `under`.
    std::vector<std::size_t> redrawn;
    for (const std::size_t index : _frame.redrawn)
        if (index >= over)
            redrawn.push_back(index - over);
    std::vector<PixelRect> areas =
        _damage.next(std::span(_frame.calls).subspan(over), screen.width, screen.height,
                     after(_frame.repeated), after(_frame.mark), under, redrawn);
    if (pictureKept)
        leaveOutHidden(areas);
    return areas;
}

void Renderer::paintScreen(const Layers& layers, const std::vector<PixelRect>& under,
                           const std::vector<PixelRect>& areas) {
    const std::size_t over = layers.over();
    // The rest is copied from the picture painted ahead, before anything is painted over it.
    const std::vector<PixelRect> painting =
        layers.shaded > 0 ? areas : takeAhead(layers.beneath, under, areas);
    findScreenBounds(painting.size() > 1);
    findCuts(over, painting);
    _stats.overShade = layers.shaded > 0;
    if (layers.shaded > 0)
        copyPicture(*_shadedPicture, painting);
    else if (layers.beneath > 0)
        copyBeneath(painting);
    findCovers(over, _frame.calls.size(), painting);
    const bool covered = !_covers.empty();
    if (covered)
        rankCalls(_frame.calls.size() - over);
    _ranking = covered;
    for (std::size_t area = 0; area < painting.size(); ++area)
        paint(painting[area], area == 0, over, _frame.calls.size(), covered);
    flush();
    if (layers.beneath > 0 && layers.shaded == 0)
        keepAhead(layers.beneath);
    else
        dropAhead();
    _ranking = false;
    _covers.clear();
    _coverBase += covered ? _frame.calls.size() - over : 0;
    _targets[0].scissor.reset();
    applyTarget();
}

void Renderer::keepForNextFrame(const Target& screen, bool heldStayOut) {
    // Where the picture beneath ended, if it lies in the part that the next frame may repeat.
    if (_frame.beneathAt > _frame.mark)
        _frame.beneathAt = 0;
    // A part drawn from textures that were let go meanwhile is not repeated: their stand-ins go now.
    if (!_letGo.empty() || _frameTargets.size() != 1)
        _frame.mark = 0;
    if (!_letGo.empty())
        forgetBeneathCalls();
    // The calls held out all belong to the world's part: repeated, it stays out where it was hidden.
    if (_frame.mark == 0) {
        _frame.held.clear();
        _frame.heldBeneath = 0;
    }
    _frame.heldAsHeld = heldStayOut && !_frame.held.empty();
    findMarkTextures();
    findHiders();
    _room.note(FRAME_ROOM, _frame.calls.size());
    _room.note(BOUNDS_ROOM, _screenBounds.size());
    // Known only where this frame looked.
    if (_frame.opaque.size() != _frame.calls.size())
        _frame.opaque.clear();
    _frame.content.resize(_frame.calls.size());
    for (std::size_t i = 0; i < _frame.calls.size(); ++i)
        _frame.content[i] = _frame.calls[i].texture ? _frame.calls[i].texture->contentKey() : 0;
    _frame.size = {screen.width, screen.height};
    // This frame becomes the last; what only this frame knew starts over.
    std::swap(_frame, _last);
    std::swap(_frame.calls, _beforeLast);
    _frame.startOver();
    if (_screenBoundsFound) {
        std::swap(_screenBounds, _lastBounds);
        _lastBoundsSize = {screen.width, screen.height};
    } else {
        _lastBounds.clear();
    }
    _screenBounds.clear();
    _screenBoundsFound = false;
    _frameTextures.clear();
    _letGo.clear();
    _largeCovers.reset();
    _hiding = false;
}

void Renderer::findMarkTextures() {
    _frame.markTextures.clear();
    // Calls from one texture mostly come together: the last one found is looked at first.
    std::size_t lastFound = 0;
    const auto markTexture = [this, &lastFound](BaseTexture* texture) {
        if (!texture)
            return;
        auto& textures = _frame.markTextures;
        if (lastFound < textures.size() && textures[lastFound].texture == texture) {
            ++textures[lastFound].calls;
            return;
        }
        const auto found = std::ranges::find(textures, texture, &MarkTexture::texture);
        lastFound = std::size_t(found - textures.begin());
        if (found != textures.end())
            ++found->calls;
        else
            textures.push_back({texture, texture->contentKey(), 1});
    };
    for (std::size_t i = 0; i < _frame.mark; ++i)
        markTexture(_frame.calls[i].texture);
    // The held calls' textures count among the marked calls', which none of the calls made anew draws.
    for (const Held& held : _frame.held)
        markTexture(held.command.texture);
}

void Renderer::Frame::startOver() {
    calls.clear();
    mark = 0;
    repeated = 0;
    redrawn.clear();
    worldEnd.reset();
    aheadCalls.clear();
    aheadTextures.clear();
    aheadAt.reset();
    heldAhead = 0;
    beneathAt = 0;
    beneathTestsDepth = false;
    shadedAt = 0;
    held.clear();
    heldBeneath = 0;
    heldRedrawn.clear();
    opaque.clear();
    markTextures.clear();
    heldAsHeld = false;
    content.clear();
    size = {0, 0};
    hiders.clear();
}

void Renderer::markRepeatable() {
    _hiding = false;
    if (_deferring)
        _frame.worldEnd = _frame.calls.size();
    if (!_deferring || _frameTargets.size() > 1)
        return;
    const auto drawsIntoTarget = [](const DrawCommand& command) {
        return command.kind == DrawCommand::Kind::PUSH_TARGET ||
               command.kind == DrawCommand::Kind::POP_TARGET;
    };
    _frame.mark = std::ranges::none_of(_frame.calls, drawsIntoTarget) ? _frame.calls.size() : 0;
}

void Renderer::markBeneath() {
    _frame.beneathAt = 0;
    _frame.heldBeneath = _frame.held.size();
    if (!_deferring || _frameTargets.size() > 1 || _frameTargets.back().scissor || _frame.calls.empty())
        return;
    // The calls that follow begin as a frame would, unclipped and in plain colours.
    bool testsDepth = false;
    std::optional<ColorMatrix> matrix;
    for (const DrawCommand& command : _frame.calls) {
        if (command.kind == DrawCommand::Kind::PUSH_TARGET)
            return;
        if (command.kind == DrawCommand::Kind::COLOR_MATRIX)
            matrix = command.colorMatrix;
        testsDepth = testsDepth || command.kind == DrawCommand::Kind::CLEAR_DEPTH;
    }
    if (matrix)
        return;
    _frame.beneathAt = _frame.calls.size();
    _frame.beneathTestsDepth = testsDepth;
}

void Renderer::markShaded() {
    _frame.shadedAt = 0;
    if (!_deferring || _frameTargets.size() > 1 || _frame.beneathAt == 0 ||
        _frame.calls.size() <= _frame.beneathAt)
        return;
    // As beneath, what follows begins unclipped, or clipped to all of the screen, and in plain colours, and
    // no target was drawn into since.
    const Target& screen = _frameTargets.back();
    if (const auto& clip = screen.scissor;
        clip && (clip->x > 0 || clip->y > 0 || clip->x + clip->width < screen.width ||
                 clip->y + clip->height < screen.height))
        return;
    std::optional<ColorMatrix> matrix;
    for (const DrawCommand& command : std::span(_frame.calls).subspan(_frame.beneathAt)) {
        if (command.kind == DrawCommand::Kind::PUSH_TARGET)
            return;
        if (command.kind == DrawCommand::Kind::COLOR_MATRIX)
            matrix = command.colorMatrix;
    }
    if (!matrix)
        _frame.shadedAt = _frame.calls.size();
}

bool Renderer::beginAhead() {
    _frame.aheadCalls.clear();
    _frame.aheadTextures.clear();
    _frame.aheadAt.reset();
    _drawingAhead = _deferring && _frameTargets.size() == 1 && _frame.beneathAt > 0;
    return _drawingAhead;
}

void Renderer::endAhead() {
    if (!std::exchange(_drawingAhead, false))
        return;
    _frame.aheadAt = _frame.calls.size();
    _frame.heldAhead = _frame.held.size();
}

namespace {

/// What the calls of a frame find in force when they come: the clip of the screen and the colour matrix, and
/// how many targets are pushed.
struct InForce {
    std::optional<PixelRect> scissor;
    std::optional<ColorMatrix> matrix;
    int level = 0;

    bool operator==(const InForce&) const = default;

    void follow(const DrawCommand& command) {
        if (command.kind == DrawCommand::Kind::PUSH_TARGET)
            ++level;
        else if (command.kind == DrawCommand::Kind::POP_TARGET)
            --level;
        else if (command.kind == DrawCommand::Kind::SCISSOR && level == 0)
            scissor = command.scissor;
        else if (command.kind == DrawCommand::Kind::COLOR_MATRIX)
            matrix = command.colorMatrix;
    }
};

InForce inForceAt(const std::vector<DrawCommand>& frame, std::size_t end) {
    InForce state;
    for (std::size_t index = 0; index < end; ++index)
        state.follow(frame[index]);
    return state;
}

/// Whether the call is an upright quad, every vertex opaque, in a mode where its opaque texels hide what lay
/// there.
bool paintsUprightOpaque(const DrawCommand& command) {
    if (command.kind != DrawCommand::Kind::DRAW || command.state.depth != DepthMode::OFF ||
        (command.state.blend != BlendMode::NORMAL && command.state.blend != BlendMode::COPY))
        return false;
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = command.quad;
    if (topLeft.x != bottomLeft.x || topRight.x != bottomRight.x || topLeft.y != topRight.y ||
        bottomLeft.y != bottomRight.y || topLeft.u != bottomLeft.u || topRight.u != bottomRight.u ||
        topLeft.v != topRight.v || bottomLeft.v != bottomRight.v || !(topLeft.x < bottomRight.x) ||
        !(topLeft.y < bottomRight.y))
        return false;
    return std::ranges::none_of(command.quad, [](const Vertex& vertex) { return vertex.color.a != 255; });
}

/// Whether the texels between those corners, and a cell more each way for the reach of filtering and of the
/// mipmaps, are wholly opaque; without a texture the quad shows its opaque corner colours.
bool opaqueTexels(const BaseTexture* texture, float u0, float v0, float u1, float v1) {
    if (!texture)
        return true;
    constexpr int CELL = BaseTexture::INK_CELL;
    const auto texel = [](float at, int side) { return at * float(side); };
    const int left = std::max(0, int(std::floor(texel(std::min(u0, u1), texture->width()))) - CELL);
    const int top = std::max(0, int(std::floor(texel(std::min(v0, v1), texture->height()))) - CELL);
    const int right =
        std::min(texture->width(), int(std::ceil(texel(std::max(u0, u1), texture->width()))) + CELL);
    const int bottom =
        std::min(texture->height(), int(std::ceil(texel(std::max(v0, v1), texture->height()))) + CELL);
    return texture->opaqueWithin({left, top, right - left, bottom - top});
}

/// The pixels of a screen of that size outside `inside`, in up to four strips along its edges.
std::vector<PixelRect> rimAround(const PixelRect& inside, int width, int height) {
    const int right = inside.x + inside.width;
    const int bottom = inside.y + inside.height;
    std::vector<PixelRect> rim{{0, 0, width, inside.y},
                               {0, bottom, width, height - bottom},
                               {0, inside.y, inside.x, inside.height},
                               {right, inside.y, width - right, inside.height}};
    std::erase_if(rim, [](const PixelRect& strip) { return strip.width <= 0 || strip.height <= 0; });
    return rim;
}

/// Whether the call paints the pixels of a screen of that size with opaque colour, whatever lay there: all of
/// them, or all but a rim along the screen's edges, which it answers (none for the whole screen).
std::optional<std::vector<PixelRect>> screenCoverOf(const DrawCommand& command, int width, int height) {
    if (!paintsUprightOpaque(command))
        return std::nullopt;
    const Vertex& topLeft = command.quad[0];
    const Vertex& bottomRight = command.quad[3];
    if (!(topLeft.x <= 0 && topLeft.y <= 0 && bottomRight.x >= float(width) &&
          bottomRight.y >= float(height)))
        return std::nullopt;
    // Only the texels under the screen.
    const auto u = [&](float x) {
        return topLeft.u + (x - topLeft.x) / (bottomRight.x - topLeft.x) * (bottomRight.u - topLeft.u);
    };
    const auto v = [&](float y) {
        return topLeft.v + (y - topLeft.y) / (bottomRight.y - topLeft.y) * (bottomRight.v - topLeft.v);
    };
    if (opaqueTexels(command.texture, u(0), v(0), u(float(width)), v(float(height))))
        return std::vector<PixelRect>();
    // Drawn a texel a pixel at whole pixels, an unmipmapped picture shows the screen exactly the texels under
    // it: a drawing as large as the screen, whose margin of a texel or two may lie on the screen's edges, as
    // the loading screen's picture does, whose height is the screen's and a little more.
    const BaseTexture* texture = command.texture;
    if (texture->mipmapped() || !(topLeft.u < bottomRight.u) || !(topLeft.v < bottomRight.v) ||
        !samplesTexelForPixel(*texture, command.quad))
        return std::nullopt;
    const int left = int(std::lround(topLeft.u * float(texture->width()) - topLeft.x));
    const int top = int(std::lround(topLeft.v * float(texture->height()) - topLeft.y));
    const PixelRect opaque = texture->opaqueToTheTexelWithin({left, top, width, height});
    if (opaque.width <= 0 || opaque.height <= 0)
        return std::nullopt;
    return rimAround({opaque.x - left, opaque.y - top, opaque.width, opaque.height}, width, height);
}

} // namespace

std::optional<Renderer::ScreenCover> Renderer::lastScreenCover(std::size_t from) const {
    const int width = _targets[0].width;
    const int height = _targets[0].height;
    const auto wholeScreen = [&](const std::optional<PixelRect>& clip) {
        return !clip || (clip->x <= 0 && clip->y <= 0 && clip->x + clip->width >= width &&
                         clip->y + clip->height >= height);
    };
    std::optional<ScreenCover> cover;
    std::optional<std::size_t> lastScissor;
    InForce state;
    for (std::size_t index = 0; index < _frame.calls.size(); ++index) {
        const DrawCommand& command = _frame.calls[index];
        // Depth may be tested after the cover.
        if (command.kind == DrawCommand::Kind::CLEAR_DEPTH ||
            (command.kind == DrawCommand::Kind::DRAW && command.state.depth != DepthMode::OFF))
            return std::nullopt;
        state.follow(command);
        if (command.kind == DrawCommand::Kind::SCISSOR && state.level == 0)
            lastScissor = index;
        if (index >= from && state.level == 0 && !state.matrix && wholeScreen(state.scissor))
            if (auto rim = screenCoverOf(command, width, height))
                cover = ScreenCover{index, lastScissor, std::move(*rim)};
    }
    return cover;
}

bool Renderer::targetDrawnFromAfter(std::size_t index) const {
    std::unordered_set<const BaseTexture*> targets;
    for (std::size_t before = 0; before < index; ++before)
        if (_frame.calls[before].kind == DrawCommand::Kind::PUSH_TARGET)
            targets.insert(_frame.calls[before].texture);
    for (std::size_t after = index; after < _frame.calls.size() && !targets.empty(); ++after)
        if (_frame.calls[after].texture && targets.contains(_frame.calls[after].texture))
            return true;
    return false;
}

std::optional<Renderer::ScreenCover> Renderer::coverOverAll() const {
    // The world's calls, which the next frame may take again, and those beneath the mist stay as they are.
    const auto cover = lastScreenCover(std::max({std::size_t(1), _frame.mark, _frame.beneathAt}));
    if (!cover)
        return std::nullopt;
    // A target drawn before the cover must not show after it: it would keep what it held.
    if (targetDrawnFromAfter(cover->index))
        return std::nullopt;
    // Nor is one drawn again for each strip of a rim.
    const auto drawsIntoTarget = [](const DrawCommand& command) {
        return command.kind == DrawCommand::Kind::PUSH_TARGET;
    };
    if (!cover->rim.empty() &&
        std::ranges::any_of(std::span(_frame.calls).first(cover->index), drawsIntoTarget))
        return std::nullopt;
    return cover;
}

bool Renderer::oweBeneathUnderCover() {
    const std::size_t beneath = beneathOfFrame();
    if (!_beneathPicture || beneath == 0)
        return false;
    // Nor does the step of the mist show.
    dropAheadPicture();
    holdBeneath(_targets[0].width, _targets[0].height, _frame.beneathTestsDepth);
    paintBeneath(beneath, false, true);
    return true;
}

void Renderer::leaveOutCovered(const ScreenCover& cover) {
    // A sheet going up aside that a call under the cover draws from is taken when it shows.
    for (BaseTexture* texture : _frameTextures)
        if (const auto ahead = _uploadsAhead.find(texture); ahead != _uploadsAhead.end())
            ahead->second.drawnCovered = true;
    // The calls that the cover's rim shows paint there alone, once for each of its strips.
    std::vector<DrawCommand> shown = callsWithin(cover.rim, cover.index);
    // The cover begins with the clip that the calls before it left, and in plain colours.
    if (cover.scissor)
        shown.push_back(_frame.calls[*cover.scissor]);
    else if (!cover.rim.empty())
        shown.push_back({.kind = DrawCommand::Kind::SCISSOR});
    if (!cover.rim.empty())
        shown.push_back({.kind = DrawCommand::Kind::COLOR_MATRIX});
    _frame.calls.erase(_frame.calls.begin(), _frame.calls.begin() + std::ptrdiff_t(cover.index));
    _frame.calls.insert(_frame.calls.begin(), shown.begin(), shown.end());
    _frame.mark = 0;
    _frame.repeated = 0;
    _frame.redrawn.clear();
    _frame.beneathAt = 0;
    _frame.beneathTestsDepth = false;
    _frame.shadedAt = 0;
    // What is left lies over the world's calls.
    if (_frame.worldEnd)
        _frame.worldEnd = 0;
    _largeCovers.reset();
}

std::vector<DrawCommand> Renderer::callsWithin(const std::vector<PixelRect>& strips, std::size_t end) const {
    std::vector<DrawCommand> calls;
    if (strips.empty())
        return calls;
    calls.reserve(strips.size() * (end + 2));
    for (const PixelRect& strip : strips) {
        calls.push_back({.kind = DrawCommand::Kind::SCISSOR, .scissor = strip});
        calls.push_back({.kind = DrawCommand::Kind::COLOR_MATRIX});
        for (std::size_t index = 0; index < end; ++index) {
            DrawCommand call = _frame.calls[index];
            if (call.kind == DrawCommand::Kind::SCISSOR)
                call.scissor = call.scissor ? Damage::intersection(*call.scissor, strip) : strip;
            calls.push_back(std::move(call));
        }
    }
    return calls;
}

namespace {

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.depth == b.depth && a.u == b.u && a.v == b.v &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

/// Whether a call of this frame is one of the last, which drew from `content`.
bool sameCall(const DrawCommand& now, const DrawCommand& before, std::uint64_t content) {
    return now.kind == before.kind && now.texture == before.texture &&
           (!now.texture || now.texture->contentKey() == content) && now.state == before.state &&
           now.argb == before.argb && now.scissor == before.scissor &&
           now.colorMatrix == before.colorMatrix && std::ranges::equal(now.quad, before.quad, sameVertex);
}

/// The pixels that a call paints with opaque colour, whatever lay there; none unless it is an upright quad
/// whose texels are all wholly opaque.
std::optional<PixelRect> opaqueInside(const DrawCommand& command) {
    const Vertex& topLeft = command.quad[0];
    const Vertex& bottomRight = command.quad[3];
    if (!paintsUprightOpaque(command) ||
        !opaqueTexels(command.texture, topLeft.u, topLeft.v, bottomRight.u, bottomRight.v))
        return std::nullopt;
    // The pixels wholly inside, a pixel in from each side.
    const int left = int(std::ceil(topLeft.x)) + 1;
    const int top = int(std::ceil(topLeft.y)) + 1;
    const int right = int(std::floor(bottomRight.x)) - 1;
    const int bottom = int(std::floor(bottomRight.y)) - 1;
    if (right <= left || bottom <= top)
        return std::nullopt;
    return PixelRect{left, top, right - left, bottom - top};
}

/// Of the texels from `low` to `high` along a side of an upright quad, where the quad's pixels from `x0` to
/// `x1` show `u0` to `u1` of a texture `size` texels long: the pixels, from the first to past the last, whose
/// samples reach no texel outside, `margin` texels in from each end. None when there are none.
std::optional<std::pair<int, int>> pixelsShowing(int low, int high, double margin, float x0, float x1, float u0,
                                                 float u1, int size) {
    if (u0 == u1)
        return std::nullopt;
    // A bilinear sample at a pixel's centre reads the texel under it and the next one on.
    const double first = low + margin + 0.5;
    const double last = high - margin - 0.5;
    if (first > last)
        return std::nullopt;
    const auto pixelAt = [&](double texel) { return x0 + (texel / size - u0) / (u1 - u0) * (x1 - x0); };
    const double a = std::min(pixelAt(first), pixelAt(last));
    const double b = std::max(pixelAt(first), pixelAt(last));
    // The pixels whose centres lie within, less one at each end for the rounding of the interpolation.
    const int begin = int(std::ceil(a - 0.5)) + 1;
    const int end = int(std::floor(b - 0.5));
    if (end <= begin)
        return std::nullopt;
    return std::pair{begin, end};
}

/// The pixels where a call paints opaque colour, whatever lay there: where an upright quad, mirrored or not,
/// every vertex opaque, samples only wholly opaque texels.
void coversOf(const DrawCommand& command, std::vector<PixelRect>& covers) {
    if (command.kind != DrawCommand::Kind::DRAW || command.state.depth != DepthMode::OFF ||
        (command.state.blend != BlendMode::NORMAL && command.state.blend != BlendMode::COPY))
        return;
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = command.quad;
    if (topLeft.x != bottomLeft.x || topRight.x != bottomRight.x || topLeft.y != topRight.y ||
        bottomLeft.y != bottomRight.y || topLeft.u != bottomLeft.u || topRight.u != bottomRight.u ||
        topLeft.v != topRight.v || bottomLeft.v != bottomRight.v ||
        std::ranges::any_of(command.quad, [](const Vertex& vertex) { return vertex.color.a != 255; }))
        return;
    // The pixels wholly inside, a pixel in from each side.
    const int left = int(std::ceil(std::min(topLeft.x, topRight.x))) + 1;
    const int top = int(std::ceil(std::min(topLeft.y, bottomLeft.y))) + 1;
    const int right = int(std::floor(std::max(topLeft.x, topRight.x))) - 1;
    const int bottom = int(std::floor(std::max(topLeft.y, bottomLeft.y))) - 1;
    if (right <= left || bottom <= top)
        return;
    const PixelRect inside{left, top, right - left, bottom - top};
    const BaseTexture* texture = command.texture;
    if (!texture) {
        covers.push_back(inside);
        return;
    }
    const int width = texture->width();
    const int height = texture->height();
    const auto texel = [](float at, int side) { return at * float(side); };
    const int texelLeft = std::max(0, int(std::floor(texel(std::min(topLeft.u, topRight.u), width))));
    const int texelTop = std::max(0, int(std::floor(texel(std::min(topLeft.v, bottomLeft.v), height))));
    const int texelRight = std::min(width, int(std::ceil(texel(std::max(topLeft.u, topRight.u), width))));
    const int texelBottom = std::min(height, int(std::ceil(texel(std::max(topLeft.v, bottomLeft.v), height))));
    // A mipmap's texel stands for several, and its making reads a texel or so beyond them.
    const double margin = command.state.smoothing == Smoothing::TRILINEAR && texture->mipmapped()
                              ? 2.0 * BaseTexture::INK_CELL
                              : 1.0;
    for (const PixelRect& opaque : texture->opaqueAreasWithin(
             {texelLeft, texelTop, texelRight - texelLeft, texelBottom - texelTop})) {
        const auto across = pixelsShowing(opaque.x, opaque.x + opaque.width, margin, topLeft.x, topRight.x,
                                          topLeft.u, topRight.u, width);
        const auto down = pixelsShowing(opaque.y, opaque.y + opaque.height, margin, topLeft.y, bottomLeft.y,
                                        topLeft.v, bottomLeft.v, height);
        if (!across || !down)
            continue;
        const PixelRect pixels = Damage::intersection(
            inside, {across->first, down->first, across->second - across->first, down->second - down->first});
        if (pixels.width > 0 && pixels.height > 0)
            covers.push_back(pixels);
    }
}

/// Takes out of `area` what `hidden` covers, where what is left is a rectangle; answers false when nothing
/// is.
bool trim(PixelRect& area, const PixelRect& hidden) {
    const int right = area.x + area.width;
    const int bottom = area.y + area.height;
    const int hiddenRight = hidden.x + hidden.width;
    const int hiddenBottom = hidden.y + hidden.height;
    const bool acrossRows = hidden.y <= area.y && hiddenBottom >= bottom;
    const bool acrossColumns = hidden.x <= area.x && hiddenRight >= right;
    if (acrossRows && acrossColumns)
        return false;
    if (acrossRows && hidden.x <= area.x && hiddenRight > area.x) {
        area.width = right - hiddenRight;
        area.x = hiddenRight;
    } else if (acrossRows && hidden.x < right && hiddenRight >= right) {
        area.width = hidden.x - area.x;
    } else if (acrossColumns && hidden.y <= area.y && hiddenBottom > area.y) {
        area.height = bottom - hiddenBottom;
        area.y = hiddenBottom;
    } else if (acrossColumns && hidden.y < bottom && hiddenBottom >= bottom) {
        area.height = hidden.y - area.y;
    }
    return area.width > 0 && area.height > 0;
}

} // namespace

void Renderer::leaveOutHidden(std::vector<PixelRect>& areas) {
    _frame.opaque.assign(_frame.calls.size(), std::nullopt);
    // Depth that calls before a cover wrote may decide what calls after it show.
    const auto testsDepth = [](const DrawCommand& command) {
        return command.kind == DrawCommand::Kind::CLEAR_DEPTH ||
               (command.kind == DrawCommand::Kind::DRAW && command.state.depth != DepthMode::OFF);
    };
    if (areas.empty() || std::ranges::any_of(_frame.calls, testsDepth))
        return;
    // The calls at the end of the frame that are those at the end of the last, and find what they found.
    const std::size_t count = _frame.calls.size();
    const std::size_t lastCount = std::min(_last.calls.size(), _last.content.size());
    std::size_t same = 0;
    while (same < count && same < lastCount &&
           sameCall(_frame.calls[count - 1 - same], _last.calls[lastCount - 1 - same],
                    _last.content[lastCount - 1 - same]))
        ++same;
    if (same == 0)
        return;
    InForce state = inForceAt(_frame.calls, count - same);
    if (state.level != 0 || state != inForceAt(_last.calls, lastCount - same))
        return;
    std::vector<PixelRect> hidden;
    for (std::size_t index = count - same; index < count; ++index) {
        const DrawCommand& command = _frame.calls[index];
        state.follow(command);
        if (command.kind != DrawCommand::Kind::DRAW || state.level != 0 || state.matrix)
            continue;
        const std::size_t last = index - (count - same) + (lastCount - same);
        Opaque& opaque = _frame.opaque[index];
        opaque =
            last < _last.opaque.size() && _last.opaque[last] ? *_last.opaque[last] : opaqueInside(command);
        if (auto inside = *opaque) {
            if (state.scissor)
                *inside = Damage::intersection(*inside, *state.scissor);
            if (inside->width > 0 && inside->height > 0)
                hidden.push_back(*inside);
        }
    }
    for (const PixelRect& cover : hidden) {
        std::vector<PixelRect> left;
        for (PixelRect area : areas)
            if (trim(area, cover))
                left.push_back(area);
        areas = std::move(left);
    }
}

namespace {

/// A call's rank, as a depth: exact in a float and in the depth buffer's 24 bits, where each is a step.
constexpr std::size_t MAX_RANK = std::size_t(1) << 23;
/// A cover is marked into the depth buffer in each area that it lies in, which costs a software GPU about as
/// much a pixel as the samples of the calls beneath that it spares: one of fewer pixels, such as an icon's
/// opaque middle or a cloud's edge of solid cells, spares too little to pay for its marking.
constexpr std::int64_t MIN_COVER = 1024;

float depthOfRank(std::size_t rank) {
    return float(rank) / float(1 << 24);
}

} // namespace

void Renderer::findCovers(std::size_t begin, std::size_t end, const std::vector<PixelRect>& areas) {
    _covers.clear();
    const auto testsDepth = [](const DrawCommand& command) {
        return command.kind == DrawCommand::Kind::CLEAR_DEPTH ||
               (command.kind == DrawCommand::Kind::DRAW && command.state.depth != DepthMode::OFF);
    };
    const auto calls = std::span(_frame.calls).subspan(begin, end - begin);
    if (areas.empty() || end - begin >= MAX_RANK || std::ranges::any_of(calls, testsDepth))
        return;
    InForce state = inForceAt(_frame.calls, begin);
    std::vector<PixelRect> pixels;
    for (std::size_t index = begin; index < end; ++index) {
        const DrawCommand& command = _frame.calls[index];
        state.follow(command);
        if (command.kind != DrawCommand::Kind::DRAW || state.level != 0 || state.matrix)
            continue;
        if (_screenBounds.size() == _frame.calls.size() &&
            std::ranges::none_of(
                areas, [&](const PixelRect& area) { return Damage::intersects(_screenBounds[index], area); }))
            continue;
        pixels.clear();
        coversOf(command, pixels);
        for (PixelRect cover : pixels) {
            if (state.scissor)
                cover = Damage::intersection(cover, *state.scissor);
            if (cover.width > 0 && cover.height > 0 && std::int64_t(cover.width) * cover.height >= MIN_COVER)
                _covers.push_back({index, cover});
        }
    }
}

void Renderer::rankCalls(std::size_t count) {
    const std::pair size{_targets[0].width, _targets[0].height};
    if (_coverBase > 0 && _coverBase + count < MAX_RANK && _coverSize == size)
        return;
    // What the depth buffer holds is not known, or the ranks would run out: all of it below the first.
    setScissor(std::nullopt);
    clearDepth();
    _coverBase = 1;
    _coverSize = size;
}

bool Renderer::markCovers(const PixelRect& area, std::size_t begin) {
    _areaCovers.clear();
    for (const Cover& cover : _covers) {
        const PixelRect pixels = Damage::intersection(cover.pixels, area);
        if (pixels.width > 0 && pixels.height > 0)
            _areaCovers.push_back({cover.index, pixels});
    }
    if (_areaCovers.empty())
        return false;
    // A later cover writes a greater rank.
    _depthOnly = true;
    for (const Cover& cover : _areaCovers) {
        const auto& [x, y, width, height] = cover.pixels;
        Quad quad = makeQuad(float(x), float(y), float(width), float(height));
        for (Vertex& vertex : quad)
            vertex.depth = depthOfRank(_coverBase + cover.index - begin);
        draw(nullptr, quad, {BlendMode::NORMAL, Smoothing::NONE, DepthMode::TEST});
    }
    flush();
    _depthOnly = false;
    return true;
}

bool Renderer::coveredLater(std::size_t index, const PixelRect& area) const {
    const PixelRect bounds = Damage::intersection(_screenBounds.empty() ? area : _screenBounds[index], area);
    return std::ranges::any_of(_areaCovers, [&](const Cover& cover) {
        return cover.index > index && Damage::intersects(cover.pixels, bounds);
    });
}

std::size_t Renderer::beneathOfFrame() const {
    if (_frame.beneathAt == 0 || _frame.beneathAt >= _frame.calls.size())
        return 0;
    // The screen's depth buffer holds nothing of what lies beneath.
    const auto testsDepth = [](const DrawCommand& command) {
        return command.kind == DrawCommand::Kind::CLEAR_DEPTH ||
               (command.kind == DrawCommand::Kind::DRAW && command.state.depth != DepthMode::OFF);
    };
    return std::ranges::any_of(std::span(_frame.calls).subspan(_frame.beneathAt), testsDepth)
               ? 0
               : _frame.beneathAt;
}

namespace {

/// Owed parts of the picture beneath are painted between the frames once they add up to this share of the
/// screen: so much stays quick to paint in the frame that shows them again, and a small picture that keeps
/// changing under a window, such as a chimney's smoke, is not painted over and over unseen.
constexpr std::int64_t OWED_SHARE = 16;
/// Painted between the frames a band of so many rows at a time.
constexpr int OWED_BAND_ROWS = 64;

bool within(const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::int64_t pixelsOf(const std::vector<PixelRect>& rects) {
    std::int64_t pixels = 0;
    for (const PixelRect& rect : rects)
        pixels += std::int64_t(rect.width) * rect.height;
    return pixels;
}

} // namespace

std::vector<std::size_t> Renderer::amongHeld(std::span<const std::size_t> redrawn) const {
    const std::size_t held = _frame.heldBeneath;
    // Of the held calls, each stands before the call at its place; those made anew keep theirs.
    std::vector<std::size_t> moved;
    moved.reserve(redrawn.size() + _frame.heldRedrawn.size());
    std::size_t before = 0;
    for (const std::size_t index : redrawn) {
        while (before < held && _frame.held[before].at <= index)
            ++before;
        moved.push_back(index + before);
    }
    for (const std::size_t index : _frame.heldRedrawn)
        if (index < held)
            moved.push_back(_frame.held[index].at + index);
    std::ranges::sort(moved);
    return moved;
}

std::span<const DrawCommand> Renderer::beneathWithHeld(std::size_t end) {
    const std::size_t held = _frame.heldBeneath;
    if (held == 0)
        return std::span(_frame.calls).first(end);
    _beneathCalls.clear();
    _beneathCalls.reserve(end + held);
    std::size_t next = 0;
    for (std::size_t index = 0; index <= end; ++index) {
        for (; next < held && _frame.held[next].at == index; ++next)
            _beneathCalls.push_back(_frame.held[next].command);
        if (index < end)
            _beneathCalls.push_back(_frame.calls[index]);
    }
    return _beneathCalls;
}

std::optional<std::vector<PixelRect>> Renderer::changedBeneath(std::size_t end, bool wasComposed) {
    // Repeated from the last frame, the calls beneath are those that the picture was last painted with, but
    // for those made anew.
    const bool repeated = _frame.repeated >= end && wasComposed;
    const std::span<const std::size_t> redrawn(_frame.redrawn.begin(),
                                               std::ranges::lower_bound(_frame.redrawn, end));
    if (repeated && redrawn.empty() && _frame.heldRedrawn.empty() && _beneathDamage.known())
        return std::nullopt;
    // The world's calls that a window's panel holds out of the frame stay in the picture where they stand
    // among the others: a window's coming and going changes none of it.
    const auto calls = beneathWithHeld(end);
    const int width = _targets[0].width;
    const int height = _targets[0].height;
    return repeated
               ? _beneathDamage.next(calls, width, height, calls.size(), calls.size(), {}, amongHeld(redrawn))
               : _beneathDamage.next(calls, width, height, 0, calls.size());
}

Renderer::ShownBeneath Renderer::shownBeneath(const std::vector<PixelRect>& changed, std::size_t end,
                                              bool allHidden) {
    // Where the frame's panels hide it on the screen the picture may wait for the frame that shows it again,
    // or for the time between frames; the rest is painted now.
    const auto hidden = [&](const PixelRect& area) {
        return allHidden || std::ranges::any_of(largeCovers(), [&](const Cover& cover) {
            return cover.index >= end && within(area, cover.pixels);
        });
    };
    ShownBeneath shown;
    std::vector<PixelRect> owed;
    for (const auto* list : {&changed, &std::as_const(_beneathOwed)})
        for (const PixelRect& area : *list)
            if (!hidden(area)) {
                shown.areas.push_back(area);
                shown.owedShows = shown.owedShows || list == &_beneathOwed;
            } else if (std::ranges::none_of(owed, [&](const PixelRect& other) { return within(area, other); }))
                owed.push_back(area);
    if (owed.size() > Damage::MAX_AREAS)
        owed = Damage::merged(owed, _targets[0].width, _targets[0].height);
    _beneathOwed = std::move(owed);
    return shown;
}

void Renderer::keepBeneathCalls(std::size_t end, bool told, bool painting) {
    const bool withHeld = _frame.heldBeneath > 0;
    // Painted with the held calls among the frame's, or owing what they draw, the picture needs them made
    // though the damage was told none.
    const bool made = told || (withHeld && (painting || !_beneathOwed.empty()));
    if (made && !told)
        beneathWithHeld(end);
    if (made) {
        _beneathBounds.clear();
        _beneathCallsKnown = withHeld;
    }
    if (!_beneathOwed.empty() && !_beneathCallsKnown) {
        _beneathCalls.assign(_frame.calls.begin(), _frame.calls.begin() + std::ptrdiff_t(end));
        _beneathCallsKnown = true;
    }
}

void Renderer::paintIntoBeneath(const std::vector<PixelRect>& areas, std::size_t end) {
    // Painted as the picture's calls, the held ones among them, which stand in for the frame's meanwhile.
    const bool withHeld = _frame.heldBeneath > 0;
    if (withHeld) {
        std::swap(_frame.calls, _beneathCalls);
        _screenBoundsFound = false;
    }
    findScreenBounds(areas.size() > 1, !withHeld);
    // Painted as the screen is, the same triangles cover the same pixels with the same colours.
    pushPicture(_beneathFramebuffer);
    for (std::size_t area = 0; area < areas.size(); ++area)
        paint(areas[area], area == 0, 0, withHeld ? _frame.calls.size() : end);
    flush();
    popPicture();
    if (withHeld) {
        std::swap(_frame.calls, _beneathCalls);
        _screenBounds.clear();
        _screenBoundsFound = false;
    }
}

std::vector<PixelRect> Renderer::paintBeneath(std::size_t end, bool wasComposed, bool allHidden) {
    if (!_beneathDamage.known()) {
        _beneathOwed.clear();
        _beneathPaintedBetween.clear();
    }
    const auto changed = changedBeneath(end, wasComposed);
    const std::vector<PixelRect> none;
    auto [areas, owedShows] = shownBeneath(changed ? *changed : none, end, allHidden);
    keepBeneathCalls(end, changed.has_value(), !areas.empty());
    // Those that show again may overlap what changed.
    if (owedShows)
        areas = Damage::merged(areas, _targets[0].width, _targets[0].height);
    if (!areas.empty())
        paintIntoBeneath(areas, end);
    _stats.paintedBeneath += pixelsOf(areas);
    // What was painted between the frames changed beneath too.
    areas.insert(areas.end(), _beneathPaintedBetween.begin(), _beneathPaintedBetween.end());
    _beneathPaintedBetween.clear();
    return areas;
}

std::size_t Renderer::shadedOfFrame(std::size_t beneath) const {
    if (beneath == 0 || _frame.shadedAt <= beneath || _frame.shadedAt >= _frame.calls.size())
        return 0;
    return _frame.shadedAt;
}

std::vector<PixelRect> Renderer::paintShaded(std::size_t beneath, std::size_t end,
                                             const std::vector<PixelRect>& under) {
    const int width = _targets[0].width;
    const int height = _targets[0].height;
    auto areas = _shadedDamage.next(std::span(_frame.calls).subspan(beneath, end - beneath), width, height, 0,
                                    0, under);
    if (areas.empty())
        return areas;
    findScreenBounds(areas.size() > 1);
    findCuts(beneath, areas);
    // Painted as the screen is, over a copy of the picture beneath as the screen would be.
    pushPicture(_shadedFramebuffer);
    copyBeneath(areas);
    for (std::size_t area = 0; area < areas.size(); ++area)
        paint(areas[area], area == 0, beneath, end);
    flush();
    popPicture();
    return areas;
}

void Renderer::holdShaded(int width, int height) {
    if (_shadedPicture && (_shadedPicture->width() != width || _shadedPicture->height() != height))
        dropShaded();
    if (_shadedPicture)
        return;
    const DriverClock clock(*this);
    glGenFramebuffers(1, &_shadedFramebuffer);
    _shadedPicture = pictureFor(_shadedFramebuffer, width, height);
    _shadedDamage.forget();
    applyTarget();
}

void Renderer::dropShaded() {
    _shadedDamage.forget();
    letGoOfPicture(_shadedFramebuffer, _shadedPicture);
}

void Renderer::letGoOfPicture(unsigned& framebuffer, std::unique_ptr<BaseTexture>& picture) {
    if (!framebuffer)
        return;
    flush();
    const DriverClock clock(*this);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &picture->_handle);
    picture->_handle = 0;
    picture->_renderer = nullptr;
    picture.reset();
    framebuffer = 0;
    applyTarget();
}

void Renderer::pushPicture(unsigned framebuffer) {
    _targets.push_back(
        {framebuffer, _targets[0].width, _targets[0].height, std::nullopt, picturesBottomUp()});
    applyTarget();
}

void Renderer::popPicture() {
    _targets.pop_back();
    applyTarget();
}

void Renderer::holdBeneath(int width, int height, bool depth) {
    if (_beneathFramebuffer && (_beneathWidth != width || _beneathHeight != height))
        dropBeneath();
    const DriverClock clock(*this);
    if (!_beneathFramebuffer) {
        // Of the screen's own kind, so that what is drawn into it and copied out is what the screen gets. A
        // texture, so that its copies are drawn among the calls that follow, in the same pass.
        glGenFramebuffers(1, &_beneathFramebuffer);
        glGenRenderbuffers(2, _beneathStorage.data());
        glBindFramebuffer(GL_FRAMEBUFFER, _beneathFramebuffer);
        _beneathPicture = pictureFor(_beneathFramebuffer, width, height);
        _beneathWidth = width;
        _beneathHeight = height;
        _beneathHasDepth = false;
        _beneathDamage.forget();
    }
    if (depth && !_beneathHasDepth) {
        _beneathHasDepth = true;
        glBindFramebuffer(GL_FRAMEBUFFER, _beneathFramebuffer);
        attachStorage(_beneathStorage[1], GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, width, height);
    }
    applyTarget();
}

std::unique_ptr<BaseTexture> Renderer::pictureFor(unsigned framebuffer, int width, int height) {
    auto picture = BaseTexture::renderTarget(width, height);
    picture->_handle = makeTexture(false, false);
    picture->_renderer = this;
    // Red, green and blue without alpha, which no call reads from what it is drawn over: between two such
    // pictures a software GPU copies rows as they lie, where a draw costs it some 6 ns a pixel. Blue first, as
    // the window's pixels lie, it would blend a level apart from the window and from a whole drawing.
    if (_picturesWithoutAlpha)
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGB8, width, height);
    else
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture->_handle, 0);
    return picture;
}

void Renderer::forgetBeneathCalls() {
    _beneathCalls.clear();
    _beneathBounds.clear();
    _beneathCallsKnown = false;
}

void Renderer::dropBeneath() {
    dropAheadPicture();
    _beneathDamage.forget();
    _beneathOwed.clear();
    _beneathPaintedBetween.clear();
    forgetBeneathCalls();
    if (!_beneathFramebuffer)
        return;
    letGoOfPicture(_beneathFramebuffer, _beneathPicture);
    // Its depth and stencil.
    const DriverClock clock(*this);
    glDeleteRenderbuffers(2, _beneathStorage.data());
    _beneathStorage = {};
}

std::size_t Renderer::redrawnFrom(std::span<const RedrawnCall* const> calls, std::span<const DrawCommand> lastFrame,
                                  const BaseTexture* texture) {
    return std::size_t(std::ranges::count_if(
        calls, [&](const RedrawnCall* call) { return lastFrame[call->index].texture == texture; }));
}

bool Renderer::canRepeatMarked(std::span<const RedrawnCall* const> calls,
                               std::span<const RedrawnCall> heldAnew) const {
    if (!_deferring || !_frame.calls.empty() || !_frame.held.empty() || _last.mark == 0 ||
        _last.mark > _last.calls.size())
        return false;
    // A held call made anew keeps the place and the plain depth of the one that it replaces; the texture
    // that that one drew from is still drawn from by the call, or by no call when it is gone.
    for (const RedrawnCall& call : heldAnew)
        if (!_last.heldAsHeld || call.index >= _last.held.size() ||
            std::ranges::count(heldAnew, call.index, &RedrawnCall::index) > 1 ||
            std::ranges::any_of(_last.markTextures, [&](const MarkTexture& kept) {
                return kept.texture == _last.held[call.index].command.texture &&
                       (kept.gone || kept.texture->contentKey() != kept.content);
            }))
            return false;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::size_t index = calls[i]->index;
        if (index >= _last.mark || (i > 0 && calls[i - 1]->index == index))
            return false;
        // An alpha-tested draw has its fringe drawn again at the end of its layer.
        const DrawCommand& before = _last.calls[index];
        if (before.kind != DrawCommand::Kind::DRAW || before.state.depth == DepthMode::SOLID ||
            before.state.depth == DepthMode::FRINGE)
            return false;
    }
    // A texture with new content, or gone, is drawn by none of the calls that are made again as they were.
    return std::ranges::none_of(_last.markTextures, [&](const MarkTexture& kept) {
        return (kept.gone || kept.texture->contentKey() != kept.content) &&
               redrawnFrom(calls, _last.calls, kept.texture) != kept.calls;
    });
}

void Renderer::recordRepeated() {
    auto held = _last.held.begin();
    for (std::size_t index = 0; index <= _last.mark; ++index) {
        for (; held != _last.held.end() && held->at == index; ++held)
            _recording->push_back(held->command);
        if (index < _last.mark)
            _recording->push_back(_frame.calls[index]);
    }
}

namespace {

/// Makes the call draw as `call` does, testing its depth as before.
void drawAsRedrawn(DrawCommand& command, const RedrawnCall& call) {
    command.texture = call.texture;
    command.quad = call.quad;
    command.state.blend = call.blend;
    command.state.smoothing = call.smoothing;
}

} // namespace

bool Renderer::repeatMarked(std::span<const RedrawnCall> redrawn, std::span<const RedrawnCall> heldAnew) {
    std::vector<const RedrawnCall*> calls;
    for (const RedrawnCall& call : redrawn)
        calls.push_back(&call);
    std::ranges::sort(calls, {}, &RedrawnCall::index);
    if (!canRepeatMarked(calls, heldAnew))
        return false;
    remakeHeld(heldAnew);
    for (const RedrawnCall& call : heldAnew)
        _frame.heldRedrawn.push_back(call.index);
    std::ranges::sort(_frame.heldRedrawn);
    takeMarked(calls);
    if (_recording)
        recordRepeated();
    _frame.held = std::move(_last.held);
    _last.held.clear();
    _frame.heldBeneath = _last.heldBeneath;
    _frame.repeated = _last.mark;
    _frame.beneathAt = _last.beneathAt;
    _frame.beneathTestsDepth = _last.beneathTestsDepth;
    return true;
}

void Renderer::remakeHeld(std::span<const RedrawnCall> heldAnew) {
    const Target& screen = _frameTargets.back();
    for (const RedrawnCall& call : heldAnew) {
        Held& held = _last.held[call.index];
        drawAsRedrawn(held.command, call);
        // Where it may touch, unclipped: the wider, the sooner it is put back, which is always right.
        held.bounds = Damage::boundsOf(held.command, std::nullopt, screen.width, screen.height);
        if (call.texture) {
            upload(*call.texture, call.quad, held.command.state);
            _frameTextures.insert(call.texture);
        }
    }
}

void Renderer::takeMarked(std::span<const RedrawnCall* const> calls) {
    const auto begin = _last.calls.begin();
    const auto end = begin + std::ptrdiff_t(_last.mark);
    // The last frame's marked calls are those of the frame before it but for the ones that it made anew,
    // where it repeated them all: some 500 KB a frame in the village, not copied again.
    if (_last.mark <= _last.repeated && _last.mark <= _beforeLast.size()) {
        std::swap(_frame.calls, _beforeLast);
        _frame.calls.resize(_last.mark);
        for (const std::size_t index : _last.redrawn)
            if (index < _last.mark)
                _frame.calls[index] = _last.calls[index];
    } else {
        _frame.calls.insert(_frame.calls.end(), begin, end);
    }
    _stats.redrawnCalls += int(calls.size());
    for (const RedrawnCall* call : calls) {
        drawAsRedrawn(_frame.calls[call->index], *call);
        _frame.redrawn.push_back(call->index);
        if (call->texture) {
            upload(*call->texture);
            _frameTextures.insert(call->texture);
        }
    }
    // They are up on the GPU still: a texture that goes is let go here, which forgets the mark.
    for (const MarkTexture& kept : _last.markTextures)
        if (!kept.gone && redrawnFrom(calls, _last.calls, kept.texture) < kept.calls)
            _frameTextures.insert(kept.texture);
    // The frame goes on clipped as the marked calls end.
    const auto scissor =
        std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(begin),
                     [](const DrawCommand& command) { return command.kind == DrawCommand::Kind::SCISSOR; });
    if (scissor != std::make_reverse_iterator(begin))
        _frameTargets.back().scissor = scissor->scissor;
}

bool Renderer::defer(DrawCommand command) {
    if (!_deferring)
        return false;
    if (command.texture) {
        // A sheet still going up aside is taken when a call from it is painted: under a cover, none is.
        if (!goesUpAhead(*command.texture))
            upload(*command.texture, command.quad, command.state);
        _frameTextures.insert(command.texture);
    }
    if (!_hiding || !hold(command))
        _frame.calls.push_back(std::move(command));
    return true;
}

namespace {

/// Only a window's panel, an eighth of the screen or more, hides enough of the world to be worth a look at
/// each of its calls; the bars of the interface do not.
constexpr std::int64_t HIDER_SHARE = 8;
constexpr std::size_t MAX_HIDERS = 4;

} // namespace

bool Renderer::hidden(const RedrawnCall& call, const Target& screen) const {
    // Unclipped, it is held no more often than the walk's call.
    const PixelRect bounds = Damage::boundsOf({.texture = call.texture, .quad = call.quad}, std::nullopt,
                                              screen.width, screen.height);
    return bounds.width > 0 && bounds.height > 0 &&
           std::ranges::any_of(_last.hiders, [&](const PixelRect& hider) { return within(bounds, hider); });
}

bool Renderer::wouldHold(const RedrawnCall& call) const {
    return _deferring && _hiding && _frameTargets.size() == 1 && hidden(call, _frameTargets.back());
}

bool Renderer::staysHeld(std::span<const RedrawnCall> heldAnew) const {
    const Target& screen = _targets[0];
    if (!_last.heldAsHeld || _last.size != std::pair{screen.width, screen.height} || _targets.size() != 1)
        return false;
    return std::ranges::all_of(heldAnew, [&](const RedrawnCall& call) {
        if (call.index >= _last.held.size() || std::ranges::count(heldAnew, call.index, &RedrawnCall::index) > 1)
            return false;
        const DrawCommand& before = _last.held[call.index].command;
        // Drawn from a texture whose content the last frame knew.
        const bool known = std::ranges::any_of(_last.markTextures, [&](const MarkTexture& kept) {
            return kept.texture == before.texture && !kept.gone && kept.texture->contentKey() == kept.content;
        });
        return call.texture == before.texture && known && hidden(call, screen);
    });
}

bool Renderer::keepFrame(std::span<const RedrawnCall> heldAnew) {
    if (!_retained || _deferring || !_damage.known() || (!heldAnew.empty() && !staysHeld(heldAnew)))
        return false;
    for (const RedrawnCall& call : heldAnew) {
        Held& held = _last.held[call.index];
        drawAsRedrawn(held.command, call);
        held.bounds = Damage::boundsOf(held.command, std::nullopt, _targets[0].width, _targets[0].height);
    }
    _stats = {};
    _painted.clear();
    return true;
}

bool Renderer::hold(DrawCommand& command) {
    if (command.kind != DrawCommand::Kind::DRAW || command.state.depth != DepthMode::OFF ||
        _frameTargets.size() > 1)
        return false;
    const Target& screen = _frameTargets.back();
    const PixelRect bounds = Damage::boundsOf(command, screen.scissor, screen.width, screen.height);
    if (bounds.width <= 0 || bounds.height <= 0)
        return false;
    if (std::ranges::any_of(_last.hiders, [&](const PixelRect& hider) { return within(bounds, hider); })) {
        _frame.held.push_back({_frame.calls.size(), std::move(command), bounds});
        return true;
    }
    return false;
}

std::vector<Renderer::Cover> Renderer::opaqueCalls(std::size_t begin, std::int64_t minPixels) const {
    std::vector<Cover> covers;
    InForce state = inForceAt(_frame.calls, begin);
    std::vector<PixelRect> pixels;
    for (std::size_t index = begin; index < _frame.calls.size(); ++index) {
        const DrawCommand& command = _frame.calls[index];
        state.follow(command);
        if (command.kind != DrawCommand::Kind::DRAW || state.level != 0 || state.matrix)
            continue;
        // Most calls are too small to be worth the look at their texels.
        const PixelRect box = screenBoundsOf(index, state.scissor);
        if (std::int64_t(box.width) * box.height < minPixels)
            continue;
        // A picture opaque all over is opaque to a pixel of its rim; others where their texels are.
        pixels.clear();
        if (const auto inside = opaqueInside(command))
            pixels.push_back(*inside);
        else
            coversOf(command, pixels);
        for (PixelRect cover : pixels) {
            if (state.scissor)
                cover = Damage::intersection(cover, *state.scissor);
            if (std::int64_t(cover.width) * cover.height >= std::max<std::int64_t>(minPixels, 1))
                covers.push_back({index, cover});
        }
    }
    return covers;
}

const std::vector<Renderer::Cover>& Renderer::largeCovers() {
    if (!_largeCovers)
        _largeCovers = opaqueCalls(std::min(_frame.worldEnd.value_or(0), _frame.calls.size()),
                                   std::int64_t(_targets[0].width) * _targets[0].height / HIDER_SHARE);
    return *_largeCovers;
}

std::size_t Renderer::settleHeld() {
    if (_frame.held.empty())
        return 0;
    const std::vector<bool> stayOut = heldStayingOut();
    if (std::ranges::find(stayOut, false) == stayOut.end())
        return 0;
    return putBack(stayOut);
}

std::vector<bool> Renderer::heldStayingOut() {
    // Most lie within a hider that stands again.
    std::vector<PixelRect> standing;
    if (_frame.worldEnd) {
        for (const PixelRect& hider : _last.hiders)
            if (std::ranges::any_of(largeCovers(), [&](const Cover& cover) { return within(hider, cover.pixels); }))
                standing.push_back(hider);
    }
    std::vector<bool> stayOut(_frame.held.size());
    for (std::size_t i = 0; i < stayOut.size(); ++i)
        stayOut[i] = std::ranges::any_of(
            standing, [&](const PixelRect& hider) { return within(_frame.held[i].bounds, hider); });
    if (std::ranges::find(stayOut, false) == stayOut.end())
        return stayOut;
    // Others where some call after them paints opaque over all their pixels.
    const auto covers =
        opaqueCalls(std::min(_frame.worldEnd.value_or(_frame.held.front().at), _frame.calls.size()), 0);
    for (std::size_t i = 0; i < stayOut.size(); ++i) {
        const Held& held = _frame.held[i];
        stayOut[i] = stayOut[i] || std::ranges::any_of(covers, [&](const Cover& cover) {
                         return cover.index >= held.at && within(held.bounds, cover.pixels);
                     });
    }
    return stayOut;
}

std::size_t Renderer::putBack(const std::vector<bool>& stayOut) {
    std::vector<DrawCommand> calls;
    calls.reserve(_frame.calls.size() + _frame.held.size());
    std::vector<Held> out;
    // Of the calls put back and of those that stay out, how many were held before the picture beneath
    // was marked.
    std::size_t back = 0;
    std::size_t backBeneath = 0;
    std::size_t outBeneath = 0;
    std::size_t backAhead = 0;
    std::size_t outAhead = 0;
    std::size_t next = 0;
    for (std::size_t index = 0; index <= _frame.calls.size(); ++index) {
        // The held calls that stood before this one, which are in the order in which they stood.
        for (; next < _frame.held.size() && _frame.held[next].at == index; ++next) {
            Held& held = _frame.held[next];
            const bool beneath = next < _frame.heldBeneath;
            const bool ahead = next < _frame.heldAhead;
            if (stayOut[next]) {
                outBeneath += beneath;
                outAhead += ahead;
                held.at = calls.size();
                out.push_back(std::move(held));
            } else {
                calls.push_back(held.command);
                ++back;
                backBeneath += beneath;
                backAhead += ahead;
            }
        }
        if (index < _frame.calls.size())
            calls.push_back(std::move(_frame.calls[index]));
    }
    _frame.calls = std::move(calls);
    _largeCovers.reset();
    _frame.held = std::move(out);
    _frame.heldBeneath = outBeneath;
    _frame.heldAhead = outAhead;
    // Every held call stood among the world's calls, so before the mark and the world's end, and those held
    // before the picture beneath was marked before its end: each of those moves on by the calls put back
    // before it.
    if (_frame.mark > 0)
        _frame.mark += back;
    if (_frame.worldEnd)
        *_frame.worldEnd += back;
    if (_frame.beneathAt > 0)
        _frame.beneathAt += backBeneath;
    if (_frame.shadedAt > 0)
        _frame.shadedAt += back;
    if (_frame.aheadAt)
        *_frame.aheadAt += backAhead;
    // The part repeated is no longer the last frame's, and the calls made anew stand elsewhere.
    _frame.repeated = 0;
    _frame.redrawn.clear();
    _frame.heldRedrawn.clear();
    return back;
}

void Renderer::findHiders() {
    _frame.hiders.clear();
    if (!_frame.worldEnd || _frameTargets.size() > 1)
        return;
    for (const Cover& cover : largeCovers())
        _frame.hiders.push_back(cover.pixels);
    const auto pixels = [](const PixelRect& rect) { return std::int64_t(rect.width) * rect.height; };
    std::ranges::sort(_frame.hiders, std::greater{}, pixels);
    if (_frame.hiders.size() > MAX_HIDERS)
        _frame.hiders.resize(MAX_HIDERS);
}

void Renderer::paint(const PixelRect& area, bool first, std::size_t begin, std::size_t end, bool leaveOutCovered) {
    const int width = _targets[0].width;
    const int height = _targets[0].height;
    std::optional<PixelRect> clip = area;
    setScissor(clip);
    setColorMatrix(std::nullopt);
    // Each call is tested against the rank of the last cover of its pixels, and left out beneath it.
    const bool covered = leaveOutCovered && markCovers(area, begin);
    for (std::size_t index = begin; index < end; ++index) {
        const DrawCommand& command = _frame.calls[index];
        switch (command.kind) {
        case DrawCommand::Kind::SCISSOR:
            clip = command.scissor ? Damage::intersection(*command.scissor, area) : area;
            setScissor(clip);
            break;
        case DrawCommand::Kind::PUSH_TARGET: {
            const std::size_t pop = endOfTarget(index);
            if (first || targetShows(index, pop, area))
                for (std::size_t inner = index; inner <= pop && inner < _frame.calls.size(); ++inner)
                    carryOut(_frame.calls[inner]);
            index = pop;
            break;
        }
        case DrawCommand::Kind::POP_TARGET:
            break;
        case DrawCommand::Kind::DRAW:
            if (!Damage::intersects(_screenBounds.empty() ? Damage::boundsOf(command, clip, width, height)
                                                          : _screenBounds[index],
                                    area))
                break;
            if (index < _cuts.size() && _cuts[index]) {
                // Clipped to where it may change a pixel, which costs a draw call of its own.
                const PixelRect cut = Damage::intersection(*_cuts[index], clip.value_or(area));
                if (cut.width <= 0 || cut.height <= 0)
                    break;
                setScissor(cut);
                paintCall(index, begin, area, covered);
                setScissor(clip);
                break;
            }
            paintCall(index, begin, area, covered);
            break;
        case DrawCommand::Kind::CLEAR:
        case DrawCommand::Kind::CLEAR_DEPTH:
        case DrawCommand::Kind::COLOR_MATRIX:
            carryOut(command);
            break;
        }
    }
}

void Renderer::paintCall(std::size_t index, std::size_t begin, const PixelRect& area, bool covered) {
    const DrawCommand& command = _frame.calls[index];
    if (!covered || !coveredLater(index, area))
        return carryOut(command);
    ++_stats.coveredCalls;
    Quad quad = command.quad;
    for (Vertex& vertex : quad)
        vertex.depth = depthOfRank(_coverBase + index - begin);
    draw(command.texture, quad, {command.state.blend, command.state.smoothing, DepthMode::TEST});
}

void Renderer::findCuts(std::size_t begin, const std::vector<PixelRect>& areas) {
    _cuts.clear();
    if (areas.empty())
        return;
    _cuts.resize(_frame.calls.size());
    InForce state;
    for (std::size_t index = 0; index < _frame.calls.size(); ++index) {
        const DrawCommand& command = _frame.calls[index];
        state.follow(command);
        if (index < begin || command.kind != DrawCommand::Kind::DRAW || state.level != 0 || state.matrix ||
            !command.texture)
            continue;
        const PixelRect bounds = screenBoundsOf(index, state.scissor);
        // Most frames paint a few small areas, which most of the large calls miss.
        if (std::int64_t(bounds.width) * bounds.height < MIN_CUT ||
            std::ranges::none_of(areas, [&](const PixelRect& area) { return Damage::intersects(bounds, area); }))
            continue;
        const PixelRect inked = Damage::inkedBoundsOf(command, bounds);
        if (std::int64_t(bounds.width) * bounds.height - std::int64_t(inked.width) * inked.height >= MIN_CUT)
            _cuts[index] = inked;
    }
}

void Renderer::copyPicture(BaseTexture& picture, const std::vector<PixelRect>& areas) {
    // From the picture beneath into the one ahead: row by row.
    if (_picturesWithoutAlpha && &picture == _beneathPicture.get() && _targets.back().framebuffer &&
        _targets.back().framebuffer == _aheadFramebuffer)
        return copyRows(_beneathFramebuffer, areas);
    // Texel for texel, each pixel's centre on its texel's: sampled without filtering, copied as it lies.
    const auto width = float(picture.width());
    const auto height = float(picture.height());
    const bool bottomUp = picturesBottomUp();
    setScissor(std::nullopt);
    setColorMatrix(std::nullopt);
    for (const PixelRect& area : areas) {
        Quad quad = makeQuad(float(area.x), float(area.y), float(area.width), float(area.height));
        const float left = float(area.x) / width;
        const float right = float(area.x + area.width) / width;
        const float top = float(area.y) / height;
        const float bottom = float(area.y + area.height) / height;
        for (Vertex& vertex : quad) {
            vertex.u = vertex.u == 0 ? left : right;
            const float v = vertex.v == 0 ? top : bottom;
            vertex.v = bottomUp ? 1 - v : v;
        }
        draw(&picture, quad, {BlendMode::COPY, Smoothing::NONE, DepthMode::OFF});
    }
}

void Renderer::copyRows(unsigned framebuffer, const std::vector<PixelRect>& areas) {
    flush();
    setScissor(std::nullopt);
    const Target& target = _targets.back();
    const DriverClock clock(*this);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    for (const PixelRect& area : areas) {
        // Both pictures lie alike.
        const int y = target.isBottomUp() ? target.height - area.y - area.height : area.y;
        glBlitFramebuffer(area.x, y, area.x + area.width, y + area.height, area.x, y, area.x + area.width,
                          y + area.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    applyTarget();
}

namespace {

/// The picture ahead is painted and taken by tiles of this side, in bands of rows of them: each band is a
/// pass over the calls and a draw call for every cloud in it, some 7 µs each.
constexpr int AHEAD_TILE = 32;
constexpr int AHEAD_BAND_ROWS = 2;
/// While a frame leaves more than this for work ahead, another band is painted.
constexpr double AHEAD_WITHIN_MS = 4;

struct Tiles {
    int across;
    int down;

    Tiles(int width, int height)
        : across((width + AHEAD_TILE - 1) / AHEAD_TILE), down((height + AHEAD_TILE - 1) / AHEAD_TILE) {}

    std::size_t count() const { return std::size_t(across) * std::size_t(down); }

    /// Calls `each` with the index of every tile that the rectangle touches.
    template <typename Each>
    void touchedBy(const PixelRect& rect, Each&& each) const {
        const PixelRect screen{0, 0, across * AHEAD_TILE, down * AHEAD_TILE};
        const PixelRect inside = Damage::intersection(rect, screen);
        if (inside.width <= 0 || inside.height <= 0)
            return;
        for (int y = inside.y / AHEAD_TILE; y <= (inside.y + inside.height - 1) / AHEAD_TILE; ++y)
            for (int x = inside.x / AHEAD_TILE; x <= (inside.x + inside.width - 1) / AHEAD_TILE; ++x)
                each(std::size_t(y) * std::size_t(across) + std::size_t(x));
    }

    /// Calls `each` with the index of every tile that lies wholly within the rectangle, on a screen of that
    /// size.
    template <typename Each>
    void within(const PixelRect& rect, int width, int height, Each&& each) const {
        const auto covered = [](int from, int to, int start, int end) { return start <= from && end >= to; };
        for (int y = std::max(rect.y, 0) / AHEAD_TILE; y < down; ++y) {
            if (!covered(y * AHEAD_TILE, std::min((y + 1) * AHEAD_TILE, height), rect.y, rect.y + rect.height))
                continue;
            for (int x = std::max(rect.x, 0) / AHEAD_TILE; x < across; ++x)
                if (covered(x * AHEAD_TILE, std::min((x + 1) * AHEAD_TILE, width), rect.x, rect.x + rect.width))
                    each(std::size_t(y) * std::size_t(across) + std::size_t(x));
        }
    }

    /// The marked tiles in bands of `rows` rows, within a screen of that size: in each band, a box over
    /// every run of columns of which a tile is marked in one of its rows.
    std::vector<PixelRect> bands(const std::vector<bool>& marked, int rows, int width, int height) const {
        std::vector<PixelRect> boxes;
        std::vector<bool> columns(static_cast<std::size_t>(across));
        for (int top = 0; top < down; top += rows) {
            const int bottom = std::min(top + rows, down);
            columns.assign(columns.size(), false);
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < across; ++x)
                    columns[std::size_t(x)] =
                        columns[std::size_t(x)] || marked[std::size_t(y) * std::size_t(across) + std::size_t(x)];
            for (int x = 0; x < across;) {
                if (!columns[std::size_t(x)]) {
                    ++x;
                    continue;
                }
                const int first = x;
                while (x < across && columns[std::size_t(x)])
                    ++x;
                boxes.push_back({first * AHEAD_TILE, top * AHEAD_TILE, std::min(x * AHEAD_TILE, width) - first * AHEAD_TILE,
                                 std::min(bottom * AHEAD_TILE, height) - top * AHEAD_TILE});
            }
        }
        return boxes;
    }

    /// The marked tiles as runs along each row, within a screen of that size.
    std::vector<PixelRect> runs(const std::vector<bool>& marked, int width, int height) const {
        std::vector<PixelRect> rects;
        for (int y = 0; y < down; ++y) {
            for (int x = 0; x < across;) {
                if (!marked[std::size_t(y) * std::size_t(across) + std::size_t(x)]) {
                    ++x;
                    continue;
                }
                const int first = x;
                while (x < across && marked[std::size_t(y) * std::size_t(across) + std::size_t(x)])
                    ++x;
                const int right = std::min(x * AHEAD_TILE, width);
                const int bottom = std::min((y + 1) * AHEAD_TILE, height);
                rects.push_back({first * AHEAD_TILE, y * AHEAD_TILE, right - first * AHEAD_TILE,
                                 bottom - y * AHEAD_TILE});
            }
        }
        return rects;
    }
};

} // namespace

void Renderer::keepAhead(std::size_t beneath) {
    const auto at = _frame.aheadAt;
    if (!at)
        return;
    _ahead.reset();
    if (*at < beneath || *at > _frame.calls.size() || _frame.aheadCalls.empty() || !_letGo.empty())
        return;
    const int width = _targets[0].width;
    const int height = _targets[0].height;
    Ahead ahead;
    ahead.calls = std::move(_frame.aheadCalls);
    ahead.mistCalls = ahead.calls.size();
    ahead.calls.insert(ahead.calls.end(), _frame.calls.begin() + std::ptrdiff_t(*at), _frame.calls.end());
    for (const DrawCommand& call : ahead.calls)
        if (call.texture)
            ahead.textures.insert(call.texture);
    // Each must tell when it goes, which only one on the GPU does.
    const auto upHere = [this](const BaseTexture* texture) {
        return texture->_renderer == this && !goesUpAhead(*texture);
    };
    if (!std::ranges::all_of(ahead.textures, upHere))
        return;
    ahead.size = {width, height};
    // The step paints where it differs from this frame: there the picture is painted ahead, by rows of
    // tiles, from the top.
    _aheadDamage.forget();
    _aheadDamage.next(std::span(_frame.calls).subspan(beneath), width, height);
    const Tiles tiles(width, height);
    std::vector<bool> changed(tiles.count());
    for (const PixelRect& area : _aheadDamage.next(ahead.calls, width, height))
        tiles.touchedBy(area, [&](std::size_t tile) { changed[tile] = true; });
    // Nor where a later call of both, a window's panel, paints opaque over whole tiles.
    for (const Cover& cover : opaqueCalls(*at, std::int64_t(AHEAD_TILE) * AHEAD_TILE))
        tiles.within(cover.pixels, width, height, [&](std::size_t tile) { changed[tile] = false; });
    ahead.bands = tiles.bands(changed, AHEAD_BAND_ROWS, width, height);
    if (ahead.bands.empty())
        return;
    std::ranges::reverse(ahead.bands);
    ahead.painted.assign(tiles.count(), false);
    if (_aheadPicture && (_aheadPicture->width() != width || _aheadPicture->height() != height))
        dropAheadPicture();
    if (!_aheadFramebuffer) {
        const DriverClock clock(*this);
        glGenFramebuffers(1, &_aheadFramebuffer);
        _aheadPicture = pictureFor(_aheadFramebuffer, width, height);
        applyTarget();
    }
    _ahead = std::move(ahead);
}

void Renderer::paintBands(unsigned framebuffer, const std::function<double()>& msLeft,
                          const std::function<bool()>& paintBand) {
    pushPicture(framebuffer);
    bool more = true;
    do {
        more = paintBand();
        flush();
        if (_paintsOnTheGamesThread) {
            // Painted now, so that the time left tells.
            const DriverClock clock(*this);
            glFlush();
            _unflushedCalls = 0;
        }
    } while (more && msLeft() > AHEAD_WITHIN_MS);
    setColorMatrix(std::nullopt);
    popPicture();
}

void Renderer::paintBeneathAhead(const std::function<double()>& msLeft) {
    if (_beneathOwed.empty() || !_beneathCallsKnown || _deferring || !_beneathPicture ||
        !_frame.calls.empty() || _targets.size() != 1 ||
        std::pair{_beneathWidth, _beneathHeight} != std::pair{_targets[0].width, _targets[0].height} ||
        pixelsOf(_beneathOwed) * OWED_SHARE < std::int64_t(_beneathWidth) * _beneathHeight ||
        !(msLeft() > AHEAD_WITHIN_MS))
        return;
    // A sheet still going up would be waited for.
    const auto upHere = [this](const DrawCommand& call) {
        return !call.texture || (call.texture->_renderer == this && !goesUpAhead(*call.texture));
    };
    if (!std::ranges::all_of(_beneathCalls, upHere))
        return;
    auto* const recording = std::exchange(_recording, nullptr);
    // The last frame's cuts are its screen's calls': in a frame too the picture beneath is painted uncut.
    _cuts.clear();
    std::swap(_frame.calls, _beneathCalls);
    std::swap(_screenBounds, _beneathBounds);
    if (_screenBounds.empty()) {
        _screenBoundsFound = false;
        findScreenBounds(true, false);
    }
    paintBands(_beneathFramebuffer, msLeft, [&] {
        PixelRect& owed = _beneathOwed.back();
        PixelRect band = owed;
        band.height = std::min(band.height, OWED_BAND_ROWS);
        owed.y += band.height;
        owed.height -= band.height;
        if (owed.height <= 0)
            _beneathOwed.pop_back();
        paint(band, true, 0, _frame.calls.size());
        _beneathPaintedBetween.push_back(band);
        return !_beneathOwed.empty();
    });
    std::swap(_frame.calls, _beneathCalls);
    std::swap(_screenBounds, _beneathBounds);
    _screenBounds.clear();
    _screenBoundsFound = false;
    _recording = recording;
}

void Renderer::paintAhead(const std::function<double()>& msLeft) {
    paintBeneathAhead(msLeft);
    if (!_ahead || _deferring || !_beneathPicture || !_aheadPicture || _ahead->bands.empty() ||
        !_frame.calls.empty() || _targets.size() != 1 ||
        _ahead->size != std::pair{_targets[0].width, _targets[0].height} || !(msLeft() > AHEAD_WITHIN_MS))
        return;
    Ahead& ahead = *_ahead;
    const auto [width, height] = ahead.size;
    auto* const recording = std::exchange(_recording, nullptr);
    // Painted as a frame's calls are, these standing in for the frame's until the bands are painted, with
    // the pixels that each may touch and its cut, found for all the bands at once.
    std::swap(_frame.calls, ahead.calls);
    std::swap(_screenBounds, ahead.bounds);
    std::swap(_cuts, ahead.cuts);
    if (_screenBounds.empty()) {
        _screenBoundsFound = false;
        findScreenBounds(true, false);
        findCuts(0, ahead.bands);
    }
    const Tiles tiles(width, height);
    paintBands(_aheadFramebuffer, msLeft, [&] {
        const std::vector<PixelRect> band{ahead.bands.back()};
        ahead.bands.pop_back();
        copyBeneath(band);
        paint(band.front(), true, 0, _frame.calls.size());
        tiles.touchedBy(band.front(), [&](std::size_t tile) { ahead.painted[tile] = true; });
        return !ahead.bands.empty();
    });
    std::swap(_frame.calls, ahead.calls);
    std::swap(_screenBounds, ahead.bounds);
    std::swap(_cuts, ahead.cuts);
    _screenBounds.clear();
    _screenBoundsFound = false;
    _cuts.clear();
    _recording = recording;
}

std::vector<PixelRect> Renderer::takeAhead(std::size_t beneath, const std::vector<PixelRect>& under,
                                           const std::vector<PixelRect>& areas) {
    if (!_ahead)
        return areas;
    Ahead& ahead = *_ahead;
    const int width = _targets[0].width;
    const int height = _targets[0].height;
    ahead.under.insert(ahead.under.end(), under.begin(), under.end());
    // Kept few while the step is long in coming: a pan stops the drift.
    if (ahead.under.size() > Damage::MAX_AREAS)
        ahead.under = Damage::merged(ahead.under, width, height);
    const auto calls = std::span(_frame.calls).subspan(beneath);
    const auto sameAsAhead = [](const DrawCommand& now, const DrawCommand& ahead) {
        return sameCall(now, ahead, now.texture ? now.texture->contentKey() : 0);
    };
    const bool isTheStep =
        ahead.size == std::pair{width, height} && calls.size() >= ahead.mistCalls &&
        std::ranges::equal(calls.first(ahead.mistCalls), std::span(ahead.calls).first(ahead.mistCalls), sameAsAhead);
    if (!isTheStep || areas.empty())
        return areas;
    // Where the step's calls, the content that they draw from or what lies beneath them are not what the
    // picture was painted with, or it is not painted yet, the step is painted as usual.
    const Tiles tiles(width, height);
    std::vector<bool> stale(tiles.count());
    for (const PixelRect& rect : _aheadDamage.next(calls, width, height, 0, 0, ahead.under))
        tiles.touchedBy(rect, [&](std::size_t tile) { stale[tile] = true; });
    std::vector<bool> toPaint(tiles.count());
    std::vector<bool> toCopy(tiles.count());
    for (const PixelRect& area : areas)
        tiles.touchedBy(area, [&](std::size_t tile) {
            const bool fromAhead = !stale[tile] && ahead.painted[tile];
            toPaint[tile] = toPaint[tile] || !fromAhead;
            toCopy[tile] = toCopy[tile] || fromAhead;
        });
    dropAhead();
    const auto copying = tiles.runs(toCopy, width, height);
    if (copying.empty())
        return areas;
    // Whole tiles, and only those: what the areas leave out of them is the same in the picture ahead, but
    // not so of the others.
    copyPicture(*_aheadPicture, copying);
    for (const PixelRect& rect : copying)
        _stats.paintedFromAhead += std::int64_t(rect.width) * rect.height;
    const auto painting = tiles.runs(toPaint, width, height);
    return painting.empty() ? painting : Damage::merged(painting, width, height);
}

void Renderer::dropAhead() {
    _ahead.reset();
}

void Renderer::dropAheadPicture() {
    dropAhead();
    letGoOfPicture(_aheadFramebuffer, _aheadPicture);
}

void Renderer::findScreenBounds(bool wanted, bool framesOwn) {
    // The picture beneath holds the screen's pixels: what was found for it holds for the screen too.
    if (_screenBoundsFound)
        return;
    _screenBounds.clear();
    const int width = _targets[0].width;
    const int height = _targets[0].height;
    // The calls repeated from the last frame touch what they touched then, in force as then, but for those
    // made anew: a frame that repeats them finds its bounds for little, even for one area, and keeps them
    // for the next.
    const bool repeats = framesOwn && _frame.repeated > 0;
    if (!wanted && !repeats)
        return;
    const bool sameScreen = _lastBoundsSize == std::pair{width, height};
    const std::size_t kept = repeats && sameScreen ? std::min(_frame.repeated, _lastBounds.size()) : 0;
    _screenBoundsFound = true;
    // Within the screen's scissor: clipped to an area as well, a call touches the area just when these do.
    _screenBounds.resize(_frame.calls.size());
    std::copy_n(_lastBounds.begin(), kept, _screenBounds.begin());
    auto redrawn = _frame.redrawn.begin();
    InForce state;
    for (std::size_t index = 0; index < _frame.calls.size(); ++index) {
        const DrawCommand& command = _frame.calls[index];
        state.follow(command);
        if (index < kept) {
            if (redrawn == _frame.redrawn.end() || *redrawn != index)
                continue;
            ++redrawn;
        }
        if (command.kind == DrawCommand::Kind::DRAW && state.level == 0)
            _screenBounds[index] = Damage::boundsOf(command, state.scissor, width, height);
    }
}

std::size_t Renderer::endOfTarget(std::size_t push) const {
    int depth = 0;
    for (std::size_t index = push; index < _frame.calls.size(); ++index) {
        if (_frame.calls[index].kind == DrawCommand::Kind::PUSH_TARGET)
            ++depth;
        else if (_frame.calls[index].kind == DrawCommand::Kind::POP_TARGET && --depth == 0)
            return index;
    }
    return _frame.calls.size();
}

bool Renderer::targetShows(std::size_t push, std::size_t pop, const PixelRect& area) const {
    const BaseTexture* target = _frame.calls[push].texture;
    // Unknown until the frame sets it again: the whole screen, to be safe.
    std::optional<PixelRect> scissor;
    int depth = 0;
    for (std::size_t index = pop + 1; index < _frame.calls.size(); ++index) {
        const DrawCommand& command = _frame.calls[index];
        if (command.kind == DrawCommand::Kind::PUSH_TARGET) {
            // Drawn anew, it shows no more of what this frame drew into it so far.
            if (depth == 0 && command.texture == target)
                return false;
            ++depth;
        } else if (command.kind == DrawCommand::Kind::POP_TARGET) {
            --depth;
        } else if (command.kind == DrawCommand::Kind::SCISSOR && depth == 0) {
            scissor = command.scissor;
        } else if (command.kind == DrawCommand::Kind::DRAW && command.texture == target) {
            // Drawn into another target, it may show anywhere.
            if (depth > 0 ||
                Damage::intersects(Damage::boundsOf(command, scissor, _targets[0].width, _targets[0].height),
                                   area))
                return true;
        }
    }
    return false;
}

void Renderer::carryOut(const DrawCommand& command) {
    switch (command.kind) {
    case DrawCommand::Kind::DRAW:
        draw(command.texture, command.quad, command.state);
        break;
    case DrawCommand::Kind::CLEAR:
        clear(command.argb);
        break;
    case DrawCommand::Kind::CLEAR_DEPTH:
        clearDepth();
        break;
    case DrawCommand::Kind::SCISSOR:
        setScissor(command.scissor);
        break;
    case DrawCommand::Kind::COLOR_MATRIX:
        setColorMatrix(command.colorMatrix);
        break;
    case DrawCommand::Kind::PUSH_TARGET:
        pushTarget(*command.texture);
        break;
    case DrawCommand::Kind::POP_TARGET:
        popTarget();
        break;
    }
}

void Renderer::clear(std::uint32_t argb) {
    if (_recording)
        _recording->push_back({.kind = DrawCommand::Kind::CLEAR, .argb = argb});
    if (defer({.kind = DrawCommand::Kind::CLEAR, .argb = argb}))
        return;
    flush();
    const DriverClock clock(*this);
    const auto channel = [argb](int shift) { return float(argb >> shift & 0xFF) / 255; };
    glClearColor(channel(16), channel(8), channel(0), channel(24));
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::clearDepth() {
    if (_recording)
        _recording->push_back({.kind = DrawCommand::Kind::CLEAR_DEPTH});
    if (defer({.kind = DrawCommand::Kind::CLEAR_DEPTH}))
        return;
    flush();
    const DriverClock clock(*this);
    // Depth written by others is no rank.
    if (_targets.size() == 1)
        _coverBase = 0;
    if (_targets.size() == 1 && _targets[0].framebuffer && !_depthAttached) {
        attachDepth(_targets[0].width, _targets[0].height);
        applyTarget();
    }
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::draw(BaseTexture* texture, const Quad& quad, DrawState state) {
    if (_drawingAhead) {
        DrawCommand command{.kind = DrawCommand::Kind::DRAW, .texture = texture, .quad = quad, .state = state};
        // Held out where the step's own walk will hold it out.
        const Target& screen = _frameTargets.back();
        const PixelRect bounds = Damage::boundsOf(command, screen.scissor, screen.width, screen.height);
        if (_hiding &&
            std::ranges::any_of(_last.hiders, [&](const PixelRect& hider) { return within(bounds, hider); }))
            return;
        if (texture)
            _frame.aheadTextures.insert(texture);
        _frame.aheadCalls.push_back(std::move(command));
        return;
    }
    if (_recording)
        _recording->push_back(
            {.kind = DrawCommand::Kind::DRAW, .texture = texture, .quad = quad, .state = state});
    if (defer({.kind = DrawCommand::Kind::DRAW, .texture = texture, .quad = quad, .state = state}))
        return;
    if (!texture)
        texture = &_white;
    if (state != _waitingState || _waiting.size() == MAX_QUADS)
        flush();
    _waitingState = state;
    const std::size_t slot = slotFor(*texture, quad);
    // A texture whose quads all show its texels as they are is sampled unfiltered, which costs a software
    // GPU far less at each pixel: the interface's pictures over the mist, painted again at each of its steps.
    _waitingExact[slot] = _waitingExact[slot] && state.smoothing != Smoothing::NONE &&
                          samplesTexelForPixel(*texture, quad);
    _waitingTinted = _waitingTinted || std::ranges::any_of(quad, [](const Vertex& vertex) {
                         return vertex.color.r != 255 || vertex.color.g != 255 || vertex.color.b != 255 ||
                                vertex.color.a != 255;
                     });
    for (auto& vertex : _waiting.emplace_back(quad))
        vertex.textureSlot = float(slot);
}

/// Only trilinear quads share a draw call across textures: there a few sheets alternate in depth order,
/// whereas a software GPU pays for every texture of a call at every pixel. Painting on the game's thread it
/// shares only mipmapped textures, the world's sheets: it compiles its code anew for each set of kinds of
/// textures that calls bind, and the interface's pictures, drawn trilinear too, made it compile some seventy
/// sets more, 250 KB each. With painting threads, a call more holds more than that: there they share.
std::size_t Renderer::slotFor(BaseTexture& texture, const Quad& quad) {
    makeFirstLevelFor(texture, quad, _waitingState);
    makeLaterLevelsFor(texture, quad, _waitingState);
    const auto found = std::ranges::find(_waitingTextures, &texture);
    if (found != _waitingTextures.end())
        return std::size_t(found - _waitingTextures.begin());

    const bool mayShare =
        _waitingState.smoothing == Smoothing::TRILINEAR && _waitingTextures.size() < MAX_TEXTURES &&
        (!_paintsOnTheGamesThread ||
         (texture._mipmapped && std::ranges::all_of(_waitingTextures, &BaseTexture::_mipmapped)));
    if (!mayShare)
        flush();
    upload(texture, quad, _waitingState);
    _waitingTextures.push_back(&texture);
    return _waitingTextures.size() - 1;
}

/// llvmpipe compiles a shader for each order of kinds that a call's textures are bound in, and keeps it: in
/// the order in which the world's quads met them, an hour of play met some twenty orders more after its
/// first minutes, each compiled inside a frame, where it meets seven sets of kinds.
Renderer::Units Renderer::bindInOrderOfKinds() {
    Units units{0, 1, 2, 3};
    const std::size_t count = _waitingTextures.size();
    if (count < 2)
        return units;
    // What the driver compiles for, texture by texture: whether each side is a power of two, and mipmaps,
    // or a sheet's first level alone.
    const auto powerOfTwo = [](int side) { return side > 0 && (side & (side - 1)) == 0; };
    const auto kindOf = [&](const BaseTexture* texture) {
        return int(powerOfTwo(texture->_width)) | int(powerOfTwo(texture->_height)) << 1 |
               int(texture->_mipmapped) << 2 | int(texture->_levelsLater) << 3;
    };
    std::array<BaseTexture*, MAX_TEXTURES> met{};
    std::copy_n(_waitingTextures.begin(), count, met.begin());
    const auto exact = _waitingExact;
    std::array<std::size_t, MAX_TEXTURES> order{0, 1, 2, 3};
    std::stable_sort(order.begin(), order.begin() + std::ptrdiff_t(count),
                     [&](std::size_t a, std::size_t b) { return kindOf(met[a]) < kindOf(met[b]); });
    for (std::size_t unit = 0; unit < count; ++unit) {
        _waitingTextures[unit] = met[order[unit]];
        _waitingExact[unit] = exact[order[unit]];
        units[order[unit]] = int(unit);
    }
    return units;
}

void Renderer::flush() {
    if (_waiting.empty() || _deferring)
        return;
    const Units units = bindInOrderOfKinds();
    const DriverClock clock(*this);
    applyProgram(units);
    applyTextures();
    applyState(_waitingState);
    if (_waitingState.depth != DepthMode::OFF && _targets.size() == 1 && !_ranking)
        _coverBase = 0;
    if (_depthOnly) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
    }
    putVertices(_waiting);
    glDrawElements(GL_TRIANGLES, GLsizei(_waiting.size() * 6), GL_UNSIGNED_SHORT, nullptr);
    if (_paintsOnTheGamesThread && ++_unflushedCalls == CALLS_A_FLUSH) {
        _unflushedCalls = 0;
        glFlush();
    }
    if (_depthOnly)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    ++_stats.drawCalls;
    _stats.quads += int(_waiting.size());
    _room.note(WAITING_ROOM, _waiting.size());
    _waiting.clear();
    _waitingTextures.clear();
    _waitingExact.fill(true);
    _waitingTinted = false;
}

void Renderer::putVertices(std::span<const Quad> quads) {
    const std::size_t bytes = quads.size_bytes();
    // Into the room of the largest batch so far: storage made anew for a call has the driver set up the
    // vertex arrays again for it.
    if (bytes > _vertexRoom) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), quads.data(), GL_STREAM_DRAW);
        _vertexRoom = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), quads.data());
    }
}

void Renderer::applyProgram(const Units& units) {
    const unsigned features = (_colorMatrix ? COLOR_MATRIX : 0u) |
                              (_waitingState.depth == DepthMode::SOLID ? SOLID : 0u) |
                              (_waitingState.depth == DepthMode::FRINGE ? FRINGE : 0u) |
                              (_waitingState.blend == BlendMode::DARKEN ? OVER_WHITE : 0u) |
                              (_waitingTinted || _waitingTextures.size() > 1 ? 0u : UNTINTED);
    auto& program = programFor(features, _waitingTextures.size());
    glUseProgram(program.handle);
    if (program.units != units) {
        glUniform4i(program.unitsLocation, units[0], units[1], units[2], units[3]);
        program.units = units;
    }

    const auto& target = _targets.back();
    const float down = target.isBottomUp() ? -1 : 1;
    glUniform4f(program.projection, 2.0f / float(target.width), 2 * down / float(target.height), -1, -down);

    if (_colorMatrix) {
        float factors[16];
        float offsets[4];
        for (std::size_t row = 0; row < 4; ++row) {
            std::copy_n(&(*_colorMatrix)[row * 5], 4, &factors[row * 4]);
            offsets[row] = (*_colorMatrix)[row * 5 + 4] / 255;
        }
        glUniformMatrix4fv(program.colorFactors, 1, GL_TRUE, factors);
        glUniform4fv(program.colorOffsets, 1, offsets);
    }
}

void Renderer::linkFirstAhead() {
    glDeleteProgram(linkProgram(UNTINTED, 1));
    glUseProgram(0);
}

Renderer::Program& Renderer::programFor(unsigned features, std::size_t textures) {
    auto& program = _programs[textures - 1][features];
    if (!program.handle) {
        const GLuint handle = linkProgram(features, textures);
        program = {handle, glGetUniformLocation(handle, "projection"),
                   glGetUniformLocation(handle, "colorFactors"), glGetUniformLocation(handle, "colorOffsets"),
                   glGetUniformLocation(handle, "units")};
    }
    return program;
}

bool Renderer::linkAhead() {
    // Each count of textures, and a texture untinted. Painting on the game's thread only the world's sheets
    // share calls, and a place whose calls alternate among three or four links those as it is first drawn.
    constexpr std::pair<unsigned, std::size_t> PROGRAMS[] = {{0, 1}, {0, 2}, {UNTINTED, 1}, {0, 3}, {0, 4}};
    const auto wanted = std::span(PROGRAMS).first(_paintsOnTheGamesThread ? 3 : std::size(PROGRAMS));
    const auto linked = [&](const std::pair<unsigned, std::size_t>& program) {
        return _programs[program.second - 1][program.first].handle != 0;
    };
    // A renderer that has drawn nothing may never draw.
    const auto drawn = [](const auto& programs) {
        return std::ranges::any_of(programs, [](const Program& program) { return program.handle != 0; });
    };
    if (std::ranges::none_of(_programs, drawn))
        return false;
    if (const auto next = std::ranges::find_if_not(wanted, linked); next != wanted.end()) {
        const DriverClock clock(*this);
        programFor(next->first, next->second);
    }
    return std::ranges::all_of(wanted, linked);
}

std::vector<Renderer::StateAhead> Renderer::statesAhead() {
    // The code that a state compiles for depends on the program, on each texture's kind (whether its sides
    // are powers of two, whether it has mipmaps), on how it is sampled and on the target: the screen, with
    // depth, or a picture, without. These are the states that the windows' first openings and closings
    // draw in: the shade, whole and under the window's covers; a window's pictures, scaled in its entrance
    // and shown as they are; its exit's picture, painted ahead.
    BaseTexture* const uneven = &_unevenAhead;
    BaseTexture* const unevenAcross = &_unevenAcrossAhead;
    BaseTexture* const unevenMipmapped = &_unevenMipmappedAhead;
    BaseTexture* const mipmapped = &_mipmappedAhead;
    BaseTexture* const white = &_white;
    using enum Smoothing;
    using enum DepthMode;
    return {
        {white, BILINEAR, OFF, true, false},
        {white, BILINEAR, TEST, true, false},
        {white, BILINEAR, OFF, true, true},
        {uneven, NONE, OFF, true, false},
        {uneven, BILINEAR, OFF, true, false},
        {uneven, NONE, TEST, true, false},
        {uneven, BILINEAR, TEST, true, false},
        {uneven, NONE, OFF, true, true},
        {uneven, BILINEAR, OFF, true, true},
        {white, NONE, OFF, false, false},
        {white, NONE, TEST, false, false},
        {unevenAcross, BILINEAR, TEST, false, false},
        {mipmapped, TRILINEAR, OFF, false, false},
        {mipmapped, TRILINEAR, TEST, false, false},
        {unevenMipmapped, NONE, OFF, false, false},
        {unevenMipmapped, NONE, TEST, false, false},
        {unevenMipmapped, NONE, OFF, false, true},
    };
}

GLuint Renderer::samplerFor(const StateAhead& state) const {
    const Smoothing best = state.texture->_mipmapped ? Smoothing::TRILINEAR : Smoothing::BILINEAR;
    return _samplers[std::size_t(std::min(state.smoothing, best))];
}

namespace {

/// What the context aside draws the states of `compileAhead` with, made by the first state's work and let go
/// of by the last's.
struct DrawingAside {
    GLuint vertexArray = 0;
    std::array<GLuint, 2> buffers{};
    std::array<GLuint, 2> programs{};
    GLuint framebuffer = 0;
    /// The first state came from the driver's cache, which then holds them all.
    bool cached = false;

    void make(GLuint picture) {
        setUpState();
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(2, buffers.data());
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        constexpr std::uint16_t CORNERS[] = {0, 1, 2, 1, 3, 2};
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof CORNERS, CORNERS, GL_STATIC_DRAW);
        describeVertices();
        programs = {linkProgram(0, 1), linkProgram(UNTINTED, 1)};
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
        glActiveTexture(GL_TEXTURE0);
    }

    void draw(GLuint texture, GLuint sampler, DrawState state, bool tinted, bool intoPicture) const {
        glBindFramebuffer(GL_FRAMEBUFFER, intoPicture ? framebuffer : 0);
        glUseProgram(programs[tinted ? 0 : 1]);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(0, sampler);
        applyState(state);
        const Quad none = quadOfNoArea(tinted);
        glBufferData(GL_ARRAY_BUFFER, sizeof none, none.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }

    void letGo() const {
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindSampler(0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        for (const GLuint program : programs)
            glDeleteProgram(program);
        glDeleteBuffers(2, buffers.data());
        glDeleteVertexArrays(1, &vertexArray);
        glFinish();
    }
};

} // namespace

void Renderer::compileAsideFirst() {
    const auto states = statesAhead();
    for (const StateAhead& state : states)
        upload(*state.texture);
    upload(*_pictureAhead);
    flush();
    // A state a piece of work, so that a texture's mipmaps, which the game's thread waits for, come between.
    const auto drawing = std::make_shared<DrawingAside>();
    for (std::size_t i = 0; i < states.size(); ++i) {
        const StateAhead& state = states[i];
        _compiledAside = _aside->give([drawing, first = i == 0, last = i + 1 == states.size(),
                                       picture = _pictureAhead->_handle, texture = state.texture->_handle,
                                       sampler = samplerFor(state),
                                       drawn = DrawState{BlendMode::NORMAL, state.smoothing, state.depth},
                                       tinted = state.tinted, intoPicture = state.intoPicture] {
            if (first)
                drawing->make(picture);
            if (!drawing->cached) {
                const auto started = std::chrono::steady_clock::now();
                drawing->draw(texture, sampler, drawn, tinted, intoPicture);
                drawing->cached = first && std::chrono::steady_clock::now() - started < CACHED_WITHIN;
            }
            if (last) {
                drawing->letGo();
                platform::giveBackFreeHeap();
            }
        });
    }
}

bool Renderer::compileAhead() {
    const auto drawn = statesAhead();
    if (_statesCompiledAhead == std::size(drawn))
        return true;
    if (!_compilingAhead || _deferring || _targets.size() != 1)
        return false;
    if (hasAside() && !_statesGivenAside) {
        // Their textures' mipmaps are made aside, once it has compiled for their sides.
        if (_wholeSidesAside && !_aside->isDone(_wholeSidesAside))
            return false;
        compileAsideFirst();
        _statesGivenAside = true;
        return false;
    }
    if (_compiledAside && !_aside->isDone(_compiledAside))
        return false;
    flush();
    const StateAhead& state = drawn[_statesCompiledAhead++];
    BaseTexture& texture = *state.texture;
    upload(texture);
    if (state.intoPicture)
        upload(*_pictureAhead);
    const DriverClock clock(*this);
    if (state.intoPicture) {
        if (!_pictureAhead->_framebuffer) {
            glGenFramebuffers(1, &_pictureAhead->_framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, _pictureAhead->_framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   _pictureAhead->_handle, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, _pictureAhead->_framebuffer);
        glViewport(0, 0, _pictureAhead->_width, _pictureAhead->_height);
        glDisable(GL_SCISSOR_TEST);
    }
    glUseProgram(programFor(state.tinted ? 0u : UNTINTED, 1).handle);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture._handle);
    glBindSampler(0, samplerFor(state));
    applyState({BlendMode::NORMAL, state.smoothing, state.depth});
    const Quad none = quadOfNoArea(state.tinted);
    putVertices({&none, 1});
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    if (state.intoPicture)
        applyTarget();
    if (_statesCompiledAhead < std::size(drawn))
        return false;
    // The start's compiles are done, the aside's for mipmaps too once its work given before is: until a
    // state that play has not met is first drawn, none of the software GPU's compiler runs, some 25 MB of
    // its code resident, nor what ran only at the start.
    giveBackLibraryPages();
    return true;
}

void Renderer::giveBackLibraryPages() {
    if (!isSoftwareGpu())
        return;
    const auto giveBack = [] { platform::softwareGpu::giveBackLibraryPages(); };
    if (hasAside())
        _aside->give(giveBack);
    else
        giveBack();
}

void Renderer::applyTextures() {
    for (GLuint unit = 0; unit < _waitingTextures.size(); ++unit) {
        const auto& texture = *_waitingTextures[unit];
        const auto best = texture._mipmapped ? Smoothing::TRILINEAR : Smoothing::BILINEAR;
        const auto smoothing = _waitingExact[unit] ? Smoothing::NONE : std::min(_waitingState.smoothing, best);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture._handle);
        glBindSampler(unit, _samplers[std::size_t(smoothing)]);
    }
}

void Renderer::applyTarget() {
    const auto& target = _targets.back();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    setEnabled(GL_SCISSOR_TEST, target.scissor.has_value());
    if (const auto& clip = target.scissor) {
        const int y = target.isBottomUp() ? target.height - clip->y - clip->height : clip->y;
        glScissor(clip->x, y, std::max(0, clip->width), std::max(0, clip->height));
    }
}

void Renderer::setScissor(std::optional<PixelRect> scissor) {
    if (_recording)
        _recording->push_back({.kind = DrawCommand::Kind::SCISSOR, .scissor = scissor});
    if (_deferring) {
        if (scissor != _frameTargets.back().scissor)
            defer({.kind = DrawCommand::Kind::SCISSOR, .scissor = scissor});
        _frameTargets.back().scissor = scissor;
        return;
    }
    if (scissor == _targets.back().scissor)
        return;
    flush();
    _targets.back().scissor = scissor;
    applyTarget();
}

void Renderer::setColorMatrix(const std::optional<ColorMatrix>& matrix) {
    if (_recording)
        _recording->push_back({.kind = DrawCommand::Kind::COLOR_MATRIX, .colorMatrix = matrix});
    // A kept picture's frame carries out its matrices again for each area that it paints: the call for the
    // frame's list is made only while the frame is being made.
    if (_deferring) {
        defer({.kind = DrawCommand::Kind::COLOR_MATRIX, .colorMatrix = matrix});
        return;
    }
    if (matrix == _colorMatrix)
        return;
    flush();
    _colorMatrix = matrix;
}

void Renderer::pushTarget(BaseTexture& target) {
    if (_recording)
        _recording->push_back({.kind = DrawCommand::Kind::PUSH_TARGET, .texture = &target});
    // What was drawn from it before no longer shows what it holds.
    ++target._version;
    ++BaseTexture::_changeCount;
    target._ink.clear();
    if (defer({.kind = DrawCommand::Kind::PUSH_TARGET, .texture = &target})) {
        _frameTargets.push_back({0, target._width, target._height, std::nullopt});
        return;
    }
    flush();
    upload(target);
    const DriverClock clock(*this);
    const bool fresh = target._framebuffer == 0;
    if (fresh)
        glGenFramebuffers(1, &target._framebuffer);
    _targets.push_back({target._framebuffer, target._width, target._height, std::nullopt});
    applyTarget();
    if (fresh) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target._handle, 0);
        clear(0);
    }
}

void Renderer::popTarget() {
    if ((_deferring ? _frameTargets : _targets).size() == 1)
        throw std::logic_error("popTarget without pushTarget");
    if (_recording)
        _recording->push_back({.kind = DrawCommand::Kind::POP_TARGET});
    if (defer({.kind = DrawCommand::Kind::POP_TARGET})) {
        _frameTargets.pop_back();
        return;
    }
    flush();
    const DriverClock clock(*this);
    _targets.pop_back();
    applyTarget();
}

Pixels Renderer::readPixels() {
    if (_deferring)
        endFrame();
    flush();
    const auto& target = _targets.back();
    Pixels pixels(target.width, target.height);
    {
        const DriverClock clock(*this);
        glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data.data());
    }

    const std::uint32_t opaque = _targets.size() == 1 ? 0xFF000000 : 0;
    for (auto& pixel : pixels.data)
        pixel = (pixel & 0xFF00FF00) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16 | opaque;
    if (target.isBottomUp())
        for (int y = 0; y < pixels.height / 2; ++y)
            std::swap_ranges(&pixels.at(0, y), &pixels.at(0, y) + pixels.width,
                             &pixels.at(0, pixels.height - 1 - y));
    return pixels;
}

Pixels Renderer::drawnWholeAside(const std::vector<DrawCommand>& commands) {
    if (_deferring)
        endFrame();
    flush();
    if (_targets.size() != 1)
        throw std::logic_error("drawnWholeAside inside a target");
    // The calls aim at the buffer aside as at the screen; what they would change of the renderer's own
    // state (the stats, the ranks in the screen's depth, its attached depth) is put back.
    const Target screen = _targets[0];
    const FrameStats stats = _stats;
    const std::size_t coverBase = _coverBase;
    const bool depthAttached = std::exchange(_depthAttached, true);
    GLuint framebuffer = 0;
    std::array<GLuint, 2> storage{};
    {
        const DriverClock clock(*this);
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(GLsizei(storage.size()), storage.data());
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        attachStorage(storage[0], GL_RGBA8, GL_COLOR_ATTACHMENT0, screen.width, screen.height);
        attachStorage(storage[1], GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, screen.width, screen.height);
    }
    _targets[0] = {framebuffer, screen.width, screen.height, std::nullopt, picturesBottomUp()};
    _colorMatrix.reset();
    applyTarget();
    replay(commands);
    Pixels pixels = readPixels();
    _targets.resize(1);
    _targets[0] = screen;
    _colorMatrix.reset();
    _stats = stats;
    _coverBase = coverBase;
    _depthAttached = depthAttached;
    {
        const DriverClock clock(*this);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(GLsizei(storage.size()), storage.data());
    }
    applyTarget();
    return pixels;
}

namespace {

/// A new texture on the GPU, bound. `swizzled` for our pixels, which lie in memory as blue, green, red,
/// alpha.
GLuint makeTexture(bool mipmapped, bool swizzled) {
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmapped ? MAX_MIPMAP_LEVEL : 0);
    if (swizzled) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    }
    return handle;
}

/// The levels of a texture of that size, the first included.
int levelsFor(int width, int height, bool mipmapped) {
    int levels = 1;
    while (mipmapped && levels <= MAX_MIPMAP_LEVEL && std::max(width, height) >> levels > 0)
        ++levels;
    return levels;
}

/// Into the texture bound now, each call to the driver made through `clocked`.
template <class Clocked>
void putPatches(int width, int height, bool mipmapped, const BaseTexture::PatchSource& patches,
                const Clocked& clocked) {
    // All levels at once: a level added later makes the driver copy the whole texture anew.
    const int levels = levelsFor(width, height, mipmapped);
    clocked([&] { glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height); });
    // A new texture's content is undefined: the gaps between the patches are cleared a band at a time.
    constexpr int BAND_BYTES = 1 << 20;
    const int band = std::clamp(BAND_BYTES / (4 * width), 1, height);
    const std::vector<std::uint32_t> transparent(std::size_t(width) * std::size_t(band));
    for (int y = 0; y < height; y += band)
        clocked([&] {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(band, height - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            transparent.data());
        });
    patches(
        [&](const PixelRect& area, const std::uint32_t* pixels) {
            if (area.width <= 0 || area.height <= 0)
                return;
            clocked([&] {
                glTexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y, area.width, area.height, GL_RGBA,
                                GL_UNSIGNED_BYTE, pixels);
            });
        },
        0);
}

/// The textures and framebuffers through which a mipmapped sheet of `width` x `height` (both even) has its
/// second level made a band of its first at a time, each call to the driver made through `clocked`: the band,
/// a texture of its own, and the half, of half the sheet's sides, whose first level is the sheet's second.
template <class Clocked>
class BandsToHalf {
public:
    BandsToHalf(int width, int height, const Clocked& clocked)
        : _width(width), _height(height), _clocked(clocked),
          // Even, so that each band makes whole rows of the second level.
          _rows(std::clamp(BAND_BYTES / (4 * width) / 2 * 2, 2, height)) {
        _clocked([&] {
            _half = makeTexture(true, true);
            glTexStorage2D(GL_TEXTURE_2D, MAX_MIPMAP_LEVEL, GL_RGBA8, width / 2, height / 2);
            _band = makeTexture(false, true);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, _rows);
            glGenFramebuffers(3, _framebuffers);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffers[INTO_BAND]);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _band, 0);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffers[FROM_BAND]);
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _band, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffers[INTO_HALF]);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _half, 0);
            glDisable(GL_SCISSOR_TEST);
            // The patches go into the band.
            glBindTexture(GL_TEXTURE_2D, _band);
        });
    }

    int rows() const { return _rows; }

    /// Clears the band, by the driver rather than from transparent texels of ours: a buffer taken while the
    /// game's thread paints comes from the heap, and freed it stays in the free top of this thread's.
    void clear() {
        _clocked([&] {
            constexpr GLfloat TRANSPARENT[4] = {};
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffers[INTO_BAND]);
            glClearBufferfv(GL_COLOR, 0, TRANSPARENT);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffers[INTO_HALF]);
        });
    }

    /// Puts a patch of the band that begins at the sheet's row `top` into it.
    void put(int top, const PixelRect& area, const std::uint32_t* pixels) {
        _clocked([&] {
            glTexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y - top, area.width, area.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, pixels);
        });
    }

    /// Makes the rows of the half that the band from the sheet's row `top` shrinks to; the last band may be
    /// shorter.
    void shrink(int top) {
        const int rows = std::min(_rows, _height - top);
        _clocked([&] {
            glBlitFramebuffer(0, 0, _width, rows, 0, top / 2, _width / 2, (top + rows) / 2,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        });
    }

    /// Lets go of the band and the framebuffers, and answers the half, bound.
    GLuint finish() {
        _clocked([&] {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(3, _framebuffers);
            glDeleteTextures(1, &_band);
            glBindTexture(GL_TEXTURE_2D, _half);
        });
        return _half;
    }

private:
    static constexpr int BAND_BYTES = 1 << 18;
    enum { FROM_BAND, INTO_HALF, INTO_BAND };

    int _width;
    int _height;
    const Clocked& _clocked;
    int _rows;
    GLuint _half = 0;
    GLuint _band = 0;
    GLuint _framebuffers[3] = {};
};

/// A texture of half the sides of a mipmapped sheet of `width` x `height` (both even) made of `patches`,
/// bound, with the sheet's second level as its first, each call to the driver made through `clocked`; the
/// caller makes its mipmaps. The sheet's first level goes up a band at a time into a texture of its own, from
/// which the driver makes that band of the second level as it does from the whole, texel for texel: the
/// whole first level never lies on the GPU. Leaves no framebuffer bound and the scissor test off.
template <class Clocked>
GLuint levelsAfterFirstInBands(int width, int height, const BaseTexture::PatchSource& patches,
                               const Clocked& clocked) {
    BandsToHalf bands(width, height, clocked);
    const int rows = bands.rows();
    // The band that begins at the sheet's row `top`, cleared and then filled by the patches that lie in it.
    int top = 0;
    bands.clear();
    patches(
        [&](const PixelRect& area, const std::uint32_t* pixels) {
            if (area.width <= 0 || area.height <= 0)
                return;
            for (; area.y >= top + rows; top += rows) {
                bands.shrink(top);
                bands.clear();
            }
            bands.put(top, area, pixels);
        },
        rows);
    for (;; top += rows) {
        bands.shrink(top);
        if (top + rows >= height)
            break;
        bands.clear();
    }
    return bands.finish();
}

/// Whether the GPU copies a level of one texture into another.
bool canCopyLevels() {
    return epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_OES_copy_image");
}

/// Whether a mipmapped sheet of that size, on this GPU, can keep its levels from the second on in a texture
/// of half its sides, which samples as the sheet: the level picked there is one less, for a pixel that spans
/// exactly half as many of its texels, and each level holds the same texels.
bool canLeaveOutFirstLevel(const BaseTexture& texture) {
    return texture.mipmapped() && texture.width() % 2 == 0 && texture.height() % 2 == 0 &&
           std::max(texture.width(), texture.height()) >> (MAX_MIPMAP_LEVEL + 1) > 0 && isSoftwareGpu();
}

/// Whether a mipmapped sheet, on this GPU, can hold its first level alone, and copy it into a texture with
/// room for the levels after it once a draw samples them. Only worth it where textures lie in the process's
/// memory.
bool canLeaveOutLaterLevels(const BaseTexture& texture) {
    return texture.mipmapped() && isSoftwareGpu() && canCopyLevels();
}

/// A texture of half the sides of `whole`, a mipmapped sheet of that size whose levels are made, with its
/// levels from the second on; `whole` is deleted.
GLuint levelsAfterFirst(GLuint whole, int width, int height) {
    const GLuint half = makeTexture(true, true);
    glTexStorage2D(GL_TEXTURE_2D, MAX_MIPMAP_LEVEL, GL_RGBA8, width / 2, height / 2);
    for (int level = 1; level <= MAX_MIPMAP_LEVEL; ++level)
        glCopyImageSubData(whole, GL_TEXTURE_2D, level, 0, 0, 0, half, GL_TEXTURE_2D, level - 1, 0, 0, 0,
                           std::max(1, width >> level), std::max(1, height >> level), 1);
    glDeleteTextures(1, &whole);
    return half;
}

} // namespace

void Renderer::upload(BaseTexture& texture, const Quad& quad, DrawState state) {
    if (!texture._renderer)
        uploadForFirstDraw(texture, quad, state);
    makeFirstLevelFor(texture, quad, state);
    makeLaterLevelsFor(texture, quad, state);
}

void Renderer::uploadForFirstDraw(BaseTexture& texture, const Quad& first, DrawState state) {
    // On a software GPU the textures lie in the process's memory, where a sheet's first level takes three
    // quarters of it. A sheet leaves out the levels that its first draw does not sample; one that went up
    // ahead left out those that its expected first draw would not.
    const auto ahead = _uploadsAhead.find(&texture);
    if (ahead != _uploadsAhead.end() && (ahead->second.firstLevelLater || ahead->second.levelsLater))
        return upload(texture);
    // Drawn close, it samples its first level alone, and the levels after it would hold a third more. One
    // that went up aside with them keeps them.
    if (texture._patches && ahead == _uploadsAhead.end() && canLeaveOutLaterLevels(texture) &&
        samplesFirstLevelOnly(texture, first, state)) {
        texture._levelsLater = true;
        return upload(texture);
    }
    if (!texture._patches || !canLeaveOutFirstLevel(texture) || !shrunkPastFirstLevel(texture, first, state))
        return upload(texture);
    // Drawn shrunk past its first level, it keeps the levels after it in a texture of half its sides, made
    // without its first level.
    if (ahead == _uploadsAhead.end()) {
        texture._firstLevelLater = texture._patches;
        return upload(texture);
    }
    // One that went up aside with all its levels has its first cut off.
    if (!canCopyLevels())
        return upload(texture);
    auto source = texture._patches;
    upload(texture);
    const DriverClock clock(*this);
    texture._handle = levelsAfterFirst(texture._handle, texture._width, texture._height);
    _textureBytes -= firstLevelBytes(texture);
    texture._firstLevelLater = std::move(source);
}

void Renderer::makeFirstLevelFor(BaseTexture& texture, const Quad& quad, DrawState state) {
    if (!texture._firstLevelLater || shrunkPastFirstLevel(texture, quad, state))
        return;
    // What was drawn from it before is drawn as it was asked for; what comes now samples the whole sheet.
    flush();
    const DriverClock clock(*this);
    glDeleteTextures(1, &texture._handle);
    texture._handle = makeTexture(true, true);
    _textureBytes += firstLevelBytes(texture);
    uploadPatches(texture._width, texture._height, true, std::exchange(texture._firstLevelLater, nullptr));
    makeMipmaps(texture._handle);
}

void Renderer::makeLaterLevelsFor(BaseTexture& texture, const Quad& quad, DrawState state) {
    if (!texture._levelsLater || samplesFirstLevelOnly(texture, quad, state))
        return;
    // What was drawn from it before is drawn as it was asked for; what comes now samples its levels.
    flush();
    const DriverClock clock(*this);
    const GLuint first = std::exchange(texture._handle, makeTexture(true, true));
    glTexStorage2D(GL_TEXTURE_2D, levelsFor(texture._width, texture._height, true), GL_RGBA8, texture._width,
                   texture._height);
    glCopyImageSubData(first, GL_TEXTURE_2D, 0, 0, 0, 0, texture._handle, GL_TEXTURE_2D, 0, 0, 0, 0,
                       texture._width, texture._height, 1);
    glDeleteTextures(1, &first);
    _textureBytes += laterLevelsBytes(texture);
    texture._levelsLater = false;
    makeMipmaps(texture._handle);
}

void Renderer::upload(BaseTexture& texture) {
    if (texture._renderer)
        return;
    texture._renderer = this;
    _uploaded.insert(&texture);
    const bool mipmapped = texture._mipmapped && !texture._levelsLater;
    _textureBytes += bytesHeld(texture, bool(texture._firstLevelLater), texture._levelsLater);
    if (texture._source || texture._patches)
        ++_stats.textureUploads;
    if (texture._patches && takeUploadAhead(texture)) {
        texture._patches = nullptr;
        return;
    }
    if (texture._firstLevelLater) {
        texture._handle = levelsAfterFirstInBands(texture._width, texture._height,
                                                  std::exchange(texture._patches, nullptr),
                                                  [this](const auto& call) {
                                                      const DriverClock clock(*this);
                                                      call();
                                                  });
        applyTarget();
        return makeMipmaps(texture._handle);
    }
    texture._handle = makeTexture(mipmapped, texture._source || texture._patches);
    const int width = std::max(1, texture._width);
    const int height = std::max(1, texture._height);
    if (texture._patches) {
        uploadPatches(width, height, mipmapped, std::exchange(texture._patches, nullptr));
    } else {
        Pixels pixels;
        if (texture._source)
            pixels = std::exchange(texture._source, nullptr)();
        texture.findInk(pixels);
        const DriverClock clock(*this);
        if (mipmapped && _aside) {
            // Levels that another context adds would replace the texture's storage under this one's feet.
            glTexStorage2D(GL_TEXTURE_2D, levelsFor(width, height, true), GL_RGBA8, width, height);
            if (!pixels.data.empty())
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                                pixels.data.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data.empty() ? nullptr : pixels.data.data());
        }
    }
    if (mipmapped)
        makeMipmaps(texture._handle);
}

void Renderer::makeMipmaps(unsigned handle) {
    const DriverClock clock(*this);
    if (!_aside || !_aside->makeMipmaps(handle))
        return glGenerateMipmap(GL_TEXTURE_2D);
    // What another context changed in a texture shows in this one once it is bound again.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_2D, handle);
}

void Renderer::useAside(std::unique_ptr<AsideContext> aside) {
    flush();
    dropUploadsAhead(true);
    _aside = std::move(aside);
}

bool Renderer::hasAside() const {
    return _aside && _aside->usable();
}

void Renderer::uploadAhead(const std::shared_ptr<const Texture>& sheet, double texelsAPixel) {
    dropUploadsAhead(false);
    BaseTexture* texture = sheet ? sheet->base() : nullptr;
    if (!texture || texture->_renderer || !texture->_patches || _uploadsAhead.contains(texture) || !hasAside())
        return;
    const int width = std::max(1, texture->_width);
    const int height = std::max(1, texture->_height);
    // Its whole first level lives only while its levels are made, beside the game's other work as a place
    // opens, rather than until its first draw.
    const bool firstLevelLater = texelsAPixel >= SHRUNK_PAST_FIRST_LEVEL && canLeaveOutFirstLevel(*texture);
    // Expected close, it samples its first level alone, as when it goes up at its first draw.
    const bool levelsLater = texelsAPixel < ONLY_FIRST_LEVEL_BELOW && canLeaveOutLaterLevels(*texture);
    const bool mipmapped = texture->_mipmapped && !levelsLater;
    auto handle = std::make_shared<unsigned>(0);
    auto work = _aside->give([handle, width, height, mipmapped, firstLevelLater, patches = texture->_patches] {
        const auto direct = [](const auto& call) { call(); };
        if (firstLevelLater) {
            *handle = levelsAfterFirstInBands(width, height, patches, direct);
        } else {
            *handle = makeTexture(mipmapped, true);
            putPatches(width, height, mipmapped, patches, direct);
        }
        if (mipmapped)
            glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    });
    if (work)
        _uploadsAhead[texture] = {sheet, std::move(work), std::move(handle), firstLevelLater, levelsLater};
}

bool Renderer::goesUpAhead(const BaseTexture& texture) const {
    const auto found = _uploadsAhead.find(&texture);
    return found != _uploadsAhead.end() && !_aside->isDone(found->second.work);
}

bool Renderer::takeUploadAhead(BaseTexture& texture) {
    const auto found = _uploadsAhead.find(&texture);
    if (found == _uploadsAhead.end())
        return false;
    const UploadAhead ahead = std::move(found->second);
    _uploadsAhead.erase(found);
    const DriverClock clock(*this);
    _aside->wait(ahead.work);
    texture._handle = *ahead.handle;
    if (ahead.firstLevelLater) {
        _textureBytes -= firstLevelBytes(texture);
        texture._firstLevelLater = texture._patches;
    }
    if (ahead.levelsLater) {
        _textureBytes -= laterLevelsBytes(texture);
        texture._levelsLater = true;
    }
    // What another context made shows in this one once it is bound.
    glBindTexture(GL_TEXTURE_2D, texture._handle);
    return true;
}

void Renderer::dropUploadsAhead(bool all) {
    std::erase_if(_uploadsAhead, [this, all](auto& entry) {
        if (!all && entry.second.sheet.use_count() > 1)
            return false;
        _aside->wait(entry.second.work);
        glDeleteTextures(1, entry.second.handle.get());
        return true;
    });
}

void Renderer::letGoOfUndrawnAhead() {
    std::erase_if(_uploadsAhead, [this](auto& entry) {
        if (entry.second.drawnCovered || !_aside->isDone(entry.second.work))
            return false;
        // Where it was made, which may still hold it from its last work; nothing waits for it.
        _aside->give([handle = entry.second.handle] { glDeleteTextures(1, handle.get()); });
        return true;
    });
}

void Renderer::compileRestAhead() {
    letGoOfUndrawnAhead();
    _compilingAhead = true;
    // The start's sheets are up: the rest of the code for mipmaps is compiled while the player looks, and
    // what all that work left free, here and on the threads that inflated them, goes. What only the start
    // ran goes before: the compiles to come are the process's peak.
    if (hasAside()) {
        _aside->give([] { platform::softwareGpu::giveBackLibraryPages(); });
        _wholeSidesAside = _aside->compileForWholeSides();
        _aside->give([] { platform::giveBackFreeHeap(); });
    }
}

void Renderer::uploadPatches(int width, int height, bool mipmapped, const BaseTexture::PatchSource& patches) {
    putPatches(width, height, mipmapped, patches, [this](const auto& call) {
        const DriverClock clock(*this);
        call();
    });
}

void Renderer::warmUp() {
    if (_offscreen || hasAside() || std::exchange(_warmedUp, true))
        return;
    flush();
    const DriverClock clock(*this);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, MAX_MIPMAP_LEVEL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    // Sides that are not powers of two, as a sheet's are, with all of its levels.
    constexpr int WIDTH = 12;
    constexpr int HEIGHT = 10;
    glTexStorage2D(GL_TEXTURE_2D, MAX_MIPMAP_LEVEL + 1, GL_RGBA8, WIDTH, HEIGHT);
    const std::vector<std::uint32_t> transparent(std::size_t(WIDTH) * HEIGHT);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}

void Renderer::finish() {
    if (_deferring)
        endFrame();
    flush();
    const DriverClock clock(*this);
    glFinish();
}

void Renderer::replay(std::span<const DrawCommand> commands) {
    for (const DrawCommand& command : commands)
        carryOut(command);
}

void Renderer::release(BaseTexture& texture) {
    if (_beneathCallsKnown && std::ranges::find(_beneathCalls, &texture, &DrawCommand::texture) != _beneathCalls.end())
        forgetBeneathCalls();
    if (_frame.aheadTextures.contains(&texture)) {
        _frame.aheadCalls.clear();
        _frame.aheadTextures.clear();
        _frame.aheadAt.reset();
    }
    // What was painted ahead holds where the calls still draw what they drew, which the step tells by their
    // textures' content; no more of it is painted, and the texture may go.
    if (_ahead && _ahead->textures.contains(&texture)) {
        _ahead->bands.clear();
        _ahead->textures.clear();
    }
    // The marked calls that draw from it can be repeated only when they are made anew.
    for (MarkTexture& kept : _last.markTextures)
        if (kept.texture == &texture)
            kept.gone = true;
    if (_deferring && _frameTextures.erase(&texture)) {
        // The frame drew from it while it was what it is: a stand-in keeps its content until the frame is
        // painted.
        auto kept = std::make_unique<BaseTexture>(texture._width, texture._height, BaseTexture::PixelSource(),
                                                  texture._mipmapped);
        kept->_renderer = this;
        kept->_handle = std::exchange(texture._handle, 0);
        kept->_framebuffer = std::exchange(texture._framebuffer, 0);
        kept->_serial = texture._serial;
        kept->_version = texture._version;
        kept->_firstLevelLater = std::exchange(texture._firstLevelLater, nullptr);
        kept->_levelsLater = std::exchange(texture._levelsLater, false);
        texture._renderer = nullptr;
        _uploaded.erase(&texture);
        _uploaded.insert(kept.get());
        _frameTextures.insert(kept.get());
        for (DrawCommand& command : _frame.calls)
            if (command.texture == &texture)
                command.texture = kept.get();
        for (Held& held : _frame.held)
            if (held.command.texture == &texture)
                held.command.texture = kept.get();
        _letGo.push_back(std::move(kept));
        return;
    }
    if (std::ranges::count(_waitingTextures, &texture) > 0)
        flush();
    const DriverClock clock(*this);
    if (texture._framebuffer)
        glDeleteFramebuffers(1, &texture._framebuffer);
    glDeleteTextures(1, &texture._handle);
    texture._framebuffer = 0;
    texture._handle = 0;
    texture._renderer = nullptr;
    _uploaded.erase(&texture);
    _textureBytes -= bytesHeld(texture, bool(texture._firstLevelLater), texture._levelsLater);
    texture._firstLevelLater = nullptr;
    texture._levelsLater = false;
}

} // namespace mirel::gpu
