/*
 * Runs a chain of two calls: the remote server's records are fetched, flattened into texts and
 * passed to the rules, which answer whether anything was credited. A Sync travels through the
 * callbacks with the attempt's number, so the module itself holds no state and several chains can
 * run side by side.
 */
#include "shell/QOrvMonetizationModule.h"

#include "core/CommandCallManager.h"
#include "foundation/Clock.h"
#include "model/Model.h"

namespace mirel::shell {

namespace {

/// The fields of each record joined with ":", and the records with ",".
std::string flatten(const Value& records, std::initializer_list<const char*> fields) {
    // The order of `fields` is the format: with "uid" and "quantity", two records become
    // "a:2,b:1".
    Strings entries;
    for (const Value& record : records.items()) {
        Strings pieces;
        for (const char* field : fields)
            pieces.push_back(record[field].toText());
        entries.push_back(join(pieces, ":"));
    }
    return join(entries, ",");
}

} // namespace

void QOrvMonetizationModule::syncQOrvAndMonetization(Callback<> onFinish, bool intervalChecking) {
    fetch({std::move(onFinish), intervalChecking, 1});
}

void QOrvMonetizationModule::fetch(const Sync& sync) {
    playerCommand(ServerApiCall::remote("player.qorvmonetization.get"))
        ->onSuccess(this, [this, sync](const Reply& reply) { credit(sync, reply.result); })
        .onFailure(finishOnFailure(sync))
        .call();
}

void QOrvMonetizationModule::credit(const Sync& sync, const Value& records) {
    playerCommand("qorvmonetization.credit")
        ->param("qorvRecords", flatten(records["qorvRecords"], {"uid", "quantity"}))
        .param("monetizationRecords",
               flatten(records["monetizationTokens"], {"token", "date", "softCash", "hardCash"}))
        .onSuccess(this, [this, sync](const Reply& reply) { onCredited(sync, reply.result); })
        .onFailure(finishOnFailure(sync))
        .call();
}

void QOrvMonetizationModule::onCredited(const Sync& sync, const Value& outcome) {
    const auto& constants = model::Model::instance().constantCodec();
    const bool credited = outcome["qorv"].truthy() || outcome["monetization"].truthy();
    // With a count of 3, attempts 1 to 3 may each plan another, so there are four at most. The
    // waits grow with the attempt: 5, 10 and 15 seconds by default.
    if (sync.intervalChecking && !credited &&
        sync.attempt <= constants.numberOr("MONETIZATION_SYNC_RETRYCOUNT", 3)) {
        // The retry carries no callback, since the caller's runs below after the first attempt.
        const Sync retry{nullptr, true, sync.attempt + 1};
        const Millis interval = constants.numberOr("MONETIZATION_SYNC_INTERVAL", 5) * 1s;
        Clock::schedule({this, [this, retry] { fetch(retry); }}, interval * sync.attempt);
    }
    sync.onFinish();
}

// Serves both calls. A failure ends the chain, as only onCredited() plans a retry.
ICommandCall::FailureCallback QOrvMonetizationModule::finishOnFailure(const Sync& sync) {
    return {this, [onFinish = sync.onFinish] {
                onFinish();
                return true;
            }};
}

} // namespace mirel::shell
