#include "core/localserver/CommandFactory.h"

#include "core/localserver/commands/AccountCommands.h"
#include "core/localserver/commands/PlayerCommands.h"
#include "core/localserver/commands/PurchaseCommands.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

template <class Command>
std::unique_ptr<ICommand> make() {
    return std::make_unique<Command>();
}

struct Entry {
    std::string_view action;
    std::unique_ptr<ICommand> (*make)();
};

constexpr Entry CLASS_MAP[] = {
    {"sql.createSchema", make<CreateSchemaCommand>},
    {"player.content.get", make<PlayerContentGetCommand>},
    {"test.player.content.patch.add", make<AddPermaContentPatchCommand>},
    {"test.player.content.reset", make<RemovePermaContentOverrideCommand>},
    {"sync.userdata", make<UserDataSyncCommand>},
    {"qorvmonetization.credit", make<QorvMonetizationCreditCommand>},

    {"player.login", make<PlayerLoginCommand>},
    {"player.get", make<PlayerGetCommand>},
    {"player.place.get", make<PlayerPlaceGetCommand>},
    {"player.client.store.string", make<StoreStringCommand>},
    {"player.client.get.string", make<GetStringCommand>},
    {"player.client.store.long", make<StoreLongCommand>},
    {"player.client.get.long", make<GetLongCommand>},
    {"player.getScalar", make<PlayerGetScalarCommand>},
    {"cheat.player.setScalar", make<CheatPlayerSetScalarCommand>},

    {"player.purchase", make<PurchaseCommand>},
    {"player.purchasecollection", make<PurchaseCollectionCommand>},
    {"player.moneyReceipt.store", make<StoreInAppPurchaseSQLRecordCommand>},
    {"player.moneyReceipt.remove", make<RemoveInAppPurchaseSQLRecordCommand>},
    {"player.iap.restore", make<RestoreInAppPurchases>},
    {"player.iap.sync", make<SyncInAppPurchaseSQLRecordCommand>},
    {"player.iap.record", make<RecordIAPCommand>},
};

} // namespace

std::unique_ptr<ICommand> CommandFactory::getInstance(std::string_view action) {
    const auto entry = std::ranges::find(CLASS_MAP, action, &Entry::action);
    if (entry == std::end(CLASS_MAP))
        throw std::runtime_error(fmt::format("Failed to load local server command: {}", action));
    return entry->make();
}

bool CommandFactory::isDeveloperOnly(std::string_view action) {
    return action.starts_with("cheat.") || action.starts_with("test.") || action == "player.place.ffwdTime";
}

Strings CommandFactory::actions() {
    Strings actions;
    for (const Entry& entry : CLASS_MAP)
        actions.emplace_back(entry.action);
    return actions;
}

} // namespace mirel::localserver
