/*
 * Wraps OpenSSL and libsodium in functions that take and return byte strings. Require turns a
 * failed call into an Error, while FromBase64 reports bad text by returning nothing. Both DES
 * directions run through Des, and both RSA directions through Rsa, which builds an OpenSSL key
 * from the RsaKey's numbers on every call. One table, kRsaFields, links those numbers to OpenSSL's
 * parameter names for import and generation alike.
 */
#include "platform/crypto/crypto.h"

#include <fmt/format.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <sodium.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace crypto {
namespace {

constexpr size_t kDesBlock = 8;
constexpr size_t kRsaBits = 2048;

// The free function is part of the type, so the pointer carries no extra data, and a null handle
// is never passed to it.
template <class T, auto Free>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;
using Number = Owned<BIGNUM, BN_clear_free>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using KeyContext = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;

// A pointer to member lets one loop read or fill each field of an RsaKey by its OpenSSL name.
struct RsaField {
    const char* name;
    std::string RsaKey::*bytes;
};
constexpr RsaField kRsaFields[] = {
    {OSSL_PKEY_PARAM_RSA_N, &RsaKey::modulus},
    {OSSL_PKEY_PARAM_RSA_E, &RsaKey::exponent},
    {OSSL_PKEY_PARAM_RSA_FACTOR1, &RsaKey::p},
    {OSSL_PKEY_PARAM_RSA_FACTOR2, &RsaKey::q},
    {OSSL_PKEY_PARAM_RSA_EXPONENT1, &RsaKey::dp},
    {OSSL_PKEY_PARAM_RSA_EXPONENT2, &RsaKey::dq},
    {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, &RsaKey::inverse_q},
    {OSSL_PKEY_PARAM_RSA_D, &RsaKey::d},
};

// OpenSSL queues its errors per thread. Leaving them there could make a later, unrelated call on
// this thread, such as a TLS read, look as if it had failed.
void Require(bool succeeded, const char* otherwise) {
    if (succeeded) return;
    ERR_clear_error();
    throw Error(otherwise);
}

const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Out(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

std::string Hex(std::span<const unsigned char> bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

// DES lives in the legacy provider, which is kept away from the library context that checks certificates.
OSSL_LIB_CTX* LegacyLibrary() {
    static const Owned<OSSL_LIB_CTX, OSSL_LIB_CTX_free> library(OSSL_LIB_CTX_new());
    // Declared after the library so that it is destroyed first, as the provider must be unloaded
    // while its library context still exists. If it does not load, the fetch in Des gives null and
    // Des throws.
    static const Owned<OSSL_PROVIDER, OSSL_PROVIDER_unload> provider(OSSL_PROVIDER_load(library.get(), "legacy"));
    return library.get();
}

std::string Des(std::string_view data, std::string_view key, std::string_view iv, bool encrypt) {
    // OpenSSL gets bare pointers for the key and the vector and reads 8 bytes from each that it
    // uses, so the lengths must be checked here.
    Require(key.size() == kDesBlock, "a DES key has 8 bytes");
    Require(iv.empty() || iv.size() == kDesBlock, "a DES initialisation vector has 8 bytes");
    const Owned<EVP_CIPHER, EVP_CIPHER_free> cipher(
        EVP_CIPHER_fetch(LegacyLibrary(), iv.empty() ? "DES-ECB" : "DES-CBC", nullptr));
    const Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    Require(cipher && context && EVP_CipherInit(context.get(), cipher.get(), In(key), In(iv), encrypt),
            "this OpenSSL has no DES");

    // Padding adds 1 to 8 bytes, so one spare block is enough: 5 bytes encrypt to 8, and 8 bytes
    // to 16.
    std::string result(data.size() + kDesBlock, '\0');
    int body = 0, tail = 0;
    // Update writes the first part and Final appends the last block behind it. When decrypting,
    // Final also checks and strips the padding, which is where a wrong key or a truncated text
    // usually shows.
    Require(EVP_CipherUpdate(context.get(), Out(result), &body, In(data), static_cast<int>(data.size())) &&
                EVP_CipherFinal_ex(context.get(), Out(result) + body, &tail),
            "the data does not decrypt with this DES key");
    result.resize(body + tail);
    return result;
}

Key Import(const RsaKey& key) {
    const Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> builder(OSSL_PARAM_BLD_new());
    // They must outlive the conversion to parameters below. Growing the vector moves only the
    // owners, so the addresses that the builder holds stay valid.
    std::vector<Number> numbers;  // the builder only points at them
    for (const auto& [name, bytes] : kRsaFields) {
        const std::string& value = key.*bytes;
        // Parts that are empty are left out, which is how a public key with only modulus and
        // exponent gets through.
        if (value.empty()) continue;
        numbers.emplace_back(BN_bin2bn(In(value), static_cast<int>(value.size()), nullptr));
        OSSL_PARAM_BLD_push_BN(builder.get(), name, numbers.back().get());
    }
    const Owned<OSSL_PARAM, OSSL_PARAM_free> parameters(OSSL_PARAM_BLD_to_param(builder.get()));
    const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* imported = nullptr;
    Require(EVP_PKEY_fromdata_init(context.get()) > 0 &&
                EVP_PKEY_fromdata(context.get(), &imported, EVP_PKEY_KEYPAIR, parameters.get()) > 0,
            "not an RSA key");
    return Key(imported);
}

// `begin` and `run` must be a matching pair, both for encryption or both for decryption.
std::string Rsa(std::string_view data, const RsaKey& key, decltype(&EVP_PKEY_encrypt_init) begin,
                decltype(&EVP_PKEY_encrypt) run) {
    const Key imported = Import(key);
    const KeyContext context(EVP_PKEY_CTX_new(imported.get(), nullptr));
    // RSA output is never longer than the modulus. `size` goes in as the room available and comes
    // back as the length written. The padding takes at least 11 bytes, so a 2048-bit key encrypts
    // at most 256 - 11 = 245 bytes.
    std::string result(key.modulus.size(), '\0');
    size_t size = result.size();
    Require(begin(context.get()) > 0 && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0 &&
                run(context.get(), Out(result), &size, In(data), data.size()) > 0,
            "the data does not fit this RSA key");
    result.resize(size);
    return result;
}

}  // namespace

std::string Md5Hex(std::string_view data) {
    std::array<unsigned char, 16> digest;
    Require(EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_md5(), nullptr),
            "this OpenSSL has no MD5");
    return Hex(digest);
}

std::string ToBase64(std::string_view data) {
    // The length counts a closing zero byte, which pop_back removes: 3 bytes need room for 5 and
    // give 4 characters.
    std::string text(sodium_base64_encoded_len(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), In(data), data.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    // Decoding never makes text longer, so its own size is room enough. Empty text gives empty
    // data, not a failure. With no end pointer passed, libsodium refuses text that it cannot
    // consume to the end; blanks and line breaks are skipped.
    std::string data(text.size(), '\0');
    size_t size = 0;
    if (!text.empty() && sodium_base642bin(Out(data), data.size(), text.data(), text.size(), " \t\r\n", &size, nullptr,
                                           sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    data.resize(size);
    return data;
}

std::string NewGuid() {
    std::array<unsigned char, 16> bytes;
    Require(RAND_bytes(bytes.data(), bytes.size()) == 1, "the system has no randomness");
    bytes[6] = 0x40 | (bytes[6] & 0x0f);  // version 4
    // Sets the top two bits to 10, the standard variant, so this digit is 8, 9, a or b: 0xff
    // becomes 0xbf.
    bytes[8] = 0x80 | (bytes[8] & 0x3f);
    std::string text = Hex(bytes);
    // Each position allows for the dashes already put in: 8, 12 + 1, 16 + 2 and 20 + 3, which
    // turns 32 digits into 36 characters.
    for (size_t dash : {8, 13, 18, 23}) text.insert(dash, 1, '-');
    return text;
}

std::string DesEncrypt(std::string_view data, std::string_view key, std::string_view iv) {
    return Des(data, key, iv, true);
}

std::string DesDecrypt(std::string_view data, std::string_view key, std::string_view iv) {
    return Des(data, key, iv, false);
}

RsaKey GenerateRsaKey() {
    const Key generated(EVP_RSA_gen(kRsaBits));
    RsaKey key;
    for (const auto& [name, bytes] : kRsaFields) {
        // Starting from null makes OpenSSL allocate the number, which then belongs to us; `number`
        // wipes and frees it.
        BIGNUM* found = nullptr;
        Require(generated && EVP_PKEY_get_bn_param(generated.get(), name, &found), "no RSA key could be made");
        // Sized without leading zero bytes, so lengths vary with the value: the exponent 65537
        // takes 3 bytes, 01 00 01.
        const Number number(found);
        (key.*bytes).resize(BN_num_bytes(found));
        BN_bn2bin(found, Out(key.*bytes));
    }
    return key;
}

std::string RsaEncrypt(std::string_view data, const RsaKey& key) {
    return Rsa(data, key, EVP_PKEY_encrypt_init, EVP_PKEY_encrypt);
}

std::string RsaDecrypt(std::string_view data, const RsaKey& key) {
    // Import accepts a key without `d` as a public one, so it is refused here with a message that
    // says why.
    Require(!key.d.empty(), "a public key cannot decrypt");
    return Rsa(data, key, EVP_PKEY_decrypt_init, EVP_PKEY_decrypt);
}

}  // namespace crypto
