/*
 * Turns the command line into an AppOptions value and supplies the default folders. Parse fills in
 * the defaults first, then walks the arguments from left to right and lets each option overwrite
 * its field. It reports problems through the `error` string and stops at the first one, so a
 * caller must check that field before relying on the rest. The usage text is kept by hand beside
 * it.
 */
#include "app/AppOptions.h"

#include <cstdlib>
#include <string>

namespace ov {
namespace {

// Splits at the first 'x'. std::stoi throws on text that is not a number or does not fit an int,
// and the catch turns both into false. The outputs may already be overwritten when false is
// returned.
bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (...) {
        return false;
    }
    // Both sides must lie between 64 and 16384 inclusive, which also rules out zero and negative
    // sizes.
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

// The defaults quoted here are plain text, not taken from the values in use, so a changed default
// or a new option must be entered here as well.
std::string AppOptions::Usage() {
    return "usage: orvantis [options]\n"
           "  --headless         run without a window, with a fixed frame time and no sleeping\n"
           "  --drive            read driver commands from standard input, answer on standard output\n"
           "  --script FILE      read driver commands from FILE; given again, each file is replayed in\n"
           "                     turn in this process by a fresh game, in DATA-DIR/<n>-<file name>\n"
           "  --data-dir DIR     preferences and log folder (default $XDG_DATA_HOME/orvantis)\n"
           "  --assets DIR       assets folder (default: the source tree's assets/)\n"
           "  --region ISO3      device region, e.g. FRA (default: from LC_ALL, LC_MESSAGES, LANG)\n"
           "  --size WxH         window or headless frame size (default 1280x720)\n"
           "  --frame-dt S       headless frame time in seconds (default 1/120)\n"
           "  --config FILE      settings of the service simulators (default: ASSETS/Config/services.json)\n"
           "  --leaderboard URL  the leaderboard service, e.g. http://127.0.0.1:8090 (default: none)\n"
           "  --render-every-frame  draw every frame, also headless (benchmarks)\n"
           "  --show-hitboxes    outline every collider over the picture (player, triggers, solids)\n"
           "  --scene PATH       another scene to start with (tools and test screens)\n"
           "  --help             this text\n";
}

// Tries XDG_DATA_HOME, then HOME, then the working directory. A variable that is set but empty
// counts as unset; otherwise the result would be a path relative to wherever the program was
// started.
std::filesystem::path AppOptions::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "orvantis";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "orvantis";
    return std::filesystem::current_path() / "orvantis-data";
}

std::filesystem::path AppOptions::DefaultAssetsDir() { return ORVANTIS_SOURCE_ASSETS; }

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    o.dataDir = DefaultDataDir();
    o.assetsDir = DefaultAssetsDir();
    // Takes the argument after an option as its value. The index is passed by reference and moved
    // forward, so the loop does not read the value as an option of its own. If nothing follows, it
    // sets the error and returns null, which callers must test before using the pointer.
    auto need = [&](size_t& i) -> const std::string* {
        if (i + 1 >= args.size()) {
            o.error = args[i] + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // The check on `error` ends the loop at the first problem, so a later argument cannot replace
    // its message.
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--drive") {
            o.drive = true;
        } else if (a == "--render-every-frame") {
            o.renderEveryFrame = true;
        } else if (a == "--show-hitboxes") {
            o.showHitboxes = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            // Adds to a list, so repeated scripts keep their order; for the other options with a
            // value the last one given wins.
            if ((v = need(i))) o.scripts.push_back(*v);
        } else if (a == "--data-dir") {
            if ((v = need(i))) o.dataDir = *v;
        } else if (a == "--assets") {
            if ((v = need(i))) o.assetsDir = *v;
        } else if (a == "--config") {
            if ((v = need(i))) o.configFile = *v;
        } else if (a == "--region") {
            if ((v = need(i))) o.region = *v;
        } else if (a == "--leaderboard") {
            if ((v = need(i))) {
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test.
                if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0)
                    o.error = "--leaderboard takes an http:// or https:// address";
                else
                    o.leaderboardUrl = *v;
            }
        } else if (a == "--scene") {
            if ((v = need(i))) o.scene = *v;
        } else if (a == "--size") {
            // When the value is missing, the null pointer short-circuits the test, so ParseSize is
            // not called and the "needs a value" message stays.
            if ((v = need(i)) && !ParseSize(*v, o.width, o.height)) o.error = "--size takes WxH, e.g. 1280x720";
        } else if (a == "--frame-dt") {
            if ((v = need(i))) {
                char* end = nullptr;
                const float dt = std::strtof(v->c_str(), &end);
                // `*end` is non-zero when text is left over, as in "0.01s". The range is written
                // as a negated condition so that "nan", which strtof accepts and which fails every
                // comparison, is refused too.
                if (!end || *end || !(dt > 0.0001f && dt <= 0.5f)) {
                    o.error = "--frame-dt takes seconds between 0.0001 and 0.5";
                } else {
                    o.frameDt = dt;
                }
            }
        } else {
            o.error = "unknown option " + a;
        }
    }
    return o;
}

}  // namespace ov
