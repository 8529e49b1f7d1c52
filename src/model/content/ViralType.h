#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

/// A row of the table "Viral": a post for the player's feed.
class ViralType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Empty, with a warning in the log, for a row without a picture.
    std::string getImageURN() const;

    const model::StringValue* body = nullptr;
    const model::StringValue* header = nullptr;
    const model::StringValue* linkTitle = nullptr;
    const model::StringValue* linkBody = nullptr;
    std::string image;
};

/// The table "Viral".
class ViralCodec : public model::Codec<ViralType> {
public:
    ViralType& getViral(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
