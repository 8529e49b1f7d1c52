// The whole game, played through the driver in an offscreen window. "Game time" below is processor time of
// the game's own thread with the time spent inside the GL driver taken out: on a software GPU that driver
// paints on this thread and its own, and a real GPU would do that work instead. The driver's share is
// counted by the renderer around each of its calls into GL (`Renderer::measureDriver`).

#include "drive/Monkey.h"
#include "drive/Script.h"
#include "drive/Session.h"
#include "drive/Targets.h"
#include "engine/Command.h"
#include "engine/console/Diagnostics.h"
#include "foundation/ICommandCall.h"
#include "gpurenderer/camera/Camera.h"
#include "gpurenderer/world/World.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/Http.h"
#include "platform/Window.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Renderer.h"
#include "shell/FrontController.h"
#include "standin/StandIn.h"
#include "system/ui/ModalWindowManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace mirel::drive {
namespace {

using Seconds = std::chrono::duration<double>;

/// A frame that a player sees judder, at 60 frames a second: two frames' time and more, and three.
constexpr Seconds SLOW_FRAME = 33ms;
constexpr Seconds LATE_FRAME = 50ms;

Seconds clockTime(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

Seconds wallTime() {
    return clockTime(CLOCK_MONOTONIC);
}

gpu::Renderer& renderer() {
    return platform::Window::instance().renderer();
}

/// The game's thread, the driver's share left out.
Seconds gameTime() {
    return clockTime(CLOCK_THREAD_CPUTIME_ID) - renderer().driverTime();
}

/// Every thread: the inflating ones, the local server's and the stand-in's too.
Seconds processTime() {
    return clockTime(CLOCK_PROCESS_CPUTIME_ID);
}

/// The software GPU's own painting threads, which are named after it.
Seconds paintingThreadsTime() {
    Seconds total{};
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream name(task.path() / "comm");
        std::string comm;
        std::getline(name, comm);
        if (!comm.starts_with("llvmpipe"))
            continue;
        std::ifstream schedule(task.path() / "schedstat");
        double nanoseconds = 0;
        schedule >> nanoseconds;
        total += Seconds(nanoseconds / 1e9);
    }
    return total;
}

/// How long this thread has waited, ready, for a processor: a busy machine's share of a frame's wall time.
Seconds waitedForProcessor() {
    std::ifstream schedule("/proc/thread-self/schedstat");
    double running = 0;
    double waiting = 0;
    schedule >> running >> waiting;
    return Seconds(waiting / 1e9);
}

/// All that the process does, but for the GPU driver's work on any thread.
Seconds processGameTime() {
    return processTime() - paintingThreadsTime() - renderer().driverTime();
}

double megabytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

/// What is resident of the mappings whose line in /proc/self/smaps (range, access, offset, device, inode and
/// path) `counts`.
double residentMegabytes(const std::function<bool(std::string_view)>& counts) {
    std::ifstream maps("/proc/self/smaps");
    double kilobytes = 0;
    bool counted = false;
    for (std::string line; std::getline(maps, line);) {
        if (line.find('-') < line.find(' ') && std::isxdigit(static_cast<unsigned char>(line[0])))
            counted = counts(line);
        else if (counted && line.starts_with("Rss:"))
            kilobytes += std::stod(line.substr(4));
    }
    return kilobytes / 1024;
}

/// The resident code of the software GPU: its driver and the compiler that it brings.
double gpuLibrariesMegabytes() {
    return residentMegabytes([](std::string_view mapping) {
        return mapping.find("/dri/") != std::string_view::npos ||
               mapping.find("libLLVM") != std::string_view::npos ||
               mapping.find("libgallium") != std::string_view::npos;
    });
}

/// The resident pages of mapped files, the libraries and the window's shared memory with the display server
/// among them; the rest of resident memory is the heaps' blocks, the GPU driver's among them, and the stacks.
double mappedFilesMegabytes() {
    return residentMegabytes(
        [](std::string_view mapping) { return mapping.find(" /") != std::string_view::npos; });
}

/// The allocator's blocks in use, on every heap and in pages of their own; beside resident memory it tells
/// what is live from pages that the heaps keep between blocks.
double heapInUseMegabytes() {
#ifdef __GLIBC__
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024 * 1024);
#else
    return 0;
#endif
}

double textureMegabytes() {
    return double(renderer().textureBytes()) / (1024 * 1024);
}

double ms(Seconds time) {
    return time.count() * 1000;
}

/// A session in an offscreen window, in the sample's home place.
Options playing() {
    return {.width = 1024, .height = 768, .window = true};
}

/// The same on a screen of 960 x 640, 1024 x 768 or 1920 x 1080, where the interface is drawn larger.
Options ofWidth(int width) {
    Options options = playing();
    if (width != options.width) {
        // A phone's 3:2 below the desktop's size, 16:9 above it.
        options.height = width < options.width ? width * 2 / 3 : width * 9 / 16;
        options.width = width;
    }
    return options;
}

/// A drawn frame, which the GPU has finished.
void drawnFrame(Session& game) {
    game.step(true);
    renderer().finish();
}

struct Measured {
    Seconds game{};
    Seconds wall{};
};

template <class Work>
Measured measure(Work&& work) {
    const Seconds game = gameTime();
    const Seconds wall = wallTime();
    work();
    return {gameTime() - game, wallTime() - wall};
}

void tapPath(const std::string& path) {
    const auto point = pointOfPath(path);
    if (!point)
        throw std::runtime_error(fmt::format("{}: {}; windows [{}]", point.error(), whatCovers(path),
                                             fmt::join(openWindows(), ", ")));
    display::Stage::instance().tap(*point);
}

/// Leaving a paid hidden-object search by its close button asks first whether to leave what was paid for:
/// the question comes in, and the tap on its Leave button (`LEAVE_THE_SEARCH`) takes the player back to the map.
void askToLeaveTheSearch(Session& game);
constexpr auto LEAVE_THE_SEARCH = "HogLeaveWindow_mc.ok_btn";

