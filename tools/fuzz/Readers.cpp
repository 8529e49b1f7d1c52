// Feeds libFuzzer's inputs to one reader of outside data, which MIREL_FUZZ names. A reader may refuse its
// input or throw; it must not crash, hang or eat the memory.

#include "drive/Session.h"
#include "engine/Command.h"
#include "engine/Network.h"
#include "model/content/PatchParsers.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/display/Display.h"
#include "platform/movie/Movie.h"
#include "shell/CommandCallManager.h"
#include "shell/Properties.h"
#include "skeleton/stickPeople/bvh/BvhUtils.h"
#include "skeleton/stickPeople/scene/StickView.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"

#include <cstdlib>

namespace mirel {
namespace {

using platform::FrameLoop;

/// A running game, begun anew now and then so that inputs do not pile up in it.
drive::Session& game(drive::Milestone milestone) {
    constexpr int INPUTS_PER_GAME = 300;
    static drive::Session* session = nullptr;
    static int inputs = 0;
    if (inputs++ % INPUTS_PER_GAME == 0 || session->isDesynced()) {
        delete session;
        session = new drive::Session;
        session->start(milestone);
        FrameLoop::instance().setUncaughtErrorHandler({session, [] {}});
    }
    session->takeErrors("");
    return *session;
}

void readPatch(const std::string& input) {
    game(drive::Milestone::CONTENT);
    if (!model::JSONParser().parse(input, "input"))
        model::CSVParser().parse(input, "input");
}

void readMovie(const std::string& input) {
    if (const auto movie = display::Movie::parse(input)) {
        display::BitmapData picture(32, 32);
        for (const std::string& name : (*movie)->symbolNames()) {
            const auto clip = (*movie)->createClip(name);
            clip->gotoAndPlay(clip->totalFrames());
            FrameLoop::instance().step(false);
            picture.draw(*clip);
        }
    }
    Instances::clear();
}

void readTagLines(const std::string& input) {
    game(drive::Milestone::PLAY);
    engine::Network::instance().echo(input);
    FrameLoop::instance().runFor(50ms);
}

void readRewards(const std::string& input) {
    game(drive::Milestone::PLAY).call("cheat.player.reward", Value::map({{"value", input}}));
}

void readBatchReply(const std::string& input) {
    static char pattern[] = "/tmp/mirel-fuzz-XXXXXX";
    static const std::string server = mkdtemp(pattern);
    if (!platform::writeFile(server + "/tessark/batch/json", input, platform::Durability::DISPOSABLE))
        std::abort();

    Instances::clear();
    platform::Time::stopAt(0);
    shell::Properties::instance().setAppConfig(Value::map({{"serverUrl", "file://" + server}}));
    shell::playerCommand(vexlin::ServerApiCall::remote("auth.getAuthToken"))->call();
    FrameLoop::instance().runFor(100ms);
}

/// A model text, drawn in its rest pose once it has read, and the same text as a motion.
void readMotion(const std::string& input) {
    if (auto mesh = skeleton::BvhUtils::createMesh(input)) {
        auto figure = std::make_shared<skeleton::Figure>();
        figure->setMesh(*mesh);
        skeleton::StickScene scene;
        scene.addFigure(figure);
        const auto canvas = create<display::Sprite>();
        skeleton::StickView view(*canvas, scene);
        view.forceStyle = std::make_shared<skeleton::Outline>();
        view.render();
    }
    if (auto clip = skeleton::BvhUtils::createSequence(input)) {
        skeleton::ByteBuffer bytes;
        (*clip)->serialize(bytes);
    }
}

void readClip(const std::string& input) {
    skeleton::ByteBuffer bytes(input);
    skeleton::Sequence clip;
    (void)clip.deserialize(bytes);
}

void readMesh(const std::string& input) {
    skeleton::ByteBuffer bytes(input);
    skeleton::Mesh mesh;
    if (mesh.deserialize(bytes)) {
        skeleton::ByteBuffer again;
        mesh.serialize(again);
        (void)skeleton::BvhUtils::createMesh(skeleton::BvhUtils::fromMesh(mesh));
    }
}

constexpr std::pair<std::string_view, void (*)(const std::string&)> READERS[] = {{"patch", readPatch},
                                                                                 {"movie", readMovie},
                                                                                 {"tags", readTagLines},
                                                                                 {"rewards", readRewards},
                                                                                 {"batch", readBatchReply},
                                                                                 {"motion", readMotion},
                                                                                 {"clip", readClip},
                                                                                 {"mesh", readMesh}};

} // namespace
} // namespace mirel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* wanted = std::getenv("MIREL_FUZZ");
    for (const auto& [name, read] : mirel::READERS) {
        if (!wanted || name != wanted)
            continue;
        try {
            read(std::string(data, data + size));
        } catch (const std::exception&) {
        }
        return 0;
    }
    throw std::invalid_argument("set MIREL_FUZZ to patch, movie, tags, rewards, batch, motion, clip or mesh");
}
