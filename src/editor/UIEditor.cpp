#include "editor/UIEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "editor/EditorSession.h"
#include "editor/MadeLevelCheck.h"
#include "editor/MadeLevelStore.h"
#include "editor/MadeLevelTemplate.h"
#include "editor/WorldDress.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "screens/PopUpTipsManager.h"
#include "screens/UIManager.h"
#include "templates/TemplateLibrary.h"
#include "templates/TypeRegistry.h"
#include "text/Localization.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

constexpr const char* kEditorTemplate = "Made/Editor";
constexpr const char* kKindNames[kPieceKindCount] = {"Wall",        "Rock",       "Spikes",      "Saw",
                                                     "MovingBlock", "LaserGate",  "RotatingBar", "Pendulum",
                                                     "Crusher",     "SweepLaser", "Debris"};
constexpr ov::Color kSelected{1.0f, 0.86f, 0.3f, 1};
constexpr ov::Color kFailing{1.0f, 0.22f, 0.25f, 1};
constexpr ov::Color kPicked{0.55f, 0.95f, 0.6f, 1};
/// How far from a piece's edge a tap still takes it, and round the ring (metres).
constexpr float kReach = 0.3f;
constexpr float kRingReach = 0.9f;
/// How tall a row of spikes stands from its base (metres).
constexpr float kSpikeHeight = 0.7f;

EditorSession& S() { return EditorSession::Current(); }
LevelEditor& E() { return S().editor; }

ov::Text* TextAt(ov::GameObject* root, std::string_view path) {
    ov::GameObject* o = root ? root->FindPath(path) : nullptr;
    return o ? o->GetComponent<ov::Text>() : nullptr;
}

void SetText(ov::GameObject* root, std::string_view path, const std::string& text) {
    if (ov::Text* t = TextAt(root, path)) t->text = text;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, std::fabs(v - std::round(v)) < 0.001f ? "%.0f" : "%.2f", static_cast<double>(v));
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

/// Half the size of what a piece covers, round where it stands (metres), for picking and outlines.
ov::Vec2 Extent(const MadePiece& p) {
    auto s = [&p](const char* name) { return p.Setting(name); };
    switch (p.kind) {
        case PieceKind::Wall: {
            const float a = p.rotation * 3.14159265f / 180, w = s("width") / 2, h = s("height") / 2;
            return {std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a)),
                    std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a))};
        }
        case PieceKind::Rock: {
            ov::Vec2 half{0.3f, 0.3f};
            for (ov::Vec2 q : p.points) half = {std::max(half.x, std::fabs(q.x)), std::max(half.y, std::fabs(q.y))};
            return half;
        }
        case PieceKind::Spikes: {
            const bool upright = std::fabs(std::remainder(p.rotation, 180.0f)) < 45;
            const ov::Vec2 h{s("count") * 0.5f, kSpikeHeight / 2};
            return upright ? h : ov::Vec2{h.y, h.x};
        }
        case PieceKind::Saw:
            return {s("scale") * 0.9f, s("scale") * 0.9f};  // the teeth reach past the blade
        case PieceKind::MovingBlock:
            return {0.6f, 0.6f};
        case PieceKind::LaserGate:
            return {0.3f, s("length") / 2};
        case PieceKind::RotatingBar:
            return {s("length") / 2, s("length") / 2};
        case PieceKind::Pendulum: {
            const float reach = s("length") + s("radius");
            return {reach * std::sin(std::min(s("amplitude"), 90.0f) * 3.14159265f / 180) + s("radius"), reach / 2};
        }
        case PieceKind::Crusher:
            return {s("width") / 2, s("gap") / 2 + 1};
        case PieceKind::SweepLaser:
            return {s("length"), s("length")};
        case PieceKind::Debris:
            return {s("size") / 2, s("size") / 2};
    }
    return {0.5f, 0.5f};
}

/// The middle of what a piece covers: spikes stand on their base, a pendulum hangs from its pivot.
ov::Vec2 Middle(const MadePiece& p) {
    // A pendulum hangs from where it stands.
    if (p.kind == PieceKind::Pendulum)
        return {p.position.x, p.position.y - (p.Setting("length") + p.Setting("radius")) / 2};
    if (p.kind != PieceKind::Spikes) return p.position;
    const float a = p.rotation * 3.14159265f / 180;
    return {p.position.x - std::sin(a) * kSpikeHeight / 2, p.position.y + std::cos(a) * kSpikeHeight / 2};
}

