/*
 * Ties the account records' column names to their members, and adds patches to the content version
 * without empty or repeated paths. The ids of purchases, items and tokens are absent from the
 * columns: they are set at construction and form the journal key, so setting by name can't change
 * them.
 */
#include "core/localserver/model/AccountModels.h"

namespace mirel::localserver {

std::span<const RecordModel::Column> ContentVersionModel::columns() const {
    // Static, because the returned span only points at the array.
    static const Column COLUMNS[] = {
        {"baseOnly", &ContentVersionModel::_baseOnly},
        {"manifestVersion", &ContentVersionModel::_manifestVersion},
    };
    return COLUMNS;
}

void ContentVersionModel::init(const Value& row) {
    RecordModel::init(row);
    // The list has no column entry, so the base class doesn't load it.
    _patches.fromString(row["patches"].toText());
}

// A repeated path keeps its first position: adding "a" to "a,b" changes and journals nothing.
void ContentVersionModel::addPatch(const std::string& path) {
    if (!path.empty() && !_patches.contains(path))
        _patches.push(path);
}

void ContentVersionModel::addPatches(const Strings& paths) {
    for (const std::string& path : paths)
        addPatch(path);
}

std::span<const RecordModel::Column> InAppPurchaseModel::columns() const {
    static const Column COLUMNS[] = {
        {"finished", &InAppPurchaseModel::_finished},
    };
    return COLUMNS;
}

std::span<const RecordModel::Column> QorvModel::columns() const {
    static const Column COLUMNS[] = {
        {"quantity", &QorvModel::_quantity},
    };
    return COLUMNS;
}

std::span<const RecordModel::Column> MonetizationTokenModel::columns() const {
    static const Column COLUMNS[] = {
        {"date", &MonetizationTokenModel::_date},
        {"softCash", &MonetizationTokenModel::_softCash},
        {"hardCash", &MonetizationTokenModel::_hardCash},
    };
    return COLUMNS;
}

// Version 12 gives the manifest name "12.json".
Value ContentUri::toValue() const {
    return Value::map({
        {"appCode", appCode},
        {"environment", environment},
        {"manifestVersion", manifestVersion},
        {"manifest", std::to_string(manifestVersion) + ".json"},
        {"cdnRoots", cdnRoots},
        {"patches", patches},
    });
}

} // namespace mirel::localserver
