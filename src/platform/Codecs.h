#pragma once

#include "base/Result.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// Compression, archives, digests and text encodings. Bytes travel in `std::string`.
namespace mirel::platform {

/// No decoder yields more than this, whatever its input claims.
inline constexpr std::size_t MAX_DECODED_BYTES = std::size_t{256} << 20;

std::string gzip(std::string_view bytes);
Result<std::string> gunzip(std::string_view bytes, std::size_t limit = MAX_DECODED_BYTES);

/// The zlib form (RFC 1950).
std::string zlibDeflate(std::string_view bytes);
Result<std::string> zlibInflate(std::string_view bytes, std::size_t limit = MAX_DECODED_BYTES);

struct ZipEntry {
    std::string path; ///< as the archive gives it: not to be trusted
    std::string bytes;
};

/// The archive's files, without its folders. `limit` holds for all of them together.
Result<std::vector<ZipEntry>> unzip(std::string_view bytes, std::size_t limit = MAX_DECODED_BYTES);
std::string zip(const std::vector<ZipEntry>& entries);

/// RFC 4648 with padding. Decoding passes over white space.
std::string base64Encode(std::string_view bytes);
Result<std::string> base64Decode(std::string_view text);

/// Decodes the percent escapes of a whole URI, except those of the reserved characters ";/?:@&=+$,#",
/// which stay escaped. A malformed escape stays as it is.
std::string decodeUri(std::string_view text);

/// Digests are raw bytes; `toHex` prints them.
std::string sha256(std::string_view bytes);
/// That of the parts one after the other, which are not joined for it.
std::string sha256(std::initializer_list<std::string_view> parts);
std::string hmacSha256(std::string_view key, std::string_view message);
std::string toHex(std::string_view bytes);

/// Compares secrets in a time that does not tell where they differ.
bool secretsEqual(std::string_view a, std::string_view b);

/// Unpredictable bytes for secrets; unlike the game's random source they cannot be seeded.
std::string secureRandomBytes(std::size_t count);

} // namespace mirel::platform
