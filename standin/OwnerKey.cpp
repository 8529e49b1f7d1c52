#include "OwnerKey.h"

#include "platform/Codecs.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::standin {
namespace {

constexpr std::size_t KEY_BYTES = 32;

} // namespace

std::string makeOwnerKey(const std::string& file) {
    std::string key = platform::toHex(platform::secureRandomBytes(KEY_BYTES));
    // Written as every file of the stand-in is, under a draft's name made with the owner's mode and moved
    // over the file, so that a reader finds the old key or the new one, never a part, and nobody else can
    // open it in between; a kill in the middle leaves a draft, which the next start removes.
    if (const auto written = platform::writeFile(file, key + "\n"); !written)
        fmt::print(stderr, "cannot write the owner's key: {}\n", written.error());
    return key;
}

} // namespace mirel::standin