/// The x of the ring of SECTION (the door's, in the last).
float RingX(const MadeLevel& level, int section) {
    return section == static_cast<int>(level.sections.size()) ? MadeLevelTemplate::kDoorX : MadeLevelTemplate::kRingX;
}

}  // namespace

void UIEditor::OnStart() {
    ov::Handle<UIEditor> self(this);
    for (int k = 0; k < kPieceKindCount; ++k) {
        ov::GameObject* b = gameObject().FindPath(std::string("Palette/") + kKindNames[k]);
        if (ov::Button* button = b ? b->GetComponent<ov::Button>() : nullptr)
            button->onClick.AddListener([self, k] {
                if (UIEditor* e = self.Get()) e->Pick(k);
            });
    }
    for (int i = 0; i < kMaxPieceSettings; ++i) {
        for (int dir : {-1, 1}) {
            ov::GameObject* b =
                gameObject().FindPath("Inspector/Setting" + std::to_string(i) + (dir < 0 ? "/Minus" : "/Plus"));
            if (ov::Button* button = b ? b->GetComponent<ov::Button>() : nullptr)
                button->onClick.AddListener([self, i, dir] {
                    if (UIEditor* e = self.Get()) e->Step(i, dir);
                });
        }
    }
    if (ov::InputField* name = NameField())
        name->onSubmit.AddListener([self] {
            if (UIEditor* e = self.Get()) e->CommitName();
        });
    // Zoomed out so that the whole section, its walls and its ring fit beside the palette.
    if (ov::Camera* cam = ov::Camera::Main()) cam->orthographicSize *= zoom_;
    Refresh();
}

void UIEditor::OnDestroyed() {
    if (ov::GameObject* w = world_.Get()) w->scene().Destroy(w);
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ResetCameraPos();
    if (ov::Camera* cam = ov::Camera::Main()) cam->orthographicSize /= zoom_;
}

ov::InputField* UIEditor::NameField() const {
    ov::GameObject* o = gameObject().FindChild("Name");
    return o ? o->GetComponent<ov::InputField>() : nullptr;
}

void UIEditor::CommitName() {
    const ov::InputField* field = NameField();
    if (field && field->text != E().Level().name) Edited(E().Rename(field->text));
}

void UIEditor::OnUpdate() {
    // The level may change under the screen (the driver's editor commands share the table).
    if (!(E().Level() == drawn_)) Refresh();
    // The wheel zooms between a close look at a piece and the section with its margins.
    const ov::Input* input = ov::Engine::Get().Find<ov::Input>();
    ov::Camera* cam = ov::Camera::Main();
    if (!input || !cam || input->WheelDelta() == 0) return;
    const float base = cam->orthographicSize / zoom_;
    zoom_ = std::clamp(zoom_ * std::pow(0.9f, input->WheelDelta()), 0.6f, 1.5f);
    cam->orthographicSize = base * zoom_;
    DrawWorld();
    UpdateOutline();
}

std::string UIEditor::Phrase(const char* key) const {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    std::string text = loc ? loc->GetText(key) : std::string();
    return text.empty() ? key : text;
}

void UIEditor::Toast(const std::string& text) {
    Gamemanager* gm = Gamemanager::Instance();
    if (PopUpTipsManager* tips = gm ? gm->PopUpTipsManagerComp.Get() : nullptr) tips->ShowPopUpTips(text);
}

void UIEditor::Refresh() {
    const int count = static_cast<int>(E().Level().sections[static_cast<size_t>(S().Section() - 1)].pieces.size());
    if (selected >= count) selected = -1;
    DrawWorld();
    UpdateLabels();
    UpdateOutline();
}

void UIEditor::DrawWorld() {
    ov::Engine& engine = ov::Engine::Get();
    if (ov::GameObject* w = world_.Get()) engine.scene().Destroy(w);
    world_.Reset();
    const MadeLevel& level = E().Level();
    std::string error;
    const WorldDress dress = WorldDress::ForWorld(level.world, engine.templates().AssetsDir());
    if (!engine.templates().AddFromText(kEditorTemplate, MadeLevelTemplate::Write(level, dress), error)) {
        Toast(error);
        return;
    }
    drawn_ = level;
    Gamemanager* gm = Gamemanager::Instance();
    ov::GameObject* w =
        engine.templates().Instantiate(kEditorTemplate, engine.scene(), gm ? gm->GridRoot.Get() : nullptr);
    world_ = w;
    if (!w) return;
    const int section = S().Section();
    for (size_t i = 0; i < w->ChildCount(); ++i) w->Child(i)->SetActive(static_cast<int>(i) + 1 == section);
    if (gm) {
        gm->ResetCameraPos();
        gm->SetNextSectionCameraPos(
            {MadeLevelTemplate::kSectionWidth * static_cast<float>(section - 1) - PaletteShift(), 0, 0});
    }
}

