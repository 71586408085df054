#pragma once
// The game's fixed numbers and lists, and the one stored setting that belongs with them.
#include <array>
#include <optional>
#include <string_view>

#include "base/Math.h"

class GameDefine {
public:
    static constexpr int HorizentalGridCount = 24;
    static constexpr ov::Vec3 OriginCameraPos{0.0f, 0.54f, -10.0f};
    static constexpr int MaxLevel = 50;
    /// Levels made in the editor are played under MadeLevelBase plus their id, so that their
    /// records, attempts and ghosts keep to keys of their own; finishing one opens nothing.
    static constexpr int MadeLevelBase = 1000;
    static constexpr bool IsMadeLevel(int level) { return level >= MadeLevelBase; }
    /// A test flight of a made level from a later section is played under MadeLevelBase itself
    /// (no stored level has id 0): it is practice, and keeps no record, attempt, furthest or ghost.
    static constexpr int MadeTrialLevel = MadeLevelBase;
    static constexpr bool KeepsRuns(int level) { return level != MadeTrialLevel; }
    /// Levels published to the leaderboard service are played under SharedLevelBase plus the
    /// service's id of them, on every device alike; they are made levels too.
    static constexpr int SharedLevelBase = 1000000;
    static constexpr bool IsSharedLevel(int level) { return level > SharedLevelBase; }
    static constexpr std::string_view playlistControllerName = "PlaylistController";
    static constexpr std::array<int, 4> LevelNumberBeginArr{1, 11, 23, 33};
    static constexpr std::array<int, 4> LevelNumberEndArr{10, 22, 32, 50};
    static constexpr std::string_view VibrationKey = "OV_VibrationKey";
    static constexpr float DefenseBuffFadeTime = 1.0f;
    static constexpr std::string_view DefenseBuffKey = "BUFF_DEFENSE";
    static constexpr int AddDefenseBuffCount = 3;

    // The names LanguageForRegion returns, in the order it tests them; a new language needs a
    // country list and a test there as well.
    static constexpr std::array<std::string_view, 11> LanguageArr{
        "Arabic", "Chinese", "English", "French", "German", "Italian",
        "Japanese", "Korean", "Portuguese", "Russian", "Spanish"};

    // Codes in these lists must be upper case, because the lookup compares them exactly.
    static constexpr std::array<std::string_view, 23> LanguageArbicArr{
        "ALB", "BHR", "TCD", "DJI", "EGY", "ERI", "IRQ", "JOR", "KWT", "LBN", "LBY", "MRT",
        "MAR", "OMN", "QAT", "SAU", "SOM", "SDN", "SYR", "TUN", "COM", "ARE", "YEM"};
    static constexpr std::array<std::string_view, 4> LanguageChineseArr{"CHN", "HKG", "MAC", "TWN"};
    // English is also the fallback, so a code left out of every list gives the same result as one
    // listed here.
    static constexpr std::array<std::string_view, 69> LanguageEnglishArr{
        "ATG", "AUS", "BHS", "BRB", "BLZ", "BMU", "BWA", "BRN", "CMR", "CAN", "CYM", "COK",
        "CYP", "DMA", "TLS", "ETH", "FLK", "FJI", "GMB", "GHA", "GIB", "GRD", "GUY", "IND",
        "IRL", "JAM", "KEN", "KIR", "LSO", "LBR", "MWI", "MYS", "MLT", "MUS", "FSM", "NAM",
        "NRU", "NZL", "NGA", "NIU", "PAK", "PLW", "PNG", "PHL", "PRI", "RWA", "KNA", "LCA",
        "VCT", "WSM", "SYC", "SLE", "SGP", "SLB", "ZAF", "LKA", "SUR", "SWZ", "TZA", "TON",
        "TTO", "TUV", "UGA", "GBR", "USA", "VUT", "VAT", "ZMB", "ZWE"};
    static constexpr std::array<std::string_view, 20> LanguageFrenchArr{
        "AND", "BEL", "BEN", "BFA", "BDI", "CAF", "COG", "COD", "FRA", "GAB",
        "GIN", "HTI", "CIV", "LUX", "MDG", "MLI", "MCO", "NER", "SEN", "TGO"};
    static constexpr std::array<std::string_view, 4> LanguageGermanArr{"AUT", "DEU", "LIE", "CHE"};
    static constexpr std::array<std::string_view, 2> LanguageItalianArr{"ITA", "SMR"};
    static constexpr std::array<std::string_view, 1> LanguageJapaneseArr{"JPN"};
    static constexpr std::array<std::string_view, 2> LanguageKoreanArr{"KOR", "PRK"};
    static constexpr std::array<std::string_view, 7> LanguagePortugueseArr{"AGO", "BRA", "CPV", "GNB",
                                                                           "MOZ", "PRT", "STP"};
    static constexpr std::array<std::string_view, 4> LanguageRussianArr{"KAZ", "KGZ", "RUS", "BLR"};
    static constexpr std::array<std::string_view, 18> LanguageSpanishArr{
        "ARG", "BOL", "CHL", "COL", "CRI", "CUB", "DOM", "ECU", "GTM",
        "HND", "MEX", "NIC", "PAN", "PRY", "PER", "ESP", "URY", "VEN"};

    static constexpr bool PiplAndroid = true;

    /// Whether the player muted vibration: no value until the first choice. Read and written
    /// straight through the preferences, never cached.
    static std::optional<bool> VibrateMuted();
    static void SetVibrateMuted(std::optional<bool> muted);

    /// The language whose country list holds REGION (ISO 3166-1 alpha-3), or "English".
    static std::string_view LanguageForRegion(std::string_view region);
};
