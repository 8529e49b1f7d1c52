#include "OwnerKey.h"

#include "platform/Codecs.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace mirel::standin {
namespace {

constexpr std::size_t KEY_BYTES = 32;

/// Written beside the file and moved over it, so that a reader finds the old key or the new one, never a
/// part; made with the owner's mode from the start, so that nobody else can open it in between.
bool writePrivately(const std::string& file, const std::string& text) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    const std::string temporary = fmt::format("{}.{}.new", file, ::getpid());
    ::unlink(temporary.c_str());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                   ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string makeOwnerKey(const std::string& file) {
    std::string key = platform::toHex(platform::secureRandomBytes(KEY_BYTES));
    if (!writePrivately(file, key + "\n"))
        fmt::print(stderr, "cannot write the owner's key to {}: {}\n", file, std::strerror(errno));
    return key;
}

} // namespace mirel::standin
