/*
 * Turns a request body into a Submission, or into one message saying why it cannot be taken. Parse
 * first collects all fields with their JSON types, then checks the values one by one and stops at
 * the first problem. The order matters: the level number is checked before it is looked up, and
 * the content found there sets the limits for the time, the layout hash and the trace.
 */
#include "Submission.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/GameVersion.h"
#include "core/DisplayName.h"
#include "core/GameDefine.h"
#include "core/RunTrace.h"

namespace board {

// Compares bytes with fixed ranges, so the locale plays no part. Leaving out the colon keeps
// requests apart from the "publication:" ids the verifier stores.
bool Submission::IsClientId(const std::string& id) {
    if (id.size() < 8 || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
    return true;
}

// Takes a long long so that Parse can check before it narrows: 4294967297 cast to a 32-bit int
// first would pass as level 1.
bool Submission::IsBoardLevel(long long level) {
    return (level >= 1 && level <= GameDefine::MaxLevel) ||
           (level > GameDefine::SharedLevelBase && level <= std::numeric_limits<int32_t>::max());
}

std::optional<Submission> Submission::Parse(const std::string& body, const LevelLookup& levels, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the request is not a JSON object";
        return std::nullopt;
    }
    // The pointer returned points into doc and is good only while doc lives.
    auto field = [&](const char* name, nlohmann::json::value_t type) -> const nlohmann::json* {
        auto it = doc.find(name);
        if (it == doc.end()) {
            error = std::string("the field \"") + name + "\" is missing";
            return nullptr;
        }
        // The library stores a parsed 5 as unsigned, a different type tag from number_integer, so
        // integers need is_number_integer(). 5.0 is a float and is refused.
        const bool number = type == nlohmann::json::value_t::number_integer;
        if (number ? !it->is_number_integer() : it->type() != type) {
            error = std::string("the field \"") + name + "\" has the wrong type";
            return nullptr;
        }
        return &*it;
    };
    using T = nlohmann::json::value_t;
    // Each lookup runs only if the one before succeeded, so error names the first bad field, and a
    // non-null name means that all eight pointers are set.
    const auto* id = field("id", T::string);
    const auto* level = id ? field("level", T::number_integer) : nullptr;
    const auto* ticks = level ? field("ticks", T::number_integer) : nullptr;
    const auto* shield = ticks ? field("shield", T::boolean) : nullptr;
    const auto* version = shield ? field("version", T::string) : nullptr;
    const auto* hash = version ? field("levelHash", T::string) : nullptr;
    const auto* trace = hash ? field("trace", T::string) : nullptr;
    const auto* name = trace ? field("name", T::string) : nullptr;
    if (!name) return std::nullopt;

    Submission s;
    s.clientId = id->get<std::string>();
    if (!IsClientId(s.clientId)) {
        error = "the run's id is 8 to 64 letters, digits or -";
        return std::nullopt;
    }
    const long long lv = level->get<long long>();
    if (!IsBoardLevel(lv)) {
        error = "there is no level " + std::to_string(lv);
        return std::nullopt;
    }
    s.level = static_cast<int>(lv);
    const std::optional<LevelContent> content = levels(s.level);
    if (!content) {
        error = "level " + std::to_string(s.level) + " has no leaderboard";
        return std::nullopt;
    }
    const long long tk = ticks->get<long long>();
    // A tick is 1.2 steps: a run of the longest trace allowed takes this many ticks at most.
    const long long maxTicks = static_cast<long long>(content->MaxSteps()) * 6 / 5 + 1;
    if (tk < 1 || tk > maxTicks) {
        error = "the run's time is outside what level " + std::to_string(s.level) + " allows";
        return std::nullopt;
    }
    s.ticks = static_cast<int>(tk);
    s.shield = shield->get<bool>();
    s.version = version->get<std::string>();
    // The match is exact. The message repeats at most 32 characters of the client's text.
    if (s.version != GameVersion::kText) {
        error = "this run was flown on version " + s.version.substr(0, 32) + " of the game; the leaderboard takes " +
                GameVersion::kText + " (update the game)";
        return std::nullopt;
    }
    s.levelHash = hash->get<std::string>();
    if (s.levelHash != content->hash) {
        error = "this run was flown on another layout of level " + std::to_string(s.level) + " (update the game)";
        return std::nullopt;
    }
    s.trace = trace->get<std::string>();
    std::string why;
    // Decoded only to prove it readable and within the level's step limit; the text itself is
    // kept, and the verifier decodes it again.
    if (!RunTrace::Decode(s.trace, content->MaxSteps(), &why)) {
        error = "the run's trace cannot be read: " + why;
        return std::nullopt;
    }
    s.name = name->get<std::string>();
    if (const std::optional<std::string> problem = DisplayName::Problem(s.name)) {
        error = "the display name cannot be used: " + *problem;
        return std::nullopt;
    }
    return s;
}

}  // namespace board
