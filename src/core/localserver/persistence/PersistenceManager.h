#pragma once

#include "base/Instances.h"
#include "core/localserver/persistence/IDataStore.h"

namespace mirel::localserver {

/// Chooses the data store by the setting "data_store".
class PersistenceManager : public Singleton<PersistenceManager> {
public:
    /// The database for "sqlite", and the mock store for "mock". The configuration admits no other.
    IDataStore& dataStore() const;

    /// Whether the store keeps the game from one start to the next.
    bool keepsSave() const;
};

} // namespace mirel::localserver
