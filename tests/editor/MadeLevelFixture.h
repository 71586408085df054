#pragma once
// A made level with every kind of piece, paths, turns, three sections and a name outside ASCII,
// built through the editor's own commands.
#include "editor/LevelEditor.h"

namespace ov::test {

inline MadeLevel EveryPiece() {
    LevelEditor e;
    e.Rename("Zickzack über Glut");
    e.SetWorld(3);
    e.AddSection();
    e.AddSection();
    e.Place(1, PieceKind::Wall, {-4, 1.5f});
    e.Rotate(1, 0, -30);
    e.Place(1, PieceKind::Rock, {0, 2});
    e.Place(1, PieceKind::Spikes, {3, -4.7f});
    e.SetSetting(1, 2, "count", 5);
    e.Place(1, PieceKind::Saw, {6, -1});
    e.AddPoint(1, 3, {0, 2});
    e.Place(2, PieceKind::MovingBlock, {-5, -2});
    e.Place(2, PieceKind::LaserGate, {-1, -0.8f});
    e.SetSetting(2, 1, "phase", 0.75f);
    e.Place(2, PieceKind::RotatingBar, {3, -1});
    e.SetSetting(2, 2, "turns", -1.5f);
    e.Place(2, PieceKind::Pendulum, {7, 3.1f});
    e.Place(3, PieceKind::Crusher, {-4, -0.5f});
    e.Place(3, PieceKind::SweepLaser, {0, -4.5f});
    e.SetSetting(3, 1, "centre", 75);
    e.Place(3, PieceKind::Debris, {4, 0});
    e.SetRing(1, 0.5f);
    e.SetRing(2, -2);
    return e.Level();
}

}  // namespace ov::test
