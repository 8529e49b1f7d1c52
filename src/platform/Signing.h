#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>

/// RSA signatures over SHA-1, the form in which a store signs what it reports of a purchase.
namespace mirel::platform {

/// A new 2048-bit key pair, as PEM text of the private key.
Result<std::string> makeSigningKey();

/// The public half of a PEM private key: the base64 text of its DER encoding, one line of 392 characters.
Result<std::string> publicKeyOf(std::string_view privateKeyPem);

/// The base64 text of the signature of `data`.
Result<std::string> signData(std::string_view privateKeyPem, std::string_view data);

/// Whether `signature` (base64) signs `data` under the public key (base64 of DER). False for anything malformed.
bool verifySignature(std::string_view publicKeyBase64, std::string_view data, std::string_view signature);

} // namespace mirel::platform
