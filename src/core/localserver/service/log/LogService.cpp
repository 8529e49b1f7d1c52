/*
 * Collects the changes of the running command and, when it ends, either writes them to the
 * database or takes them back. `flush` folds the entries into one net change per attribute of a
 * record, except for tables whose dao wants each change as it came. When the database throws, the
 * entries move to the unsaved list, which goes through the same writing code at the start of a
 * later transaction. The reply's delta is worked out from the entries too, so it has to be read
 * before they are moved or cleared.
 */
#include "core/localserver/service/log/LogService.h"

#include "core/localserver/CommandQueue.h"
#include "core/localserver/ServiceResult.h"
#include "core/localserver/dao/DaoFactory.h"
#include "core/localserver/persistence/PersistenceManager.h"
#include "foundation/Log.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

using enum LogObject::Mode;

/// The net effect of a command on one attribute.
struct Change {
    Value value;
    LogObject::Mode mode;
};

struct RecordChanges {
    std::optional<Change> instance;
    OrderedMap<Change> attributes;
};

/// Scalars and client storage entries may have any name, and their tables have no records to create or
/// remove.
bool concernsWholeRecord(const LogObject& entry) {
    const bool hasId = contains(entry.logKey, ".");
    return entry.mode == NEW_OBJ || (hasId && entry.attribute == LogObject::INSTANCE_MODIFIER);
}

// Folds an entry into the net effect so far, so the entries must come in the order they were
// logged. SET 5 then DELTA 3 becomes SET 8, DELTA 2 then DELTA 3 becomes DELTA 5, and DELETE_OBJ
// then DELTA 3 becomes SET 3, because a removed number counts as 0.
void merge(RecordChanges& record, const LogObject& entry) {
    Change* earlier = record.attributes.find(entry.attribute);
    if (concernsWholeRecord(entry))
        record.instance = {entry.value, entry.mode};
    else if (entry.mode != DELTA || !earlier)
        record.attributes.set(entry.attribute, {entry.value, entry.mode});
    else if (earlier->mode == DELETE_OBJ)
        *earlier = {entry.value, SET};
    else
        earlier->value = earlier->value.toNumber() + entry.value.toNumber();
}

Changes changesOf(const RecordChanges& record, LogObject::Mode mode) {
    Changes changes;
    for (const auto& [attribute, change] : record.attributes) {
        if (change.mode == mode)
            changes.set(attribute, change.value);
    }
    return changes;
}

// A removed record needs no attribute writes, so the work ends with its removal. A new one is
// inserted first, because the changes after it act on its row. Each attribute has a single net
// change, so the three groups never touch the same attribute.
void writeRecord(const std::string& key, const RecordChanges& record) {
    const IDao& dao = DaoFactory::getDao(key);
    if (const auto& instance = record.instance) {
        if (instance->mode == DELETE_OBJ)
            return dao.remove(key, {});
        dao.insert(key, instance->value.toText());
    }
    if (const Changes removals = changesOf(record, DELETE_OBJ); !removals.empty())
        dao.remove(key, removals);
    if (const Changes deltas = changesOf(record, DELTA); !deltas.empty())
        dao.updateDelta(key, deltas);
    if (const Changes sets = changesOf(record, SET); !sets.empty())
        dao.update(key, sets);
}

void writeEntry(const IDao& dao, const LogObject& entry) {
    const Changes change{{entry.attribute, entry.value}};
    if (entry.mode == DELETE_OBJ)
        dao.remove(entry.logKey, change);
    else
        dao.update(entry.logKey, change);
}

void write(const std::vector<LogObject>& entries) {
    OrderedMap<RecordChanges> records;
    for (const LogObject& entry : entries) {
        if (entry.mode == MOCK_DELTA)
            continue;
        // Merging keeps only the last state of an attribute. A dao that needs each step gets the
        // entries one by one, ahead of all merged records.
        if (const IDao& dao = DaoFactory::getDao(entry.logKey); dao.writesEveryChange())
            writeEntry(dao, entry);
        else
            merge(records[entry.logKey], entry);
    }
    for (const auto& [key, record] : records)
        writeRecord(key, record);
}

/// Additions are summed, a client-only entry replaces what came before it, and a set or removal hides it.
Value scalarDelta(const std::vector<LogObject>& entries) {
    Value::Map delta;
    for (const LogObject& entry : entries) {
        if (entry.logKey != ScalarsModel::LOG_KEY)
            continue;
        const std::string key = "scalars." + entry.attribute;
        // The sum starts at 0 again after a set or removal: DELTA 3, SET 10, DELTA 2 answers 2.
        if (entry.mode == DELTA)
            delta.set(key, delta[key].toNumber() + entry.value.toNumber());
        else if (entry.mode == MOCK_DELTA)
            delta.set(key, entry.value);
        else
            delta.erase(key);
    }
    for (auto& [key, value] : delta)
        value = value.toText();
    return delta;
}

} // namespace

void LogService::logObject(std::string key, std::string attribute, Value value, LogObject::Mode mode) {
    _entries.push_back({std::move(key), std::move(attribute), std::move(value), mode});
}

void LogService::flush(ServiceResult& result) {
    auto& store = PersistenceManager::instance().dataStore();
    try {
        // Every transaction begins with the unsaved changes, so this writes them even when the command wrote
        // nothing.
        if (!_unsaved.empty())
            store.begin();
        write(_entries);
        store.commit();
        if (!_unsaved.empty())
            Log::info("The changes that could not be saved are saved now");
        // Dropped only after the commit: when anything before it throws, the list is still whole
        // for the next transaction.
        _unsaved.clear();
        _warning.reset();
    } catch (const DatabaseError& error) {
        result.delta = scalarDelta(_entries);
        keepUnsaved(error.what());
        // Dropped without being run, because the command counts as a success and the models keep
        // its changes.
        _undoSteps.clear();
        return;
    }
    result.delta = scalarDelta(_entries);
    _entries.clear();
    _undoSteps.clear();
}

void LogService::clearLog() {
    _entries.clear();
    // Newest first, so that a member assigned twice ends at its oldest value: after 1, 2, 3 the
    // steps put back 2 and then 1. The unsaved changes stay, as they belong to commands that
    // succeeded.
    for (; !_undoSteps.empty(); _undoSteps.pop_back())
        _undoSteps.back()();
    PersistenceManager::instance().dataStore().rollback();
}

void LogService::writeUnsaved() {
    write(_unsaved);
}

void LogService::keepUnsaved(const std::string& reason) {
    if (_unsaved.empty()) {
        _warning = reason;
        Log::warn(fmt::format("The game cannot be saved, and keeps its changes until it can: {}", reason));
    }
    // Added at the end, since merging depends on the oldest change coming first.
    _unsaved.insert(_unsaved.end(), std::make_move_iterator(_entries.begin()),
                    std::make_move_iterator(_entries.end()));
    _entries.clear();
    _retry.reset();
}

void LogService::trySavingUnsaved() {
    // Between commands, so that no command's changes are half written with them.
    if (_unsaved.empty())
        return;
    if (!CommandQueue::instance().isIdle())
        return _retry.reset();
    // Between commands the journal is empty, so this flush only begins a transaction, which writes
    // the unsaved changes, and commits it. The result is dropped, because the replies of the
    // commands concerned have already carried their deltas.
    ServiceResult result;
    flush(result);
}

} // namespace mirel::localserver
