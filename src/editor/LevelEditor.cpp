/*
 * Turns each editing command into a change on a copy of the level, so a refused command leaves the
 * level and its history as they were. Most commands hand a small edit to Apply, which finds the
 * section, runs the edit, compares the level's problems before and after, and commits the copy to
 * the history. A refusal at any stage goes through Refuse, which stores the sentence for
 * LastRefusal. Undo and Redo skip Apply and step through the history itself.
 */
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cmath>

namespace {

// fmod keeps the sign and leaves less than one full turn, so a single turn added or taken away is
// enough: 270 becomes -90, -180 becomes 180, 725 becomes 5.
float Tenths(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return static_cast<float>(std::round(d * 10.0) / 10.0);
}

}  // namespace

ov::Vec2 LevelEditor::Snap(ov::Vec2 p) const {
    if (!snapping) return {Centimetres(p.x), Centimetres(p.y)};
    // Rounds to the nearest grid step: 1.37 / 0.25 is 5.48, so it lands on step 5, at 1.25.
    ov::Vec2 snapped{Centimetres(std::round(p.x / kGrid) * kGrid), Centimetres(std::round(p.y / kGrid) * kGrid)};
    // The floor and the ceiling are off the grid; what is put near them stands on them.
    for (float edge : {MadeLevel::kMinY, MadeLevel::kMaxY}) {
        // Tests the height as given, not the snapped one. A height of 3.2 would snap to 3.25,
        // above the ceiling at 3.1, but it lies within 0.125 of the ceiling and so becomes 3.1.
        if (std::abs(p.y - edge) <= kGrid / 2) snapped.y = edge;
    }
    return snapped;
}

// A point lies on the grid only when its piece does: from a piece on the floor at -4.7, an offset
// of 1 reaches -3.7.
ov::Vec2 LevelEditor::SnapOffset(ov::Vec2 offset) const {
    // An offset is a step from the piece, not a place: the floor and the ceiling do not catch it.
    if (!snapping) return {Centimetres(offset.x), Centimetres(offset.y)};
    return {Centimetres(std::round(offset.x / kGrid) * kGrid), Centimetres(std::round(offset.y / kGrid) * kGrid)};
}

// The false it returns lets a command or an edit refuse in one statement, and makes Apply drop the
// copy.
bool LevelEditor::Refuse(std::string why) {
    refusal_ = std::move(why);
    return false;
}

// Runs EDIT on a copy of the level (on the piece when PIECE >= 0) and keeps the copy only when it
// has no problem the level did not already have.
template <typename Edit>
bool LevelEditor::Apply(int section, int piece, Edit&& edit) {
    MadeLevel next = Level();
    if (section < 1 || section > static_cast<int>(next.sections.size())) return Refuse("There is no such section.");
    MadeSection& s = next.sections[static_cast<size_t>(section - 1)];
    if (piece >= 0 && piece >= static_cast<int>(s.pieces.size())) return Refuse("There is no such piece.");
    if (!edit(next, s)) return false;
    const std::vector<MadeProblem> before = Level().Problems();
    const std::vector<MadeProblem> after = next.Problems();
    // Counts are compared instead of asking for none, so a level that already has problems can be
    // mended step by step: going from three to two is kept.
    if (after.size() > before.size()) {
        // The first new problem says why: a piece put in the ceiling stands outside the section
        // before its path goes into the ceiling.
        for (const MadeProblem& p : after) {
            const bool known = std::any_of(before.begin(), before.end(), [&](const MadeProblem& q) {
                return q.section == p.section && q.piece == p.piece && q.rule == p.rule && q.message == p.message;
            });
            if (!known) return Refuse(p.message);
        }
        // Reached when each problem matches an earlier one and only their number grew, as when the
        // same problem is listed twice.
        return Refuse(after.back().message);
    }
    refusal_.clear();
    history_.Commit(std::move(next));
    return true;
}

int LevelEditor::Place(int section, PieceKind kind, ov::Vec2 at) {
    int index = -1;
    const bool placed = Apply(section, -1, [&](MadeLevel&, MadeSection& s) {
        // Tested before the piece is made, so the 41st piece gets this short answer instead of the
        // wording in MadeLevel::Problems.
        if (static_cast<int>(s.pieces.size()) >= MadeLevel::kMaxPiecesPerSection) {
            return Refuse("This section is full.");
        }
        MadePiece piece = MadePiece::Make(kind, Snap(at));
        // A mover's first path heads away from the floor, the ceiling or the end wall it is put
        // near, so that a block placed high still goes somewhere it may.
        if (kind != PieceKind::Rock) {
            // Each point is mirrored on its own, and x apart from y: at height 3, an offset of 2
            // up would reach 5, so it becomes 2 down. A rock is left out because its points are an
            // outline, which this would distort.
            for (ov::Vec2& offset : piece.points) {
                const ov::Vec2 to = piece.position + offset;
                if (to.x < MadeLevel::kMinX || to.x > MadeLevel::kMaxX) offset.x = -offset.x;
                if (to.y < MadeLevel::kMinY || to.y > MadeLevel::kMaxY) offset.y = -offset.y;
            }
        }
        s.pieces.push_back(std::move(piece));
        index = static_cast<int>(s.pieces.size()) - 1;
        return true;
    });
    // The edit sets the index before the problems are compared, so it counts only if Apply kept
    // the copy.
    return placed ? index : -1;
}

