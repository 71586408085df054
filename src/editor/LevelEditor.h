#pragma once
// The editing commands on a made level, as the editor screen and the driver give them: place,
// move, turn, resize and delete pieces, edit their paths and timings, add and remove sections,
// move rings, choose the world; with snapping to a grid, and undo and redo of every change.
// A command that names nothing that exists, or that would put something where the level could
// not be built (outside its section, a setting out of range), changes nothing and says so.
#include <string>
#include <string_view>

#include "editor/EditorHistory.h"

class LevelEditor {
public:
    /// The grid positions and path points snap to while snapping is on (metres).
    static constexpr float kGrid = 0.25f;
    bool snapping = true;

    explicit LevelEditor(MadeLevel start = MadeLevel::New(1)) : history_(std::move(start)) {}

    const MadeLevel& Level() const { return history_.Current(); }
    EditorHistory& History() { return history_; }
    /// Why the last command changed nothing (empty after one that worked).
    const std::string& LastRefusal() const { return refusal_; }

    /// Sections and pieces are numbered as the player sees them: sections from 1, pieces from 0.
    /// Place returns the new piece's index, or -1.
    int Place(int section, PieceKind kind, ov::Vec2 at);
    bool Move(int section, int piece, ov::Vec2 to);
    bool Rotate(int section, int piece, float degrees);
    bool SetSetting(int section, int piece, std::string_view name, float value);
    bool SetPoint(int section, int piece, int point, ov::Vec2 offset);
    /// Adds a point before index AT (-1: after the last).
    bool AddPoint(int section, int piece, ov::Vec2 offset, int at = -1);
    bool RemovePoint(int section, int piece, int point);
    bool Delete(int section, int piece);
    bool AddSection();
    bool RemoveSection(int section);
    bool SetRing(int section, float y);
    bool SetWorld(int world);
    bool Rename(const std::string& name);
    bool Undo();
    bool Redo();

private:
    template <typename Edit>
    bool Apply(int section, int piece, Edit&& edit);
    ov::Vec2 Snap(ov::Vec2 p) const;
    ov::Vec2 SnapOffset(ov::Vec2 offset) const;
    bool Refuse(std::string why);

    EditorHistory history_;
    std::string refusal_;
};
