#pragma once
// The device's region as an ISO 3166-1 alpha-3 code ("CHE"), from the POSIX locale environment
// (LC_ALL, then LC_MESSAGES, then LANG: the first set and non-empty one decides, so LC_ALL=C.UTF-8
// means no region) or from a command-line override. Alpha-2 territories map to alpha-3 through
// Debian's iso-codes table, loaded once. No region is std::nullopt, never an error.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ov {

class DeviceRegion {
public:
    /// The override when one is set (nothing if it was invalid), else the environment's region.
    /// Reads the environment afresh on every call.
    static std::optional<std::string> Current();
    /// Sets or clears (nullopt) the override; upper-cased, must be three letters A-Z, else one log
    /// line and Current() gives no region until the override is changed.
    static void SetOverride(std::optional<std::string> code);

    /// The region that these three variables (each may be null) describe.
    static std::optional<std::string> FromLocaleEnv(const char* lcAll, const char* lcMessages, const char* lang);
    /// The region of one locale name "ll_CC[.codeset][@modifier]"; nothing for "C", "POSIX", "fr".
    static std::optional<std::string> FromLocale(std::string_view locale);
    /// "CH" -> "CHE"; nothing for a code the table does not know.
    static std::optional<std::string> Alpha3FromAlpha2(std::string_view alpha2);

    /// Debian's file, /usr/share/iso-codes/json/iso_3166-1.json.
    static std::filesystem::path DefaultCountryTablePath();
    /// Reads the table from another file from the next lookup on (tests); the cached table is dropped.
    static void SetCountryTablePath(std::filesystem::path path);
};

}  // namespace ov
