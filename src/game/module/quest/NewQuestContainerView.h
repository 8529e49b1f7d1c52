#pragma once

#include "foundation/Mutator.h"
#include "foundation/Quiesce.h"
#include "model/player/PlayerQuests.h"
#include "platform/display/MovieClip.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The arrow beside a slot or the menu button that says what has happened to a quest. It fades after a while.
class QuestUpdateIndicator : public Tracked {
public:
    static constexpr std::string_view NEW = "new";
    static constexpr std::string_view UPDATE = "update";
    static constexpr std::string_view COLLECT = "collect";

    /// Empty for a quest without news.
    static std::string_view labelOf(const PlayerQuestProgress& quest);

    /// Starts hidden.
    explicit QuestUpdateIndicator(display::MovieClip& clip);

    void show(std::string_view label);
    void hide();

private:
    void setLabel(std::string_view label);
    void fade();

    std::shared_ptr<display::MovieClip> _clip;
    Weak<display::DisplayObjectContainer> _parent;
    Quiesce _fadeDelay{this, &QuestUpdateIndicator::fade, 0ms};
    Mutator _fade;
};

/// One slot of the HUD's quest list.
class NewQuestListViewItem : public Tracked {
public:
    explicit NewQuestListViewItem(display::MovieClip& clip);

    display::MovieClip& clip() const { return *_clip; }
    /// Empty until it has shown a quest.
    std::string getQuestUID() const;
    /// With `forceShowIndicators` even a quest without news gets an arrow.
    void setData(const QuestProgressPtr& quest, bool forceShowIndicators = false);
    void hideIndicator() { _indicator.hide(); }

private:
    void onTap();

    std::shared_ptr<display::MovieClip> _clip;
    QuestProgressPtr _quest;
    QuestUpdateIndicator _indicator;
};

/// The slots that show the most important quests. The last slot in use shows the first quest.
class NewQuestListView : public display::Sprite {
public:
    explicit NewQuestListView(display::MovieClip& skin) : _skin(skin.shared<display::MovieClip>()) {}

    void updateList(const QuestProgressList& quests, bool forceShowIndicators = false);
    /// The slot that shows the quest, or null.
    display::MovieClip* getQuestListItem(std::string_view uid) const;

private:
    void onCreated() override;

    std::shared_ptr<display::MovieClip> _skin;
    std::vector<std::unique_ptr<NewQuestListViewItem>> _items;
    std::size_t _itemsInUse = 0;
};

/// The HUD's quest menu at the bottom left: the slots, and the button that opens the list of all quests.
class NewQuestContainerView : public Tracked, public ui::IReposition {
public:
    const std::shared_ptr<display::Sprite>& container() const { return _container; }
    /// Both are null until the skin has arrived.
    NewQuestListView* questList() const { return _questList; }
    display::MovieClip* menuButton() const { return _menuButton; }

    void forceShowQuestIndicators();
    void reposition(int width, int height) override;

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void onHudReady();
    void layOut();
    void onLanguageChanged();
    void orderQuests();
    void refresh();
    void announceQuestWithoutSlot();
    void onMenuButton();

    std::shared_ptr<display::Sprite> _container = create<display::Sprite>();
    std::shared_ptr<display::MovieClip> _skin;
    Weak<NewQuestListView> _questList;
    Weak<display::MovieClip> _menuButton;
    std::optional<QuestUpdateIndicator> _indicator;
    /// The skin's height without arrows and pointers.
    double _designHeight = 0;
    QuestProgressList _cachedData;
    /// What the button's arrow last said of each quest.
    StringMap<std::string_view> _lastIndicated;
};

} // namespace mirel::game
