/*
 * Maps the columns of the orders and of the deliveries that list them, and turns their picture
 * names into addresses. Icon names are put in lower case when they are set, and the addresses are
 * built anew on each request. The two row types treat a missing picture differently: an order
 * reports it in the log, a delivery does not.
 */
#include "model/content/MiniMarketType.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

// "reward_icon" goes through its setter for the lower case; "actorImage" is stored as the content
// spells it.
const model::ColumnTable& MiniMarketItemType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"cost", &MiniMarketItemType::cost},
                                              {"reward", &MiniMarketItemType::reward},
                                              {"reward_icon", &MiniMarketItemType::setRewardIcon},
                                              {"actorImage", &MiniMarketItemType::actorImage},
                                              {"gotoCommand", &MiniMarketItemType::gotoCommand},
                                          }};
    return table;
}

void MiniMarketItemType::setRewardIcon(std::string_view fileName) {
    reward_icon = toLower(fileName);
}

// Expects the name as setRewardIcon leaves it. A direct assignment to `reward_icon` would skip the
// lower case.
std::string MiniMarketItemType::getRewardIconURN() const {
    return requiredIconUri(*this, reward_icon, "null reward_icon for MiniMarketItem : ");
}

std::string MiniMarketItemType::getActorImageURN() const {
    return requiredIconUri(*this, actorImage, "null actorImage for MiniMarketItem : ");
}

// The column "items" fills a list of pointers to MiniMarketItemType rows; this row refers to them
// and does not delete them.
const model::ColumnTable& MiniMarketType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"artClass", &MiniMarketType::artClass},
                                              {"itemArtClass", &MiniMarketType::itemArtClass},
                                              {"type", &MiniMarketType::type},
                                              {"icon", &MiniMarketType::setIcon},
                                              {"duration", &MiniMarketType::duration},
                                              {"heading", &MiniMarketType::heading},
                                              {"title", &MiniMarketType::title},
                                              {"desc", &MiniMarketType::desc},
                                              {"items", &MiniMarketType::items},
                                          }};
    return table;
}

void MiniMarketType::setIcon(std::string_view fileName) {
    icon = toLower(fileName);
}

// Here an icon is optional, so an empty name gives an empty address without an error, and iconUri
// is never asked to build one from nothing.
std::string MiniMarketType::getIconURN() const {
    return icon.empty() ? std::string() : model::iconUri(icon);
}

} // namespace mirel::game
