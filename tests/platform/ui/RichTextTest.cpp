// Rich text: the <b> and <a href> markup cut into runs (broken tags shown as written), wrapping
// inside the rectangle's width, the link under a point, and fragments placed at the size drawn.
#include "platform/ui/UITestSupport.h"
#include "text/FontSet.h"
#include "text/ScriptRuns.h"
#include "text/TextShaper.h"
#include "ui/RichText.h"

namespace ov::test {
namespace {

// A plain copy of a parsed span that can be compared as a whole. link is an index into the list of
// link targets, or -1 for text outside a link.
struct StyledRun {
    std::string text;
    bool bold;
    int link;
    bool operator==(const StyledRun&) const = default;
};

// Parse fills links through the reference, so the caller can compare the targets along with the
// runs.
std::vector<StyledRun> Runs(const std::string& markup, std::vector<std::string>& links) {
    std::vector<StyledRun> out;
    for (const RichText::Span& s : RichText::Parse(markup, links)) out.push_back({s.text, s.bold, s.link});
    return out;
}

TEST(RichTextParse, MarkupBecomesStyledRunsAndBrokenTagsStayAsWritten) {
    struct Case {
        const char* markup;
        std::vector<StyledRun> runs;
        std::vector<std::string> links;
    };
    // Links are numbered in the order of their anchors, so u1 is 0 and u2 is 1. Bold and link
    // combine in one run, and markup left as written adds no target to the list.
    const Case cases[] = {
        {"plain", {{"plain", false, -1}}, {}},
        {"a <b>bold</b> word", {{"a ", false, -1}, {"bold", true, -1}, {" word", false, -1}}, {}},
        {"see <a href=\"https://x.example\">this</a>.", {{"see ", false, -1}, {"this", false, 0}, {".", false, -1}},
         {"https://x.example"}},
        {"<a href=\"u1\">A</a> and <a href=\"u2\">B</a>", {{"A", false, 0}, {" and ", false, -1}, {"B", false, 1}},
         {"u1", "u2"}},
        {"<b>bold <a href=\"u\">link</a></b>", {{"bold ", true, -1}, {"link", true, 0}}, {"u"}},
        // Left as written: an anchor that never closes, an unknown tag, a stray closing tag.
        {"<a href=\"u\">open", {{"<a href=\"u\">open", false, -1}}, {}},
        {"<i>x</i>", {{"<i>x</i>", false, -1}}, {}},
        {"x</b>y", {{"x</b>y", false, -1}}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        // A new list for each case, so that targets from an earlier case cannot shift the numbers.
        std::vector<std::string> links;
        EXPECT_EQ(Runs(c.markup, links), c.runs) << c.markup;
        EXPECT_EQ(links, c.links) << c.markup;
    }
}

class RichTextTest : public UIFixture {
protected:
    // Builds a new canvas on each call with one text of the given width on it. The scene owns the
    // objects, so the returned pointer must not be deleted.
    RichText* Make(const std::string& markup, float width) {
        GameObject* canvas = scene().CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        CanvasScaler* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = 1;
        GameObject* o = MakeRect("Text", canvas, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {width, 300});
        RichText* text = o->AddComponent<RichText>();
        text->markup = markup;
        text->fontSize = 24;
        return text;
    }
};

TEST_F(RichTextTest, WrapsAtBlanksWithinItsWidthAndKeepsTheTextWhole) {
    const std::string words = "one two three four five six seven eight nine ten eleven twelve <b>thirteen</b>";
    RichText* text = Make(words, 200);
    const auto& fragments = text->Layout();
    std::string joined;
    // No line has this y, so the first fragment opens the first line.
    float lastY = -1;
    int lines = 0;
    for (const auto& f : fragments) {
        // Half a unit is allowed for rounding of the glyph widths.
        EXPECT_LE(f.x + f.w, 200.5f) << f.text;
        // A change of y is what marks a new line, so fragments on one line must share exactly the
        // same y and come in reading order.
        if (f.y != lastY) {
            lines++;
            // The blank at a wrap belongs to no fragment, so it is put back here. Blanks inside a
            // line are part of the fragments, and without this the joined text would miss one for
            // each wrap.
            if (!joined.empty()) joined += " ";
            lastY = f.y;
        }
        joined += f.text;
    }
    EXPECT_GE(lines, 3);
    EXPECT_EQ(joined, text->PlainText());
    EXPECT_TRUE(fragments.back().bold);
    // A line is 24 * 1.25 = 30 high, so the height is 30 times the number of lines counted above.
    EXPECT_FLOAT_EQ(text->PreferredHeight(200), lines * std::round(24 * 1.25f));
    EXPECT_LT(text->PreferredHeight(2000), text->PreferredHeight(200)) << "a wider box needs fewer lines";
}

TEST_F(RichTextTest, AClickOnALinkNamesItsTargetAndElsewhereNothing) {
    RichText* text = Make("Read the <a href=\"https://x.example/p\">policy</a> now.", 600);
    std::vector<std::string> clicked;
    text->onLinkClicked.AddListener([&](const std::string& href) { clicked.push_back(href); });
    // Used after the loop has ended, which holds only while Layout returns a reference to
    // fragments the text stores and does not rebuild them.
    const RichText::Fragment* link = nullptr;
    for (const auto& f : text->Layout())
        if (f.link == 0) link = &f;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(text->LinkAt({link->x + link->w / 2, link->y + link->h / 2}), 0);
    // One unit from the left edge, on the same line as the link but over the word before it.
    EXPECT_EQ(text->LinkAt({1, link->y + link->h / 2}), -1);
    // LinkAt takes points relative to the text's rectangle, while Tap takes screen points, so the
    // rectangle's corner is added for the taps.
    const Rect r = text->gameObject().GetComponent<RectTransform>()->ScreenRect();
    Tap({r.x + link->x + link->w / 2, r.y + link->y + link->h / 2});
    Tap({r.x + 2, r.y + link->y + link->h / 2});
    // Exactly one entry: the tap on the link names its target, and the tap beside it adds nothing.
    EXPECT_EQ(clicked, std::vector<std::string>{"https://x.example/p"});
}

// Glyph widths do not grow exactly with the font size: on a phone's screen, fragments placed at
// their scaled layout positions ran into the blank before a link ("policies:AdMob").
TEST_F(RichTextTest, OnALargerScreenEachFragmentStartsWhereTheOneBeforeItEndsAsDrawn) {
    // Larger than the 1280 by 720 the canvas refers to, so the text is drawn at another size than
    // the one it is laid out at.
    Screen::SetSize(2340, 1080);
    Make("You can review their policies: <a href=\"https://x.example/a\">AdMob</a> and more, "
         "read our <b>Privacy Policy</b> to see how.",
         1100);
    RecordingPainter p;
    ui().Draw(p);
    const auto texts = p.Of("text");
    ASSERT_GE(texts.size(), 4u);
    FontSet fonts;
    int checked = 0;
    for (size_t i = 1; i < texts.size(); ++i) {
        const auto& before = texts[i - 1];
        // Only neighbors on one line are compared, as the first fragment of a new line starts
        // again at the left.
        if (before.rect.y != texts[i].rect.y) continue;
        // Built from the weight and size the painter was given, so the width is measured as drawn
        // and not scaled up from the layout.
        TextShaper shaper(fonts, Face::Chinese, before.style.bold, before.style.size);
        const float drawnWidth = static_cast<float>(shaper.Shape(DecodeUtf8(before.what), false).width);
        EXPECT_NEAR(texts[i].rect.x, before.rect.x + drawnWidth, 0.01f) << before.what << " | " << texts[i].what;
        ++checked;
    }
    // Keeps the test from passing when too few neighbors share a line to prove anything.
    EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace ov::test
