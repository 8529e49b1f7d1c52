/*
 * Stores painted pictures as files, one for each key: a header with the key, the size, the
 * painting time and a checksum, then the raw pixels. The key is a hash of the drawing's source
 * together with the program and libraries that paint it, so a change in either leads to another
 * file. `read` gives nothing as soon as one part of a file does not fit; `write` makes a draft,
 * moves it into place and then trims the folder. With an empty key both do nothing.
 */
#include "platform/display/KeptPictures.h"

#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/gpu/BigEndian.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <link.h>
#include <pixman.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>

namespace mirel::display {
namespace {

// Files that begin otherwise are refused, so a change to the layout needs a new signature.
constexpr std::string_view PICTURE_SIGNATURE = "MKP1";
constexpr std::string_view PICTURE_SUFFIX = ".picture";
/// Longer sides are no picture of the screen.
constexpr std::uint32_t PICTURE_MAX_SIDE = 16384;

/// The signature, the key and four numbers.
std::size_t pictureHeaderSize(const std::string& key) {
    // The key stands behind its own length of 4 bytes: a key of 64 characters gives 4 + 4 + 64 +
    // 16 = 88 bytes.
    return PICTURE_SIGNATURE.size() + 4 + key.size() + 4 * 4;
}

/// The build id that the linker gave the file holding the game's code (the program, or the shared library that
/// a build for checking makes of it), in hexadecimal; empty when it gave none.
std::string gameBuildId() {
    struct Search {
        // The address of this function serves as a mark: the module with a loaded segment around
        // it is the one wanted. In the walk below, returning 0 goes on to the next module and
        // anything else ends it.
        std::uintptr_t code = reinterpret_cast<std::uintptr_t>(&gameBuildId);
        std::string id;
    } search;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& search = *static_cast<Search*>(data);
            const auto holdsTheCode = [&] {
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& header = info->dlpi_phdr[i];
                    const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
                    if (header.p_type == PT_LOAD && search.code >= start && search.code < start + header.p_memsz)
                        return true;
                }
                return false;
            };
            if (!holdsTheCode())
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_NOTE)
                    continue;
                const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
                const auto* end = at + header.p_memsz;
                // Each note is a header, a name and a description, the last two padded to 4 bytes:
                // a name of 5 bytes takes (5 + 3) & ~3 = 8. The header is copied out, so its
                // alignment does not matter.
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, at, sizeof(note));
                    const auto* name = at + sizeof(note);
                    const auto* description = name + ((note.n_namesz + 3) & ~3u);
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0 && description + note.n_descsz <= end) {
                        for (std::uint32_t byte = 0; byte < note.n_descsz; ++byte)
                            search.id += fmt::format("{:02x}", description[byte]);
                        return 1;
                    }
                    at = description + ((note.n_descsz + 3) & ~3u);
                }
            }
            // The right module was searched without finding an id, so the walk ends and the id
            // stays empty.
            return 1;
        },
        &search);
    return search.id;
}

/// What else decides the pixels: the code that paints them.
const std::string& painterIdentity() {
    // Worked out once, at the first call. The library versions are those loaded at run time, so
    // replacing a shared library also changes the keys.
    static const std::string identity = [] {
        const std::string id = gameBuildId();
        if (id.empty())
            return std::string();
        return fmt::format("{} rsvg {}.{}.{} cairo {} pixman {}", id, rsvg_major_version, rsvg_minor_version,
                           rsvg_micro_version, cairo_version_string(), pixman_version_string());
    }();
    return identity;
}

std::uint32_t pictureChecksum(const gpu::Pixels& pixels) {
    return std::uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(pixels.data.data()),
                                 pixels.data.size() * sizeof(std::uint32_t)));
}

} // namespace

std::string KeptPictures::keyOf(std::string_view source) {
    const std::string& painter = painterIdentity();
    if (painter.empty())
        return {};
    return platform::toHex(platform::sha256(fmt::format("{}\n{}", painter, source)));
}

std::string KeptPictures::pathOf(const std::string& key) const {
    return fmt::format("{}/{}{}", _folder, key, PICTURE_SUFFIX);
}

