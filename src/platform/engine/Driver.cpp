/*
 * Drives a running engine from lines of text. Each line is cut into a command word and its
 * arguments, the handler found under that word does the work, and the result goes back as a JSON
 * object. Handlers return pieces of member text without outer braces, which Execute wraps together
 * with what the event journal recorded meanwhile. Time moves through the frame callback given at
 * construction, input goes in through the Input subsystem, and scene, component and preference
 * state is read from the engine. A tap runs its own two frames; the other input commands run none.
 */
#include "engine/Driver.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/EventJournal.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "base/Log.h"
#include "data/JsonText.h"
#include "data/Prefs.h"
#include "scene/Scene.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

using Json = nlohmann::json;

// Text of nothing but blanks gives an empty string; the early return is needed because the second
// search would have no last character to find.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A path argument may be quoted, and may hold spaces when it is not.
std::string Unquote(const std::string& s) {
    // The size check keeps a lone quote from counting as both its own opening and closing mark.
    // Quotes inside the text stay as they are.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// Goes through ParseDecimal, so exponents and plus signs are refused. The 1e30 bounds lie inside
// the range of a float, so the cast cannot overflow. On failure out keeps its old value.
bool ParseFloat(const std::string& s, float& out) {
    double v = 0;
    if (!Driver::ParseDecimal(s, -1e30, 1e30, v)) return false;
    out = static_cast<float>(v);
    return true;
}

// The enabled flag belongs to every component and is not looked up in the registry, so a component
// of an unregistered type still gives an object with that one member.
Json FieldsOf(const Component& c) {
    Json fields = Json::object();
    fields["enabled"] = c.Enabled();
    if (const TypeInfo* type = TypeRegistry::Instance().Find(c.TypeName())) {
        for (const FieldInfo& f : type->fields) {
            // Each field writes itself as JSON text, which is parsed back so that it nests as a
            // value and not as a quoted string. The last argument turns exceptions off: text that
            // does not parse gives a discarded value.
            fields[f.name] = Json::parse(f.write(c), nullptr, false);
        }
    }
    return fields;
}

Json Triple(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Each inner pair starts with a string, which is what makes the JSON library read the outer braces
// as an object. Rotation is the z angle alone, and world scale has two numbers where local scale
// has three.
Json TransformOf(const GameObject& o) {
    const Vec2 lossy = o.LossyScale();
    return {{"position", Triple(o.localPosition())},
            {"worldPosition", Triple(o.Position())},
            {"rotation", o.localEulerAngles().z},
            {"worldRotation", o.WorldRotation()},
            {"scale", Triple(o.localScale())},
            {"worldScale", Json::array({lossy.x, lossy.y})}};
}

// Recurses through the children, leaving out components and child objects that are being
// destroyed. The object passed in is not checked itself, so callers walking a list do that first.
// The library sorts object members by name, so the order of the assignments does not show in the
// output.
Json DumpNode(const GameObject& o) {
    Json node;
    node["name"] = o.name;
    node["path"] = o.Path();
    node["active"] = o.ActiveInHierarchy();
    node["transform"] = TransformOf(o);
    Json comps = Json::array();
    for (const auto& c : o.Components()) {
        if (c->IsDestroying()) continue;
        comps.push_back({{"type", c->TypeName()}, {"fields", FieldsOf(*c)}});
    }
    node["components"] = std::move(comps);
    Json children = Json::array();
    for (const auto& child : o.Children())
        if (!child->IsDestroying()) children.push_back(DumpNode(*child));
    node["children"] = std::move(children);
    return node;
}

// Builds one "name":value piece with no comma or braces; callers put the commas between pieces.
// The replace handler swaps invalid UTF-8 in the value for a replacement character, where the
// default would throw.
std::string Member(const char* name, const Json& value) {
    return Json(name).dump() + ":" + value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// The built-in commands go in first, so a later Register call with the same word replaces one of
// them.
Driver::Driver(Engine& engine, std::function<void()> stepFrame) : engine_(engine), stepFrame_(std::move(stepFrame)) {
    RegisterBuiltins();
}

void Driver::Register(const std::string& command, Handler handler) { commands_[command] = std::move(handler); }

void Driver::RegisterService(const std::string& word, Handler handler) { services_[word] = std::move(handler); }

// The callback must return JSON text. It is kept and called anew for each "service state" command,
// so the answer shows the state at that moment.
void Driver::RegisterServiceState(const std::string& name, std::function<std::string()> state) {
    serviceStates_[name] = std::move(state);
}

// Splits once more at the first space: "store buy 3" calls the handler registered as "store" with
// "buy 3". The word "state" is tested before the table and so is reserved for the combined report.
Driver::Reply Driver::Service(const std::string& args) {
    const size_t space = args.find(' ');
    const std::string word = args.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : Trim(args.substr(space + 1));
    if (word == "state") {
        if (!rest.empty()) return Reply::Fail("service state takes no argument");
        std::string members;
        for (const auto& [name, state] : serviceStates_) {
            // A state callback whose text does not parse is shown as an empty object, so one bad
            // service does not break the JSON of the whole answer.
            const Json value = Json::parse(state(), nullptr, false);
            if (!members.empty()) members += ",";
            members += Member(name.c_str(), value.is_discarded() ? Json::object() : value);
        }
        return Reply::Ok("\"state\":{" + members + "}");
    }
    auto it = services_.find(word);
    if (it == services_.end()) {
        std::string known = "state";
        for (const auto& [name, handler] : services_) known += ", " + name;
        if (word.empty()) return Reply::Fail("service takes a service name (" + known + ")");
        return Reply::Fail("no service \"" + word + "\" (known: " + known + ")");
    }
    return it->second(rest);
}

// Stops early once the engine has been asked to quit, so fewer than n frames may run; the frame
// number in the reply shows how far it got.
void Driver::AdvanceFrames(int n) {
    for (int i = 0; i < n && !engine_.QuitRequested(); ++i) stepFrame_();
}

// Measures unscaled time, so a game paused with a time scale of 0 still reaches the end. The small
// slack absorbs rounding: with frames of 0.25, four of them make 1 second, and a sum falling a
// hair short does not cost a fifth. The callback must move the engine's clock, or the loop ends
// only on a quit request.
void Driver::AdvanceSeconds(double s) {
    const double start = engine_.time().unscaledTime;
    while (engine_.time().unscaledTime - start < s - 1e-9 && !engine_.QuitRequested()) stepFrame_();
}

// The time given here is scaled game time, so after "seconds 2" at half speed it has grown by
// about 1.
std::string Driver::FrameMembers() const {
    return Member("frame", engine_.time().frameCount) + "," + Member("time", engine_.time().time);
}

// Splits at spaces and tabs outside quotes and drops the quotes. The any flag tells an empty
// quoted word from no word at all: a "b c" "" gives three words, the last one empty, while
// repeated blanks add none. A quote that is not closed runs to the end of the text.
std::vector<std::string> Driver::SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char ch : text) {
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (ch == ' ' || ch == '\t')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += ch;
            any = true;
        }
    }
    if (any) words.push_back(cur);
    return words;
}

