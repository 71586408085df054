/*
 * Checks the shape of a secret and turns text into its SHA-256 for a bytea parameter. ForDatabase
 * does not check the shape itself, so it hashes any string, level codes included.
 */
#include "SecretHash.h"

#include <openssl/sha.h>

namespace board {

bool SecretHash::IsWellFormed(const std::string& secret) {
    if (secret.size() < 32 || secret.size() > 64) return false;
    for (char c : secret)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string SecretHash::ForDatabase(const std::string& secret) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
    static const char* kDigits = "0123456789abcdef";
    std::string out = "\\x";
    for (unsigned char b : digest) {
        // High half first: byte 0x3f becomes "3", then "f".
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

}  // namespace board
