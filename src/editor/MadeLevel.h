#pragma once
// A level made in the editor: a world (one of the four chapters' looks), one to ten sections of
// pieces, and where each section's ring stands. The last section ends at the door instead, the
// final ring in its doorway at the ring's height. Everything is in the shipped levels' units
// (metres, each section in its own coordinates, see docs/levels.md), so the same rules and the
// same solver judge it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/MadePiece.h"

class MadeSection {
public:
    /// Height of the ring that ends the section (of the door, in the last one).
    float ringY = -0.8f;
    std::vector<MadePiece> pieces;
};

/// Something that keeps a level from being built, and where.
struct MadeProblem {
    using Args = std::vector<std::pair<std::string, std::string>>;

    int section = 0;  // 1-based; 0 for the level as a whole
    int piece = -1;   // index in the section, or -1
    std::string rule;     // a short stable name ("outside", "too-many-pieces", ...)
    std::string message;  // in English, for logs and the leaderboard service
    // The phrase a creator reads it by (EditorWords::Told) and the values of its {placeholders};
    // a "piece" value is the kind of the piece it is about, and the phrase follows its name.
    std::string key;
    Args args;

    /// A problem worded by the phrase KEY, whose English text is ENGLISH, filled with ARGS.
    static MadeProblem Worded(int section, int piece, std::string rule, std::string key, std::string_view english,
                              Args args = {});
};

class MadeLevel {
public:
    static constexpr int kMaxSections = 10;
    static constexpr int kMaxPiecesPerSection = 40;
    static constexpr int kMaxNameBytes = 48;
    /// Where a piece may stand in its section: in front of the lethal right wall, over the
    /// corridor between floor and ceiling.
    static constexpr float kMinX = -11.5f, kMaxX = 11.0f, kMinY = -4.7f, kMaxY = 3.1f;
    /// Where a ring can stand: its whole catch band and a metre round it inside the corridor.
    static constexpr float kMinRingY = -2.33f, kMaxRingY = 0.73f;

    std::string name;
    int world = 1;  // 1..4
    std::vector<MadeSection> sections;

    /// A level of one empty section in WORLD.
    static MadeLevel New(int world);

    /// What keeps the level from being built as it stands: empty when it can be.
    std::vector<MadeProblem> Problems() const;
};

bool operator==(const MadeSection& a, const MadeSection& b);
bool operator==(const MadeLevel& a, const MadeLevel& b);

/// V rounded to the centimetre, the grid every stored position lies on.
float Centimetres(double v);