/// A whole frame of the home place with its interface, beside a bare draw of the very same quads: each frame
/// played is followed by a bare draw, so that both meet the same load of the machine.
void playWholeFrame(benchmark::State& state) {
    Session game(playing());
    game.start();
    renderer().measureDriver(true);
    for (int i = 0; i < 60; ++i)
        drawnFrame(game);

    std::vector<gpu::DrawCommand> commands;
    renderer().record(&commands);
    drawnFrame(game);
    renderer().record(nullptr);
    const auto stats = renderer().stats();
    auto& window = platform::Window::instance();
    const auto bareDraw = [&] {
        window.beginFrame();
        renderer().replay(commands);
        window.present();
        renderer().finish();
    };

    Measured whole;
    Seconds bare{};
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto frame = measure([&] { drawnFrame(game); });
        whole.game += frame.game;
        whole.wall += frame.wall;
        ++frames;
        state.SetIterationTime(frame.wall.count());
        state.PauseTiming();
        bare += measure(bareDraw).wall;
        state.ResumeTiming();
    }

    state.counters["gameMs"] = ms(whole.game) / double(frames);
    state.counters["wallMs"] = ms(whole.wall) / double(frames);
    state.counters["bareDrawMs"] = ms(bare) / double(frames);
    state.counters["ratio"] = whole.wall / bare;
    state.counters["quads"] = stats.quads;
    state.counters["drawCalls"] = stats.drawCalls;
}

void settle(Session& game);
void reward(Session& game, const std::string& value);

/// A state of the screen that a measurement of painting plays, entered before it and left after.
struct Shown {
    std::string name;
    std::function<void(Session&)> enter = [](Session&) {};
    std::function<void(Session&)> leave = [](Session&) {};
    /// Measured in whole drawings too.
    bool whole = false;
};

void console(const std::string& line) {
    const std::string answer = engine::Diagnostics::exec(line);
    if (answer.starts_with("error: "))
        throw std::runtime_error(line + ": " + answer);
}

void setPaused(bool paused) {
    if (engine::Command::instance().pauseRender() != paused)
        console("pause");
}

/// The village living by itself, the mist drifting and the villagers idling; the console's `pause`, which
/// stops the place's updates while the mist and the villagers' own motion go on.
Shown still() {
    return {.name = "still", .whole = true};
}

Shown paused() {
    return {.name = "paused",
            .enter = [](Session&) { setPaused(true); },
            .leave = [](Session&) { setPaused(false); },
            .whole = true};
}

constexpr int TOONS = 4;

void addWorkingToons() {
    for (int toon = 0; toon < TOONS; ++toon) {
        console(fmt::format("toon add {} wren {} {}", 901 + toon, 61 + toon, 64 - toon));
        console(fmt::format("toon work {} TOON_BUILD 3600000 bakery 2 {} 58", 901 + toon, 64 + toon));
    }
}

void removeWorkingToons(Session&) {
    for (int toon = 0; toon < TOONS; ++toon)
        console(fmt::format("toon remove {}", 901 + toon));
}

/// Four stick figures hammering beside the village's own life, from their first swing, placed by the
/// console's lines as a developer places them in the game's own program: `toon work` sets a figure to work
/// where `toon add` stood it, turned to the point named, so they stand in a row on the path below the market
/// stall.
Shown toonsWorking() {
    return {.name = "toons", .enter = [](Session&) { addWorkingToons(); }, .leave = removeWorkingToons};
}

/// The same once they have swung for 3 s, as a player sees them at work for most of an hour: each picture of
/// their swings has been painted once.
Shown toonsSettled() {
    return {.name = "toonsSettled",
            .enter =
                [](Session& game) {
                    addWorkingToons();
                    for (int i = 0; i < 3 * platform::FrameLoop::FRAME_RATE; ++i)
                        drawnFrame(game);
                },
            .leave = removeWorkingToons};
}

/// The village by itself, each frame shown whole at a swap rather than only where it was painted.
Shown stillSwapped() {
    return {.name = "stillSwapped",
            .enter = [](Session&) { platform::Window::instance().showPaintedAreasOnly(false); },
            .leave = [](Session&) { platform::Window::instance().showPaintedAreasOnly(true); }};
}

/// The travel menu open over the village, nothing in it moving.
Shown travelMenu() {
    return {.name = "travelMenu",
            .enter =
                [](Session& game) {
                    tapPath("defaultStrip.menuItem_4");
                    settle(game);
                },
            .leave = [](Session& game) { Monkey(game, 1).leaveWindowsAndModes(); }};
}

