#pragma once
// What the editor's screens tell a creator, in the player's language. The editor's rules word
// their refusals in English for logs and the leaderboard service, and name the phrase that says
// the same in every language with the values to put in it (MadeProblem::key, args); sentences
// without values are found by their English text, the way a translator's catalogue is.
#include <string>
#include <string_view>

#include "editor/MadeLevel.h"

namespace ov {
class Localization;
}

class EditorWords {
public:
    /// TEXT with every {name} of ARGS replaced by its value; other braces stay as written.
    static std::string Fill(std::string_view text, const MadeProblem::Args& args);
    /// PROBLEM in LOC's language: its phrase filled with its values, the piece and a setting
    /// named as the palette names them, after the piece's name when it is about one; its
    /// English message when there is no LOC or the tables lack the phrase.
    static std::string Told(const MadeProblem& problem, ov::Localization* loc);
    /// A sentence the editor wrote in English, in LOC's language: the phrase of the Editor
    /// tables whose English text it is, else ENGLISH as it is.
    static std::string Told(const std::string& english, ov::Localization* loc);
    /// A leaderboard service's REASON for refusing a level, in LOC's language when it is a rule
    /// the game words itself ("the level breaks the fairness rule <rule> (section N...): <its
    /// message>", or the solver's sentence), else the service's own words.
    static std::string ServiceReason(const std::string& reason, ov::Localization* loc);
};
