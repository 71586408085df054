/*
 * Decides whether a level can be built as it stands, and words each reason why not.
 * MadeLevel::Problems tests the level as a whole, then each section within the limit, and passes
 * the pieces to PieceProblems. Both build their findings with MadeProblem::Worded, which fills the
 * English message and keeps the phrase key and values for translation. An empty list means that
 * the level can be built.
 */
#include "editor/MadeLevel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "editor/EditorWords.h"

namespace {

// The section's frame: the floor and ceiling slabs reach this far, and nothing of a piece may
// stand outside them.
constexpr float kFrameHalfWidth = 12.5f;
// The frame goes well past the corridor, which runs from -4.7 to 3.1, so outlines and walls can
// sink into the floor and ceiling.
constexpr float kFrameBottom = -10.2f;
constexpr float kFrameTop = 9.6f;

// The edges count as inside, so a piece exactly on the floor passes. Any comparison with NaN is
// false, so a NaN coordinate is outside.
bool Inside(ov::Vec2 p, float minX, float maxX, float minY, float maxY) {
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

/// Names are shown in lists: printable UTF-8, no control characters.
bool PrintableUtf8(const std::string& s) {
    // An empty name passes, as the loop never runs.
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        if (c < 0x20 || c == 0x7f) return false;
        // The first byte tells how many bytes must follow: 0xC3 asks for one, 0xE2 for two. 0xC0
        // and 0xC1 could only begin overlong forms, and bytes above 0xF4 would pass the end of
        // Unicode, so both are turned down.
        if (c < 0x80) extra = 0;
        else if ((c & 0xe0) == 0xc0 && c >= 0xc2) extra = 1;
        else if ((c & 0xf0) == 0xe0) extra = 2;
        else if ((c & 0xf8) == 0xf0 && c <= 0xf4) extra = 3;
        else return false;
        // A character cut off at the end of the name is refused here, which also keeps the loop
        // below from reading past the string.
        if (i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

/// V as a creator reads it: no more digits than it has, at most hundredths.
std::string Number(float v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    // The decimal point stops the stripping of zeros, so whole numbers keep theirs: 100 goes from
    // "100.00" to "100." to "100", and 2.5 from "2.50" to "2.5".
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

void PieceProblems(const MadePiece& p, int section, int index, std::vector<MadeProblem>& out) {
    const PieceKindInfo& info = MadePiece::Info(p.kind);
    auto add = [&](const char* rule, const char* key, std::string_view english, MadeProblem::Args args = {}) {
        // The kind's name must come first, because Worded looks only at the front argument when it
        // decides whether to put a name before the message.
        args.insert(args.begin(), {"piece", info.name});
        out.push_back(MadeProblem::Worded(section, index, rule, key, english, std::move(args)));
    };
    if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.rotation)) {
        add("not-a-number", "EditorProblemNotANumber", "its place is not a number");
        // Nothing more is tested, since the checks below add to or compare the position.
        return;
    }
    if (!Inside(p.position, MadeLevel::kMinX, MadeLevel::kMaxX, MadeLevel::kMinY, MadeLevel::kMaxY)) {
        add("outside", "EditorProblemOutside", "it stands outside the section");
    }
    for (size_t i = 0; i < info.settings.size(); ++i) {
        const PieceSetting& s = info.settings[i];
        // Written as a negated "within range" so that NaN, which fails both comparisons, is
        // reported too. Settings are matched to their limits by index, so both lists must keep the
        // same order.
        if (!(p.settings[i] >= s.min && p.settings[i] <= s.max)) {
            add("setting-range", "EditorProblemSettingRange", "its {setting} is outside {min} to {max}",
                {{"setting", s.name}, {"min", Number(s.min)}, {"max", Number(s.max)}});
        }
    }
    const int n = static_cast<int>(p.points.size());
    if (n < info.minPoints || n > info.maxPoints) {
        add("points", "EditorProblemPoints", "it has {count} points, where {min} to {max} are needed",
            {{"count", std::to_string(n)},
             {"min", std::to_string(info.minPoints)},
             {"max", std::to_string(info.maxPoints)}});
    }
    // Stops at the first bad point, so a path gives one problem however many of its points are
    // off. With a piece at -4.7, a point 1 m lower is at -5.7: inside the frame and fine for a
    // rock, but in the floor for a mover.
    for (ov::Vec2 offset : p.points) {
        if (!std::isfinite(offset.x) || !std::isfinite(offset.y) ||
            !Inside(p.position + offset, -kFrameHalfWidth, kFrameHalfWidth, kFrameBottom, kFrameTop)) {
            add("outside", "EditorProblemPointOutside", "a point of its path or outline lies outside the section");
            break;
        }
        // A rock's outline may sink into the floor or the ceiling, but a mover on its path stands
        // at each point in turn, so a point must be where the piece itself could stand.
        if (p.kind != PieceKind::Rock &&
            !Inside(p.position + offset, MadeLevel::kMinX, MadeLevel::kMaxX, MadeLevel::kMinY, MadeLevel::kMaxY)) {
            add("path-in-wall", "EditorProblemPathInWall",
                "a point of its path goes into the floor, the ceiling or the wall at the end");
            break;
        }
    }
    if (p.kind == PieceKind::Wall) {
        const float hw = p.Setting("width") / 2, hh = p.Setting("height") / 2;
        if (p.position.x - hw < -kFrameHalfWidth || p.position.x + hw > kFrameHalfWidth ||
            p.position.y - hh < kFrameBottom || p.position.y + hh > kFrameTop) {
            add("outside", "EditorProblemReachesOutside", "it reaches outside the section");
        }
    }
    // An on time equal to the period is reported as well, since the beam would then have no gap.
    if (p.kind == PieceKind::LaserGate && !(p.Setting("on") < p.Setting("period"))) {
        add("laser-always-on", "EditorProblemLaserAlwaysOn",
            "its beam is on for its whole period, so it never lets anyone through");
    }
    if (p.kind == PieceKind::RotatingBar && p.Setting("turns") == 0) {
        add("setting-range", "EditorProblemDoesNotTurn", "it does not turn");
    }
}

}  // namespace

MadeProblem MadeProblem::Worded(int section, int piece, std::string rule, std::string key, std::string_view english,
                                Args args) {
    // The message must be filled before args is moved from. Braces guarantee this, as their items
    // are evaluated from left to right.
    MadeProblem p{section, piece, std::move(rule), EditorWords::Fill(english, args), std::move(key), std::move(args)};
    // A piece's problem follows its kind's name.
    if (!p.args.empty() && p.args.front().first == "piece") p.message = p.args.front().second + ": " + p.message;
    return p;
}

// Halves round away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
float Centimetres(double v) { return static_cast<float>(std::round(v * 100.0) / 100.0); }

MadeLevel MadeLevel::New(int world) {
    MadeLevel level;
    level.world = world;
    level.sections.resize(1);
    return level;
}

// The order of the list matters: level-wide problems come first, then sections and their pieces in
// turn, and LevelEditor tells the player the first new one.
std::vector<MadeProblem> MadeLevel::Problems() const {
    std::vector<MadeProblem> out;
    if (world < 1 || world > 4)
        out.push_back(MadeProblem::Worded(0, -1, "world", "EditorProblemWorld",
                                          "The world must be one of the four chapters' worlds."));
    if (sections.empty() || static_cast<int>(sections.size()) > kMaxSections) {
        out.push_back(MadeProblem::Worded(0, -1, "sections", "EditorProblemSections",
                                          "A level has 1 to {max} sections.", {{"max", std::to_string(kMaxSections)}}));
    }
    // The limit is in bytes, not characters: 48 bytes hold only 16 characters of three bytes each.
    if (name.size() > static_cast<size_t>(kMaxNameBytes) || !PrintableUtf8(name)) {
        out.push_back(MadeProblem::Worded(0, -1, "name", "EditorProblemName",
                                          "The name is too long or holds characters that cannot be shown."));
    }
    for (size_t s = 0; s < sections.size() && s < static_cast<size_t>(kMaxSections); ++s) {
        const MadeSection& section = sections[s];
        const int number = static_cast<int>(s) + 1;
        if (!(section.ringY >= kMinRingY && section.ringY <= kMaxRingY)) {
            out.push_back(MadeProblem::Worded(number, -1, "ring-height", "EditorProblemRingHeight",
                                              "The ring must stand between {min} and {max} m.",
                                              {{"min", Number(kMinRingY)}, {"max", Number(kMaxRingY)}}));
        }
        if (static_cast<int>(section.pieces.size()) > kMaxPiecesPerSection) {
            out.push_back(MadeProblem::Worded(number, -1, "too-many-pieces", "EditorProblemTooManyPieces",
                                              "A section holds at most {max} pieces.",
                                              {{"max", std::to_string(kMaxPiecesPerSection)}}));
            // The pieces of an overfull section are not looked at, which, with the cap on
            // sections, bounds the work on a huge level.
            continue;
        }
        for (size_t i = 0; i < section.pieces.size(); ++i) {
            PieceProblems(section.pieces[i], number, static_cast<int>(i), out);
        }
    }
    return out;
}

// Heights are compared exactly. Equal heights set through the editor match, because Centimetres
// rounds them to the same float.
bool operator==(const MadeSection& a, const MadeSection& b) { return a.ringY == b.ringY && a.pieces == b.pieces; }

bool operator==(const MadeLevel& a, const MadeLevel& b) {
    return a.name == b.name && a.world == b.world && a.sections == b.sections;
}