// Cuts from the right, because the path may hold spaces while type and field may not. "Main
// Menu/Play Button Label text" gives field "text", type "Label" and path "Main Menu/Play Button".
// The outputs may be partly filled when it returns false.
bool Driver::SplitPathTypeField(const std::string& args, std::string& path, std::string& type, std::string& field) {
    const std::string t = Trim(args);
    const size_t last = t.find_last_of(' ');
    if (last == std::string::npos) return false;
    field = t.substr(last + 1);
    const std::string rest = Trim(t.substr(0, last));
    const size_t mid = rest.find_last_of(' ');
    if (mid == std::string::npos) return false;
    type = rest.substr(mid + 1);
    path = Unquote(Trim(rest.substr(0, mid)));
    return !path.empty() && !type.empty() && !field.empty();
}

// Blank lines and lines starting with # return an empty string, which is no reply at all and does
// not count as a failure.
std::string Driver::Execute(const std::string& rawLine) {
    const std::string line = Trim(rawLine);
    if (line.empty() || line[0] == '#') return {};
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string args = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
    Reply reply;
    // Taken before the handler runs, so that Since(mark) below covers what was recorded during
    // this command and nothing older.
    const uint64_t mark = engine_.journal().Recorded();
    auto it = commands_.find(word);
    if (it == commands_.end()) {
        reply = Reply::Fail("unknown command \"" + word + "\"");
    } else {
        reply = it->second(args);
    }
    // One failure sets anyFailed_ for good as far as this function goes; later successes do not
    // clear it. A failed command's answer carries the error but not the events it caused.
    if (!reply.ok) {
        anyFailed_ = true;
        return "{" + Member("ok", false) + "," + Member("error", reply.error) + "}";
    }
    // What the command made happen rides on its answer (a kick-off's report and popup, a click's
    // toast); `events` still hands them out, since they stay in the journal.
    std::string caused;
    if (word != "events")
        if (const std::vector<JournalEvent> events = engine_.journal().Since(mark); !events.empty())
            caused = ",\"caused\":" + EventJournal::ToJson(events);
    // The comma belongs to the members, so a handler with nothing to report gives plain
    // {"ok":true}.
    return "{" + Member("ok", true) + (reply.members.empty() ? "" : "," + reply.members) + caused + "}";
}

