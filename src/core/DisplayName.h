#pragma once
// The name a player chooses for the leaderboards. Only names the player typed are ever shown,
// so the rule is checked where it is typed and again by the service: 3 to 16 characters,
// letters and digits of ASCII, spaces, '-' and '_', not starting or ending with a space and
// without two spaces together (a name must read as one name in a table row).
#include <optional>
#include <string>
#include <string_view>

class DisplayName {
public:
    static constexpr size_t kMinLength = 3;
    static constexpr size_t kMaxLength = 16;

    /// Why NAME cannot be used, or nothing when it can.
    static std::optional<std::string> Problem(std::string_view name);
};
