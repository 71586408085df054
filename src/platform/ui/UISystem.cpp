/*
 * Turns the pointer and key events queued in Input into handler calls and focus moves, and draws
 * the graphics and the focus ring as a renderer overlay. Drawing walks the collected elements from
 * first to last and hit tests walk them from last to first, so what is painted on top is hit
 * first. A press keeps its receivers in handles from Down to Up, because handlers may destroy
 * objects in between. Key focus works on a FocusMap, a snapshot built anew for each question
 * rather than kept. The driver commands feed the same Input queue and advance frames, so they take
 * the path of real input.
 */
#include "ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "input/Input.h"
#include "data/JsonView.h"
#include "render/Painter.h"
#include "render/Renderer.h"
#include "ui/FocusScope.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"
#include "ui/PointerHandlers.h"
#include "ui/Screen.h"
#include "ui/Selectable.h"
#include "ui/UILayout.h"
#include "ui/InputField.h"
#include "ui/ScrollArea.h"

namespace ov {
namespace {

// Null while no engine is current, so callers test the result before they lay anything out.
Scene* CurrentScene() {
    Engine* e = Engine::Current();
    return e ? &e->scene() : nullptr;
}

// One enabled graphic with raycastTarget set is enough. An object without one never stops the
// pointer itself, though its children may.
bool IsRaycastTarget(const GameObject& o) {
    for (const auto& c : o.Components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->raycastTarget && g->IsActiveAndEnabled()) return true;
    }
    return false;
}

// Climbs from the hit object towards the root and returns the nearest object with an enabled
// component that handles I, so a press on a label inside a button reaches the button. An object
// being destroyed ends the search with null instead of passing the event on to its parents.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent()) {
        if (o->IsDestroying()) return nullptr;
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
    }
    return nullptr;
}

/// Calls FN on every enabled component of O that handles I. The list is taken first: a handler
/// may destroy or add components.
template <class I, class Fn>
void Send(GameObject* o, Fn fn) {
    if (!o || o->IsDestroying()) return;
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    // Tested again right before the call, since an earlier handler in this loop may have destroyed
    // or disabled the component.
    for (const auto& h : targets)
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
}

/// The widgets keys can reach, per focus scope, from one layout pass: a widget counts when it
/// is interactable, shown, inside its clip and the topmost target under its centre (a dialog
/// without a scope of its own still shields what lies beneath it).
struct FocusMap {
    struct Widget {
        Selectable* selectable;
        Rect rect;
    };
    struct Scope {
        FocusScope* scope;
        std::vector<Widget> widgets;  // reachable: the focus moves among these
        std::vector<Widget> shown;    // interactable and shown, covered or not
    };
    // Find, Focused and ScopeOf return pointers into these vectors, so their results must not
    // outlive the map.
    std::vector<Scope> scopes;  // in draw order: the last is on top

