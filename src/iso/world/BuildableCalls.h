/*
 * Small helpers that reach the model and the analytics tracker, and build commands about one
 * buildable. A sender gets a call from buildableCommand, may add condition checks to it, and sends
 * it itself.
 */
#pragma once

#include "core/CommandCallManager.h"
#include "model/Model.h"
#include "model/condition/ConditionManager.h"
#include "model/content/Buildable.h"
#include "model/player/PlaceModel.h"
#include "services/QVETrackingFactory.h"

/// What the senders of buildable commands share.
namespace mirel::iso {

inline const std::string& currentPlaceId() {
    return model::Model::instance().placeModel().currentPlace();
}

/// The model's time in seconds, with their fraction.
inline double modelSeconds() {
    return model::Model::instance().time() / 1000;
}

inline model::ConditionManager& questConditions() {
    return model::Model::instance().conditionManager();
}

inline services::IQVETracking& analytics() {
    return services::QVETrackingFactory::getTracker();
}

inline std::shared_ptr<shell::ICommandCall> buildableCommand(const char* action, const std::string& placeId,
                                                             const std::string& objectId) {
    auto call = shell::playerCommand(action);
    call->param("placeId", placeId).param("buildableId", objectId);
    return call;
}

/// Has the server test these quest conditions along with the command.
inline void addConditionCheck(shell::ICommandCall& call, const Strings& conditionUids) {
    // Without conditions the parameter is left out altogether; the uids "a" and "b" are sent as
    // "a,b".
    if (!conditionUids.empty())
        call.param("conditionCheck", join(conditionUids, ","));
}

// Looks up the conditions that match this kind of progress and key, then hands them to the
// overload above, so finding none adds nothing.
inline void addConditionCheck(shell::ICommandCall& call, std::string_view progressType,
                              std::string_view key) {
    addConditionCheck(call, questConditions().getConditionUIDsByProgressType(progressType, key));
}

} // namespace mirel::iso
