// What the model holds. Kept apart from its behaviour, because this needs the headers of all its parts.

#include "model/Model.h"

#include "foundation/SubscribableHashtable.h"
#include "loading/CmsOptions.h"
#include "model/Upward.h"
#include "model/condition/ConditionManager.h"
#include "model/content/CollectionType.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/DecalType.h"
#include "model/content/DooberType.h"
#include "model/content/LevelGraduationCodec.h"
#include "model/content/LocaleType.h"
#include "model/content/LocalizationModel.h"
#include "model/content/Location.h"
#include "model/content/MinigameType.h"
#include "model/content/ParticlesType.h"
#include "model/content/QuestDiscoveryType.h"
#include "model/content/QuestType.h"
#include "model/content/SaleType.h"
#include "model/player/BuildingStaff.h"
#include "model/player/MonetizationModel.h"
#include "model/player/PlaceModel.h"
#include "model/player/PlayerBuckets.h"
#include "model/player/PlayerSaleModel.h"
#include "model/player/RWTSelf.h"
#include "model/player/WorldModel.h"

namespace mirel::model {

namespace {

// Gives the accessors a plain reference to a lent part. When nothing was lent it throws
// std::logic_error instead of dereferencing a null pointer; for allyList() the message begins "the
// model has no list of allies".
template <class T>
T& lentPart(const LentPart<T>& part, std::string_view name) {
    if (!part.object)
        throw std::logic_error(fmt::format("the model has no {}: nothing above it lent one", name));
    return *part.object;
}

// Skips a part that was not lent, where lentPart() would throw. A model with nothing above it can
// therefore start, and fails only when such a part is first asked for.
template <class T>
void startLentPart(const LentPart<T>& part) {
    // `tracked` is a raw pointer to the object that the shared_ptr beside it keeps alive, so it is
    // valid as long as that part is held.
    if (part.tracked)
        Factory::start(part.tracked);
}

} // namespace

// Members are built in the order they are declared and destroyed in reverse, so moving a line here
// changes both. The whole struct is built before `_parts` is set, which means that no constructor
// or initialiser in it may reach another part through the model's accessors.
struct Model::Parts {
    PlayerData playerData;
    iso::WorldModel worldModel;
    iso::PlaceModel placeModel;
    game::PlayerSaleModel saleModel;
    PlayerBuckets playerBuckets;
    // The hook is asked once, at this point of the construction. It must have been lent before the
    // model is created: one lent later leaves this member empty, and buildableManager() then
    // throws.
    LentPart<iso::BuildableManager> buildableManager = Upward::buildBuildableManager();
    ConditionManager conditionManager;
    LentPart<game::AlliesList> allyList = Upward::buildAllyList();
    game::RWTSelf rwtSelf;
    game::BuildingStaff buildingStaff;
    MonetizationModel monitization;
    LentPart<services::PerformanceBITracking> performance = Upward::buildPerformanceTracking();
    loading::CmsOptions cmsOptions;
    game::LocalizationModel localization;
    SubscribableHashtable gameState;
    LevelGraduationCodec levelGraduationCodec;
    PlayerScalarCodec playerScalarCodec;
    ActionCodec actionCodec;
    game::SequenceCodec sequenceCodec;
    StringList stringList;
    game::QuestCodec questCodec;
    game::QuestStepCodec questStepCodec;
    BuildableCodec buildableCodec;
    SequenceStepCodec sequenceStepCodec;
    game::BuildableLimitCodec buildableLimitCodec;
    game::CollectionCodec collectionCodex;
    game::ConsumableCodex consumableCodec;
    NoticeCodec noticeCodec;
    TabCodec tabCodec;
    ConstantCodec constantCodec;
    EquipableCodec equipableCodec;
    game::ToonDefinitionCodec charDefinition;
    game::DooberCodec dooberCodec;
    game::LocationCodec locationCodec;
    game::SaleCodec saleCodec;
    game::QuestDiscoveryCodec questDiscoveryCodec;
    game::QuestLineCodec questLineCodec;
    game::DecalCodec decalCodec;
    game::ParticlesCodec particlesCodec;
    game::ParticlesListCodec particlesListCodec;
    game::LocalizationCodec localizationCodec;
    game::MinigameCodec minigameCodec;
    StaffingCodec staffingCodec;
};

Model::Model() : _parts(std::make_unique<Parts>()) {}

// Defaulted here and not in the header, because unique_ptr can delete Parts only where the struct
// is complete.
Model::~Model() = default;

// Starts these parts in a fixed order, the player's data first. By now `_parts` is set, so a
// starting part may use the model's accessors, which its constructor could not.
void Model::startParts() {
    Factory::start(&playerData());
    Factory::start(&worldModel());
    Factory::start(&placeModel());
    Factory::start(&saleModel());
    // Passed as lent parts and not through buildableManager() and performance(), which throw when
    // nothing was lent.
    startLentPart(_parts->buildableManager);
    startLentPart(_parts->performance);
    Factory::start(&localization());
}

// Ties each table name to the codec that takes its rows. The codecs live in Parts, as long as the
// model itself, which is what setCastingRule() asks. The order counts, since getItemCodec()
// prefers the table registered first: a uid defined in both Quest and Buildable is answered by
// questCodec().
void Model::registerOwnTables() {
    setCastingRule("LevelGraduation", levelGraduationCodec());
    setCastingRule("PlayerScalar", playerScalarCodec());
    setCastingRule("Action", actionCodec());
    setCastingRule("Sequence", sequenceCodec());
    setCastingRule("Strings", stringList());
    setCastingRule("Quest", questCodec());
    setCastingRule("Condition", questStepCodec());
    setCastingRule("Buildable", buildableCodec());
    setCastingRule("SequenceStep", sequenceStepCodec());
    setCastingRule("BuildableLimit", buildableLimitCodec());
    // The hook answers null when there is no sound. The table is then left out, as
    // setCastingRule() needs a codec to refer to.
    if (auto* soundFiles = Upward::soundFiles())
        setCastingRule("SoundFile", *soundFiles);
    setCastingRule("Collection", collectionCodex());
    // Collection items and consumables share one codec, so a lookup in consumableCodec() covers
    // the rows of both tables.
    setCastingRule("CollectionItem", consumableCodec());
    setCastingRule("Consumable", consumableCodec());
    setCastingRule("Notice", noticeCodec());
    setCastingRule("Tab", tabCodec());
    setCastingRule("Constant", constantCodec());
    setCastingRule("Equipables", equipableCodec());
    setCastingRule("CharacterDefinition", charDefinition());
    setCastingRule("Doober", dooberCodec());
    setCastingRule("Location", locationCodec());
    setCastingRule("Sale", saleCodec());
    setCastingRule("QuestDiscovery", questDiscoveryCodec());
    setCastingRule("QuestLine", questLineCodec());
    setCastingRule("Decal", decalCodec());
    setCastingRule("Particles", particlesCodec());
    setCastingRule("ParticlesList", particlesListCodec());
    setCastingRule("Languages", localizationCodec());
    setCastingRule("StaffingType", staffingCodec());
}

// Adds these codecs to the scalar codec as sub-groups, because the player's scalars are also keyed
// by the uids of content rows. For instance, QuestConditionHandler sets a scalar whose uid is that
// of a quest.
void Model::includeOwnablesInScalars() {
    playerScalarCodec().includeSubGroup(questCodec());
    playerScalarCodec().includeSubGroup(buildableCodec());
    // Takes in the rows of CollectionItem too, as they go to the same codec.
    playerScalarCodec().includeSubGroup(consumableCodec());
    playerScalarCodec().includeSubGroup(noticeCodec());
}

PlayerData& Model::playerData() {
    return _parts->playerData;
}

iso::WorldModel& Model::worldModel() {
    return _parts->worldModel;
}

iso::PlaceModel& Model::placeModel() {
    return _parts->placeModel;
}

game::PlayerSaleModel& Model::saleModel() {
    return _parts->saleModel;
}

PlayerBuckets& Model::playerBuckets() {
    return _parts->playerBuckets;
}

// Throws when nothing was lent, unlike the accessors of parts that Parts holds by value.
iso::BuildableManager& Model::buildableManager() {
    return lentPart(_parts->buildableManager, "buildable manager");
}

ConditionManager& Model::conditionManager() {
    return _parts->conditionManager;
}

game::AlliesList& Model::allyList() {
    return lentPart(_parts->allyList, "list of allies");
}

game::RWTSelf& Model::rwtSelf() {
    return _parts->rwtSelf;
}

game::BuildingStaff& Model::buildingStaff() {
    return _parts->buildingStaff;
}

MonetizationModel& Model::monitization() {
    return _parts->monitization;
}

services::PerformanceBITracking& Model::performance() {
    return lentPart(_parts->performance, "performance tracking");
}

loading::CmsOptions& Model::cmsOptions() {
    return _parts->cmsOptions;
}

game::LocalizationModel& Model::localization() {
    return _parts->localization;
}

SubscribableHashtable& Model::gameState() {
    return _parts->gameState;
}

LevelGraduationCodec& Model::levelGraduationCodec() {
    return _parts->levelGraduationCodec;
}

PlayerScalarCodec& Model::playerScalarCodec() {
    return _parts->playerScalarCodec;
}

ActionCodec& Model::actionCodec() {
    return _parts->actionCodec;
}

game::SequenceCodec& Model::sequenceCodec() {
    return _parts->sequenceCodec;
}

StringList& Model::stringList() {
    return _parts->stringList;
}

game::QuestCodec& Model::questCodec() {
    return _parts->questCodec;
}

game::QuestStepCodec& Model::questStepCodec() {
    return _parts->questStepCodec;
}

BuildableCodec& Model::buildableCodec() {
    return _parts->buildableCodec;
}

SequenceStepCodec& Model::sequenceStepCodec() {
    return _parts->sequenceStepCodec;
}

game::BuildableLimitCodec& Model::buildableLimitCodec() {
    return _parts->buildableLimitCodec;
}

// Not kept in Parts: each call goes to the hook, so the sound manager has no place in the order in
// which the parts are built, started and destroyed.
sound::SoundManager& Model::soundManager() {
    return Upward::soundManager();
}

game::CollectionCodec& Model::collectionCodex() {
    return _parts->collectionCodex;
}

game::ConsumableCodex& Model::consumableCodec() {
    return _parts->consumableCodec;
}

NoticeCodec& Model::noticeCodec() {
    return _parts->noticeCodec;
}

TabCodec& Model::tabCodec() {
    return _parts->tabCodec;
}

ConstantCodec& Model::constantCodec() {
    return _parts->constantCodec;
}

EquipableCodec& Model::equipableCodec() {
    return _parts->equipableCodec;
}

game::ToonDefinitionCodec& Model::charDefinition() {
    return _parts->charDefinition;
}

game::DooberCodec& Model::dooberCodec() {
    return _parts->dooberCodec;
}

game::LocationCodec& Model::locationCodec() {
    return _parts->locationCodec;
}

game::SaleCodec& Model::saleCodec() {
    return _parts->saleCodec;
}

game::QuestDiscoveryCodec& Model::questDiscoveryCodec() {
    return _parts->questDiscoveryCodec;
}

game::QuestLineCodec& Model::questLineCodec() {
    return _parts->questLineCodec;
}

game::DecalCodec& Model::decalCodec() {
    return _parts->decalCodec;
}

game::ParticlesCodec& Model::particlesCodec() {
    return _parts->particlesCodec;
}

game::ParticlesListCodec& Model::particlesListCodec() {
    return _parts->particlesListCodec;
}

// The codec for the rows of Languages, separate from localization(), which is a part that
// startParts() starts.
game::LocalizationCodec& Model::localizationCodec() {
    return _parts->localizationCodec;
}

game::MinigameCodec& Model::minigameCodec() {
    return _parts->minigameCodec;
}

StaffingCodec& Model::staffingCodec() {
    return _parts->staffingCodec;
}

} // namespace mirel::model