    // The scopes are gathered in a loop of their own before any widget is placed: ScopeOf needs
    // the full list, and a later push_back could move the scopes it points to. Widgets keep the
    // drawing order, which Tab and the fallback selection rely on.
    explicit FocusMap(Scene& scene) {
        std::vector<UIElement> elements;
        UILayout::Collect(scene, elements);
        for (const UIElement& el : elements)
            if (auto* f = el.object->GetComponent<FocusScope>(); f && f->IsActiveAndEnabled()) scopes.push_back({f, {}, {}});
        for (const UIElement& el : elements) {
            auto* s = el.object->GetComponent<Selectable>();
            if (!s || !s->IsInteractable() || el.state.alpha < 0.05f) continue;
            const Rect r = el.state.geometry.ScreenRect();
            const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            // Only the centre is tested, so a widget partly scrolled out of view still counts
            // while its middle shows.
            if (const auto& clip = el.state.geometry.clip; clip && !clip->Contains(c)) continue;
            Scope* scope = ScopeOf(*el.object);
            if (!scope) continue;
            scope->shown.push_back({s, r});
            if (Reaches(elements, c, *el.object)) scope->widgets.push_back({s, r});
        }
    }
    // The topmost raycast target under the point decides alone. It counts for the target when it
    // is the target or one of its descendants, such as the label on a button; anything else there
    // covers the widget.
    static bool Reaches(const std::vector<UIElement>& elements, Vec2 point, const GameObject& target) {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            if (!it->state.blocksRaycasts || !IsRaycastTarget(*it->object)) continue;
            if (!it->state.geometry.ContainsScreenPoint(point)) continue;
            for (const GameObject* o = it->object; o; o = o->Parent())
                if (o == &target) return true;
            return false;
        }
        return false;
    }
    // The nearest scope upwards wins, so a scope nested in another owns its widgets. A widget
    // outside every scope gets null and cannot be reached by keys.
    Scope* ScopeOf(const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->Parent())
            for (Scope& s : scopes)
                if (&s.scope->gameObject() == p) return &s;
        return nullptr;
    }
    /// The scope that holds the focus, or null.
    Scope* Focused() {
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
            // A scope with nothing reachable is passed over and the search goes on below it,
            // unless it blocks what lies beneath; then no scope has the focus.
            if (it->scope->takesFocus && !it->widgets.empty()) return &*it;
            if (it->scope->blocksBelow) return nullptr;
        }
        return nullptr;
    }
    static const Widget* Find(const std::vector<Widget>& widgets, const Selectable* s) {
        for (const Widget& w : widgets)
            if (w.selectable == s) return &w;
        return nullptr;
    }
    const Widget* Find(const Scope& scope, const Selectable* s) const { return Find(scope.widgets, s); }
    /// Esc or B: the cancel button of the topmost scope that has one. It may lie under an overlay
    /// that lets keys through (the pause button under the tap-to-start overlay of a restart).
    Selectable* Cancel() {
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
            // An unset cancel button is null and matches no entry, so the search moves on to the
            // scope below.
            if (const Widget* w = Find(it->shown, it->scope->cancelButton.Get())) return w->selectable;
            if (it->scope->blocksBelow) return nullptr;
        }
        return nullptr;
    }
};

// Both ends are inclusive, hence the + 1: two spaces, "ok" and a space give b = 2 and e = 3, so
// two characters are kept. Text of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Six significant digits without trailing zeros: 640 prints as "640" and 12.5 as "12.5".
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

}  // namespace

UISystem::UISystem() {
    HookInputAndRenderer();
}

// The stored pointer is used only if the engine still has that same renderer. A renderer that has
// gone took its overlay with it, and the pointer must not be followed.
UISystem::~UISystem() {
    if (hookedRenderer_ && Engine::Get().Find<Renderer>() == hookedRenderer_) hookedRenderer_->RemoveOverlay(overlayId_);
}

// May run any number of times: the remembered addresses keep an Input or Renderer from being
// hooked twice, while a new one gets its hooks. The callbacks capture nothing of this object; the
// overlay looks the UISystem up when it draws.
void UISystem::HookInputAndRenderer() {
    if (Input* input = Engine::Get().Find<Input>(); input && input != hookedInput_) {
        hookedInput_ = input;
        input->onResize.push_back([](int w, int h) { Screen::SetSize(w, h); });
    }
    if (Renderer* renderer = Engine::Get().Find<Renderer>(); renderer && renderer != hookedRenderer_) {
        hookedRenderer_ = renderer;
        overlayId_ = renderer->AddOverlay(kOverlayOrder, [](Painter& p) {
            if (UISystem* ui = Engine::Get().Find<UISystem>()) ui->Draw(p);
        });
    }
}

