#pragma once

#include "base/Callback.h"
#include "game/module/cutscene/CutsceneType.h"
#include "model/content/Codec.h"

namespace mirel::game {

/// The table "MovieClip", and the player of its movies.
class CutsceneManager : public model::Codec<CutsceneType>, public Tracked {
public:
    static constexpr char INTRO_TAG[] = "@INTRO";

    CutsceneType& getCutsceneType(std::string_view uid) { return getItem(uid); }

    // Both call `onFinished` exactly once, also when there is nothing to play.
    void playIntro(Callback<> onFinished);
    void playMovie(std::string_view uid, Callback<> onFinished = {});
};

} // namespace mirel::game
