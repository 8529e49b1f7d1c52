#pragma once

#include "base/Value.h"
#include "engine/GameTime.h"

namespace mirel::engine {

/// The status codes of a load record.
enum class WorldLoadingErrors {
    CLEAR = 0,
    /// Despite its name, also what a completed load records.
    UNKOWN_ERROR = 1,
    ASSET_ERROR = 6000,
    CRITICAL_ASSET_MISSING = 6404,
};

/// How one world load went, and the session of play after it.
struct LoadHistoryObject {
    static LoadHistoryObject fromValue(const Value& stored);
    Value toValue() const;
    std::string toString() const;

    /// With three significant digits.
    std::string averageFPS() const;

    std::string timestamp;
    /// Minutes west of UTC.
    double timezone = 0;
    std::uint32_t loginTime = 0;
    std::uint32_t worldLoadTime = 0;
    bool loadSucceeded = false;
    std::uint32_t itemsRemaining = 0;
    std::string loadStatus;
    WorldLoadingErrors loadStatusCode = WorldLoadingErrors::CLEAR;
    std::uint32_t clickCount = 0;
    double framesPerSecond = 0;
    std::uint32_t totalSessionLength = 0;
    bool reported = false;
    std::string errorDetails;
};

/// Keeps the records of the last five loads on the device. They are written when a load starts, and when the
/// application is left.
class ClientLoadRecord : public Tracked, public Singleton<ClientLoadRecord> {
public:
    /// Ends the previous session, and starts one that `record` describes.
    void newLoadHistory(std::shared_ptr<LoadHistoryObject> record);
    void endSession();

    /// The current record; an empty one before the first load.
    const LoadHistoryObject& loadHistory() const { return *_loadHistory; }
    WorldLoadingErrors getHistoryErrorCode() const { return _loadHistory->loadStatusCode; }
    void setFailureCode(WorldLoadingErrors code);
    void updateClickCount() { ++_loadHistory->clickCount; }

    /// All the records as text, oldest first.
    std::string getHistory() const;

private:
    friend class mirel::Factory;
    ClientLoadRecord() = default;
    void onCreated() override;

    void takeSnapshot();
    void takeSnapshotIn(Millis delay);
    void store();

    bool _sessionActive = false;
    std::shared_ptr<LoadHistoryObject> _loadHistory = std::make_shared<LoadHistoryObject>();
    GameTime::Handle _nextWrite;
    std::vector<std::shared_ptr<LoadHistoryObject>> _history;
};

} // namespace mirel::engine
