#pragma once

#include <string>
#include <string_view>

// Digests and ciphers in the forms that the game server speaks. A bad key or bad data throws a `crypto::Error`.
class MyEncrpt {
public:
    static std::string GenerateMD5(std::string_view buffer);

    // Always block by block (ECB), so the vector is not used.
    static std::string DESEncrypt(std::string_view data, std::string_view desrgbKey, std::string_view desrgbIV = {});
    // Chained (CBC) when given a vector; without one it undoes `DESEncrypt`.
    static std::string DESDecrypt(std::string_view data, std::string_view desrgbKey, std::string_view desrgbIV = {});

    // Keys are the RSAKeyValue texts of XML Signature.
    static void RSAGenerateKey(std::string& privateKey, std::string& publicKey);
    static std::string RSAEncrypt(std::string_view data, std::string_view publicKey);
    static std::string RSADecrypt(std::string_view data, std::string_view privateKey);
};