float UIEditor::PaletteShift() const {
    // The camera moves left by half the palette's width, so the section sits centred in the
    // part of the screen the palette leaves free.
    const ov::GameObject* palette = gameObject().FindChild("Palette");
    const ov::RectTransform* rt = palette ? palette->GetComponent<ov::RectTransform>() : nullptr;
    const ov::Camera* cam = ov::Camera::Main();
    const ov::Vec2 screen = ov::Camera::ScreenSize();
    if (!rt || !cam || screen.y <= 0) return 0;
    return rt->ScreenRect().w / 2 * (2 * cam->orthographicSize / screen.y);
}

void UIEditor::UpdateLabels() {
    const MadeLevel& level = E().Level();
    ov::GameObject* root = &gameObject();
    SetText(root, "TopBar/World/Label", Phrase("EditorWorld") + " " + std::to_string(level.world));
    SetText(root, "TopBar/Section/Label", std::to_string(S().Section()) + "/" + std::to_string(level.sections.size()));
    SetText(root, "TopBar/Snap/Label", Phrase(E().snapping ? "EditorSnapOn" : "EditorSnapOff"));
    // From the first section, the top bar's test flight is the same flight.
    if (ov::GameObject* here = root->FindChild("FlyHere")) here->SetActive(S().Section() > 1);
    if (ov::InputField* name = NameField(); name && !name->IsFocused()) name->SetText(level.name);
    for (int k = 0; k < kPieceKindCount; ++k)
        if (ov::GameObject* b = root->FindPath(std::string("Palette/") + kKindNames[k]))
            if (ov::Image* img = b->GetComponent<ov::Image>()) img->color = k == picked ? kPicked : ov::Color{};
    std::string status;
    if (picked >= 0)
        status = Phrase("EditorTapToPlace");
    else if (selected < 0)
        status = Phrase("EditorHint");
    SetText(root, "Status/Label", status);
    if (ov::GameObject* st = root->FindChild("Status")) st->SetActive(!status.empty());

    ov::GameObject* inspector = root->FindChild("Inspector");
    if (!inspector) return;
    inspector->SetActive(selected >= 0);
    if (selected < 0) return;
    const MadePiece& piece =
        level.sections[static_cast<size_t>(S().Section() - 1)].pieces[static_cast<size_t>(selected)];
    // The settings stand on the side away from the piece, so they never hide what they change.
    if (ov::RectTransform* rt = inspector->GetComponent<ov::RectTransform>()) {
        // Beside the palette, where the player comes in and nothing may stand, unless the piece is there.
        const bool left = ToScreen(piece.position).x > ov::Camera::ScreenSize().x * 0.42f;
        rt->anchorMin = rt->anchorMax = rt->pivot = {left ? 0.0f : 1.0f, 1};
        rt->anchoredPosition = {left ? 192.0f : -8.0f, -80};
        rt->sizeDelta.y = 140 + 62 * static_cast<float>(MadePiece::Info(piece.kind).settings.size());
    }
    const PieceKindInfo& info = MadePiece::Info(piece.kind);
    SetText(inspector, "Title/Label", Phrase((std::string("EditorPiece") + info.name).c_str()));
    if (ov::GameObject* turn = inspector->FindChild("Turn")) turn->SetActive(info.turns);
    // Alone, the delete button takes the middle of its row.
    if (ov::GameObject* del = inspector->FindChild("Delete"))
        if (ov::RectTransform* rt = del->GetComponent<ov::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {info.turns ? 1.0f : 0.5f, 1};
            rt->anchoredPosition.x = info.turns ? -76.0f : 0.0f;
        }
    for (int i = 0; i < kMaxPieceSettings; ++i) {
        ov::GameObject* row = inspector->FindChild("Setting" + std::to_string(i));
        if (!row) continue;
        const bool has = i < static_cast<int>(info.settings.size());
        row->SetActive(has);
        if (has)
            SetText(row, "Label",
                    Phrase((std::string("EditorSetting_") + info.settings[static_cast<size_t>(i)].name).c_str()) +
                        "  " + Number(piece.settings[static_cast<size_t>(i)]));
    }
}

