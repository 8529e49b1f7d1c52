/*
 * Turns the player's listed quests into groups, flattens the groups into rows and draws each row
 * as either a group header or a quest. The rows point into the vector of groups, so that vector
 * has to stay unchanged while the carousel uses it. A tap on a row only sends an event with the
 * row's entry. Folding is done by the carousel's toggle, which records the new state, rebuilds the
 * rows and then has them shown again.
 */
#include "game/module/quest/ui/QuestingCarousel.h"

#include "foundation/Utilities.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/content/Location.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

namespace {

// Holds the keys of the folded groups. It is kept apart from the headers because buildGroups makes
// new headers each time, and the folding has to carry over to them.
struct FoldedGroups : Singleton<FoldedGroups> {
    std::set<std::string> keys;
};

QuestHeader headerFor(const PlayerQuestProgress& quest) {
    switch (groupOf(quest)) {
    case QuestGroup::PREMIUM:
        return {PREMIUM_QUEST_TAG, hud::textOf("QuestManHeader_premium_st"), {}};
    case QuestGroup::MAIN_STORY:
        return {MAIN_STORY_QUEST_TAG, hud::textOf("QuestManHeader_mainStory_st"), {}};
    // Covers the current place and all others alike: both are keyed by the place's uid, so each
    // place gets its own group.
    default:
        const Location* place = quest.getType().location;
        return {quest.locationUID(), place ? place->title->toString() : "", {}};
    }
}

} // namespace

// True means that the group's key is in the folded set, in which case entries() leaves its quests
// out.
bool QuestHeader::shouldOpen() const {
    return FoldedGroups::instance().keys.contains(key);
}

void QuestHeader::toggle() const {
    auto& folded = FoldedGroups::instance().keys;
    // erase returns how many keys it removed. Zero means that the group was unfolded, so it is
    // folded now; otherwise the erase has already unfolded it.
    if (folded.erase(key) == 0)
        folded.insert(key);
}

class QuestingGestureItemFactory : public ui::PooledItemFactory<QuestEntry, QuestingAccordionMenu> {
    std::shared_ptr<QuestingAccordionMenu> makeItem() override { return create<QuestingAccordionMenu>(); }
};

std::vector<QuestHeader> QuestingCarousel::buildGroups() {
    QuestProgressList quests = listedQuestsByGroup();
    // The list is sorted by group and ELSEWHERE is the last one, so everything from the first
    // match to the end belongs to it. Without a match the range is empty.
    const auto elsewhere =
        std::ranges::find(quests, QuestGroup::ELSEWHERE, [](const auto& quest) { return groupOf(*quest); });
    // Descending, which leaves the quests without a place for last.
    std::ranges::stable_sort(elsewhere, quests.end(), std::greater(), &PlayerQuestProgress::locationUID);

    std::vector<QuestHeader> groups;
    for (const QuestProgressPtr& quest : quests) {
        // Only the last group is compared, which works because quests with the same key are
        // adjacent after the sorts. Places A, B, A become B, A, A and give two groups; unsorted
        // they would give three, two of them sharing a key and so folding together.
        if (QuestHeader header = headerFor(*quest); groups.empty() || groups.back().key != header.key)
            groups.push_back(std::move(header));
        groups.back().quests.push_back(quest);
    }
    return groups;
}

void QuestingCarousel::init(MovieClip& windowSkin, const std::vector<QuestHeader>& groups) {
    _groups = &groups;
    _rows = std::make_shared<QuestingGestureItemFactory>();
    // The factory gets its rows before setup attaches it to the carousel.
    _rows->setData(entries());
    if (auto* footprint = windowSkin.findClip("questsCarousel_mc.carouselFootprint_mc")) {
        setup(*footprint, _rows, VERTICAL_MODE);
        setupScrollBar(windowSkin);
    }
}

// Each group gives a header row, followed by its quests unless it is folded. A folded group of two
// and an open group of three give 1 + 4 = 5 rows.
std::vector<QuestEntry> QuestingCarousel::entries() const {
    std::vector<QuestEntry> rows;
    for (const QuestHeader& header : *_groups) {
        rows.push_back({&header, nullptr});
        if (!header.shouldOpen())
            for (const QuestProgressPtr& quest : header.quests)
                rows.push_back({&header, quest});
    }
    return rows;
}

// The order matters: entries() reads the folded state, and resetData() comes after the factory
// holds the new rows.
void QuestingCarousel::toggle(const QuestHeader& header) {
    header.toggle();
    _rows->setData(entries());
    resetData();
}

