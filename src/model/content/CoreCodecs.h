#pragma once

#include "model/content/ActionType.h"
#include "model/content/BuildSequence.h"
#include "model/content/Buildable.h"
#include "model/content/Codec.h"
#include "model/content/NoticeType.h"
#include "model/content/StaffingType.h"
#include "model/content/TabItem.h"
#include "model/content/ToonDefinitionItem.h"

/// The model's codecs over rows that the game's modules read as well.
namespace mirel::model {

class NoticeCodec : public Codec<hud::NoticeType> {
public:
    hud::NoticeType& getNoticeType(std::string_view uid) { return getItem(uid); }
};

class ActionCodec : public Codec<game::ActionType> {
public:
    game::ActionType& getActionType(std::string_view uid) { return getItem(uid); }
};

/// No table is routed here, so its rows are the empty ones that lookups make.
class StaffingCodec : public Codec<game::StaffingType> {
public:
    game::StaffingType& getStaffingType(std::string_view uid) { return getItem(uid); }
};

class SequenceStepCodec : public Codec<game::SequenceStep> {
public:
    game::SequenceStep& getStep(std::string_view uid) { return getItem(uid); }
};

class EquipableCodec : public Codec<game::EquipableItem> {
public:
    game::EquipableItem& getItemType(std::string_view uid) { return getItem(uid); }
};

class BuildableCodec : public Codec<game::Buildable> {
public:
    game::Buildable& getBuildable(std::string_view uid) { return getItem(uid); }
    /// The next level of the buildable's upgrade chain, or null.
    game::Buildable* getNextUpgrade(const game::Buildable& buildable) const;
};

class TabCodec : public Codec<game::TabItem> {
public:
    game::TabItem& getItemType(std::string_view uid) { return getItem(uid); }
    std::vector<game::TabItem*> calcMarketPlaceItems() const { return getListByTag("@MARKET_PLACE"); }
    std::vector<game::TabItem*> calcInventoryTabs() const { return getListByTag("@INVENTORY"); }
    /// The tab whose column `tag` is this one. Without such a tab: an empty one, and an error in the log.
    const game::TabItem& getTabByTag(std::string_view tag = {}) const;

private:
    game::TabItem _emptyTab;
};

} // namespace mirel::model
