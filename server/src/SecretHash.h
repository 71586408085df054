#pragma once
// A player's secret as the database keeps it: SHA-256, never the secret itself. The secret is
// 128 random bits made by the installation, so a plain hash cannot be reversed by guessing.
#include <string>

namespace board {

class SecretHash {
public:
    /// True for a secret of the shape installations make: 32 to 64 lowercase hex digits.
    static bool IsWellFormed(const std::string& secret);
    /// The hash in PostgreSQL's bytea hex input form ("\\x...").
    static std::string ForDatabase(const std::string& secret);
};

}  // namespace board
