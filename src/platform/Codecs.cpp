/*
 * Converts byte strings between forms, mostly through zlib, libzip and OpenSSL. The gzip and zlib
 * pairs share one packing and one unpacking routine and differ only in the window argument.
 * Unpacking, of streams and archives alike, holds the real output against a limit, not the size
 * that the input declares. Input that cannot be decoded comes back as a Failure, while a failing
 * zlib set-up or digest throws. No call depends on an earlier one; only a fetched digest kind is
 * kept between calls.
 */
#include "platform/Codecs.h"

#define ZLIB_CONST
#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace mirel::platform {
namespace {

constexpr int ZLIB_WINDOW = MAX_WBITS;
// Adding 16 to the window bits makes zlib write and expect a gzip header and trailer in place of
// its own.
constexpr int GZIP_WINDOW = MAX_WBITS + 16;
constexpr std::size_t CHUNK = 64 * 1024;
constexpr const char* TOO_LARGE = "the unpacked data is too large";
constexpr std::size_t SHA256_BYTES = 32;

// An empty view may hold a null pointer, so the libraries get the address of an empty literal
// instead.
const unsigned char* unsignedData(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}

unsigned char* writable(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

std::string compress(std::string_view bytes, int window) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    // The bound covers the worst case for this stream's settings, so a single `deflate` with
    // Z_FINISH has room for everything and needs no loop.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = unsignedData(bytes);
    stream.avail_in = bytes.size();
    stream.next_out = writable(packed);
    stream.avail_out = packed.size();
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

Result<std::string> decompress(std::string_view bytes, int window, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, window) != Z_OK)
        throw std::bad_alloc();
    // Ends the stream on each way out below, the early failures included; the stream itself lives
    // on the stack and is not deleted.
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanUp(&stream, inflateEnd);
    stream.next_in = unsignedData(bytes);
    stream.avail_in = bytes.size();

    // A caller that knows the size gives it as the limit: one byte more then shows whether there was more, and
    // a small result (most masks are a few kilobytes) is not cleared and copied at the size of a whole chunk.
    std::string plain;
    int status = Z_OK;
    while (status == Z_OK) {
        // With a limit of 4096 the first round offers 4097 bytes: a result of 4096 still has room
        // to reach its end, and a longer one fills the spare byte and is refused below. Larger
        // limits grow the buffer chunk by chunk.
        const std::size_t room = stream.total_out == 0 && limit < CHUNK ? limit + 1 : CHUNK;
        plain.resize(stream.total_out + room);
        // Set anew each round, as the resize may have moved the buffer.
        stream.next_out = writable(plain) + stream.total_out;
        stream.avail_out = room;
        status = inflate(&stream, Z_NO_FLUSH);
        if (stream.total_out > limit)
            return Failure{TOO_LARGE};
    }
    // When the input runs out early, `inflate` can make no progress and returns an error status
    // without a message, hence the text for cut-off data.
    if (status != Z_STREAM_END)
        return Failure{stream.msg ? stream.msg : "the compressed data is cut off"};
    // Drops the zero fill behind the last byte that was really written.
    plain.resize(stream.total_out);
    // Many small masks are kept for the whole run, each with room for a whole chunk otherwise.
    if (plain.capacity() - plain.size() > CHUNK / 16)
        plain.shrink_to_fit();
    return plain;
}

/// Reads by chunks, since the size that an archive declares may be a lie.
Result<std::string> readZipEntry(zip_t* archive, zip_uint64_t index, std::size_t limit) {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0),
                                                                  zip_fclose);
    if (!file)
        return Failure{zip_strerror(archive)};

    std::string bytes;
    std::array<char, CHUNK> chunk;
    // `zip_fread` gives 0 at the end of the entry and a negative count on an error.
    while (const auto count = zip_fread(file.get(), chunk.data(), chunk.size())) {
        if (count < 0)
            return Failure{zip_file_strerror(file.get())};
        // Tested before appending, so `bytes` never grows past the limit.
        if (bytes.size() + count > limit)
            return Failure{TOO_LARGE};
        bytes.append(chunk.data(), count);
    }
    return bytes;
}

std::string digest(const EVP_MD* kind, std::string_view bytes) {
    std::string result(EVP_MD_get_size(kind), '\0');
    if (!EVP_Digest(unsignedData(bytes), bytes.size(), writable(result), nullptr, kind, nullptr))
        throw std::runtime_error("the digest is not available");
    return result;
}

} // namespace

std::string gzip(std::string_view bytes) {
    return compress(bytes, GZIP_WINDOW);
}

Result<std::string> gunzip(std::string_view bytes, std::size_t limit) {
    return decompress(bytes, GZIP_WINDOW, limit);
}

std::string zlibDeflate(std::string_view bytes) {
    return compress(bytes, ZLIB_WINDOW);
}

Result<std::string> zlibInflate(std::string_view bytes, std::size_t limit) {
    return decompress(bytes, ZLIB_WINDOW, limit);
}

Result<std::vector<ZipEntry>> unzip(std::string_view bytes, std::size_t limit) {
    // The source refers to `bytes` without copying them, which works because the archive is
    // discarded before this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        bytes.empty() ? nullptr : zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, nullptr),
        zip_discard);
    if (!archive) {
        // Only a successful open hands the source over to the archive; after a failed one it still
        // belongs to this function.
        zip_source_free(source);
        return Failure{"not a ZIP archive"};
    }

    std::vector<ZipEntry> entries;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        const char* name = zip_get_name(archive.get(), index, 0);
        // Folders are the entries whose names end in a slash. Entries without a readable name are
        // passed over too.
        if (!name || std::string_view(name).ends_with('/'))
            continue;
        auto content = readZipEntry(archive.get(), index, limit);
        if (!content)
            return Failure{fmt::format("{}: {}", name, content.error())};
        // What is left for the later files: with a limit of 100, a first file of 60 leaves 40.
        // This cannot wrap below zero, since `readZipEntry` refuses anything larger than the limit
        // it is given.
        limit -= content->size();
        entries.push_back({name, std::move(*content)});
    }
    return entries;
}

