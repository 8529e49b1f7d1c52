#pragma once

#include "uiBase/Skin.h"

/// The skins of quests, the tutorial and conversations.
namespace mirel::ui {

/// The HUD quest menu.
struct NewQuestMenu_mc : Skin {
    Slot<> questList_mc{this, "questList_mc"};
    Slot<> questMenu_mc{this, "questMenu_mc"};
};

/// The HUD quest list of three entries.
struct NewQuestList_mc : Skin {
    Slot<> quest_1{this, "quest_1"};
    Slot<> quest_2{this, "quest_2"};
    Slot<> quest_3{this, "quest_3"};
};

/// One quest-list entry.
struct NewQuestListItem_mc : Skin {
    Slot<> iconContainer{this, "iconContainer"};
    Slot<> arrow_mc{this, "arrow_mc"};
};

/// The quest-update badge.
struct NewQuestUpdateIndicator_mc : Skin {
    Slot<TextField> label_txt{this, "label_txt"};
};

/// The header of the questing accordion menu.
struct QuestingAccordionMenu_mc : Skin {
    Slot<> locHeader_mc{this, "locHeader_mc"};
};

/// The quest description window.
struct QuestDescription_mc : Skin {
    Slot<> close_btn{this, "close_btn"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<TextField> tip_txt{this, "tip_txt"};
    Slot<> ok_btn{this, "ok_btn"};
    Slot<> step1_mc{this, "step1_mc"};
    Slot<> step2_mc{this, "step2_mc"};
    Slot<> step3_mc{this, "step3_mc"};
    Slot<> step_collection{this, "step_collection"};
    Slot<> blockingArt{this, "blockingArt"};
    Slot<> bg{this, "bg"};
};

/// One quest-step card.
struct QuestStepProgressIndicator_mc : Skin {
    Slot<TextField> hint_txt{this, "hint_txt"};
    Slot<TextField> progress_txt{this, "progress_txt"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> purchase_btn{this, "purchase_btn"};
    Slot<> gotomarket_btn{this, "gotomarket_btn"};
    Slot<> gotomap_btn{this, "gotomap_btn"};
};

/// The guided hint window and the throwaway interaction popup.
struct Hint_mc : Skin {
    Slot<TextField> verb_txt{this, "verb_txt"};
    Slot<TextField> title_txt{this, "title_txt"};
    Slot<TextField> desc_txt{this, "desc_txt"};
    Slot<> bar_mc{this, "bar_mc"};
    Slot<> progress_bg{this, "progress_bg"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> bg{this, "bg"};
    Slot<> image_mc{this, "image_mc"};
    Slot<> ok_btn{this, "ok_btn"};
};

/// The tutorial pointer: code moves, turns, scales, replays and listens to it as a whole.
struct Pointer_mc : Skin {};

/// The conversation window.
struct Conversation_mc : Skin {
    Slot<> next_btn{this, "next_btn"};
    Slot<> close_btn{this, "close_btn"};
    Slot<> npc_left{this, "npc_left"};
    Slot<> npc_right{this, "npc_right"};
    Slot<> desc_txt{this, "desc_txt"};
    Slot<> carrot_mc{this, "carrot_mc"};
    Slot<> bubble_mc{this, "bubble_mc"};
    Slot<> blockingArt{this, "blockingArt"};
    Slot<> bg{this, "bg"};
    Slot<> bg_gradient{this, "bg_gradient"};
};

} // namespace mirel::ui
