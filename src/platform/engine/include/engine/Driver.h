#pragma once
// The test client's protocol: one command a line in, one JSON object a line out. The commands and
// their answers are a contract (docs/driver.md); new commands extend it, old answers never change.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

class Engine;

class Driver {
public:
    /// What a command answers: ok with extra members (JSON text of an object body, without
    /// braces: "\"exists\":true"), or an error message.
    struct Reply {
        bool ok = true;
        std::string members;
        std::string error;
        static Reply Ok(std::string members = {}) { return {true, std::move(members), {}}; }
        static Reply Fail(std::string error) { return {false, {}, std::move(error)}; }
    };
    /// ARGS is the rest of the line after the command word, trimmed.
    using Handler = std::function<Reply(const std::string& args)>;

    /// STEPFRAME runs one frame of the loop (fixed time headless, real time in a window).
    Driver(Engine& engine, std::function<void()> stepFrame);

    /// Adds or replaces a command (the UI, the play flow and the renderer add theirs).
    void Register(const std::string& command, Handler handler);
    /// Adds or replaces a subcommand of `service`, chosen by its first word ("ads", "eea"); the
    /// handler gets the words after it.
    void RegisterService(const std::string& word, Handler handler);
    /// Adds or replaces one member of the `service state` answer: STATE yields that service's
    /// state as JSON text (an object).
    void RegisterServiceState(const std::string& name, std::function<std::string()> state);
    /// Runs one line and returns the JSON answer line (without newline); empty for blank lines
    /// and comments (lines starting with '#').
    std::string Execute(const std::string& line);

    /// The most frames one `frames` runs, and the most seconds one `seconds` runs: a mistyped
    /// count fails rather than running for hours.
    static constexpr long long kMaxFrames = 1000000;
    static constexpr double kMaxSeconds = 7200;
    /// The most frames one `clock` passes: more than a year of frames at 240 a second.
    static constexpr long long kMaxClockFrames = 10000000000;

    /// Parses TEXT as a whole number from MIN to MAX written with decimal digits only (no sign,
    /// point, exponent or blank); false for anything else, an overflow included.
    static bool ParseWhole(std::string_view text, long long min, long long max, long long& out);
    /// Parses TEXT as a plain decimal number from MIN to MAX: an optional minus sign, digits and at
    /// most one point ("12", "-0.5", ".25"); no plus sign, exponent, hexadecimal ("0x10"), "inf",
    /// "nan" or blank, and a point whatever the locale says.
    static bool ParseDecimal(std::string_view text, double min, double max, double& out);
    /// "WHAT takes a whole number from MIN to MAX, got \"TEXT\"" with a short excerpt of TEXT.
    static std::string WholeError(const std::string& what, long long min, long long max, std::string_view text);

    void AdvanceFrames(int n);
    /// Advances until S more unscaled seconds have passed.
    void AdvanceSeconds(double s);
    bool QuitRequested() const { return quit_; }
    /// "\"frame\":F,\"time\":T", the members every advancing command answers.
    std::string FrameMembers() const;
    bool AnyFailed() const { return anyFailed_; }

    /// Splits "a b \"c d\"" into words, honouring double quotes.
    static std::vector<std::string> SplitWords(const std::string& text);
    /// Parses the last two words as type and field; the rest is a path that may hold spaces.
    static bool SplitPathTypeField(const std::string& args, std::string& path, std::string& type, std::string& field);

private:
    void RegisterBuiltins();
    Reply Service(const std::string& args);

    Engine& engine_;
    std::function<void()> stepFrame_;
    bool quit_ = false;
    bool anyFailed_ = false;
    bool pointerHeld_ = false;
    std::map<std::string, Handler> commands_;
    std::map<std::string, Handler> services_;
    std::map<std::string, std::function<std::string()>> serviceStates_;
};

}  // namespace ov
