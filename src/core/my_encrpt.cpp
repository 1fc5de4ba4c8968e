/*
 * Wraps the crypto library's digest, DES and RSA calls, and converts RSA keys between their byte
 * fields and XML text. One table drives both directions, so WriteKey and ReadKey agree on the
 * element names. Every RSA call parses its key text afresh, and nothing is kept between calls.
 */
#include "core/my_encrpt.h"

#include <fmt/core.h>

#include "platform/crypto/crypto.h"

namespace {

using crypto::RsaKey;

constexpr std::string_view kRoot = "RSAKeyValue";

struct KeyElement {
    std::string_view name;
    std::string RsaKey::*bytes;
};
// The order of the rows is the order of the elements in the written text.
constexpr KeyElement kKeyElements[] = {
    {"Modulus", &RsaKey::modulus},
    {"Exponent", &RsaKey::exponent},
    {"P", &RsaKey::p},
    {"Q", &RsaKey::q},
    {"DP", &RsaKey::dp},
    {"DQ", &RsaKey::dq},
    {"InverseQ", &RsaKey::inverse_q},
    {"D", &RsaKey::d},
};

std::string Element(std::string_view name, std::string_view inside) {
    // Nothing is escaped, which suits the Base64 text and nested elements that go in here.
    return fmt::format("<{0}>{1}</{0}>", name, inside);
}

// Empty when there is no such element.
std::string_view Inside(std::string_view xml, std::string_view name) {
    // The brackets are part of the search, so looking for P does not stop at DP.
    const std::string opening = fmt::format("<{}>", name);
    const size_t begin = xml.find(opening);
    // If the opening tag is missing, begin is npos and this search fails too, so one test covers
    // both tags.
    const size_t end = xml.find(fmt::format("</{}>", name), begin);
    if (end == std::string_view::npos) return {};
    // The tail is cut first because end counts from the start of the whole text.
    return xml.substr(0, end).substr(begin + opening.size());
}

std::string WriteKey(const RsaKey& key) {
    std::string xml;
    for (const auto& [name, bytes] : kKeyElements) {
        // Empty fields are left out, which is how a public key comes to hold only its modulus and
        // exponent.
        if (!(key.*bytes).empty()) xml += Element(name, crypto::ToBase64(key.*bytes));
    }
    return Element(kRoot, xml);
}

RsaKey ReadKey(std::string_view xml) {
    RsaKey key;
    for (const auto& [name, bytes] : kKeyElements) {
        // An element that the text lacks, such as P in a public key, reaches the decoder as empty
        // text.
        const auto number = crypto::FromBase64(Inside(Inside(xml, kRoot), name));
        if (!number) throw crypto::Error(fmt::format("the RSA key's {} is not Base64", name));
        key.*bytes = *number;
    }
    return key;
}

}  // namespace

std::string MyEncrpt::GenerateMD5(std::string_view buffer) {
    return crypto::Md5Hex(buffer);
}

std::string MyEncrpt::DESEncrypt(std::string_view data, std::string_view desrgbKey, std::string_view) {
    return crypto::DesEncrypt(data, desrgbKey);
}

std::string MyEncrpt::DESDecrypt(std::string_view data, std::string_view desrgbKey, std::string_view desrgbIV) {
    return crypto::DesDecrypt(data, desrgbKey, desrgbIV);
}

void MyEncrpt::RSAGenerateKey(std::string& privateKey, std::string& publicKey) {
    const RsaKey key = crypto::GenerateRsaKey();
    // The private text carries the public fields as well. Both arguments are overwritten.
    privateKey = WriteKey(key);
    publicKey = WriteKey({.modulus = key.modulus, .exponent = key.exponent});
}

std::string MyEncrpt::RSAEncrypt(std::string_view data, std::string_view publicKey) {
    return crypto::RsaEncrypt(data, ReadKey(publicKey));
}

std::string MyEncrpt::RSADecrypt(std::string_view data, std::string_view privateKey) {
    return crypto::RsaDecrypt(data, ReadKey(privateKey));
}