// Pointer events go first, then keys, so a key in the same frame works on the screen the press
// left behind. The hooks are tried here again for an Input or Renderer that came after the
// constructor.
void UISystem::ProcessInput() {
    HookInputAndRenderer();
    Input* input = Engine::Get().Find<Input>();
    if (!input) return;
    // Handlers may add events of their own (they cannot, but keep the copy cheap and safe).
    const std::vector<PointerEvent> events = input->PointerEvents();
    for (const PointerEvent& e : events) {
        // Only the ring goes; the selection stays, so the next key carries on from the same widget
        // if it can still be reached.
        if (e.kind == PointerEvent::Kind::Down) ringVisible_ = false;
        Dispatch(e);
    }
    const std::vector<NavKey> keys = input->NavEvents();
    for (NavKey k : keys) Navigate(k);
    // A press may have brought up another screen (Accept on the consent dialog, then the login
    // form): once it is there, a text field the focus lands on takes the typing at once.
    if (followPending_ > 0 && keys.empty()) {
        --followPending_;
        if (ringVisible_ && Selected()) FollowTextFocus();
    }
}

void UISystem::LateUpdate() {
    Scene* scene = CurrentScene();
    if (!scene) return;
    // A widget's visuals may destroy or enable others: work from handles taken beforehand.
    std::vector<Handle<Selectable>>& widgets = syncing_;
    // The list is a member, and clear() keeps its memory for the next frame. The clear at the end
    // lets go of the handles.
    widgets.clear();
    for (Component* c : scene->Tracked<Selectable>().Items())
        if (c->IsActiveAndEnabled()) widgets.emplace_back(static_cast<Selectable*>(c));
    for (const auto& h : widgets)
        if (Selectable* s = h.Get()) s->SyncVisuals();
    widgets.clear();
}

// More than a getter: it runs a layout pass and repairs the selection. If the selected widget can
// no longer be reached, the scope's default takes over, or failing that the first widget drawn.
// With no focused scope the selection is dropped. front() needs no test because Focused() returns
// only scopes with widgets.
Selectable* UISystem::Selected() {
    Scene* scene = CurrentScene();
    if (!scene) return nullptr;
    FocusMap map(*scene);
    FocusMap::Scope* scope = map.Focused();
    if (!scope) {
        selected_.Reset();
        return nullptr;
    }
    if (!map.Find(*scope, selected_.Get())) {
        const FocusMap::Widget* start = map.Find(*scope, scope->scope->defaultSelection.Get());
        selected_ = start ? start->selectable : scope->widgets.front().selectable;
    }
    return selected_.Get();
}

// A request for a widget outside the focused scope, or one that is covered or hidden, is ignored,
// so code cannot move the focus behind a dialog.
void UISystem::Select(Selectable* widget) {
    Scene* scene = CurrentScene();
    if (!scene || !widget) return;
    FocusMap map(*scene);
    if (FocusMap::Scope* scope = map.Focused(); scope && map.Find(*scope, widget)) selected_ = widget;
}

