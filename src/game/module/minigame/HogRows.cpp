/*
 * Binds the content columns of hidden-object scenes, chapters and items to their fields, and
 * computes what depends on the player: mastery progress, chapter locks and the score ceiling of a
 * scene. Player state is read from the scalar storage at each call and not kept in the rows, so
 * the answers follow the player's current scalars. The codecs at the end filter their tables into
 * lists of row pointers.
 */
#include "game/module/minigame/HogRows.h"

#include "foundation/Log.h"
#include "game/module/social/AllyLeaderboardItem.h"
#include "loading/CMS.h"
#include "model/content/ColumnTable.h"
#include "model/player/IStoreScalars.h"
#include "shell/FrontController.h"

#include <algorithm>

namespace mirel::game::hog {

namespace {

double playerScalar(const std::string& uid) {
    return shell::FrontController::instance().scalarStorage().getScalar(uid);
}

template <class Row>
std::vector<Row*> shown(std::vector<Row*> rows) {
    // Works on its own copy of the pointer list, so the codec's table keeps its hidden rows.
    std::erase_if(rows, [](const Row* row) { return row->hasTag("@HIDE"); });
    return rows;
}

/// The difference of two unsigned amounts, 0 where it would fall below.
std::uint32_t above(std::uint32_t value, std::uint32_t floor) {
    return value > floor ? value - floor : 0;
}

} // namespace

const model::ColumnTable& BaseHogItem::columns() const {
    // Built once, on the first call, and shared by all rows. The parent's columns are fetched by a
    // qualified call, since a virtual one would come back to the override that is still building
    // its table. The "icon" column goes through its setter, which lower-cases the name.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"unlock_requirement", &BaseHogItem::unlock_requirement},
                                              {"unlock_cost", &BaseHogItem::unlock_cost},
                                              {"requirement_unlock_cost", &BaseHogItem::requirement_unlock_cost},
                                              {"icon", &BaseHogItem::setIcon},
                                              {"sort_order", &BaseHogItem::sort_order},
                                              {"cost", &BaseHogItem::cost},
                                              {"mastery_schedule", &BaseHogItem::mastery_schedule},
                                              {"selected", &BaseHogItem::selected},
                                              {"title", &BaseHogItem::title},
                                              {"desc", &BaseHogItem::desc},
                                              {"unlock_req_label", &BaseHogItem::unlock_req_label},
                                          }};
    return table;
}

void BaseHogItem::setIcon(std::string_view fileName) {
    _icon = toLower(fileName);
}

std::string BaseHogItem::getIconURN() const {
    if (_icon.empty()) {
        Log::error("null iconURL for PlayerScalarItem : " + uid);
        return {};
    }
    return model::iconUri(_icon);
}

// Finds the bracket of two neighbouring thresholds around the total and measures inside it. With
// the schedule "0 100 300" and a total of 150, the bracket is 100 to 300: currentProg is 50,
// targetProg 200, pointsNeeded 150 and masteryProgress 0.25.
std::optional<MasteryProgress> BaseHogItem::getMasteryProgress() const {
    if (mastery_schedule.empty())
        return std::nullopt;
    std::vector<std::uint32_t> thresholds;
    for (const auto& piece : split(mastery_schedule, " "))
        thresholds.push_back(toUint(toNumber(piece)));
    // A bracket needs two ends, and the clamp below needs at least two thresholds for its upper
    // bound not to fall under its lower one. "500" becomes 0 and 500.
    if (thresholds.size() < 2)
        thresholds.insert(thresholds.begin(), 0);

    const std::uint32_t total = toUint(playerScalar(uid + "_totalScore"));
    std::size_t i = 0;
    // Afterwards i is the index of the first threshold not yet reached, or the size when all are
    // reached.
    while (i < thresholds.size() && total != 0 && total >= thresholds[i])
        ++i;
    // Keeps both i - 1 and i valid. A total below the first threshold uses the first bracket, and
    // one past the last stays in the last. For "0 100 300" and a total of 400, currentProg is 300
    // of 200, while masteryProgress is capped at 1 and pointsNeeded is 0.
    i = std::clamp<std::size_t>(i, 1, thresholds.size() - 1);

    MasteryProgress progress;
    progress.currentProg = above(total, thresholds[i - 1]);
    progress.targetProg = above(thresholds[i], thresholds[i - 1]);
    progress.pointsNeeded = above(thresholds[i], total);
    // A flat bracket is one that the total has already filled.
    progress.masteryProgress =
        progress.targetProg == 0 ? 1 : std::min(1.0, double(progress.currentProg) / progress.targetProg);
    return progress;
}

const model::ColumnTable& ChapterType::columns() const {
    static const model::ColumnTable table{BaseHogItem::columns(),
                                          {
                                              {"reveal_requirement", &ChapterType::reveal_requirement},
                                          }};
    return table;
}

int ChapterType::gateKeeper() const {
    // A purchase outranks the requirements, so a bought chapter passes even when some are unmet.
    if (playerScalar(uid + "_hogPurchase") > 0 || unlock_requirement.empty())
        return PASS;
    const auto& scalars = shell::FrontController::instance().scalarStorage();
    for (const auto& requirement : unlock_requirement) {
        if (scalars.has(requirement).result)
            continue;
        // A requirement such as "5*LEVEL" carries its scalar after the star, which picks the kind
        // of lock. One without a star can only be reported as SCALAR_LOCKED.
        if (!contains(requirement, "*"))
            return SCALAR_LOCKED;
        const std::string scalar = after(requirement, "*");
        if (scalar == "LEVEL")
            return LEVEL_LOCKED;
        if (scalar == "SNS_NEIGHBOR_COUNT")
            return FRIEND_LOCKED;
        return SCALAR_LOCKED;
    }
    return PASS;
}

