/*
 * Runs the level editor's screen: it draws the level being made as a real game world and turns
 * taps, drags, keys and buttons into edits of it. The level itself belongs to the shared
 * EditorSession; this screen keeps only what is selected, picked or dragged, and drawn_, a copy of
 * the level last drawn. An edit goes to the LevelEditor and its result to Edited, which either
 * shows the refusal or has Refresh rebuild the world, the labels and the outline. Section numbers
 * count from 1, piece and point indices from 0, with -1 for none.
 */
#include "editor/UIEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "editor/EditorSession.h"
#include "editor/EditorWords.h"
#include "editor/MadeLevelFairness.h"
#include "editor/MadeLevelTemplate.h"
#include "editor/WorldDress.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "physics/Collider.h"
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
// In the order of PieceKind, since an index into this list is cast to a kind when a piece is
// placed. The names are also those of the palette's child objects.
constexpr const char* kKindNames[kPieceKindCount] = {"Wall",        "Rock",       "Spikes",      "Saw",
                                                     "MovingBlock", "LaserGate",  "RotatingBar", "Pendulum",
                                                     "Crusher",     "SweepLaser", "Debris"};
constexpr ov::Color kSelected{1.0f, 0.86f, 0.3f, 1};
constexpr ov::Color kFailing{1.0f, 0.22f, 0.25f, 1};
constexpr ov::Color kPicked{0.55f, 0.95f, 0.6f, 1};
/// How far from a piece's edge a tap still takes it, and round the ring (metres).
constexpr float kReach = 0.3f;
constexpr float kRingReach = 0.9f;
/// How near to a point's handle a press takes the handle (pixels).
constexpr float kHandleReach = 28;
/// How far an arrow key nudges, and with Shift (metres).
constexpr float kNudge = 0.25f, kShiftNudge = 1.0f;
/// The range of the zoom, from a close look at a piece to the section with its margins.
constexpr float kMinZoom = 0.6f, kMaxZoom = 1.5f;

// Fetched anew at each use, so the screen holds no pointer to a session or an editor of its own.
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
    // Only a text with a decimal point is trimmed; otherwise "10" would lose its zero and become
    // "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

/// A point's distance to the segment A-B.
float ToSegment(ov::Vec2 p, ov::Vec2 a, ov::Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    // T is how far along the segment the nearest spot lies, held to 0..1 so that a point beyond an
    // end is measured to that end. A segment of no length counts as its point A, which avoids a
    // division by zero.
    const float t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

/// What each setting is counted in, after its value on the settings panel.
const char* UnitOf(std::string_view setting) {
    for (const char* metres : {"width", "height", "length", "distance", "gap", "radius", "size"})
        if (setting == metres) return " m";
    if (setting == "speed") return " m/s";
    for (const char* seconds : {"period", "on", "phase", "closed"})
        if (setting == seconds) return " s";
    if (setting == "amplitude" || setting == "centre") return "°";
    return "";  // a count, a scale, turns a period
}

/// The x of the ring of SECTION (the door's, in the last).
float RingX(const MadeLevel& level, int section) {
    return section == static_cast<int>(level.sections.size()) ? MadeLevelTemplate::kDoorX : MadeLevelTemplate::kRingX;
}

}  // namespace

// Wires the buttons whose handlers need an argument (a kind, a settings row, a direction), then
// zooms the camera and draws. Buttons missing from the template are passed over.
void UIEditor::OnStart() {
    // The listeners hold a handle and not the bare pointer, so a click that comes after the screen
    // is gone finds nothing and does nothing.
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
    for (int dir : {-1, 1}) {
        ov::GameObject* b = gameObject().FindPath(dir < 0 ? "Inspector/Points/Minus" : "Inspector/Points/Plus");
        if (ov::Button* button = b ? b->GetComponent<ov::Button>() : nullptr)
            button->onClick.AddListener([self, dir] {
                if (UIEditor* e = self.Get()) dir < 0 ? e->OnPointRemove() : e->OnPointAdd();
            });
    }
    if (ov::InputField* name = NameField())
        name->onSubmit.AddListener([self] {
            if (UIEditor* e = self.Get()) e->CommitName();
        });
    // Zoomed out so that the whole section, its walls and its ring fit beside the palette.
    if (ov::Camera* cam = ov::Camera::Main()) cam->orthographicSize *= zoom_;
    Refresh();
}

// Gives back what the screen had taken: the shortcut keys, the world object and the camera's place
// and size. The size is divided by the present zoom_, which undoes OnStart and the zooming since,
// as SetZoom keeps the size at base times zoom_.
void UIEditor::OnDestroyed() {
    if (ov::Input* input = ov::Engine::Get().Find<ov::Input>()) input->SetShortcutCapture(false);
    if (ov::GameObject* w = world_.Get()) w->scene().Destroy(w);
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ResetCameraPos();
    if (ov::Camera* cam = ov::Camera::Main()) cam->orthographicSize /= zoom_;
}

ov::InputField* UIEditor::NameField() const {
    ov::GameObject* o = gameObject().FindChild("Name");
    return o ? o->GetComponent<ov::InputField>() : nullptr;
}

// Takes over a name still being typed. It is also called before leaving, sharing and flying, so
// that none of them goes ahead with the old name. An unchanged name makes no edit, which spares a
// redraw.
void UIEditor::CommitName() {
    const ov::InputField* field = NameField();
    if (field && field->text != E().Level().name) Edited(E().Rename(field->text));
}

