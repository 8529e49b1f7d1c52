#pragma once

#include "base/Events.h"
#include "base/OrderedMap.h"
#include "model/content/QuestType.h"

#include <cstdint>
#include <optional>

namespace mirel::game {

/// What a quest's offer and its timer need of the player's progress.
class IPlayerQuestProgress {
public:
    virtual ~IPlayerQuestProgress() = default;

    virtual void handleAccept() = 0;
    virtual BaseQuestType& getType() const = 0;
    virtual bool isTimedQuestExpired() const = 0;
    virtual bool isTimedQuestSkippedOrDeclined() const = 0;
};

/// How far the player has come in one quest. The quest book makes it; a quest that starts again gets a new
/// one.
class PlayerQuestProgress : public EventDispatcher, public IPlayerQuestProgress {
public:
    explicit PlayerQuestProgress(std::string_view questUid) { setQuest(questUid); }

    void setQuest(std::string_view questUid);
    QuestType& getType() const override { return *_quest; }
    /// Empty for a quest that belongs to no place.
    std::string locationUID() const;

    /// Records a count, up to the step's target. Steps are numbered from 1, and a count of 0 is ignored.
    void update(std::uint32_t stepNumber, std::uint32_t count);
    /// The count of the step at `index`; 0 when none was reported.
    double countAt(std::size_t index) const { return index < prog.size() ? prog[index].value_or(0) : 0; }
    /// From 0 to 1; NaN for a quest without steps.
    double getProgressPercentage() const;
    /// The end of the unbroken run of complete steps from the first; -1 while the first is open.
    int getLastCompletedStepIndex() const;

    void setState(int state);
    bool isFinished() const { return _finishedAndUncollected || getProgressPercentage() == 1; }
    bool isFinishedAndUncollected() const { return _finishedAndUncollected; }
    bool isNew() const { return clientState() == QuestType::NEW_; }
    bool isUpdated() const { return clientState() == QuestType::UPDATED; }
    bool isRegular() const { return clientState() == QuestType::INPOGROGRESS_REGULAR; }

    bool isTimedQuestSkippedOrDeclined() const override;
    bool isTimedQuestExpired() const override { return timeRemaining() == 0; }
    /// In seconds; -1 when no deadline is set.
    int timeRemaining() const;

    /// Offers the quest, unless an offer is under way. Waits for the HUD.
    void handleAccept() override;
    /// Shows the completion, once. A quest tagged "@NO_COMPLETE" is collected and leaves the book at once.
    void showComplete();
    void questCompletePopped() { _completionShown = true; }

    /// Keeps a reward out of the shown amounts until `creditReward`.
    void holdReward(std::string_view rewardUid, std::uint32_t quantity);
    void creditReward();

    std::string toString() const;

    /// The known count of each step.
    std::vector<std::optional<double>> prog;

private:
    int clientState() const;
    /// In epoch seconds; 1 once skipped or declined. None for a quest that is not timed.
    std::optional<int> endTime() const;
    void scheduleCompletePopup();
    void openCompletePopup();
    /// Runs `step` once the HUD is ready, unless this progress has gone by then.
    void whenHudReady(void (PlayerQuestProgress::*step)());

    QuestType* _quest = nullptr;
    bool _finishedAndUncollected = false;
    bool _completionShown = false;
    OrderedMap<std::uint32_t> _heldRewards;
};

} // namespace mirel::game
