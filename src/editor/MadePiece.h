#pragma once
// One piece of a level made in the editor: a kind from the game's own palette, where it stands
// in its section (metres, the section's own coordinates, as the shipped levels are built), how
// it is turned, its settings (sizes and timings, each within the range its kind allows) and, for
// the pieces that travel or have a free outline, a list of points.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"

enum class PieceKind : unsigned char {
    Wall,
    Rock,
    Spikes,
    Saw,
    MovingBlock,
    LaserGate,
    RotatingBar,
    Pendulum,
    Crusher,
    SweepLaser,
    Debris,
};

inline constexpr int kPieceKindCount = 11;
/// Settings a piece can carry at most (the kind with the most has five).
inline constexpr int kMaxPieceSettings = 5;
/// Points of a path or an outline at most.
inline constexpr int kMaxPiecePoints = 8;

/// The range and the snapping step of one setting of a kind.
struct PieceSetting {
    const char* name;
    float min;
    float max;
    float initial;
    float step;
};

/// What a kind is and what it takes.
struct PieceKindInfo {
    PieceKind kind;
    const char* name;  // as the driver and the share codes name it
    std::vector<PieceSetting> settings;
    /// Points it needs and may have: a path of offsets from where it stands, or an outline.
    int minPoints;
    int maxPoints;
    bool turns;  // whether the rotation means anything for it
};

class MadePiece {
public:
    PieceKind kind = PieceKind::Wall;
    ov::Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    std::array<float, kMaxPieceSettings> settings{};
    std::vector<ov::Vec2> points;

    /// A piece of KIND at POSITION with its kind's initial settings and points.
    static MadePiece Make(PieceKind kind, ov::Vec2 position);

    /// The setting NAME, or NaN when the kind has none of that name.
    float Setting(std::string_view name) const;
    /// Sets NAME, snapped to its step and clamped to its range; false when the kind has no such setting.
    bool SetSetting(std::string_view name, float value);

    static const PieceKindInfo& Info(PieceKind kind);
    /// The kind named NAME ("LaserGate"); false for an unknown name.
    static bool KindNamed(std::string_view name, PieceKind& kind);
};

bool operator==(const MadePiece& a, const MadePiece& b);
