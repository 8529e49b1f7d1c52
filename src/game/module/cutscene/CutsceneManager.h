#pragma once

#include "base/Callback.h"
#include "model/content/Codec.h"
#include "model/content/CutsceneType.h"

#include <deque>

namespace mirel::display {
class Stage;
}

namespace mirel::game {

class CutsceneScreen;

/// The table "MovieClip", and the player of its movies.
class CutsceneManager : public model::Codec<CutsceneType>, public Tracked {
public:
    static constexpr char INTRO_TAG[] = "@INTRO";

    CutsceneType& getCutsceneType(std::string_view uid) { return getItem(uid); }

    // Both call `onFinished` exactly once, also when there is nothing to play. Movies wait their turn.
    void playIntro(Callback<> onFinished);
    void playMovie(std::string_view uid, Callback<> onFinished = {});

    void setStage(display::Stage& stage) { _stage = &stage; }

private:
    struct Request {
        std::string uid;
        Callback<> onFinished;
    };

    void playFirst();
    void acknowledge();
    void cleanUp();

    display::Stage* _stage = nullptr;
    /// The first is playing, or being acknowledged.
    std::deque<Request> _requests;
    std::shared_ptr<CutsceneScreen> _screen;
};

} // namespace mirel::game
