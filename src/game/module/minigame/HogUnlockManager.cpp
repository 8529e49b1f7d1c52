/*
 * Watches the player's data for scenes whose scalar has become 1, announces each with a popup, and
 * turns a leaderboard string into entries on its scene. The manager holds a new popup until both
 * its skin and its scene uid are there. The popup then fills itself, takes its own pointer back
 * through `release` and passes it to the window manager. Its buttons acknowledge the unlock, and
 * one goes on to start the hidden-object game at that scene.
 */
#include "game/module/minigame/HogUnlockManager.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/minigame/HogLeaderboardCreator.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/hog/HogModule.h"
#include "game/module/social/AllyLeaderboardItem.h"
#include "game/module/social/AlliesList.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "model/content/ConstantCodec.h"
#include "model/player/PlayerData.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using shell::FrontController;

// The watch.

void HogUnlockManager::onCreated() {
    // The game code arrives with the content, after the HUD has made the watcher.
    auto& model = model::Model::instance();
    if (model.gameCode().empty())
        model.once(model::Model::INIT, this, &HogUnlockManager::watch);
    else
        watch();
}

// Registers only once, and does not look at the scalars itself: a scene that already stands at 1
// is noticed at the next CHANGE.
void HogUnlockManager::watch() {
    if (std::exchange(_watching, true))
        return;
    FrontController::instance().getPlayerData().addEventListener(Event::CHANGE, this, &HogUnlockManager::onChange);
}

void HogUnlockManager::onChange() {
    auto& front = FrontController::instance();
    const auto* scenes = front.getSceneCodec();
    // Nothing is marked as shown here, so a later change still finds the scenes.
    if (!scenes)
        return;
    for (const auto* scene : scenes->getScenes()) {
        if (front.scalarStorage().getScalar(scene->uid) != 1 || _shown.contains(scene->uid))
            continue;
        // Marked as the popup is made, not as it opens. The scalar stays 1 until the unlock is
        // acknowledged, so further changes meanwhile would each add another popup.
        _shown.insert(scene->uid);
        auto popup = create<PopupHogUnlock>();
        _waiting.push_back(popup);
        popup->setData(scene->uid);
    }
}

std::shared_ptr<PopupHogUnlock> HogUnlockManager::release(const PopupHogUnlock& popup) {
    const auto found = std::find_if(_waiting.begin(), _waiting.end(), [&](const auto& held) { return held.get() == &popup; });
    if (found == _waiting.end())
        return nullptr;
    // Copied before the erase, since the popup is in the middle of `fill` and the list may hold
    // the last reference to it.
    auto held = *found;
    _waiting.erase(found);
    return held;
}

// The popup.

void PopupHogUnlock::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin(SKIN, {this, &PopupHogUnlock::onSkin});
}

void PopupHogUnlock::onSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    // An empty uid means that the skin came before `setData`, which then schedules the filling.
    // With the uid already set, the popup fills at once, without the delay.
    if (!_uid.empty())
        fill();
}

void PopupHogUnlock::setData(const std::string& sceneUid) {
    _uid = sceneUid;
    if (!_skin)
        return;
    const auto delay = FrontController::instance().getConstantCodec().getHogUnlockedDelay();
    Clock::schedule({this, &PopupHogUnlock::fill}, Millis(delay));
}

void PopupHogUnlock::fill() {
    // The skin is tested first, so a call without one leaves `_filling` unset and a later call can
    // still fill. Once set, it keeps the popup from opening twice.
    if (!_skin || std::exchange(_filling, true))
        return;
    auto& front = FrontController::instance();
    const hog::SceneType* scene = front.getSceneCodec() ? &front.getSceneCodec()->getSceneType(_uid) : nullptr;
    // The skin's own words: what the popup says and its button's label.
    Utilities::setDynamicText(*_skin, true);
    if (auto* title = _skin->findText("title_txt"))
        title->setHtmlText(hud::textOf("HOG_UNLOCK_POPUP_TITLE"));
    if (auto* name = _skin->findText("sceneName_txt"); name && scene)
        name->setHtmlText(scene->getTitle());
    if (scene)
        hud::loadIntoHolder(scene->getIconURN(), _skin->find<display::DisplayObjectContainer>("image_mc"));
    hud::onClick(*_skin, "share_btn", this, &PopupHogUnlock::close);
    hud::onClick(*_skin, "close_btn", this, &PopupHogUnlock::close);
    hud::onClick(*_skin, "ok_btn", this, &PopupHogUnlock::openScene);
    // From here on the window manager holds the popup.
    const auto self = HogUnlockManager::instance().release(*this);
    // Null when the manager no longer holds this popup; then no window opens.
    if (self)
        front.openModalWindow(self, "center");
}

void PopupHogUnlock::close() {
    hog::HogServiceManager::instance().acknowledgeUnlock(_uid);
    FrontController::instance().closeWindow();
}

void PopupHogUnlock::openScene() {
    // Copied first, because closing may release the popup and `_uid` with it.
    const std::string uid = _uid;
    close();
    // For a scene "cave" this sends "startHOG,false,cave". Without a third field "play", the scene
    // opens with no paid play.
    FrontController::instance().handleUIClientEvent("startHOG,false," + uid);
}

void PopupHogUnlock::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void PopupHogUnlock::doClose() {
    hud::playSound(sound::SoundConst::POPUP_EXIT);
}

std::shared_ptr<display::DisplayObject> PopupHogUnlock::getSprite() {
    return _skin;
}

// The leaderboard.

HogLeaderboardCreator::HogLeaderboardCreator(const std::string& leaderboard) {
    const Strings fields = split(leaderboard, ",");
    const std::string sceneUid = before(fields.front(), "_highScore");
    auto& front = FrontController::instance();
    std::vector<AllyLeaderboardItem> entries;
    // Field 0 names the scene and the rest are allies with scores: "cave_highScore,ann/120,bob/95"
    // gives "cave" the entries ann 120 and bob 95, in that order.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (fields[i].empty())
            continue;
        const auto& ally = front.getAllyList().getAlly(before(fields[i], "/"));
        auto& entry = entries.emplace_back(ally.label, sceneUid, toInt(parseInt(after(fields[i], "/"))));
        entry.picUrl = ally.picURL;
    }
    if (auto* scenes = front.getSceneCodec())
        scenes->getSceneType(sceneUid).setLeaderboard(std::move(entries));
}

} // namespace mirel::game
