/*
 * Keeps the table of piece kinds and builds, changes and compares single pieces by it. A setting
 * is looked up by name in its kind's row, and its place in that row is also its slot in the
 * piece's settings array. Make fills a new piece through SetSetting, so initial values are snapped
 * and clamped just like later changes. The table also gives the point counts, but the functions
 * here do not enforce them.
 */
#include "editor/MadePiece.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Phases run to the longest period a kind allows; the level's writer folds them into their own.
const std::vector<PieceKindInfo>& Kinds() {
    // Rows stand in the order of PieceKind, because Info indexes the table by the enum's value.
    // Within a row, the order of the settings decides which slot each one has in a piece.
    static const std::vector<PieceKindInfo> kinds = {
        {PieceKind::Wall, "Wall", {{"width", 0.4f, 23.0f, 1.2f, 0.1f}, {"height", 0.4f, 7.8f, 3.0f, 0.1f}}, 0, 0, true},
        {PieceKind::Rock, "Rock", {}, 3, kMaxPiecePoints, false},
        {PieceKind::Spikes, "Spikes", {{"count", 1, 20, 3, 1}}, 0, 0, true},
        {PieceKind::Saw, "Saw", {{"scale", 0.4f, 2.0f, 1.0f, 0.1f}, {"speed", 0.5f, 6.0f, 2.0f, 0.1f}}, 0,
         kMaxPiecePoints, false},
        {PieceKind::MovingBlock, "MovingBlock", {{"speed", 0.5f, 6.0f, 2.0f, 0.1f}, {"distance", 0, 20, 0, 0.1f}}, 2,
         kMaxPiecePoints, false},
        {PieceKind::LaserGate,
         "LaserGate",
         {{"length", 1.0f, 7.8f, 4.0f, 0.1f},
          {"period", 1.0f, 6.0f, 2.4f, 0.05f},
          {"on", 0.3f, 5.0f, 1.0f, 0.05f},
          {"phase", 0, 6.0f, 0, 0.05f}},
         0,
         0,
         false},
        {PieceKind::RotatingBar,
         "RotatingBar",
         {{"length", 1.0f, 7.0f, 4.0f, 0.1f},
          {"period", 1.5f, 10.0f, 4.0f, 0.1f},
          {"turns", -2.0f, 2.0f, 1.0f, 0.25f},
          {"phase", 0, 10.0f, 0, 0.05f}},
         0,
         0,
         false},
        {PieceKind::Pendulum,
         "Pendulum",
         {{"length", 1.0f, 6.0f, 3.0f, 0.1f},
          {"radius", 0.3f, 1.2f, 0.65f, 0.05f},
          {"period", 1.5f, 8.0f, 3.0f, 0.1f},
          {"amplitude", 10, 80, 50, 1},
          {"phase", 0, 8.0f, 0, 0.05f}},
         0,
         0,
         false},
        {PieceKind::Crusher,
         "Crusher",
         {{"gap", 1.2f, 4.0f, 2.4f, 0.1f},
          {"width", 0.8f, 2.5f, 1.5f, 0.1f},
          {"period", 1.5f, 8.0f, 3.0f, 0.1f},
          {"closed", 0.2f, 1.5f, 0.35f, 0.05f},
          {"phase", 0, 8.0f, 0, 0.05f}},
         0,
         0,
         false},
        {PieceKind::SweepLaser,
         "SweepLaser",
         {{"length", 1.0f, 8.0f, 4.0f, 0.1f},
          {"period", 1.5f, 8.0f, 3.0f, 0.1f},
          {"amplitude", 10, 80, 40, 1},
          {"centre", -180, 180, 90, 15},
          {"phase", 0, 8.0f, 0, 0.05f}},
         0,
         0,
         false},
        {PieceKind::Debris,
         "Debris",
         {{"size", 0.4f, 2.0f, 1.0f, 0.1f}, {"speed", 0.3f, 4.0f, 1.0f, 0.1f}, {"distance", 0, 20, 0, 0.1f}},
         2,
         kMaxPiecePoints,
         false},
    };
    return kinds;
}

// Kinds with a minimum number of points start with enough of them: four corners for a rock, which
// needs three, and two stops for a moving block or debris. A saw may have a path but starts
// without one.
std::vector<ov::Vec2> InitialPoints(PieceKind kind) {
    switch (kind) {
        case PieceKind::Rock: return {{-1.0f, -0.8f}, {1.0f, -0.8f}, {0.6f, 0.9f}, {-0.7f, 0.7f}};
        case PieceKind::MovingBlock: return {{0, 0}, {0, 3.0f}};
        case PieceKind::Debris: return {{0, 0}, {3.0f, 0}};
        default: return {};
    }
}

}  // namespace

// KIND must be one of the enumerators, as the index is not checked. The reference stays valid,
// since the table is static.
const PieceKindInfo& MadePiece::Info(PieceKind kind) { return Kinds()[static_cast<size_t>(kind)]; }

bool MadePiece::KindNamed(std::string_view name, PieceKind& kind) {
    for (const PieceKindInfo& info : Kinds()) {
        if (name == info.name) {
            kind = info.kind;
            return true;
        }
    }
    return false;
}

MadePiece MadePiece::Make(PieceKind kind, ov::Vec2 position) {
    MadePiece piece;
    piece.kind = kind;
    piece.position = position;
    const PieceKindInfo& info = Info(kind);
    // Slots past the kind's own settings stay zero, which matters because operator== compares the
    // whole array.
    for (const PieceSetting& s : info.settings) piece.SetSetting(s.name, s.initial);
    piece.points = InitialPoints(kind);
    return piece;
}

float MadePiece::Setting(std::string_view name) const {
    const PieceKindInfo& info = Info(kind);
    for (size_t i = 0; i < info.settings.size(); ++i) {
        if (name == info.settings[i].name) return settings[i];
    }
    return std::numeric_limits<float>::quiet_NaN();
}

bool MadePiece::SetSetting(std::string_view name, float value) {
    const PieceKindInfo& info = Info(kind);
    for (size_t i = 0; i < info.settings.size(); ++i) {
        const PieceSetting& s = info.settings[i];
        if (name != s.name) continue;
        // NaN and infinity are refused before the rounding, since a clamp cannot bring NaN into
        // range. The piece keeps its old value.
        if (!std::isfinite(value)) return false;
        // Snapped in double, so that a value read back from a share code lands on the same float.
        const double snapped = std::round(static_cast<double>(value) / s.step) * s.step;
        // The clamp comes last, so the result is in range whatever the snap gave: a wall's width
        // of 1.26 snaps to 1.3, while 30 is cut to 23.
        settings[i] = static_cast<float>(std::clamp(snapped, static_cast<double>(s.min), static_cast<double>(s.max)));
        return true;
    }
    return false;
}

bool operator==(const MadePiece& a, const MadePiece& b) {
    return a.kind == b.kind && a.position == b.position && a.rotation == b.rotation && a.settings == b.settings &&
           a.points == b.points;
}
