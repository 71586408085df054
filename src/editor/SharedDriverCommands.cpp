// The driver's commands for the levels players publish, as the screens use them:
//
//   shared publish          publishes the editor's level (stored, flown to its door as it is)
//   shared state            what became of the last request to publish
//   shared list newest|played PAGE   asks for a page of the listing
//   shared listing          the listing as it stands (state, levels, more)
//   shared play ID          downloads the published level ID and plays it
#include <sstream>
#include <string>

#include "app/Application.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "data/JsonView.h"
#include "editor/EditorSession.h"
#include "editor/MadeLevelCode.h"
#include "editor/UISharedLevels.h"
#include "engine/Driver.h"

namespace {

using Reply = ov::Driver::Reply;

// A state without a case of its own is reported as "none", so a new state needs a case here before
// a script can tell it apart.
const char* StateName(SharedLevels::Listing::State s) {
    switch (s) {
        case SharedLevels::Listing::State::Loading:
            return "loading";
        case SharedLevels::Listing::State::Ready:
            return "ready";
        case SharedLevels::Listing::State::Offline:
            return "offline";
        default:
            return "none";
    }
}

// Reads the subcommand and then its arguments word by word from ARGS. Successful replies with data
// carry bare JSON members without the outer braces, so each branch builds a list of "name":value
// pairs. Text goes through JsonQuote, as names and verdicts may hold quotes.
Reply Shared(const std::string& args) {
    Gamemanager* gm = Gamemanager::Instance();
    LeaderboardManager* board = gm ? gm->LeaderboardManagerComp.Get() : nullptr;
    // A missing Gamemanager ends here too, because BOARD is then null. The branches below may
    // therefore use gm without a check of their own.
    if (!board) return Reply::Fail("no leaderboard manager in the scene");
    SharedLevels& shared = board->Shared();
    std::istringstream in(args);
    std::string word;
    in >> word;
    if (word == "publish") {
        EditorSession& session = EditorSession::Current();
        // A stored id of 0 means the level has not been stored, and the published id is built from
        // the stored one.
        if (session.storedId == 0) return Reply::Fail("the editor's level is not stored yet (editor fly stores it)");
        const std::optional<std::string> why =
            shared.Publish(GameDefine::MadeLevelBase + session.storedId, MadeLevelCode::Encode(session.editor.Level()));
        // Publish gives a reason only when it turns the request down at once. An Ok here does not
        // mean the level is published; "shared state" tells how it went.
        if (why) return Reply::Fail(*why);
        return Reply::Ok();
    }
    if (word == "state")
        return Reply::Ok("\"verdict\":" + ov::JsonQuote(shared.PublishVerdict()) + ",\"detail\":" +
                         ov::JsonQuote(shared.PublishDetail()) + ",\"level\":" + std::to_string(shared.PublishedId()) +
                         ",\"queued\":" + std::to_string(SharedLevels::QueuedPublications().size()));
    if (word == "list") {
        std::string order;
        long long page = 0;
        in >> order;
        std::string rest;
        in >> rest;
        // The page is read as a word and parsed as a whole number, so that it can be checked
        // against its range before the narrowing to int.
        if ((order != "newest" && order != "played") || !ov::Driver::ParseWhole(rest, 0, 999, page))
            return Reply::Fail("shared list takes newest|played and a page from 0 to 999");
        shared.List(order == "played", static_cast<int>(page));
        return Reply::Ok();
    }
    if (word == "listing") {
        // This only reads what is there and asks for nothing, so a script sends "shared list"
        // first and then repeats this until the state is no longer "loading".
        const SharedLevels::Listing& l = shared.CurrentListing();
        std::string levels = "[";
        for (const SharedLevels::Listed& s : l.levels) {
            // The text starts as "[", so a length above 1 means an entry is already in and a comma
            // is due.
            if (levels.size() > 1) levels += ",";
            levels += "{\"id\":" + std::to_string(s.id) + ",\"name\":" + ov::JsonQuote(s.name) +
                      ",\"creator\":" + ov::JsonQuote(s.creator) + ",\"plays\":" + std::to_string(s.plays) +
                      ",\"best\":" + std::to_string(s.best) + "}";
        }
        return Reply::Ok("\"state\":\"" + std::string(StateName(l.state)) +
                         "\",\"more\":" + (l.more ? "true" : "false") + ",\"levels\":" + levels + "]");
    }
    if (word == "play") {
        std::string rest;
        in >> rest;
        long long id = 0;
        if (!ov::Driver::ParseWhole(rest, 1, 1000000000, id)) return Reply::Fail("shared play takes a level's id");
        // Refused before PlayShared is called, so a level that is up is left as it was.
        if (gm->levelGo) return Reply::Fail("a level is up; play works from the menus (go home first)");
        UISharedLevels::PlayShared(id);
        return Reply::Ok();
    }
    return Reply::Fail("shared takes publish, state, list, listing or play");
}

// The initialiser runs as the program loads, before there is an application to register with, so
// it only leaves a hook that adds the command at startup.
const bool registered = [] {
    ov::Application::AddStartupHook([](ov::Application& app) { app.driver().Register("shared", Shared); });
    return true;
}();

}  // namespace
