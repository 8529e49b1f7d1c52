#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "model/content/ConstantCodec.h"
#include "model/content/PlayerScalarItemType.h"
#include "model/content/StringList.h"
#include "model/player/PlayerData.h"

namespace mirel {
class SubscribableHashtable;
namespace game {
class AlliesList;
class BuildableLimitCodec;
class BuildingStaff;
class CollectionCodec;
class ConsumableCodex;
class DecalCodec;
class DooberCodec;
class LocalizationCodec;
class LocalizationModel;
class LocationCodec;
class MinigameCodec;
class ParticlesCodec;
class ParticlesListCodec;
class PlayerSaleModel;
class QuestCodec;
class QuestDiscoveryCodec;
class QuestLineCodec;
class QuestStepCodec;
class RWTSelf;
class SaleCodec;
class SequenceCodec;
class ToonDefinitionCodec;
} // namespace game
namespace iso {
class BuildableManager;
class PlaceModel;
class WorldModel;
} // namespace iso
namespace loading {
struct CmsOptions;
} // namespace loading
namespace services {
class PerformanceBITracking;
} // namespace services
namespace sound {
class SoundManager;
} // namespace sound
} // namespace mirel

namespace mirel::model {

class ActionCodec;
class BuildableCodec;
class ConditionManager;
class EquipableCodec;
class LevelGraduationCodec;
class MonetizationModel;
class NoticeCodec;
class PlayerBuckets;
class SequenceStepCodec;
class StaffingCodec;
class TabCodec;

/// The client's registry of game content and of the state that many modules share.
///
/// Whoever may start before the content is in tests ready() and otherwise waits for COMPLETE.
class Model : public EventDispatcher, public Singleton<Model> {
public:
    /// New content is about to load; notices and constants have been emptied.
    static constexpr std::string_view CLEAR_DATA = "clearData";
    /// The game code is known: modules register their tables now.
    static constexpr std::string_view INIT = "init";
    /// A set of patches has been read. Sent again for every string table.
    static constexpr std::string_view COMPLETE = "complete";
    /// A set of patches could not be had, and the player has been told.
    static constexpr std::string_view LOAD_FAILED = "loadFailed";
    /// The content's version is known, and with it the player's locale, `locale()`.
    static constexpr std::string_view LOCALE = "locale";
    /// The game code of the content is known, `gameCode()`; sent just before INIT.
    static constexpr std::string_view GAME_CODE = "gameCode";
    /// The server's clock is known: `getZeroTime()`.
    static constexpr std::string_view ZERO_TIME = "zeroTime";
    /// A scalar's new amount, which may stand for a notice or a cutscene: a `PlayerScalarEvent`.
    static constexpr std::string_view PLAYER_SCALAR = "playerScalar";

    ~Model() override;

    PlayerData& playerData();
    iso::WorldModel& worldModel();
    iso::PlaceModel& placeModel();
    game::PlayerSaleModel& saleModel();
    PlayerBuckets& playerBuckets();
    iso::BuildableManager& buildableManager();
    ConditionManager& conditionManager();
    game::AlliesList& allyList();
    game::RWTSelf& rwtSelf();
    game::BuildingStaff& buildingStaff();
    MonetizationModel& monitization();
    services::PerformanceBITracking& performance();
    loading::CmsOptions& cmsOptions();
    game::LocalizationModel& localization();
    SubscribableHashtable& gameState();

    LevelGraduationCodec& levelGraduationCodec();
    PlayerScalarCodec& playerScalarCodec();
    ActionCodec& actionCodec();
    game::SequenceCodec& sequenceCodec();
    StringList& stringList();
    game::QuestCodec& questCodec();
    game::QuestStepCodec& questStepCodec();
    BuildableCodec& buildableCodec();
    SequenceStepCodec& sequenceStepCodec();
    game::BuildableLimitCodec& buildableLimitCodec();
    sound::SoundManager& soundManager();
    game::CollectionCodec& collectionCodex();
    game::ConsumableCodex& consumableCodec();
    NoticeCodec& noticeCodec();
    TabCodec& tabCodec();
    ConstantCodec& constantCodec();
    EquipableCodec& equipableCodec();
    game::ToonDefinitionCodec& charDefinition();
    game::DooberCodec& dooberCodec();
    game::LocationCodec& locationCodec();
    game::SaleCodec& saleCodec();
    game::QuestDiscoveryCodec& questDiscoveryCodec();
    game::QuestLineCodec& questLineCodec();
    game::DecalCodec& decalCodec();
    game::ParticlesCodec& particlesCodec();
    game::ParticlesListCodec& particlesListCodec();
    game::LocalizationCodec& localizationCodec();
    game::MinigameCodec& minigameCodec();
    StaffingCodec& staffingCodec();

    /// Routes a table's rows to `codec`, which must live as long as the model is in use.
    void setCastingRule(std::string_view table, BaseCodec& codec);
    BaseCodec* getCastingRule(std::string_view table) const;
    /// The table that a uid belongs to, or null. Tables that define the uid come first, in the order of their
    /// registration; then the scalar table; last strings, constants and rows that only a lookup has made.
    BaseCodec* getItemCodec(std::string_view uid);

    /// Starts loading content from "gameCode,appId,version,environment,patch,patch,...".
    void setGameCodeAndAppIDAndVersionAndEnvAndDataPaths(std::string_view contentVersion);
    /// Loads the content manifest, then the patches. Version 0 is the latest.
    void initCMS(std::string_view userId, std::int32_t version = 0);
    /// Loads these patches and reads them in this order.
    void setDataPath(Strings patchNames);
    bool ready() const { return _ready; }
    void resetModel() { _ready = false; }

    const std::string& gameCode() const { return _gameCode; }
    const std::string& env() const { return _env; }
    std::string userId() const;
    std::string mpProduct() const;
    /// The code of the current locale, such as "en_US".
    std::string locale();
    void setLocale(std::string_view code);

    /// Sets a scalar and shows the notice or cutscene that it may stand for.
    void setPlayerScalar(std::string_view uid, double amount);
    /// The same from "uid,amount".
    void setPlayerScalar(std::string_view uidAndAmount);
    void addPlayerScalar(std::string_view uid, std::int32_t amount);

    /// Aligns time() with the server's clock, which reads `seconds` since the epoch now.
    void setZeroTime(double seconds);
    /// The server time at which the application started; NaN until it is set.
    double getZeroTime() const { return _zeroTime; }
    /// The server's time in milliseconds since the epoch; NaN until the zero time is set.
    double time() const;

    /// Content comes from plain local files.
    bool isLocalDev = false;

private:
    friend class mirel::Factory;
    struct Parts;

    Model();
    void onCreated() override;
    void startParts();
    void registerOwnTables();
    void includeOwnablesInScalars();
    void onManifestLoaded();
    void onPatchesRead();
    void onPatchesFailed();
    void applyConstants();

    std::unique_ptr<Parts> _parts;
    OrderedMap<BaseCodec*> _castingRules;
    std::string _gameCode;
    std::string _env;
    Strings _patchNames;
    bool _ready = false;
    double _zeroTime = NOT_A_NUMBER;
};

/// A scalar of the player and its new amount, as `Model::PLAYER_SCALAR` tells them.
class PlayerScalarEvent : public Event {
public:
    PlayerScalarEvent(std::string_view uid, double amount)
        : Event(Model::PLAYER_SCALAR), uid(uid), amount(amount) {}

    std::string uid;
    double amount;
};

/// Short for the most wanted part of the model.
inline PlayerData& player() {
    return Model::instance().playerData();
}

} // namespace mirel::model
