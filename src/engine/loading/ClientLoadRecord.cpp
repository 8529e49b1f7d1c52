/*
 * Keeps a short history of world loads in local storage. It is read on creation, and
 * newLoadHistory closes the running session, adds the new record and writes the list. While a
 * session is active, a timer calls takeSnapshot, which refreshes the current record in memory and
 * sets the timer again. That record is shared with the history list, so later changes to it are
 * part of the next store without being copied.
 */
#include "engine/loading/ClientLoadRecord.h"

#include "engine/display/LayerManager.h"
#include "engine/input/UserInput.h"
#include "engine/utility/FPSCounter.h"
#include "foundation/Log.h"
#include "platform/Application.h"
#include "platform/LocalStorage.h"

#include <fmt/format.h>

namespace mirel::engine {
namespace {

constexpr std::string_view STORE = "loadHistory";
constexpr std::string_view HISTORY = "history";
constexpr std::size_t MAX_RECORDS = 5;

} // namespace

// The keys must match those in toValue, or stored values are lost on reading. The frame rate goes
// by "averageFPS" in both, unlike its field.
LoadHistoryObject LoadHistoryObject::fromValue(const Value& stored) {
    return {
        .timestamp = stored["timestamp"].toText(),
        .timezone = stored["timezone"].toNumber(),
        .loginTime = stored["loginTime"].toUint(),
        .worldLoadTime = stored["worldLoadTime"].toUint(),
        .loadSucceeded = stored["loadSucceeded"].truthy(),
        .itemsRemaining = stored["itemsRemaining"].toUint(),
        .loadStatus = stored["loadStatus"].toText(),
        .loadStatusCode = static_cast<WorldLoadingErrors>(stored["loadStatusCode"].toInt()),
        .clickCount = stored["clickCount"].toUint(),
        .framesPerSecond = stored["averageFPS"].toNumber(),
        .totalSessionLength = stored["totalSessionLength"].toUint(),
        .reported = stored["reported"].truthy(),
        .errorDetails = stored["errorDetails"].toText(),
    };
}

Value LoadHistoryObject::toValue() const {
    return Value::map({
        {"timestamp", timestamp},
        {"timezone", timezone},
        {"loginTime", loginTime},
        {"worldLoadTime", worldLoadTime},
        {"loadSucceeded", loadSucceeded},
        {"itemsRemaining", itemsRemaining},
        {"loadStatus", loadStatus},
        {"loadStatusCode", static_cast<int>(loadStatusCode)},
        {"clickCount", clickCount},
        {"averageFPS", framesPerSecond},
        {"totalSessionLength", totalSessionLength},
        {"reported", reported},
        {"errorDetails", errorDetails},
    });
}

// A success shows its time alone, such as "world loaded in 1200ms". Otherwise the status text and
// code lead, the code as a number such as #6404, with the details on the next line.
std::string LoadHistoryObject::toString() const {
    const auto outcome =
        loadSucceeded ? fmt::format("world loaded in {}ms", worldLoadTime)
                      : fmt::format("{} #{}\n{}", loadStatus, static_cast<int>(loadStatusCode), errorDetails);
    return fmt::format("{}\n attempted to access @ {} with playclient\n fps: {} clicks: {} totalTime: {}\n",
                       outcome, timestamp, averageFPS(), clickCount, totalSessionLength);
}

std::string LoadHistoryObject::averageFPS() const {
    return FPSCounter::formatRate(framesPerSecond);
}

void ClientLoadRecord::onCreated() {
    // A failed read is replaced by an empty value, so it does not stop the creation.
    const auto stored = platform::LocalStorage::read(STORE).valueOr({});
    for (const auto& record : stored[HISTORY].items())
        _history.push_back(std::make_shared<LoadHistoryObject>(LoadHistoryObject::fromValue(record)));

    // A suspended application may be ended without further notice.
    for (const auto leaving : {platform::Application::DEACTIVATE, platform::Application::EXITING})
        platform::Application::instance().addEventListener(leaving, this, &ClientLoadRecord::store);
}

void ClientLoadRecord::newLoadHistory(std::shared_ptr<LoadHistoryObject> record) {
    // This must come before the record is replaced, as the closing snapshot belongs to the old
    // one.
    endSession();
    _loadHistory = std::move(record);
    _sessionActive = true;

    const EpochMs now = platform::Time::epochMs();
    _loadHistory->timestamp = platform::CalendarTime::utc(now).toString() + " UTC";
    // The sign is turned to count west of UTC: two hours east is 120 here and is stored as -120.
    _loadHistory->timezone = -platform::CalendarTime::local(now).minutesEastOfUtc;
    // The record counts as failed from the start, so a load that is cut short is not stored as a
    // success.
    _loadHistory->loadSucceeded = false;
    takeSnapshotIn(5s);
    UserInput::events().addEventListener(UserInput::MOUSE_DOWN, this, &ClientLoadRecord::updateClickCount);

    _history.push_back(_loadHistory);
    // The oldest records stand in front and go first: with six, the first is dropped. A longer
    // stored list is cut down to the limit as well.
    if (_history.size() > MAX_RECORDS)
        _history.erase(_history.begin(), _history.end() - MAX_RECORDS);
    store();
}

void ClientLoadRecord::endSession() {
    // The snapshot must be taken while the session is still active, or it would do nothing. It
    // also sets the timer once more, but that call finds the session ended and does not set
    // another.
    takeSnapshot();
    _sessionActive = false;
    // This stops the click count, and keeps clicks from being counted twice once the next session
    // adds its listener. The application listeners stay, so leaving still stores the history.
    UserInput::events().removeEventListeners(this);
}

void ClientLoadRecord::setFailureCode(WorldLoadingErrors code) {
    // Without an active session the snapshot is skipped, but the code is still set on the current
    // record.
    takeSnapshot();
    _loadHistory->loadStatusCode = code;
}

std::string ClientLoadRecord::getHistory() const {
    Strings texts{"Load History"};
    for (const auto& record : _history)
        texts.push_back(record->toString());
    return join(texts, "\r");
}

void ClientLoadRecord::takeSnapshot() {
    if (!_sessionActive)
        return;
    // Without a layer manager there is no rate to ask for, and the record keeps its former one.
    if (LayerManager::existing())
        _loadHistory->framesPerSecond = LayerManager::FPS().getAverageFps();
    // This is the platform's uptime as it stands, with nothing taken off for the time before this
    // load.
    _loadHistory->totalSessionLength = toUint(platform::Time::uptimeMs());
    takeSnapshotIn(10s);
}

void ClientLoadRecord::takeSnapshotIn(Millis delay) {
    _nextWrite = GameTime::reset(_nextWrite, {this, &ClientLoadRecord::takeSnapshot}, delay);
}

// Each write replaces the whole list. A failed one is only logged; the records stay in memory, and
// the next store tries them all again.
void ClientLoadRecord::store() {
    Value records = Value::list();
    for (const auto& record : _history)
        records.push(record->toValue());
    if (const auto written = platform::LocalStorage::write(STORE, Value::map({{HISTORY, records}})); !written)
        Log::warn("The load history was not stored: " + written.error());
}

} // namespace mirel::engine
