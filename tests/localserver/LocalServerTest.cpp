/*
 * Runs the game's local server in the test's process, with a data folder, layouts and content of
 * the test's own. launch sets up the modules and loads the content, boot adds the database schema,
 * and play also loads the player and a place. After that a test either sends commands through the
 * queue with send or runs a rule directly with transact. Both end in expectSaved, which reads the
 * player back from the database and compares it with the one in memory.
 */
#include "localserver/LocalServerTest.h"

#include "core/localserver/CommandQueue.h"
#include "core/localserver/dao/Daos.h"
#include "core/localserver/persistence/PersistenceManager.h"
#include "core/vexlin/VexlinContext.h"
#include "foundation/Properties.h"
#include "loading/CMS.h"
#include "loading/FileManifest.h"
#include "model/Model.h"
#include "model/content/AvatarType.h"
#include "model/content/Behavior.h"
#include "model/content/ConversationData.h"
#include "model/content/CraftingType.h"
#include "model/content/CutsceneType.h"
#include "model/content/GiftType.h"
#include "model/content/InAppPurchaseType.h"
#include "model/content/MiniMarketType.h"
#include "model/content/RepeatableQuestType.h"
#include "model/content/RewardSelectionType.h"
#include "model/content/RulesType.h"
#include "model/content/ThrowawayInteractionType.h"
#include "model/reward/RewardModule.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/LocalStorage.h"

namespace mirel::localserver {

namespace {

Value stateOf(const PlayerModel& player, const PlaceModel* place) {
    // Memory and file are compared in this one form, so a difference of mere representation has to
    // be levelled here or it would count as a failure to save.
    Value state = player.toJSON();
    // The file holds the client storage's numbers as texts.
    for (auto& [name, value] : state.slot("clientStorage").editMembers())
        value = value.toText();
    if (place)
        state.set("place", place->getPlaceForResponse());
    return state;
}

} // namespace

/// The tables that the modules above the rules load in the game, each routed to a codec of its rows as those
/// modules route it.
struct LocalServerTest::ModuleTables : Tracked {
    game::InAppPurchaseCodec inAppPurchases;
    model::Codec<model::RulesType> rules;
    game::AvatarCodec avatars;
    game::AnimationCodec animations;
    model::Codec<model::Behavior> behaviors;
    game::ConversationCodec conversations;
    game::ConversationStepCodec conversationSteps;
    game::CraftingCodec crafting;
    game::CraftingRecipeCodec craftingRecipes;
    model::Codec<game::CutsceneType> cutscenes;
    game::GiftsCodec gifts;
    game::MiniMarketCodec miniMarkets;
    game::MiniMarketItemCodec miniMarketItems;
    game::RepeatableQuestCodec repeatableQuests;
    game::RewardSelectionCodec rewardSelections;
    game::RewardSelectionItemCodec rewardSelectionItems;
    model::Codec<game::ThrowawayInteractionType> throwawayInteractions;

