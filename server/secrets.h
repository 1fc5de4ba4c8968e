#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The salted hashes under which the server keeps passwords and ID numbers, in hex, and the comparison of secrets.
namespace secrets {

enum class Cost {
    Password,  // the interactive cost
    IdNumber,  // the least one: ID numbers are checked in the middle of the real-name dialog
};

std::string Hex(const unsigned char* bytes, size_t size);
// A new random salt in hex.
std::string NewSalt();
// The slow salted hash of a secret, in hex; "" when the salt is not one of ours.
std::string Hash(const std::string& secret, const std::string& salt_hex, Cost cost = Cost::Password);
// Whether two texts are the same, in a time that does not tell where they differ.
bool SameText(std::string_view a, std::string_view b);
// The same for two hashes, of which an empty one matches nothing.
bool SameHash(const std::string& a, const std::string& b);

}  // namespace secrets