void UISystem::Navigate(NavKey key) {
    Scene* scene = CurrentScene();
    if (!scene) return;
    // Every key brings the ring back, even one that then finds nowhere to go.
    ringVisible_ = true;
    // Comes before the call to Selected(), because cancelling needs no focused widget: the button
    // may belong to a scope that never takes the focus.
    if (key == NavKey::Cancel) {
        FocusMap map(*scene);
        if (Selectable* cancel = map.Cancel()) cancel->OnSubmit();
        return;
    }
    Selectable* current = Selected();
    if (!current) return;
    if (key == NavKey::Submit) {
        // The handler may tear down this screen, so the function returns without touching the
        // widget again.
        current->OnSubmit();
        followPending_ = 2;
        return;
    }
    FocusMap map(*scene);
    FocusMap::Scope* scope = map.Focused();
    const FocusMap::Widget* from = scope ? map.Find(*scope, current) : nullptr;
    if (!from) return;
    if (key == NavKey::Next || key == NavKey::Previous) {
        // Tab walks the widgets in drawing order (a form's fields, then its buttons), round.
        const std::vector<FocusMap::Widget>& widgets = scope->widgets;
        // The index comes from the pointer's distance to the start of the vector. Previous adds n
        // - 1 rather than subtracting 1, which would wrap below zero in an unsigned type: with
        // four widgets, 0 goes to (0 + 3) % 4 = 3, and Next takes 3 back to 0.
        const size_t at = static_cast<size_t>(from - widgets.data()), n = widgets.size();
        selected_ = widgets[(at + (key == NavKey::Next ? 1 : n - 1)) % n].selectable;
        FollowTextFocus();
        return;
    }
    const Vec2 dir = key == NavKey::Up     ? Vec2{0, -1}
                     : key == NavKey::Down ? Vec2{0, 1}
                     : key == NavKey::Left ? Vec2{-1, 0}
                                           : Vec2{1, 0};
    const Vec2 a{from->rect.x + from->rect.w * 0.5f, from->rect.y + from->rect.h * 0.5f};
    // The nearest widget ahead, with sideways distance weighing double: a press goes along the
    // row or column before it jumps across.
    const FocusMap::Widget* best = nullptr;
    float bestScore = 0;
    for (const FocusMap::Widget& w : scope->widgets) {
        if (w.selectable == current) continue;
        const Vec2 b{w.rect.x + w.rect.w * 0.5f, w.rect.y + w.rect.h * 0.5f};
        const float along = (b.x - a.x) * dir.x + (b.y - a.y) * dir.y;
        // Drops widgets behind the current one or level with it; a candidate's centre must lie at
        // least one pixel ahead.
        if (along < 1) continue;
        const float across = std::fabs((b.x - a.x) * dir.y - (b.y - a.y) * dir.x);
        // For Right from (100, 100), a widget at (200, 100) scores 100 + 0, and one at (140, 140)
        // scores 40 + 2 * 40 = 120. The first wins although the second is closer in a straight
        // line. On equal scores the one drawn earlier stays.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = &w;
            bestScore = score;
        }
    }
    if (best) {
        selected_ = best->selectable;
    } else if (dir.y != 0) {
        // Nothing above or below: a scrolling text of the screen moves instead, so a player on
        // keys reads all of it (the consent dialog's texts).
        std::vector<ScrollArea*> areas;
        scope->scope->gameObject().GetComponentsInChildren<ScrollArea>(areas);
        for (ScrollArea* area : areas)
            if (area->IsActiveAndEnabled() && area->MaxOffset() > 0) {
                // Down has dir.y = 1 and so raises the offset towards later content; ScrollTo
                // keeps it within range. Only the first area with something to scroll moves.
                area->ScrollTo(area->offset + dir.y * kKeyScrollStep);
                break;
            }
    }
    FollowTextFocus();
}

void UISystem::FollowTextFocus() {
    // A text field the keys reach takes the typing; leaving it gives the keys back.
    auto* field = dynamic_cast<InputField*>(selected_.Get());
    // A field that already has the typing is left alone, so a key that moves nothing does not
    // focus it afresh.
    if (field && !field->IsFocused()) field->Focus();
    if (!field && InputField::Focused()) InputField::ClearFocus();
}

// Asks Selected(), so drawing can also move the selection off a widget that has gone since the
// last key.
void UISystem::DrawFocusRing(Painter& painter) {
    if (!ringVisible_) return;
    Selectable* s = Selected();
    UINodeState state;
    if (!s || !UILayout::StateOf(s->gameObject(), state)) return;
    const Rect r = state.geometry.ScreenRect();
    // Gap and thickness follow the canvas scale, but the thickness never falls below 3 pixels:
    // scale 1 gives 8 and 5, scale 0.5 gives 5 and 3.
    const float pad = 6 * state.geometry.scale + 2, width = std::max(3.0f, 5 * state.geometry.scale);
    const Rect o{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
    // A dark rim under a bright one, so the ring reads on light and dark buttons alike.
    const Color rim{0.1f, 0.07f, 0.2f, 0.85f}, ring{1.0f, 0.84f, 0.2f, 1};
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass starts one pixel further out and is two pixels thicker, so the rim shows
        // by one pixel on both sides of the ring. With a width of 5 the left rim spans -1 to 6 and
        // the ring 0 to 5.
        const float g = pass == 0 ? width + 2 : width, e = pass == 0 ? -1 : 0;
        const Color c = pass == 0 ? rim : ring;
        painter.FillRect({o.x + e, o.y + e, o.w - 2 * e, g}, c);
        painter.FillRect({o.x + e, o.y + o.h - g - e, o.w - 2 * e, g}, c);
        painter.FillRect({o.x + e, o.y + e, g, o.h - 2 * e}, c);
        painter.FillRect({o.x + o.w - g - e, o.y + e, g, o.h - 2 * e}, c);
    }
}

