#pragma once

#include "base/Instances.h"
#include "game/module/minigame/HogRows.h"
#include "platform/Time.h"

#include <functional>
#include <optional>
#include "system/ui/IModule.h"

namespace mirel::shell {
struct Reply;
}

namespace mirel::game::hog {

/// Joins the hidden-object game to the rest of the game: its tables, its window "HOG" and its console commands.
class HogModule : public Tracked, public ui::IWindowed, public Singleton<HogModule> {
public:
    void setup() override;
    /// Opens the scene named by `gotoUid` through the minigame's own start, and so answers no window itself.
    std::shared_ptr<ui::IWindow> createWindow(const std::string& gotoUid = {}) override;

    ChapterCodec& chapterCodec() { return _chapterCodec; }
    SceneCodec& sceneCodec() { return _sceneCodec; }
    SceneItemCodec& sceneItemCodec() { return _sceneItemCodec; }

private:
    friend class mirel::Factory;
    HogModule() = default;

    ChapterCodec _chapterCodec;
    SceneCodec _sceneCodec;
    SceneItemCodec _sceneItemCodec;
};

/// Sends the server actions of the scenes. They go to the remote game server, which alone keeps the scenes' state
/// and the rules of a play.
class HogServiceManager : public Tracked, public Singleton<HogServiceManager> {
public:
    static constexpr const char* START = "player.minigame.hog.start";
    static constexpr const char* FINISH = "player.minigame.hog.finish";
    static constexpr const char* ACKNOWLEDGE_UNLOCK = "player.minigame.hog.acknowledgeUnlock";

    /// Answers false, and offers what is missing, when the player cannot pay for the play. Both actions are sent
    /// again, after a growing wait, until a server answers, and a finish waits for its start's answer.
    bool startHogRequest(const std::string& sceneUid);
    /// Times are milliseconds since the application started.
    void finishHog(const std::string& sceneUid, std::uint32_t finalScore, double startTime, double endTime,
                   const std::string& hintsUsed, std::int32_t numHiddenItems);

    /// What the server answered to the last finish: "reward", "mastery", "totalScore" and "best".
    const Value& lastResult() const { return _lastResult; }
    /// A finish of this run's play or of an earlier one that no server has answered yet, or one that waits for
    /// its start's answer. No other play starts meanwhile.
    bool finishUnanswered() const { return _finishWaiting || _finishesUnanswered > 0; }
    /// The result of this run's last play, whose finish no server has answered yet.
    bool resultAwaited() const { return _resultAwaited; }

    /// The player has seen that the scene is open. A newly unlocked scene (scalar 1) becomes open and seen at the
    /// server, on every device, so that its popup does not come back at every start; the page, where there is
    /// one, hears of it too.
    void acknowledgeUnlock(const std::string& sceneUid);

    /// Sends again the finishes that no server answered before the game last stopped, once the player has
    /// loaded: the plays are paid for, and what they earned must not be lost with the game.
    void sendUnansweredFinishes();

private:
    friend class mirel::Factory;
    HogServiceManager() = default;

    struct Finish {
        std::string sceneUid;
        std::uint32_t finalScore;
        double startTime;
        double endTime;
        std::string hintsUsed;
        std::int32_t numHiddenItems;
        /// Of a play before this run of the game, whose screens are gone.
        bool earlier = false;
        /// The quests' steps that wait for this scene as it ends, which it is to count for. None for a
        /// finish kept by a game that did not name them.
        std::optional<Strings> steps = {};

        Value toValue() const;
        static Finish of(const std::string& sceneUid, const Value& kept);
    };
    static constexpr Millis RETRY_FIRST{2000};
    static constexpr Millis RETRY_LONGEST{30000};

    void sendStart(const std::string& sceneUid, const std::string& play, int attempt);
    void sendFinish(const Finish& finish, int attempt);
    /// The first time, the player is told that the connection is lost, or, of the finish of the play on the
    /// screen, that its result waits for the connection.
    std::function<bool(const shell::Reply&)> sendAgainIfUnanswered(std::string what, int attempt, bool resultWaits,
                                                                    Callback<> sendAgain);
    /// The finish has had its answer, and what it earned has reached the save.
    void settle(const Finish& finish);
    void onFinished(const Value& result);
    /// Each scene's finish that is under way, kept on the device until a server has answered it.
    void keep(const Finish& finish);
    void forget(const Finish& finish);

    Value _lastResult;
    /// The play whose start no server has answered yet, if any.
    std::string _unansweredStart;
    std::optional<Finish> _finishWaiting;
    /// The finishes sent that no server has answered yet.
    int _finishesUnanswered = 0;
    bool _resultAwaited = false;
};

} // namespace mirel::game::hog
