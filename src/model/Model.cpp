/*
 * Brings up the game's content and then answers for it. Start-up is a chain: the content version
 * is split into fields, the CMS is initialised, its manifest starts the patch loader, and the
 * patches end in COMPLETE or LOAD_FAILED. Events on the way let other modules clear and register
 * their tables. Afterwards the model finds codecs by table or uid and passes on changes of the
 * player's scalars and of the clock, announcing both by events.
 */
#include "model/Model.h"

#include "foundation/Log.h"
#include "foundation/NetParameter.h"
#include "foundation/Properties.h"
#include "loading/CMS.h"
#include "loading/CmsLog.h"
#include "loading/FileManifest.h"
#include "loading/WebConnectionTester.h"
#include "model/Upward.h"
#include "model/content/CoreCodecs.h"
#include "model/content/LocalizationModel.h"
#include "model/content/PatchLoader.h"

#include <cmath>

namespace mirel::model {

namespace {

/// The game of a content version in the older form, which begins with the version number.
constexpr const char* DEFAULT_GAME_CODE = "vezadiri";

} // namespace

void Model::onCreated() {
    registerOwnTables();
    Upward::introduceModel(*this);
    startParts();
    // The listeners are in place before `setDataPath` starts the patches, so neither outcome can
    // be missed.
    PatchLoader::instance().addEventListener(PatchLoader::COMPLETE, this, &Model::onPatchesRead);
    PatchLoader::instance().addEventListener(PatchLoader::FAILED, this, &Model::onPatchesFailed);
}

void Model::setCastingRule(std::string_view table, BaseCodec& codec) {
    // A second rule for a table replaces the first. Only the pointer is kept, so the codec must
    // outlive its entry.
    _castingRules[table] = &codec;
}

BaseCodec* Model::getCastingRule(std::string_view table) const {
    auto* const* codec = _castingRules.find(table);
    return codec ? *codec : nullptr;
}

// A defined row in a table other than strings and constants wins, even over a scalar of that uid.
// Next come the scalars, then the first table with any row for the uid, and null when there is
// none.
BaseCodec* Model::getItemCodec(std::string_view uid) {
    BaseCodec* scalars = &playerScalarCodec();
    BaseCodec* fallback = scalars->contains(uid) ? scalars : nullptr;
    for (const auto& [table, codec] : _castingRules) {
        const auto* row = codec == scalars ? nullptr : codec->findItem(uid);
        if (!row)
            continue;
        // The text "gold" must not stand in for the scalar GOLD, nor must the trace of a mistaken lookup.
        if (row->isDefined && codec != &stringList() && codec != &constantCodec())
            return codec;
        if (!fallback)
            fallback = codec;
    }
    return fallback;
}

void Model::setGameCodeAndAppIDAndVersionAndEnvAndDataPaths(std::string_view contentVersion) {
    noticeCodec().clearData();
    constantCodec().clearData();
    dispatchEvent(CLEAR_DATA);

    auto fields = split(contentVersion, ",");
    // The older form "412,live,base" starts with a number, so two fields go in front and the
    // version lands at index 2, as in the newer form.
    if (toInt(parseInt(fields.front())) != 0)
        fields.insert(fields.begin(), {DEFAULT_GAME_CODE, ""});
    constexpr std::size_t VERSION = 2, ENVIRONMENT = 3, FIRST_PATCH = 4;
    _gameCode = fields.front();
    _env = pieceAt(fields, ENVIRONMENT);
    // The `min` keeps the start within the list when there are fewer than four fields; there are
    // then no patches.
    _patchNames.assign(fields.begin() + std::min(FIRST_PATCH, fields.size()), fields.end());
    // A trailing comma leaves an empty last name, which is no patch.
    if (!_patchNames.empty() && _patchNames.back().empty())
        _patchNames.pop_back();

    Log::info(
        fmt::format("Model _tryInitCMS: version: {} env: {} parameters: ", pieceAt(fields, VERSION), _env));
    // Without a version neither LOCALE is sent nor the CMS started, though GAME_CODE and INIT
    // still go out.
    const bool hasVersion = fields.size() > VERSION;
    if (hasVersion)
        dispatchEvent(LOCALE);
    // Ahead of the manifest, which may answer at once: no patch is read before the modules' tables are known.
    dispatchEvent(GAME_CODE);
    dispatchEvent(INIT);
    if (hasVersion)
        initCMS(userId(), toInt(fields[VERSION]));
}

void Model::initCMS(std::string_view userId, std::int32_t version) {
    auto& options = cmsOptions();
    auto& manifests = loading::CMSManifestController::instance();
    if (isLocalDev) {
        manifests.tryRegisterManifestClasses<loading::BasicFileManifest, loading::BasicFileManifestLoader>(
            options);
        options.rootUri = ".";
    } else {
        manifests.tryRegisterManifestClasses<loading::HashVersionedFileManifest,
                                             loading::CmsApiFileManifestLoader>(options);
    }

    options.codeName = _gameCode;
    options.environment = _env;
    options.userID = userId;
    options.defaultCdnDomain = shell::Properties::instance().setting("cdn_root");
    // Zero leaves the version already in the options as it is.
    if (version != 0)
        options.version = version;
    options.logFactory = [] { return std::make_unique<loading::CMSLoggingWrapper>(); };

    Log::info(fmt::format("CMS init: {}, {}", options.version, options.environment));
    loading::CMS::init(options, {this, &Model::onManifestLoaded});
}

void Model::onManifestLoaded() {
    Log::info("_ c m s R e a d y ( )");
    setDataPath(_patchNames);
}

void Model::setDataPath(Strings patchNames) {
    // Only the exact text "true" turns compression on.
    const bool useGzip = shell::Properties::instance().setting("gzip_enabled") == "true";
    PatchLoader::instance().loadPatches({useGzip, std::move(patchNames)});
}

void Model::onPatchesRead() {
    // Comes before COMPLETE, so its listeners find the ownables among the scalars and the model
    // marked ready. Player data and constants follow the event.
    includeOwnablesInScalars();
    _ready = true;
    Log::info("Client Model Ready");
    dispatchEvent(COMPLETE);
    playerData().modelInitialized();
    applyConstants();
}

void Model::onPatchesFailed() {
    // Of all popups, this is the one that has its art and its texts without any content.
    loading::WebConnectionTester::instance().showLostConnectionPopup("CONNECTION_LOST");
    dispatchEvent(LOAD_FAILED);
}

void Model::applyConstants() {
    Upward::applyConstants(*this);
}

std::string Model::userId() const {
    const auto& parameters = shell::JastrelParameters::instance();
    // PID goes before FBID; "1" serves when neither has a value.
    for (const auto* parameter : {&parameters.PID, &parameters.FBID})
        if (parameter->hasValue())
            return parameter->stringValue();
    return "1";
}

std::string Model::mpProduct() const {
    const auto& product = shell::VindmereParameters::instance().MPPRODUCT;
    return product.hasValue() ? product.stringValue() : "unknowngame";
}

std::string Model::locale() {
    return std::string(localization().locale().code);
}

void Model::setLocale(std::string_view code) {
    // An empty code leaves the present locale in force.
    if (!code.empty())
        localization().setLocale(localization().findLocaleConst(code));
}

void Model::setPlayerScalar(std::string_view uid, double amount) {
    if (uid == "LEVEL")
        playerData().pendingLevelUp = false;
    // NaN is logged, and neither stored nor announced.
    if (std::isnan(amount))
        return Log::error(fmt::format(" amount NaN in setPlayerScalar: {},NaN", uid));
    playerData().setScalar(uid, amount);
    dispatchEvent(PlayerScalarEvent(uid, amount));
}

void Model::setPlayerScalar(std::string_view uidAndAmount) {
    const auto fields = split(uidAndAmount, ",");
    // "GOLD,5" sets GOLD to 5. Without a comma the amount is NaN, so the call ends in the logged
    // error.
    setPlayerScalar(fields[0], fields.size() > 1 ? toNumber(fields[1]) : NOT_A_NUMBER);
}

void Model::addPlayerScalar(std::string_view uid, std::int32_t amount) {
    // The sum is made in double, so 2147483647 + 1 does not overflow before `toInt` gets it. An
    // amount of 0 sends no event.
    if (amount != 0)
        setPlayerScalar(uid, toInt(static_cast<double>(toInt(playerData().getTrueScalar(uid))) + amount));
}

void Model::setZeroTime(double seconds) {
    Log::info("setZeroTime: " + toText(seconds));
    // Keeps the offset from uptime to the given time: 1000 s set at an uptime of 5000 ms gives
    // 995000, and at 6000 ms `time` answers 1001000.
    _zeroTime = seconds * 1000 - platform::Time::uptimeMs();
    dispatchEvent(ZERO_TIME);
}

double Model::time() const {
    return _zeroTime + platform::Time::uptimeMs();
}

} // namespace mirel::model
