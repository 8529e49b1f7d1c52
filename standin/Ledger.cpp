#include "Ledger.h"

#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::standin {

Value Ledger::read(const std::string& userId) const {
    auto text = platform::readFile(fmt::format("{}/{}.json", _folder, percentEncode(userId)));
    return parseJson(std::move(text).valueOr({})).valueOr(Value::map());
}

Result<void> Ledger::keep(const std::string& userId, const Value& ledger) const {
    if (!platform::folderExists(_folder))
        if (const auto made = platform::makeFolder(_folder); !made)
            return made.failure();
    return platform::writeFile(fmt::format("{}/{}.json", _folder, percentEncode(userId)), toJson(ledger));
}

} // namespace mirel::standin
