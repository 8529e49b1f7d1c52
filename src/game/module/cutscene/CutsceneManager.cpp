#include "game/module/cutscene/CutsceneManager.h"

#include "foundation/Log.h"
#include "shell/CommandCallManager.h"

namespace mirel::game {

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
    // TODO: show the movie first, on devices that can, and queue requests that come meanwhile.
    const auto finish = [onFinished] {
        onFinished();
        return false; // a failure stays unclaimed
    };
    shell::playerCommand("player.movieclip.acknowledge")
        ->param("movieClipId", uid)
        .onSuccess(this, finish)
        .onFailure(this, finish)
        .call();
}

} // namespace mirel::game
