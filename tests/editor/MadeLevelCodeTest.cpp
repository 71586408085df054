// Share codes: a level comes back from its code exactly, and a code from anywhere that is
// damaged, hostile or describes a level the editor could not have made is refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MadeLevelFixture.h"
#include "editor/MadeLevelCode.h"

namespace {

// Takes levels to share codes and back. The fixture level, which holds as many pieces as there are
// kinds, must come back equal and give the same code again. The refusals come in two sorts: texts
// that are no intact code, and codes properly made from levels that break a rule, which Encode
// writes without complaint and Decode has to turn down with a reason.
TEST(MadeLevelCodeTest, ALevelComesBackFromItsCodeExactly) {
    const MadeLevel level = ov::test::EveryPiece();
    ASSERT_TRUE(level.Problems().empty());
    size_t kinds = 0;
    for (const MadeSection& s : level.sections) kinds += s.pieces.size();
    ASSERT_EQ(kinds, static_cast<size_t>(kPieceKindCount)) << "the fixture lost a piece to a refused command";

    const std::string code = MadeLevelCode::Encode(level);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(code.rfind("ORV1-", 0), 0u);
    EXPECT_LT(code.size(), 1000u) << "a code is meant to be pasted";
    std::string error;
    // Spaces and line ends around a pasted code are ignored.
    const auto back = MadeLevelCode::Decode("  " + code + "\n", error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, level);
    EXPECT_EQ(MadeLevelCode::Encode(*back), code);
}

/// The code of LEVEL as it stands, problems and all.
std::string CodeOf(MadeLevel level) { return MadeLevelCode::Encode(level); }

TEST(MadeLevelCodeTest, DamagedAndHostileCodesAreRefusedWithAReason) {
    const std::string good = MadeLevelCode::Encode(ov::test::EveryPiece());
    std::string flipped = good;
    // An A becomes B and anything else becomes A, so the character differs whatever the code holds
    // there, while the length stays the same.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';

    MadeLevel outside = ov::test::EveryPiece();
    outside.sections[0].pieces[0].position = {40, 0};
    MadeLevel tooMany = ov::test::EveryPiece();
    tooMany.sections.resize(MadeLevel::kMaxSections + 1);
    MadeLevel crowded = ov::test::EveryPiece();
    // The section is filled up with copies of its first piece to one more than the limit of 40.
    crowded.sections[0].pieces.resize(MadeLevel::kMaxPiecesPerSection + 1, crowded.sections[0].pieces[0]);
    MadeLevel badSetting = ov::test::EveryPiece();
    badSetting.sections[1].pieces[1].settings[0] = 500;  // a laser gate 500 m long
    MadeLevel noWorld = ov::test::EveryPiece();
    noWorld.world = 9;
    MadeLevel farPath = ov::test::EveryPiece();
    farPath.sections[1].pieces[0].points.push_back({0, 300});
    MadeLevel alwaysOn = ov::test::EveryPiece();
    // The beam stays on for 5 in a period of 2, so it has no time off.
    alwaysOn.sections[1].pieces[1].SetSetting("on", 5);
    alwaysOn.sections[1].pieces[1].SetSetting("period", 2);

    struct Case {
        const char* what;
        std::string code;
        const char* says;
    };
    // The codes made by CodeOf are whole, so they get past the test for damage and are refused for
    // what the level holds. The huge paste is too long by the five characters of "ORV1-" in front
    // of the full limit.
    const std::vector<Case> cases = {
        {"nothing", "", "not a level code"},
        {"another text", "hello there", "not a level code"},
        {"a code of a later version", "ORV2-AAAA", "another version"},
        {"a character changed", flipped, "damaged"},
        {"a code cut short", good.substr(0, good.size() - 7), "damaged"},
        {"letters outside the code's alphabet", "ORV1-!!!!****", "damaged"},
        {"a huge paste", "ORV1-" + std::string(MadeLevelCode::kMaxCodeBytes, 'A'), "too long"},
        {"a piece outside its section", CodeOf(outside), "outside the section"},
        {"eleven sections", CodeOf(tooMany), "1 to 10 sections"},
        {"a crowded section", CodeOf(crowded), "at most 40 pieces"},
        {"a setting out of range", CodeOf(badSetting), "length is outside"},
        {"a world that does not exist", CodeOf(noWorld), "world"},
        {"a path leaving the section", CodeOf(farPath), "outside the section"},
        {"a laser that never opens", CodeOf(alwaysOn), "never lets anyone through"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MadeLevelCode::Decode(c.code, error).has_value()) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
