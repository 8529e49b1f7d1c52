#pragma once

#include "model/content/Codec.h"

namespace mirel::loading {

/// A row of the table "ResourceBundle": the files that a place needs. An entry of its lists is the uid of
/// another bundle, the path of a content file, or that of a folder.
class ResourceBundleType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Downloaded behind the loading screen.
    Strings requiredFiles;

    /// Downloaded during play.
    Strings backgroundFiles;
};

class ResourceBundleCodec : public model::Codec<ResourceBundleType> {};

} // namespace mirel::loading
