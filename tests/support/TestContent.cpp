/*
 * Passes rows written in a test through the model's own parser and turns the errors it logs into
 * exceptions. Unknown tables are refused before any row is parsed.
 */
#include "support/TestContent.h"

#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/PatchLoader.h"

namespace mirel {

void loadContent(std::string_view tables) {
    const Value sheets = *parseJson(tables);
    for (const auto& [table, rows] : sheets.members())
        if (!model::Model::instance().getCastingRule(table))
            throw std::invalid_argument("no module has registered the table " + table);

    // Errors logged before this call are counted first, so that they do not make it throw.
    const auto errorsBefore = loggedErrors().size();
    // The doubled braces are fmt's way to write single ones around the tables.
    model::JSONParser().parse(fmt::format(R"({{"content": {{"objects": {}}}}})", tables), "test content");
    if (const auto errors = loggedErrors(); errors.size() > errorsBefore)
        throw std::invalid_argument(errors.back());

    // An empty list of patches completes at once.
    model::PatchLoader::instance().loadPatches({});
}

Strings loggedErrors() {
    Strings errors;
    for (const auto& entry : Log::getAllLogEntries())
        if (entry.type == Log::ERROR)
            errors.emplace_back(entry.message);
    return errors;
}

} // namespace mirel
