/*
 * Translates HTTP requests into calls on the store and the published levels, and their results
 * into JSON. Apart from the health check, a routed GET or POST first passes the address limiter,
 * then the checks on its player key and parameters where it has them, and reaches the database
 * through WithDb. A helper that fails has already written the refusal, so the handler just
 * returns. The server's threads share one Impl with its limiters and settings, but each thread has
 * its own database connection. Construction registers the routes; Bind must come next, then Serve.
 */
#include "HttpApi.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <iostream>
#include <nlohmann/json.hpp>

#include "LevelCatalog.h"
#include "PgConnection.h"
#include "Publication.h"
#include "PublishedLevels.h"
#include "RateLimiter.h"
#include "SecretHash.h"
#include "Store.h"
#include "Submission.h"
#include "core/GameDefine.h"

namespace board {

namespace {

// BODY's strings must be valid UTF-8: dump throws on anything else, and then no content is set.
void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// The doubled braces matter: nlohmann reads a list of string-and-value pairs as an object, here
// one with the single key "error".
void Refuse(httplib::Response& res, int status, const std::string& reason) { Answer(res, status, {{"error", reason}}); }

// Starting from an explicit array makes an empty board come out as [] and not as null.
nlohmann::json Rows(const std::vector<BoardRow>& rows) {
    nlohmann::json out = nlohmann::json::array();
    for (const BoardRow& r : rows)
        out.push_back({{"rank", r.rank}, {"run", r.runId}, {"name", r.name}, {"ticks", r.ticks}, {"mine", r.mine}});
    return out;
}

// A reason that is empty and a level id of 0 mean "none yet" and are left out, so clients must
// treat both keys as optional.
nlohmann::json StateJson(const PublicationState& s) {
    nlohmann::json out = {{"state", s.state}};
    if (!s.reason.empty()) out["reason"] = s.reason;
    if (s.levelId) out["level"] = s.levelId;
    return out;
}

// Shared by the list and the single-level route; the share code is not included here, and the
// single-level route adds it afterwards.
nlohmann::json LevelJson(const ListedLevel& l) {
    return {{"id", l.id},       {"name", l.name},   {"creator", l.creator}, {"world", l.world},
            {"sections", l.sections}, {"plays", l.plays}, {"best", l.bestTicks}};
}

/// A whole number of at most DIGITS digits in [LO, HI], or nothing.
std::optional<long long> Whole(const std::string& text, size_t digits, long long lo, long long hi) {
    // The length is checked before the conversion, so stoll cannot overflow with the 3 or 10
    // digits the callers allow. Signs, spaces and an empty text are refused; leading zeros pass,
    // so "007" with three digits reads as 7.
    if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const long long v = std::stoll(text);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// As with publications, "run" appears only once there is a nonzero run id.
nlohmann::json StateJson(const SubmissionState& s) {
    nlohmann::json out = {{"state", s.state}};
    if (!s.reason.empty()) out["reason"] = s.reason;
    if (s.runId) out["run"] = s.runId;
    return out;
}

/// Debian's cpp-httplib is built with a listen backlog of 5: a burst of new connections
/// overflows it and the kernel drops their first packets, which the clients send again after a
/// second. The backlog of the socket listening on PORT is raised to the system's maximum.
void RaiseListenBacklog(int port) {
    // This directory has an entry for each open descriptor of the process, which finds the
    // listening socket without asking httplib for it. If it cannot be opened, the backlog simply
    // stays as it was.
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return;
    while (const dirent* entry = readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        // atoi turns "." and ".." into 0, so this skips them together with the three standard
        // streams.
        if (fd <= 2) continue;
        int listening = 0;
        socklen_t size = sizeof listening;
        // The call fails for descriptors that are not sockets, such as files or this directory's
        // own; connected sockets report 0. Both are passed over.
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
        // Large enough for either address family; ss_family then tells which of the casts below
        // applies.
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        // Stays -1 for families other than IPv4 and IPv6, which matches no real port.
        int bound = -1;
        if (address.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        if (address.ss_family == AF_INET6) bound = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
        // On Linux a second listen on a socket that already listens just changes its backlog.
        if (bound == port) listen(fd, SOMAXCONN);
    }
    closedir(fds);
}

}  // namespace

// The route lambdas capture this, so an Impl has to stay at one address while the server runs;
// HttpApi keeps it behind a unique_ptr.
struct HttpApi::Impl {
    std::string conninfo;
    // A reference, not a copy: the catalog must outlive the HttpApi.
    const LevelCatalog& levels;
    ApiLimits limits;
    // Keyed by the hashed player key and spent only by submitted runs.
    RateLimiter perPlayer;
    // Keyed by the address of the connecting peer, so clients behind one proxy share an allowance.
    RateLimiter perAddress;
    // Separate from perPlayer, so publishing a level does not use up the allowance for runs.
    RateLimiter publishes;
    httplib::Server server;

    // The limiters take rates per minute, hence the division of the hourly rate: 20 an hour
    // becomes about 0.33 a minute, which works because the rate is a double.
    Impl(std::string c, const LevelCatalog& l, ApiLimits lim)
        : conninfo(std::move(c)), levels(l), limits(lim), perPlayer(lim.submitsPerMinutePerPlayer, lim.submitBurstPerPlayer),
          perAddress(lim.requestsPerMinutePerAddress, lim.requestBurstPerAddress),
          publishes(lim.publishesPerHourPerPlayer / 60, lim.publishBurstPerPlayer) {}

    /// Each server thread keeps its own connection, made again after a loss.
    PgConnection& Db() {
        // One libpq connection must not be used by two threads at once; one per thread avoids a
        // lock. Creating the object only stores the conninfo, and the first statement connects.
        thread_local std::unique_ptr<PgConnection> db;
        if (!db) db = std::make_unique<PgConnection>(conninfo);
        return *db;
    }

    /// Runs BODY against the database; a database that is away answers 503.
    template <typename Body>
    void WithDb(httplib::Response& res, Body&& body) {
        // Two nested try blocks are needed because an exception thrown inside a catch block is not
        // seen by its sibling handlers. A failed second attempt, or an error that did not lose the
        // connection, thus reaches the outer handler and becomes a 503. Other exception types pass
        // through to httplib.
        try {
            try {
                // BODY may run twice, so it should write its answer last and build its working
                // values afresh inside itself.
                body(Db());
            } catch (const PgConnection::Error& e) {
                // A connection the database dropped (a restart) is only noticed when used: once
                // more on a fresh one. Every request is safe to repeat (a resent run is the same).
                if (!e.connectionLost) throw;
                // Db() returns the same object as before; its Ensure notices the dead connection
                // and reconnects before the statement is sent.
                body(Db());
            }
        } catch (const PgConnection::Error& e) {
            // The log gets only the SQLSTATE, and the client gets a general sentence without the
            // database's own message.
            std::cerr << "api: database error (" << e.sqlState << ")\n";
            Refuse(res, 503, "the leaderboard is unavailable just now; try again later");
        }
    }

    // False means the 429 is already written and the caller must return at once. Handlers call
    // this first, so a refused request costs no hashing, parsing or database work.
    bool Admit(const httplib::Request& req, httplib::Response& res) {
        if (perAddress.Allow(req.remote_addr)) return true;
        Refuse(res, 429, "too many requests; try again in a minute");
        return false;
    }

    /// The caller's player key hashed, or empty after refusing the request.
    std::string Player(const httplib::Request& req, httplib::Response& res) {
        // An absent header reads as an empty string, so a missing key and a malformed one go
        // through the same check.
        const std::string secret = req.get_header_value("X-Orvantis-Player");
        if (!SecretHash::IsWellFormed(secret)) {
            Refuse(res, 401, "the request has no player key");
            return {};
        }
        // From here on the handlers use this hash, both as the limiter's key and in the database
        // calls.
        return SecretHash::ForDatabase(secret);
    }

    // A request without the parameter means normal, but a value that is present and unknown, even
    // an empty one, is refused. EASY is set only when the result is true.
    bool Kind(const httplib::Request& req, httplib::Response& res, bool& easy) {
        const std::string kind = req.has_param("kind") ? req.get_param_value("kind") : "normal";
        if (kind != "normal" && kind != "easy") {
            Refuse(res, 400, "kind is normal or easy");
            return false;
        }
        easy = kind == "easy";
        return true;
    }

    static bool Level(const std::string& text, int& level) {
        // Ten digits can spell 9999999999, so the upper bound is what makes the cast to int below
        // lossless. LEVEL is left alone on failure.
        const std::optional<long long> v = Whole(text, 10, 1, std::numeric_limits<int32_t>::max());
        if (!v || !Submission::IsBoardLevel(*v)) return false;
        level = static_cast<int>(*v);
        return true;
    }

    void Routes() {
        // A larger body is refused by httplib itself with 413; the error handler at the end gives
        // that answer its JSON.
        server.set_payload_max_length(limits.maxBodyBytes);
        // The web build asks from the page's own origin: any page may read the boards, and
        // the player key is only ever sent by the game that holds it.
        server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
        // Browsers send this preflight before a cross-origin request with a custom header such as
        // the player key. Without the header listed here they would not send the real request. The
        // answer may be cached for up to 86400 seconds, a day.
        server.Options(R"(/v1/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Access-Control-Allow-Methods", "GET, POST");
            res.set_header("Access-Control-Allow-Headers", "Content-Type, X-Orvantis-Player");
            res.set_header("Access-Control-Max-Age", "86400");
            res.status = 204;
        });
        // Does not count against the address limiter. The SELECT makes a real round trip, so a 200
        // means the database answered too.
        server.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
            WithDb(res, [&](PgConnection& db) {
                db.Exec("SELECT 1");
                Answer(res, 200, {{"ok", true}});
            });
        });
        server.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            const std::string player = Player(req, res);
            if (player.empty()) return;
            WithDb(res, [&](PgConnection& db) {
                std::string error;
                // Parsing happens inside WithDb because the level lookup takes the connection as
                // well as the catalog.
                const std::optional<Submission> s = Submission::Parse(req.body, PublishedLevels::Lookup(db, levels), error);
                if (!s) return Refuse(res, 422, error);
                // Asked only after parsing, so a malformed run gets its 422 without using the
                // player's allowance.
                if (!perPlayer.Allow(player)) return Refuse(res, 429, "too many runs sent at once; they wait on your device");
                const SubmissionState state = Store::Submit(db, *s, player);
                // Answers 202 whatever the state is; the client follows the run through the state
                // route.
                Answer(res, 202, StateJson(state));
            });
        });
        // An id of another shape matches no route and ends in the error handler's "no such
        // address", not in "no such run".
        server.Get(R"(/v1/runs/([A-Za-z0-9-]{8,64})/state)", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            const std::string player = Player(req, res);
            if (player.empty()) return;
            WithDb(res, [&](PgConnection& db) {
                const SubmissionState state = Store::StateOf(db, player, req.matches[1]);
                if (!state.known) return Refuse(res, 404, "no such run");
                Answer(res, 200, StateJson(state));
            });
        });
        // The pattern takes any number of digits and leaves the limit to Level, so an overlong
        // number is answered with "no such level".
        server.Get(R"(/v1/levels/([0-9]+)/top)", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            int level = 0;
            bool easy = false;
            if (!Level(req.matches[1], level)) return Refuse(res, 404, "no such level");
            if (!Kind(req, res, easy)) return;
            WithDb(res, [&](PgConnection& db) {
                Answer(res, 200, {{"level", level}, {"kind", easy ? "easy" : "normal"}, {"rows", Rows(Store::Top(db, level, easy))}});
            });
        });
        server.Get(R"(/v1/levels/([0-9]+)/me)", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            int level = 0;
            bool easy = false;
            if (!Level(req.matches[1], level)) return Refuse(res, 404, "no such level");
            if (!Kind(req, res, easy)) return;
            // Read after the level and kind, so a bad address gets its 404 or 400 even when the
            // key is missing.
            const std::string player = Player(req, res);
            if (player.empty()) return;
            WithDb(res, [&](PgConnection& db) {
                Answer(res, 200, {{"level", level}, {"kind", easy ? "easy" : "normal"}, {"rows", Rows(Store::Around(db, level, easy, player))}});
            });
        });
        server.Get(R"(/v1/board/([0-9]{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            WithDb(res, [&](PgConnection& db) {
                // The pattern's 18 digits always fit a long long, whose largest value has 19, so
                // stoll cannot throw here.
                const std::optional<StoredRun> run = Store::Run(db, std::stoll(req.matches[1]));
                if (!run) return Refuse(res, 404, "no such run");
                Answer(res, 200, {{"level", run->level}, {"kind", run->easy ? "easy" : "normal"}, {"ticks", run->ticks},
                                  {"name", run->name}, {"trace", run->trace}, {"ghost", run->ghost}});
            });
        });
        server.Get("/v1/records", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            int first = 0, last = 0;
            // A missing parameter reads as an empty string, which Whole refuses, so both ends are
            // required. Equal ends are allowed and ask for one level.
            if (!Level(req.get_param_value("from"), first) || !Level(req.get_param_value("to"), last) || last < first)
                return Refuse(res, 400, "from and to are levels, from not after to");
            WithDb(res, [&](PgConnection& db) {
                nlohmann::json records = nlohmann::json::array();
                for (const auto& [level, ticks] : Store::Records(db, first, last)) records.push_back({{"level", level}, {"ticks", ticks}});
                Answer(res, 200, {{"records", records}});
            });
        });
        server.Post("/v1/made", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            const std::string player = Player(req, res);
            if (player.empty()) return;
            std::string error;
            const std::optional<Publication> p = Publication::Parse(req.body, error);
            if (!p) return Refuse(res, 422, error);
            // Parsing and the limiter both come before WithDb, so a level that breaks a rule costs
            // no allowance and a database retry does not spend a second one.
            if (!publishes.Allow(player)) return Refuse(res, 429, "too many levels published at once; try again in an hour");
            WithDb(res, [&](PgConnection& db) {
                const PublicationState state = PublishedLevels::Submit(db, *p, player);
                // 202 tells the client that the outcome is still open; any other state is answered
                // with 200.
                Answer(res, state.state == "pending" ? 202 : 200, StateJson(state));
            });
        });
        server.Get(R"(/v1/made/requests/([A-Za-z0-9-]{8,64})/state)", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            const std::string player = Player(req, res);
            if (player.empty()) return;
            WithDb(res, [&](PgConnection& db) {
                const PublicationState state = PublishedLevels::StateOf(db, player, req.matches[1]);
                if (!state.known) return Refuse(res, 404, "no such request");
                Answer(res, 200, StateJson(state));
            });
        });
        server.Get("/v1/made", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            const std::string order = req.has_param("order") ? req.get_param_value("order") : "newest";
            if (order != "newest" && order != "played") return Refuse(res, 400, "order is newest or played");
            // No page parameter means page 0. One that is present but malformed, or longer than
            // three digits, gives nullopt and so the 400 below.
            const std::optional<long long> page =
                req.has_param("page") ? Whole(req.get_param_value("page"), 3, 0, PublishedLevels::kMaxPage) : 0;
            if (!page) return Refuse(res, 400, "page is a whole number from 0 to " + std::to_string(PublishedLevels::kMaxPage));
            WithDb(res, [&](PgConnection& db) {
                std::vector<ListedLevel> listed = PublishedLevels::List(
                    db, order == "newest" ? PublishedLevels::Order::Newest : PublishedLevels::Order::MostPlayed,
                    static_cast<int>(*page));
                // A row beyond the page size only signals that another page exists. With 20 a
                // page, 21 rows give "more" and 20 levels, while exactly 20 give no "more". One
                // pop is enough only as long as List returns at most one extra row.
                const bool more = listed.size() > static_cast<size_t>(PublishedLevels::kPageSize);
                if (more) listed.pop_back();
                nlohmann::json levels = nlohmann::json::array();
                for (const ListedLevel& l : listed) levels.push_back(LevelJson(l));
                Answer(res, 200, {{"order", order}, {"page", *page}, {"more", more}, {"levels", levels}});
            });
        });
        server.Get(R"(/v1/made/([0-9]{1,10}))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Admit(req, res)) return;
            WithDb(res, [&](PgConnection& db) {
                std::string code;
                const std::optional<ListedLevel> level = PublishedLevels::Find(db, std::stoll(req.matches[1]), &code);
                if (!level) return Refuse(res, 404, "no such level");
                nlohmann::json out = LevelJson(*level);
                out["code"] = code;
                // "id" is the published level's own number, while "level" is the one the board
                // routes take: with the base of 1000000 from the header's route list, id 7 is
                // level 1000007.
                out["level"] = GameDefine::SharedLevelBase + level->id;
                Answer(res, 200, out);
            });
        });
        // httplib calls this for error statuses set by the handlers as well, so a body already
        // written by Refuse must be kept. What remains are httplib's own errors, such as an
        // unmatched path or an oversized body.
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            if (res.status == 413) return Refuse(res, 413, "the request is too large");
            Refuse(res, res.status, res.status == 404 ? "no such address" : "the request cannot be served");
        });
    }
};

HttpApi::HttpApi(std::string conninfo, const LevelCatalog& levels, ApiLimits limits)
    : impl_(std::make_unique<Impl>(std::move(conninfo), levels, limits)) {
    impl_->Routes();
}

// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
HttpApi::~HttpApi() = default;

int HttpApi::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? impl_->server.bind_to_any_port(host.c_str())
                                : (impl_->server.bind_to_port(host.c_str(), port) ? port : -1);
    // httplib's bind already puts the socket into the listening state, so the search by port can
    // find it before Serve starts.
    if (bound > 0) RaiseListenBacklog(bound);
    return bound;
}

// Needs a successful Bind first and blocks the calling thread, so Stop has to be called from
// elsewhere.
void HttpApi::Serve() { impl_->server.listen_after_bind(); }
void HttpApi::Stop() { impl_->server.stop(); }

}  // namespace board
