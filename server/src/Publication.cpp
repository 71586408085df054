/*
 * Turns a request body into a Publication or a reason for refusing it. Parse checks in stages and
 * stops at the first failure: the JSON fields, the id and game version, the level, then the flight
 * and the display name. The order matters because the decoded level's section count sets the
 * limits for the flight's time and trace.
 */
#include "Publication.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "Submission.h"
#include "core/DisplayName.h"
#include "core/GameVersion.h"
#include "core/LevelContent.h"
#include "editor/MadeLevelCheck.h"
#include "editor/MadeLevelCode.h"

namespace board {

// Widened first and multiplied before dividing, so the fraction is lost only once, and the 1 added
// makes up for it: a total of 7 steps gives 42 / 5 = 8, then 9, which covers the exact 8.4.
long long Publication::MaxTicks(int sections) {
    // As for a run: a tick is 1.2 steps.
    return static_cast<long long>(sections) * LevelContent::kMaxStepsPerSection * 6 / 5 + 1;
}

std::optional<std::string> Publication::BrokenRule(const MadeLevel& level) {
    const std::vector<MadeProblem> problems = MadeLevelCheck::Problems(level);
    if (problems.empty()) return std::nullopt;
    // Only the first problem is reported, so a creator may meet the next one after mending it.
    return Describe(problems.front());
}

std::string Publication::Describe(const MadeProblem& p) {
    if (p.rule == "no-way") {
        // The solver's own sentence, which names where its furthest try ended.
        std::string sentence = p.message;
        // The cast is needed because tolower is undefined for negative char values.
        if (!sentence.empty()) sentence[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[0])));
        return sentence;
    }
    // Section 0 means the problem has no place. Pieces count from 0 inside and from 1 in the text:
    // section 2 with piece 0 reads " (section 2, piece 1)", and a negative piece leaves just "
    // (section 2)".
    std::string where = p.section > 0 ? " (section " + std::to_string(p.section) : std::string();
    if (p.section > 0 && p.piece >= 0) where += ", piece " + std::to_string(p.piece + 1);
    if (p.section > 0) where += ")";
    return "the level breaks the fairness rule " + p.rule + where + ": " + p.message;
}

std::optional<Publication> Publication::Parse(const std::string& body, std::string& error) {
    // The false turns exceptions off: malformed JSON comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the request is not a JSON object";
        return std::nullopt;
    }
    // With presence and type checked here, the string reads further down cannot throw.
    const char* strings[] = {"id", "code", "trace", "version", "name"};
    for (const char* key : strings) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_string()) {
            error = std::string("the field \"") + key + (it == doc.end() ? "\" is missing" : "\" has the wrong type");
            return std::nullopt;
        }
    }
    const auto ticks = doc.find("ticks");
    // Refuses 12.0 as well as "12": the number must be written as an integer.
    if (ticks == doc.end() || !ticks->is_number_integer()) {
        error = ticks == doc.end() ? "the field \"ticks\" is missing" : "the field \"ticks\" has the wrong type";
        return std::nullopt;
    }

    Publication p;
    p.clientId = doc["id"].get<std::string>();
    if (!Submission::IsClientId(p.clientId)) {
        error = "the request's id is 8 to 64 letters, digits or -";
        return std::nullopt;
    }
    const std::string version = doc["version"].get<std::string>();
    if (version != GameVersion::kText) {
        error = "this level was made on version " + version.substr(0, 32) + " of the game; the service takes " +
                GameVersion::kText + " (update the game)";
        return std::nullopt;
    }
    std::string why;
    std::optional<MadeLevel> level = MadeLevelCode::Decode(doc["code"].get<std::string>(), why);
    if (!level) {
        error = "the level's code cannot be read: " + why;
        return std::nullopt;
    }
    if (std::optional<std::string> broken = BrokenRule(*level)) {
        error = *broken;
        return std::nullopt;
    }
    if (level->name.empty()) {
        error = "the level needs a name before it is published";
        return std::nullopt;
    }
    p.level = std::move(*level);
    // Written from the decoded level, so the text the client sent is not what is kept.
    p.code = MadeLevelCode::Encode(p.level);
    const long long tk = ticks->get<long long>();
    // Compared as a long long before the cast to int, so a huge value is refused and does not wrap
    // into range.
    if (tk < 1 || tk > MaxTicks(static_cast<int>(p.level.sections.size()))) {
        error = "the flight's time is outside what the level allows";
        return std::nullopt;
    }
    p.ticks = static_cast<int>(tk);
    p.traceText = doc["trace"].get<std::string>();
    // Caps the decoded trace at what a level of this many sections allows.
    const size_t maxSteps = p.level.sections.size() * LevelContent::kMaxStepsPerSection;
    std::optional<RunTrace> trace = RunTrace::Decode(p.traceText, maxSteps, &why);
    if (!trace) {
        error = "the flight's trace cannot be read: " + why;
        return std::nullopt;
    }
    p.trace = std::move(*trace);
    p.name = doc["name"].get<std::string>();
    if (const std::optional<std::string> problem = DisplayName::Problem(p.name)) {
        error = "the display name cannot be used: " + *problem;
        return std::nullopt;
    }
    return p;
}

}  // namespace board