void UISystem::Draw(Painter& painter) {
    Scene* scene = CurrentScene();
    if (!scene) return;
    std::vector<UIElement> elements;
    UILayout::Collect(*scene, elements);
    std::optional<Rect> clip;
    for (const UIElement& el : elements) {
        // The painter is told only when the clip differs from the previous element's, so
        // neighbours under one mask share a single call.
        if (el.state.geometry.clip != clip) {
            clip = el.state.geometry.clip;
            painter.SetClip(clip);
        }
        const UIDrawContext ctx{el.state.geometry, el.state.alpha};
        for (const auto& c : el.object->Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) g->Draw(painter, ctx);
    }
    // Without this the last element's clip would also cut the focus ring, which lies outside its
    // widget.
    if (clip) painter.SetClip(std::nullopt);
    DrawFocusRing(painter);
}

// Runs a fresh layout pass, so the answer fits the tree as it is now. Elements whose state does
// not block raycasts let the point through to what lies under them.
GameObject* UISystem::HitTest(Vec2 screen) const {
    Scene* scene = CurrentScene();
    if (!scene) return nullptr;
    std::vector<UIElement> elements;
    UILayout::Collect(*scene, elements);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->state.blocksRaycasts || !IsRaycastTarget(*it->object)) continue;
        if (it->state.geometry.ContainsScreenPoint(screen)) return it->object;
    }
    return nullptr;
}

// Prefers handlers in the same order as the Down case of Dispatch, so it names the object a real
// press would go to; with no handler it falls back to the bare hit.
GameObject* UISystem::EventTargetAt(Vec2 screen) const {
    GameObject* hit = HitTest(screen);
    if (GameObject* down = FindHandler<IPointerDownHandler>(hit)) return down;
    if (GameObject* click = FindHandler<IPointerClickHandler>(hit)) return click;
    return hit;
}

// Returns the path of whatever would take a press at the element's centre, which is another object
// if something covers it. For a path that is not found, inactive or without layout state the
// result is empty and the centre is left unwritten.
std::string UISystem::ClickPath(const std::string& path, Vec2* centre) const {
    Scene* scene = CurrentScene();
    GameObject* o = scene ? scene->Find(path) : nullptr;
    UINodeState s;
    if (!o || !o->ActiveInHierarchy() || !UILayout::StateOf(*o, s)) return {};
    const Rect& l = s.geometry.local;
    const Vec2 c = s.geometry.CanvasToScreen(s.geometry.toCanvas.Apply({l.x + l.w * 0.5f, l.y + l.h * 0.5f}));
    if (centre) *centre = c;
    GameObject* target = EventTargetAt(c);
    return target ? target->Path() : std::string();
}

GameObject* UISystem::PressedObject() const { return pressing_ ? press_.Get() : nullptr; }

