/*
 * Reads the mode from a content constant at each call and derives from it which premium currency
 * is shown beside the soft one.
 */
#include "model/player/MonetizationModel.h"

#include "base/Text.h"
#include "foundation/Log.h"
#include "model/Model.h"

namespace mirel::model {

MonetizationModel::Mode MonetizationModel::mode() const {
    const auto name =
        toLower(Model::instance().constantCodec().getConstant("MONETIZATION_SHALLOW_DEEP_OR_HYBRID").string);
    if (name == "hybrid")
        return HYBRID;
    if (name == "deep")
        return DEEP;
    // An unknown name is logged and then treated as shallow.
    if (name != "shallow")
        Log::error("Could not identify monitization type");
    return SHALLOW;
}

std::vector<PlayerScalarItemType*> MonetizationModel::currencySet() const {
    auto& scalars = Model::instance().playerScalarCodec();
    return {&scalars.getItemType(isFBNotJastrel() ? FACEBOOK_CURRENCY : HARD_CURRENCY),
            &scalars.getItemType(SOFT_CURRENCY)};
}

bool MonetizationModel::isCurrency(std::string_view uid) const {
    // All three uids count in every mode, also the premium one that currencySet leaves out.
    return uid == SOFT_CURRENCY || uid == HARD_CURRENCY || uid == FACEBOOK_CURRENCY;
}

} // namespace mirel::model
