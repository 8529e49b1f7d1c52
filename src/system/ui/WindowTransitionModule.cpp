/*
 * Registers the module's window transition codec with the shared model under "WindowTransitions".
 */
#include "system/ui/WindowTransitionModule.h"

#include "model/Model.h"

namespace mirel::ui {

void WindowTransitionModule::setup() {
    model::Model::instance().setCastingRule("WindowTransitions", _windowTransitionCodec);
}

} // namespace mirel::ui
