/*
 * Asks the game server for the player's state and spreads the reply over the model: scalars,
 * client storage and reward buckets. The reply handler works in a fixed order, in which the
 * conditions are reset before the first scalar is written and quests are set up after the caller's
 * callback. That callback waits in a member between request and reply. The two other commands
 * change nothing in the model here.
 */
#include "model/player/PlayerLoader.h"

#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/Upward.h"
#include "model/condition/ConditionManager.h"
#include "model/content/LocalizationModel.h"
#include "model/player/PlaceModel.h"
#include "model/player/PlayerBuckets.h"
#include "platform/Device.h"

namespace mirel::model {

namespace {

void applyScalars(const Value& scalars) {
    auto& model = Model::instance();
    model.placeModel().resetLocationScalars();
    for (const auto& [uid, amount] : scalars.members())
        model.setPlayerScalar(uid, amount.toNumber(NOT_A_NUMBER));
}

void applyClientStorage(const Value& storage) {
    auto& model = Model::instance();
    for (const auto& [key, value] : storage.members())
        model.playerData().clientData().setStringData(key, value.toText(), false);
    // A formatter that already exists is kept, so a second load does not replace it.
    if (!model.localization().currencyFormatter())
        model.localization().initCurrencyFormatter();
}

/// A saved player tells only which targets hold rewards, not which rewards or for how long.
std::vector<BucketPlace> bucketsOf(const Value& places) {
    std::vector<BucketPlace> records;
    for (const auto& place : places.items()) {
        auto& record = records.emplace_back();
        record.id = place["id"].toText();
        for (const auto& target : place["targetIds"].items()) {
            auto& bucket = record.targets.emplace_back();
            bucket.id = target["id"].toText();
            // An empty reward list leaves the default quantity. Two ids give the same UNTIMED mark
            // as one, since the number of rewards is not passed on.
            if (target["rewardIds"].size() > 0)
                bucket.quantity = PlayerBuckets::UNTIMED;
        }
    }
    return records;
}

void reportPlayerToAnalytics() {
    auto& player = Model::instance().playerData();
    Upward::logPlayerInfo();
    // These are the shown amounts, so a reward that is still held back from the HUD is not
    // counted.
    Upward::trackUserInfo(player.getName(), platform::Device::instance().manufacturer, player.level(),
                          player.getScalar("GOLD"), player.getScalar("GEMSTONE"),
                          player.getScalar("LANTERN_OIL"), player.exp());
    Upward::logGeo(Model::instance().locale());
}

} // namespace

void PlayerLoader::loadPlayerData(Callback<> onLoaded) {
    // Stored before the request goes out, because the reply handler calls it. A second load
    // started before the reply replaces it.
    _onLoaded = std::move(onLoaded);
    shell::playerCommand("player.get")->onSuccess(this, &PlayerLoader::onPlayerLoaded).call();
}

void PlayerLoader::userLevelUp() {
    const auto logFailure = [] {
        Log::error("PlayerLoader::Levelup Fail");
        return false;
    };
    shell::playerCommand("player.levelup")
        ->onSuccess(this, [] { Log::info("PlayerLoader::Levelup Success"); })
        .onFailure(this, logFailure)
        .call();
}

void PlayerLoader::setClientData(std::string_view key, std::string_view value) {
    shell::playerCommand("player.client.store.string")->param("contentKey", key).param("value", value).call();
}

void PlayerLoader::onPlayerLoaded(const shell::Reply& reply) {
    auto& model = Model::instance();
    // First, so that the loaded scalars do not count as progress.
    model.conditionManager().reset();

    applyScalars(reply.result["scalars"]);
    if (!reply.result["clientStorage"].isNull())
        applyClientStorage(reply.result["clientStorage"]);
    model.playerBuckets().setBuckets(bucketsOf(reply.result["buckets"]));

    model.localization().checkPlayerDataLocale();
    Upward::restoreSounds();
    // Runs with scalars, storage and buckets in place. Scalars that it writes still come before
    // the quests are set up.
    _onLoaded();
    model.conditionManager().setupQuests();
    reportPlayerToAnalytics();
}

} // namespace mirel::model
