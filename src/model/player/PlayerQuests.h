#pragma once

#include "foundation/Quiesce.h"
#include "model/player/PlayerQuestProgress.h"

#include <memory>
#include <set>

namespace mirel::game {

/// Shared, because windows and lists go on showing a quest that has left the book.
using QuestProgressPtr = std::shared_ptr<PlayerQuestProgress>;
using QuestProgressList = std::vector<QuestProgressPtr>;

/// What the HUD and the tutorial need of the quest book.
class IPlayerQuests {
public:
    virtual ~IPlayerQuests() = default;

    /// The tutorial quest that entered the book first, or null.
    virtual QuestProgressPtr findGuidedQuest() const = 0;
    /// Enters the quest in the book when it is not there yet.
    virtual QuestProgressPtr getPlayerQuestProgress(std::string_view uid) = 0;
    virtual bool hasQuest(std::string_view uid) const = 0;
    /// Marks the quest as finished and shows its completion.
    virtual void complete(std::string_view uid) = 0;
    virtual void removeQuest(std::string_view uid) = 0;
    virtual void forceChange() = 0;
    /// The quests tagged "@LIST". The list is live: copy it before a walk that may remove quests.
    virtual const QuestProgressList& getQuestsForList() const = 0;
    virtual bool isActiveQuestGuided(std::string_view uid) const = 0;
    /// The first quest with an open step in that hidden-object scene, or null.
    virtual QuestType* getQuestByScene(std::string_view sceneUid) const = 0;
    virtual const QuestProgressList& activeQuests() const = 0;
    virtual void setActiveQuests(QuestProgressList quests) = 0;
    /// Records the count of a step, numbered from 1.
    virtual void update(std::string_view uid, std::uint32_t stepNumber, std::uint32_t count) = 0;
};

/// The player's quest book: decides when a quest is offered, acknowledged, shown as complete and collected.
///
/// A quest's client state (see QuestType) is kept in the client data under its uid, beside the scalar that
/// the rules keep. The book sends "change" 200 ms after the last change of a burst.
class PlayerQuests : public EventDispatcher, public IPlayerQuests {
public:
    /// Sent at once when a quest enters or leaves `getQuestsForList`.
    static constexpr std::string_view MODIFY_LIST = "modifyList";

    PlayerQuests();

    QuestProgressPtr getPlayerQuestProgress(std::string_view uid) override;
    bool hasQuest(std::string_view uid) const override { return _progress.contains(uid); }
    QuestProgressPtr findGuidedQuest() const override;
    /// The first quest that has a hint for wrong taps, or null.
    QuestProgressPtr getBadClickQuest() const;
    const QuestProgressList& getQuestsForList() const override { return _listQuests; }
    bool isActiveQuestGuided(std::string_view uid) const override;
    QuestType* getQuestByScene(std::string_view sceneUid) const override;
    const QuestProgressList& activeQuests() const override { return _activeQuests; }
    void setActiveQuests(QuestProgressList quests) override;

    void update(std::string_view uid, std::uint32_t stepNumber, std::uint32_t count) override;
    void complete(std::string_view uid) override;
    void removeQuest(std::string_view uid) override;
    /// Empties the book for a new load of the player.
    void resetQuests();
    void forceChange() override;

    /// Acts on the client state: starts a new quest that starts by itself, or completes a finished one.
    void checkQuestState(std::string_view uid);
    void updateQuestState(std::string_view uid, int newState);
    /// The player has seen the quest, so it is no longer new or updated.
    void questAcknowledged(std::string_view uid);
    /// The hook that a new quest waited for has fired.
    void handleQuestHook(const QuestType& quest);
    void timedQuestExpired(std::string_view uid) { removeQuest(uid); }
    /// Collects the quest. The caller then takes it out of the book.
    void questCompleted(std::string_view uid);

    /// The uids of the quests whose offer is under way.
    std::set<std::string, std::less<>> currentlyAcceptedQuests;

private:
    void addToLists(const QuestProgressPtr& progress);
    void removeFromLists(std::string_view uid);
    void startNewQuest(QuestType& quest);
    void offerOrAcknowledge(const QuestType& quest);
    void onFirstAcknowledged(std::string_view uid);
    void onHudReady();
    void announceChange();

    OrderedMap<QuestProgressPtr> _progress;
    Quiesce _changeTimer;
    QuestProgressList _activeQuests;
    /// Quests that start by themselves and wait for the HUD.
    Strings _unresolved;
    QuestProgressList _badClickQuests;
    QuestProgressList _guidedQuests;
    QuestProgressList _listQuests;
};

} // namespace mirel::game
