/*
 * Registers developer commands with Diagnostics and carries them out. Many are a single call on
 * another module; others send a `playerCommand`, whose reply comes back later through `onSuccess`
 * or `onFailure`. `payMe` builds on `scalar`, while `giveAllBuildables` and `skipTutorial` build
 * on `reward`. `showLog` and `refreshLog` take turns to keep an overlay of the log up to date, and
 * `reset` is a chain of two HTTP requests.
 */
#include "engine/console/ConsoleCommands.h"

#include "core/CommandCallManager.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/LayerManager.h"
#include "engine/display/PlaceView.h"
#include "engine/place/SPlace.h"
#include "extensions/WrenloExtensionContext.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/guided/GuidedExperienceControl.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarModule.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/fogofwar/FoWModule.h"
#include "game/module/physics/DecalObjectManager.h"
#include "game/module/social/SocialConnectionManager.h"
#include "game/module/social/Virals.h"
#include "game/module/toons/ToonConsole.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/DebugGrid.h"
#include "iso/world/ExploreGrid.h"
#include "iso/world/TagGenerator.h"
#include "iso/world/WorldLoader.h"
#include "loading/CMS.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/player/PlaceModel.h"
#include "model/player/WorldModel.h"
#include "platform/DebugTrace.h"
#include "platform/HostPage.h"
#include "platform/Http.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "shell/PreloadText.h"
#include "system/sound/SoundManager.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::engine {

using model::Model;
using shell::playerCommand;

namespace {

// Written as `scalar` reads them, the amount before the uid; `payMe` turns these five items into
// five requests.
constexpr const char* RICHES = "999999*GOLD 999999*GEMSTONE 9999*CAPS 9999*FOOD 9999*LANTERN_OIL";
constexpr double LOG_OVERLAY_WIDTH = 1024;

// Works on its own copy. Tabs and line breaks count as spaces, and the empty words between
// neighbouring spaces are dropped, so "a\t b\n" gives "a" and "b".
Strings wordsOf(std::string text) {
    std::ranges::replace_if(
        text, [](char character) { return character == '\t' || character == '\r' || character == '\n'; },
        ' ');
    Strings words = split(text, " ");
    std::erase(words, "");
    return words;
}

iso::WorldLoader& worldLoader() {
    return vexlin::ServerCommunicationManager::instance().worldLoader();
}

// Takes a name with a dot for a file and asks CMS for it; other names are looked up as player
// scalars, which give their icon. An unknown scalar and one without an icon both end as " bad
// item", so every name keeps its line in the output.
std::string pathOf(const std::string& name) {
    if (contains(name, "."))
        return loading::CMS::getFileUri(name);
    const auto* scalar = Model::instance().playerScalarCodec().find(name);
    const std::string icon = scalar ? scalar->getIconURN() : "";
    return icon.empty() ? " bad item" : icon;
}

void getPaths(const std::string& names) {
    std::string paths;
    for (const auto& name : split(names, ","))
        paths += "\n" + pathOf(name);
    Log::toClipBoard(paths);
    platform::debugTrace("output: " + paths);
}

void runJS(const std::string& script) {
    if (const auto& page = platform::HostPage::instance(); page.available())
        page.evaluate(script);
    else
        Log::info("JS not available");
}

void addPatches(const std::string& names) {
    if (const Strings patches = wordsOf(names); !patches.empty())
        worldLoader().addPatches(patches);
}

void doExplore(const std::string& tile) {
    const Strings parts = split(tile, ",");
    // "12,7" explores tile 12, 7. `pieceAt` fetches the second number because text without a comma
    // has no `parts[1]`.
    game::ExplorationManager::instance().doPathDiscovery(toInt(parts[0]), toInt(pieceAt(parts, 1)));
}

void testLowMemory() {
    using shell::PreloadText;
    extensions::WrenloExtensionContext::instance().popup().showNativePopup(
        PreloadText::getText("lowMemory_Title"), PreloadText::getText("lowMemory_Desc"),
        PreloadText::getText("lowMemory_Btn"));
}

void clearMemory() {
    auto& engine = Command::instance();
    engine.sPlace().clearGOBs();
    gpurenderer::ArtDirectory::instance().clear();
    game::AvatarManager::instance().removeAllAvatars();
    if (auto* map = gpurenderer::World::instance().getMap())
        map->clear();
    iso::ExploreGrid::instance().reset();
    engine.placeView().resetState();
    engine.decalManager().clear();
    platform::debugTrace("memory cleared");
}

// Silences sound effects as well as music: the manager is switched off at once, and the two
// settings in the player's client data are set to match. They are kept as texts, hence "false".
void turnOffMusic() {
    using sound::SoundManager;
    Model::instance().soundManager().setSoundPlaying(false);
    Model::instance().soundManager().setMusicPlaying(false);
    for (const char* key : {SoundManager::SFX_ENABLED_PROP, SoundManager::MUSIC_ENABLED_PROP})
        model::player().clientData().setStringData(key, "false");
}

void debugReveal() {
    auto* map = gpurenderer::World::instance().getMap();
    const std::vector<int>* mask = map ? map->getTileMaskMap() : nullptr;
    // The width divides below, so a map with width 0 must leave here along with a missing one.
    if (!mask || map->mapWidth() == 0)
        return;

    std::string rows;
    // The mask is one long list of tiles, row after row. With a width of 3, the indexes 0, 3 and 6
    // each begin a new line.
    for (std::size_t index = 0; index < mask->size(); ++index)
        rows += fmt::format("{}{}", index % map->mapWidth() == 0 ? "\n" : "", (*mask)[index]);
    platform::debugTrace(rows);
}

void getNumObjectsInView() {
    const auto count = std::ssize(gpurenderer::World::instance().getObjectsOnScreen()) +
                       game::FoWModule::instance().getNumFogObjectsInView();
    Log::info(fmt::format("Total Number of Objects in view: {}", count));
}

std::string devToolsUrl() {
    return shell::Properties::instance().setting("devToolsUrl");
}

} // namespace