std::optional<KeptPictures::Kept> KeptPictures::read(const std::string& key) const {
    if (key.empty())
        return std::nullopt;
    const std::string path = pathOf(key);
    const auto info = platform::fileInfo(path);
    std::ifstream file(path, std::ios::binary);
    std::string header(pictureHeaderSize(key), '\0');
    if (!info || !file.read(header.data(), std::streamsize(header.size())))
        return std::nullopt;
    std::string_view rest = header;
    if (!rest.starts_with(PICTURE_SIGNATURE))
        return std::nullopt;
    rest.remove_prefix(PICTURE_SIGNATURE.size());
    const auto keyKept = gpu::takeBlock(rest);
    const auto width = gpu::takeUint32(rest);
    const auto height = gpu::takeUint32(rest);
    const auto microseconds = gpu::takeUint32(rest);
    const auto sum = gpu::takeUint32(rest);
    // The size is computed in 64 bits and compared before the pixels are allocated, so a damaged
    // header cannot ask for more memory than the file fills. With a 64-character key, a picture of
    // 1920 by 1080 must take 88 + 8294400 = 8294488 bytes.
    if (!keyKept || *keyKept != key || !width || !height || !microseconds || !sum ||
        *width > PICTURE_MAX_SIDE || *height > PICTURE_MAX_SIDE ||
        header.size() + std::uint64_t(*width) * *height * 4 != info->size)
        return std::nullopt;
    // Straight into the picture: a copy of a screen's pixels would only add to the peak of memory.
    Kept kept{.pixels = gpu::Pixels(int(*width), int(*height)), .paintingMs = *microseconds / 1000.0};
    if (!file.read(reinterpret_cast<char*>(kept.pixels.data.data()),
                   std::streamsize(kept.pixels.data.size() * sizeof(std::uint32_t))) ||
        pictureChecksum(kept.pixels) != *sum)
        return std::nullopt;
    return kept;
}

void KeptPictures::write(const std::string& key, const gpu::Pixels& pixels, double paintingMs) const {
    if (key.empty() || pixels.width > int(PICTURE_MAX_SIDE) || pixels.height > int(PICTURE_MAX_SIDE) ||
        !platform::makeFolder(_folder))
        return;
    std::string header(PICTURE_SIGNATURE);
    gpu::appendBlock(header, key);
    gpu::appendUint32(header, std::uint32_t(pixels.width));
    gpu::appendUint32(header, std::uint32_t(pixels.height));
    // Microseconds, limited so that they fit 32 bits: 180 ms becomes 180000, and anything past
    // 4000 seconds is kept as 4000.
    gpu::appendUint32(header, std::uint32_t(std::clamp(paintingMs * 1000, 0.0, 4e9)));
    gpu::appendUint32(header, pictureChecksum(pixels));
    // Written beside, then put in place: a reader meets a whole picture or none.
    const std::string path = pathOf(key);
    // The thread's id keeps two threads that write the same picture from sharing a draft. The name
    // lacks the picture suffix, so `trim` neither counts nor removes it.
    const std::string draft = fmt::format("{}/{}{}-{}", _folder, platform::DRAFT_PREFIX, key,
                                          std::hash<std::thread::id>()(std::this_thread::get_id()));
    {
        std::ofstream file(draft, std::ios::binary | std::ios::trunc);
        file.write(header.data(), std::streamsize(header.size()));
        file.write(reinterpret_cast<const char*>(pixels.data.data()),
                   std::streamsize(pixels.data.size() * sizeof(std::uint32_t)));
        // A write that failed earlier shows here too, as the stream stays failed.
        if (!file.flush()) {
            file.close();
            (void)platform::removePath(draft);
            return;
        }
    }
    if (platform::movePath(draft, path))
        trim();
    else
        (void)platform::removePath(draft);
}

void KeptPictures::trim() const {
    struct Held {
        std::string path;
        platform::FileInfo info;
    };
    std::vector<Held> held;
    for (const std::string& name : platform::listFiles(_folder)) {
        const std::string path = fmt::format("{}/{}", _folder, name);
        if (const auto info = name.ends_with(PICTURE_SUFFIX) ? platform::fileInfo(path) : std::nullopt)
            held.push_back({path, *info});
    }
    std::ranges::sort(held,
                      [](const Held& a, const Held& b) { return a.info.modifiedMs > b.info.modifiedMs; });
    std::uint64_t bytes = 0;
    // The sum also counts the pictures removed, so once it passes the limit every older one goes:
    // of 30, 15, 10 and 2 MiB, newest first, the first two stay at 45, and the last goes too
    // although it would fit.
    for (const Held& picture : held)
        if ((bytes += picture.info.size) > MAX_BYTES)
            (void)platform::removePath(picture.path);
}

} // namespace mirel::display