void UIEditor::OnUpdate() {
    // The level may change under the screen (the driver's editor commands share the table).
    if (!(E().Level() == drawn_)) Refresh();
    ov::Input* input = ov::Engine::Get().Find<ov::Input>();
    if (!input) return;
    // The sharing panel over the world takes the keys and the fingers while it is up.
    if (const ov::GameObject* share = gameObject().FindChild("Share"); share && share->ActiveSelf()) {
        input->SetShortcutCapture(false);  // Esc closes the panel
        return;
    }
    // The zoom is a factor on the camera's size, so a smaller value is a closer look. One notch
    // forward takes 1.0 to 0.9, and one notch back multiplies by 1 / 0.9.
    if (input->WheelDelta() != 0) SetZoom(zoom_ * std::pow(0.9f, input->WheelDelta()));
    // Two fingers pinch: the zoom follows their spread, and what the first finger had taken is let go.
    const std::vector<ov::Touch>& touches = input->Touches();
    if (touches.size() >= 2) {
        const float spread =
            std::hypot(touches[0].position.x - touches[1].position.x, touches[0].position.y - touches[1].position.y);
        // The first frame with two fingers only notes the spread and the zoom to measure from. The
        // spread is held to at least 1 pixel, as it is divided by later.
        if (pinchFrom_ <= 0) {
            pinchFrom_ = std::max(spread, 1.0f);
            pinchZoom_ = zoom_;
            // Must come before grab_ is cleared: ShowDrag works only while a piece is held, and
            // the piece would otherwise stay where the finger had moved it.
            ShowDrag(false);
            // Stays set after the fingers lift, until the next press on the board, so that the
            // release at the end of a pinch does not place or move anything.
            pinching_ = true;
            grab_ = Grab::None;
            dragged_ = false;
        } else {
            // Measured from the start of the pinch and not from the last frame, so errors do not
            // add up. Fingers going from 200 to 400 pixels apart halve the zoom, say from 1.4 to
            // 0.7.
            SetZoom(pinchZoom_ * pinchFrom_ / std::max(spread, 1.0f));
        }
    } else {
        pinchFrom_ = 0;
    }
    const std::vector<ov::KeyChord> keys = input->KeyPresses();
    for (const ov::KeyChord& key : keys) Shortcut(key);
    // Arrows nudge and Esc lets go of what is selected; with nothing selected they walk the buttons.
    input->SetShortcutCapture(selected >= 0 || picked >= 0);
    // Moving pieces move on while they are edited: the outline keeps to where they are.
    if (selected >= 0 || problem_) UpdateOutline();
}

// Changes the zoom within its limits while keeping the camera's own size intact. The camera is
// placed again because the palette covers a different width in metres at another zoom, and the
// outline because it is laid out in canvas units.
void UIEditor::SetZoom(float zoom) {
    ov::Camera* cam = ov::Camera::Main();
    if (!cam) return;
    // The size without the zoom, worked out from the old zoom_ and therefore before zoom_ changes.
    // With a size of 6 and a zoom of 1.2 it is 5, and a new zoom of 0.8 then gives 4.
    const float base = cam->orthographicSize / zoom_;
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    cam->orthographicSize = base * zoom_;
    PlaceCamera();
    UpdateOutline();
}

void UIEditor::Shortcut(const ov::KeyChord& key) {
    if (key.ctrl && key.key == "z" && !key.shift) return OnUndo();
    if (key.ctrl && (key.key == "y" || (key.key == "z" && key.shift))) return OnRedo();
    // Other Ctrl chords stop here, so that Ctrl+R, for one, does not turn the piece.
    if (key.ctrl) return;
    // With a point selected, the key removes that point and leaves the piece.
    if (key.key == "delete" || key.key == "backspace") return point_ >= 0 ? OnPointRemove() : OnDelete();
    if (key.key == "r") return OnTurn();
    if (key.key == "escape") {
        // One press lets go of one thing: the point, then the piece, then the kind picked.
        if (point_ >= 0)
            point_ = -1;
        else if (selected >= 0)
            selected = -1;
        else
            picked = -1;
        UpdateLabels();
        UpdateOutline();
        return;
    }
    const float by = key.shift ? kShiftNudge : kNudge;
    if (key.key == "left") Nudge({-by, 0});
    if (key.key == "right") Nudge({by, 0});
    if (key.key == "up") Nudge({0, by});
    if (key.key == "down") Nudge({0, -by});
}

// Moves the selected point if there is one, else the whole piece. A point is an offset from its
// piece, so the same step is added to the offset in one case and to the position in the other.
void UIEditor::Nudge(ov::Vec2 by) {
    if (selected < 0) return;
    const int s = S().Section();
    const MadePiece& p = E().Level().sections[static_cast<size_t>(s - 1)].pieces[static_cast<size_t>(selected)];
    if (point_ >= 0 && point_ < static_cast<int>(p.points.size())) {
        const ov::Vec2 at = p.points[static_cast<size_t>(point_)];
        Edited(E().SetPoint(s, selected, point_, {at.x + by.x, at.y + by.y}));
    } else {
        Edited(E().Move(s, selected, {p.position.x + by.x, p.position.y + by.y}));
    }
}

// Falls back to the key itself when there is no localization or no text for it, so a missing
// translation shows up on screen as its key.
std::string UIEditor::Phrase(const char* key) const {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    std::string text = loc ? loc->GetText(key) : std::string();
    return text.empty() ? key : text;
}

void UIEditor::Toast(const std::string& text) {
    Gamemanager* gm = Gamemanager::Instance();
    // The editor's refusals come in English: they go out in the player's language.
    if (PopUpTipsManager* tips = gm ? gm->PopUpTipsManagerComp.Get() : nullptr)
        tips->ShowPopUpTips(EditorWords::Told(text, ov::Engine::Get().Find<ov::Localization>()));
}

// Brings the screen in line with the level after a change. The selection is put right first,
// because an undo or a driver command may have removed the piece or the point, and the steps after
// it use these indices.
void UIEditor::Refresh() {
    const int count = static_cast<int>(E().Level().sections[static_cast<size_t>(S().Section() - 1)].pieces.size());
    if (selected >= count) selected = -1;
    const MadeSection& section = E().Level().sections[static_cast<size_t>(S().Section() - 1)];
    // The test for no selection must stand first, as the second half indexes the pieces with it.
    if (selected < 0 || point_ >= static_cast<int>(section.pieces[static_cast<size_t>(selected)].points.size()))
        point_ = -1;
    DrawWorld();
    UpdateLabels();
    UpdateOutline();
}

