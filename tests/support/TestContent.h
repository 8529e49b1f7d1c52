#pragma once

#include "base/Text.h"

namespace mirel {

/// Reads rows into the model as a patch would, without the network, and lets the model complete:
///
///     loadContent(R"({"PlayerScalar": [{"uid": "GOLD", "[tags]": "@SHINY"}], "Quest": [...]})");
///
/// Set up the modules whose tables it names first. It throws for a table that the model does not know, and
/// for a row that it cannot read. It may be called again to add or override rows.
void loadContent(std::string_view tables);

/// The errors logged so far, oldest first.
Strings loggedErrors();

} // namespace mirel
