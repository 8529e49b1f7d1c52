#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Value.h"
#include "foundation/Quiesce.h"

#include <optional>

namespace mirel::localserver {

class ServiceResult;

/// One change to one record.
struct LogObject {
    enum Mode {
        NEW_OBJ,    ///< The record was created; the value is the place that holds it, if any.
        SET,        ///< The attribute now holds the value.
        DELTA,      ///< The attribute grew by the value.
        MOCK_DELTA, ///< For the client alone: reaches the reply's delta and is never stored.
        DELETE_OBJ, ///< The record, the attribute, or the list entry equal to the value is gone.
    };

    /// The attribute that stands for the whole record.
    static constexpr const char* INSTANCE_MODIFIER = "_instance_";

    /// A table's key, followed by "." and the record's id when the table holds several.
    std::string logKey;
    std::string attribute;
    Value value;
    Mode mode = SET;
};

/// The journal of the running command. It ends in one of two ways: `flush` writes every change in one
/// transaction, `clearLog` takes every change back.
///
/// A command whose changes cannot be written still succeeds, at the start as in play: the models keep them,
/// and so does the journal, which writes them ahead of everything else in each transaction that follows,
/// until one commits. Until then the models hold more than the database. What a command writes outside the
/// journal (the schema) is not kept: the command writes it itself, and fails when it cannot.
class LogService : public Tracked, public Singleton<LogService> {
public:
    void logObject(std::string key, std::string attribute, Value value, LogObject::Mode mode);

    /// Keeps a step that takes a change in memory back. The steps run newest first when the command fails;
    /// what they capture lives until the command ends.
    void onFailure(Callback<void()> undo) { _undoSteps.push_back(std::move(undo)); }

    /// Sets a member of `owner`, to be put back when the command fails.
    template <class T>
    void assign(Tracked& owner, T& member, T value) {
        onFailure({&owner, [&member, old = std::exchange(member, std::move(value))] { member = old; }});
    }

    /// The same for one entry of a map: call it before that entry is added, changed or erased.
    template <class Map>
    void rememberEntry(Tracked& owner, Map& map, const typename Map::key_type& key) {
        if (const auto found = map.find(key); found == map.end())
            onFailure({&owner, [&map, key] { map.erase(key); }});
        else
            onFailure({&owner, [&map, key, old = found->second] { map[key] = old; }});
    }

    /// Commits the changes and fills the result's delta. When the database cannot take them, they are kept
    /// unsaved.
    void flush(ServiceResult& result);

    void clearLog();

    /// Called by the data store as it begins a transaction, so that what the transaction reads includes the
    /// unsaved changes, and its commit saves them.
    void writeUnsaved();

    /// Whether changes that the player has seen are kept in memory only.
    bool hasUnsaved() const { return !_unsaved.empty(); }
    /// Once for each spell of failed writes, why the save cannot be written: the player must hear that
    /// progress is not being kept.
    std::optional<std::string> takeUnsavedWarning() { return std::exchange(_warning, std::nullopt); }

    const std::vector<LogObject>& entries() const { return _entries; }

    /// How long the game waits between its tries to write the unsaved changes, when no command writes them.
    static constexpr Millis RETRY_WAIT = 10s;

    /// Tries to write the unsaved changes now. Only between commands.
    void trySavingUnsaved();

private:
    void keepUnsaved(const std::string& reason);

    std::vector<LogObject> _entries;
    std::vector<Callback<void()>> _undoSteps;
    /// The changes of commands that succeeded while the save could not be written, oldest first.
    std::vector<LogObject> _unsaved;
    std::optional<std::string> _warning;
    Quiesce _retry{this, &LogService::trySavingUnsaved, RETRY_WAIT};
};

} // namespace mirel::localserver
