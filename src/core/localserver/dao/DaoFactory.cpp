/*
 * Finds the object that stores a table's changes, from the key of a journal entry. The part of the
 * key before its first dot is looked up in a fixed list, and the matching entry returns one
 * shared, stateless accessor. A new table needs a line in that list, or its entries end in an
 * exception.
 */
#include "core/localserver/dao/DaoFactory.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

template <class Dao>
const IDao& accessor() {
    // Built at the first call for this type and kept until the program ends, so the returned
    // reference stays valid.
    static const Dao dao;
    return dao;
}

// Holds functions and not objects, which lets the list be a compile-time constant.
constexpr std::pair<std::string_view, const IDao& (*)()> ACCESSORS[] = {
    {ScalarsModel::LOG_KEY, accessor<ScalarsDao>},
    {BuildableModel::LOG_KEY, accessor<BuildableDao>},
    {BuildableModel::MODULE_PARAMS_LOG_KEY, accessor<ModuleParamsDao>},
    {BucketsModel::LOG_KEY, accessor<BucketsDao>},
    {ClientStorageModel::LOG_KEY, accessor<ClientStorageDao>},
    {PlayerAvatarModel::LOG_KEY, accessor<PlayerAvatarDao>},
    {DecalsModel::LOG_KEY, accessor<DecalsDao>},
    {PlaceModel::LOG_KEY, accessor<PlaceDao>},
    {PlayerModel::LOG_KEY, accessor<PlayerDao>},
    {ContentVersionModel::LOG_KEY, accessor<ContentVersionDao>},
    {InAppPurchaseModel::LOG_KEY, accessor<InAppPurchaseDao>},
    {QorvModel::LOG_KEY, accessor<QorvDao>},
    {MonetizationTokenModel::LOG_KEY, accessor<MonetizationTokenDao>},
};

} // namespace

const IDao& DaoFactory::getDao(std::string_view key) {
    // "name.17" gives "name", and a key without a dot is taken whole. A table's name therefore
    // must not contain a dot.
    const std::string_view tableKey = key.substr(0, key.find('.'));
    for (const auto& [name, dao] : ACCESSORS) {
        if (name == tableKey)
            return dao();
    }
    throw std::logic_error(fmt::format("DAO for key {} not found.", tableKey));
}

} // namespace mirel::localserver
