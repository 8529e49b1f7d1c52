#include "core/localserver/commands/AccountCommands.h"

#include "core/localserver/persistence/PersistenceManager.h"
#include "core/localserver/persistence/Schema.h"
#include "core/localserver/service/ContentVersionService.h"
#include "core/localserver/service/CreditServices.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/SyncService.h"

namespace mirel::localserver {

namespace {

/// Reads "id:a:b,id:c:d" into the pieces of each entry, by id. A later entry replaces an earlier one.
ServerRecords parseRecords(const std::string& text) {
    ServerRecords records;
    for (const std::string& entry : split(text, ",")) {
        const Strings pieces = split(entry, ":");
        if (!pieces[0].empty())
            records.set(pieces[0], pieces);
    }
    return records;
}

} // namespace

void CreateSchemaCommand::run() {
    // The tables are no change of the journal's, which could keep it for later: without them nothing can be
    // saved or read, so a save that cannot take them fails the command.
    IDataStore& store = PersistenceManager::instance().dataStore();
    for (const std::string& statement : schemaStatements())
        store.query(statement);
    store.commit();
}

void PlayerContentGetCommand::run() {
    const auto onDecided = [respond = respondLater()](const std::optional<ContentUri>& content) {
        if (content)
            reply(content->toValue());
        else
            fail(GameStatus::AB_TEST_ERROR,
                 "Server connection failed for content retrival, please try again later.");
        respond();
    };
    ContentVersionService::instance().initGameContent({this, onDecided});
}

void AddPermaContentPatchCommand::run() {
    ContentVersionService::instance().pinPatches(split(textArg("patches"), ","));
}

void RemovePermaContentOverrideCommand::run() {
    ContentVersionService::instance().unpinPatches();
}

void UserDataSyncCommand::run() {
    SyncService::instance().syncPlaces(respondLater());
}

void QorvMonetizationCreditCommand::run() {
    PlayerService::instance().initIfNeeded();
    const bool grantsCredited =
        QorvService::instance().creditDifference(parseRecords(textArg("qorvRecords")));
    const bool tokensCredited =
        MonetizationService::instance().creditDifference(parseRecords(textArg("monetizationRecords")));
    reply(Value::map({{"qorv", grantsCredited}, {"monetization", tokensCredited}}));
}

} // namespace mirel::localserver