// Builds the whole level anew as a template and puts an instance of it into the scene, in place of
// the last one. Objects from the old world must not be kept across this call; they are looked up
// again by index when needed.
void UIEditor::DrawWorld() {
    ov::Engine& engine = ov::Engine::Get();
    if (ov::GameObject* w = world_.Get()) engine.scene().Destroy(w);
    // Cleared before anything can fail, so that after an error the other methods find no world and
    // skip their work.
    world_.Reset();
    const MadeLevel& level = E().Level();
    std::string error;
    const WorldDress dress = WorldDress::ForWorld(level.world, engine.templates().AssetsDir());
    if (!engine.templates().AddFromText(kEditorTemplate, MadeLevelTemplate::Write(level, dress), error)) {
        Toast(error);
        return;
    }
    // Recorded only once the template has been taken, so that drawn_ describes the objects in the
    // world. OnUpdate compares it with the level to notice edits made elsewhere.
    drawn_ = level;
    Gamemanager* gm = Gamemanager::Instance();
    ov::GameObject* w =
        engine.templates().Instantiate(kEditorTemplate, engine.scene(), gm ? gm->GridRoot.Get() : nullptr);
    world_ = w;
    ShowSection();
}

void UIEditor::ShowSection() {
    ov::GameObject* w = world_.Get();
    if (!w) return;
    const int section = S().Section();
    // The world has one child for each section in order, so child 0 is section 1. Only the section
    // being edited stays active.
    for (size_t i = 0; i < w->ChildCount(); ++i) w->Child(i)->SetActive(static_cast<int>(i) + 1 == section);
    PlaceCamera();
}

void UIEditor::PlaceCamera() {
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    // Reset first, so that the offset below is counted from the camera's home and not from the
    // section shown before. Section 3 lies at 23 * 2 = 46 metres, less the palette's shift.
    gm->ResetCameraPos();
    gm->SetNextSectionCameraPos(
        {MadeLevelTemplate::kSectionWidth * static_cast<float>(S().Section() - 1) - PaletteShift(), 0, 0});
}

float UIEditor::PaletteShift() const {
    // The camera moves left by half the palette's width, so the section sits centred in the
    // part of the screen the palette leaves free.
    const ov::GameObject* palette = gameObject().FindChild("Palette");
    const ov::RectTransform* rt = palette ? palette->GetComponent<ov::RectTransform>() : nullptr;
    const ov::Camera* cam = ov::Camera::Main();
    const ov::Vec2 screen = ov::Camera::ScreenSize();
    if (!rt || !cam || screen.y <= 0) return 0;
    // Half the palette's width in pixels, times the metres one pixel covers. With a palette 180
    // pixels wide, a camera size of 5 and a screen 1000 pixels high, that is 90 * 0.01 = 0.9
    // metres.
    return rt->ScreenRect().w / 2 * (2 * cam->orthographicSize / screen.y);
}

// Sets the texts and buttons from the level and the selection, without touching the world. It may
// therefore be called alone when just the selection or a mode has changed.
void UIEditor::UpdateLabels() {
    const MadeLevel& level = E().Level();
    ov::GameObject* root = &gameObject();
    SetText(root, "TopBar/World/Label", Phrase("EditorWorld") + " " + std::to_string(level.world));
    SetText(root, "TopBar/Section/Label", std::to_string(S().Section()) + "/" + std::to_string(level.sections.size()));
    SetText(root, "TopBar/Snap/Label", Phrase(E().snapping ? "EditorSnapOn" : "EditorSnapOff"));
    // From the first section, the top bar's test flight is the same flight.
    if (ov::GameObject* here = root->FindChild("FlyHere")) here->SetActive(S().Section() > 1);
    // A field in use is left alone, or a redraw would overwrite what the player is typing.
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
        // Anchor and pivot go to the same side, so the offset below is measured from that edge:
        // 192 units in from the left, past the palette, or 8 in from the right.
        rt->anchorMin = rt->anchorMax = rt->pivot = {left ? 0.0f : 1.0f, 1};
        rt->anchoredPosition = {left ? 192.0f : -8.0f, -80};
        const PieceKindInfo& kind = MadePiece::Info(piece.kind);
        // One row of 62 units for each setting, and one more for the points if the kind can have
        // them. A moving block has two settings and a path: 140 + 62 * 3 = 326.
        rt->sizeDelta.y = 140 + 62 * static_cast<float>(kind.settings.size() + (kind.maxPoints > 0 ? 1 : 0));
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
        if (!has) continue;
        const char* name = info.settings[static_cast<size_t>(i)].name;
        SetText(row, "Label",
                Phrase((std::string("EditorSetting_") + name).c_str()) + "  " +
                    Number(piece.settings[static_cast<size_t>(i)]) + UnitOf(name));
    }
    // A path or an outline: its points are counted under the settings, each one a handle on the piece.
    if (ov::GameObject* row = inspector->FindChild("Points")) {
        row->SetActive(info.maxPoints > 0);
        if (ov::RectTransform* rt = row->GetComponent<ov::RectTransform>())
            rt->anchoredPosition.y = -132 - 62 * static_cast<float>(info.settings.size());
        SetText(row, "Label",
                Phrase(piece.kind == PieceKind::Rock ? "EditorOutline" : "EditorPath") + "  " +
                    std::to_string(piece.points.size()));
    }
}

// From screen pixels to metres in the section being edited, the coordinates that pieces are stored
// in. Without a camera or a world it gives the origin, which a caller cannot tell from a real
// point there.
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