ConsoleCommands::ConsoleCommands() = default;
ConsoleCommands::~ConsoleCommands() = default;

void ConsoleCommands::onCreated() {
    using Text = const std::string&;
    // The two helpers differ in whether text must follow the command's name. `this` ties the
    // handlers to this object, and a member such as `&ConsoleCommands::reset` runs on it.
    const auto plain = [this](const char* name, auto action) {
        Diagnostics::registerAction(name, Diagnostics::Argument::None, {this, action});
    };
    const auto withText = [this](const char* name, auto action) {
        Diagnostics::registerAction(name, Diagnostics::Argument::Required, {this, action});
    };

    withText("getPaths", getPaths);
    withText("runJS", runJS);
    withText("testViral", [](Text viral) { game::Virals::instance().sendViral(viral); });
    withText("addPatches", addPatches);
    plain("removeAllPatches", [] { worldLoader().removeAllPatches(); });
    withText("ffwdTime", &ConsoleCommands::ffwdTime);
    withText("scalar", &ConsoleCommands::scalar);
    withText("reward", &ConsoleCommands::reward);
    plain("payMe", [this] { scalar(RICHES); });
    withText("goto", [](Text placeId) { worldLoader().visitPlace(placeId); });
    withText("line", [](Text line) { iso::TagGenerator::instance().sendCommand(line); });
    Diagnostics::registerCommand("toon", Diagnostics::Argument::Required, {this, game::toonConsole});
    withText("localize", [](Text locale) { Model::instance().setLocale(locale); });
    plain("reset", &ConsoleCommands::reset);
    plain("showGrid", [] { iso::ExploreGrid::instance().activateFullGrid(); });
    plain("showLargeGrid", [] { iso::ExploreGrid::instance().activateFullLargeGrid(); });
    withText("doExplore", doExplore);
    plain("showPathfinder", [] { platform::debugTrace(iso::PathFinder::instance().print()); });
    plain("giveAllBuildables", &ConsoleCommands::giveAllBuildables);
    plain("logFile", Log::copyLogToClipBoard);
    plain("addDecal",
          [] { iso::TagGenerator::instance().sendCommand("$echo [O_DECAL]|panda|0|0|true|false"); });
    plain("endDecalMove", [] { Command::instance().decalManager().placeDecalobject(); });
    plain("gotoMarket", [] { hud::HUD::instance().openModalWindow("MARKET", "s_CastlePart04_b"); });
    plain("testIap", [] { Command::instance().buyProduct("Norvane.Mirel.GOLDBARS.PACK1"); });
    plain("showLog", &ConsoleCommands::showLog);
    plain("s", &ConsoleCommands::showLog);
    plain("testLowMemory", testLowMemory);
    plain("skipTutorial", &ConsoleCommands::skipTutorial);
    plain("clearMemory", clearMemory);
    plain("turnOffMusic", turnOffMusic);
    plain("sync", [] { playerCommand("sync.userdata")->call(); });
    plain("debugReveal", debugReveal);
    // One debug grid serves both commands: false stands for blocking, true for pathing.
    plain("toggleBlockingGrid", [] { iso::DebugGrid::instance().toggleGrid(false); });
    plain("togglePathingGrid", [] { iso::DebugGrid::instance().toggleGrid(true); });
    plain("getNumObjectsInView", getNumObjectsInView);
    plain("recordIAP", [] { playerCommand("player.iap.record")->addAuthKey().call(); });
    withText("showFBError", [](Text notice) { game::SocialConnectionManager::instance().showPopup(notice); });
}

