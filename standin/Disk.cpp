/*
 * Each write goes through the map of held bytes, where an entry stays until its file is written,
 * so a read looks there before the disk.
 */
#include "Disk.h"

#include "platform/Files.h"

namespace mirel::standin {

std::optional<std::string> Disk::read(const std::string& path) const {
    if (const auto held = _held.find(path); held != _held.end())
        return held->second;
    auto bytes = platform::readFile(path);
    return bytes ? std::optional(*std::move(bytes)) : std::nullopt;
}

void Disk::write(const std::string& path, std::string bytes) {
    _held.insert_or_assign(path, std::move(bytes));
    writeHeld();
}

bool Disk::writeHeld() {
    // One failed file does not keep the others from being written; it stays for the next call.
    for (auto held = _held.begin(); held != _held.end();)
        held = platform::writeFile(held->first, held->second) ? _held.erase(held) : std::next(held);
    return _held.empty();
}

} // namespace mirel::standin
