#include "ui/UISystem.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "app/Driver.h"
#include "app/Engine.h"
#include "scene/GameObject.h"
#include "input/Input.h"
#include "data/JsonView.h"
#include "render/Painter.h"
#include "render/Renderer.h"
#include "ui/Graphic.h"
#include "ui/PointerHandlers.h"
#include "ui/Screen.h"
#include "ui/Selectable.h"
#include "ui/UILayout.h"

namespace ov {
namespace {

UISystem* g_ui = nullptr;

Scene* CurrentScene() {
    Engine* e = Engine::Current();
    return e ? &e->scene() : nullptr;
}

bool IsRaycastTarget(const GameObject& o) {
    for (const auto& c : o.Components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->raycastTarget && g->IsActiveAndEnabled()) return true;
    }
    return false;
}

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
    for (const auto& h : targets)
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

}  // namespace

UISystem::UISystem() {
    g_ui = this;
    HookInputAndRenderer();
}

UISystem::~UISystem() {
    if (hookedRenderer_ && Renderer::Current() == hookedRenderer_) hookedRenderer_->RemoveOverlay(overlayId_);
    if (g_ui == this) g_ui = nullptr;
}

UISystem* UISystem::Current() { return g_ui; }

void UISystem::HookInputAndRenderer() {
    if (Input* input = Input::Current(); input && input != hookedInput_) {
        hookedInput_ = input;
        input->onResize.push_back([](int w, int h) { Screen::SetSize(w, h); });
    }
    if (Renderer* renderer = Renderer::Current(); renderer && renderer != hookedRenderer_) {
        hookedRenderer_ = renderer;
        overlayId_ = renderer->AddOverlay(kOverlayOrder, [](Painter& p) {
            if (UISystem* ui = UISystem::Current()) ui->Draw(p);
        });
    }
}

void UISystem::ProcessInput() {
    HookInputAndRenderer();
    Input* input = Input::Current();
    if (!input) return;
    // Handlers may add events of their own (they cannot, but keep the copy cheap and safe).
    const std::vector<PointerEvent> events = input->PointerEvents();
    for (const PointerEvent& e : events) Dispatch(e);
}

void UISystem::LateUpdate() {
    Scene* scene = CurrentScene();
    if (!scene) return;
    std::vector<Handle<Selectable>> widgets;
    for (Component* c : scene->AllComponents())
        if (auto* s = dynamic_cast<Selectable*>(c); s && s->IsActiveAndEnabled()) widgets.emplace_back(s);
    for (const auto& h : widgets)
        if (Selectable* s = h.Get()) s->SyncVisuals();
}

void UISystem::Draw(Painter& painter) {
    Scene* scene = CurrentScene();
    if (!scene) return;
    std::vector<UIElement> elements;
    UILayout::Collect(*scene, elements);
    std::optional<Rect> clip;
    for (const UIElement& el : elements) {
        if (el.state.geometry.clip != clip) {
            clip = el.state.geometry.clip;
            painter.SetClip(clip);
        }
        const UIDrawContext ctx{el.state.geometry, el.state.alpha};
        for (const auto& c : el.object->Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) g->Draw(painter, ctx);
    }
    if (clip) painter.SetClip(std::nullopt);
}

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

GameObject* UISystem::EventTargetAt(Vec2 screen) const {
    GameObject* hit = HitTest(screen);
    if (GameObject* down = FindHandler<IPointerDownHandler>(hit)) return down;
    if (GameObject* click = FindHandler<IPointerClickHandler>(hit)) return click;
    return hit;
}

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
            press_.Reset();
            drag_.Reset();
            if (!pressed) break;
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            if (FindHandler<IPointerClickHandler>(data.hit) == pressed)
                Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            break;
        }
    }
}

void UISystem::RegisterDriverCommands(Driver& driver) {
    Driver* d = &driver;
    driver.Register("click", [d](const std::string& args) {
        UISystem* ui = UISystem::Current();
        Input* input = Input::Current();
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
        const std::string hit = ui->ClickPath(path, &c);
        input->InjectPointerDown(c);
        d->AdvanceFrames(1);
        input->InjectPointerUp(c);
        d->AdvanceFrames(1);
        return Driver::Reply::Ok("\"hit\":" + (hit.empty() ? std::string("null") : JsonQuote(hit)) + ",\"x\":" +
                                 Number(c.x) + ",\"y\":" + Number(c.y));
    });
}

}  // namespace ov
