#pragma once

#include "core/localserver/ServiceResult.h"

namespace mirel::localserver {

/// What one command shares with the services that it calls: named items (the `STORAGE_` keys of
/// `GameConstants`) and the result so far, which is a success until a failure is recorded.
class CommandContext {
public:
    /// An item set to null counts as absent.
    bool hasStorageItem(std::string_view key) const { return !_items[key].isNull(); }
    const Value& getStorageItem(std::string_view key) const { return _items[key]; }
    void setStorageItem(std::string_view key, Value value) { _items.set(key, std::move(value)); }

    ServiceResult& getResult() { return _result; }
    void setResult(ServiceResult result) { _result = std::move(result); }

    /// Starts a new result, so data attached earlier is dropped.
    ServiceResult& setResultWithStatus(CommandStatus status, Value reason = {}) {
        return _result = ServiceResult::build(status, std::move(reason));
    }

private:
    Value _items;
    ServiceResult _result;
};

} // namespace mirel::localserver
