/*
 * Answers an editing mode's questions by passing them to the layout: listeners are switched there,
 * and its interaction guide decides what can be moved or snaps. It keeps no state of its own.
 */
#include "engine/EngineModeControl.h"

#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/place/GameObjectOld.h"
#include "engine/utility/IUndableCommand.h"
#include "game/module/interaction/InteractionGuide.h"

namespace mirel::engine {

void EngineModeControl::setWorldEvents(bool enabled) {
    if (enabled)
        Command::layout().setWorldListeners();
    else
        Command::layout().clearMouseListeners();
}

// Runs the command at once and keeps no record of it, so undoing is up to the caller.
void EngineModeControl::execCommand(IUndableCommand& command) {
    command.execute();
}

GameObjectOld* EngineModeControl::getObjByState(const std::string&, double, double) {
    throw std::logic_error("not implemented");
}

std::vector<GameObjectOld*> EngineModeControl::getObjectsAt(double, double) {
    throw std::logic_error("not implemented");
}

bool EngineModeControl::canSelectObject(const GameObjectOld& object) {
    return Command::layout().interactionGuide().canMove(object.getPropertyObject());
}

bool EngineModeControl::doesObjectSnap(const GameObjectOld& object) {
    return Command::layout().interactionGuide().doesSnap(object.getPropertyObject());
}

bool EngineModeControl::isMoveOk(double, double) {
    // There may be no current group, and then no move is allowed; otherwise only the exact name
    // "canClick" permits one.
    const auto* group = Command::layout().interactionGuide().currentGroup();
    return group && group->name == "canClick";
}

} // namespace mirel::engine
