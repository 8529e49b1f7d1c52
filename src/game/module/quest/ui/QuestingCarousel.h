#pragma once

#include "game/module/quest/ui/QuestViews.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::game {

/// A group of the list of all quests, which folds away under its header.
struct QuestHeader {
    /// The group's tag, or else its place.
    std::string key;
    /// Empty for quests without a place.
    std::string title;
    QuestProgressList quests;

    /// True while it is folded. That lasts until the game ends.
    bool shouldOpen() const;
    void toggle() const;
};

/// A row of that list: the quest, or the header itself when there is none.
struct QuestEntry {
    const QuestHeader* header = nullptr;
    QuestProgressPtr quest;
};

/// Bubbles up to the quest window from a row that has been tapped.
class QuestDescriptionEvent : public Event {
public:
    static constexpr std::string_view SHOW_QUEST_DESCRIPTION = "showQuestDescription";
    static constexpr std::string_view TOGGLE_QUEST_HEADER = "toggleQuestHeader";

    QuestDescriptionEvent(std::string_view type, QuestEntry data)
        : Event(type, true), data(std::move(data)) {}

    QuestEntry data;
};

/// Shows one row.
class QuestingAccordionMenu : public ui::CachedGestureItem {
public:
    void setData(const QuestEntry& entry);
    void update() override;
    void reset() override { _countdown.stop(); }

private:
    void onCreated() override;
    void showQuest();
    void showHeader();
    void onTap();

    QuestEntry _entry;
    QuestCountdown _countdown;
};

class QuestingGestureItemFactory;

/// The list of all listed quests, in groups.
class QuestingCarousel : public ui::GestureCarousel {
public:
    /// The groups as they are now, top to bottom.
    static std::vector<QuestHeader> buildGroups();

    /// The groups must outlive the carousel.
    void init(display::MovieClip& windowSkin, const std::vector<QuestHeader>& groups);
    void toggle(const QuestHeader& header);
    /// Does nothing for a quest that has no row.
    void gotoQuest(const QuestProgressPtr& quest);

private:
    std::vector<QuestEntry> entries() const;

    const std::vector<QuestHeader>* _groups = nullptr;
    std::shared_ptr<QuestingGestureItemFactory> _rows;
};

} // namespace mirel::game
