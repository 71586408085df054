// The editor's refusals in the player's language: each problem's phrase says in English what its
// message says, every language fills in its values, and sentences the editor writes in English
// (its commands', a code's, the leaderboard service's) come out in the language shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "editor/EditorWords.h"
#include "editor/LevelEditor.h"
#include "editor/MadeLevelCheck.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelPublish.h"
#include "editor/MadeLevelSolver.h"
#include "text/Localization.h"

namespace {

// Compares the editor's problems and refusals with the phrases of the game's language tables.
// Levels broken on purpose give problems that carry a rule, a phrase key, named values and an
// English message; the phrase filled with the values must give the message, and the message as
// plain text must be told the same way as the problem itself. All tests share this one set of
// tables, built at the first call, and the language chosen on it stays chosen. That is why each
// test ends by selecting English again.
ov::Localization& Tables() {
    static ov::Localization loc(std::string(ORVANTIS_SOURCE_ASSETS) + "/Localization");
    return loc;
}

/// Levels that break every rule the editor words itself, one or more a level.
std::vector<MadeProblem> EveryProblem() {
    std::vector<MadeProblem> all;
    auto add = [&all](const std::vector<MadeProblem>& some) { all.insert(all.end(), some.begin(), some.end()); };
    // The fields of this level are written directly, because the editor's commands refuse values
    // such as a ring too high or a piece outside its section, and these problems would not come
    // up.
    MadeLevel bad = MadeLevel::New(7);
    bad.name = std::string(60, 'x');
    bad.sections[0].ringY = 3;
    MadePiece saw = MadePiece::Make(PieceKind::Saw, {20, 0});
    saw.settings[0] = 9;  // its size
    MadePiece bar = MadePiece::Make(PieceKind::RotatingBar, {0, 0});
    // The last setting is found through the kind's own list, so the index follows if the list
    // grows.
    bar.settings[MadePiece::Info(PieceKind::RotatingBar).settings.size() - 1] = 0;
    MadePiece rock = MadePiece::Make(PieceKind::Rock, {0, 0});
    // A rock needs 3 to 8 points, so one is too few.
    rock.points.resize(1);
    MadePiece lost = MadePiece::Make(PieceKind::Wall, {0, 0});
    // A NaN compares false with every number, so a plain test against the section's bounds can let
    // it through. It has a rule of its own, not-a-number.
    lost.position.x = std::numeric_limits<float>::quiet_NaN();
    bad.sections[0].pieces = {saw, bar, rock, lost, MadePiece::Make(PieceKind::Wall, {10.9f, 0})};
    add(bad.Problems());
    // Twelve sections pass the limit of 10, so the level is asked for its problems a second time.
    bad.sections.resize(12);
    add(bad.Problems());
    MadeLevel crowded = MadeLevel::New(1);
    crowded.sections[0].pieces.resize(MadeLevel::kMaxPiecesPerSection + 1, MadePiece::Make(PieceKind::Wall, {0, 0}));
    add(crowded.Problems());

    // This level goes through the editor, because its pieces stand where they may be built and
    // break the fairness rules alone. Place numbers the pieces of a section from 0 in the order
    // they are put down, which the SetSetting calls below rely on.
    LevelEditor unfair(MadeLevel::New(2));
    unfair.Place(1, PieceKind::Wall, {-6, 0});          // reached at once
    unfair.Place(1, PieceKind::Wall, {9, 0});           // in the way to the door
    unfair.Place(1, PieceKind::LaserGate, {2, -0.8f});  // open too briefly
    // Piece 2 is the laser gate, the third one placed. With its on time 0.2 below its period it is
    // off for 0.2 in each cycle, whatever period the kind starts with.
    unfair.SetSetting(1, 2, "on", unfair.Level().sections[0].pieces[2].Setting("period") - 0.2f);
    unfair.Place(1, PieceKind::Wall, {0, 0});
    unfair.SetSetting(1, 3, "height", 7.8f);  // no way through
    unfair.AddSection();
    unfair.Place(2, PieceKind::Wall, {9, 0});  // in the way to the ring
    add(MadeLevelCheck::Problems(unfair.Level()));

    MadeLevel nowhere = MadeLevel::New(9);
    MadeLevelSolver solver(nowhere);
    solver.Finish();
    // The no-way problem comes from neither of the two checks above; it is made from a level and
    // its solver, so it is added separately.
    all.push_back(MadeLevelPublish::NoWay(nowhere, solver));
    return all;
}

TEST(EditorWordsTest, EachProblemsEnglishPhraseIsItsMessage) {
    ov::Localization& loc = Tables();
    const std::vector<MadeProblem> problems = EveryProblem();
    std::vector<std::string> rules;
    for (const MadeProblem& p : problems) rules.push_back(p.rule);
    // Without this list a fixture that stopped breaking its rule would go unnoticed, since the
    // loop below looks just at the problems it is given.
    for (const char* rule :
         {"world", "name", "ring-height", "outside", "setting-range", "points", "not-a-number", "sections",
          "too-many-pieces", "reading-time", "door-clear", "ring-clear", "laser-off-time", "way-through", "no-way"})
        EXPECT_NE(std::find(rules.begin(), rules.end(), rule), rules.end()) << rule << " is not among the fixtures";
    for (const MadeProblem& p : problems) {
        SCOPED_TRACE(p.rule + ": " + p.message);
        ASSERT_TRUE(loc.HasPhrase(p.key)) << p.key;
        // A problem about a piece has the piece's name as its first value, and its message starts
        // with that name and a colon, which the phrase in the tables leaves out. "MovingBlock: it
        // stands outside the section" is the name, ": " and the phrase.
        const bool ofPiece = !p.args.empty() && p.args.front().first == "piece";
        EXPECT_EQ(
            (ofPiece ? p.args.front().second + ": " : "") + EditorWords::Fill(loc.RawText("English", p.key), p.args),
            p.message);
        // The sentence alone says the same: it is how a refusal that comes as text is read.
        for (std::string_view language : GameDefine::LanguageArr) {
            loc.SetLanguage(language);
            // Told with a text has to find the phrase and its values in the English sentence
            // again; told with the problem it has both at hand. Equal results show that nothing is
            // lost on the way through text.
            EXPECT_EQ(EditorWords::Told(p.message, &loc), EditorWords::Told(p, &loc)) << language;
        }
        loc.SetLanguage("English");
    }
}

TEST(EditorWordsTest, EveryLanguageFillsInTheValues) {
    ov::Localization& loc = Tables();
    for (std::string_view language : GameDefine::LanguageArr) {
        loc.SetLanguage(language);
        for (const MadeProblem& p : EveryProblem()) {
            const std::string told = EditorWords::Told(p, &loc);
            // A brace left in the result is a placeholder that no value filled.
            EXPECT_EQ(told.find('{'), std::string::npos) << language << " " << p.key << ": " << told;
            // The pair is taken by copy, so changing the decimal mark below leaves the problem's
            // own values alone.
            for (auto [name, value] : p.args) {
                // Values such as a piece's or a setting's name are words with translations of
                // their own, Saw being Säge in German, so their English form need not appear in
                // the sentence.
                if (name != "piece" && name != "against" && name != "setting" && name != "error") {
                    // "4.2" as the language writes it.
                    if (const size_t point = value.find('.'); point != std::string::npos)
                        value.replace(point, 1, loc.RawText(language, "EditorDecimalSeparator"));
                    EXPECT_NE(told.find(value), std::string::npos) << language << " " << p.key << " lacks " << value;
                }
            }
            // English is left out because there the phrase and the message are meant to agree.
            if (language != "English") {
                EXPECT_NE(told, p.message) << language << " " << p.key;
            }
        }
    }
    loc.SetLanguage("English");
}

TEST(EditorWordsTest, ARefusalReadsInTheLanguageShown) {
    ov::Localization& loc = Tables();
    MadeLevel big = MadeLevel::New(1);
    big.sections[0].pieces.push_back(MadePiece::Make(PieceKind::Saw, {4, 0}));
    big.sections[0].pieces[0].settings[0] = 5;
    // Exactly one problem makes sure that front() below is the one about the saw's size, 5 where 2
    // is the most.
    ASSERT_EQ(big.Problems().size(), 1u);
    const std::string tooBig = big.Problems().front().message;
    LevelEditor editor(MadeLevel::New(1));
    ASSERT_GE(editor.Place(1, PieceKind::Saw, {4, 0}), 0);
    ASSERT_TRUE(editor.Undo());
    // The first Undo takes back the saw; this one finds nothing left, and its refusal stays in the
    // editor for the German check at the end.
    ASSERT_FALSE(editor.Undo());
    std::string error;
    // The text has ORV1 but not the dash that follows it in a real code. The decoder's own
    // sentence is kept in error and used in the French row.
    ASSERT_FALSE(MadeLevelCode::Decode("ORV1 this is no level", error));
    struct Case {
        const char* language;
        std::string english;
        const char* told;
    };
    // The rows differ in shape: a piece's name in front, a plain command refusal, a number inside
    // the sentence, a problem wrapped in another sentence with its section behind, a decoder's
    // error, and a text that passes through unchanged.
    const Case cases[] = {
        {"German", tooBig, "Säge: Größe liegt nicht zwischen 0,4 und 2"},
        {"Russian", "There is nothing to undo.", "Отменять нечего."},
        {"Japanese", "Wall: it is reached less than a second after the section comes up; keep it right of -4.5 m",
         "壁：セクション開始から1秒以内に届きます。-4.5mより右に置いてください"},
        {"Arabic", "This level cannot be played: Rock: it has 1 points, where 3 to 8 are needed (section 2)",
         "لا يمكن لعب هذا المستوى: صخرة: له 1 نقاط، والمطلوب من 3 إلى 8 (المقطع 2)"},
        {"French", error, "Ce code vient d'une autre version du jeu."},
        // Not the editor's: shown as written.
        {"Korean", "a phrase the tables do not hold", "a phrase the tables do not hold"},
    };
    for (const Case& c : cases) {
        loc.SetLanguage(c.language);
        EXPECT_EQ(EditorWords::Told(c.english, &loc), c.told) << c.language << ": " << c.english;
    }
    loc.SetLanguage("German");
    EXPECT_EQ(EditorWords::Told(editor.LastRefusal(), &loc), "Es gibt nichts rückgängig zu machen.");
    loc.SetLanguage("English");
}

TEST(EditorWordsTest, AServiceRefusalNamingARuleIsTold) {
    ov::Localization& loc = Tables();
    loc.SetLanguage("Spanish");
    struct Case {
        std::string reason;  // as the leaderboard service words it
        std::string told;
    };
    // In the first row the rule's name and the piece number are dropped, and the sentence after
    // the colon is told with its section in brackets. The second is told with 4.2 written 4,2. The
    // last two, an unknown rule and a refusal of another kind, come back word for word.
    const Case cases[] = {
        {"the level breaks the fairness rule ring-clear (section 2, piece 1): Wall: it stands in the way to the ring",
         "Muro: bloquea el camino al anillo [sección 2]"},
        {"the solver found no way to the door: the furthest try ended in section 3 at 4.2 m across, against the "
         "section's frame",
         "El solucionador no halló camino a la puerta: el intento más lejano acabó en la sección 3 a 4,2 m, contra el "
         "marco"},
        {"the level breaks the fairness rule brand-new (section 1): a rule the game does not know yet",
         "the level breaks the fairness rule brand-new (section 1): a rule the game does not know yet"},
        {"the creator's flight was not confirmed: it ended early",
         "the creator's flight was not confirmed: it ended early"},
    };
    for (const Case& c : cases) EXPECT_EQ(EditorWords::ServiceReason(c.reason, &loc), c.told) << c.reason;
    loc.SetLanguage("English");
}

}  // namespace