ov::Vec2 UIEditor::ToSection(ov::Vec2 screen) const {
    const ov::Camera* cam = ov::Camera::Main();
    const ov::GameObject* w = world_.Get();
    const ov::GameObject* section = w ? w->Child(static_cast<size_t>(S().Section() - 1)) : nullptr;
    if (!cam || !section) return {};
    const ov::Vec3 local = section->InverseTransformPoint(cam->ScreenToWorld(screen));
    return {local.x, local.y};
}

ov::Vec2 UIEditor::ToScreen(ov::Vec2 at) const {
    const ov::Camera* cam = ov::Camera::Main();
    const ov::GameObject* w = world_.Get();
    const ov::GameObject* section = w ? w->Child(static_cast<size_t>(S().Section() - 1)) : nullptr;
    if (!cam || !section) return {};
    return cam->WorldToScreen(section->TransformPoint({at.x, at.y, 0}));
}

void UIEditor::Frame(ov::GameObject* frame, ov::Vec2 centre, ov::Vec2 half, ov::Color color) {
    const ov::RectTransform* root = gameObject().GetComponent<ov::RectTransform>();
    ov::RectTransform* rt = frame->GetComponent<ov::RectTransform>();
    if (!root || !rt) return;
    const ov::Rect screen = root->ScreenRect(), canvas = root->CanvasRect();
    if (screen.w <= 0 || canvas.w <= 0) return;
    const float scale = screen.w / canvas.w;
    const ov::Vec2 a = ToScreen({centre.x - half.x, centre.y + half.y}),
                   b = ToScreen({centre.x + half.x, centre.y - half.y});
    rt->anchoredPosition = {((a.x + b.x) / 2 - screen.x) / scale, (screen.y + screen.h - (a.y + b.y) / 2) / scale};
    rt->sizeDelta = {std::fabs(b.x - a.x) / scale + 12, std::fabs(b.y - a.y) / scale + 12};
    for (size_t i = 0; i < frame->ChildCount(); ++i)
        if (ov::Image* img = frame->Child(i)->GetComponent<ov::Image>()) img->color = color;
    frame->SetActive(true);
}

void UIEditor::UpdateOutline() {
    ov::GameObject* outline = gameObject().FindChild("Outline");
    ov::GameObject* note = gameObject().FindChild("Problem");
    if (!outline || !note) return;
    const MadeSection& section = E().Level().sections[static_cast<size_t>(S().Section() - 1)];
    outline->SetActive(false);
    note->SetActive(false);
    if (problem_ && problem_->section == S().Section() && problem_->piece >= 0 &&
        problem_->piece < static_cast<int>(section.pieces.size())) {
        const MadePiece& p = section.pieces[static_cast<size_t>(problem_->piece)];
        Frame(outline, Middle(p), Extent(p), kFailing);
        // The rule's message beside the piece, on whichever side leaves it on screen.
        ov::RectTransform* nt = note->GetComponent<ov::RectTransform>();
        const ov::RectTransform* ot = outline->GetComponent<ov::RectTransform>();
        const ov::RectTransform* root = gameObject().GetComponent<ov::RectTransform>();
        if (nt && ot && root) {
            const float width = root->CanvasRect().w;
            const bool right = ot->anchoredPosition.x + ot->sizeDelta.x / 2 + nt->sizeDelta.x + 16 < width - 300;
            nt->pivot = {right ? 0.0f : 1.0f, 0.5f};
            nt->anchoredPosition = {ot->anchoredPosition.x + (right ? 1 : -1) * (ot->sizeDelta.x / 2 + 12),
                                    ot->anchoredPosition.y};
        }
        SetText(note, "Label", problem_->message);
        note->SetActive(true);
        return;
    }
    if (selected >= 0 && selected < static_cast<int>(section.pieces.size())) {
        const MadePiece& p = section.pieces[static_cast<size_t>(selected)];
        ov::Vec2 at = Middle(p);
        if (grab_ == Grab::Piece && dragged_) at = {at.x + dragAt_.x - p.position.x, at.y + dragAt_.y - p.position.y};
        Frame(outline, at, Extent(p), kSelected);
    }
}