/// Play shown at 60 frames a second, its picture kept and painted only where it changed, in each of the
/// states `shown`, by turns, `rounds` times: for each second shown, the processor time of the whole process
/// (the software GPU's threads too), of that the game's own part (all threads but the GPU driver's work),
/// the frames presented and the share of the screen painted, the frames a minute whose wall time (the GPU's
/// painting with it) passed 33 ms (`...SlowPerMin`) and 50 ms (`...LatePerMin`) and the longest. Of the
/// frames kept, the share that painted nothing, the game's own processor time on its thread in each of those,
/// the share of the screen painted into the picture of the world beneath the mist, the share copied from the
/// mist's next step painted ahead (`...PaintedFromAhead`), and the processor time of
/// the whole process in each frame that painted more than a tenth of the screen, a step of the mist. A state
/// marked `whole` is measured in whole drawings too, in the same turn.
///
/// Telling the driver's time from the game's reads the thread's processor clock around every call into GL,
/// a call to the kernel each time, which a player's game never makes: a mist step's 400 draw calls paid some
/// 7% more for it. So the frames go in blocks of `CLOCKED_FRAMES` by turns, the game's own part measured in
/// those with the driver's time told apart, the process's time in the others, unclocked.
void measurePainting(benchmark::State& state, Session& game, int frames, bool windowKeepsBackBuffer,
                     const std::vector<Shown>& shown, int rounds = 1) {
    // Three steps of the mist and six of slow motion in each block.
    constexpr int CLOCKED_FRAMES = 30;
    const double screen = double(renderer().targetWidth()) * renderer().targetHeight();
    const double seconds = frames / double(platform::FrameLoop::FRAME_RATE) * rounds;
    // In a window the frames keep a player's pace, the game's thread sleeping between them: it then finds
    // its caches cold, taken by the machine's other work, and a walker's frame costs some 1.5 ms where
    // frames run one after the other pay 1.0.
    const bool paced = !platform::Window::instance().isOffscreen();
    using WallClock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration_cast<WallClock::duration>(platform::FrameLoop::FRAME_TIME);
    const auto play = [&](const std::string& name, bool kept) {
        renderer().setRetained(kept, windowKeepsBackBuffer);
        double painted = 0;
        double paintedBeneath = 0;
        double paintedFromAhead = 0;
        int unpainted = 0;
        int unpaintedClocked = 0;
        Seconds unpaintedTime{};
        int steps = 0;
        Seconds stepTime{};
        int clockedFrames = 0;
        // Frames whose wall time, the GPU's painting with it, a player would notice: counted in the blocks
        // unclocked, as a player's game runs.
        int slow = 0;
        int late = 0;
        Seconds longest{};
        Seconds processed{};
        Seconds gamePart{};
        // The time of the process, or its game's part, where the block of frames began. The painting threads'
        // time is read from files, some 0.5 ms: outside the block, before it and after it.
        Seconds blockStart{};
        const auto startBlock = [&](bool clocked) {
            if (!clocked) {
                blockStart = processTime();
                return;
            }
            const Seconds threads = paintingThreadsTime();
            blockStart = processTime() - threads - renderer().driverTime();
        };
        const auto endBlock = [&](bool clocked) {
            if (clocked)
                gamePart += processGameTime() - blockStart;
            else
                processed += processTime() - blockStart;
        };
        auto due = WallClock::now();
        for (int i = 0; i < frames; ++i) {
            if (paced) {
                // As the game's loop does, a frame late by more than one is not made up.
                due = std::max(due + frameTime, WallClock::now() - WallClock::duration(1ms));
                std::this_thread::sleep_until(due);
            }
            const bool clocked = i / CLOCKED_FRAMES % 2 == 0;
            if (i % CLOCKED_FRAMES == 0) {
                if (i > 0)
                    endBlock(!clocked);
                renderer().measureDriver(clocked);
                startBlock(clocked);
            }
            clockedFrames += clocked;
            const Seconds frameStart = processTime();
            const Measured measured = measure([&] { drawnFrame(game); });
            const Seconds frame = measured.game;
            if (!clocked) {
                slow += measured.wall > SLOW_FRAME;
                late += measured.wall > LATE_FRAME;
                longest = std::max(longest, measured.wall);
            }
            if (!clocked && double(renderer().stats().paintedPixels) > screen / 10) {
                ++steps;
                stepTime += processTime() - frameStart;
            }
            painted += double(renderer().stats().paintedPixels);
            paintedBeneath += double(renderer().stats().paintedBeneath);
            paintedFromAhead += double(renderer().stats().paintedFromAhead);
            if (renderer().stats().paintedPixels == 0) {
                ++unpainted;
                if (clocked) {
                    ++unpaintedClocked;
                    unpaintedTime += frame;
                }
            }
        }
        endBlock((frames - 1) / CLOCKED_FRAMES % 2 == 0);
        renderer().measureDriver(true);
        const auto add = [&](const std::string& counter, double value) {
            state.counters[name + counter] += value;
        };
        const double clockedShare = clockedFrames / double(frames);
        // Of a play shorter than two blocks, only the game's part.
        add("CpuMsPerS", clockedShare < 1 ? ms(processed) / (seconds * (1 - clockedShare)) : 0);
        add("GameMsPerS", ms(gamePart) / (seconds * clockedShare));
        add("PresentsPerS", (frames - unpainted) / seconds);
        if (clockedShare < 1) {
            const double unclockedMinutes = seconds * (1 - clockedShare) / 60;
            add("SlowPerMin", slow / unclockedMinutes);
            add("LatePerMin", late / unclockedMinutes);
            state.counters[name + "LongestMs"] =
                std::max(state.counters[name + "LongestMs"].value, ms(longest));
        }
        add("Painted", painted / screen / frames / rounds);
        if (kept) {
            add("PaintedBeneath", paintedBeneath / screen / frames / rounds);
            add("PaintedFromAhead", paintedFromAhead / screen / frames / rounds);
            add("Unpainted", unpainted / double(frames) / rounds);
            add("UnpaintedFrameMs", unpaintedClocked ? ms(unpaintedTime) / unpaintedClocked / rounds : 0);
            add("StepCpuMs", steps ? ms(stepTime) / steps / rounds : 0);
        }
    };
    renderer().measureDriver(true);
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round)
            for (const Shown& each : shown) {
                each.enter(game);
                settle(game);
                play(each.name + "Kept", true);
                if (each.whole)
                    play(each.name + "Whole", false);
                each.leave(game);
                settle(game);
                // Which state the process peaks in, the peak being the highest so far.
                std::string name = each.name;
                name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
                state.counters["peakAfter" + name + "MB"] = megabytes("VmHWM:");
            }
    }
    // As the window was opened: offscreen it draws whole frames, on the desktop it keeps its picture.
    renderer().setRetained(windowKeepsBackBuffer, windowKeepsBackBuffer);
}

/// A session's options in a window on the desktop at 1280 x 720, as a player's; none, the benchmark skipped,
/// without a display server.
std::optional<Options> inARealWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display server: run it under Xvfb");
        return std::nullopt;
    }
    Options options = playing();
    options.width = 1280;
    options.height = 720;
    options.offscreen = false;
    return options;
}

