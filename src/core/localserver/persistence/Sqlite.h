#pragma once

#include "base/Instances.h"
#include "core/localserver/persistence/IDataStore.h"
#include "platform/Sql.h"

namespace mirel::localserver {

/// The save: one database file in the data folder, encrypted when "dbSaltEnabled" is set. The connection
/// stays open between commands; after a failure it is closed, and the next statement opens it again.
///
/// A file that is damaged, or that the key does not open, fails every command and is never touched.
class Sqlite final : public IDataStore, public Tracked, public Singleton<Sqlite> {
public:
    static std::string databasePath();

    void createDataStore(bool wipeData = false) override;
    Value::List query(const std::string& sql, const Value& params = {}) override;
    void commit() override;
    void rollback() override;

    void close();

private:
    void beginIfNeeded();
    [[noreturn]] void abandon(const std::string& reason);

    platform::SqlConnection _connection;
};

} // namespace mirel::localserver
