// The editor's commands for the driver: a level built, edited, shared, stored and test-flown
// through the same editing commands the editor screen gives, so that tests and tools can make
// levels as a creator does.
//
//   editor new WORLD | world W | name TEXT | snap on|off | undo | redo
//   editor place SECTION KIND X Y | move SECTION PIECE X Y | rotate SECTION PIECE DEGREES
//   editor set SECTION PIECE SETTING VALUE | point SECTION PIECE INDEX X Y | addpoint SECTION PIECE X Y
//   editor removepoint SECTION PIECE INDEX | delete SECTION PIECE | ring SECTION Y
//   editor section add | section remove SECTION
//   editor code | import CODE | export FILE | importfile FILE | save | open ID | list | fly [SECTION] | check
//   editor publish | publish status | publish wait | proofs
//
// Every editing command answers the level's shape ("sections", "pieces" per section); a refused
// one fails with the reason the editor shows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "data/JsonView.h"
#include "editor/EditorSession.h"
#include "editor/MadeLevelFairness.h"
#include "editor/MadeLevelProofs.h"
#include "editor/MadeLevelPublish.h"
#include "editor/MadeLevelSolver.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelFile.h"
#include "editor/MadeLevelStore.h"
#include "editor/UIEditor.h"
#include "editor/MadeLevelTemplate.h"
#include "editor/WorldDress.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"

namespace {

using Reply = ov::Driver::Reply;

/// A number as the driver writes them: plain decimal, an optional minus and point.
bool Number(const std::string& text, float& out) {
    // Rejected text leaves OUT as it was. An exponent, a leading plus, a space, "inf" and "nan"
    // all fail, and 24 characters are too few to overflow a float, so the value handed on is
    // finite.
    if (text.empty() || text.size() > 24) return false;
    bool digit = false, point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '-' && i == 0)
            continue;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // Stops "-", "." and "-.", which get through the loop without a digit; "5." and ".5" pass.
    if (!digit) return false;
    out = static_cast<float>(std::strtod(text.c_str(), nullptr));
    return true;
}

// A whole number from 0 to MAX, parsed wide and then narrowed, which loses nothing because MAX is
// itself an int. Zero passes, so a command that counts from 1 has to turn it away itself, as `new`
// does below and EditorSession::Fly does for its section.
bool Whole(const std::string& text, int max, int& out) {
    long long v = 0;
    if (!ov::Driver::ParseWhole(text, 0, max, v)) return false;
    out = static_cast<int>(v);
    return true;
}

// The fields come without enclosing braces so that a caller can append its own. A level of world 2
// whose two sections hold 3 and 5 pieces gives "world":2,"sections":2,"pieces":[3,5].
std::string Shape(const MadeLevel& level) {
    std::string pieces;
    for (const MadeSection& s : level.sections) pieces += (pieces.empty() ? "" : ",") + std::to_string(s.pieces.size());
    return "\"world\":" + std::to_string(level.world) + ",\"sections\":" + std::to_string(level.sections.size()) +
           ",\"pieces\":[" + pieces + "]";
}

// OK is the result of an edit that has already run, so the shape read here is the one after it.
// EXTRA must bring its own leading comma, and is dropped when the edit was refused.
Reply Edited(bool ok, const LevelEditor& editor, std::string extra = {}) {
    if (!ok) return Reply::Fail(editor.LastRefusal());
    return Reply::Ok(Shape(editor.Level()) + extra);
}

std::string ProblemJson(const MadeProblem& p) {
    return "{\"section\":" + std::to_string(p.section) + ",\"piece\":" + std::to_string(p.piece) +
           ",\"rule\":" + ov::JsonQuote(p.rule) + ",\"message\":" + ov::JsonQuote(p.message) + "}";
}

