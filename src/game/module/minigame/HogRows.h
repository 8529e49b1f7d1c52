#pragma once

#include "base/Events.h"
#include "model/content/StringList.h"

#include <cstdint>
#include <optional>

namespace mirel::game {
struct AllyLeaderboardItem;
}

namespace mirel::game::hog {

/// How far a player's total score has come through the bracket of a mastery schedule that holds it.
struct MasteryProgress {
    std::uint32_t currentProg = 0;
    std::uint32_t targetProg = 0;
    /// From 0 to 1.
    double masteryProgress = 0;
    std::uint32_t pointsNeeded = 0;

    bool operator==(const MasteryProgress&) const = default;
};

/// What the scenes and chapters of the hidden-object game share.
class BaseHogItem : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    const std::string& getUid() const { return uid; }
    std::string getTitle() const { return title->toString(); }
    std::string getDesc() const { return desc->toString(); }
    const Strings& getUnlockRequirement() const { return unlock_requirement; }
    const Strings& getUnlockCost() const { return requirement_unlock_cost; }

    /// Stored in lower case.
    void setIcon(std::string_view fileName);
    /// Empty, with an error in the log, for a row without an icon.
    std::string getIconURN() const;
    const std::string& icon() const { return _icon; }

    /// None without a schedule. The total is the player's scalar of the uid followed by "_totalScore".
    /// A schedule of one threshold is read as starting from 0.
    std::optional<MasteryProgress> getMasteryProgress() const;

    Strings unlock_requirement;
    Strings unlock_cost;
    Strings requirement_unlock_cost;
    std::uint32_t sort_order = 0;
    /// The price of one play, as amounts of scalars.
    Strings cost;
    /// Ascending total-score thresholds separated by single blanks.
    std::string mastery_schedule;
    bool selected = false;
    const model::StringValue* title = model::NO_VALUE;
    const model::StringValue* desc = model::NO_VALUE;
    const model::StringValue* unlock_req_label = model::NO_VALUE;

private:
    std::string _icon;
};

/// A chapter of the chapter map: a group of scenes behind one gate.
class ChapterType : public BaseHogItem {
public:
    static constexpr int LEVEL_LOCKED = 1;
    static constexpr int SCALAR_LOCKED = 2;
    static constexpr int FRIEND_LOCKED = 3;
    static constexpr int PASS = 4;

    const model::ColumnTable& columns() const override;

    const Strings& getRevealRequirement() const { return reveal_requirement; }
    /// PASS once bought or with every requirement met; otherwise what the first unmet requirement asks.
    int gateKeeper() const;

    Strings reveal_requirement;
};

/// A scene: one picture in which items are hidden, played in one of three modes.
class SceneType : public BaseHogItem {
public:
    static constexpr const char* STANDARD_MODE = "STANDARD";
    static constexpr const char* FTD_MODE = "FTD";
    static constexpr const char* BLITZ_MODE = "BLITZ";

    SceneType();
    ~SceneType() override;
    const model::ColumnTable& columns() const override;

    /// Stored in lower case.
    void setSwf(std::string_view name);
    const std::string& swf() const { return _swf; }
    /// The content address of the scene movie; empty, with an error in the log, without a movie name.
    std::string getMovieUrn() const;

    const std::string& sceneClass() const { return scene_class; }
    std::uint32_t numToFind() const { return num_to_find; }
    const std::string& getMode() const { return mode; }
    std::string convertClipNameToUid(std::string_view clipName) const;
    /// The best final score that a play can reach.
    std::uint32_t maxFinalScore() const;

    const std::vector<AllyLeaderboardItem>& leaderboard() const { return *_leaderboard; }
    /// Sends "change" on `eventDispatcher`, even when the list is unchanged.
    void setLeaderboard(std::vector<AllyLeaderboardItem> entries);

    std::uint32_t num_to_find = 100;
    std::string scene_class;
    std::string mode;
    const model::StringValue* complete = model::NO_VALUE;
    Strings reward;
    std::string viral_id;
    ChapterType* chapter = nullptr;
    std::uint32_t base_max_score = 0;
    EventDispatcher eventDispatcher;

private:
    std::string _swf;
    std::unique_ptr<std::vector<AllyLeaderboardItem>> _leaderboard;
};

/// An item that may be hidden in scenes. Its uid is its clip name, "_" and the uid of its scene.
class SceneItemType : public model::BaseItem {
public:
    static constexpr std::uint32_t MAX_DIFFICULTY = 3;

    const model::ColumnTable& columns() const override;

    const std::vector<SceneType*>& getScenes() const { return scenes; }
    const std::string& getUid() const { return uid; }
    /// The uid without its last two "_"-separated parts.
    std::string getClipName() const;
    std::string getMovieUrn() const;
    /// The easy or the hard part of a title "easy_hard", as this play chose; a title of one part either way.
    std::string getTitle() const;
    std::string getDesc() const { return desc->toString(); }
    bool hasHardName() const;
    void setUseHardName(bool hard) { _useHardName = hard; }
    bool usesHardName() const { return _useHardName; }
    std::uint32_t getDifficulty() const { return difficulty; }
    std::uint32_t getMaxDifficulty() const { return MAX_DIFFICULTY; }
    const Strings& getReward() const { return reward; }

    void setIsSelectable(bool selectable) { _selectable = selectable; }
    bool isSelectable() const { return _selectable; }
    bool isFound() const { return _found; }
    void setIsFound(bool found) { _found = found; }

    std::vector<SceneType*> scenes;
    Strings reward;
    std::string swf;
    std::uint32_t difficulty = 0;
    const model::StringValue* title = model::NO_VALUE;
    const model::StringValue* desc = model::NO_VALUE;
    /// One entry a mastery level: a key, "=" and the percentage chance of being placed as the reward item.
    Strings chance;

private:
    bool _selectable = false;
    bool _found = false;
    bool _useHardName = true;
};

/// The table "SCENE". Not the table "Scene" of the rules.
class SceneCodec : public model::Codec<SceneType> {
public:
    SceneType& getSceneType(std::string_view uid) { return getItem(uid); }
    /// Creates nothing.
    SceneType* getScene(std::string_view uid) const { return find(uid); }
    /// Those not tagged "@HIDE".
    std::vector<SceneType*> getScenes() const;
    std::vector<SceneType*> getScenesByChapter(std::string_view chapterUid) const;
};

/// The table "CHAPTER".
class ChapterCodec : public model::Codec<ChapterType> {
public:
    ChapterType& getChapterType(std::string_view uid) { return getItem(uid); }
    ChapterType* getChapter(std::string_view uid) const { return find(uid); }
    std::vector<ChapterType*> getChapters() const;
    std::vector<ChapterType*> getUnlockedChapters() const;
};

/// The table "SCENE_ITEM".
class SceneItemCodec : public model::Codec<SceneItemType> {
public:
    SceneItemType& getSceneItemType(std::string_view uid) { return getItem(uid); }
    SceneItemType* getSceneItem(std::string_view uid) const { return find(uid); }
    /// Every row, in the order of the content. Rows created by a lookup are among them.
    std::vector<SceneItemType*> getSceneItems() const { return getItems(); }
    /// Every item neither selectable nor found.
    void resetSceneItems();
};

} // namespace mirel::game::hog
