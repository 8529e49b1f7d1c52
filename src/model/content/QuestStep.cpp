/*
 * Ties the columns of the table "Condition" to a step's fields and finds the picture for a step.
 * The patch parsers use columns() while content loads; getImageURN is for afterwards, since it
 * follows `key` to a row of the scalars' table. It tries the step's own icon first, then a tag,
 * then the scalar with that uid.
 */
#include "model/content/QuestStep.h"

#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/ColumnTable.h"

#include <fmt/format.h>

namespace mirel::game {

const model::ColumnTable& QuestStep::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"hide", &QuestStep::setHide},
                                              {"type", &QuestStep::type},
                                              {"key", &QuestStep::key},
                                              {"count", &QuestStep::count},
                                              {"command", &QuestStep::command},
                                              {"iconOverride", &QuestStep::iconOverride},
                                              {"linkToUI", &QuestStep::linkToUI},
                                              {"location", &QuestStep::location},
                                              {"hint", &QuestStep::hint},
                                              {"tutorialHints", &QuestStep::tutorialHints},
                                              {"hintOk", &QuestStep::hintOk},
                                              {"title", &QuestStep::title},
                                              {"reward", &QuestStep::reward},
                                              {"skipCost", &QuestStep::skipCost},
                                              {"linkToBtnLabel", &QuestStep::linkToBtnLabel},
                                          }};
    return table;
}

void QuestStep::setHide(const Value& hide) {
    // The comparison is exact. A JSON sheet skips the boolean false before it gets here, but the
    // text "false" in a CSV sheet does arrive and shows a step that an earlier patch hid.
    _hide = hide.toText() == "true";
}

std::string QuestStep::getImageURN() const {
    if (!iconOverride.empty())
        return model::iconUri(toLower(iconOverride));
    if (key.empty()) {
        Log::error("QuestStep::getImageURN - missing QuestStep '" + uid + "' in CONDITION table");
        return {};
    }
    auto& scalars = model::Model::instance().playerScalarCodec();
    // A tag stands for several rows, and the first one found lends its icon, but only if it is a
    // Buildable. With no match, or another kind of row, the tag itself is looked up as a uid
    // below.
    if (key.starts_with('@')) {
        const auto* first = scalars.findIf([this](const model::BaseItem& row) { return row.hasTag(key); });
        if (dynamic_cast<const Buildable*>(first))
            return first->getIconURN();
    }
    // Gives a reference, so there is no null to check; a row without an icon logs an error and
    // yields an empty text.
    return scalars.getItemType(key).getIconURN();
}

std::string QuestStep::toString() const {
    return fmt::format("uid: {} type: {} key: {} count:{}", uid, type, key, toText(count));
}

} // namespace mirel::game
