#pragma once

#include "base/Callback.h"
#include "core/localserver/ServiceResult.h"

namespace mirel::localserver {

/// The database could not be opened, read or written. Whatever the command had written is rolled back.
class DatabaseError : public CommandAborted {
public:
    explicit DatabaseError(const std::string& reason)
        : CommandAborted(GameStatus::COMMAND_NO_RETRY, reason) {}
};

/// Where the player's state is kept. All statements of one command form one transaction, which the first of
/// them begins and the journal ends.
class IDataStore {
public:
    virtual ~IDataStore() = default;

    /// Sends "sql.createSchema", after deleting the save when `wipeData` is set. `onMade` is called once the
    /// tables are committed, before any command after them runs.
    virtual void createDataStore(bool wipeData = false, Callback<> onMade = {}) = 0;

    /// Runs a statement with named parameters and answers its rows. Throws `DatabaseError`.
    virtual Value::List query(const std::string& sql, const Value& params = {}) = 0;

    /// Begins the transaction now, unless one is open. Throws `DatabaseError`.
    virtual void begin() = 0;
    /// The changes are on the disk when it returns. Throws `DatabaseError`.
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

} // namespace mirel::localserver