ov::Vec2 UIEditor::ToCanvas(ov::Vec2 screen) const {
    const ov::RectTransform* root = gameObject().GetComponent<ov::RectTransform>();
    if (!root) return {};
    const ov::Rect r = root->ScreenRect(), canvas = root->CanvasRect();
    if (r.w <= 0 || canvas.w <= 0) return {};
    // Screen pixels for one canvas unit. Screen y runs down and canvas y runs up from the bottom
    // edge: on a 1920 by 1080 screen with a canvas 960 wide the scale is 2, and pixel (480, 270)
    // becomes (240, 405).
    const float scale = r.w / canvas.w;
    return {(screen.x - r.x) / scale, (r.y + r.h - screen.y) / scale};
}

// Lays FRAME round a box given in section metres. Two opposite corners are converted, and the size
// is taken from their difference, so it follows the zoom. The 12 units added leave a margin of 6
// on each side.
void UIEditor::Frame(ov::GameObject* frame, ov::Vec2 centre, ov::Vec2 half, ov::Color color) {
    ov::RectTransform* rt = frame->GetComponent<ov::RectTransform>();
    if (!rt) return;
    const ov::Vec2 a = ToCanvas(ToScreen({centre.x - half.x, centre.y + half.y})),
                   b = ToCanvas(ToScreen({centre.x + half.x, centre.y - half.y}));
    rt->anchoredPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    rt->sizeDelta = {std::fabs(b.x - a.x) + 12, std::fabs(b.y - a.y) + 12};
    for (size_t i = 0; i < frame->ChildCount(); ++i)
        if (ov::Image* img = frame->Child(i)->GetComponent<ov::Image>()) img->color = color;
    frame->SetActive(true);
}

const MadeSection* UIEditor::DrawnSection() const {
    const int s = S().Section();
    // The drawn copy may have fewer sections than the level, for instance when the last world
    // could not be built, so the section is checked against it first.
    return s <= static_cast<int>(drawn_.sections.size()) ? &drawn_.sections[static_cast<size_t>(s - 1)] : nullptr;
}

// Finds the scene object of a piece by its place among the section's children. It depends on the
// order in which MadeLevelTemplate::Write puts them out and must change together with it.
ov::GameObject* UIEditor::PieceObject(int piece) const {
    const ov::GameObject* w = world_.Get();
    const int s = S().Section();
    ov::GameObject* section = w ? w->Child(static_cast<size_t>(s - 1)) : nullptr;
    const MadeSection* drawn = DrawnSection();
    if (!section || !drawn) return nullptr;
    // A section is written as its frame, its pieces in order, then its ring (and the door, in the last).
    const size_t count = drawn->pieces.size();
    const size_t tail = s == static_cast<int>(drawn_.sections.size()) ? 2 : 1;
    if (piece < 0 || static_cast<size_t>(piece) >= count || section->ChildCount() < count + tail) return nullptr;
    // Counted from the end, so the number of objects in the frame need not be known. In a last
    // section with 10 children and 3 pieces, the pieces start at 10 - 2 - 3 = 5, and piece 1 is
    // child 6.
    return section->Child(section->ChildCount() - tail - count + static_cast<size_t>(piece));
}

// Takes the outlines from the colliders in the scene and not from the piece's settings, so they
// are where the piece is at this moment, even in mid-swing. The list is empty if the piece has no
// object or no collider that can be described.
std::vector<UIEditor::PieceShape> UIEditor::ShapesOf(int piece) const {
    std::vector<PieceShape> out;
    ov::GameObject* o = PieceObject(piece);
    const ov::GameObject* section = o ? o->Parent() : nullptr;
    if (!section) return out;
    std::vector<ov::Collider*> colliders;
    o->GetComponentsInChildren(colliders);
    for (const ov::Collider* c : colliders) {
        ov::ColliderGeometry g;
        std::string error;
        if (!c->Describe(g, error) || g.points.empty()) continue;
        // From the collider's object to the section, through every turn, scale and animation between.
        auto place = [&](ov::Vec2 q) {
            const ov::Vec3 at = section->InverseTransformPoint(c->gameObject().TransformPoint({q.x, q.y, 0}));
            return ov::Vec2{at.x, at.y};
        };
        PieceShape shape;
        shape.circle = g.kind == ov::ColliderGeometry::Kind::Circle;
        for (ov::Vec2 q : g.points) shape.points.push_back(place(q));
        if (shape.circle) {
            // The radius is measured between the transformed centre and a transformed point on the
            // rim, so that the scale of the objects above is counted in: a radius of 0.5 under a
            // scale of 2 becomes 1.
            const ov::Vec2 edge = place({g.points[0].x + g.radius, g.points[0].y});
            shape.radius = std::hypot(edge.x - shape.points[0].x, edge.y - shape.points[0].y);
        }
        out.push_back(std::move(shape));
    }
    return out;
}

void UIEditor::BoundsOf(int piece, ov::Vec2& centre, ov::Vec2& half) const {
    // Only pieces of the drawn section come here (PieceAt, UpdateOutline check the index).
    const MadePiece& p = DrawnSection()->pieces[static_cast<size_t>(piece)];
    // Where the piece stands is in its bounds: a pendulum's pivot, the start of a path.
    const ov::Vec2 moved = Moved(piece);
    // The box starts from the piece's own place, so it is valid even without shapes. Moved is
    // added because the object, and with it the shapes, may be shifted by a drag that the level
    // does not know of yet.
    ov::Vec2 lo{p.position.x + moved.x, p.position.y + moved.y}, hi = lo;
    for (const PieceShape& shape : ShapesOf(piece))
        for (ov::Vec2 q : shape.points) {
            lo = {std::min(lo.x, q.x - shape.radius), std::min(lo.y, q.y - shape.radius)};
            hi = {std::max(hi.x, q.x + shape.radius), std::max(hi.y, q.y + shape.radius)};
        }
    centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    // At least 0.15 metres each way, so a piece without extent still gets a frame that can be seen
    // and an area above zero for PieceAt to compare.
    half = {std::max((hi.x - lo.x) / 2, 0.15f), std::max((hi.y - lo.y) / 2, 0.15f)};
}

