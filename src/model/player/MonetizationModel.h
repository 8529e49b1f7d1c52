#pragma once

#include <string_view>
#include <vector>

namespace mirel::model {

class PlayerScalarItemType;

/// Which currencies the game shows, by the monetization mode that the content selects.
class MonetizationModel {
public:
    enum Mode { SHALLOW = 0, HYBRID = 1, DEEP = 2 };

    static constexpr const char* HARD_CURRENCY = "GEMSTONE";
    static constexpr const char* SOFT_CURRENCY = "GOLD";
    static constexpr const char* STAFFING_COST = "SKIP_STAFFING_COST";
    static constexpr const char* IAP_HARD = "hard";
    static constexpr const char* IAP_SOFT = "soft";

    Mode mode() const;
    bool isHybrid() const { return mode() == HYBRID; }
    /// Whether the social network's credits stand in for the game's own premium currency.
    bool isFBNotJastrel() const { return mode() != SHALLOW; }
    /// The premium currency, then the soft one.
    std::vector<PlayerScalarItemType*> currencySet() const;
    bool isCurrency(std::string_view uid) const;

private:
    static constexpr const char* FACEBOOK_CURRENCY = "FACEBOOK_CREDITS";
};

} // namespace mirel::model
