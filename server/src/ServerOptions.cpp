/*
 * Turns the command line into a filled ServerOptions. Parse takes the mode from the first word,
 * then walks the rest once, with later options overwriting earlier ones. A bad argument is not
 * thrown but described in error, and the half-filled options come back with it, so a caller must
 * look at error first. Usage is plain text: a changed default or option has to be changed there by
 * hand.
 */
#include "ServerOptions.h"

#include <algorithm>
#include <cstdlib>

namespace board {

std::string ServerOptions::Usage() {
    return "usage: orvantis_server MODE [options] [words]\n"
           "  serve    the HTTP API, with --workers verifier processes beside it\n"
           "  verify   one verifier worker\n"
           "  record   LEVEL FILE.drive: plays a driver trace and prints the run as a submission;\n"
           "           LEVEL made: the trace makes a level in the editor and flies it, and what is\n"
           "           printed is the request that publishes it\n"
           "  replay   LEVEL TRACE: replays a run trace and prints what the replay saw\n"
           "options:\n"
           "  --db CONNINFO        libpq connection string (serve, verify)\n"
           "  --host H --port P    where the API listens (default 127.0.0.1:8090; port 0: any free)\n"
           "  --workers N          verifier processes that serve starts (default 1)\n"
           "  --assets DIR         the game's assets (default: this source tree's)\n"
           "  --schema DIR         the numbered SQL files (default: this source tree's server/schema)\n"
           "  --scratch DIR        where replays keep their data folders (default: a folder in /tmp)\n"
           "  --max-body BYTES     largest request body (default 65536)\n"
           "  --player-rate N      runs a player may submit a minute (default 12)\n"
           "  --address-rate N     requests an address may make a minute (default 600)\n"
           "  --publish-rate N     levels a player may publish an hour (default 20)\n"
           "  --shield             record: bank a shield before the level loads\n";
}

ServerOptions ServerOptions::Parse(const std::vector<std::string>& args) {
    ServerOptions o;
    // Set before the first early return; the options below may replace them.
    o.assets = ORVANTIS_SOURCE_ASSETS;
    o.schema = ORVANTIS_SERVER_SCHEMA;
    o.scratch = std::filesystem::temp_directory_path() / "orvantis-server";
    if (args.empty()) {
        o.error = "no mode given";
        return o;
    }
    // The mode must come first: "--port 80 serve" fails with "--port" as an unknown mode.
    o.mode = args[0];
    if (o.mode != "serve" && o.mode != "verify" && o.mode != "record" && o.mode != "replay") {
        o.error = "unknown mode " + o.mode;
        return o;
    }
    // Writes its result only when the text passes; otherwise it sets the error and the caller
    // returns at once.
    auto number = [&](const std::string& text, double min, double max, double& out) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "80x" fails on what is left. Empty
        // text needs its own test, as it would read as 0 with nothing left over. The range is
        // written negated so that NaN, which fails every comparison, is refused too.
        if (text.empty() || *end != '\0' || !(v >= min && v <= max)) {
            o.error = "expected a number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + text;
            return false;
        }
        out = v;
        return true;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        double v = 0;
        if (a == "--shield") {
            o.shield = true;
        } else if (a.rfind("--", 0) == 0 && !hasValue) {
            // Tested once here so that the branches below may read the next word without a bounds
            // check. --shield comes earlier because it takes no value.
            o.error = a + " needs a value";
            return o;
        } else if (a == "--db") {
            // The next word is taken as it stands, even if it begins with two dashes.
            o.db = args[++i];
        } else if (a == "--host") {
            o.host = args[++i];
        } else if (a == "--port") {
            if (!number(args[++i], 0, 65535, v)) return o;
            // The cast drops a fraction: 8090.7 becomes port 8090.
            o.port = static_cast<int>(v);
        } else if (a == "--workers") {
            if (!number(args[++i], 0, 256, v)) return o;
            o.workers = static_cast<int>(v);
        } else if (a == "--assets") {
            o.assets = args[++i];
        } else if (a == "--schema") {
            o.schema = args[++i];
        } else if (a == "--scratch") {
            o.scratch = args[++i];
        } else if (a == "--max-body") {
            // The upper limit, 16 << 20, is 16777216 bytes.
            if (!number(args[++i], 256, 16 << 20, v)) return o;
            o.limits.maxBodyBytes = static_cast<size_t>(v);
        } else if (a == "--player-rate") {
            if (!number(args[++i], 1, 1e7, v)) return o;
            o.limits.submitsPerMinutePerPlayer = v;
            // Half a minute's runs may come at once: 12 gives 6. The floor of 1 matters for a rate
            // of 1, whose half would not make a whole request.
            o.limits.submitBurstPerPlayer = std::max(1.0, v / 2);
        } else if (a == "--publish-rate") {
            if (!number(args[++i], 1, 1e7, v)) return o;
            o.limits.publishesPerHourPerPlayer = v;
            // A quarter of the hour's levels at once: 20 gives 5.
            o.limits.publishBurstPerPlayer = std::max(1.0, v / 4);
        } else if (a == "--address-rate") {
            if (!number(args[++i], 1, 1e9, v)) return o;
            o.limits.requestsPerMinutePerAddress = v;
            // A fifth of the minute's requests at once: 600 gives 120.
            o.limits.requestBurstPerAddress = std::max(1.0, v / 5);
        } else if (a.rfind("--", 0) == 0) {
            // Has to follow the known options, since it matches anything with two dashes.
            o.error = "unknown option " + a;
            return o;
        } else {
            // Words without two dashes keep their order, wherever they stand among the options.
            o.rest.push_back(a);
        }
    }
    // Checked after the loop because --db may stand anywhere; record and replay do without it.
    if ((o.mode == "serve" || o.mode == "verify") && o.db.empty()) o.error = o.mode + " needs --db";
    return o;
}

}  // namespace board