// Constructor and destructor are defined here because the header only forward-declares
// AllyLeaderboardItem, and creating or destroying the vector needs the complete type.
SceneType::SceneType() : _leaderboard(std::make_unique<std::vector<AllyLeaderboardItem>>()) {}
SceneType::~SceneType() = default;

const model::ColumnTable& SceneType::columns() const {
    static const model::ColumnTable table{BaseHogItem::columns(),
                                          {
                                              {"num_to_find", &SceneType::num_to_find},
                                              {"scene_class", &SceneType::scene_class},
                                              {"mode", &SceneType::mode},
                                              {"complete", &SceneType::complete},
                                              {"reward", &SceneType::reward},
                                              {"viral_id", &SceneType::viral_id},
                                              {"chapter", &SceneType::chapter},
                                              {"base_max_score", &SceneType::base_max_score},
                                              {"swf", &SceneType::setSwf},
                                          }};
    return table;
}

void SceneType::setSwf(std::string_view name) {
    _swf = toLower(name);
}

std::string SceneType::getMovieUrn() const {
    if (_swf.empty()) {
        Log::error("null _swfUrn for SceneType : " + uid);
        return {};
    }
    return loading::CMS::getFileUri("scenes/" + _swf);
}

// For scene "attic_1" the clip "lamp" gives "lamp_attic_1", the form of uid that
// SceneItemType::getClipName takes apart.
std::string SceneType::convertClipNameToUid(std::string_view clipName) const {
    return std::string(clipName) + "_" + uid;
}

// Adds the base score b, ten times its floored 30 percent, its floored half, and a sum growing
// with each of the n finds: k * (1 + 2 + ... + n). For b = 1000 and n = 10, k is 50, giving 1000 +
// 3000 + 500 + 2750 = 7250.
std::uint32_t SceneType::maxFinalScore() const {
    const std::uint32_t b = base_max_score;
    const std::uint32_t n = num_to_find;
    // Without items to find there is nothing to divide by, and the growing sum is 0.
    const std::uint32_t k = n == 0 ? 0 : toUint(std::floor(double(b) / n / 2));
    return b + toUint(std::floor(0.3 * b)) * 10 + toUint(std::floor(0.5 * b)) + k * n * (n + 1) / 2;
}

// The new entries are in place before the event goes out, so a listener that reads leaderboard()
// sees them. The vector object stays the same, so a reference to it shows the new list, but
// iterators into the old entries no longer hold.
void SceneType::setLeaderboard(std::vector<AllyLeaderboardItem> entries) {
    *_leaderboard = std::move(entries);
    eventDispatcher.dispatchEvent(Event(Event::CHANGE));
}

const model::ColumnTable& SceneItemType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"scenes", &SceneItemType::scenes},
                                              {"reward", &SceneItemType::reward},
                                              {"swf", &SceneItemType::swf},
                                              {"difficulty", &SceneItemType::difficulty},
                                              {"title", &SceneItemType::title},
                                              {"desc", &SceneItemType::desc},
                                              {"chance", &SceneItemType::chance},
                                          }};
    return table;
}

// Drops two parts because the scene's uid is expected to hold one "_" itself: "lamp_attic_1" gives
// "lamp". A uid of two parts or fewer gives an empty name.
std::string SceneItemType::getClipName() const {
    Strings parts = split(uid, "_");
    parts.resize(parts.size() > 2 ? parts.size() - 2 : 0);
    return join(parts, "_");
}

// Lower-cased here on reading, as this column is stored as written. An item without a movie is no
// error and logs nothing.
std::string SceneItemType::getMovieUrn() const {
    return swf.empty() ? std::string() : loading::CMS::getFileUri("scenes/" + toLower(swf));
}

std::string SceneItemType::getTitle() const {
    const Strings parts = split(title->toString(), "_");
    // For the title "lamp_lantern" the hard name is "lantern" and the easy one "lamp".
    return _useHardName && parts.size() >= 2 ? parts[1] : parts[0];
}

bool SceneItemType::hasHardName() const {
    return split(title->toString(), "_").size() == 2;
}

std::vector<SceneType*> SceneCodec::getScenes() const {
    return shown(getItems());
}

std::vector<SceneType*> SceneCodec::getScenesByChapter(std::string_view chapterUid) const {
    auto scenes = getScenes();
    // A scene may have no chapter, so the pointer is tested before its uid is compared. Hidden
    // scenes are already gone.
    std::erase_if(scenes, [&](const SceneType* scene) { return !scene->chapter || scene->chapter->uid != chapterUid; });
    return scenes;
}

std::vector<ChapterType*> ChapterCodec::getChapters() const {
    return shown(getItems());
}

std::vector<ChapterType*> ChapterCodec::getUnlockedChapters() const {
    auto chapters = getChapters();
    // Each call runs the gates again, so a chapter appears once its requirements are met or it is
    // bought.
    std::erase_if(chapters, [](const ChapterType* chapter) { return chapter->gateKeeper() != ChapterType::PASS; });
    return chapters;
}

void SceneItemCodec::resetSceneItems() {
    // Goes over every row of the table, and leaves the choice between easy and hard name as it
    // was.
    for (auto* item : getItems()) {
        item->setIsSelectable(false);
        item->setIsFound(false);
    }
}

} // namespace mirel::game::hog