// Each item becomes a request of its own, so one that is malformed or refused does not stop the
// others.
void ConsoleCommands::scalar(const std::string& items) {
    for (const auto& item : wordsOf(items))
        setScalar(item);
}

// Takes "5*GOLD" apart into the amount 5 and the uid GOLD. The model is not touched yet; it
// changes when the server has accepted the value.
void ConsoleCommands::setScalar(const std::string& item) {
    const Strings parts = split(item, "*");
    // Text without "*" is a single part, and `parts[1]` would not exist.
    if (parts.size() < 2)
        return Log::error("ConsoleCommands.scalar: we need the amount and the uid!");
    const double amount = parseFloat(parts[0]);
    // Catches text that is no number as well as an infinite amount, before a request goes out.
    if (!std::isfinite(amount))
        return Log::error(
            fmt::format("ConsoleCommands.scalar: setting {} to {} didn't work!", parts[1], parts[0]));

    const auto onSet = [](const shell::Reply& reply) {
        // The model takes the text of the server's reply, not the amount that was typed.
        Model::instance().setPlayerScalar(reply.result.toText());
    };
    const auto onRefused = [](const shell::Reply& reply) {
        Log::info(fmt::format("ConsoleCommands._handleSetScalarFail: response.status: {}", reply.status));
        return true;
    };
    playerCommand("cheat.player.setScalar")
        ->addAuthKey()
        .param("value", amount)
        .param("scalar", parts[1])
        .onSuccess(this, onSet)
        .onFailure(this, onRefused)
        .call();
}

// Sends all the words in one request, joined by single spaces, where `scalar` sends one for each.
// Only a refusal is handled here.
void ConsoleCommands::reward(const std::string& rewards) {
    const auto onRefused = [](const shell::Reply& reply) {
        Log::error("ConsoleCommands._rewardFail: response.status: " + toJson(reply.toValue()));
        return true;
    };
    playerCommand("cheat.player.reward")
        ->param("value", join(wordsOf(rewards), " "))
        .onFailure(this, onRefused)
        .call();
}

void ConsoleCommands::ffwdTime(const std::string& seconds) {
    // Kept as a double because an integer could not carry the NaN that stands for unreadable text.
    const double amount = parseInt(seconds);
    if (std::isnan(amount))
        return Log::error("ConsoleCommands:ffwdTime: Input not a number");

    // Runs once the server has accepted the request, so a refusal leaves the buildables alone.
    // `amount` is captured by value, since this method may have returned by then.
    const auto boostAll = [amount] {
        for (const auto& buildable : Command::instance().sPlace().objectsOf<iso::BuildableObject>())
            buildable->boost(toInt(amount));
    };
    playerCommand("player.place.ffwdTime")
        ->addAuthKey()
        .param("placeId", Model::instance().placeModel().currentPlace())
        .param("value", amount)
        .onSuccess(this, boostAll)
        .call();
}

