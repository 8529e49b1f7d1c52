#pragma once

#include "model/content/Codec.h"

namespace mirel::game {

/// A row of the table "WEB": an advertising overlay and when it shows.
class WebType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The value of `key` in `meta`; empty when it has none.
    std::string getMeta(std::string_view key) const;

    std::string url;
    /// The overlay's settings, as "key:value" separated by blanks.
    std::string meta;
    Strings conditions;
};

/// The table "WEB".
class WebCodec : public model::Codec<WebType> {};

} // namespace mirel::game
