#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

/// A row of the table "MiniMarketItem": one order, with what it asks for and what it pays.
class MiniMarketItemType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    void setRewardIcon(std::string_view fileName);
    // Each is empty, with an error in the log, when the row names no such picture.
    std::string getRewardIconURN() const;
    std::string getActorImageURN() const;

    Strings cost;
    Strings reward;
    /// In lower case.
    std::string reward_icon;
    std::string actorImage;
    std::string gotoCommand;
};

/// A row of the table "MiniMarket": a delivery to a building or to a character.
class MiniMarketType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    void setIcon(std::string_view fileName);
    /// Empty for a row without an icon.
    std::string getIconURN() const;

    /// The popup's skin.
    std::string artClass;
    std::string itemArtClass = "MiniMarketCard_mc";
    /// The frame label that the skin stops on.
    std::string type;
    /// In lower case.
    std::string icon;
    /// The seconds that a character's order stays open; 0 for no limit.
    int duration = 0;
    const model::StringValue* heading = model::NO_VALUE;
    const model::StringValue* title = model::NO_VALUE;
    const model::StringValue* desc = model::NO_VALUE;
    /// Only the first is shown.
    std::vector<MiniMarketItemType*> items;
};

/// The table "MiniMarket".
class MiniMarketCodec : public model::Codec<MiniMarketType> {
public:
    MiniMarketType& getMiniMarketType(std::string_view uid) { return getItem(uid); }
};

/// The table "MiniMarketItem".
class MiniMarketItemCodec : public model::Codec<MiniMarketItemType> {
public:
    MiniMarketItemType& getMiniMarketItemType(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
