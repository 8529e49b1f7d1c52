#pragma once

#include "base/Text.h"

#include <optional>

namespace mirel {
struct GenericItemVO;
}
namespace mirel::game {
class Buildable;
}
namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel::ui {

/// What a generic list shows of a content row, a reward or anything else. What is empty is left as drawn.
struct GenericRow {
    /// A limited offer. Dates are year, month, day, hour, minute and second.
    struct Sale {
        std::vector<double> revealDate;
        std::vector<double> expirationDate;
        std::uint32_t itemNumber = 0;
    };

    /// Takes notices, market items and buildables for what they are.
    static GenericRow of(const model::PlayerScalarItemType& row);
    static GenericRow of(const GenericItemVO& entry);

    std::string uid;
    std::optional<double> sortOrder;
    std::string label;
    std::string title;
    std::string desc;
    Strings cost;
    std::optional<Sale> sale;
    /// The addresses of the pictures for `image_mc` or `image`, and for `icon_mc`.
    std::string image;
    std::string icon;

    /// Of a reward or an unlock.
    std::string type;
    std::optional<std::uint32_t> quantity;

    /// The content row itself, where it is of that kind.
    const model::PlayerScalarItemType* scalar = nullptr;
    const game::Buildable* buildable = nullptr;
};

} // namespace mirel::ui
