/*
 * Compares the digest, DES, RSA and base64 functions with the openssl command and with fixed
 * values, so both directions are checked against a second implementation. Piped hands raw bytes to
 * a shell command and returns its output, Hex writes bytes as the command's options expect them,
 * and PemOf turns the XML private key into a form openssl can read. A shell and an openssl that
 * still offers DES must be installed for these tests to pass.
 */
#include "core/my_encrpt.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <regex>

#include "platform/crypto/crypto.h"

namespace {

using testing::MatchesRegex;
using namespace std::string_literals;

// Pipes `input` through a shell command.
std::string Piped(const std::string& input, const std::string& command) {
    std::string line = "printf '";
    // Each byte becomes a three-digit octal escape, so quotes, line breaks and zero bytes get
    // through the shell: a zero byte travels as \000. The unsigned type keeps 0xfe at \376 instead
    // of a negative number.
    for (unsigned char byte : input) line += fmt::format("\\{:03o}", byte);
    FILE* pipe = popen((line + "' | " + command).c_str(), "r");
    std::string output;
    // The int keeps a 0xff byte distinct from EOF; in a char the output could end early.
    for (int byte; (byte = fgetc(pipe)) != EOF;) output += static_cast<char>(byte);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

std::string Hex(const std::string& bytes) {
    return fmt::format("{:02x}", fmt::join(std::vector<unsigned char>(bytes.begin(), bytes.end()), ""));
}

// The private key as the openssl command reads it, put together from the XML text alone.
std::string PemOf(const std::string& xml) {
    // The recipe describes a PKCS#1 private key: version 0 and then eight integers. Their order in
    // the list is fixed by that format, so it must not be rearranged.
    std::string recipe = "asn1=SEQUENCE:key\n[key]\nversion=INTEGER:0\n";
    for (std::string name : {"Modulus", "Exponent", "D", "P", "Q", "DP", "DQ", "InverseQ"}) {
        std::smatch element;
        // The angle brackets belong to the pattern, so that D does not match DP or DQ.
        EXPECT_TRUE(std::regex_search(xml, element, std::regex("<" + name + ">([^<]+)<"))) << name;
        recipe += name + "=INTEGER:0x" + Hex(crypto::FromBase64(element.str(1)).value()) + "\n";
    }
    return Piped(recipe, "openssl asn1parse -genconf /dev/stdin -noout -out /dev/stdout | openssl pkey -inform DER");
}

TEST(MyEncrpt, DigestsAndDesAgreeWithTheOpensslCommand) {
    // The key is exactly 8 bytes, with a zero byte and 0xff among them. The s suffix keeps what
    // follows the zero, and the space ends the \xff escape, which would otherwise swallow the 8
    // and the b.
    const std::string key = "k3y\0\xff 8b"s, iv = "87654321";
    // OpenSSL 3 keeps single DES in its legacy provider. Naming one provider stops the default
    // from loading by itself, so both are named.
    const std::string des = "openssl enc -provider legacy -provider default -K " + Hex(key);
    for (const std::string& data : {""s, "12345678"s, "123456789"s, "uid=7&name=赵云\0\xfe"s}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(MyEncrpt::GenerateMD5(data), Piped(data, "openssl md5 -r").substr(0, 32));
        EXPECT_EQ(crypto::ToBase64(data), Piped(data, "openssl base64 -A"));
        // Without -A the command breaks its output into lines, so the decoder has to accept line
        // ends.
        EXPECT_EQ(crypto::FromBase64(Piped(data, "openssl base64")), data);

        // The iv passed to DESEncrypt has no effect: the result equals ECB. In DESDecrypt an iv
        // selects CBC, so what DESEncrypt made is read back without one.
        const std::string blocks = Piped(data, des + " -des-ecb");
        EXPECT_EQ(MyEncrpt::DESEncrypt(data, key, iv), blocks);
        EXPECT_EQ(MyEncrpt::DESDecrypt(blocks, key), data);
        EXPECT_EQ(MyEncrpt::DESDecrypt(Piped(data, des + " -des-cbc -iv " + Hex(iv)), key, iv), data);
    }
}

TEST(MyEncrpt, KnownDigestsAndBlocks) {
    EXPECT_EQ(MyEncrpt::GenerateMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MyEncrpt::GenerateMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MyEncrpt::GenerateMD5("a"), "0cc175b9c0f1b6a831c399e269772661");  // a leading zero is written
    const std::string key = "\x13\x34\x57\x79\x9b\xbc\xdf\xf1";
    const std::string padding = "fdf2e174492922f8";
    // Empty data still yields one block, made of padding alone. Eight bytes of data fill a block
    // and get that same padding block after it, while seven bytes leave room for the padding in
    // their own.
    for (const auto& [data, blocks] : {std::pair{""s, padding},
                                       {"\x01\x23\x45\x67\x89\xab\xcd"s, "5af515b04bef5241"s},
                                       {"\x01\x23\x45\x67\x89\xab\xcd\xef"s, "85e813540f0ab405" + padding}}) {
        EXPECT_EQ(Hex(MyEncrpt::DESEncrypt(data, key, std::string(8, '\0'))), blocks);
        EXPECT_EQ(Hex(MyEncrpt::DESEncrypt(data, key, std::string(8, '\xff'))), blocks);
    }
    EXPECT_EQ(MyEncrpt::DESEncrypt(std::string(16, 'x'), key).size(), 24u);
    EXPECT_THROW(MyEncrpt::DESEncrypt("data", std::string(16, 'k')), crypto::Error);
}

TEST(MyEncrpt, RsaAgreesWithTheOpensslCommand) {
    std::string private_key, public_key;
    MyEncrpt::RSAGenerateKey(private_key, public_key);
    EXPECT_THAT(public_key,
                MatchesRegex("<RSAKeyValue><Modulus>[^<]+</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"));

    const std::string pem = PemOf(private_key);
    EXPECT_EQ(Piped(pem, "openssl pkey -check -noout"), "Key is valid\n");
    // Standard input carries the message, so the key comes in on descriptor 3 from a
    // here-document. The PEM text ends with a line break, which puts END on a line of its own.
    const auto openssl = [&](const char* action) {
        return fmt::format("openssl pkeyutl -{} -inkey /dev/fd/3 3<<END\n{}END", action, pem);
    };
    const std::string secret = "peach\0garden"s;
    EXPECT_EQ(Piped(MyEncrpt::RSAEncrypt(secret, public_key), openssl("decrypt")), secret);
    EXPECT_NE(MyEncrpt::RSAEncrypt(secret, public_key), MyEncrpt::RSAEncrypt(secret, public_key));  // random padding
    const std::string sealed = Piped(secret, openssl("encrypt"));
    EXPECT_EQ(MyEncrpt::RSADecrypt(sealed, private_key), secret);

    // The public key has no private exponent to decrypt with. The next line shows that a message
    // too long for one RSA block is refused and not split.
    EXPECT_THROW(MyEncrpt::RSADecrypt(sealed, public_key), crypto::Error);
    EXPECT_THROW(MyEncrpt::RSAEncrypt(std::string(300, 'x'), public_key), crypto::Error);
}

TEST(MyEncrpt, BadKeysAndDataAreErrors) {
    EXPECT_THROW(MyEncrpt::DESEncrypt("data", "short"), crypto::Error);
    EXPECT_THROW(MyEncrpt::DESDecrypt("7 bytes", "12345678"), crypto::Error);
    // A wrong DES key is noticed only when the padding comes out malformed, so this relies on a
    // fixed pair of keys for which it does.
    EXPECT_THROW(MyEncrpt::DESDecrypt(MyEncrpt::DESEncrypt("data", "12345678"), "abcdefgh"), crypto::Error);
    // In turn: no text at all, the closing tag before the opening one, a missing modulus, and a
    // modulus that is not base64.
    for (const char* key : {"", "</RSAKeyValue><RSAKeyValue>", "<RSAKeyValue><Exponent>AQAB</Exponent></RSAKeyValue>",
                            "<RSAKeyValue><Modulus>*</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"}) {
        EXPECT_THROW(MyEncrpt::RSAEncrypt("data", key), crypto::Error) << key;
    }
}

TEST(Guid, IsFreshAndWellFormed) {
    // The fixed 4 and the choice of 8, 9, a or b are the version and variant marks of a random
    // UUID.
    EXPECT_THAT(crypto::NewGuid(), MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(crypto::NewGuid(), crypto::NewGuid());
}

}  // namespace
