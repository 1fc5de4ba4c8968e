#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The primitives that the game's peers speak. MD5 and DES protect nothing: secrets belong in platform/store/secrets.h.
// Bytes are held in strings.
namespace crypto {

// A key of the wrong form, or data that does not decrypt.
struct Error : std::runtime_error {
    using runtime_error::runtime_error;
};

// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

std::string ToBase64(std::string_view data);
std::optional<std::string> FromBase64(std::string_view text);

// A random identifier such as "0f8fad5b-d9cb-469f-a165-70867728950e".
std::string NewGuid();

// With an 8-byte key and PKCS#7 padding. An 8-byte `iv` chains the blocks (CBC); without one each stands alone (ECB).
std::string DesEncrypt(std::string_view data, std::string_view key, std::string_view iv = {});
std::string DesDecrypt(std::string_view data, std::string_view key, std::string_view iv = {});

// Big-endian unsigned integers. A public key has only the first two.
struct RsaKey {
    std::string modulus, exponent;
    std::string p, q, dp, dq, inverse_q, d;
};

RsaKey GenerateRsaKey();
// With PKCS#1 v1.5 padding.
std::string RsaEncrypt(std::string_view data, const RsaKey& key);
std::string RsaDecrypt(std::string_view data, const RsaKey& key);

}  // namespace crypto
