#pragma once

/// The fixed values on which stored records, replies, the client and the content agree.
namespace mirel::localserver::GameConstants {

// The `state` of a placed buildable.
inline constexpr int BUILDABLE_STATE_WAIT = 0;    ///< Until `endWaitStateTime`.
inline constexpr int BUILDABLE_STATE_READY = 1;   ///< The next action can start.
inline constexpr int BUILDABLE_STATE_BUSY = 2;    ///< Until `endActionStateTime`.
inline constexpr int BUILDABLE_STATE_COLLECT = 3; ///< The output waits to be collected.
inline constexpr int BUILDABLE_STATE_PAUSE = 4;   ///< With `timeRemaining` left.

// The value of the scalar named by a quest's uid.
inline constexpr double QUEST_STATE_ACTIVE = 1;
inline constexpr double QUEST_STATE_COMPLETE = 4;
inline constexpr double QUEST_STATE_COLLECTED = 5;

/// Follows the uid of a timed quest or quest line to name the scalar with its end time, in epoch seconds.
inline constexpr const char* QUEST_TIME_END_APPEND = "_endTime";
/// The end time that marks a timed quest as skipped.
inline constexpr int ENDTIME_SKIPPED_OR_DECLINED = 1;

// The events that a quest condition can count.
inline constexpr const char* BUILDING = "BUILDING";
inline constexpr const char* BUILDING_PLACE = "BUILDING_PLACE";
inline constexpr const char* BUILDING_BOOST = "BUILDING_BOOST";
inline constexpr const char* USE = "USE";
inline constexpr const char* USE_END = "USE_END";
inline constexpr const char* SEQ_END = "SEQ_END";
inline constexpr const char* CRAFT = "CRAFT";
inline constexpr const char* ACTION = "ACTION";

// The items of a `CommandContext`.
inline constexpr const char* STORAGE_API_CALL = "API_CALL";
inline constexpr const char* STORAGE_PLAYER = "PLAYER";
inline constexpr const char* STORAGE_SECRET = "SECRET";
inline constexpr const char* STORAGE_PLACE_ID = "PLACE_ID";
inline constexpr const char* STORAGE_CONDITIONS = "CONDITIONS";
inline constexpr const char* STORAGE_RESULT = "RESULT";
inline constexpr const char* STORAGE_PLACE = "PLACE";

// Tags of a buildable type.
inline constexpr const char* TAG_STORE_SELL = "@ATTRIB_STORESELL";
inline constexpr const char* TAG_STORE = "@ATTR_STORE";
inline constexpr const char* TAG_SELL = "@ATTR_SELL";
inline constexpr const char* TAG_MOVE_ROTATE = "@ATTRIB_MOVEROTATE";

inline constexpr const char* IN_APP_PURCHASE_MODEL_KEY = "in_app_purchase_model";
/// The client storage entry with the place to open at the next start.
inline constexpr const char* PERSISTED_GOTO = "_PERSISTED_GOTO";

inline constexpr double ZERO = 0;
inline constexpr double ONE = 1;

} // namespace mirel::localserver::GameConstants

/// Rows of the content's Rules table that the local server reads.
namespace mirel::localserver::GameRules {

/// Maps a place id to the path of its default layout.
inline constexpr const char* PLAYER_PLACES = "player_places";

} // namespace mirel::localserver::GameRules
