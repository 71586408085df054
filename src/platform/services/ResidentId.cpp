/*
 * Checks 18-character resident ID numbers and computes ages from civil dates. Check runs its tests
 * from the form to the content: length, characters, region, birth date and finally the check
 * character. The order matters, because the later steps turn characters into numbers and rely on
 * the earlier ones having found digits. The first failed test decides the error and phrase that
 * the caller gets.
 */
#include "services/ResidentId.h"

namespace ov {
namespace {

// Full centuries are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is used as an index, so it must be 1 to 12; IsValidDate tests that before it calls
    // here.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The first two digits: the provinces, autonomous regions and municipalities of the mainland,
// Taiwan, and Hong Kong, Macao and Taiwan as their residents' residence permits write them.
constexpr int kProvinceCodes[] = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43,
                                  44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 83};

// Expects digits only and does not check. Check passes at most four at a time, far from
// overflowing an int.
int Digits(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

}  // namespace

bool ResidentId::IsValidDate(CivilDate d) {
    return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysIn(d.year, d.month);
}

bool ResidentId::IsProvinceCode(int code) {
    for (int c : kProvinceCodes)
        if (c == code) return true;
    return false;
}

char ResidentId::CheckCharacter(std::string_view first17) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[11] = {'1', '0', 'X', '9', '8', '7', '6', '5', '4', '3', '2'};
    int sum = 0;
    for (size_t i = 0; i < 17 && i < first17.size(); ++i) sum += (first17[i] - '0') * kWeights[i];
    // The remainder picks the character: a weighted sum of 167 leaves 2 when divided by 11 and
    // gives 'X'.
    return kCheck[sum % 11];
}

int ResidentId::AgeOn(CivilDate birth, CivilDate today) {
    int age = today.year - birth.year;
    // The year difference is one too high until the birthday comes: born 2000-05-10, a person is
    // 17 on 2018-05-09 and 18 the next day. Someone born on 29 February turns a year older on 1
    // March in common years.
    if (today.month < birth.month || (today.month == birth.month && today.day < birth.day)) --age;
    return age;
}

ResidentId::Result ResidentId::Check(std::string_view number, CivilDate today) {
    Result r;
    auto refuse = [&r](const char* error, const char* phrase) {
        r.error = error;
        r.phrase = phrase;
        return r;
    };
    if (number.size() != 18) return refuse("an ID number has 18 characters", "AuthErrorLength");
    for (size_t i = 0; i < 17; ++i)
        if (number[i] < '0' || number[i] > '9')
            return refuse("the first 17 characters of an ID number are digits", "AuthErrorFormat");
    char last = number[17];
    // A lower-case x is accepted as the same check character; the table in CheckCharacter holds
    // only the capital.
    if (last == 'x') last = 'X';
    if (!((last >= '0' && last <= '9') || last == 'X'))
        return refuse("an ID number ends in a digit or X", "AuthErrorFormat");
    if (!IsProvinceCode(Digits(number.substr(0, 2))))
        return refuse("the ID number's region code names no province", "AuthErrorRegion");
    // Counted from zero, the year stands at 6 to 9, the month at 10 and 11 and the day at 12 and
    // 13.
    const CivilDate birth{Digits(number.substr(6, 4)), Digits(number.substr(10, 2)), Digits(number.substr(12, 2))};
    if (!IsValidDate(birth) || birth.year < 1800)
        return refuse("the ID number's birth date is not a date", "AuthErrorDate");
    // A birth date equal to today passes.
    if (today < birth) return refuse("the ID number's birth date lies in the future", "AuthErrorFuture");
    if (CheckCharacter(number.substr(0, 17)) != last)
        return refuse("the ID number's check character does not match", "AuthErrorCheck");
    // Filled in only after all tests have passed, so a refused result carries no parsed date.
    r.birthDate = birth;
    return r;
}

}  // namespace ov
