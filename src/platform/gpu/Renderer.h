#pragma once

#include "base/SpareRoom.h"
#include "platform/gpu/AsideContext.h"
#include "platform/gpu/BaseTexture.h"
#include "platform/gpu/Damage.h"
#include "platform/gpu/DrawState.h"

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace mirel::gpu {

class Texture;

/// What the GPU was asked to do since the frame began.
struct FrameStats {
    int drawCalls = 0;
    int quads = 0;
    int textureUploads = 0;
    /// Of the screen, by the last `endFrame`: all of it unless the picture is kept.
    std::int64_t paintedPixels = 0;
    /// Of the picture of what lies beneath the mist (`Renderer::markBeneath`), by the last `endFrame`.
    std::int64_t paintedBeneath = 0;
    /// Of the calls painted on the screen in the areas of a kept picture, those left out where an opaque
    /// picture after them hides them.
    int coveredCalls = 0;
    /// Of the calls repeated from the last frame, those made anew by objects that changed alone.
    int redrawnCalls = 0;
    /// Of the screen's painted pixels, those copied from the picture painted ahead (`beginAhead`).
    std::int64_t paintedFromAhead = 0;
    /// Whether the last `endFrame` composed the screen over the picture under a fading shade (`markShaded`).
    bool overShade = false;
};

/// Draws textured quads, in order, in as few draw calls as their textures and states allow. The one place
/// where the game's pictures are drawn with OpenGL; elsewhere the platform talks to it only to serve this:
/// `AsideContext` makes mipmaps and puts sheets up in a context of its own that shares the textures,
/// `Window` makes the contexts through SDL and shows the frames, `WindowSurface` asks EGL or GLX the size of
/// what the current context draws into, and `softwareGpu::PartialPresent` shows the painted areas of a
/// software GPU's back buffer in its X11 window through GLX. The open `Window` owns it.
///
/// A texture may be replaced or destroyed at any time, also right after it was drawn.
class Renderer {
public:
    /// Whether the current context's GPU paints in software, on the processor.
    static bool paintsInSoftware();
    /// Links one of the renderer's programs in the current context and lets it go: the driver's first link
    /// builds what every later one, in any context, shares, some 5 ms, which a context aside pays instead of
    /// the game's first frame that shows a picture.
    static void linkFirstAhead();

    /// Needs a current context. When `offscreen`, the screen is a buffer of the renderer's own.
    explicit Renderer(bool offscreen);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Aims at the screen, unclipped, and resets the stats. Clears nothing.
    void beginFrame(int width, int height);
    /// Ends what `beginFrame` began; answers whether any pixel of the screen was painted. A kept picture is
    /// painted here, and only where the frame differs from the last.
    bool endFrame();

    /// Keeps the screen's picture from frame to frame and paints only what changed. The calls of a frame to
    /// the screen then wait for `endFrame`, which compares them with the last frame's (`Damage`); the
    /// textures that they name may still go at any time. The picture lies in a buffer of the renderer's
    /// own, which `copyToWindow` shows, unless `windowKeepsBackBuffer`: a software GPU that draws into an X11
    /// window copies its back buffer to the window at a swap, and keeps it as it was.
    void setRetained(bool retained, bool windowKeepsBackBuffer = false);
    bool isRetained() const { return _retained; }
    /// The kept picture lies in the window's back buffer, which the window shows but does not change.
    bool keepsPictureInWindow() const { return _retained && !_offscreen && !_targets[0].framebuffer; }
    /// Where the last `endFrame` painted the screen, counted from its top: nothing, some areas, or all of it.
    const std::vector<PixelRect>& paintedAreas() const { return _painted; }
    /// The next frame is painted whole.
    void forgetPicture() {
        _damage.forget();
        _beneathDamage.forget();
        _shadedDamage.forget();
        _ahead.reset();
    }
    /// Counts a frame that would make the very calls of the last one, so is neither drawn nor painted;
    /// answers false, and counts nothing, unless the picture of the last is kept as it is. With `heldAnew`,
    /// the frame would make them but for these, each in place of the call at its index among those that the
    /// last frame held out, from the same texture and still wholly where the last frame's later calls
    /// painted opaque: it is kept with them so held out, unless they are not such.
    bool keepFrame(std::span<const RedrawnCall> heldAnew = {});
    /// The calls of the frame so far, which must be its first, are a part that the next frame may begin
    /// with again (`repeatMarked`), when they draw into no target of their own. They are the world's: until
    /// then, a call on the screen that lies wholly where the last frame's later calls painted opaque colour
    /// (a window's panel over the place) is held out of a kept picture's frame, and put back at its end
    /// unless a later call of this frame paints all its pixels opaque again.
    void markRepeatable();
    /// The calls of the frame so far, on the screen and unclipped, are what lies beneath a layer that changes
    /// more often than they do: the world beneath its drifting mist. A kept picture holds them in a picture
    /// of their own, painted again only where they change, and composes what follows over it, so that a
    /// step of the mist paints none of them again. Every pixel stays what a whole drawing makes of it.
    void markBeneath();
    /// The calls of the frame so far, on the screen, unclipped and over the picture beneath, lie beneath a
    /// layer over all of them that changes while they stand: a window's shade as it fades. A kept picture
    /// holds them in a picture of their own, painted again only where they change, and composes what follows
    /// over it, from the second frame so marked on, so that a frame of the fade paints none of them again.
    /// Every pixel stays what a whole drawing makes of it.
    void markShaded();
    /// Until `endAhead`, what is drawn is no part of the frame: the calls that followed the picture beneath
    /// so far, the mist's, as its next step will make them. A kept picture then paints the screen as that
    /// step will show it into a picture aside, a band at a time between the frames (`paintAhead`), and the
    /// step copies it where its calls and what lies beneath are still those, painting only the rest. Every
    /// pixel stays what a whole drawing makes of it. Answers whether it takes such calls: unless it does,
    /// they would be drawn as any.
    bool beginAhead();
    void endAhead();
    /// Outside a frame: paints bands of the picture ahead while `msLeft` answers more than the time of one;
    /// first, of what the picture beneath owes where a window's panel hid the world's changes.
    void paintAhead(const std::function<double()>& msLeft);
    /// At the start of a kept picture's frame: makes again the calls that the last frame marked, each of
    /// `redrawn` in place of the one at its index, and each of `heldAnew` in place of the call at its index
    /// among those that the last frame held out, which stays held out unless the frame's end finds it shown;
    /// answers whether it could. It cannot when a texture that the others draw from has new content since,
    /// or was let go, nor for a draw whose depth was alpha-tested. The caller knows that the calls would be
    /// these.
    bool repeatMarked(std::span<const RedrawnCall> redrawn = {}, std::span<const RedrawnCall> heldAnew = {});
    /// Whether a walk of the world would hold such a call out of this frame, as it lies wholly where the
    /// last frame's later calls painted opaque: a walker gone under a window.
    bool wouldHold(const RedrawnCall& call) const;
    /// The calls that the frame keeps for its end so far; none unless the picture is kept. Of the world's,
    /// those held out of it so far.
    std::size_t keptCalls() const { return _deferring ? _frame.calls.size() : 0; }
    std::size_t heldCalls() const { return _deferring ? _frame.held.size() : 0; }
    /// Copies a kept picture to the window, where the screen is not a buffer of the renderer's own anyway.
    void copyToWindow();
    /// Runs `present`, which hands the frame to the window system (a swap), as time spent inside the driver:
    /// a software GPU paints there what it still holds of the frame's calls.
    void presentThrough(const std::function<void()>& present);
    /// Fills the target, within the scissor, with a premultiplied 0xAARRGGBB.
    void clear(std::uint32_t argb);
    void clearDepth();

    /// Without a texture the quad shows its corner colours.
    void draw(BaseTexture* texture, const Quad& quad, DrawState state = {});
    /// Sends what is waiting to the GPU. Happens by itself whenever it must.
    void flush();

    /// Clips what follows to a rectangle of the current target.
    void setScissor(std::optional<PixelRect> scissor);
    std::optional<PixelRect> scissor() const { return current().scissor; }
    /// Recolours the texels of what follows, before the corner colours are multiplied in.
    void setColorMatrix(const std::optional<ColorMatrix>& matrix);

    /// Draws into a `BaseTexture::renderTarget`, unclipped, until `popTarget` brings back the target and
    /// scissor from before. The texture keeps what it held. Works outside a frame too.
    void pushTarget(BaseTexture& target);
    void popTarget();
    int targetWidth() const { return current().width; }
    int targetHeight() const { return current().height; }
    int maxTextureSize() const { return _maxTextureSize; }

    /// The content of the current target; the screen's is opaque.
    Pixels readPixels();
    /// Draws the calls as a frame that is drawn whole would, into a buffer aside of the screen's size that
    /// is painted as the screen is (`picturesBottomUp`), and answers what it shows: a kept picture can so be
    /// held against its whole drawing and go on as it was, with all that the next frame is compared with.
    /// Outside a frame; the textures that the calls name must still be alive.
    Pixels drawnWholeAside(const std::vector<DrawCommand>& commands);

    const FrameStats& stats() const { return _stats; }

    /// Puts a texture on the GPU now rather than when it is first drawn, so that its pixels leave the
    /// processor's memory: a picture made ahead of the frame that shows it.
    void preload(BaseTexture& texture) { upload(texture); }
    /// Waits until the GPU has done all that it was asked.
    void finish();
    /// Makes the mipmaps of a tiny texture of the kind that atlas sheets are, once, in a window: a software
    /// GPU compiles its shaders for that the first time, some 85 ms that would otherwise fall in the first
    /// frame that shows a sheet. Nothing is done when there is a context aside.
    void warmUp();
    /// From now on the mipmaps of textures are made in `aside`, a context that shares this one's textures,
    /// and atlas sheets may go up there ahead (`uploadAhead`): its own context never compiles for mipmaps.
    void useAside(std::unique_ptr<AsideContext> aside);
    bool hasAside() const;
    /// Puts an atlas sheet, made of patches and not yet drawn, on the GPU in the context aside, beside the
    /// game's thread, so that its first draw finds it there. Nothing happens without a context aside. A sheet
    /// whose first draw is expected to span `texelsAPixel` of its texels with each pixel, so many that it
    /// samples no texel of its first level, goes up without that level, as such a draw would leave it; a
    /// first draw that comes closer takes it from the sheet's patches. On a software GPU, one expected so
    /// close that it samples its first level alone goes up with that level alone, and a draw that shrinks it
    /// further makes the levels after it.
    void uploadAhead(const std::shared_ptr<const Texture>& sheet, double texelsAPixel = 1);
    /// Lets go of the sheets that are up ahead and that no draw has taken, once the place is in and drawn:
    /// what its frames did not draw, even under a cover, lies out of sight, and goes up at its first draw as
    /// any texture does.
    void letGoOfUndrawnAhead();
    /// Once play shows, lets go of those still going up before, and compiles aside the rest of the code for
    /// making mipmaps, before a window first needs it.
    void compileRestAhead();
    /// On a software GPU, gives back the process's pages of the program's and the libraries' code, the
    /// driver's compiler's among them (`softwareGpu::giveBackLibraryPages`), once the work given to the
    /// context aside before is done: what runs again comes back at a minor fault.
    void giveBackLibraryPages();

    /// Links ahead the next program of the plain quad shader, for a count of textures that no call has
    /// needed yet or for one texture untinted, once anything has been drawn: a software GPU keeps some 1.1
    /// MB for each program, and which counts of textures a screen's calls share first depends on what it
    /// shows, so that a count first met late would grow the process in the middle of play, and be linked
    /// inside a frame. Painting on the game's thread, where only the world's sheets share calls, only one and
    /// two textures are linked ahead. One program takes 0.5 to 2 ms. Answers whether all of them are linked.
    bool linkAhead();
    /// Once play shows, draws ahead the next of the states that the windows' openings and closings draw in (a
    /// shade blended over the screen, with depth tested and not; a window's pictures, scaled and as they are;
    /// its exit's picture painted ahead) in a quad of no area: a software GPU compiles its code for a state
    /// when a context first draws in it, on this thread, some 6 ms from the driver's cache of compiled code
    /// and 60 without, which would otherwise fall in the frames that open and close the player's first
    /// windows. No pixel changes. Answers whether all of them are drawn. Where there is a context aside, it
    /// draws in them first (`compileAsideFirst`).
    bool compileAhead();

    /// While on, the processor time that this thread spends inside the driver is added up, so that a
    /// measurement can tell the game's own work from a software GPU's.
    void measureDriver(bool on) { _measuringDriver = on; }
    std::chrono::nanoseconds driverTime() const { return _driverTime; }
    /// What the textures that are on the GPU take there, mipmaps included.
    std::size_t textureBytes() const { return _textureBytes; }

    /// Keeps every call that follows in `commands`, until it is called with null. Measurements replay
    /// them to learn what the drawing alone costs; the textures must still be alive by then.
    void record(std::vector<DrawCommand>* commands) { _recording = commands; }
    void replay(std::span<const DrawCommand> commands);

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
        /// A window counts its rows from the bottom; our own buffers hold the top row first, but for a
        /// window's kept picture, which is copied to the window as it lies.
        bool bottomUp = false;

        bool isBottomUp() const { return framebuffer == 0 || bottomUp; }
    };
    /// For each of a call's textures, in the order in which its quads met them, the unit that it is bound to.
    using Units = std::array<int, MAX_TEXTURES>;
    struct Program {
        unsigned handle = 0;
        int projection = -1;
        int colorFactors = -1;
        int colorOffsets = -1;
        int unitsLocation = -1;
        /// As the program was last told; a new one is told before its first call.
        Units units{-1, -1, -1, -1};
    };

    /// Whether the pictures of the screen that the renderer paints aside (beneath the mist, ahead of its
    /// step, under a shade, a whole drawing) count their rows from the bottom: as a buffer of its own for the
    /// screen does, but not as a window's does. Mesa keeps a window's top row first, and paints it upside
    /// down from the way the window counts its rows; a picture that lay the other way up would be painted
    /// the other way round, its calls' texture coordinates found with other rounding, and some pixels at a
    /// texel's edge a level apart from the window's.
    bool picturesBottomUp() const { return _targets[0].framebuffer && _targets[0].bottomUp; }
    /// The target that the calls so far aim at, whether or not they have been carried out.
    const Target& current() const { return _deferring ? _frameTargets.back() : _targets.back(); }
    /// Whether the last frame's marked calls can be made again with these, sorted by their index, put in.
    bool canRepeatMarked(std::span<const RedrawnCall* const> calls,
                         std::span<const RedrawnCall> heldAnew) const;
    /// How many of the marked calls that the last frame drew from the texture these make anew.
    static std::size_t redrawnFrom(std::span<const RedrawnCall* const> calls,
                                   std::span<const DrawCommand> lastFrame, const BaseTexture* texture);
    /// Makes each of the last frame's held calls that `heldAnew` names draw as it says.
    void remakeHeld(std::span<const RedrawnCall> heldAnew);
    /// Whether the call lies wholly where the last frame's later calls painted opaque, on that screen.
    bool hidden(const RedrawnCall& call, const Target& screen) const;
    /// Whether the calls held out of the last frame would stay out, so made anew, under its hiders.
    bool staysHeld(std::span<const RedrawnCall> heldAnew) const;
    /// Begins the frame with the last frame's marked calls, those that `calls`, sorted by their index, name
    /// made anew.
    void takeMarked(std::span<const RedrawnCall* const> calls);
    /// Writes the repeated calls into the recording, with the calls that were held out where they stood.
    void recordRepeated();
    /// Keeps the call for `endFrame` while a kept picture's frame is on; answers whether it did.
    bool defer(DrawCommand command);
    /// Holds the call out of the frame when it lies wholly within what the last frame hid; answers whether
    /// it did.
    bool hold(DrawCommand& command);
    /// Puts back into the frame the calls held out of it that no later call of it hides, and answers how
    /// many it put back: none when all of them stay out.
    std::size_t settleHeld();
    /// Of the held calls, in order, whether each stays out: a later call of the frame paints all its pixels
    /// opaque, so that they show that call's colour, or what is drawn over it, whatever lay there.
    std::vector<bool> heldStayingOut();
    /// Puts the held calls that do not stay out back where they stood among the frame's calls, moving on the
    /// positions among them that the frame knows; answers how many.
    std::size_t putBack(const std::vector<bool>& stayOut);
    /// Where the frame's calls from `begin` on paint opaque colour on the screen, whatever lay there: the
    /// call and its pixels, where they are at least `minPixels`.
    struct Cover;
    std::vector<Cover> opaqueCalls(std::size_t begin, std::int64_t minPixels) const;
    /// Those after the world's calls that are large enough to hide some of them; found once a frame.
    const std::vector<Cover>& largeCovers();
    /// From the frame's calls after the world's, where the next frame may hold the world's calls out.
    void findHiders();
    /// The two ways a deferred frame is painted; each answers the areas of the screen that it painted. Inside
    /// a target that is read back the calls are carried out as they came, and the screen painted whole;
    /// otherwise only where the frame differs from the last, over the picture beneath where there is one.
    std::vector<PixelRect> carryOutAsCalled(const Target& screen);
    std::vector<PixelRect> paintWhatChanged(const Target& screen);
    /// Where the frame's calls over the picture beneath and over the picture under the shade begin, none
    /// where there is no such picture, and whether the last frame was composed over the picture beneath.
    struct Layers {
        std::size_t beneath;
        std::size_t shaded;
        bool wasComposed;
        /// The screen's own calls follow the picture under the shade, or else the picture beneath.
        std::size_t over() const { return shaded > 0 ? shaded : beneath; }
    };
    /// Finds the frame's layers and holds their pictures, letting go of those it has none for.
    Layers holdLayers(const Target& screen, bool owedUnderCover);
    /// Where the screen's own calls, from `over` on, or what lies `under` them changed, less what opaque
    /// calls that stayed as they were hide.
    std::vector<PixelRect> changedOnScreen(const Target& screen, std::size_t over,
                                           const std::vector<PixelRect>& under);
    /// Paints the screen's areas over the pictures of its layers, from the picture ahead where it holds.
    void paintScreen(const Layers& layers, const std::vector<PixelRect>& under,
                     const std::vector<PixelRect>& areas);
    /// Completes what the next frame is compared with (the content that the calls drew from, the size, where
    /// the picture beneath ended, the part that may be repeated and its textures' content, whether the held
    /// calls stayed out as held), makes the frame the last one and starts a new one.
    void keepForNextFrame(const Target& screen, bool heldStayOut);
    /// The textures that the frame's marked and held calls draw from, with their content now.
    void findMarkTextures();
    /// Carries out the frame's calls from `begin` to `end` again, all clipped to `area`. The first time,
    /// every target that they draw into is drawn; afterwards only those that show in the area.
    void paint(const PixelRect& area, bool first, std::size_t begin, std::size_t end, bool leaveOutCovered = false);
    /// Carries out a draw of the frame in an area, tested against the covers' depth where a later cover may
    /// hide it.
    void paintCall(std::size_t index, std::size_t begin, const PixelRect& area, bool covered);
    /// Of the screen's calls from `begin` on, those large enough that clipping them to where their texels
    /// may change a pixel spares more than a draw call costs, such as the mist's clouds, whose pictures
    /// are half transparent: where to clip each.
    void findCuts(std::size_t begin, const std::vector<PixelRect>& areas);
    /// Finds the covers among the screen's calls from `begin` to `end` that lie in the areas: the pixels where a call paints opaque
    /// colour whatever lay there, so that no call before it can change what shows. None where depth is
    /// tested there, which the covers use.
    void findCovers(std::size_t begin, std::size_t end, const std::vector<PixelRect>& areas);
    /// Before the calls are painted in an area: writes the rank of the last cover of each pixel into the
    /// depth buffer, so that every call before it is left out there by the depth test. Answers whether any
    /// cover lies in the area.
    bool markCovers(const PixelRect& area, std::size_t begin);
    /// Gives the frame's `count` calls from the first painted on ranks above all that the depth buffer
    /// holds, which is cleared when it may hold other depth or the ranks would run out; ranks go on from
    /// frame to frame, so that it need not be cleared for each.
    void rankCalls(std::size_t count);
    /// Whether a cover after the call lies within the area where the call may paint; only such a call is
    /// tested against the depth that the covers wrote.
    bool coveredLater(std::size_t index, const PixelRect& area) const;
    /// Copies the picture beneath the mist into each area of the screen, pixel for pixel: it is painted as
    /// the screen is (`picturesBottomUp`). All before any area is painted, which the areas' not overlapping
    /// allows, as quads of one draw call among the areas' calls: a copy between framebuffers would make the
    /// software GPU finish all it was given and wait for its threads, each time.
    void copyBeneath(const std::vector<PixelRect>& areas) { copyPicture(*_beneathPicture, areas); }
    /// The same from another picture of the screen of the renderer's own.
    void copyPicture(BaseTexture& picture, const std::vector<PixelRect>& areas);
    /// The same from the picture that `framebuffer` draws into, a copy of its rows into the current target's,
    /// both pictures of the renderer's own without alpha (`_picturesWithoutAlpha`).
    void copyRows(unsigned framebuffer, const std::vector<PixelRect>& areas);
    /// A texture of the screen's own kind and size that `framebuffer`, bound, draws into.
    std::unique_ptr<BaseTexture> pictureFor(unsigned framebuffer, int width, int height);
    /// Of the areas of a frame composed over the picture beneath, those to paint as usual: the others are
    /// copied from the picture ahead, when the frame is the step that it was painted for and it holds them.
    /// The areas beneath changed within `under`.
    std::vector<PixelRect> takeAhead(std::size_t beneath, const std::vector<PixelRect>& under,
                                     const std::vector<PixelRect>& areas);
    /// After a frame composed over the picture beneath that drew calls ahead: what the step will paint.
    void keepAhead(std::size_t beneath);
    void dropAhead();
    void dropAheadPicture();
    /// The last call on the screen that covers all of it, unclipped and in plain colours, but for a rim along
    /// the screen's edges where its picture is not wholly opaque, the call that set the clip of the screen
    /// that the calls after it begin with, and the rim's strips; none where the frame tests depth.
    struct ScreenCover {
        std::size_t index;
        std::optional<std::size_t> scissor;
        std::vector<PixelRect> rim;
    };
    /// The last call, from `from` on, that covers the screen; none where a call tests depth.
    std::optional<ScreenCover> lastScreenCover(std::size_t from) const;
    /// The frame's calls up to `end`, none of which draws into a target, once for each strip, clipped to it.
    std::vector<DrawCommand> callsWithin(const std::vector<PixelRect>& strips, std::size_t end) const;
    /// The last call on the screen that hides all the frame's calls before it, with opaque texels over all of
    /// it (a window that covers the place), where they may be left out: what they would paint could never
    /// show, so their changes are no damage. Where the cover's picture leaves a rim of the screen, they paint
    /// only there.
    std::optional<ScreenCover> coverOverAll() const;
    void leaveOutCovered(const ScreenCover& cover);
    /// Before the calls beneath the mist are left out under such a cover: where they change, the picture
    /// beneath owes them, so that it holds the world as it stands when the cover goes, which then paints none
    /// of it; the picture ahead goes. Answers whether it goes on so, as it does once there is one.
    bool oweBeneathUnderCover();
    /// Whether a call from `index` on draws from a target that a call before it drew into.
    bool targetDrawnFromAfter(std::size_t index) const;
    /// Leaves out of the areas to paint what opaque calls on the screen hide, where they and every call
    /// after them are as they were in the last frame: what lies under them cannot change what shows there.
    void leaveOutHidden(std::vector<PixelRect>& areas);
    /// How many first calls of the frame lie in the picture beneath: none unless `markBeneath` said where
    /// they end and what follows them draws over that picture alone, testing no depth.
    std::size_t beneathOfFrame() const;
    /// Paints the frame's first `end` calls, with the world's calls held out before them, into the picture
    /// beneath where they changed, but where a panel of the frame hides them; answers where it changed, also
    /// between the frames. The picture holds what those calls draw, whatever the screen shows, but where it
    /// owes them meanwhile; all of it when `allHidden`.
    std::vector<PixelRect> paintBeneath(std::size_t end, bool wasComposed, bool allHidden = false);
    /// Tells the damage beneath the calls beneath and answers where they changed; none, telling it nothing,
    /// when the last frame's are repeated with none made anew.
    std::optional<std::vector<PixelRect>> changedBeneath(std::size_t end, bool wasComposed);
    /// The frame's first `end` calls with the held ones among them where they stand.
    std::span<const DrawCommand> beneathWithHeld(std::size_t end);
    /// Where those made anew among the frame's first calls (`redrawn`) and among the held stand in
    /// `beneathWithHeld`.
    std::vector<std::size_t> amongHeld(std::span<const std::size_t> redrawn) const;
    /// Of what changed beneath and what the picture owed, the areas that show and whether some it owed do;
    /// the rest it owes on.
    struct ShownBeneath {
        std::vector<PixelRect> areas;
        bool owedShows = false;
    };
    ShownBeneath shownBeneath(const std::vector<PixelRect>& changed, std::size_t end, bool allHidden);
    /// Keeps the calls that the damage beneath was `told`, or with the held ones among them when `painting`,
    /// while the picture owes some of them, to paint between the frames.
    void keepBeneathCalls(std::size_t end, bool told, bool painting);
    /// Paints the areas of the picture beneath with its calls: the frame's first `end`, or those that
    /// `beneathWithHeld` made.
    void paintIntoBeneath(const std::vector<PixelRect>& areas, std::size_t end);
    /// Outside a frame: paints bands of what the picture beneath owes, once it owes much, while `msLeft`
    /// answers more than the time of one.
    void paintBeneathAhead(const std::function<double()>& msLeft);
    /// Outside a frame: paints bands of the picture that `framebuffer` draws into with the frame's calls,
    /// each by `paintBand`, which answers whether more are left, while `msLeft` answers more than the time of
    /// one. A software GPU paints each at once, so that the time left tells.
    void paintBands(unsigned framebuffer, const std::function<double()>& msLeft,
                    const std::function<bool()>& paintBand);
    void forgetBeneathCalls();
    /// Where the calls over the picture under the shade begin: none unless `markShaded` said so over the
    /// picture beneath, with no colour matrix in force.
    std::size_t shadedOfFrame(std::size_t beneath) const;
    /// Paints the calls from `beneath` to `end` into the picture under the shade, over the picture beneath,
    /// where they changed or what lies beneath them changed within `under`; answers where.
    std::vector<PixelRect> paintShaded(std::size_t beneath, std::size_t end,
                                       const std::vector<PixelRect>& under);
    void holdShaded(int width, int height);
    void dropShaded();
    /// Lets go of a picture that `pictureFor` made, with its framebuffer, if there is one.
    void letGoOfPicture(unsigned& framebuffer, std::unique_ptr<BaseTexture>& picture);
    /// Aims the calls at the picture of the screen's size that `framebuffer` draws into, painted as the
    /// screen is (`picturesBottomUp`), until `popPicture`.
    void pushPicture(unsigned framebuffer);
    void popPicture();
    /// Makes the picture beneath for a screen of that size, and lets go of one of another size.
    void holdBeneath(int width, int height, bool depth);
    void dropBeneath();
    /// When a frame is painted in several areas, the pixels of the screen that each of its calls may touch,
    /// found once for all of them; in one area too where the frame repeats the last frame's calls, whose
    /// bounds it takes but for those made anew. `framesOwn` is false while other calls stand in for them.
    void findScreenBounds(bool wanted, bool framesOwn = true);
    /// The pixels of the screen that the frame's call at `index` may touch, with `scissor` in force there: as
    /// `findScreenBounds` found them, where it did.
    PixelRect screenBoundsOf(std::size_t index, const std::optional<PixelRect>& scissor) const {
        return _screenBounds.size() == _frame.calls.size()
                   ? _screenBounds[index]
                   : Damage::boundsOf(_frame.calls[index], scissor, _targets[0].width, _targets[0].height);
    }
    /// A state that `compileAhead` draws in: from the texture, so sampled, with depth tested or not, tinted
    /// or not, into a picture or on the screen.
    struct StateAhead {
        BaseTexture* texture;
        Smoothing smoothing;
        DepthMode depth;
        bool tinted;
        bool intoPicture;
    };
    std::vector<StateAhead> statesAhead();
    unsigned samplerFor(const StateAhead& state) const;
    /// Has the context aside draw in those states, beside the game's thread: a software GPU keeps what it
    /// compiles for them in its cache of compiled code on the disk, where this context then finds most in a
    /// fraction of a millisecond. It stops at the first state when that was found there already.
    void compileAsideFirst();
    /// The index of the call that pops the target pushed at `push`.
    std::size_t endOfTarget(std::size_t push) const;
    bool targetShows(std::size_t push, std::size_t pop, const PixelRect& area) const;
    void carryOut(const DrawCommand& command);
    void createScreenBuffer();
    void createBuffers();
    void createSamplers();
    void resizeOffscreen(int width, int height);
    /// The depth and stencil of the renderer's own screen buffer, made when a frame first tests depth: most
    /// never do, and at 1920 x 1080 it holds 8 MB, which a software GPU takes from the process.
    void attachDepth(int width, int height);
    std::size_t slotFor(BaseTexture& texture, const Quad& quad);
    void applyTarget();
    /// Puts the waiting textures in the order of their kinds, in which `applyTextures` binds them.
    Units bindInOrderOfKinds();
    /// Into the vertex buffer, bound, from its start.
    void putVertices(std::span<const Quad> quads);
    void applyProgram(const Units& units);
    /// Linked on first use.
    Program& programFor(unsigned features, std::size_t textures);
    void applyTextures();
    /// Before `quad` is drawn from `texture`: puts it on the GPU, or makes the levels that it left out and
    /// that the draw samples.
    void upload(BaseTexture& texture, const Quad& quad, DrawState state);
    void upload(BaseTexture& texture);
    /// On a software GPU a sheet leaves out the levels that its first draw, `first`, does not sample.
    void uploadForFirstDraw(BaseTexture& texture, const Quad& first, DrawState state);
    /// A sheet that holds its levels from the second on gets its first, when `quad` is drawn from it.
    void makeFirstLevelFor(BaseTexture& texture, const Quad& quad, DrawState state);
    /// A sheet that holds its first level alone gets the levels after it, when `quad` may sample them.
    void makeLaterLevelsFor(BaseTexture& texture, const Quad& quad, DrawState state);
    /// Into the texture bound now.
    void uploadPatches(int width, int height, bool mipmapped, const BaseTexture::PatchSource& patches);
    /// Of the texture bound now, `handle`, from its first level.
    void makeMipmaps(unsigned handle);
    /// Whether `texture` is still going up in the context aside.
    bool goesUpAhead(const BaseTexture& texture) const;
    /// Takes over what went up ahead for `texture`, bound; false when nothing did.
    bool takeUploadAhead(BaseTexture& texture);
    /// Lets go of the sheets that went up ahead and that nothing else holds any more, or of all of them.
    void dropUploadsAhead(bool all);
    void release(BaseTexture& texture);

    bool _offscreen;
    /// A software GPU with no painting threads of its own.
    bool _paintsOnTheGamesThread = false;
    /// The pictures of the renderer's own, beneath the mist and ahead, hold red, green and blue without alpha,
    /// which a software GPU copies between by rows.
    bool _picturesWithoutAlpha = false;
    /// Draw calls since the software GPU was last told to paint what it was given.
    int _unflushedCalls = 0;
    bool _warmedUp = false;
    /// Play shows, and the states that `compileAhead` draws in are due.
    bool _compilingAhead = false;
    std::size_t _statesCompiledAhead = 0;
    /// What the context aside was given to compile for mipmaps of textures whose sides are powers of two, and
    /// by `compileAsideFirst`, which `compileAhead` waits for.
    std::shared_ptr<const AsideContext::Work> _wholeSidesAside;
    std::shared_ptr<const AsideContext::Work> _compiledAside;
    bool _statesGivenAside = false;
    std::unique_ptr<AsideContext> _aside;
    /// The sheets going up in the context aside, until they are painted, nothing else holds them, or play
    /// shows without them. Held here, a sheet lives on while its calls wait for the frame's end, though it
    /// was not put on the GPU.
    struct UploadAhead {
        std::shared_ptr<const Texture> sheet;
        std::shared_ptr<const AsideContext::Work> work;
        std::shared_ptr<unsigned> handle;
        /// It went up with its levels from the second on only.
        bool firstLevelLater = false;
        /// It went up with its first level alone.
        bool levelsLater = false;
        /// A frame drew from it under a cover, which left it untaken.
        bool drawnCovered = false;
    };
    std::unordered_map<const BaseTexture*, UploadAhead> _uploadsAhead;
    int _maxTextureSize = 0;
    std::vector<Target> _targets{1};
    std::optional<ColorMatrix> _colorMatrix;
    FrameStats _stats;
    bool _measuringDriver = false;
    std::chrono::nanoseconds _driverTime{};
    std::size_t _textureBytes = 0;
    std::vector<DrawCommand>* _recording = nullptr;

    bool _retained = false;
    bool _deferring = false;
    Damage _damage;
    std::vector<PixelRect> _screenBounds;
    /// `_screenBounds` holds those of this frame's calls.
    bool _screenBoundsFound = false;
    /// Those of the last frame's calls, if it found them, and the screen's size then.
    std::vector<PixelRect> _lastBounds;
    std::pair<int, int> _lastBoundsSize;
    std::vector<std::optional<PixelRect>> _cuts;
    /// The pixels that a draw call costs a software GPU, about.
    static constexpr std::int64_t MIN_CUT = 2048;
    /// The pixels of the screen that a call of the frame paints opaque, whatever lay there.
    struct Cover {
        std::size_t index;
        PixelRect pixels;
    };
    /// A call held out of the frame, where it would stand among the frame's calls, and the pixels that it
    /// may touch.
    struct Held {
        std::size_t at;
        DrawCommand command;
        PixelRect bounds;
    };
    struct MarkTexture {
        /// Only compared once the texture is gone.
        BaseTexture* texture;
        std::uint64_t content;
        /// Of the marked calls, those that draw from it.
        std::size_t calls;
        bool gone = false;
    };
    /// Of a call, the pixels that it paints opaque whatever lay there, once `leaveOutHidden` looked: a call
    /// the same as one of the last frame's paints the same, and a look at its texels costs more than the rest
    /// of the search.
    using Opaque = std::optional<std::optional<PixelRect>>;
    /// A kept picture's frame: its calls and what is known of them. `_frame` is the one being made and
    /// `_last` the one before it, which it is compared with and may repeat; `keepForNextFrame` swaps them.
    struct Frame {
        std::vector<DrawCommand> calls;
        /// How many first calls the next frame may repeat (`markRepeatable`); of those, how many this frame
        /// repeated from the last, and in order those that it made anew.
        std::size_t mark = 0;
        std::size_t repeated = 0;
        std::vector<std::size_t> redrawn;
        /// Where the world's calls end; none until they do.
        std::optional<std::size_t> worldEnd;
        /// The calls drawn ahead (`beginAhead`), their textures, and where in the frame they were drawn:
        /// among its calls, and among those held out.
        std::vector<DrawCommand> aheadCalls;
        std::unordered_set<const BaseTexture*> aheadTextures;
        std::optional<std::size_t> aheadAt;
        std::size_t heldAhead = 0;
        /// Where the calls beneath the mist end, none when there are none; whether they test depth.
        std::size_t beneathAt = 0;
        bool beneathTestsDepth = false;
        /// Where the calls under a fading shade end, none when there are none.
        std::size_t shadedAt = 0;
        /// The world's calls held out, and of them how many came before the picture beneath was marked, and
        /// in order those that this frame made anew.
        std::vector<Held> held;
        std::size_t heldBeneath = 0;
        std::vector<std::size_t> heldRedrawn;
        /// For each call, in order, where `leaveOutHidden` looked.
        std::vector<Opaque> opaque;

        /// Known once the frame has ended. The textures that the marked and held calls draw from, with their
        /// content then; whether all that it held out stayed out, each where the walk that made it held it;
        /// the content that each call drew from, 0 for none; the screen's size; and where its calls after
        /// the world's painted opaque colour on the screen, so that the next frame may hold the world's
        /// calls within them out.
        std::vector<MarkTexture> markTextures;
        bool heldAsHeld = false;
        std::vector<std::uint64_t> content;
        std::pair<int, int> size{0, 0};
        std::vector<PixelRect> hiders;

        /// Empties it for a new frame, keeping the room of its lists.
        void startOver();
    };
    Frame _frame;
    Frame _last;
    /// The calls of the frame before the last: where the last frame repeated them up to its own mark, they are
    /// its calls there but for those that it made anew, and the next frame that repeats them takes this list
    /// for its own rather than a copy of the last frame's (`takeMarked`), which leaves it empty.
    std::vector<DrawCommand> _beforeLast;
    /// While on, the world's calls wholly within one of the last frame's hiders are held out of the frame.
    bool _hiding = false;
    std::optional<std::vector<Cover>> _largeCovers;
    std::vector<Cover> _covers;
    /// Those in the area being painted, clipped to it.
    std::vector<Cover> _areaCovers;
    /// While covers are marked, the calls write depth and no colour.
    bool _depthOnly = false;
    /// The rank of the first call painted next; 0 while the screen's depth buffer may hold other depth. Of
    /// a screen of that size, and while the calls are ranked.
    std::size_t _coverBase = 0;
    std::pair<int, int> _coverSize{0, 0};
    bool _ranking = false;
    std::vector<PixelRect> _painted;
    /// The picture of what lies beneath the mist, as the screen would show it without the calls that follow,
    /// with a depth buffer of its own once they test depth; and where it changes.
    unsigned _beneathFramebuffer = 0;
    std::unique_ptr<BaseTexture> _beneathPicture;
    std::array<unsigned, 2> _beneathStorage{};
    int _beneathWidth = 0;
    int _beneathHeight = 0;
    bool _beneathHasDepth = false;
    Damage _beneathDamage;
    /// The calls that `_beneathDamage` was last told, while they are known to be alive, and the pixels that
    /// each may touch; where the picture still owes them, hidden by a panel; and where it was painted between
    /// the frames, which changed beneath for the next.
    std::vector<DrawCommand> _beneathCalls;
    std::vector<PixelRect> _beneathBounds;
    bool _beneathCallsKnown = false;
    std::vector<PixelRect> _beneathOwed;
    std::vector<PixelRect> _beneathPaintedBetween;
    /// The last frame was composed over the picture beneath.
    bool _composed = false;
    /// The screen as it lies under a fading shade, over the picture beneath, and where it changes; and
    /// whether the last frame was composed over it.
    unsigned _shadedFramebuffer = 0;
    std::unique_ptr<BaseTexture> _shadedPicture;
    Damage _shadedDamage;
    bool _shaded = false;
    /// The last frame's calls were marked so.
    bool _markedShaded = false;
    /// The screen as the next step of the mist will show it, painted ahead in bands of tiles.
    struct Ahead {
        /// Those of the step's calls that follow the picture beneath, and their textures: the mist's first.
        std::vector<DrawCommand> calls;
        std::size_t mistCalls = 0;
        std::unordered_set<const BaseTexture*> textures;
        /// The pixels of the screen that each call may touch and its cut, once the first band is painted.
        std::vector<PixelRect> bounds;
        std::vector<std::optional<PixelRect>> cuts;
        /// Still to paint; and by tile, whether painted.
        std::vector<PixelRect> bands;
        std::vector<bool> painted;
        /// Where the picture beneath changed since.
        std::vector<PixelRect> under;
        std::pair<int, int> size{0, 0};
    };
    std::optional<Ahead> _ahead;
    /// Holds the calls of the step ahead, to be compared with those that come.
    Damage _aheadDamage;
    bool _drawingAhead = false;
    unsigned _aheadFramebuffer = 0;
    std::unique_ptr<BaseTexture> _aheadPicture;
    std::vector<Target> _frameTargets;
    std::unordered_set<BaseTexture*> _frameTextures;
    /// Textures that the frame draws from and that were let go before it was painted.
    std::vector<std::unique_ptr<BaseTexture>> _letGo;

    std::vector<Quad> _waiting;
    std::vector<BaseTexture*> _waitingTextures;
    /// For each of them, whether every quad drawn from it shows its texels as they are, a pixel's centre on a
    /// texel's.
    std::array<bool, MAX_TEXTURES> _waitingExact{true, true, true, true};
    /// Whether a corner of the waiting quads is of another colour than opaque white.
    bool _waitingTinted = false;
    DrawState _waitingState;
    /// The room of the waiting quads, of a kept picture's two frames of calls and of their bounds, which the
    /// largest frame ever drawn would otherwise keep; by the clock, as the interface forgets its pictures.
    enum { WAITING_ROOM, FRAME_ROOM, BOUNDS_ROOM };
    SpareRoom<3> _room{30'000};

    std::unordered_set<BaseTexture*> _uploaded;
    BaseTexture _white{Pixels(1, 1, 0xFFFFFFFF)};
    /// Drawn from and into by `compileAhead`, of the kinds that the driver compiles for besides `_white`:
    /// sides that are not powers of two, one or both, with mipmaps and without; a picture to draw into.
    BaseTexture _unevenAhead{Pixels(3, 3)};
    BaseTexture _unevenAcrossAhead{Pixels(3, 2)};
    BaseTexture _unevenMipmappedAhead{Pixels(3, 3), true};
    BaseTexture _mipmappedAhead{Pixels(2, 2), true};
    std::unique_ptr<BaseTexture> _pictureAhead = BaseTexture::renderTarget(1, 1);
    /// Indexed by the number of textures and the shader features in use, and compiled on first use.
    std::array<std::array<Program, 32>, MAX_TEXTURES> _programs;
    std::array<unsigned, 3> _samplers{};
    std::array<unsigned, 2> _buffers{};
    /// The bytes that the vertex buffer holds room for.
    std::size_t _vertexRoom = 0;
    std::array<unsigned, 2> _offscreenStorage{};
    bool _depthAttached = false;
    unsigned _vertexArray = 0;
};

} // namespace mirel::gpu