void UIEditor::Edited(bool ok) {
    if (!ok) {
        Toast(E().LastRefusal());
        return;
    }
    problem_.reset();
    Refresh();
}

int UIEditor::PieceAt(ov::Vec2 at) const {
    const MadeSection& section = E().Level().sections[static_cast<size_t>(S().Section() - 1)];
    int best = -1;
    float bestArea = 0;
    // The smallest piece under the point wins, so a saw on a long wall can still be taken.
    for (int i = 0; i < static_cast<int>(section.pieces.size()); ++i) {
        const MadePiece& p = section.pieces[static_cast<size_t>(i)];
        const ov::Vec2 h = Extent(p), m = Middle(p);
        if (std::fabs(at.x - m.x) > h.x + kReach || std::fabs(at.y - m.y) > h.y + kReach) continue;
        const float area = h.x * h.y;
        if (best < 0 || area < bestArea) best = i, bestArea = area;
    }
    return best;
}

bool UIEditor::OnRing(ov::Vec2 at) const {
    const MadeLevel& level = E().Level();
    const int s = S().Section();
    const float y = level.sections[static_cast<size_t>(s - 1)].ringY;
    return std::fabs(at.x - RingX(level, s)) < kRingReach && std::fabs(at.y - y) < kRingReach * 1.6f;
}

void UIEditor::OnPointerDown(const ov::PointerEventData& e) {
    if (!e.hit || e.hit->name != "Board") return;
    const ov::Vec2 at = ToSection(e.position);
    dragged_ = false;
    grab_ = Grab::None;
    if (picked >= 0) return;  // placed on release, where the finger leaves the world
    if (const int hit = PieceAt(at); hit >= 0) {
        selected = hit;
        grab_ = Grab::Piece;
        const MadePiece& p =
            E().Level().sections[static_cast<size_t>(S().Section() - 1)].pieces[static_cast<size_t>(hit)];
        grabOffset_ = {p.position.x - at.x, p.position.y - at.y};
        dragAt_ = p.position;
    } else if (OnRing(at)) {
        grab_ = Grab::Ring;
        selected = -1;
    } else {
        selected = -1;
    }
    problem_.reset();
    UpdateLabels();
    UpdateOutline();
}

void UIEditor::OnDrag(const ov::PointerEventData& e) {
    if (grab_ == Grab::None) return;
    const ov::Vec2 at = ToSection(e.position);
    dragged_ = dragged_ || std::hypot(e.position.x - e.pressPosition.x, e.position.y - e.pressPosition.y) > 6;
    dragAt_ = {at.x + grabOffset_.x, at.y + grabOffset_.y};
    UpdateOutline();
}

void UIEditor::OnPointerUp(const ov::PointerEventData& e) {
    const Grab grab = std::exchange(grab_, Grab::None);
    const int s = S().Section();
    if (picked >= 0) {
        if (!e.hit || e.hit->name != "Board") return;
        const int index = E().Place(s, static_cast<PieceKind>(picked), ToSection(e.position));
        if (index >= 0) {
            picked = -1;
            selected = index;
        }
        Edited(index >= 0);
        UpdateLabels();
        return;
    }
    if (!dragged_) return;
    if (grab == Grab::Piece && selected >= 0) Edited(E().Move(s, selected, dragAt_));
    if (grab == Grab::Ring) Edited(E().SetRing(s, ToSection(e.position).y));
    UpdateOutline();
}

void UIEditor::Pick(int kind) {
    picked = picked == kind ? -1 : kind;
    selected = -1;
    UpdateLabels();
    UpdateOutline();
}

void UIEditor::Step(int setting, int direction) {
    if (selected < 0) return;
    const int s = S().Section();
    const MadePiece& p = E().Level().sections[static_cast<size_t>(s - 1)].pieces[static_cast<size_t>(selected)];
    const PieceKindInfo& info = MadePiece::Info(p.kind);
    if (setting >= static_cast<int>(info.settings.size())) return;
    const PieceSetting& def = info.settings[static_cast<size_t>(setting)];
    Edited(E().SetSetting(s, selected, def.name, p.settings[static_cast<size_t>(setting)] + direction * def.step));
}

