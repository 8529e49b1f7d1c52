/*
 * Gives the keys of the sound table names that the compiler can check, so a misspelt sound fails
 * to build instead of staying silent. The text of a key must match its table row exactly, because
 * SoundManager looks the row up by it.
 */
#pragma once

namespace mirel::sound {

/// The sound keys that the game names. Each needs a row in the table "SoundFile" to be heard.
struct SoundConst {
    // A key does not say how it is played. That depends on the SoundManager method it is given to:
    // setBackgroundMusic() fades from one track to the next, setAmbientSfx() plays in the gaps of
    // the music, and playSound() lets effects overlap.
    static constexpr char BACKGROUND_MUSIC[] = "SND_BACKGROUND_MUSIC";
    static constexpr char BACKGROUND_AMBIENT_TRACKS[] = "SND_BACKGROUND_AMBIENT_TRACKS";
    // A key names a row and not a file. The row may list several files, of which SoundManager
    // draws one each time, so variety within one event needs no further key here.
    static constexpr char PVP_RAID[] = "SND_PVP_RAID";
    static constexpr char PVP_TRADE[] = "SND_PVP_TRADE";
    static constexpr char PVP_PARTY[] = "SND_PVP_PARTY";
    static constexpr char PVP_VICTORY[] = "SND_PVP_VICTORY";
    static constexpr char PVP_LOSS[] = "SND_PVP_LOSS";
    static constexpr char CHOPPING_FLOWER[] = "SND_CHOPPING_FLOWER";
    static constexpr char CHOPPING_MUSHROOM[] = "SND_CHOPPING_MUSHROOM";
    static constexpr char CLEARING_DEBRIS[] = "SND_CLEARING_DEBRIS";
    static constexpr char HARVESTING_BUSH[] = "SND_HARVESTING_BUSH";
    static constexpr char HARVESTING_CROP[] = "SND_HARVESTING_CROP";
    static constexpr char FEED_ANIMAL[] = "SND_FEED_ANIMAL";
    // Each creature has a key of its own, so a new one needs both a constant here and a row in the
    // table.
    static constexpr char CATERPILLAR_HAPPY[] = "SND_CATERPILLAR_HAPPY";
    static constexpr char BUTTERFLY_HAPPY[] = "SND_BUTTERFLY_HAPPY";
    static constexpr char LADYBUG_HAPPY[] = "SND_LADYBUG_HAPPY";
    static constexpr char SNAIL_HAPPY[] = "SND_SNAIL_HAPPY";
    static constexpr char HUMMINGBIRD_HAPPY[] = "SND_HUMMINGBIRD_HAPPY";
    static constexpr char MOLE_HAPPY[] = "SND_MOLE_HAPPY";
    static constexpr char QUEST_NEW[] = "SND_QUEST_NEW";
    static constexpr char QUEST_PROGRESS[] = "SND_QUEST_PROGRESS";
    static constexpr char QUEST_COMPLETE[] = "SND_QUEST_COMPLETE";
    static constexpr char COLLECTION_ITEM_COLLECTED[] = "SND_COLLECTION_ITEM_COLLECTED";
    static constexpr char COLLECTION_COMPLETE[] = "SND_COLLECTION_COMPLETE";
    static constexpr char ITEM_PLACE[] = "SND_ITEM_PLACE";
    static constexpr char ITEM_STORE[] = "SND_ITEM_STORE";
    static constexpr char ITEM_SELL[] = "SND_ITEM_SELL";
    static constexpr char BUILDING_CONSTRUCTION[] = "SND_BUILDING_CONSTRUCTION";
    static constexpr char BUILDING_COMPLETE[] = "SND_BUILDING_COMPLETE";
    static constexpr char EXPLORATION_ONE_TILE[] = "SND_EXPLORATION_ONE_TILE";
    static constexpr char EXPLORATION_SURPRISE[] = "SND_EXPLORATION_SURPRISE";
    // The enabled and the disabled click are separate keys, so the caller chooses by the state of
    // the button.
    static constexpr char BUTTON_CLICK[] = "SND_BUTTON_CLICK";
    static constexpr char BUTTON_DISABLED_CLICK[] = "SND_BUTTON_DISABLED_CLICK";
    static constexpr char POPUP_ENTRANCE[] = "SND_POPUP_ENTRANCE";
    static constexpr char POPUP_EXIT[] = "SND_POPUP_EXIT";
    static constexpr char SHINIES_APPEAR[] = "SND_SHINIES_APPEAR";
    static constexpr char SHINIES_COLLECTED[] = "SND_SHINIES_COLLECTED";
    static constexpr char LEVEL_UP[] = "SND_LEVEL_UP";
    static constexpr char MARKETPLACE_OPEN[] = "SND_MARKETPLACE_OPEN";
    static constexpr char PAGING_LEFT_RIGHT[] = "SND_PAGING_LEFT_RIGHT";
    static constexpr char BOOST_CONSUMED[] = "SND_BOOST_CONSUMED";
    // The helpers count from 1 to 7, with no entry for 0.
    static constexpr char HELPER_1_CHEER[] = "SND_HELPER_1_CHEER";
    static constexpr char HELPER_2_CHEER[] = "SND_HELPER_2_CHEER";
    static constexpr char HELPER_3_CHEER[] = "SND_HELPER_3_CHEER";
    static constexpr char HELPER_4_CHEER[] = "SND_HELPER_4_CHEER";
    static constexpr char HELPER_5_CHEER[] = "SND_HELPER_5_CHEER";
    static constexpr char HELPER_6_CHEER[] = "SND_HELPER_6_CHEER";
    static constexpr char HELPER_7_CHEER[] = "SND_HELPER_7_CHEER";
    static constexpr char AVATAR_DANCE[] = "SND_AVATAR_DANCE";
    static constexpr char GAME_ERROR[] = "SND_GAME_ERROR";

    // The hidden-object game.
    static constexpr char SND_BACKGROUND_MUSIC_HOG[] = "SND_BACKGROUND_MUSIC_HOG";
    // In this group the constant carries the prefix too, so name and text are the same; above,
    // LEVEL_UP stands for "SND_LEVEL_UP".
    static constexpr char SND_HOG_BLITZFIND_WIN[] = "SND_HOG_BLITZFIND_WIN";
    static constexpr char SND_HOG_BLITZFIND_LOSS[] = "SND_HOG_BLITZFIND_LOSS";
    static constexpr char SND_HOG_CHP_UNLOCK[] = "SND_HOG_CHP_UNLOCK";
    static constexpr char SND_HOG_HINT_USE[] = "SND_HOG_HINT_USE";
    // Three keys and not one row with three files: the caller decides which is heard, where files
    // within a row are drawn by chance.
    static constexpr char SND_HOG_OBJ_FOUND_1[] = "SND_HOG_OBJ_FOUND_1";
    static constexpr char SND_HOG_OBJ_FOUND_2[] = "SND_HOG_OBJ_FOUND_2";
    static constexpr char SND_HOG_OBJ_FOUND_3[] = "SND_HOG_OBJ_FOUND_3";
    static constexpr char SND_HOG_OBJ_WRONG[] = "SND_HOG_OBJ_WRONG";
};

} // namespace mirel::sound
