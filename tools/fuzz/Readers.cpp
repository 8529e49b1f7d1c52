// Feeds libFuzzer's inputs to one reader of outside data, which MIREL_FUZZ names. A reader refuses its input
// as the code that it feeds says it does: a failed result, a logged error, or the one exception that its
// interface names, caught where it is called. It must not crash, hang or eat the memory, and anything else
// that it throws is a fault, which ends the run with the input that raised it.

#include "core/CommandCallManager.h"
#include "core/vexlin/VexlinContext.h"
#include "drive/Monkey.h"
#include "drive/Session.h"
#include "engine/Command.h"
#include "engine/Network.h"
#include "engine/console/Diagnostics.h"
#include "foundation/Properties.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "kplx/controllers/BaseController.h"
#include "kplx/types/KPLXArray.h"
#include "kplx/types/KPLXRequest.h"
#include "kplx/types/KPLXResult.h"
#include "kplx/types/KPLXUser.h"
#include "kplx/utils/DataUtils.h"
#include "loading/CMS.h"
#include "loading/FileManifest.h"
#include "model/Model.h"
#include "model/content/PatchParsers.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/Signing.h"
#include "platform/display/Display.h"
#include "platform/movie/Movie.h"
#include "platform/movie/MovieLibrary.h"
#include "shell/AuthenticationManager.h"
#include "shell/DesktopHostPage.h"
#include "shell/FrontController.h"
#include "shell/LowerFolders.h"
#include "skeleton/stickPeople/bvh/BvhUtils.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"
#include "skeleton/stickPeople/scene/StickView.h"
#include "standin/HostPage.h"
#include "standin/Receipts.h"
#include "system/ui/ModalWindowManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

