#include "services/DeviceRegion.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "data/JsonText.h"

namespace ov {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool AllUpperLetters(std::string_view s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

struct CountryTable {
    std::mutex mutex;
    std::filesystem::path path = DeviceRegion::DefaultCountryTablePath();
    bool loaded = false;
    std::unordered_map<std::string, std::string> alpha3ByAlpha2;
};

CountryTable& Table() {
    static CountryTable table;
    return table;
}

// Called with the table locked. A missing or broken file is logged once and leaves the table
// empty, so every lookup gives no region instead of retrying the disk.
void Load(CountryTable& t) {
    t.loaded = true;
    t.alpha3ByAlpha2.clear();
    nlohmann::json doc;
    std::string error;
    if (!ParseJsonFile(t.path.string(), doc, error)) {
        // A missing table and a damaged one read differently: the first is a machine without
        // the iso-codes package, the second a broken install.
        Log::Warning("DeviceRegion: " + t.path.string() +
                     (error.rfind("cannot be", 0) == 0 || error.find("not a regular file") != std::string::npos
                          ? ": cannot read the country table"
                          : " is not an iso-codes country table (" + error + ")") +
                     "; the device region is unknown");
        return;
    }
    if (!doc.is_object() || !doc.contains("3166-1") || !doc["3166-1"].is_array()) {
        Log::Warning("DeviceRegion: " + t.path.string() +
                     " is not an iso-codes country table (expected an object with a \"3166-1\" array, got " +
                     DescribeJson(doc) + "); the device region is unknown");
        return;
    }
    for (const nlohmann::json& entry : doc["3166-1"]) {
        if (!entry.is_object()) continue;
        const auto a2 = entry.find("alpha_2");
        const auto a3 = entry.find("alpha_3");
        if (a2 == entry.end() || a3 == entry.end() || !a2->is_string() || !a3->is_string()) continue;
        const std::string& two = a2->get_ref<const std::string&>();
        const std::string& three = a3->get_ref<const std::string&>();
        if (AllUpperLetters(two, 2) && AllUpperLetters(three, 3)) t.alpha3ByAlpha2.emplace(two, three);
    }
    if (t.alpha3ByAlpha2.empty()) {
        Log::Warning("DeviceRegion: " + t.path.string() + " lists no countries; the device region is unknown");
    }
}

struct OverrideState {
    std::mutex mutex;
    bool set = false;
    std::optional<std::string> code;  // empty while set means "invalid override: no region"
};

OverrideState& Override() {
    static OverrideState state;
    return state;
}

}  // namespace

std::filesystem::path DeviceRegion::DefaultCountryTablePath() {
    return "/usr/share/iso-codes/json/iso_3166-1.json";
}

void DeviceRegion::SetCountryTablePath(std::filesystem::path path) {
    CountryTable& t = Table();
    std::lock_guard lock(t.mutex);
    t.path = std::move(path);
    t.loaded = false;
    t.alpha3ByAlpha2.clear();
}

std::optional<std::string> DeviceRegion::Alpha3FromAlpha2(std::string_view alpha2) {
    CountryTable& t = Table();
    std::lock_guard lock(t.mutex);
    if (!t.loaded) Load(t);
    const auto it = t.alpha3ByAlpha2.find(std::string(alpha2));
    if (it == t.alpha3ByAlpha2.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> DeviceRegion::FromLocale(std::string_view locale) {
    // The codeset and modifier say nothing about the territory ("sr_RS@latin", "en_US.UTF-8@euro").
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    const std::string_view language = locale.substr(0, underscore);
    const std::string_view territory = locale.substr(underscore + 1);
    // ISO 639 languages have two or three letters ("de", "fil").
    if (language.size() < 2 || language.size() > 3) return std::nullopt;
    for (char c : language) {
        if (!IsAsciiLetter(c)) return std::nullopt;
    }
    if (territory.size() != 2 || !IsAsciiLetter(territory[0]) || !IsAsciiLetter(territory[1])) return std::nullopt;
    const char alpha2[2] = {ToUpper(territory[0]), ToUpper(territory[1])};
    return Alpha3FromAlpha2(std::string_view(alpha2, 2));
}

std::optional<std::string> DeviceRegion::FromLocaleEnv(const char* lcAll, const char* lcMessages, const char* lang) {
    // POSIX precedence: the first one set to a non-empty value is the locale, even if it has no
    // territory; later variables are not consulted.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && value[0] != '\0') return FromLocale(value);
    }
    return std::nullopt;
}

void DeviceRegion::SetOverride(std::optional<std::string> code) {
    OverrideState& o = Override();
    std::lock_guard lock(o.mutex);
    o.set = code.has_value();
    o.code.reset();
    if (!code) return;
    std::string upper = *code;
    for (char& c : upper) c = ToUpper(c);
    if (AllUpperLetters(upper, 3)) {
        o.code = std::move(upper);
    } else {
        Log::Warning("DeviceRegion: region override \"" + *code +
                     "\" is not a three-letter ISO 3166-1 alpha-3 code (like \"FRA\"); the device region is unknown");
    }
}

std::optional<std::string> DeviceRegion::Current() {
    {
        OverrideState& o = Override();
        std::lock_guard lock(o.mutex);
        if (o.set) return o.code;
    }
    return FromLocaleEnv(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace ov