std::string zip(const std::vector<ZipEntry>& entries) {
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> buffer(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    zip_source_keep(buffer.get()); // closing the archive would take the buffer with it
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, nullptr);
    for (const auto& entry : entries) {
        // The contents are not copied either; libzip reads them in `zip_close`, so `entries` has
        // to stay unchanged until then.
        auto* content = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        // With the overwrite flag, a later entry of the same path replaces the earlier one.
        const auto index = zip_file_add(archive, entry.path.c_str(), content, ZIP_FL_OVERWRITE);
        zip_file_set_mtime(archive, index, 0, 0); // equal files give equal archives
    }
    zip_close(archive);

    zip_stat_t status;
    if (zip_source_stat(buffer.get(), &status) != 0 || zip_source_open(buffer.get()) != 0)
        return {};
    std::string bytes(status.size, '\0');
    zip_source_read(buffer.get(), bytes.data(), bytes.size());
    return bytes;
}

std::string base64Encode(std::string_view bytes) {
    // Four characters for each three bytes begun, and one for the NUL that `EVP_EncodeBlock` adds:
    // 5 bytes need 8 + 1. The resize then cuts the NUL off.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(writable(text), unsignedData(bytes), static_cast<int>(bytes.size())));
    return text;
}

Result<std::string> base64Decode(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](unsigned char c) { return std::isspace(c); });
    // Counts from the first "=" to the end, so a "=" in the middle makes the count too high or
    // leaves a last character that is not "="; both are refused.
    const auto padding = digits.size() - std::min(digits.find('='), digits.size());
    const bool paddedAtEnd = padding == 0 || (padding <= 2 && digits.ends_with('='));

    std::string bytes(digits.size() / 4 * 3, '\0');
    if (digits.size() % 4 != 0 || !paddedAtEnd ||
        EVP_DecodeBlock(writable(bytes), unsignedData(digits), static_cast<int>(digits.size())) !=
            static_cast<int>(bytes.size()))
        return Failure{"not Base64"};
    // `EVP_DecodeBlock` counts padding as zero bytes. "TWE=" decodes to 3 bytes, of which the last
    // goes, leaving "Ma".
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string sha256(std::string_view bytes) {
    return digest(EVP_sha256(), bytes);
}

std::string sha256(std::initializer_list<std::string_view> parts) {
    // Fetched once: each implicit fetch looks the kind up again, about as dear as hashing a few kilobytes.
    static EVP_MD* const kind = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string result(SHA256_BYTES, '\0');
    // Once a step fails, `made` stays false and the later steps are skipped, so one check at the
    // end covers them all.
    bool made = kind && context && EVP_DigestInit_ex(context.get(), kind, nullptr);
    // The borders between parts leave no trace: {"ab", "c"} and {"a", "bc"} give the same digest.
    for (const std::string_view part : parts)
        made = made && EVP_DigestUpdate(context.get(), part.data(), part.size());
    if (!made || !EVP_DigestFinal_ex(context.get(), writable(result), nullptr))
        throw std::runtime_error("the digest is not available");
    return result;
}

std::string hmacSha256(std::string_view key, std::string_view message) {
    std::string result(EVP_MD_get_size(EVP_sha256()), '\0');
    if (!HMAC(EVP_sha256(), unsignedData(key), static_cast<int>(key.size()), unsignedData(message),
              message.size(), writable(result), nullptr))
        throw std::runtime_error("HMAC is not available");
    return result;
}

std::string toHex(std::string_view bytes) {
    // Goes over unsigned bytes, so that those from 0x80 up do not print as negative numbers. The
    // width keeps leading zeros: 10 becomes "0a".
    return fmt::format("{:02x}", fmt::join(unsignedData(bytes), unsignedData(bytes) + bytes.size(), ""));
}

bool secretsEqual(std::string_view a, std::string_view b) {
    // The sizes come first because `CRYPTO_memcmp` reads `a.size()` bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string secureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(writable(bytes), static_cast<int>(count)) != 1)
        throw std::runtime_error("the system has no randomness to give");
    return bytes;
}

std::string decodeUri(std::string_view text) {
    constexpr std::string_view RESERVED = ";/?:@&=+$,#";
    const auto hexDigit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // An escape needs two characters after the percent sign, so a "%4" at the end stays as it
        // is.
        const int high = at + 2 < text.size() && text[at] == '%' ? hexDigit(text[at + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[at + 2]) : -1;
        const char character = static_cast<char>(high * 16 + low);
        // Copies only the percent sign; the digits follow as plain characters in the next rounds.
        // Thus "%2F" stays whole, since "/" is reserved, while "%41" becomes "A".
        if (low < 0 || RESERVED.find(character) != std::string_view::npos) {
            decoded += text[at];
            continue;
        }
        decoded += character;
        // Passes over both digits, and the loop steps over the percent sign. Decoded text is not
        // looked at again: "%2541" gives "%41".
        at += 2;
    }
    return decoded;
}

} // namespace mirel::platform
