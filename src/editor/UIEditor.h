#pragma once
// The editor screen: the section in view drawn in the world as it will play (the level written as
// its template, only that section shown, the camera on it), a palette of the pieces down the left
// edge, a top bar (home, world, section, undo, redo, snap, check, test flight) and, for the
// selected piece, its turn, delete and settings on the right. Every change goes through the
// session's LevelEditor, so it can be undone and a refused one changes nothing and is toasted.
#include <optional>
#include <string>
#include <vector>

#include "base/Math.h"
#include "editor/MadeLevel.h"
#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/PointerHandlers.h"

namespace ov {
class GameObject;
class InputField;
struct KeyChord;
}  // namespace ov

class UIEditor : public ov::Component,
                 public ov::IPointerDownHandler,
                 public ov::IPointerUpHandler,
                 public ov::IDragHandler {
    OV_COMPONENT(UIEditor)
public:
    /// The piece selected in the section in view, or -1.
    int selected = -1;
    /// The kind picked on the palette, to be placed where the world is tapped next, or -1.
    int picked = -1;

    void OnBack();
    void OnWorld();
    void OnSectionPrev();
    void OnSectionNext();
    void OnSectionAdd();
    void OnSectionRemove();
    void OnUndo();
    void OnRedo();
    void OnSnap();
    void OnCheck();
    void OnFly();
    /// The level's code and file, and a code or a file read in (UIEditorShare).
    void OnShare();
    /// A test flight from the section in view, entered as the ring before it leaves the player.
    void OnFlyHere();
    /// A test flight from section FROM, the editor giving way to it (`editor fly` while the screen
    /// is up comes here too); the reason it could not begin, toasted, or empty.
    std::string Fly(int from);
    void OnTurn();
    void OnDelete();
    /// A point after the one selected (else after the last), or the one selected taken away.
    void OnPointAdd();
    void OnPointRemove();

    void OnPointerDown(const ov::PointerEventData& e) override;
    void OnPointerUp(const ov::PointerEventData& e) override;
    void OnDrag(const ov::PointerEventData& e) override;

    /// Brings PROBLEM's section into view, its piece outlined in red with the message beside it
    /// (toasted when it is no piece's).
    void ShowProblem(const MadeProblem& problem);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    enum class Grab { None, Piece, Ring, Point };
    /// A collider of a piece as it stands now, in the section's metres.
    struct PieceShape {
        bool circle = false;
        std::vector<ov::Vec2> points;  // a circle's centre, or a polygon's corners
        float radius = 0;
    };

    /// Writes the level again, shows the section in view and brings every label up to date.
    void Refresh();
    void DrawWorld();
    /// The drawn world's section being edited shown, and the camera on it.
    void ShowSection();
    /// The camera on the section in view, at the zoom, clear of the palette.
    void PlaceCamera();
    void SetZoom(float zoom);
    /// The editor's keys on the desktop: Ctrl+Z, Ctrl+Y (Ctrl+Shift+Z), Delete, R, arrows, Esc.
    void Shortcut(const ov::KeyChord& key);
    /// Moves the selected point, or else the selected piece, by BY metres.
    void Nudge(ov::Vec2 by);
    /// How far the camera stands left of the section's centre (metres).
    float PaletteShift() const;
    void UpdateLabels();
    void UpdateOutline();
    /// A handle on each point of the selected piece's path or outline.
    void UpdateHandles();
    /// The point of the selected piece whose handle is under SCREEN, or -1.
    int HandleAt(ov::Vec2 screen) const;
    const MadePiece* Selected() const;
    /// The section in view as last drawn, or null when the drawing has not caught up with it.
    const MadeSection* DrawnSection() const;
    /// The object the drawn world has for PIECE of the section in view, or null.
    ov::GameObject* PieceObject(int piece) const;
    std::vector<PieceShape> ShapesOf(int piece) const;
    /// The rectangle round PIECE's colliders as they stand and the place it stands on.
    void BoundsOf(int piece, ov::Vec2& centre, ov::Vec2& half) const;
    /// A screen point in the canvas units of this screen, from its bottom-left corner.
    ov::Vec2 ToCanvas(ov::Vec2 screen) const;
    void Pick(int kind);
    ov::InputField* NameField() const;
    /// The name typed in the name field, given to the level when it differs.
    void CommitName();
    void Step(int setting, int direction);
    /// Toasts the editor's reason when an edit was refused; refreshes after one that worked.
    void Edited(bool ok);
    void Toast(const std::string& text);
    std::string Phrase(const char* key) const;
    /// A screen point on the section in view, in the section's own metres.
    ov::Vec2 ToSection(ov::Vec2 screen) const;
    ov::Vec2 ToScreen(ov::Vec2 section) const;
    /// Places a frame of COLOR round the section rectangle CENTRE +- HALF.
    void Frame(ov::GameObject* frame, ov::Vec2 centre, ov::Vec2 half, ov::Color color);
    int PieceAt(ov::Vec2 at) const;
    /// The dragged piece's object at DRAGAT_, or back where it was taken from.
    void ShowDrag(bool follow);
    /// How far PIECE's object stands from where it was drawn, moved by ShowDrag (metres).
    ov::Vec2 Moved(int piece) const;
    bool OnRing(ov::Vec2 at) const;

    ov::Handle<ov::GameObject> world_;
    Grab grab_ = Grab::None;
    ov::Vec2 grabOffset_;
    ov::Vec2 dragAt_;
    /// Where the dragged piece's object stood when it was taken: it follows the finger until let go.
    ov::Vec3 dragFrom_;
    bool dragged_ = false;
    float zoom_ = 1.25f;
    int point_ = -1;                       // the selected point of the selected piece, or -1
    ov::Vec2 pointAt_;                     // where the point being dragged is (an offset from its piece)
    float pinchFrom_ = 0, pinchZoom_ = 1;  // the fingers' spread and the zoom when a pinch began
    bool pinching_ = false;
    std::optional<MadeProblem> problem_;
    /// The level as last drawn.
    MadeLevel drawn_;
};
