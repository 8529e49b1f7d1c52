/*
 * Makes RSA keys, signs data with them and checks signatures, using OpenSSL. Private keys travel
 * as PEM text, public keys and signatures as base64. Signing and deriving a public key both go
 * through a cache of the last private key, guarded by a mutex, while public keys are parsed afresh
 * for each check. OpenSSL objects sit in owning pointers, so the early returns release them too.
 */
#include "platform/Signing.h"

#include "platform/Codecs.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>
#include <optional>

namespace mirel::platform {

namespace {

constexpr int KEY_BITS = 2048;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The key is null when the text does not parse; callers test for that.
Key parsePrivateKey(std::string_view pem) {
    const Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    return {bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free};
}

Result<std::string> publicHalf(EVP_PKEY* key) {
    // With no buffer the call only measures. A null key takes the same way out as one that cannot
    // be written.
    const int length = key ? i2d_PUBKEY(key, nullptr) : -1;
    if (length <= 0)
        return Failure{"the signing key cannot be read"};
    std::string der(static_cast<std::size_t>(length), '\0');
    // The second call moves this pointer past what it wrote, so it gets a pointer of its own while
    // `der` keeps the start.
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_PUBKEY(key, &out);
    return base64Encode(der);
}

/// The last private key read, and its public half once asked for. The store reads the same key for each game
/// and each purchase, and the library reads a key, and writes its public half, by trying every reader and
/// writer that it has for every kind of key: some 5,000 blocks and their names each time.
class LastKey {
public:
    Key read(std::string_view pem) {
        const std::scoped_lock lock(_mutex);
        const Key& key = keyOf(pem);
        // The caller gets a reference of its own, to be freed like any other. Its key thus stays
        // valid when another thread makes the cache replace this one. A null key has nothing to
        // count.
        if (key)
            EVP_PKEY_up_ref(key.get());
        return {key.get(), &EVP_PKEY_free};
    }

    Result<std::string> publicHalf(std::string_view pem) {
        const std::scoped_lock lock(_mutex);
        // Must come before the test of `_publicHalf`, since a different key clears the half that
        // was kept. A failure is kept as well, and repeated until the key changes.
        const Key& key = keyOf(pem);
        if (!_publicHalf)
            _publicHalf = platform::publicHalf(key.get());
        return *_publicHalf;
    }

private:
    // Call with the mutex held. The reference is good only until another PEM is read, so it must
    // not leave the lock.
    const Key& keyOf(std::string_view pem) {
        // `_read` tells the first call apart from a later one, as `_pem` starts out empty and
        // could equal the text asked for. Text that fails to parse is remembered too, with a null
        // key.
        if (!_read || pem != _pem) {
            _key = parsePrivateKey(pem);
            _pem = pem;
            _read = true;
            _publicHalf.reset();
        }
        return _key;
    }

    std::mutex _mutex;
    bool _read = false;
    std::string _pem;
    Key _key{nullptr, &EVP_PKEY_free};
    std::optional<Result<std::string>> _publicHalf;
};

LastKey& lastKey() {
    static LastKey key;
    return key;
}

Key readPrivateKey(std::string_view pem) {
    return lastKey().read(pem);
}

// Reverses `publicHalf`: base64 around the key's DER form. Null when either layer fails to decode.
Key readPublicKey(std::string_view base64) {
    const auto der = base64Decode(base64);
    if (!der)
        return {nullptr, &EVP_PKEY_free};
    // The parser moves the pointer that it is given, hence this local one.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der->data());
    return {d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der->size())), &EVP_PKEY_free};
}

} // namespace

Result<std::string> makeSigningKey() {
    Key key(EVP_RSA_gen(KEY_BITS), &EVP_PKEY_free);
    const Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!key || !bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return Failure{"cannot make a signing key"};
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The memory belongs to `bio`, so the text is copied out before that is freed.
    return std::string(data, static_cast<std::size_t>(length));
}

Result<std::string> publicKeyOf(std::string_view privateKeyPem) {
    return lastKey().publicHalf(privateKeyPem);
}

Result<std::string> signData(std::string_view privateKeyPem, std::string_view data) {
    const Key key = readPrivateKey(privateKeyPem);
    const DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::size_t length = 0;
    // The digest must be the one that `verifySignature` uses. The signing call without a buffer
    // only asks for the greatest length of the signature: 256 bytes for a key of 2048 bits.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1)
        return Failure{"cannot sign with that key"};
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        return Failure{"cannot sign with that key"};
    // The second call sets `length` to what it really wrote, which may be less than the room asked
    // for.
    signature.resize(length);
    return base64Encode(signature);
}

bool verifySignature(std::string_view publicKeyBase64, std::string_view data, std::string_view signature) {
    const Key key = readPublicKey(publicKeyBase64);
    const auto bytes = base64Decode(signature);
    const DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !bytes || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match. A wrong signature gives 0 and an error may give a negative number,
    // which would pass as true if it were merely converted to bool.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

} // namespace mirel::platform