// Shows one frame at most: that of the failing piece if the problem found lies in this section,
// else that of the selected one. Both are hidden first, so an early way out leaves nothing old on
// screen. The handles are redone first, since they follow the same selection and drag.
void UIEditor::UpdateOutline() {
    UpdateHandles();
    ov::GameObject* outline = gameObject().FindChild("Outline");
    ov::GameObject* note = gameObject().FindChild("Problem");
    if (!outline || !note) return;
    const MadeSection* drawn = DrawnSection();
    const int count = drawn ? static_cast<int>(drawn->pieces.size()) : 0;
    outline->SetActive(false);
    note->SetActive(false);
    ov::Vec2 centre, half;
    if (problem_ && problem_->section == S().Section() && problem_->piece >= 0 && problem_->piece < count) {
        BoundsOf(problem_->piece, centre, half);
        Frame(outline, centre, half, kFailing);
        // The rule's message beside the piece, on whichever side leaves it on screen.
        ov::RectTransform* nt = note->GetComponent<ov::RectTransform>();
        const ov::RectTransform* ot = outline->GetComponent<ov::RectTransform>();
        const ov::RectTransform* root = gameObject().GetComponent<ov::RectTransform>();
        if (nt && ot && root) {
            const float width = root->CanvasRect().w;
            // On the right if the outline's edge, the gap and the note end before the last 300
            // units of the canvas. With a canvas of 1280, an outline 100 wide at 500 and a note
            // 260 wide, 500 + 50 + 260 + 16 = 826 is below 980, so it goes right.
            const bool right = ot->anchoredPosition.x + ot->sizeDelta.x / 2 + nt->sizeDelta.x + 16 < width - 300;
            nt->pivot = {right ? 0.0f : 1.0f, 0.5f};
            nt->anchoredPosition = {ot->anchoredPosition.x + (right ? 1 : -1) * (ot->sizeDelta.x / 2 + 12),
                                    ot->anchoredPosition.y};
        }
        SetText(note, "Label", EditorWords::Told(*problem_, ov::Engine::Get().Find<ov::Localization>()));
        note->SetActive(true);
        return;
    }
    if (selected >= 0 && selected < count) {
        BoundsOf(selected, centre, half);
        const MadePiece& p = drawn->pieces[static_cast<size_t>(selected)];
        // The outline follows the drag by what the piece's object has not been moved itself (a
        // mover's follower puts it back on its path each frame).
        if (grab_ == Grab::Piece && dragged_) {
            const ov::Vec2 moved = Moved(selected);
            // The bounds already hold what the object itself has moved, so only the rest of the
            // drag is added. For a drag of 2 metres, a wall that has followed adds 0, while a
            // mover put back on its path adds the full 2.
            centre = {centre.x + dragAt_.x - p.position.x - moved.x, centre.y + dragAt_.y - p.position.y - moved.y};
        }
        Frame(outline, centre, half, kSelected);
    }
}

const MadePiece* UIEditor::Selected() const {
    const MadeSection& section = E().Level().sections[static_cast<size_t>(S().Section() - 1)];
    return selected >= 0 && selected < static_cast<int>(section.pieces.size())
               ? &section.pieces[static_cast<size_t>(selected)]
               : nullptr;
}

void UIEditor::UpdateHandles() {
    ov::GameObject* handles = gameObject().FindChild("Handles");
    if (!handles) return;
    // A problem on show hides the handles, as they belong to the selection and not to the piece
    // that failed.
    const MadePiece* p = problem_ ? nullptr : Selected();
    const int n = p ? static_cast<int>(p->points.size()) : 0;
    // A piece being dragged takes its points along.
    ov::Vec2 origin = p ? p->position : ov::Vec2{};
    if (p && grab_ == Grab::Piece && dragged_) origin = dragAt_;
    // Where point K stands on the canvas, following a drag.
    auto at = [&](int k) {
        const ov::Vec2 offset =
            grab_ == Grab::Point && dragged_ && k == point_ ? pointAt_ : p->points[static_cast<size_t>(k)];
        return ToCanvas(ToScreen({origin.x + offset.x, origin.y + offset.y}));
    };
    for (int k = 0; k < kMaxPiecePoints; ++k) {
        ov::GameObject* h = handles->FindChild("P" + std::to_string(k));
        if (!h) continue;
        h->SetActive(k < n);
        if (k >= n) continue;
        if (ov::RectTransform* rt = h->GetComponent<ov::RectTransform>()) rt->anchoredPosition = at(k);
        if (ov::Image* img = h->GetComponent<ov::Image>())
            img->sprite = k == point_ ? "Sprites/UI/button_round_primary" : "Sprites/UI/button_round";
        SetText(h, "Label", std::to_string(k + 1));
    }
    // An outline closes on its first point; a path ends at its last.
    const int legs = p ? (p->kind == PieceKind::Rock ? n : n - 1) : 0;
    for (int k = 0; k < kMaxPiecePoints; ++k) {
        ov::GameObject* line = handles->FindChild("L" + std::to_string(k));
        if (!line) continue;
        line->SetActive(k < legs);
        if (k >= legs) continue;
        const ov::Vec2 a = at(k), b = at((k + 1) % n);
        if (ov::RectTransform* rt = line->GetComponent<ov::RectTransform>()) {
            rt->anchoredPosition = a;
            // The line starts at A, is stretched to the distance to B and then turned towards it.
            // Both ends are in canvas units, so length and angle need no further scaling.
            rt->sizeDelta.x = std::hypot(b.x - a.x, b.y - a.y);
        }
        line->SetLocalEulerAngles({0, 0, std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265f});
    }
}

