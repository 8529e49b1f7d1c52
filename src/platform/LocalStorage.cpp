/*
 * Keeps each entry as a JSON file under `storage/` in a data folder. Reads from this program's
 * folder and from another's share one path rule and one reader, so both treat absent and damaged
 * entries alike.
 */
#include "platform/LocalStorage.h"

#include "platform/DataFolder.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::platform::LocalStorage {
namespace {

// Encoding the name keeps its special characters from being taken as part of the path.
std::string fileOf(std::string_view name) {
    return fmt::format("storage/{}.json", percentEncode(name));
}

Result<Value> readFrom(const std::string& file) {
    // Checked before reading, so that an absent entry gives a null value and not the failure of
    // `readFile`.
    if (!fileInfo(file))
        return Value();
    const auto text = readFile(file);
    if (!text)
        return text.failure();

    // The parser's own message would quote the file, which may hold a secret.
    auto value = parseJson(*text);
    if (!value)
        return Failure{fmt::format("{} is damaged", file)};
    return value;
}

} // namespace

std::string pathOf(std::string_view name) {
    return DataFolder::instance().path(fileOf(name));
}

Result<Value> read(std::string_view name) {
    return readFrom(pathOf(name));
}

Result<Value> readIn(const std::string& folder, std::string_view name) {
    return readFrom(fmt::format("{}/{}", folder, fileOf(name)));
}

Result<void> write(std::string_view name, const Value& value) {
    return writeFile(pathOf(name), toJson(value));
}

Result<void> remove(std::string_view name) {
    return removePath(pathOf(name));
}

} // namespace mirel::platform::LocalStorage
