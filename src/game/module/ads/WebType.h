#pragma once

#include "model/content/Codec.h"

namespace mirel::game {

/// A row of the table "WEB": an advertising overlay and when it shows.
class WebType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The value of `key` in `meta`; empty when it has none. A key given twice has both values, with a blank
    /// between them.
    std::string getMeta(std::string_view key) const;

    std::string url;
    /// The overlay's settings, as "key:value" separated by blanks.
    std::string meta;
    Strings conditions;

private:
    /// Read from `meta` on the first `getMeta`, and kept.
    mutable std::optional<StringMap<std::string>> _metaTable;
};

/// The table "WEB".
class WebCodec : public model::Codec<WebType> {};

} // namespace mirel::game
