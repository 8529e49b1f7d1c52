#include "core/localserver/persistence/PersistenceManager.h"

#include "core/localserver/persistence/Sqlite.h"
#include "foundation/Properties.h"

namespace mirel::localserver {

namespace {

/// Accepts every statement, keeps nothing and finds no rows, so each start is that of a new player.
class Mock final : public IDataStore, public Singleton<Mock> {
public:
    void createDataStore(bool, Callback<> onMade) override {
        if (onMade)
            onMade();
    }
    Value::List query(const std::string&, const Value&) override { return {}; }
    void begin() override {}
    void commit() override {}
    void rollback() override {}
};

} // namespace

IDataStore& PersistenceManager::dataStore() const {
    if (keepsSave())
        return Sqlite::instance();
    return Mock::instance();
}

bool PersistenceManager::keepsSave() const {
    return shell::Properties::instance().setting("data_store") == "sqlite";
}

} // namespace mirel::localserver
