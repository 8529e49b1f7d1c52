#include "platform/LocalStorage.h"

#include "platform/DataFolder.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::platform::LocalStorage {
namespace {

std::string fileOf(std::string_view name) {
    return DataFolder::instance().path(fmt::format("storage/{}.json", percentEncode(name)));
}

} // namespace

Result<Value> read(std::string_view name) {
    const auto file = fileOf(name);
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

Result<void> write(std::string_view name, const Value& value) {
    return writeFile(fileOf(name), toJson(value));
}

Result<void> remove(std::string_view name) {
    return removePath(fileOf(name));
}

} // namespace mirel::platform::LocalStorage