void QuestingCarousel::gotoQuest(const QuestProgressPtr& quest) {
    const auto& rows = _rows->data();
    // Header rows hold a null quest, so a null argument would match the first header. The test of
    // quest rules that out. A quest in a folded group has no row either.
    if (const auto row = std::ranges::find(rows, quest, &QuestEntry::quest); quest && row != rows.end())
        gotoIndex(static_cast<int>(row - rows.begin()));
}

void QuestingAccordionMenu::onCreated() {
    _setItemSprite(hud::requireSkin("QuestingAccordionMenu_mc"));
}

void QuestingAccordionMenu::setData(const QuestEntry& entry) {
    _entry = entry;
    _sprite->setName(entry.quest ? entry.quest->getType().uid : "group_" + entry.header->key);
    // The frame is chosen before the row is filled in, since showQuest and showHeader each look up
    // the parts of their own frame.
    _sprite->gotoAndStop(entry.quest ? "_ITEM" : "_TAB");
    Utilities::setDynamicText(*_sprite, true);
    hud::onClick(*_sprite, "hit_mc", this, &QuestingAccordionMenu::onTap);
    if (entry.quest)
        showQuest();
    else
        showHeader();
}

void QuestingAccordionMenu::showQuest() {
    const QuestType& quest = _entry.quest->getType();
    auto& row = _sprite->require<MovieClip>("questHeader_mc");
    showPicture(row.findClip("image_mc"), quest.getQuestHeaderImageURN());
    hud::UIHelper::setFittedText(row.findText("questName_txt"), quest.label->toString());

    // Only a quest with an end time gets a countdown; for the others the time display is hidden.
    const bool isTimed = !quest.endTimeScalar().empty();
    row.setChildVisible("timeLeft_mc", isTimed);
    if (isTimed)
        _countdown.start(row.findText("timeLeft_mc.timeLeft_txt"), _entry.quest);
    update();
}

void QuestingAccordionMenu::showHeader() {
    // An empty title, as for quests without a place, is replaced by the text for an unknown
    // location. The noun after the count is plural only above one.
    const QuestHeader& header = *_entry.header;
    const std::size_t count = header.quests.size();
    _sprite->setChildHtml(
        "locHeader_mc.tab",
        fmt::format("{} - {} {}",
                    header.title.empty() ? hud::textOf("QuestManHeader_locUnknown_st") : header.title, count,
                    hud::textOf(count > 1 ? "QuestManHeader_quests_st" : "QuestManHeader_quest_st")));
    _sprite->setChildVisible("locHeader_mc.open", header.shouldOpen());
}

// Refreshes the parts of a quest row that change with progress. showQuest ends with it, and it can
// be called alone later; a header row has nothing to refresh.
void QuestingAccordionMenu::update() {
    if (!_entry.quest)
        return;
    const PlayerQuestProgress& quest = *_entry.quest;
    const auto& steps = quest.getType().steps;
    int visible = 0;
    int done = 0;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        // Hidden steps count in neither number. With four steps, one of them hidden, and two of
        // the visible ones done, the row reads 2/3.
        if (!steps[index]->getHide()) {
            ++visible;
            done += quest.countAt(index) == steps[index]->count;
        }
    }

    auto& row = _sprite->require<MovieClip>("questHeader_mc");
    // Without visible steps the text would read 0/0, so it is hidden.
    row.setChildVisible("progress_txt", visible > 0);
    row.setChildHtml("progress_txt", fmt::format("{}/{}", done, visible));
    row.setChildVisible("stat_txt", quest.isNew() || quest.isUpdated());
    // New takes precedence when a quest is both new and updated. The text is set even while the
    // label is hidden.
    hud::UIHelper::setFittedText(
        row.findText("stat_txt"),
        hud::textOf(quest.isNew() ? "QuestManChicklet_statNew_st" : "QuestManChicklet_statUpdated_st"));
}

void QuestingAccordionMenu::onTap() {
    // The entry's quest decides the event type, so a listener for the toggle event can rely on the
    // header and must not expect a quest.
    getSprite().dispatchEvent(QuestDescriptionEvent(_entry.quest
                                                        ? QuestDescriptionEvent::SHOW_QUEST_DESCRIPTION
                                                        : QuestDescriptionEvent::TOGGLE_QUEST_HEADER,
                                                    _entry));
}

} // namespace mirel::game