void ConsoleCommands::giveAllBuildables() {
    std::string rewards;
    // Gives "99*a 99*b " for the uids a and b; `reward` drops the space at the end.
    for (const auto* buildable : Model::instance().buildableCodec().getItems())
        rewards += fmt::format("99*{} ", buildable->uid);
    reward(rewards);
}

// Does nothing without the user's avatar, whose uid the second reward needs; testing for it first
// leaves the guided experience on in that case. The two rewards are separate requests, and the
// menu is shown without waiting for their replies.
void ConsoleCommands::skipTutorial() {
    const auto* avatar = game::AvatarModule::instance().avatarCodec().findUserAvatar();
    if (!avatar)
        return;

    guided::GuidedExperienceControl::instance().disableGuidedExperience();
    reward("GOTO:place1");
    reward(fmt::format("AVATAR:1*{}|115|110", avatar->uid));
    game::ContextMenuModule::instance().showMenu(true);
    game::ContextMenuModule::instance().showDefaultMenu();
}

// The first view comes a second after the command, since this only sets the timer; `refreshLog`
// calls it again for the next round.
void ConsoleCommands::showLog() {
    Clock::schedule({this, &ConsoleCommands::refreshLog}, 1s);
}

void ConsoleCommands::refreshLog() {
    showLog();
    if (!_logField) {
        _logField = create<display::TextField>();
        _logField->setName("logField");
        _logField->setDefaultTextFormat({.font = "DejaVu Sans Mono", .size = 12, .color = 0xFFFFFF});
        _logField->setEffects({.outlineColor = 0xFF000000, .outlineWidth = 1.5, .shadowOffset = {}});
        _logField->setMultiline(true);
        _logField->setSelectable(true);
        _logField->setWidth(LOG_OVERLAY_WIDTH);
    }
    LayerManager::ALERT().addChild(_logField);
    _logField->setText(Log::getLogAsString());
    // As high as its text but no higher than the stage; a longer log has to scroll.
    _logField->setHeight(std::min<double>(_logField->textHeight() + 2 * display::TextField::GUTTER,
                                          display::Stage::instance().stageHeight()));
    // Comes last, because the furthest scroll position depends on the text and the height just
    // set. It keeps the end of the log in view.
    _logField->setScrollV(_logField->maxScrollV());
}

// Both requests of "reset" carry a password, so they pass the web loader and its record by.
void ConsoleCommands::reset() {
    if (!platform::isWebAddress(devToolsUrl()))
        return Log::warn("reset needs the setting devToolsUrl");

    platform::HttpRequest request(devToolsUrl() + "/tools/cloud/credentials.php");
    request.variables = {{"world_name", Model::instance().worldModel().playerHomeWorld()}};
    _resetRequest =
        platform::Http::instance().start(std::move(request), {this, &ConsoleCommands::resetWithCredentials});
}

void ConsoleCommands::resetWithCredentials(platform::HttpResponse& credentials) {
    // The reply has the form `product:user:password`. Trimming keeps a line break at its end out
    // of the password.
    const Strings fields = split(trimmed(credentials.body), ":");
    if (!credentials.ok() || fields.size() < 3)
        return;

    const std::string directory =
        shell::Properties::instance().appConfig()["devToolsResetDir"].toText("cloud");
    platform::HttpRequest request(fmt::format("{}/tools/{}/reset.php", devToolsUrl(), directory));
    request.variables = {{"account", Model::instance().userId()},
                         {"user", fields[1]},
                         {"product", fields[0]},
                         {"password", fields[2]},
                         {"world", Model::instance().worldModel().playerHomeWorld()}};
    const auto reloadPage = [] { platform::HostPage::instance().call("window.location.reload"); };
    // `_resetRequest` still holds the request whose callback is running, so it is handed over for
    // release at the frame's end; assigning the new one directly could destroy it in the middle of
    // that call.
    releaseAtFrameEnd(std::move(_resetRequest));
    _resetRequest = platform::Http::instance().start(std::move(request), {this, reloadPage});
}

} // namespace mirel::engine
