/*
 * Holds the parts of GameDefine that need running code: the stored vibration choice and the lookup
 * from a country code to a language. The choice has three states, muted, not muted and never
 * chosen, and the last is expressed by the key being absent.
 */
#include "core/GameDefine.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "data/Prefs.h"

namespace {
template <size_t N>
bool Holds(const std::array<std::string_view, N>& list, std::string_view code) {
    // An exact, case-sensitive match: "FRA" is found, "fra" is not.
    return std::find(list.begin(), list.end(), code) != list.end();
}
}  // namespace

std::optional<bool> GameDefine::VibrateMuted() {
    ov::Prefs& prefs = ov::Engine::Get().prefs();
    const std::string key(VibrationKey);
    // Asked before GetInt, whose default of 0 would make a player who never chose look like one
    // who chose not muted.
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetInt(key, 0) != 0;
}

void GameDefine::SetVibrateMuted(std::optional<bool> muted) {
    ov::Prefs& prefs = ov::Engine::Get().prefs();
    const std::string key(VibrationKey);
    if (!muted) {
        // Removing the key, rather than storing a 0, makes VibrateMuted return no value again.
        prefs.DeleteKey(key);
    } else {
        prefs.SetInt(key, *muted ? 1 : 0);
    }
}

std::string_view GameDefine::LanguageForRegion(std::string_view region) {
    // The order of the tests is the order of the language list; no code stands in two lists.
    if (Holds(LanguageArbicArr, region)) return "Arabic";
    if (Holds(LanguageChineseArr, region)) return "Chinese";
    if (Holds(LanguageEnglishArr, region)) return "English";
    if (Holds(LanguageFrenchArr, region)) return "French";
    if (Holds(LanguageGermanArr, region)) return "German";
    if (Holds(LanguageItalianArr, region)) return "Italian";
    if (Holds(LanguageJapaneseArr, region)) return "Japanese";
    if (Holds(LanguageKoreanArr, region)) return "Korean";
    if (Holds(LanguagePortugueseArr, region)) return "Portuguese";
    if (Holds(LanguageRussianArr, region)) return "Russian";
    if (Holds(LanguageSpanishArr, region)) return "Spanish";
    // A code in no list gets English as well. The returned views point at string literals, so
    // callers may keep them.
    return "English";
}