// Takes digits alone: a sign, a blank or a point fails, so a negative min admits nothing more.
// Leading zeros are fine. On failure out is left untouched.
bool Driver::ParseWhole(std::string_view text, long long min, long long max, long long& out) {
    if (text.empty() || text.size() > 18) return false;  // 18 digits cannot overflow a long long
    long long value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        // Shifts the digits so far one place and adds the next: "42" goes 0, 4, 42.
        value = value * 10 + (ch - '0');
    }
    if (value < min || value > max) return false;
    out = value;
    return true;
}

// Accepts an optional minus, digits and at most one point, so "-.5" and "5." pass while "1e3",
// "+1" and "nan" do not. On failure out is left untouched.
bool Driver::ParseDecimal(std::string_view text, double min, double max, double& out) {
    if (text.empty() || text.size() > 40) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] >= '0' && text[k] <= '9') {
            digits = true;
        } else if (text[k] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Catches "-", "." and "-.", which pass the loop without holding a number.
    if (!digits) return false;
    // The form was checked above; the program never leaves the C locale, whose point strtod reads.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // Written as a negated range test so that a NaN would be refused too; both bounds are
    // included.
    if (!(value >= min && value <= max)) return false;
    out = value;
    return true;
}

std::string Driver::WholeError(const std::string& what, long long min, long long max, std::string_view text) {
    return what + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got \"" +
           Excerpt(text) + "\"";
}

