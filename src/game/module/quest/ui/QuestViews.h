#pragma once

#include "foundation/Quiesce.h"
#include "model/player/PlayerQuests.h"

namespace mirel::display {
class MovieClip;
class TextField;
} // namespace mirel::display

namespace mirel::game {

// What the views of quests share.

inline constexpr char PREMIUM_QUEST_TAG[] = "@PREMIUM";
inline constexpr char MAIN_STORY_QUEST_TAG[] = "@MAIN_STORY";

/// The groups of every list of quests, in order.
enum class QuestGroup { PREMIUM, MAIN_STORY, CURRENT_PLACE, ELSEWHERE };
QuestGroup groupOf(const PlayerQuestProgress& quest);

/// The listed quests by group, and within a group in the book's order.
QuestProgressList listedQuestsByGroup();

/// Loads a picture and centres it on the holder's first child, which it hides. It replaces an earlier one,
/// loaded or not. Does nothing without a holder.
void showPicture(display::MovieClip* holder, const std::string& address, double share = 0.9);

std::string inBold(std::string_view html);

/// Opens the window in which a quest whose time is over is bought or given up.
void showExpiredWindow(const PlayerQuestProgress& quest);

/// Keeps a text field at the time that is left of a quest.
class QuestCountdown : public Tracked {
public:
    /// `onExpired` runs when the time is over, at once if it is already.
    void start(display::TextField* field, QuestProgressPtr quest, Callback<> onExpired = {});
    void stop() { _tick.stop(); }

private:
    void refresh();

    Weak<display::TextField> _field;
    QuestProgressPtr _quest;
    Callback<> _onExpired;
    Quiesce _tick{this, &QuestCountdown::refresh, 500ms};
};

} // namespace mirel::game
