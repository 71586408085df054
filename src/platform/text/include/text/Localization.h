#pragma once
// Phrases in the current language, from the tables in assets/Localization: files named after
// their language (English.json), in any subfolder, merge; _tokens.json files define the tokens. Texts may hold tokens written
// {Token}; a token exists only where the tables define it, and setting an unknown one does nothing.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Subsystem.h"

namespace ov {

class Localization : public Subsystem {
public:
    /// Reads every table in DIR; bad files are logged and skipped.
    explicit Localization(std::filesystem::path dir);
    ~Localization() override;

    /// The languages that have a table, in the order the game lists them.
    std::vector<std::string> Languages() const;
    const std::string& CurrentLanguage() const { return current_; }
    /// Switches every localized text at once; an unknown name is logged and changes nothing.
    bool SetLanguage(std::string_view language);

    /// The phrase in the current language with its tokens replaced; empty, with one log line per
    /// phrase, when the table lacks it.
    std::string GetText(std::string_view key);
    bool HasPhrase(std::string_view key) const;
    /// The phrase keys of LANGUAGE, sorted.
    std::vector<std::string> Keys(std::string_view language) const;
    /// The raw text of a phrase in LANGUAGE (tokens left in), or empty.
    std::string RawText(std::string_view language, std::string_view key) const;

    /// Sets a token the tables define; false (and nothing created) for an unknown one.
    bool SetTokenValue(std::string_view token, std::string value);
    std::string GetTokenValue(std::string_view token) const;
    bool HasToken(std::string_view token) const;

    /// Called after the language or a token changes (localized texts refresh themselves).
    int Subscribe(std::function<void()> listener);
    void Unsubscribe(int id);

    /// Replaces {Token} by its value for every defined token; other braces stay as written.
    std::string ReplaceTokens(std::string_view text) const;

    /// Merges the table of one file (STEM: the language, or "_tokens") from its TEXT. A value of
    /// the wrong type is logged with SOURCE and its key and left out (a token keeps an empty
    /// value); a text that is no JSON object is logged and adds nothing. False in that case.
    bool ReadTable(std::string_view stem, std::string_view text, const std::string& source);

private:
    void Notify();

    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
    std::map<std::string, std::string, std::less<>> tokens_;
    std::vector<std::string> order_;
    std::string current_;
    std::map<std::string, bool, std::less<>> reportedMissing_;
    std::map<int, std::function<void()>> listeners_;
    int nextId_ = 1;
};

}  // namespace ov