/// The returns from a hidden-object scene to the curio map and from the map to the village, in a real window
/// at 1280 x 720, three times: the slowest frame of each and the first half second of frames, from the tap
/// that leaves (the question's Leave button, the map's close button), in wall time, the GPU's painting with them, and how long the slowest waited for a processor.
/// The tap counts in the first frame, as the frame that reads a player's tap handles it. Each search lasts 3
/// s, or MIREL_SCENE_SECONDS more. Needs a display server, such as Xvfb.
void playSceneReturn(benchmark::State& state) {
    const auto options = inARealWindow(state);
    if (!options)
        return;
    Session game(*options);
    game.start();
    for (int i = 0; i < 5 * platform::FrameLoop::FRAME_RATE; ++i)
        drawnFrame(game);
    Monkey player(game, 1);
    player.leaveWindowsAndModes();
    settle(game);
    constexpr int ROUNDS = 3;
    const auto leave = [&](const std::string& name, const std::string& button) {
        Seconds worst{};
        Seconds worstWait{};
        Seconds sum{};
        for (int i = 0; i < platform::FrameLoop::FRAME_RATE / 2; ++i) {
            Seconds frame{};
            Seconds waited{};
            const auto timed = [&](auto&& work) {
                const Seconds before = waitedForProcessor();
                frame += measure(work).wall;
                waited += waitedForProcessor() - before;
            };
            if (i == 0)
                timed([&] { tapPath(button); });
            // A driven frame first waits for the stand-in's answers, which a player's game never does: one
            // that waited so on a busy machine read 197 ms, 2.6 of them the game's.
            platform::Http::instance().waitUntilAnswered(30s);
            timed([&] { drawnFrame(game); });
            if (frame > worst) {
                worst = frame;
                worstWait = waited;
            }
            sum += frame;
            if (std::getenv("MIREL_LIST_FRAMES") && i < 6)
                fmt::print(stderr, "{} frame {}: {:.1f} ms\n", name, i + 1, ms(frame));
        }
        if (ms(worst) > state.counters[name + "WorstMs"].value) {
            state.counters[name + "WorstMs"] = ms(worst);
            state.counters[name + "WorstWaitMs"] = ms(worstWait);
        }
        state.counters[name + "Ms"] += ms(sum) / ROUNDS;
        settle(game);
    };
    for (auto _ : state) {
        for (int round = 0; round < ROUNDS; ++round) {
            shell::FrontController::instance().handleUIClientEvent("startHOG,false,pantry_sc");
            game.runFor(3s);
            settle(game);
            tapPath("card_pantry_sc.play_btn");
            game.runFor(3s);
            settle(game);
            // A player's search outlasts the raster cache's sweep, which lets go of the map's pictures too.
            if (const char* seconds = std::getenv("MIREL_SCENE_SECONDS")) {
                game.runFor(std::chrono::seconds(std::atoi(seconds)));
                settle(game);
            }
            if (!findShowing("sceneContainer_mc")) {
                state.SkipWithError("the scene did not open");
                return;
            }
            askToLeaveTheSearch(game);
            leave("toMap", LEAVE_THE_SEARCH);
            leave("toVillage", "HogScreens_mc.close_btn");
            player.leaveWindowsAndModes();
            settle(game);
        }
    }
}

/// The same offscreen, where the kept picture lies in a buffer of the renderer's own.
void playPainting(benchmark::State& state) {
    Session game(playing());
    game.start();
    for (int i = 0; i < 60; ++i)
        drawnFrame(game);
    measurePainting(state, game, 240, false, {still(), paused()});
}

/// The same in a window on the desktop at 1280 x 720, as a player sees it: under X11 a software GPU keeps the
/// window's back buffer, and the picture is kept there. The village by itself (and so again with every frame
/// shown whole), paused, with four toons at work (from their first swing, and settled into their swings) and
/// with the travel menu open, each twice by turns. Then the resident memory at its peak, once the market, the
/// travel map, the curio map and a hidden-object scene played from it have been opened and closed. Needs a
/// display server, such as Xvfb.
void playRealWindow(benchmark::State& state) {
    const auto options = inARealWindow(state);
    if (!options)
        return;
    Session game(*options);
    game.start();
    // The village settles: windows open at the start and the first pictures are made.
    for (int i = 0; i < 12 * platform::FrameLoop::FRAME_RATE; ++i)
        drawnFrame(game);
    // The travel menu lists more than the first place.
    reward(game, "2*LEVEL");
    Monkey player(game, 1);
    player.leaveWindowsAndModes();
    settle(game);
    // Where the peak is reached: after each step, the peak so far, and what the heap and the textures hold.
    const auto step = [&](const std::string& name) {
        state.counters["peakAfter" + name + "MB"] = megabytes("VmHWM:");
        state.counters["heapAfter" + name + "MB"] = heapInUseMegabytes();
        state.counters["texturesAfter" + name + "MB"] = textureMegabytes();
    };
    step("Start");
    // Each state 5 s a turn, or MIREL_REAL_WINDOW_SECONDS; one state alone for 30 s or as long, kept pictures
    // only, for a profiler: MIREL_REAL_WINDOW_ONLY=still, paused, toons, toonsSettled or travelMenu.
    const char* seconds = std::getenv("MIREL_REAL_WINDOW_SECONDS");
    const char* only = std::getenv("MIREL_REAL_WINDOW_ONLY");
    const int shown = seconds ? std::max(1, toInt(seconds)) : only ? 30 : 5;
    if (only) {
        const std::vector<Shown> states{still(), paused(), toonsWorking(), toonsSettled(), travelMenu()};
        const auto alone = std::ranges::find(states, std::string(only), &Shown::name);
        if (alone == states.end()) {
            state.SkipWithError("MIREL_REAL_WINDOW_ONLY names no state");
            return;
        }
        measurePainting(state, game, shown * platform::FrameLoop::FRAME_RATE, true,
                        {{.name = alone->name, .enter = alone->enter, .leave = alone->leave}});
        return;
    }
    measurePainting(state, game, shown * platform::FrameLoop::FRAME_RATE, true,
                    {still(), stillSwapped(), paused(), toonsWorking(), toonsSettled(), travelMenu()}, 2);
    step("Painting");

    for (const auto& [opener, name] :
         {std::pair{"defaultStrip.menuItem_1", "Market"}, std::pair{"defaultStrip.menuItem_4", "Travel"}}) {
        tapPath(opener);
        settle(game);
        step(std::string(name) + "Open");
        player.leaveWindowsAndModes();
        settle(game);
    }
    // A player opens the curio map, then plays a scene from it: the map's pictures stay beneath the scene's.
    shell::FrontController::instance().handleUIClientEvent("startHOG,false,pantry_sc");
    game.runFor(3s);
    settle(game);
    step("CurioMapOpen");
    console("startScene pantry_sc");
    game.runFor(3s);
    settle(game);
    if (!findShowing("sceneContainer_mc")) {
        state.SkipWithError("the scene did not open");
        return;
    }
    step("SceneOpen");
    // Back to the map, which a player then closes.
    askToLeaveTheSearch(game);
    tapPath(LEAVE_THE_SEARCH);
    game.runFor(1s);
    settle(game);
    step("SceneLeft");
    player.leaveWindowsAndModes();
    settle(game);
    state.counters["heapMB"] = heapInUseMegabytes();
    state.counters["texturesMB"] = textureMegabytes();
    state.counters["gpuCodeMB"] = gpuLibrariesMegabytes();
    state.counters["filesMB"] = mappedFilesMegabytes();
    state.counters["rssMB"] = megabytes("VmRSS:");
    state.counters["rssPeakMB"] = megabytes("VmHWM:");
    // Once the pictures of what closed have gone unseen past the raster cache's keeping time.
    game.runFor(40s);
    settle(game);
    state.counters["rssLaterMB"] = megabytes("VmRSS:");
    state.counters["heapLaterMB"] = heapInUseMegabytes();
    state.counters["texturesLaterMB"] = textureMegabytes();
}