    // The model is given references to the codecs of this object, which therefore has to live as
    // long as the model uses them. It must run before the content is loaded, so that the rows find
    // their codecs; the products join the scalars once loading is complete.
    void route() {
        auto& model = model::Model::instance();
        const std::pair<const char*, model::BaseCodec*> tables[] = {
            {"InAppPurchase", &inAppPurchases},
            {"Rules", &rules},
            {"Avatars", &avatars},
            {"Animations", &animations},
            {"Behavior", &behaviors},
            {"Conversation", &conversations},
            {"ConversationStep", &conversationSteps},
            {"Crafting", &crafting},
            {"CraftingRecipe", &craftingRecipes},
            {"MovieClip", &cutscenes},
            {"Gifts", &gifts},
            {"MiniMarket", &miniMarkets},
            {"MiniMarketItem", &miniMarketItems},
            {"RepeatableQuests", &repeatableQuests},
            {"RewardSelection", &rewardSelections},
            {"RewardSelectionItem", &rewardSelectionItems},
            {"NPCThrowawayDialog", &throwawayInteractions},
        };
        for (const auto& [table, codec] : tables)
            model.setCastingRule(table, *codec);
        // The store's products are the player's scalars too, as the store's module has them.
        model.once(Event::COMPLETE, this,
                   [this] { model::Model::instance().playerScalarCodec().includeSubGroup(inAppPurchases); });
    }
};

// These are defaults. A test changes them before it calls boot or play, since launch is what reads
// them.
LocalServerTest::LocalServerTest()
    : layouts(json(R"({"place1": {"width": 8, "height": 8}})")),
      config(json(R"({"serverMode": "client", "data_store": "sqlite", "dbSaltEnabled": true})")) {}

// Defined here because the unique pointer to ModuleTables can be destroyed just where that type is
// complete.
LocalServerTest::~LocalServerTest() = default;

void LocalServerTest::setUpModules() {
    _tables = std::make_unique<ModuleTables>();
    _tables->route();
    model::RewardModule::instance().setup();
}

void LocalServerTest::serveLayouts() {
    Value paths = Value::map();
    for (const auto& [placeId, layout] : layouts.members()) {
        paths.set(placeId, placeId + ".json");
        ASSERT_TRUE(platform::writeFile(tempDir() + "/content/" + placeId + ".json", toJson(layout),
                                        platform::Durability::DISPOSABLE));
    }
    // The rule maps each place to its file, such as place1 to place1.json. It is set straight in
    // the codec, so the tables must exist by now.
    _tables->rules.getItem(GameRules::PLAYER_PLACES).setValue(paths);

    loading::CmsOptions options;
    options.rootUri = platform::fileAddress(tempDir() + "/content");
    loading::CMSManifestController::instance()
        .tryRegisterManifestClasses<loading::BasicFileManifest, loading::BasicFileManifestLoader>(options);
    loading::CMS::init(options, {});
}

void LocalServerTest::launch() {
    // ASSERT_TRUE leaves this method alone on failure; the caller goes on.
    ASSERT_TRUE(platform::DataFolder::instance().open(tempDir() + "/data"));
    ASSERT_TRUE(platform::LocalStorage::write(
        "mirel.userIdSecretPair", Value::map({{"id", playerId}, {"secret", secret}, {"worldwide", true}})));
    shell::Properties::instance().setAppConfig(config);
    shell::Properties::instance().developer = true;
    vexlin::VexlinContext::AUTHID().set(playerId);
    vexlin::VexlinContext::AUTHSECRET().set(secret);
    model::Model::instance().setZeroTime(platform::Time::epochMs() / 1000);

    // The order counts: the modules create the tables, the layouts write a rule into one of them,
    // and the content is then routed to them.
    setUpModules();
    serveLayouts();
    loadContent(content);
}

void LocalServerTest::boot() {
    launch();
    send("sql.createSchema");
}

void LocalServerTest::play() {
    boot();
    enter();
}

void LocalServerTest::enter() {
    // The player comes first because its reply names the place to load; place1 stands in when it
    // names none.
    const Reply loaded = succeed("player.get");
    succeed("player.place.get", Value::map({{"placeId", loaded.result["currentPlace"].toText("place1")}}));
}

void LocalServerTest::shutDown() {
    // The time is read before the instances are cleared and set again afterwards, so that the next
    // launch goes on from the same moment.
    const EpochMs now = platform::Time::epochMs();
    Instances::clear();
    platform::Time::stopAt(now);
}

// The data folder is left as it is, so the new run finds what the last one saved.
void LocalServerTest::restart() {
    shutDown();
    play();
}

Reply LocalServerTest::send(const std::string& action, const Value& args) {
    std::optional<Reply> answer;
    // The callbacks are registered under this object and not under the fixture, because they write
    // to a local variable of this call.
    Tracked waiting;
    const auto keep = [&answer](const Reply& reply) { answer = reply; };
    // Returning true claims the failure. Otherwise the queue would stop for good and later
    // commands of the test would go unanswered.
    const auto claim = [&answer](const Reply& reply) {
        answer = reply;
        return true;
    };
    const auto call = shell::playerCommand(action);
    for (const auto& [name, value] : args.members())
        call->param(name, value);
    call->setIsHandleReward(handleRewards).onSuccess(&waiting, keep).onFailure(&waiting, claim).call();

    const auto isAnswered = [&] {
        // Commands may depend on an answer from the network, which takes real time, so each check
        // first gives it the chance to arrive.
        platform::Http::instance().waitUntilAnswered();
        return answer.has_value();
    };
    if (!runUntil(isAnswered))
        throw std::runtime_error(action + " was never answered");
    expectSaved(action + " " + toJson(args));
    return *answer;
}

Reply LocalServerTest::succeed(const std::string& action, const Value& args) {
    const Reply reply = send(action, args);
    EXPECT_EQ(reply.status, 0) << action << " " << args << ": " << reply.messages;
    return reply;
}

// Does without the queue: the rule runs at once in a fresh context, whose result decides whether
// the logged changes are written or dropped. The rule has to return normally even when it fails,
// as an exception would skip both.
ServiceResult LocalServerTest::transact(const std::function<void()>& rule) {
    AbstractService::setCommandContext(std::make_shared<CommandContext>());
    rule();
    ServiceResult result = AbstractService::commandContext().getResult();
    if (result.isSuccess())
        LogService::instance().flush(result);
    else
        LogService::instance().clearLog();
    expectSaved("a transaction");
    return result;
}

void LocalServerTest::give(const std::string& uid, double amount) {
    transact([&] { player().scalars().set(uid, amount); });
}

// Turns the texts of the delta into numbers and drops the prefix, so "scalars.GOLD": "7" becomes
// GOLD: 7.
Value LocalServerTest::delta(const Reply& reply) {
    Value amounts = Value::map();
    for (const auto& [key, amount] : reply.messages["delta"].members())
        amounts.set(after(key, "scalars."), amount.toNumber());
    return amounts;
}

Value LocalServerTest::stateInMemory() {
    return stateOf(player(), AbstractService::hasPlace() ? &place() : nullptr);
}

// Builds a second player from fresh reads of the tables and leaves the one in memory untouched.
// Without a stored player the result is an empty value.
Value LocalServerTest::stateInFile() {
    const auto stored = PlayerDao().select();
    if (!stored)
        return {};
    stored->scalars().init(ScalarsDao().select());
    stored->clientStorage().init(ClientStorageDao().select());
    stored->buckets().init(BucketsDao().select());
    const auto storedPlace = AbstractService::hasPlace()
                                 ? AbstractService::places().readStoredPlace(stored->currentPlace())
                                 : nullptr;
    // Ends the reads without writing, so that the comparison leaves no trace in the store.
    PersistenceManager::instance().dataStore().rollback();
    return stateOf(*stored, storedPlace.get());
}

void LocalServerTest::expectSaved(const std::string& after) {
    // Skipped while no player is loaded, as after the sql.createSchema of boot, since there is
    // nothing to compare yet.
    if (comparesWithFile && config["data_store"] == "sqlite" && AbstractService::isPlayerLoaded()) {
        EXPECT_EQ(stateInMemory(), stateInFile()) << "after " << after;
    }
}

} // namespace mirel::localserver