// The reply is Ok even when the publication was refused: a caller has to read "stage", "refusal"
// and "service" to learn how it went.
Reply Publishing(const MadeLevelPublish& p) {
    // Indexed by the numeric value of stage(), so the words must keep the order of that enum, and
    // a stage added there needs its word here or the lookup runs past the end.
    static constexpr const char* kStages[] = {"idle", "solving", "published", "refused"};
    char progress[16];
    std::snprintf(progress, sizeof progress, "%.3f", static_cast<double>(p.Progress()));
    return Reply::Ok("\"stage\":\"" + std::string(kStages[static_cast<int>(p.stage())]) + "\",\"progress\":" +
                     progress + ",\"refusal\":" + (p.refusal() ? ProblemJson(*p.refusal()) : "null") + ",\"way\":" +
                     std::to_string(p.way().size()) + ",\"service\":" + ov::JsonQuote(p.serviceRefusal()));
}

Reply Usage(const std::string& what) { return Reply::Fail("editor " + what + ": see docs/driver.md for its words"); }

// Tries the verbs in turn. A branch is taken only when the verb, the count of words and the form
// of its numbers all fit; anything else falls through to the usage answer at the end. The count is
// tested before any word is indexed, and the numbers are parsed inside the condition into the
// locals shared below, so a branch may use only those its own condition has filled.
Reply Command(EditorSession& session, const std::string& args) {
    LevelEditor& e = session.editor;
    const std::vector<std::string> w = ov::Driver::SplitWords(args);
    if (w.empty()) return Usage("");
    const std::string& verb = w[0];
    int s = 0, p = 0, i = 0;
    float x = 0, y = 0, v = 0;
    const int maxSection = MadeLevel::kMaxSections;
    const int maxPiece = MadeLevel::kMaxPiecesPerSection;
    // World 0 parses and gets its own message, while 5 fails the parse and gets the usage answer.
    // The id 0 marks the level as not stored yet.
    if (verb == "new" && w.size() == 2 && Whole(w[1], 4, i)) {
        if (i < 1) return Reply::Fail("there is no such world");
        session.Begin(MadeLevel::New(i), 0);
        return Edited(true, e);
    }
    // The bound is wider than that of `new`, so 5 to 9 still reach SetWorld and the reply carries
    // the editor's own answer.
    if (verb == "world" && w.size() == 2 && Whole(w[1], 9, i)) return Edited(e.SetWorld(i), e);
    // Cut from the raw arguments rather than the split words, so that spaces inside the name
    // survive: "name Windy Pass" gives "Windy Pass".
    if (verb == "name" && w.size() >= 2) return Edited(e.Rename(args.substr(args.find(' ') + 1)), e);
    if (verb == "snap" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
        e.snapping = w[1] == "on";
        return Edited(true, e);
    }
    if (verb == "undo" && w.size() == 1) return Edited(e.Undo(), e);
    if (verb == "redo" && w.size() == 1) return Edited(e.Redo(), e);
    if (verb == "place" && w.size() == 5 && Whole(w[1], maxSection, s) && Number(w[3], x) && Number(w[4], y)) {
        PieceKind kind;
        if (!MadePiece::KindNamed(w[2], kind)) return Reply::Fail("there is no piece called \"" + w[2] + "\"");
        const int index = e.Place(s, kind, {x, y});
        // A negative index means the placement was refused; otherwise the reply adds the new
        // piece's index, which the caller needs to address it in `move`, `set` and the rest.
        return Edited(index >= 0, e, ",\"piece\":" + std::to_string(index));
    }
    if (verb == "move" && w.size() == 5 && Whole(w[1], maxSection, s) && Whole(w[2], maxPiece, p) && Number(w[3], x) &&
        Number(w[4], y))
        return Edited(e.Move(s, p, {x, y}), e);
    if (verb == "rotate" && w.size() == 4 && Whole(w[1], maxSection, s) && Whole(w[2], maxPiece, p) && Number(w[3], v))
        return Edited(e.Rotate(s, p, v), e);
    if (verb == "set" && w.size() == 5 && Whole(w[1], maxSection, s) && Whole(w[2], maxPiece, p) && Number(w[4], v))
        return Edited(e.SetSetting(s, p, w[3], v), e);
    if (verb == "point" && w.size() == 6 && Whole(w[1], maxSection, s) && Whole(w[2], maxPiece, p) &&
        Whole(w[3], kMaxPiecePoints, i) && Number(w[4], x) && Number(w[5], y))
        return Edited(e.SetPoint(s, p, i, {x, y}), e);
    if (verb == "addpoint" && w.size() == 5 && Whole(w[1], maxSection, s) && Whole(w[2], maxPiece, p) &&
        Number(w[3], x) && Number(w[4], y))
        return Edited(e.AddPoint(s, p, {x, y}), e);
    if (verb == "removepoint" && w.size() == 4 && Whole(w[1], maxSection, s) && Whole(w[2], maxPiece, p) &&
        Whole(w[3], kMaxPiecePoints, i))
        return Edited(e.RemovePoint(s, p, i), e);
    if (verb == "delete" && w.size() == 3 && Whole(w[1], maxSection, s) && Whole(w[2], maxPiece, p))
        return Edited(e.Delete(s, p), e);
    if (verb == "ring" && w.size() == 3 && Whole(w[1], maxSection, s) && Number(w[2], y))
        return Edited(e.SetRing(s, y), e);
    if (verb == "section" && w.size() == 2 && w[1] == "add") return Edited(e.AddSection(), e);
    if (verb == "section" && w.size() == 3 && w[1] == "remove" && Whole(w[2], maxSection, s))
        return Edited(e.RemoveSection(s), e);
    if (verb == "code" && w.size() == 1)
        return Reply::Ok("\"code\":" + ov::JsonQuote(MadeLevelCode::Encode(e.Level())));
    if (verb == "import" && w.size() == 2) {
        std::string error;
        std::optional<MadeLevel> level = MadeLevelCode::Decode(w[1], error);
        // The level on the table is replaced only once the code has decoded, so a bad code leaves
        // it and its undo history as they were.
        if (!level) return Reply::Fail(error);
        session.Begin(std::move(*level), 0);
        return Edited(true, e);
    }
    if ((verb == "export" || verb == "importfile") && w.size() >= 2) {
        // The rest of the line is the file name, spaces included, as for `name`.
        const std::string name = args.substr(args.find(' ') + 1);
        const std::filesystem::path& dataDir = ov::Engine::Get().config().dataDir;
        std::string error;
        if (verb == "export")
            return MadeLevelFile::Export(dataDir, name, e.Level(), error) ? Reply::Ok() : Reply::Fail(error);
        std::optional<MadeLevel> level = MadeLevelFile::Import(dataDir, name, error);
        if (!level) return Reply::Fail(error);
        // An imported level starts with id 0, so it is not tied to the stored level that was on
        // the table before.
        session.Begin(std::move(*level), 0);
        return Edited(true, e);
    }
    if (verb == "save" && w.size() == 1) {
        MadeLevelStore store(ov::Engine::Get().prefs());
        const int id = store.Save(e.Level(), session.storedId);
        if (id == 0) return Reply::Fail("the list of made levels is full");
        // Remembered so that the next save passes the same id instead of 0.
        session.storedId = id;
        return Reply::Ok("\"id\":" + std::to_string(id));
    }
    if (verb == "open" && w.size() == 2 && Whole(w[1], 1000000, i)) {
        std::optional<MadeLevel> level = MadeLevelStore(ov::Engine::Get().prefs()).Load(i);
        if (!level) return Reply::Fail("there is no made level " + w[1]);
        // Unlike an import, an opened level keeps its id, and a later `save` hands that id back to
        // the store.
        session.Begin(std::move(*level), i);
        return Edited(true, e);
    }
    if (verb == "list" && w.size() == 1) {
        std::string ids;
        for (int id : MadeLevelStore(ov::Engine::Get().prefs()).Ids())
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        return Reply::Ok("\"ids\":[" + ids + "]");
    }
    if (verb == "fly" && (w.size() == 1 || (w.size() == 2 && Whole(w[1], maxSection, s)))) {
        const int from = w.size() == 2 ? s : 1;
        // With the editor screen up, as its button flies: the screen gives way and is come back to.
        ov::GameObject* screen = ov::Engine::Get().scene().Find("UICanvas/UIEditor");
        // Null when the screen is absent, hidden or lacks the component; the session then flies
        // the level without it.
        UIEditor* editor = screen && screen->ActiveInHierarchy() ? screen->GetComponent<UIEditor>() : nullptr;
        if (std::string why = editor ? editor->Fly(from) : session.Fly(from); !why.empty()) return Reply::Fail(why);
        // Worked out after the flight has started, because Fly stores the level and may only then
        // give it an id. It must mirror the choice in EditorSession::Fly: with id 3, a flight from
        // section 1 is MadeLevelBase + 3, and one from section 2 is MadeTrialLevel.
        const int level = from == 1 ? GameDefine::MadeLevelBase + session.storedId : GameDefine::MadeTrialLevel;
        return Reply::Ok("\"id\":" + std::to_string(session.storedId) + ",\"level\":" + std::to_string(level));
    }
    if (verb == "check" && w.size() == 1) {
        std::string list;
        // Problems found are the answer, not a failure: the reply is Ok either way, with an empty
        // list when there are none.
        for (const MadeProblem& p : MadeLevelFairness::Problems(e.Level(), ov::Engine::Get()))
            list += (list.empty() ? "" : ",") + ProblemJson(p);
        return Reply::Ok("\"problems\":[" + list + "]");
    }
    if (verb == "publish" && w.size() == 1) {
        // Answers with the state right after the start; `publish status` and `publish wait` follow
        // it from there.
        session.publish.Start(e.Level(), session.storedId, ov::Engine::Get());
        return Publishing(session.publish);
    }
    if (verb == "publish" && w.size() == 2 && w[1] == "status") return Publishing(session.publish);
    if (verb == "publish" && w.size() == 2 && w[1] == "wait") {
        // Works slice after slice until Tick returns false, all within this one command, so the
        // caller gets no reply before then.
        while (session.publish.Tick(ov::Engine::Get(), MadeLevelSolver::kSliceWork)) {}
        return Publishing(session.publish);
    }
    if (verb == "proofs" && w.size() == 1) {
        const MadeLevelProofs proofs(ov::Engine::Get().prefs());
        // Proofs are looked up by id and by the code of the level as it stands now, so an edit
        // changes what is asked for.
        const std::string code = MadeLevelCode::Encode(e.Level());
        const int id = session.storedId;
        // A level never stored has id 0 and answers false to both without a lookup.
        return Reply::Ok(std::string("\"flown\":") + (id && proofs.Flown(id, code) ? "true" : "false") +
                         ",\"published\":" + (id && proofs.Published(id, code) ? "true" : "false"));
    }
    // Reached by an unknown verb, and equally by a known one with a wrong count of words or a
    // number that did not parse.
    return Usage(verb);
}

// The constant exists for its initializer, which runs during static initialization and adds the
// startup hook, so no other code has to call into this one.
const bool registered = [] {
    ov::Application::AddStartupHook([](ov::Application& app) {
        // The level on the editor's table lives as long as the game it is made in.
        EditorSession::Restart();
        // The handler holds APP by reference and must not be called once that application is gone.
        app.driver().Register("editor", [&app](const std::string& args) {
            // As for `load`: the home screen comes up at the first frame, over anything flown before.
            if (app.engine().time().frameCount == 0) app.driver().AdvanceFrames(1);
            return Command(EditorSession::Current(), args);
        });
    });
    return true;
}();

}  // namespace