// Measures in pixels and not in metres, so a handle is as easy to hit at one zoom as at another.
// The nearest handle within reach wins, and of two equally near the later one.
int UIEditor::HandleAt(ov::Vec2 screen) const {
    const MadePiece* p = Selected();
    if (!p) return -1;
    int best = -1;
    float bestDistance = kHandleReach;
    for (int k = 0; k < static_cast<int>(p->points.size()); ++k) {
        const ov::Vec2 q = p->points[static_cast<size_t>(k)];
        const ov::Vec2 at = ToScreen({p->position.x + q.x, p->position.y + q.y});
        const float d = std::hypot(at.x - screen.x, at.y - screen.y);
        if (d <= bestDistance) best = k, bestDistance = d;
    }
    return best;
}

// The common end of an edit. A refusal leaves the level as it was and tells why. A success drops
// the problem on show, since the level it was found in has changed, and redraws. Callers set the
// selection before this, because Refresh checks it and draws by it.
void UIEditor::Edited(bool ok) {
    if (!ok) {
        Toast(E().LastRefusal());
        return;
    }
    problem_.reset();
    Refresh();
}

// Gives the index of the piece under AT, in section metres, or -1. It looks through the drawn
// section, because the shapes come from its objects and the indices must belong together.
int UIEditor::PieceAt(ov::Vec2 at) const {
    const MadeSection* drawn = DrawnSection();
    if (!drawn) return -1;
    const MadeSection& section = *drawn;
    int best = -1;
    float bestArea = 0;
    // A piece is taken where its colliders are, a little round them, or where it stands. The
    // smallest piece under the point wins, so a saw on a long wall can still be taken.
    for (int i = 0; i < static_cast<int>(section.pieces.size()); ++i) {
        const MadePiece& p = section.pieces[static_cast<size_t>(i)];
        bool hit = std::hypot(at.x - p.position.x, at.y - p.position.y) <= kReach;
        for (const PieceShape& shape : ShapesOf(i)) {
            if (hit) break;
            const std::vector<ov::Vec2>& q = shape.points;
            if (shape.circle) {
                hit = std::hypot(at.x - q[0].x, at.y - q[0].y) <= shape.radius + kReach;
                continue;
            }
            bool inside = false;
            // Even-odd rule: a ray to the right from AT flips INSIDE at each edge it crosses, and
            // an odd count means the point is within. K trails J by one and starts at the last
            // corner, so the closing edge is covered. The two heights differ once the first test
            // has passed, so the division is not by zero.
            for (size_t j = 0, k = q.size() - 1; j < q.size(); k = j++) {
                if ((q[j].y > at.y) != (q[k].y > at.y) &&
                    at.x < (q[k].x - q[j].x) * (at.y - q[j].y) / (q[k].y - q[j].y) + q[j].x)
                    inside = !inside;
                hit = hit || ToSegment(at, q[j], q[k]) <= kReach;
            }
            hit = hit || inside;
        }
        if (!hit) continue;
        ov::Vec2 centre, half;
        BoundsOf(i, centre, half);
        // A quarter of the box's area, which serves as well as the full one for a comparison.
        // Between equal pieces the first stays.
        const float area = half.x * half.y;
        if (best < 0 || area < bestArea) best = i, bestArea = area;
    }
    return best;
}

bool UIEditor::OnRing(ov::Vec2 at) const {
    const MadeLevel& level = E().Level();
    const int s = S().Section();
    const float y = level.sections[static_cast<size_t>(s - 1)].ringY;
    // A box round the ring, 0.9 metres each way across and 0.9 * 1.6 = 1.44 up and down.
    return std::fabs(at.x - RingX(level, s)) < kRingReach && std::fabs(at.y - y) < kRingReach * 1.6f;
}

// Decides what the press takes hold of, in this order: a point's handle, a piece, the ring, or
// nothing, which clears the selection. Handles come first because they lie on or near the piece
// and could not be taken otherwise. The level is not changed here; that waits for the release.
void UIEditor::OnPointerDown(const ov::PointerEventData& e) {
    if (!e.hit || e.hit->name != "Board") return;
    const ov::Vec2 at = ToSection(e.position);
    dragged_ = false;
    pinching_ = false;
    grab_ = Grab::None;
    if (picked >= 0) return;  // placed on release, where the finger leaves the world
    problem_.reset();
    if (const int k = HandleAt(e.position); k >= 0) {
        grab_ = Grab::Point;
        point_ = k;
        // The starting offset, so the handle stays put until the drag moves it.
        pointAt_ = Selected()->points[static_cast<size_t>(k)];
    } else if (const int hit = PieceAt(at); hit >= 0) {
        selected = hit;
        point_ = -1;
        grab_ = Grab::Piece;
        const MadePiece& p = *Selected();
        // Keeps the spot that was pressed under the finger. A piece at (2, 1) pressed at (2.3,
        // 1.2) has the offset (-0.3, -0.2), so a finger at (5, 2) puts it at (4.7, 1.8) and not at
        // the finger itself.
        grabOffset_ = {p.position.x - at.x, p.position.y - at.y};
        dragAt_ = p.position;
        // The object's own place at the press. ShowDrag moves it relative to this, and Moved tells
        // by it how far the object has come.
        if (const ov::GameObject* o = PieceObject(hit)) dragFrom_ = o->localPosition();
    } else {
        grab_ = OnRing(at) ? Grab::Ring : Grab::None;
        selected = -1;
        point_ = -1;
    }
    UpdateLabels();
    UpdateOutline();
}

void UIEditor::OnDrag(const ov::PointerEventData& e) {
    if (grab_ == Grab::None || pinching_) return;
    const ov::Vec2 at = ToSection(e.position);
    // Counts as a drag once the pointer is more than 6 pixels from the press, and stays one even
    // if it returns. A tap with a slight tremble thus selects without moving.
    dragged_ = dragged_ || std::hypot(e.position.x - e.pressPosition.x, e.position.y - e.pressPosition.y) > 6;
    if (grab_ == Grab::Point) {
        const MadePiece* p = Selected();
        if (p) pointAt_ = {at.x - p->position.x, at.y - p->position.y};
    } else {
        dragAt_ = {at.x + grabOffset_.x, at.y + grabOffset_.y};
        ShowDrag(dragged_);
    }
    UpdateOutline();
}