// Down records the press, Move and Up use it, and Up ends it. Moves and releases without a
// recorded press are ignored.
void UISystem::Dispatch(const PointerEvent& e) {
    PointerEventData data;
    data.position = e.position;
    switch (e.kind) {
        case PointerEvent::Kind::Down: {
            data.hit = HitTest(e.position);
            data.pressPosition = e.position;
            pressPosition_ = e.position;
            pressing_ = true;
            GameObject* down = FindHandler<IPointerDownHandler>(data.hit);
            // Look the drag and click receivers up before the press runs: its handler may change
            // the tree under the pointer.
            GameObject* click = FindHandler<IPointerClickHandler>(data.hit);
            drag_ = FindHandler<IDragHandler>(data.hit);
            // A press handler takes precedence over a click handler further up or down the chain,
            // and this object is the one that later gets the release.
            press_ = down ? down : click;
            if (down) Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            break;
        }
        case PointerEvent::Kind::Move: {
            if (!pressing_) break;
            data.pressPosition = pressPosition_;
            if (GameObject* d = drag_.Get()) {
                data.hit = HitTest(e.position);
                Send<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
            }
            break;
        }
        case PointerEvent::Kind::Up: {
            if (!pressing_) break;
            pressing_ = false;
            data.pressPosition = pressPosition_;
            data.hit = HitTest(e.position);
            GameObject* pressed = press_.Get();
            // Cleared before the handlers run, so that PressedObject() already reports no press to
            // them.
            press_.Reset();
            drag_.Reset();
            if (!pressed) break;
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // A click needs the release to find the same object that was pressed: sliding off a
            // button before letting go gives it OnPointerUp but no click.
            if (FindHandler<IPointerClickHandler>(data.hit) == pressed)
                Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            break;
        }
    }
}

namespace {

// Names must match exactly, in lower case. On failure the key is left as it was, so the caller
// must test the result.
bool ParseKeyName(const std::string& name, bool pad, NavKey& key) {
    static const std::pair<const char*, NavKey> kKeys[] = {
        {"up", NavKey::Up},         {"down", NavKey::Down},    {"left", NavKey::Left},
        {"right", NavKey::Right},   {"enter", NavKey::Submit}, {"space", NavKey::Submit},
        {"escape", NavKey::Cancel}, {"tab", NavKey::Next},     {"shift+tab", NavKey::Previous}};
    static const std::pair<const char*, NavKey> kPad[] = {
        {"up", NavKey::Up}, {"down", NavKey::Down}, {"left", NavKey::Left}, {"right", NavKey::Right},
        {"a", NavKey::Submit}, {"b", NavKey::Cancel}, {"start", NavKey::Cancel}};
    using Names = std::span<const std::pair<const char*, NavKey>>;
    for (const auto& [n, k] : pad ? Names(kPad) : Names(kKeys))
        if (name == n) {
            key = k;
            return true;
        }
    return false;
}

// Gives JSON members without the enclosing braces. Selected() runs first, so the reply shows the
// focus after any repair.
std::string FocusMembers(UISystem& ui) {
    Selectable* s = ui.Selected();
    return "\"focus\":" + (s ? JsonQuote(s->gameObject().Path()) : std::string("null")) +
           ",\"ring\":" + (ui.FocusRingVisible() ? "true" : "false");
}

}  // namespace