namespace mirel {
namespace {

using platform::FrameLoop;

/// Removes the folder when the fuzzer ends: the game that it keeps for many inputs is never destroyed, and
/// its temporary folder would stay behind, one for each run.
void removeAtExit(const std::string& folder) {
    static std::vector<std::string> folders;
    if (folders.empty())
        std::atexit([] {
            for (const auto& each : folders)
                std::filesystem::remove_all(each);
        });
    folders.push_back(folder);
}

/// A new folder in the temporary folder, removed when the fuzzer ends.
std::string scratchFolderOfItsOwn() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    removeAtExit(pattern);
    return pattern;
}

/// A running game, begun anew now and then so that inputs do not pile up in it. A start takes seconds in the
/// fuzzing build, and a game holds its memory over thousands of inputs.
drive::Session& game(drive::Milestone milestone) {
    constexpr int INPUTS_PER_GAME = 2000;
    static drive::Session* session = nullptr;
    static int inputs = 0;
    if (inputs++ % INPUTS_PER_GAME == 0 || session->isDesynced()) {
        delete session;
        session = new drive::Session;
        removeAtExit(session->options().dataDir);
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
    static const std::string server = scratchFolderOfItsOwn();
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

/// A folder of this process's own, made once.
const std::string& scratchFolder() {
    static const std::string folder = scratchFolderOfItsOwn();
    return folder;
}

/// The store's signature of a receipt's signed data, in place of a signature of "sign", so that inputs reach
/// past the check of the signature.
std::string signedReceipt(const std::string& vendor, const std::string& receipt, const std::string& key) {
    const bool apple = vendor == "apple";
    const auto text = apple ? platform::base64Decode(receipt) : Result<std::string>(receipt);
    auto parts = text ? parseJson(*text) : text.failure();
    if (!parts || !parts->isMap() || (*parts)["signature"] != Value("sign"))
        return receipt;
    parts->set("signature", platform::signData(key, (*parts)["signedData"].toText()).valueOr(""));
    return apple ? platform::base64Encode(toJson(*parts)) : toJson(*parts);
}

/// The game server's check of receipts: the input is the arguments of one verification, or a list of them,
/// for one player whose history starts empty.
void readReceipts(const std::string& input) {
    static const std::string key = platform::makeSigningKey().valueOr("");
    static const std::string catalogue = standin::bakedContentRoot() + "/../app/store-catalogue.json";
    auto args = parseJson(input);
    if (!args)
        return;
    standin::Disk disk;
    standin::Receipts receipts(disk, scratchFolder() + "/receipts", platform::publicKeyOf(key).valueOr(""),
                               catalogue);
    const Value::List claims = args->isList() ? args->items() : Value::List(1, *args);
    for (Value claim : claims) {
        if (claim.isMap() && claim["receipt"].isText())
            claim.set("receipt", signedReceipt(claim["vendorKey"].toText(), claim["receipt"].text(), key));
        (void)receipts.verify("fuzz", claim);
    }
    (void)receipts.history("fuzz");
    std::filesystem::remove_all(scratchFolder() + "/receipts");
}

/// Lets the reader of a completion's answer be called from here.
struct SocialAnswers : kplx::BaseController {
    using BaseController::splitIntoStatusAndData;
};

/// The social network's values, read as each of its types and written again, and its answers to calls.
void readSocial(const std::string& input) {
    const std::shared_ptr<kplx::KPLXSerializable> types[] = {
        std::make_shared<kplx::KPLXResult>(),     std::make_shared<kplx::KPLXAggregateStatus>(),
        std::make_shared<kplx::KPLXDictionary>(), std::make_shared<kplx::KPLXArray>(),
        std::make_shared<kplx::KPLXUser>(),       std::make_shared<kplx::KPLXUserAccountInfo>(),
        std::make_shared<kplx::KPLXRequest>(),    std::make_shared<kplx::KPLXActivity>()};
    for (const auto& value : types) {
        (void)value->fromJSONString(input);
        (void)value->toJSONString();
        (void)kplx::DataUtils::describe(*value, 0);
    }
    if (auto parsed = parseJson(input)) {
        try {
            const auto typed = kplx::DataUtils::initializeFromObject(*parsed);
            if (const auto* object = std::get_if<kplx::KPLXObject>(&typed); object && *object)
                (void)kplx::DataUtils::describe(**object, 1);
        } catch (const std::invalid_argument&) {
            // A null or a boolean has no typed form, and is refused so.
        }
    }
    for (const auto [result, dictionary] : {std::pair{true, false}, {false, true}, {false, false}}) {
        const auto split = SocialAnswers::splitIntoStatusAndData(input, result, dictionary);
        if (split.result)
            (void)split.result->toJSONString();
        if (split.dictionary)
            (void)split.dictionary->toJSONString();
    }
}

/// The host page's messages to the game: a list of {"event"} and {"callback", "arguments"}, or else one UI
/// client event. They go out with the page's next exchange.
void readPageMessages(const std::string& input) {
    auto& session = game(drive::Milestone::PLAY);
    auto& page = session.standIn().page();
    const auto messages = parseJson(input);
    if (messages && messages->isList()) {
        for (const auto& message : messages->items()) {
            if (message["event"].isText())
                page.sendEvent({}, message["event"].text());
            else if (message["callback"].isText())
                page.sendCallback({}, message["callback"].text(), message["arguments"]);
        }
    } else {
        page.sendEvent({}, input);
    }
    // The game's next exchange with the page brings them, and they are handled between the frames after it.
    session.skip(shell::DesktopHostPage::POLL_TIME);
    session.runFor(500ms);
}

/// Random inputs, as the driver's `monkey` line plays them. What the game logs of a refused input is its
/// refusal, not a fault of the game.
void play(drive::Monkey& monkey, int inputs) {
    for (int input = 0; input < inputs; ++input)
        monkey.act();
}

/// Rows of the hidden-object game, read into the running game's content, and every scene that they name
/// played for a moment.
void readHogRows(const std::string& input) {
    auto& session = game(drive::Milestone::PLAY);
    const auto patch = parseJson(input);
    if (!patch)
        return;
    // The game server refuses to start a scene that its own content lacks, and the game then desyncs: the
    // scenes played are those that both know, with the input's rows.
    const auto* scenes = shell::FrontController::instance().getSceneCodec();
    Strings known;
    for (const auto& row : (*patch)["content"]["objects"]["SCENE"].items()) {
        if (scenes && row["uid"].isText() && row["uid"].text().find_first_of(" \n\r\t") == std::string::npos &&
            scenes->contains(row["uid"].text()))
            known.push_back(row["uid"].text());
    }
    if (!model::JSONParser().parse(input, "input"))
        return;
    drive::Monkey monkey(session, session.options().seed);
    for (const auto& uid : known) {
        engine::Diagnostics::exec("startScene " + uid);
        session.runFor(2s);
        play(monkey, 5);
        for (auto* windows : ui::ModalWindowManager::all())
            windows->closeWindow();
        session.runFor(200ms);
    }
}

/// A hidden-object scene's picture, read by the running game through its own loader in place of the pantry's,
/// and played for a moment. The game keeps every movie that it has loaded, and the first to export a name
/// keeps it, so each input is served as a movie of its own: the scene's package in it becomes a package of
/// the input's own, which the pantry's row then names, and the game reads the content's manifest again to
/// find it.
void readHogScene(const std::string& input) {
    constexpr std::string_view PACKAGE = game::hog::Scene::SCENE_NS;
    static int served = 0;
    auto& session = game(drive::Milestone::PLAY);
    auto* row = shell::FrontController::instance().getSceneCodec()->getScene("pantry_sc");
    if (!row)
        std::abort();
    const std::string own = fmt::format("input{}", ++served);
    const std::string quoted = fmt::format("\"{}\"", PACKAGE.substr(0, PACKAGE.size() - 1));
    session.standIn().serveFile("scenes/fuzz.movie",
                                replaceAll(input, quoted, fmt::format("\"{}{}\"", PACKAGE, own)));
    const auto reread = std::make_shared<bool>(false);
    loading::CMS::init(model::Model::instance().cmsOptions(),
                       Callback<>::unowned([reread] { *reread = true; }));
    for (int frame = 0; !*reread && frame < 600; ++frame)
        session.step();
    if (!loading::CMS::files() || !loading::CMS::files()->contains("scenes/fuzz.movie"))
        std::abort();
    row->setSwf("fuzz.movie");
    row->scene_class = own + "." + row->sceneClass().substr(row->sceneClass().rfind('.') + 1);

    // A picture that the game refuses is not played: it has logged why by the time it would show.
    engine::Diagnostics::exec("startScene pantry_sc");
    const std::string exported = std::string(PACKAGE) + row->scene_class;
    const auto& library = display::MovieLibrary::instance();
    auto waited = 0ms;
    for (; waited < 2s && session.errors().empty() && !library.has(exported); waited += 100ms)
        session.runFor(100ms);
    if (library.has(exported)) {
        session.runFor(2s - waited);
        drive::Monkey monkey(session, session.options().seed);
        play(monkey, 10);
    }
    for (auto* windows : ui::ModalWindowManager::all())
        windows->closeWindow();
    session.runFor(200ms);
    session.takeErrors("");
}

/// The stand-in's own routes: the input's first line is "METHOD PATH", or "METHOD PATH owner" to send the owner's
/// key too, and the rest its body, sent over the loopback; "$KEY" and "$ID" in either stand for the player's auth
/// key and id.
void readStandInRequest(const std::string& input) {
    auto& session = game(drive::Milestone::PLAY);
    const auto newline = input.find('\n');
    std::string head = input.substr(0, newline);
    std::string body = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    const auto& key = vexlin::VexlinContext::AUTHKEY();
    for (auto* text : {&head, &body}) {
        *text = replaceAll(*text, "$KEY", key.hasValue() ? key.value().toText() : std::string());
        *text = replaceAll(*text, "$ID", shell::AuthenticationManager::instance().userId());
    }
    const auto words = split(head, " ");
    if (words.size() < 2 || words.size() > 3 || (words.size() == 3 && words[2] != "owner") ||
        words[1].find_first_of("\r\t") != std::string::npos)
        return;
    const std::string owner = words.size() == 3 ? fmt::format("{}: {}\r\n", standin::StandIn::OWNER_HEADER,
                                                             session.standIn().ownerKey())
                                                : std::string();

    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval patience{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(toUint(after(session.standIn().host(), ":"))));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const std::string request =
            fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                        "{}Content-Length: {}\r\nConnection: close\r\n\r\n{}",
                        words[0], words[1], owner, body.size(), body);
        if (::send(socket, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
            char answer[4096];
            while (::recv(socket, answer, sizeof answer, 0) > 0) {
            }
        }
    }
    ::close(socket);
    session.step();
}

constexpr std::pair<std::string_view, void (*)(const std::string&)> READERS[] = {
    {"patch", readPatch},        {"movie", readMovie},      {"tags", readTagLines},
    {"rewards", readRewards},    {"batch", readBatchReply}, {"motion", readMotion},
    {"clip", readClip},          {"mesh", readMesh},        {"receipts", readReceipts},
    {"social", readSocial},      {"page", readPageMessages}, {"hogrows", readHogRows},
    {"hogscene", readHogScene},  {"standin", readStandInRequest}};

} // namespace
} // namespace mirel

/// The hooks that the game's lower folders call up through, as every program that plays lends them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mirel::shell::connectLowerFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* wanted = std::getenv("MIREL_FUZZ");
    for (const auto& [name, read] : mirel::READERS) {
        if (!wanted || name != wanted)
            continue;
        read(std::string(data, data + size));
        return 0;
    }
    std::string names;
    for (const auto& reader : mirel::READERS)
        names += " " + std::string(reader.first);
    throw std::invalid_argument("set MIREL_FUZZ to one of:" + names);
}