void UIEditor::OnBack() {
    Gamemanager* gm = Gamemanager::Instance();
    UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr;
    if (!ui) return;
    CommitName();
    // What was made is kept on the way out; a level never touched is not worth a row in the list.
    EditorSession& session = S();
    if (session.storedId != 0 || !(E().Level() == MadeLevel::New(E().Level().world))) {
        if (const int id = MadeLevelStore(ov::Engine::Get().prefs()).Save(E().Level(), session.storedId); id != 0)
            session.storedId = id;
        else
            Toast(Phrase("EditorStoreFull"));
    }
    ui->ShowUIMain();
    ui->CloseUIEditor();
}

void UIEditor::OnWorld() {
    selected = -1;
    Edited(E().SetWorld(E().Level().world % 4 + 1));
}

void UIEditor::OnSectionPrev() {
    if (S().Section() <= 1) return;
    --S().section;
    selected = -1;
    problem_.reset();
    Refresh();
}

void UIEditor::OnSectionNext() {
    if (S().Section() >= static_cast<int>(E().Level().sections.size())) return;
    ++S().section;
    selected = -1;
    problem_.reset();
    Refresh();
}

void UIEditor::OnSectionAdd() {
    const bool ok = E().AddSection();
    if (ok) S().section = static_cast<int>(E().Level().sections.size());
    selected = -1;
    Edited(ok);
}

void UIEditor::OnSectionRemove() {
    selected = -1;
    Edited(E().RemoveSection(S().Section()));
}

void UIEditor::OnUndo() { Edited(E().Undo()); }
void UIEditor::OnRedo() { Edited(E().Redo()); }

void UIEditor::OnSnap() {
    E().snapping = !E().snapping;
    UpdateLabels();
}

void UIEditor::OnCheck() {
    const std::vector<MadeProblem> problems = MadeLevelCheck::Problems(E().Level());
    if (problems.empty()) {
        problem_.reset();
        Toast(Phrase("EditorCheckClean"));
        UpdateOutline();
        return;
    }
    problem_ = problems.front();
    if (problem_->section >= 1) S().section = problem_->section;
    selected = -1;
    Refresh();
    if (problem_->piece < 0) Toast(problem_->message);
}

void UIEditor::OnFly() { Fly(1); }
void UIEditor::OnFlyHere() { Fly(S().Section()); }

void UIEditor::Fly(int from) {
    CommitName();
    EditorSession& session = S();
    Gamemanager* gm = Gamemanager::Instance();
    UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr;
    // The flight's end comes back here; the world drawn for editing goes before the level comes up.
    if (ov::GameObject* w = world_.Get()) w->scene().Destroy(w);
    world_.Reset();
    session.flying = true;
    if (std::string why = session.Fly(from); !why.empty()) {
        session.flying = false;
        Toast(why);
        DrawWorld();
        return;
    }
    if (ui) ui->CloseUIEditor();
}

void UIEditor::OnTurn() {
    if (selected < 0) return;
    const int s = S().Section();
    const MadePiece& p = E().Level().sections[static_cast<size_t>(s - 1)].pieces[static_cast<size_t>(selected)];
    // Spikes turn by halves (standing, hanging); the rest by quarter turns.
    const float by = p.kind == PieceKind::Spikes ? 180.0f : 90.0f;
    Edited(E().Rotate(s, selected, std::fmod(p.rotation + by, 360.0f)));
}

void UIEditor::OnDelete() {
    if (selected < 0) return;
    const int piece = std::exchange(selected, -1);
    Edited(E().Delete(S().Section(), piece));
}

OV_REGISTER_COMPONENT(UIEditor, [](ov::TypeBuilder<UIEditor>& t) {
    t.Field("selected", &UIEditor::selected)
        .Field("picked", &UIEditor::picked)
        .Method("OnBack", &UIEditor::OnBack)
        .Method("OnWorld", &UIEditor::OnWorld)
        .Method("OnSectionPrev", &UIEditor::OnSectionPrev)
        .Method("OnSectionNext", &UIEditor::OnSectionNext)
        .Method("OnSectionAdd", &UIEditor::OnSectionAdd)
        .Method("OnSectionRemove", &UIEditor::OnSectionRemove)
        .Method("OnUndo", &UIEditor::OnUndo)
        .Method("OnRedo", &UIEditor::OnRedo)
        .Method("OnSnap", &UIEditor::OnSnap)
        .Method("OnCheck", &UIEditor::OnCheck)
        .Method("OnFly", &UIEditor::OnFly)
        .Method("OnFlyHere", &UIEditor::OnFlyHere)
        .Method("OnTurn", &UIEditor::OnTurn)
        .Method("OnDelete", &UIEditor::OnDelete);
});