// Path points are offsets from the piece, so the whole path moves with it, and a move can be
// refused for a point that ends up in a wall.
bool LevelEditor::Move(int section, int piece, ov::Vec2 to) {
    return Apply(section, piece, [&](MadeLevel&, MadeSection& s) {
        s.pieces[static_cast<size_t>(piece)].position = Snap(to);
        return true;
    });
}

bool LevelEditor::Rotate(int section, int piece, float degrees) {
    return Apply(section, piece, [&](MadeLevel&, MadeSection& s) {
        MadePiece& p = s.pieces[static_cast<size_t>(piece)];
        if (!MadePiece::Info(p.kind).turns) return Refuse("This piece does not turn.");
        p.rotation = Tenths(degrees);
        return true;
    });
}

bool LevelEditor::SetSetting(int section, int piece, std::string_view name, float value) {
    return Apply(section, piece, [&](MadeLevel&, MadeSection& s) {
        if (!s.pieces[static_cast<size_t>(piece)].SetSetting(name, value)) return Refuse("This piece has no such setting.");
        return true;
    });
}

bool LevelEditor::SetPoint(int section, int piece, int point, ov::Vec2 offset) {
    return Apply(section, piece, [&](MadeLevel&, MadeSection& s) {
        MadePiece& p = s.pieces[static_cast<size_t>(piece)];
        if (point < 0 || point >= static_cast<int>(p.points.size())) return Refuse("There is no such point.");
        p.points[static_cast<size_t>(point)] = SnapOffset(offset);
        return true;
    });
}

bool LevelEditor::AddPoint(int section, int piece, ov::Vec2 offset, int at) {
    return Apply(section, piece, [&](MadeLevel&, MadeSection& s) {
        MadePiece& p = s.pieces[static_cast<size_t>(piece)];
        if (static_cast<int>(p.points.size()) >= MadePiece::Info(p.kind).maxPoints) {
            return Refuse("This piece takes no more points.");
        }
        const int n = static_cast<int>(p.points.size());
        // Both a negative index and one past the end append: with three points, 1 inserts before
        // the second and 7 adds a fourth.
        p.points.insert(p.points.begin() + (at < 0 || at > n ? n : at), SnapOffset(offset));
        return true;
    });
}

bool LevelEditor::RemovePoint(int section, int piece, int point) {
    return Apply(section, piece, [&](MadeLevel&, MadeSection& s) {
        MadePiece& p = s.pieces[static_cast<size_t>(piece)];
        if (point < 0 || point >= static_cast<int>(p.points.size())) return Refuse("There is no such point.");
        if (static_cast<int>(p.points.size()) <= MadePiece::Info(p.kind).minPoints) {
            return Refuse("This piece needs the points it has.");
        }
        p.points.erase(p.points.begin() + point);
        return true;
    });
}

// Later pieces in the section move down by one, so an index held from before the call may name
// another piece.
bool LevelEditor::Delete(int section, int piece) {
    return Apply(section, piece, [&](MadeLevel&, MadeSection& s) {
        s.pieces.erase(s.pieces.begin() + piece);
        return true;
    });
}

bool LevelEditor::AddSection() {
    if (static_cast<int>(Level().sections.size()) >= MadeLevel::kMaxSections) {
        return Refuse("A level has at most " + std::to_string(MadeLevel::kMaxSections) + " sections.");
    }
    // Section 1 is passed only to satisfy Apply's section test. The edit must not use its section
    // reference, since growing the vector can move the sections and leave it dangling.
    return Apply(1, -1, [&](MadeLevel& level, MadeSection&) {
        level.sections.emplace_back();
        return true;
    });
}

bool LevelEditor::RemoveSection(int section) {
    if (Level().sections.size() <= 1) return Refuse("A level needs one section.");
    return Apply(section, -1, [&](MadeLevel& level, MadeSection&) {
        level.sections.erase(level.sections.begin() + (section - 1));
        return true;
    });
}

bool LevelEditor::SetRing(int section, float y) {
    return Apply(section, -1, [&](MadeLevel&, MadeSection& s) {
        // Only y matters here. With snapping on, 0.7 becomes 0.75, which MadeLevel::Problems
        // reports as above the highest ring at 0.73.
        s.ringY = Snap({0, y}).y;
        return true;
    });
}

bool LevelEditor::SetWorld(int world) {
    if (world < 1 || world > 4) return Refuse("There is no such world.");
    return Apply(1, -1, [&](MadeLevel& level, MadeSection&) {
        level.world = world;
        return true;
    });
}

// Length and characters are not tested here; MadeLevel::Problems judges them when Apply compares
// the two levels.
bool LevelEditor::Rename(const std::string& name) {
    return Apply(1, -1, [&](MadeLevel& level, MadeSection&) {
        level.name = name;
        return true;
    });
}

bool LevelEditor::Undo() { return history_.Undo() || Refuse("There is nothing to undo."); }

bool LevelEditor::Redo() { return history_.Redo() || Refuse("There is nothing to redo."); }