/// A player's own village further on, in a window on the desktop at 1280 x 720: the story's script played
/// from a new game to level 5 (tests/scenarios/story.drive), the curio map that then opens closed. A dozen
/// buildings and fields, the avatar and three villagers walking about, a cottage waiting to be collected and
/// sparkling, markers over what is ready, the quest's note and a sale's countdown. The village by itself,
/// 10 s (or MIREL_REAL_WINDOW_SECONDS) twice, measured as `playRealWindow` measures the new player's.
void playRealWindowAdvanced(benchmark::State& state) {
    const auto options = inARealWindow(state);
    if (!options)
        return;
    Session game(*options);
    std::ostringstream output;
    try {
        Script script(game, output);
        script.runAll(*platform::readFile(MIREL_STORY_SCRIPT) +
                      "\ntap close_btn\nwait 3000\ntap close_btn\n");
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    if (!openWindows().empty()) {
        const std::string open =
            fmt::format("the village is not by itself: [{}]", fmt::join(openWindows(), ", "));
        state.SkipWithError(open.c_str());
        return;
    }
    settle(game);
    const char* seconds = std::getenv("MIREL_REAL_WINDOW_SECONDS");
    const int shown = seconds ? std::max(1, toInt(seconds)) : 10;
    measurePainting(state, game, shown * platform::FrameLoop::FRAME_RATE, true, {{.name = "advanced"}}, 2);
}

/// The sample's home place as the stand-in serves it.
Value homeLayout() {
    return *parseJson(*platform::readFile(standin::bakedContentRoot() + "/assets/defaults/loc_place1.json"));
}

/// A window that a player opens often: what comes first (unmeasured, in the same fresh game), the tap or call
/// that opens it, and the class of the window that then shows on top.
struct Opening {
    /// The device that it is opened on, when that is not the desktop, and what is done once at the start.
    std::function<void(Options&)> device = [](Options&) {};
    std::function<void(Session&)> setUp = [](Session&) {};
    std::function<void(Session&)> before = [](Session&) {};
    std::function<void(Session&)> open;
    /// Whether it opens by a tap or an event, which a player's game handles inside the frame that reads it;
    /// a call runs frames of its own until it is answered, and comes before the first frame.
    bool inFrame = true;
    std::string window;
    /// Whether it opens again the same way, once closed.
    bool again = true;
};

void tapObject(const std::string& uid) {
    const auto point = pointOfObject(uid);
    if (!point)
        throw std::runtime_error(point.error());
    display::Stage::instance().tap(*point);
}

void reward(Session& game, const std::string& value) {
    game.call("cheat.player.reward", Value::map({{"value", value}}));
}

/// The frames in which an opening that came before settles.
void settle(Session& game) {
    for (int i = 0; i < 60; ++i)
        drawnFrame(game);
}

void askToLeaveTheSearch(Session& game) {
    tapPath("HogScreens_mc.close_btn");
    settle(game);
}

Opening tapping(const std::string& path, const std::string& window) {
    return {.open = [path](Session&) { tapPath(path); }, .window = window};
}

/// A page of a window that is already open: the window is opened first, unmeasured.
Opening pageOf(const std::string& opener, const std::string& page, const std::string& window) {
    return {.before =
                [opener](Session& game) {
                    tapPath(opener);
                    settle(game);
                },
            .open = [page](Session&) { tapPath(page); },
            .window = window};
}

/// On an iPhone whose network is on, notifications refused at the first start.
Opening onAPhone(Opening opening, bool again = true) {
    opening.device = [](Options& options) {
        options.device = platform::DeviceKind::IOS;
        options.config.slot("KPLXEnabled") = "true";
    };
    opening.setUp = [](Session& game) {
        tapPath("no_btn");
        settle(game);
    };
    opening.again = again;
    return opening;
}

const std::map<std::string, Opening>& openings() {
    static const std::map<std::string, Opening> all{
        {"market", tapping("defaultStrip.menuItem_1", "BasicMarket")},
        {"inventory", tapping("defaultStrip.menuItem_2", "InventoryWindow")},
        {"bakery", {.open = [](Session&) { tapObject("bakery"); }, .window = "CraftingPopUp"}},
        {"workshop", {.open = [](Session&) { tapObject("workshop"); }, .window = "CraftingPopUp"}},
        // A quest's window opens as its giver's words close.
        {"quest",
         {.before =
              [](Session& game) {
                  reward(game, "1*q_daily_bread");
                  game.runFor(1500ms);
              },
          .open = [](Session&) { tapPath("close_btn"); },
          .window = "QuestDescription",
          .again = false}},
        {"settings", tapping("settings_btn", "SettingsPopup")},
        {"settingsOptions", pageOf("settings_btn", "tab1_btn", "SettingsPopup")},
        {"settingsProfile", pageOf("settings_btn", "tab2_btn", "SettingsPopup")},
        {"settingsAbout", pageOf("settings_btn", "tab3_btn", "SettingsPopup")},
        {"settingsCredits", pageOf("settings_btn", "tab4_btn", "SettingsPopup")},
        {"stats", tapping("info_btn", "StatsWindow")},
        {"contests", tapping("PVP", "PvPwindow")},
        {"news", tapping("newspaper_btn", "NewspaperPopup")},
        // A phone's: the desktop has the friend bar instead.
        {"friends", onAPhone(tapping("defaultStrip.menuItem_5", "SocialWindow"), false)},
        {"travelMap",
         {.before = [](Session& game) { reward(game, "2*LEVEL"); },
          .open = [](Session&) { tapPath("defaultStrip.menuItem_4"); },
          .window = "LocationMapPopup"}},
        {"curioMap",
         {.open =
              [](Session&) {
                  shell::FrontController::instance().handleUIClientEvent("startHOG,false,pantry_sc");
              },
          .window = "Minigame_HOG"}},
        {"levelUp",
         {.open = [](Session& game) { reward(game, "65*XP"); },
          .inFrame = false,
          .window = "CompleteRewardPopup",
          .again = false}},
        // The device's store sells gems on a phone.
        {"storeGems", onAPhone(pageOf("defaultStrip.menuItem_1", "tabFactory_mc.tab7_btn", "BasicMarket"))},
    };
    return all;
}

/// What an opening of a window cost: its slowest frame in game time and in wall time (the GPU's painting with
/// it), the slowest of its closing's frames in wall time, the frame in which its entrance shows, and its tap.
struct Opened {
    Seconds slowest{};
    Seconds slowestWall{};
    Seconds closing{};
    int entrance = 0;
    Seconds tap{};
};

/// The first opening of a window in a fresh game, and opening it again: the slowest frame of each, beside a
/// frame of plain play, and the game time of the first opening's tap (or call) itself. Each closes by a tap.
/// Offscreen at 1024 x 768, where every frame is drawn whole; with MIREL_OPEN_IN_REAL_WINDOW in a window on
/// the desktop at 1280 x 720, its picture kept and its frames paced as the game's loop paces them. A tap is
/// handled inside the first frame, as a player's game handles it, and counts in that frame's time. The home
/// place has a workshop beside its bakery.
void playOpenWindow(benchmark::State& state, const std::string& name) {
    const Opening& opening = openings().at(name);
    Options options = playing();
    // In a window on the desktop at 1280 x 720, its picture kept, as a player sees the frames' wall time.
    const bool realWindow = std::getenv("MIREL_OPEN_IN_REAL_WINDOW") != nullptr;
    if (realWindow) {
        if (!std::getenv("DISPLAY")) {
            state.SkipWithError("needs a display server: run it under Xvfb");
            return;
        }
        options.width = 1280;
        options.height = 720;
        options.offscreen = false;
    }
    opening.device(options);
    Session game(options);
    Value layout = homeLayout();
    layout.slot("objects").push(Value::map({{"buildableUID", "workshop"}, {"x", 62}, {"y", 68}}));
    game.standIn().serveFile("assets/defaults/loc_place1.json", toJson(layout));
    game.start();
    renderer().measureDriver(true);
    Seconds plain{};
    // The first frames of play, in which the states that windows draw in are compiled ahead.
    Seconds playWorstWall{};
    int playLate = 0;
    constexpr int PLAIN_FRAMES = 60;
    for (int i = 0; i < 2 * PLAIN_FRAMES; ++i) {
        const Measured measured = measure([&] { drawnFrame(game); });
        playWorstWall = std::max(playWorstWall, measured.wall);
        playLate += measured.wall > LATE_FRAME;
        if (std::getenv("MIREL_LIST_FRAMES") && measured.wall > LATE_FRAME)
            fmt::print(stderr, "{} play frame {}: {:.1f} ms, wall {:.1f}\n", name, i + 1, ms(measured.game),
                       ms(measured.wall));
        if (i >= PLAIN_FRAMES)
            plain += measured.game;
    }

    opening.setUp(game);
    Monkey player(game, 1);
    const auto closes = [&] { player.tapToLeave(); };
    const auto screenShare = [](std::int64_t pixels) {
        return 100.0 * double(pixels) / (double(renderer().targetWidth()) * renderer().targetHeight());
    };
    // A frame of the opening or the closing, at the game loop's pace in a real window.
    auto due = std::chrono::steady_clock::now();
    const auto frameOfPlay = [&] {
        if (realWindow) {
            due = std::max(due + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     platform::FrameLoop::FRAME_TIME),
                           std::chrono::steady_clock::now() - std::chrono::steady_clock::duration(1ms));
            std::this_thread::sleep_until(due);
        }
        return measure([&] { drawnFrame(game); });
    };
    const auto open = [&] {
        opening.before(game);
        Seconds slowest{};
        Seconds slowestWall{};
        int entrance = 0;
        Seconds tap{};
        const auto opens = [&] {
            const Seconds tapped = gameTime();
            opening.open(game);
            tap = gameTime() - tapped;
        };
        if (opening.inFrame)
            platform::FrameLoop::instance().nextFrame(Callback<>::unowned(opens));
        else
            opens();
        // The tap's own frames, then the window's opening until it stands still.
        const auto shows = [&] {
            const Strings open = openWindows();
            return !open.empty() && open.back() == opening.window;
        };
        // The frame whose end shows the entrance's first picture, counted from the first after the tap.
        const auto entranceShows = [&] {
            return std::ranges::any_of(ui::ModalWindowManager::all(),
                                       [&](const ui::ModalWindowManager* manager) {
                                           return manager->isOpen() && manager->activeWindow() &&
                                                  ui::classNameOf(*manager->activeWindow()) == opening.window;
                                       });
        };
        const bool listFrames = std::getenv("MIREL_LIST_FRAMES") != nullptr;
        int still = 0;
        for (int i = 0; i < 300 && still < 90; ++i) {
            const Measured measured = frameOfPlay();
            const Seconds frame = measured.game;
            slowest = std::max(slowest, frame);
            slowestWall = std::max(slowestWall, measured.wall);
            if (!entrance && entranceShows())
                entrance = i + 1;
            if (listFrames)
                fmt::print(stderr, "{} frame {}: {:.1f} ms, wall {:.1f}{}{}\n", name, i + 1, ms(frame),
                           ms(measured.wall), i == 0 ? fmt::format(", the tap {:.1f} ms", ms(tap)) : "",
                           entrance == i + 1 ? ", the entrance starts" : "");
            still = shows() ? still + 1 : 0;
        }
        if (!shows())
            throw std::runtime_error(
                fmt::format("{} did not open over [{}]", opening.window, fmt::join(openWindows(), ", ")));
        // Closed by a tap inside a frame, then the second in which it leaves and its shade fades.
        Seconds closing{};
        platform::FrameLoop::instance().nextFrame(Callback<>::unowned(closes));
        for (int i = 0; i < platform::FrameLoop::FRAME_RATE; ++i) {
            const Seconds processBefore = processTime();
            const Measured measured = frameOfPlay();
            const Seconds processed = processTime() - processBefore;
            closing = std::max(closing, measured.wall);
            if (listFrames)
                fmt::print(stderr,
                           "{} closing frame {}: {:.1f} ms, processor {:.1f}, wall {:.1f}, painted {:.0f}%, "
                           "beneath {:.0f}%\n",
                           name, i + 1, ms(measured.game), ms(processed), ms(measured.wall),
                           screenShare(renderer().stats().paintedPixels),
                           screenShare(renderer().stats().paintedBeneath));
        }
        player.leaveWindowsAndModes();
        settle(game);
        return Opened{slowest, slowestWall, closing, entrance, tap};
    };
    for (auto _ : state) {
        try {
            const Opened first = open();
            state.counters["firstOpenWorstMs"] = ms(first.slowest);
            state.counters["firstOpenWallWorstMs"] = ms(first.slowestWall);
            state.counters["firstCloseWallWorstMs"] = ms(first.closing);
            state.counters["entranceFrame"] = first.entrance;
            state.counters["tapMs"] = ms(first.tap);
            if (opening.again) {
                const Opened again = open();
                state.counters["againWorstMs"] = ms(again.slowest);
                state.counters["againWallWorstMs"] = ms(again.slowestWall);
                state.counters["againCloseWallWorstMs"] = ms(again.closing);
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    state.counters["plainFrameMs"] = ms(plain) / PLAIN_FRAMES;
    state.counters["playWallWorstMs"] = ms(playWorstWall);
    state.counters["playOver50Ms"] = playLate;
    if (!game.errors().empty())
        state.SkipWithError(game.errors().front().c_str());
}

/// The sample's home place, with 1x1 things added on free tiles until it holds that many objects.
std::string layoutWith(int objects) {
    Value layout = homeLayout();
    std::set<std::pair<int, int>> taken;
    // No sample building is larger than 3 x 3.
    for (const Value& object : layout["objects"].items())
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                taken.emplace(object["x"].toInt() + dx, object["y"].toInt() + dy);

    constexpr const char* SMALL[] = {"pine",  "birch", "rock",  "flower_bed",
                                     "fence", "weeds", "stump", "bench"};
    int added = 0;
    const int side = layout["width"].toInt();
    for (int y = 1; y < side - 1; ++y) {
        for (int x = 1; x < side - 1; ++x) {
            if (int(layout["objects"].size()) >= objects)
                return toJson(layout);
            if (taken.contains({x, y}))
                continue;
            layout.slot("objects").push(
                Value::map({{"buildableUID", SMALL[added++ % std::size(SMALL)]}, {"x", x}, {"y", y}}));
        }
    }
    throw std::runtime_error(fmt::format("{} objects do not fit the place", objects));
}

/// From launch to the first frame of play, on a save made by a first run. With an argument, the home place
/// holds that many objects.
void playWarmStart(benchmark::State& state) {
    Session game(playing());
    if (state.range(0) > 0)
        game.standIn().serveFile("assets/defaults/loc_place1.json", layoutWith(int(state.range(0))));

    const auto start = [&] {
        const std::uint64_t frames = platform::FrameLoop::instance().frame();
        const Seconds process = processTime();
        const Seconds thread = clockTime(CLOCK_THREAD_CPUTIME_ID);
        const Seconds wall = wallTime();
        game.start();
        const Seconds started = processTime();
        const Seconds threadStarted = clockTime(CLOCK_THREAD_CPUTIME_ID);
        renderer().measureDriver(true);
        const Seconds driver = renderer().driverTime() + paintingThreadsTime();
        const Seconds drawing = processGameTime();
        drawnFrame(game);
        return std::map<std::string, double>{
            {"startMs", ms(started - process)},
            {"startThreadMs", ms(threadStarted - thread)},
            {"firstFrameMs", ms(processGameTime() - drawing)},
            {"firstFrameDriverMs", ms(renderer().driverTime() + paintingThreadsTime() - driver)},
            {"wallMs", ms(wallTime() - wall)},
            {"frames", double(platform::FrameLoop::instance().frame() - frames)},
            {"objects", double(describeObjects().size())}};
    };
    const auto cold = start();
    game.quit();
    for (auto _ : state) {
        for (const auto& [name, value] : start())
            state.counters[name] = value;
        game.quit();
    }
    state.counters["coldStartMs"] = cold.at("startMs");
    state.counters["coldFirstFrameMs"] = cold.at("firstFrameMs");
}

/// The first frame in another place, and back at home, beside the first frame of the run.
void playTravel(benchmark::State& state) {
    Session game(playing());
    game.start();
    renderer().measureDriver(true);
    const auto firstFrame = [&] {
        const Seconds before = processGameTime();
        drawnFrame(game);
        return std::pair{ms(processGameTime() - before), renderer().stats().textureUploads};
    };
    const auto travel = [&](const std::string& place) {
        game.call("cheat.player.reward", Value::map({{"value", "GOTO:" + place}}));
        game.runFor(5s);
        return firstFrame();
    };
    const auto [home, homeUploads] = firstFrame();
    for (auto _ : state) {
        const auto [away, awayUploads] = travel("place2");
        const auto [back, backUploads] = travel("place1");
        state.counters["awayFirstFrameMs"] = away;
        state.counters["awayUploads"] = awayUploads;
        state.counters["backFirstFrameMs"] = back;
    }
    state.counters["runFirstFrameMs"] = home;
    state.counters["runUploads"] = homeUploads;
}

/// Where the world's camera looks, and how near.
struct View {
    double x = 0;
    double y = 0;
    double zoom = 1;

    static View now() {
        const auto& camera = gpurenderer::World::instance().camera();
        return {camera.x(), camera.y(), camera.getZoom()};
    }
    void show() const {
        auto& camera = gpurenderer::World::instance().camera();
        camera.zoom(zoom);
        camera.move(x, y);
    }
};

/// Resident memory before and after an hour of game time, a minute of it at a time.
///
/// The monkey leaves what windows it happens to leave, so the growth is taken between two moments alike:
/// every window closed, every mode left and the menu open, as in a fresh game, then a minute of the clock
/// for what they showed to be let go. The monkey drags and pinches the world as a player does, so at the
/// last moment the camera is put back where it stood at the first: otherwise one moment may show the
/// village and the other the mist beside it. The first moment is left as the monkey made it, as anything
/// that it draws otherwise plays the rest of the hour otherwise too.
/// What the hour leaves behind that way is what it keeps. The resident memory with the windows that the
/// hour happened to leave is reported too.
void playHour(benchmark::State& state) {
    Session game(ofWidth(int(state.range(0))));
    const double launched = megabytes("VmRSS:");
    game.start();
    const double started = megabytes("VmRSS:");
    drawnFrame(game);
    state.counters["rssLaunchMB"] = launched;
    state.counters["rssStartedMB"] = started;
    state.counters["rssDrawnMB"] = megabytes("VmRSS:");
    Monkey monkey(game, 7);
    const auto minute = [&] {
        game.skip(50s);
        for (int i = 0; i < 10; ++i)
            monkey.act();
        game.runFor(5s);
        drawnFrame(game);
    };
    std::optional<View> first;
    const auto settle = [&] {
        monkey.leaveAsAtStart();
        // Drops that wait for their time fly to their counters meanwhile, and the camera's glides end.
        game.skip(1min);
        game.runFor(5s);
        if (first)
            first->show();
        else
            first = View::now();
        drawnFrame(game);
        drawnFrame(game);
    };
    for (int i = 0; i < 5; ++i)
        minute();
    for (auto _ : state) {
        settle();
        // The start's peak apart from the hour's own.
        state.counters["rssStartPeakMB"] = megabytes("VmHWM:");
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = megabytes("VmRSS:");
        const double heapBefore = heapInUseMegabytes();
        const double texturesBefore = textureMegabytes();
        for (int i = 1; i <= 60; ++i) {
            minute();
            if (i % 20 == 0 && i < 60)
                state.counters[fmt::format("rssAt{}minMB", i)] = megabytes("VmRSS:");
        }
        state.counters["rssPeakMB"] = megabytes("VmHWM:");
        state.counters["rssLeftOpenMB"] = megabytes("VmRSS:");
        state.counters["texturesLeftOpenMB"] = textureMegabytes();
        settle();
        state.counters["rssBeforeMB"] = before;
        state.counters["rssAfterMB"] = megabytes("VmRSS:");
        state.counters["growthMB"] = megabytes("VmRSS:") - before;
        state.counters["heapInUseBeforeMB"] = heapBefore;
        state.counters["heapGrowthMB"] = heapInUseMegabytes() - heapBefore;
        state.counters["texturesBeforeMB"] = texturesBefore;
        state.counters["texturesAfterMB"] = textureMegabytes();
        state.counters["gpuCodeMB"] = gpuLibrariesMegabytes();
        state.counters["rssWithoutGpuMB"] =
            megabytes("VmRSS:") - textureMegabytes() - gpuLibrariesMegabytes();
    }
    if (!game.errors().empty())
        throw std::runtime_error(game.errors().front());
}

/// The interface is drawn larger on a large screen: resident memory at 960 x 640, 1024 x 768 or 1920 x 1080
/// with the inventory's collections open and a shortfall window over them, beside plain play at that size,
/// and after both close.
void playLargeWindows(benchmark::State& state) {
    Session game(ofWidth(int(state.range(0))));
    game.start();
    game.call("cheat.player.setScalar", Value::map({{"scalar", "GEMSTONE"}, {"value", 0}}));
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            drawnFrame(game);
    };
    frames(120);
    for (auto _ : state) {
        const double playing = megabytes("VmRSS:");
        const double texturesPlaying = textureMegabytes();
        // From here on the peak is that of the windows alone.
        std::ofstream("/proc/self/clear_refs") << "5";
        tapPath("defaultStrip.menuItem_2");
        frames(60);
        tapPath("tabFactory_mc.tab3_btn");
        frames(60);
        state.counters["rssInventoryMB"] = megabytes("VmRSS:");
        tapPath("nature_collection.buy_btn");
        frames(240);
        if (openWindows() != Strings{"InventoryWindow", "NotEnoughWindow"})
            throw std::runtime_error("the shortfall did not open over the inventory");
        state.counters["rssPlayingMB"] = playing;
        state.counters["rssBothOpenMB"] = megabytes("VmRSS:");
        state.counters["rssPeakMB"] = megabytes("VmHWM:");
        state.counters["texturesPlayingMB"] = texturesPlaying;
        state.counters["texturesBothOpenMB"] = textureMegabytes();
        tapPath("NotEnoughWindow_mc.close_btn");
        frames(30);
        tapPath("InventoryWindow_mc.close_btn");
        frames(600);
        state.counters["rssClosedMB"] = megabytes("VmRSS:");
    }
    if (!game.errors().empty())
        throw std::runtime_error(game.errors().front());
}

/// Processor time, of every thread, for each second of wall time: minimised as the game's main loop paces
/// it, beside playing at 60 frames a second.
void playMinimised(benchmark::State& state) {
    Session game(playing());
    game.start();
    for (int i = 0; i < 60; ++i)
        drawnFrame(game);

    const auto paced = [&](bool minimised) {
        constexpr Millis IDLE_FRAME = 200ms;
        const Millis frame = minimised ? IDLE_FRAME : platform::FrameLoop::FRAME_TIME;
        const Seconds process = processTime();
        const Seconds wall = wallTime();
        auto due = std::chrono::steady_clock::now();
        while (wallTime() - wall < 2s) {
            if (minimised)
                game.skip(IDLE_FRAME - platform::FrameLoop::FRAME_TIME);
            else
                drawnFrame(game);
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
            std::this_thread::sleep_until(due);
        }
        return ms(processTime() - process) / (wallTime() - wall).count();
    };
    for (auto _ : state) {
        state.counters["playingMsPerS"] = paced(false);
        platform::Application::instance().setActive(false);
        state.counters["minimisedMsPerS"] = paced(true);
        platform::Application::instance().setActive(true);
    }
}

// First of all, so that no benchmark before it has left the process larger.
BENCHMARK(playHour)->Arg(960)->Arg(1024)->Arg(1920)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(playLargeWindows)->Arg(960)->Arg(1024)->Arg(1920)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(playPainting)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(playRealWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(playRealWindowAdvanced)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(playSceneReturn)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(playWholeFrame)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
// One for each window: `--benchmark_filter=playOpenWindow/inventory`.
const bool OPENINGS_REGISTERED = [] {
    for (const auto& [name, opening] : openings())
        benchmark::RegisterBenchmark(("playOpenWindow/" + name).c_str(), playOpenWindow, name)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
BENCHMARK(playWarmStart)
    ->Arg(0)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(playTravel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(playMinimised)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace mirel::drive
