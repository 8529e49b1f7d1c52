/*
 * Carries the content's list of skin libraries into the skin registry. `setup` gives the model the
 * codec for the rows, and `registerSkins` later passes on each package with its file address, so
 * the rows must have been read by then.
 */
#include "system/ui/UIDefinitionModule.h"

#include "loading/CMS.h"
#include "model/Model.h"
#include "model/content/ColumnTable.h"
#include "system/ui/UIRegistry.h"

namespace mirel::ui {

const model::ColumnTable& UIDefinition::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"packageName", &UIDefinition::packageName},
                                              {"swfUrl", &UIDefinition::swfUrl},
                                          }};
    return table;
}

void UIDefinitionModule::setup() {
    model::Model::instance().setCastingRule("UIDefinition", _uiDefinitionCodec);
}

void UIDefinitionModule::registerSkins() {
    // The flag is set even if the table is still empty, so a call that comes too early uses up the
    // one pass.
    if (std::exchange(_registered, true))
        return;
    for (const UIDefinition* library : _uiDefinitionCodec.getItems())
        UIRegistry::instance().registerSkin(library->packageName, loading::CMS::getFileUri(library->swfUrl));
}

} // namespace mirel::ui