// The handlers that capture this are stored in the driver's own table, so they are tied to this
// object's address.
void Driver::RegisterBuiltins() {
    Register("frames", [this](const std::string& a) {
        long long n = 0;
        if (!ParseWhole(a, 0, kMaxFrames, n)) return Reply::Fail(WholeError("frames", 0, kMaxFrames, a));
        // The range check has to come before this narrowing to int.
        AdvanceFrames(static_cast<int>(n));
        return Reply::Ok(FrameMembers());
    });
    Register("seconds", [this](const std::string& a) {
        double s = 0;
        if (!ParseDecimal(a, 0, kMaxSeconds, s))
            return Reply::Fail("seconds takes a number from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) +
                               ", got \"" + Excerpt(a) + "\"");
        AdvanceSeconds(s);
        return Reply::Ok(FrameMembers());
    });
    // Moves the clocks on without running any frame: no update, physics step or timer tick happens
    // here. With a last frame of 1/120 second, "clock 240" adds two seconds of unscaled time.
    // Before a frame has set a length, 1/120 is used.
    Register("clock", [this](const std::string& a) {
        long long n = 0;
        if (!ParseWhole(a, 0, kMaxClockFrames, n)) return Reply::Fail(WholeError("clock", 0, kMaxClockFrames, a));
        // Frames of the length the last one had: headless, the fixed frame time.
        const float dt = engine_.time().unscaledDeltaTime > 0 ? engine_.time().unscaledDeltaTime : 1.0f / 120.0f;
        engine_.PassClock(uint64_t(n), dt);
        return Reply::Ok(FrameMembers());
    });
    // Two kinds of hold share this word: without an argument it sets the input's hold state, with
    // X Y it presses the pointer there.
    Register("hold", [this](const std::string& a) {
        Input* input = Engine::Get().Find<Input>();
        if (!input) return Reply::Fail("no input");
        auto words = SplitWords(a);
        if (words.empty()) {
            input->InjectHold(true);
            return Reply::Ok();
        }
        float x = 0, y = 0;
        if (words.size() != 2 || !ParseFloat(words[0], x) || !ParseFloat(words[1], y))
            return Reply::Fail("hold takes no argument or X Y");
        input->InjectPointerDown({x, y});
        // Remembered so that release knows a pointer press is waiting for its lift.
        pointerHeld_ = true;
        return Reply::Ok();
    });
    // Ends either kind of hold. The pointer is lifted where the input says it is now, not where it
    // went down, so hold, pointer and release together make a drag. Without a pointer press no
    // lift is sent.
    Register("release", [this](const std::string&) {
        Input* input = Engine::Get().Find<Input>();
        if (!input) return Reply::Fail("no input");
        input->InjectHold(false);
        if (pointerHeld_) input->InjectPointerUp(input->PointerPosition());
        pointerHeld_ = false;
        return Reply::Ok();
    });
    Register("pointer", [](const std::string& a) {
        Input* input = Engine::Get().Find<Input>();
        auto words = SplitWords(a);
        float x = 0, y = 0;
        if (!input || words.size() != 2 || !ParseFloat(words[0], x) || !ParseFloat(words[1], y))
            return Reply::Fail("pointer takes X Y");
        input->InjectPointerMove({x, y});
        return Reply::Ok();
    });
    // The frame between down and up lets the game see the press before the lift; the second lets
    // it handle the lift before the answer is built. A caller counting frames must allow for both.
    Register("tap", [this](const std::string& a) {
        Input* input = Engine::Get().Find<Input>();
        auto words = SplitWords(a);
        float x = 0, y = 0;
        if (!input || words.size() != 2 || !ParseFloat(words[0], x) || !ParseFloat(words[1], y))
            return Reply::Fail("tap takes X Y");
        input->InjectPointerDown({x, y});
        AdvanceFrames(1);
        input->InjectPointerUp({x, y});
        AdvanceFrames(1);
        return Reply::Ok(FrameMembers());
    });
    Register("touch", [](const std::string& a) {
        Input* input = Engine::Get().Find<Input>();
        auto words = SplitWords(a);
        long long id = 0;
        float x = 0, y = 0;
        // The word count is tested first, here and through kind in the condition below, so no
        // index reaches past the end of the list.
        const bool kind = words.size() == 4 && (words[1] == "down" || words[1] == "move" || words[1] == "up");
        if (!input || !kind || !ParseWhole(words[0], 0, 9, id) || !ParseFloat(words[2], x) || !ParseFloat(words[3], y))
            return Reply::Fail("touch takes a finger 0-9, down, move or up, and X Y");
        input->InjectTouch(id,
                           words[1] == "down" ? PointerEvent::Kind::Down
                           : words[1] == "up" ? PointerEvent::Kind::Up
                                              : PointerEvent::Kind::Move,
                           {x, y});
        return Reply::Ok();
    });
    Register("clipboard", [](const std::string& a) {
        Input* input = Engine::Get().Find<Input>();
        if (!input) return Reply::Fail("no input");
        // Tests the raw argument, so a pair of empty quotes still counts as one and sets empty
        // text, while no argument just reads. Both forms answer with the text as it then stands.
        if (!a.empty()) input->SetClipboard(Unquote(a));
        return Reply::Ok("\"text\":" + JsonQuote(input->Clipboard()));
    });
    // A missing object is an answer and not a failure: exists and active both come back false.
    Register("find", [this](const std::string& a) {
        GameObject* o = engine_.scene().Find(Unquote(a));
        return Reply::Ok(Member("exists", o != nullptr) + "," + Member("active", o && o->ActiveInHierarchy()));
    });
    Register("get", [this](const std::string& a) {
        std::string path, type, field;
        if (!SplitPathTypeField(a, path, type, field)) return Reply::Fail("get takes PATH TYPE FIELD");
        GameObject* o = engine_.scene().Find(path);
        if (!o) return Reply::Fail("no object \"" + path + "\"");
        Component* c = o->GetComponentByTypeName(type);
        if (!c) return Reply::Fail("no component " + type + " on \"" + path + "\"");
        // Handled before the registry lookup because enabled is not a registered field; it works
        // for unregistered types as well.
        if (field == "enabled") return Reply::Ok(Member("value", c->Enabled()));
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        const FieldInfo* f = info ? info->FindField(field) : nullptr;
        if (!f) return Reply::Fail("no field " + field + " on " + type);
        return Reply::Ok(Member("value", Json::parse(f->write(*c), nullptr, false)));
    });
    Register("dump", [this](const std::string& a) {
        if (!a.empty()) {
            GameObject* o = engine_.scene().Find(Unquote(a));
            if (!o) return Reply::Fail("no object \"" + Unquote(a) + "\"");
            return Reply::Ok(Member("tree", DumpNode(*o)));
        }
        // Without an argument the scene's roots hang under a made-up node with empty name and
        // path. It has no transform member, unlike the real nodes.
        Json root{{"name", ""}, {"path", ""}, {"active", true}, {"components", Json::array()}};
        Json children = Json::array();
        for (const auto& r : engine_.scene().Roots())
            if (!r->IsDestroying()) children.push_back(DumpNode(*r));
        root["children"] = std::move(children);
        return Reply::Ok(Member("tree", root));
    });
    Register("prefs", [this](const std::string&) {
        Json all = Json::object();
        for (const auto& entry : engine_.prefs().All()) {
            const std::string& key = entry.first;
            // The visit hands over the type the entry was stored with, so integers, floats and
            // strings keep their JSON kind.
            std::visit([&](const auto& v) { all[key] = v; }, entry.second);
        }
        return Reply::Ok(Member("prefs", all));
    });
    Register("events", [this](const std::string& a) {
        if (!a.empty()) return Reply::Fail("events takes no argument");
        EventJournal& journal = engine_.journal();
        // Read into a variable first because the operands of + run in no fixed order, and the
        // count must be taken before Drain.
        const uint64_t dropped = journal.Dropped();
        return Reply::Ok("\"events\":" + EventJournal::ToJson(journal.Drain()) + "," + Member("dropped", dropped));
    });
    Register("service", [this](const std::string& a) { return Service(a); });
    Register("quit", [this](const std::string&) {
        // Sets a flag and returns, so the quit command still gets its answer; stopping is left to
        // whoever reads the flag.
        quit_ = true;
        return Reply::Ok();
    });
}

}  // namespace ov
