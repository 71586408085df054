/*
 * Loads phrase tables from a folder of JSON files, answers lookups in the current language and
 * tells listeners when the language or a token changes. The constructor feeds files to ReadTable,
 * which merges them into one map per file stem, and only then works out the language order and the
 * starting language. GetText finds the raw text and passes it through ReplaceTokens, so token
 * values are read at lookup time and a change needs no reload. SetLanguage and SetTokenValue end
 * in Notify, which is how holders of already fetched text learn to ask again.
 */
#include "text/Localization.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "data/BoundedFile.h"
#include "data/JsonText.h"

namespace ov {
namespace {

// The languages in the order the settings screen offers them.
constexpr const char* kLanguageOrder[] = {"Arabic",   "Chinese", "English", "French",     "German", "Italian",
                                          "Japanese", "Korean",  "Portuguese", "Russian", "Spanish"};


}  // namespace

Localization::Localization(std::filesystem::path dir) {
    std::error_code ec;
    // Tables may be split into subfolders by area (menus, play); files of one language merge.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string text, why;
        if (!BoundedFile::Read(entry.path(), kMaxJsonFileBytes, text, why)) {
            Log::Info("localization table " + entry.path().string() + " " + why);
            continue;
        }
        // The stem is the language: menus/English.json and play/English.json both fill the
        // "English" table. A phrase present in both keeps the text read last, and directory order
        // is unspecified.
        ReadTable(entry.path().stem().string(), text, entry.path().string());
    }
    if (ec) Log::Info("localization folder " + dir.string() + " cannot be read: " + ec.message());
    // Needs tables_ complete, so it runs after the loop. Languages without a table are left out,
    // and those with a table but no place in kLanguageOrder follow alphabetically, the order of
    // the map.
    for (const char* name : kLanguageOrder)
        if (tables_.count(name)) order_.push_back(name);
    for (const auto& [name, table] : tables_)
        if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
    current_ = tables_.count("English") ? "English" : (order_.empty() ? "" : order_.front());
}

bool Localization::ReadTable(std::string_view stem, std::string_view text, const std::string& source) {
    nlohmann::json j;
    std::string error;
    if (!ParseJson(text, j, error)) {
        Log::Info("localization table " + source + " is " + error);
        return false;
    }
    // Rejected before tables_ is touched, so a malformed file does not add an empty language to
    // the list.
    if (!j.is_object()) {
        Log::Info("localization table " + source + " must be an object of phrase to text, got " + DescribeJson(j));
        return false;
    }
    const bool tokens = stem == "_tokens";
    // operator[] creates the table even when the object holds no phrases, so an English.json of {}
    // still counts as a language.
    auto* table = tokens ? nullptr : &tables_[std::string(stem)];
    for (auto it = j.begin(); it != j.end(); ++it) {
        const bool isText = it.value().is_string();
        if (!isText) {
            Log::Info("localization table " + source + ": " + (tokens ? "token" : "phrase") + " \"" + Excerpt(it.key()) +
                      "\" must be a string, got " + DescribeJson(it.value()) + (tokens ? "; it starts empty" : "; skipped"));
        }
        if (tokens) {
            // The token exists (texts name it and the game sets it), only its written value is lost.
            tokens_[it.key()] = isText ? it.value().get<std::string>() : std::string();
        } else if (isText) {
            (*table)[it.key()] = it.value().get<std::string>();
        }
    }
    return true;
}

Localization::~Localization() = default;

std::vector<std::string> Localization::Languages() const { return order_; }

bool Localization::SetLanguage(std::string_view language) {
    if (!tables_.count(language)) {
        Log::Info("localization: no table for the language \"" + std::string(language) + "\"");
        return false;
    }
    current_ = std::string(language);
    // Runs even when the language was already current, so choosing it again refreshes the
    // listeners.
    Notify();
    return true;
}

bool Localization::HasPhrase(std::string_view key) const {
    auto t = tables_.find(current_);
    return t != tables_.end() && t->second.count(key);
}

std::vector<std::string> Localization::Keys(std::string_view language) const {
    std::vector<std::string> keys;
    if (auto t = tables_.find(language); t != tables_.end())
        for (const auto& [key, text] : t->second) keys.push_back(key);
    return keys;
}

std::string Localization::RawText(std::string_view language, std::string_view key) const {
    auto t = tables_.find(language);
    if (t == tables_.end()) return {};
    auto p = t->second.find(key);
    return p == t->second.end() ? std::string() : p->second;
}

// Not const, because a miss is recorded in reportedMissing_.
std::string Localization::GetText(std::string_view key) {
    auto t = tables_.find(current_);
    if (t != tables_.end()) {
        auto p = t->second.find(key);
        if (p != t->second.end()) return ReplaceTokens(p->second);
    }
    // The language is part of the id, so a phrase "play" missing in French and in German is logged
    // once for each, as "French/play" and "German/play".
    const std::string id = current_ + "/" + std::string(key);
    if (!reportedMissing_[id]) {
        reportedMissing_[id] = true;
        Log::Info("localization: phrase \"" + std::string(key) + "\" is missing in " +
                  (current_.empty() ? std::string("every language") : current_));
    }
    return {};
}

bool Localization::SetTokenValue(std::string_view token, std::string value) {
    auto it = tokens_.find(token);
    if (it == tokens_.end()) return false;
    // An unchanged value counts as success but skips Notify, sparing listeners a refresh; a
    // listener that sets the same value again therefore does not recurse.
    if (it->second == value) return true;
    it->second = std::move(value);
    Notify();
    return true;
}

std::string Localization::GetTokenValue(std::string_view token) const {
    auto it = tokens_.find(token);
    return it == tokens_.end() ? std::string() : it->second;
}

bool Localization::HasToken(std::string_view token) const { return tokens_.count(token) > 0; }

// A single pass from left to right: inserted values are not scanned again, so braces inside a
// value stay as they are. With Name set to "Bo", "Hi {Name}!" has its braces at 3 and 8, looks up
// the 4 characters between them, continues at 9 and gives "Hi Bo!".
std::string Localization::ReplaceTokens(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            const size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos) {
                auto it = tokens_.find(text.substr(i + 1, close - i - 1));
                if (it != tokens_.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unmatched or unknown brace is copied alone and the scan moves one character, so
        // "{{Name}" first fails on "{Name", then finds "Name" and gives "{Bo".
        out += text[i++];
    }
    return out;
}

// Ids count up from 1 and are not reused, so a stale id cannot remove a later listener.
int Localization::Subscribe(std::function<void()> listener) {
    listeners_[nextId_] = std::move(listener);
    return nextId_++;
}

void Localization::Unsubscribe(int id) { listeners_.erase(id); }

void Localization::Notify() {
    // A listener may unsubscribe itself or others while we walk: work from a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, fn] : listeners_) ids.push_back(id);
    // Each id is looked up again right before its call: a listener removed earlier in this walk is
    // skipped, and one added during it waits for the next change. Ascending ids mean the order of
    // subscription.
    for (int id : ids)
        if (auto it = listeners_.find(id); it != listeners_.end()) it->second();
}

}  // namespace ov
