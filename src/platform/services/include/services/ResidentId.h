#pragma once
// The checks of a mainland resident ID number (18 characters: a six-digit region, the birth date
// as YYYYMMDD, a three-digit sequence and a check character from the ISO 7064 MOD 11-2 sum).
// The number itself is personal data: callers keep only what these checks return.
#include <optional>
#include <string>
#include <string_view>

namespace ov {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    constexpr bool operator==(const CivilDate&) const = default;
    constexpr auto operator<=>(const CivilDate&) const = default;
};

class ResidentId {
public:
    /// What a checked number yields: the birth date, or why it was refused.
    struct Result {
        std::optional<CivilDate> birthDate;
        /// What is wrong, for the log; empty when the number is valid. Never quotes the number.
        std::string error;
        /// The localization phrase that tells the player, one a rule ("AuthErrorLength",
        /// "AuthErrorFormat", "AuthErrorRegion", "AuthErrorDate", "AuthErrorFuture",
        /// "AuthErrorCheck"); empty when valid.
        std::string phrase;
    };

    /// Checks NUMBER as written (a lower-case 'x' is accepted for the check character) against
    /// TODAY, the date a birth date may not lie after.
    static Result Check(std::string_view number, CivilDate today);
    /// The check character ('0'-'9' or 'X') of the first 17 digits.
    static char CheckCharacter(std::string_view first17);
    /// Whole years between BIRTH and TODAY (the birthday itself counts).
    static int AgeOn(CivilDate birth, CivilDate today);
    static bool IsValidDate(CivilDate date);
    /// Whether CODE (the first two digits) is a province-level region's.
    static bool IsProvinceCode(int code);
};

}  // namespace ov
