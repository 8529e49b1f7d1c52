#pragma once

#include "model/content/BaseItem.h"

namespace mirel::loading {

/// A row of the table "ResourceBundle": the files that a place needs.
// TODO: its columns, its codec and the module.
class ResourceBundleType : public model::BaseItem {};

} // namespace mirel::loading
