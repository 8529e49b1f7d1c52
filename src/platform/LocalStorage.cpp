#include "platform/LocalStorage.h"

#include "platform/DataFolder.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::platform::LocalStorage {
std::string pathOf(std::string_view name) {
    return DataFolder::instance().path(fmt::format("storage/{}.json", percentEncode(name)));
}

Result<Value> read(std::string_view name) {
    const auto file = pathOf(name);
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
    return writeFile(pathOf(name), toJson(value));
}

Result<void> remove(std::string_view name) {
    return removePath(pathOf(name));
}

} // namespace mirel::platform::LocalStorage