void UISystem::RegisterDriverCommands(Driver& driver) {
    Driver* d = &driver;
    for (const bool pad : {false, true}) {
        // The systems are looked up on each call, not captured, so a command answers with a
        // failure when they are absent.
        driver.Register(pad ? "pad" : "key", [d, pad](const std::string& args) {
            UISystem* ui = Engine::Get().Find<UISystem>();
            Input* input = Engine::Get().Find<Input>();
            if (!ui || !input) return Driver::Reply::Fail("no UI");
            NavKey key{};
            KeyChord chord;
            // Navigation names are tried before chords, so "tab" moves the focus and is not
            // injected as a chord. Text that is neither falls through to the failure below.
            if (!pad && !ParseKeyName(Trim(args), pad, key) && Input::ParseChord(Trim(args), chord)) {
                input->InjectKey(chord);
                d->AdvanceFrames(1);
                return Driver::Reply::Ok(FocusMembers(*ui));
            }
            if (!ParseKeyName(Trim(args), pad, key))
                return Driver::Reply::Fail(pad ? "pad takes a, b, start, up, down, left or right"
                                               : "key takes enter, space, escape, tab, shift+tab, up, down, left, "
                                                 "right, a letter, delete or backspace, after ctrl+ or shift+");
            // A text field with the typing takes Enter and Space as the keyboard gives them.
            const std::string name = Trim(args);
            if (!pad && input->TextCapture() && (name == "enter" || name == "space"))
                input->InjectText(name == "enter" ? "\n" : " ");
            else
                input->InjectNav(key);
            d->AdvanceFrames(1);
            return Driver::Reply::Ok(FocusMembers(*ui));
        });
    }
    driver.Register("focus", [](const std::string&) {
        UISystem* ui = Engine::Get().Find<UISystem>();
        if (!ui) return Driver::Reply::Fail("no UI");
        return Driver::Reply::Ok(FocusMembers(*ui));
    });
    // Where an element is on screen (tests check which part of the screen a frame changed).
    driver.Register("rect", [](const std::string& args) {
        std::string path = Trim(args);
        // The length test matters for a lone quote, which is first and last character at once.
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        Scene* scene = CurrentScene();
        GameObject* o = scene ? scene->Find(path) : nullptr;
        RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        if (!rt) return Driver::Reply::Fail("no UI element \"" + path + "\"");
        const Rect r = rt->ScreenRect();
        return Driver::Reply::Ok("\"rect\":[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                                 std::to_string(r.w) + "," + std::to_string(r.h) + "]");
    });
    driver.Register("click", [d](const std::string& args) {
        UISystem* ui = Engine::Get().Find<UISystem>();
        Input* input = Engine::Get().Find<Input>();
        if (!ui || !input) return Driver::Reply::Fail("no UI");
        std::string path = Trim(args);
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        if (path.empty()) return Driver::Reply::Fail("click takes PATH");
        Scene* scene = CurrentScene();
        GameObject* o = scene ? scene->Find(path) : nullptr;
        if (!o) return Driver::Reply::Fail("no object \"" + path + "\"");
        if (!o->ActiveInHierarchy()) return Driver::Reply::Fail("\"" + path + "\" is inactive");
        UINodeState s;
        if (!UILayout::StateOf(*o, s)) return Driver::Reply::Fail("\"" + path + "\" is not on a canvas");
        Vec2 c;
        // Asked before the press, whose handlers may change the tree. The checks above match the
        // ones ClickPath makes, so c has been written by now.
        const std::string hit = ui->ClickPath(path, &c);
        input->InjectPointerDown(c);
        // A frame runs between press and release, so the press has its effect before the release
        // arrives.
        d->AdvanceFrames(1);
        input->InjectPointerUp(c);
        d->AdvanceFrames(1);
        return Driver::Reply::Ok("\"hit\":" + (hit.empty() ? std::string("null") : JsonQuote(hit)) + ",\"x\":" +
                                 Number(c.x) + ",\"y\":" + Number(c.y));
    });
    driver.Register("type", [d](const std::string& args) {
        Input* input = Engine::Get().Find<Input>();
        if (!input) return Driver::Reply::Fail("no input");
        std::string text = Trim(args);
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        // \b deletes a character and \n presses Enter, as the keys would.
        std::string keys;
        for (size_t i = 0; i < text.size(); ++i) {
            // Typing ab\bc sends a, b, a backspace and c. Other backslashes stay as they are, and
            // so does one at the very end.
            if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'b' || text[i + 1] == 'n')) {
                keys += text[++i] == 'b' ? '\b' : '\n';
            } else {
                keys += text[i];
            }
        }
        InputField* field = InputField::Focused();
        // Noted before the keys go in, since Enter may move the focus or close the form. The reply
        // names the field that had the typing when the text was sent, or null.
        const std::string focused = field ? field->gameObject().Path() : std::string();
        input->InjectText(keys);
        d->AdvanceFrames(1);
        return Driver::Reply::Ok("\"focused\":" + (focused.empty() ? std::string("null") : JsonQuote(focused)));
    });
}

}  // namespace ov
