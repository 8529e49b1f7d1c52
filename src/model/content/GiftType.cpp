/*
 * Binds the gift columns to members and tells whether some gift grants a given item.
 */
#include "model/content/GiftType.h"

#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& GiftType::columns() const {
    // The two dates and `expires_time` start as `NOT_A_NUMBER`, so a row that leaves them out
    // differs from one that holds 0.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"scalar", &GiftType::scalar},
                                              {"amount", &GiftType::amount},
                                              {"sort_order", &GiftType::sort_order},
                                              {"reveal_date", &GiftType::reveal_date},
                                              {"expiration_date", &GiftType::expiration_date},
                                              {"expires_time", &GiftType::expires_time},
                                              {"unlock_level", &GiftType::unlock_level},
                                              {"image", &GiftType::image},
                                              {"return_id", &GiftType::return_id},
                                              {"title", &GiftType::title},
                                              {"desc", &GiftType::desc},
                                          }};
    return table;
}

bool GiftsCodec::hasGiftForScalar(std::string_view scalarId) const {
    // Compares with `scalar`, what the gift grants, not with the gift's own uid. Amount, unlock
    // level and dates play no part, so a caller that cares about them has to test them itself.
    return findIf([scalarId](const GiftType& gift) { return gift.scalar == scalarId; }) != nullptr;
}

} // namespace mirel::game
