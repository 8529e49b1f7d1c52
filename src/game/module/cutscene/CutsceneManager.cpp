/*
 * Plays movies one at a time from a queue whose first entry stays until its movie has been
 * acknowledged. playMovie adds a request, playFirst hides the game and shows the screen, the end
 * of the movie leads to acknowledge, and the answer to that leads to cleanUp, which brings the
 * game back and starts the next request. Without a stage or video support the movie is skipped but
 * still acknowledged, so its caller hears back in the same way.
 */
#include "game/module/cutscene/CutsceneManager.h"

#include "core/CommandCallManager.h"
#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "extensions/WrenloExtensionContext.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/module/cutscene/CutsceneScreen.h"
#include "model/Model.h"
#include "model/player/PlayerData.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Scene.h"
#include "services/QVETrackingFactory.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/sound/SoundManager.h"

namespace mirel::game {

namespace {

void showGame(bool shown) {
    auto* layout = engine::Layout::latestInstance();
    if (!layout)
        return;
    engine::Command::instance().showLoadingScreen(shown);
    layout->gpuScene().setVisible(shown);
    layout->setShowUI(shown);
}

void logForNewPlayer(const std::string& action, const std::string& uid) {
    if (model::player().getScalar("nuf_complete") == 0)
        services::QVETrackingFactory::getTracker().logGameAction("nuf", action, uid);
}

} // namespace

void CutsceneManager::playIntro(Callback<> onFinished) {
    const auto intros = getListByTag(INTRO_TAG);
    if (intros.empty()) {
        Log::debug("No intro movie provided. Skipping intro.");
        return onFinished();
    }
    playMovie(intros.front()->uid, std::move(onFinished));
}

void CutsceneManager::playMovie(std::string_view uid, Callback<> onFinished) {
    if (!contains(uid)) {
        Log::warn("There is no movie clip " + std::string(uid));
        return onFinished();
    }
    _requests.push_back({std::string(uid), std::move(onFinished)});
    // A size of 1 means that nothing was under way. A second request makes it 2 and is started
    // later by cleanUp.
    if (_requests.size() == 1)
        playFirst();
}

void CutsceneManager::playFirst() {
    if (!_stage || !nativebridge::NativeBridge::instance().supportsVideo)
        return acknowledge();

    showGame(false);
    sound::SoundManager::instance().killSound();
    // Only a phone has audio focus to ask for; elsewhere no native half stands behind the call.
    if (shell::Properties::instance().onAndroid())
        extensions::WrenloExtensionContext::instance().audioGainFocus();

    const std::string uid = _requests.front().uid;
    logForNewPlayer("cinematic_begin", uid);
    _screen = create<CutsceneScreen>();
    _stage->addChild(_screen);
    _screen->play(getCutsceneType(uid).movieUrl(), {this, &CutsceneManager::acknowledge});
}

void CutsceneManager::acknowledge() {
    const auto finish = [this] {
        cleanUp();
        return false; // a failure stays unclaimed
    };
    shell::playerCommand("player.movieclip.acknowledge")
        ->param("movieClipId", _requests.front().uid)
        .onSuccess(this, finish)
        .onFailure(this, finish)
        .call();
}

void CutsceneManager::cleanUp() {
    // There is no screen when playback was skipped, and then _stage may be null as well.
    if (const auto screen = std::exchange(_screen, nullptr))
        _stage->removeChild(screen.get());
    showGame(true);
    sound::SoundManager::instance().restoreSounds();

    // Moved out because pop_front destroys the entry, while its uid and callback are still used
    // below.
    const Request finished = std::move(_requests.front());
    _requests.pop_front();
    logForNewPlayer("cinematic_end", finished.uid);
    // The next movie starts before the callback runs. The callback may call playMovie, which
    // starts its movie itself on an empty queue; with this test after it, the same movie would be
    // started twice.
    if (!_requests.empty())
        playFirst();
    finished.onFinished();
}

} // namespace mirel::game
