/*
 * Parses the text of three driver commands and drives the identity service with it. Identity and
 * AntiAddiction split the text into words, pick a branch by the first word and the word count, and
 * check the arguments before calling the service, so a malformed command gets a failure reply and
 * changes nothing. Clock takes its text whole and leaves the check to the service's clock. A
 * success reply carries JSON members without the enclosing braces.
 */
#include "services/IdentityCommands.h"

#include <charconv>

#include "data/JsonView.h"
#include "services/IdentityService.h"

namespace ov {
namespace {

// Accepts only a word that is a decimal int from first to last character: "14x", "+5", an empty
// word and an out-of-range number all fail. `out` may change even on failure, as "14x" stores 14,
// so callers must test the result before using it.
bool ReadInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    const auto r = std::from_chars(word.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

constexpr const char* kNoClient = "the anti-addiction service is not running (the player is not under PIPL)";

}  // namespace

Driver::Reply IdentityCommands::Identity(IdentityService& service, const std::string& args) {
    const std::vector<std::string> w = Driver::SplitWords(args);
    if (w.size() == 1 && w[0] == "logout") {
        if (!service.IsLoggedIn()) return Driver::Reply::Fail("nobody is logged in");
        service.Logout();
        return Driver::Reply::Ok("\"loggedIn\":false");
    }
    if ((w.size() == 2 || w.size() == 3) && w[0] == "login") {
        AccountKind kind = AccountKind::None;
        int age = 0;
        if (w[1] == "adult") {
            kind = AccountKind::Adult;
            age = 30;
        } else if (w[1] == "minor") {
            kind = AccountKind::Minor;
            age = 14;
        } else if (w[1] == "guest") {
            kind = AccountKind::Guest;
        }
        if (kind != AccountKind::None && w.size() == 3) {
            // A guest makes this false without parsing, so any third word after `login guest` is
            // refused.
            const bool read = kind != AccountKind::Guest && ReadInt(w[2], age);
            // The split is at 18: `login minor 17` passes and `login adult 17` fails.
            const bool fits = kind == AccountKind::Adult ? age >= 18 && age <= 150 : age >= 0 && age < 18;
            if (!read || !fits)
                return Driver::Reply::Fail("an adult's AGE is 18 to 150, a minor's 0 to 17; a guest has none");
        }
        if (kind != AccountKind::None) {
            service.LoginAs(kind, age);
            return Driver::Reply::Ok("\"loggedIn\":true,\"account\":" + JsonQuote(AccountKindName(kind)) +
                                     ",\"ageCode\":" + std::to_string(service.AgeCode()));
        }
    }
    return Driver::Reply::Fail("service identity takes: login adult|minor|guest [AGE], or logout");
}

Driver::Reply IdentityCommands::AntiAddiction(IdentityService& service, const std::string& args) {
    const std::vector<std::string> w = Driver::SplitWords(args);
    if (w.empty()) return Driver::Reply::Fail("service antiaddiction takes instruction, kickoff, message, judge-time or judge-pay");
    const std::string& what = w[0];
    bool delivered = false;
    if (what == "instruction") {
        int type = 0;
        // The command word counts too: 4 words are the short form and 7 the full one. 5 or 6 are
        // refused, so the three optional texts come together or not at all.
        if ((w.size() != 4 && w.size() != 7) || !ReadInt(w[1], type))
            return Driver::Reply::Fail("instruction takes TYPE \"TITLE\" \"MSG\" [\"CONTENT\" \"TRACEID\" \"RULE\"]");
        const bool full = w.size() == 7;
        delivered = service.RaiseInstruction(w[2], w[3], full ? w[4] : "", type, full ? w[5] : "driver",
                                             full ? w[6] : "driver");
    } else if (what == "kickoff") {
        if (w.size() != 3) return Driver::Reply::Fail("kickoff takes \"TRACEID\" \"RULE\"");
        delivered = service.RaiseKickOff(w[1], w[2]);
    } else if (what == "message") {
        if (w.size() != 4) return Driver::Reply::Fail("message takes \"TITLE\" \"MSG\" \"CONTEXT\"");
        delivered = service.RaiseMessage(w[1], w[2], w[3]);
    } else if (what == "judge-time" || what == "judge-pay") {
        int value = 0;
        if (w.size() != 2 || !ReadInt(w[1], value)) return Driver::Reply::Fail(what + " takes a whole number");
        delivered = what == "judge-time" ? service.RaiseJudgeTime(value) : service.RaiseJudgePay(value);
    } else {
        return Driver::Reply::Fail("service antiaddiction has no \"" + what + "\"");
    }
    if (!delivered) return Driver::Reply::Fail(kNoClient);
    return Driver::Reply::Ok("\"delivered\":true");
}

Driver::Reply IdentityCommands::Clock(IdentityService& service, const std::string& args) {
    std::string text = args;
    // Strips one pair of surrounding quotes; the size test keeps a lone quote from counting as
    // both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    // With no text left the clock is only read, not set.
    if (!text.empty() && !service.clock().Set(text))
        return Driver::Reply::Fail("service clock takes YYYY-MM-DDTHH:MM:SS+HH:MM (or Z)");
    return Driver::Reply::Ok("\"clock\":" + JsonQuote(service.clock().NowText()));
}

}  // namespace ov
