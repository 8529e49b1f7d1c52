/*
 * Describes the objects of a place by their columns and builds their outward forms. The reply form
 * adds the uid to the column values, and the snapshots of buildables and avatars start from it and
 * drop the nulls. Module parameters live outside the columns: they have a journal key of their
 * own, with one entry for each addition or removal.
 */
#include "core/localserver/model/ObjectModels.h"

#include <fmt/core.h>

namespace mirel::localserver {

Value ObjectModel::toValue() const {
    Value record = columnValues();
    record.set("uid", _uid);
    return record;
}

// Object 7 gives "buildable_model.7" and also "module_params_model.7", so the entries of both
// tables lead back to the same uid.
std::string ObjectModel::keyIn(std::string_view table) const {
    return fmt::format("{}.{}", table, _uid);
}

std::span<const RecordModel::Column> BuildableModel::columns() const {
    static const Column COLUMNS[] = {
        {"x", &BuildableModel::_x},
        {"y", &BuildableModel::_y},
        {"z", &BuildableModel::_z},
        {"zr", &BuildableModel::_zr},
        {"artIndex", &BuildableModel::_artIndex},
        {"templateId", &BuildableModel::_templateId},
        {"buildableUID", &BuildableModel::_buildableUID},
        {"major", &BuildableModel::_major},
        {"minor", &BuildableModel::_minor},
        {"state", &BuildableModel::_state},
        {"isRotated", &BuildableModel::_isRotated},
        {"isVisible", &BuildableModel::_isVisible},
        {"stored", &BuildableModel::_stored},
        {"repeatCount", &BuildableModel::_repeatCount},
        {"endWaitStateTime", &BuildableModel::_endWaitStateTime},
        {"endActionStateTime", &BuildableModel::_endActionStateTime},
        {"timeRemaining", &BuildableModel::_timeRemaining},
        {"indicatorId", &BuildableModel::_indicatorId},
        {"progressBarId", &BuildableModel::_progressBarId},
    };
    return COLUMNS;
}

// The prefix should include the ":", since "a" would also match "ab:1", while "a:" would not.
std::string BuildableModel::findModuleParam(std::string_view prefix) const {
    for (const std::string& param : _moduleParams) {
        if (param.starts_with(prefix))
            return param;
    }
    return {};
}

void BuildableModel::addModuleParam(const std::string& param) {
    // The parameter itself stands where the attribute name goes, so the removal below has to pass
    // the same text.
    LogService::instance().logObject(keyIn(MODULE_PARAMS_LOG_KEY), param, 1, LogObject::SET);
    Strings params = _moduleParams;
    params.push_back(param);
    assign(_moduleParams, std::move(params));
}

void BuildableModel::removeModuleParam(const std::string& param) {
    // An unknown parameter leaves the journal untouched. The check also guarantees that `find`
    // below has a hit, as erasing the end iterator is undefined.
    if (!contains(_moduleParams, param))
        return;
    LogService::instance().logObject(keyIn(MODULE_PARAMS_LOG_KEY), param, 1, LogObject::DELETE_OBJ);
    Strings params = _moduleParams;
    params.erase(std::ranges::find(params, param));
    assign(_moduleParams, std::move(params));
}

Value BuildableModel::toValue() const {
    Value record = ObjectModel::toValue();
    record.set("moduleParams", _moduleParams);
    return record;
}

Value BuildableModel::toJSON() const {
    Value snapshot = withoutNulls(toValue());
    // The uid becomes text here, whereas the avatar's snapshot keeps it as a number.
    snapshot.set("uid", std::to_string(uid())).set("endWaitStateTime", "").set("endActionStateTime", "");
    return snapshot;
}

std::span<const RecordModel::Column> PlayerAvatarModel::columns() const {
    static const Column COLUMNS[] = {
        {"x", &PlayerAvatarModel::_x},
        {"y", &PlayerAvatarModel::_y},
        {"scale", &PlayerAvatarModel::_scale},
        {"avatarUID", &PlayerAvatarModel::_avatarUID},
        {"isUserAvatar", &PlayerAvatarModel::_isUserAvatar},
        {"isWorkerAvatar", &PlayerAvatarModel::_isWorkerAvatar},
    };
    return COLUMNS;
}

Value PlayerAvatarModel::toJSON() const {
    Value snapshot = withoutNulls(toValue());
    snapshot.erase("isWorkerAvatar");
    return snapshot;
}

// Snapshots of decals hold just these columns, with no uid and with nulls left in, so a column
// added here shows up there too.
std::span<const RecordModel::Column> DecalsModel::columns() const {
    static const Column COLUMNS[] = {
        {"decalUID", &DecalsModel::_decalUID},
        {"x", &DecalsModel::_x},
        {"y", &DecalsModel::_y},
        {"isRotated", &DecalsModel::_isRotated},
    };
    return COLUMNS;
}

} // namespace mirel::localserver