// Moves only the scene object along with the drag, for show; the level stays as it is. With FOLLOW
// false the object goes back to where it was at the press. Does nothing unless a piece is held.
void UIEditor::ShowDrag(bool follow) {
    const MadePiece* p = grab_ == Grab::Piece ? Selected() : nullptr;
    ov::GameObject* o = p ? PieceObject(selected) : nullptr;
    if (!o) return;
    const ov::Vec2 by = follow ? ov::Vec2{dragAt_.x - p->position.x, dragAt_.y - p->position.y} : ov::Vec2{};
    o->SetLocalPosition({dragFrom_.x + by.x, dragFrom_.y + by.y, dragFrom_.z});
}

// How far the held piece's object is from its place at the press. It is zero for the other pieces
// and when nothing is held.
ov::Vec2 UIEditor::Moved(int piece) const {
    const ov::GameObject* o = grab_ == Grab::Piece && piece == selected ? PieceObject(piece) : nullptr;
    return o ? ov::Vec2{o->localPosition().x - dragFrom_.x, o->localPosition().y - dragFrom_.y} : ov::Vec2{};
}

void UIEditor::OnPointerUp(const ov::PointerEventData& e) {
    // The world is drawn again from the level if the move holds; if it is refused, the piece is back.
    ShowDrag(false);
    const Grab grab = std::exchange(grab_, Grab::None);
    // The end of a pinch places and moves nothing.
    if (pinching_) {
        UpdateOutline();
        return;
    }
    const int s = S().Section();
    if (picked >= 0) {
        // A release over a button or another part of the screen places nothing, and the kind stays
        // picked for another try.
        if (!e.hit || e.hit->name != "Board") return;
        // A tap on the floor, the ceiling or the end wall puts the piece against it.
        const ov::Vec2 at = ToSection(e.position);
        const ov::Vec2 inside{std::clamp(at.x, MadeLevel::kMinX, MadeLevel::kMaxX),
                              std::clamp(at.y, MadeLevel::kMinY, MadeLevel::kMaxY)};
        const int index = E().Place(s, static_cast<PieceKind>(picked), inside);
        // On success the new piece becomes the selected one and the palette's choice ends. If the
        // placing is refused, the kind stays picked.
        if (index >= 0) {
            picked = -1;
            selected = index;
            point_ = -1;
        }
        Edited(index >= 0);
        UpdateLabels();
        return;
    }
    // A plain tap ends here: the press has already done the selecting, and going on would record a
    // move to the same place.
    if (!dragged_) {
        UpdateOutline();
        return;
    }
    if (grab == Grab::Piece && selected >= 0) Edited(E().Move(s, selected, dragAt_));
    if (grab == Grab::Point && selected >= 0) Edited(E().SetPoint(s, selected, point_, pointAt_));
    // Only the height is passed on, since the ring's x is fixed by the section.
    if (grab == Grab::Ring) Edited(E().SetRing(s, ToSection(e.position).y));
    UpdateOutline();
}

// Chooses a place for the new point that keeps the shape sensible, then selects it so that it can
// be moved at once. With no points yet the first goes to the piece's own place, offset (0, 0), at
// index 0.
void UIEditor::OnPointAdd() {
    const MadePiece* p = Selected();
    if (!p) return;
    const std::vector<ov::Vec2>& q = p->points;
    const int n = static_cast<int>(q.size());
    // After the point selected (else the last): halfway to the next one, round an outline's end;
    // past a path's end, on along its last leg.
    const int after = point_ >= 0 && point_ < n ? point_ : n - 1;
    ov::Vec2 at{};
    if (n > 0 && (after + 1 < n || p->kind == PieceKind::Rock)) {
        // The remainder takes a rock's last corner on to its first, so a point can be added on the
        // closing edge too.
        const ov::Vec2 a = q[static_cast<size_t>(after)], b = q[static_cast<size_t>((after + 1) % n)];
        at = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    } else if (n > 0) {
        const ov::Vec2 last = q.back(), before = n > 1 ? q[q.size() - 2] : ov::Vec2{last.x - 2, last.y};
        // Half the last leg further on: a path from (0, 0) to (0, 3) goes on to (0, 4.5). A single
        // point has no leg, so one of 2 metres along x is assumed and the new point lands 1 metre
        // to its right.
        at = {last.x + (last.x - before.x) / 2, last.y + (last.y - before.y) / 2};
    }
    const bool ok = E().AddPoint(S().Section(), selected, at, after + 1);
    // Set before Edited, whose Refresh checks it against the new number of points and lights up
    // its handle.
    if (ok) point_ = after + 1;
    Edited(ok);
}

// Removes the selected point, or the last one if none is selected. Whether the kind can spare it
// is for the LevelEditor to say, and a refusal keeps the point selected.
void UIEditor::OnPointRemove() {
    const MadePiece* p = Selected();
    if (!p || p->points.empty()) return;
    const int n = static_cast<int>(p->points.size());
    const bool ok = E().RemovePoint(S().Section(), selected, point_ >= 0 && point_ < n ? point_ : n - 1);
    if (ok) point_ = -1;
    Edited(ok);
}

void UIEditor::Pick(int kind) {
    // Picking the same kind again puts it back. The selection goes as well, since a tap on the
    // board now places a piece and does not select.
    picked = picked == kind ? -1 : kind;
    selected = -1;
    point_ = -1;
    UpdateLabels();
    UpdateOutline();
}

