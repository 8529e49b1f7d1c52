#pragma once

#include "base/Result.h"
#include "base/Value.h"

#include <string>
#include <string_view>

/// The device's key-value store: named entries, each a file of its own in the data folder.
namespace mirel::platform::LocalStorage {

/// Null when the entry was never written; an error when it is there but cannot be read.
Result<Value> read(std::string_view name);

/// Atomic, and on the disk when it returns.
Result<void> write(std::string_view name, const Value& value);

Result<void> remove(std::string_view name);

/// The file that holds the entry.
std::string pathOf(std::string_view name);

/// An entry of the store in another data folder, such as one that another copy of the game holds; null when
/// it was never written. Entries are written whole, so one being written meanwhile reads as before or after.
Result<Value> readIn(const std::string& folder, std::string_view name);

} // namespace mirel::platform::LocalStorage