// One press of a plus or minus button, with DIRECTION 1 or -1. A laser gate's period at 2.4 with a
// step of 0.05 goes to 2.45 or 2.35.
void UIEditor::Step(int setting, int direction) {
    if (selected < 0) return;
    const int s = S().Section();
    const MadePiece& p = E().Level().sections[static_cast<size_t>(s - 1)].pieces[static_cast<size_t>(selected)];
    const PieceKindInfo& info = MadePiece::Info(p.kind);
    if (setting >= static_cast<int>(info.settings.size())) return;
    const PieceSetting& def = info.settings[static_cast<size_t>(setting)];
    Edited(E().SetSetting(s, selected, def.name, p.settings[static_cast<size_t>(setting)] + direction * def.step));
}

// The name is taken over before Keep, so that it is stored with the level. If the level cannot be
// kept the player is told, but the screen closes all the same.
void UIEditor::OnBack() {
    Gamemanager* gm = Gamemanager::Instance();
    UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr;
    if (!ui) return;
    CommitName();
    // What was made is kept on the way out.
    if (!S().Keep()) Toast(Phrase("EditorStoreFull"));
    ui->ShowUIMain();
    ui->CloseUIEditor();
}

// Opens the sharing panel with nothing selected or picked behind it. While it is up OnUpdate stops
// early, so keys and wheel do not reach the world. The name is read before the field loses its
// focus.
void UIEditor::OnShare() {
    CommitName();
    ov::InputField::ClearFocus();
    selected = -1;
    picked = -1;
    point_ = -1;
    if (ov::GameObject* share = gameObject().FindChild("Share")) share->SetActive(true);
    UpdateLabels();
    UpdateOutline();
}

void UIEditor::OnWorld() {
    selected = -1;
    // Goes round the four worlds: 1, 2, 3, 4 and back to 1.
    Edited(E().SetWorld(E().Level().world % 4 + 1));
}

void UIEditor::OnSectionPrev() {
    if (S().Section() <= 1) return;
    --S().section;
    selected = -1;
    // The problem on show is dropped when the player leaves for another section, here and in
    // OnSectionNext.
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
    // The screen moves to the last section, and this comes before Edited so that the redraw
    // already shows it.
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

// Shows only the first problem found, so the player mends them one at a time and checks again
// after each.
void UIEditor::OnCheck() {
    const std::vector<MadeProblem> problems = MadeLevelFairness::Problems(E().Level(), ov::Engine::Get());
    if (problems.empty()) {
        problem_.reset();
        Toast(Phrase("EditorCheckClean"));
        UpdateOutline();
        return;
    }
    ShowProblem(problems.front());
}

// Goes to the section the problem is in and marks the piece. A problem without a section leaves
// the present one up, and one without a piece has nothing to stand beside, so it is told as a
// toast.
void UIEditor::ShowProblem(const MadeProblem& problem) {
    problem_ = problem;
    if (problem_->section >= 1) S().section = problem_->section;
    selected = -1;
    // The world drawn already shows the level the problem is about (Publish's verdict comes on a
    // frame of its own): building it again would spend that frame for nothing.
    if (world_.Get() && E().Level() == drawn_) {
        point_ = -1;
        ShowSection();
        UpdateLabels();
        UpdateOutline();
    } else {
        Refresh();
    }
    if (problem_->piece < 0) Toast(problem_->message);
}

void UIEditor::OnFly() { Fly(1); }
void UIEditor::OnFlyHere() { Fly(S().Section()); }

// Starts a test flight from section FROM and closes the editor. It returns an empty string on
// success, else the reason, which has also been shown by then.
std::string UIEditor::Fly(int from) {
    CommitName();
    EditorSession& session = S();
    Gamemanager* gm = Gamemanager::Instance();
    UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr;
    // The flight's end comes back here; the world drawn for editing goes before the level comes up.
    if (ov::GameObject* w = world_.Get()) w->scene().Destroy(w);
    world_.Reset();
    // Set before the session's Fly, so that it already holds while the level is coming up, and
    // taken back if the start fails.
    session.flying = true;
    if (std::string why = session.Fly(from); !why.empty()) {
        session.flying = false;
        Toast(why);
        // The world was taken down above, so after a failed start it has to be drawn again for the
        // editing to go on.
        DrawWorld();
        return why;
    }
    if (ui) ui->CloseUIEditor();
    return "";
}

void UIEditor::OnTurn() {
    if (selected < 0) return;
    const int s = S().Section();
    const MadePiece& p = E().Level().sections[static_cast<size_t>(s - 1)].pieces[static_cast<size_t>(selected)];
    // Spikes turn by halves (standing, hanging); the rest by quarter turns.
    const float by = p.kind == PieceKind::Spikes ? 180.0f : 90.0f;
    // The remainder keeps the angle below a full turn: 270 + 90 becomes 0, and hanging spikes at
    // 180 come back to 0.
    Edited(E().Rotate(s, selected, std::fmod(p.rotation + by, 360.0f)));
}

void UIEditor::OnDelete() {
    if (selected < 0) return;
    // Cleared before the edit: the pieces after it move down by one, and the old index would leave
    // the next piece selected.
    const int piece = std::exchange(selected, -1);
    point_ = -1;
    Edited(E().Delete(S().Section(), piece));
}

// Makes the fields and handlers reachable by name from outside the class, so a rename has to be
// followed wherever these names are used. The methods listed take no arguments; Pick and Step need
// theirs and are wired in OnStart.
OV_REGISTER_COMPONENT(UIEditor, [](ov::TypeBuilder<UIEditor>& t) {
    t.Field("selected", &UIEditor::selected)
        .Field("picked", &UIEditor::picked)
        .Method("OnBack", &UIEditor::OnBack)
        .Method("OnWorld", &UIEditor::OnWorld)
        .Method("OnShare", &UIEditor::OnShare)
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
        .Method("OnDelete", &UIEditor::OnDelete)
        .Method("OnPointAdd", &UIEditor::OnPointAdd)
        .Method("OnPointRemove", &UIEditor::OnPointRemove);
});
