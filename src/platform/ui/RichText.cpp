/*
 * Turns markup with bold and link tags into positioned text fragments that serve drawing, height
 * and clicks. Parse yields spans, and Relayout wraps them into lines in the element's own units.
 * Layout repeats that only when the width, markup, font size or spacing differ from the last run.
 * Draw scales the fragments to the screen, and OnPointerClick scales the pointer back. A
 * fragment's link number indexes links_, so both must come from the same Relayout.
 */
#include "ui/RichText.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <map>

#include "scene/GameObject.h"
#include "render/Painter.h"
#include "text/FontSet.h"
#include "text/ScriptRuns.h"
#include "text/TextShaper.h"
#include "text/TextStyle.h"
#include "ui/MeasureFonts.h"
#include "ui/RectTransform.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

// Cached by text, weight and size, since layout measures every word and drawing measures every
// fragment again.
float MeasureWidth(const std::string& text, bool bold, int size) {
    static std::map<std::tuple<std::string, bool, int>, float> cache;
    auto key = std::make_tuple(text, bold, size);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TextShaper shaper(MeasureFonts(), Face::Chinese, bold, size);
    const float w = static_cast<float>(shaper.Shape(DecodeUtf8(text), false).width);
    // Emptied as a whole past 4096 entries, which bounds memory; the widths are simply shaped
    // again when next asked for.
    if (cache.size() > 4096) cache.clear();
    cache.emplace(std::move(key), w);
    return w;
}

bool StartsWith(const std::string& s, size_t at, const char* prefix) { return s.compare(at, std::strlen(prefix), prefix) == 0; }

}  // namespace

// Links need pointer hits, so this starts out true; a template can still turn it off.
RichText::RichText() { raycastTarget = true; }

// A tag that does not fit the current state, such as a bold end with no bold open, stays in the
// text as written. LINKS is replaced, and each span's link is an index into it, or -1.
std::vector<RichText::Span> RichText::Parse(const std::string& markup, std::vector<std::string>& links) {
    std::vector<Span> spans;
    links.clear();
    bool bold = false;
    int link = -1;
    std::string cur;
    auto flush = [&] {
        // A span takes the bold and link state of this moment, so flush must run before either
        // changes. Empty runs make no span.
        if (!cur.empty()) spans.push_back(Span{cur, bold, link});
        cur.clear();
    };
    for (size_t i = 0; i < markup.size();) {
        if (markup[i] == '<') {
            if (StartsWith(markup, i, "<b>") && !bold) {
                flush();
                bold = true;
                i += 3;
                continue;
            }
            if (StartsWith(markup, i, "</b>") && bold) {
                flush();
                bold = false;
                i += 4;
                continue;
            }
            if (StartsWith(markup, i, "<a href=\"") && link < 0) {
                // 9 is the length of the opening tag up to and including its first quote.
                const size_t from = i + 9;
                const size_t quote = markup.find('"', from);
                // A link opens only if its address is closed properly and an end tag follows
                // somewhere; otherwise the characters are shown as plain text.
                if (quote != std::string::npos && quote + 1 < markup.size() && markup[quote + 1] == '>' &&
                    markup.find("</a>", quote) != std::string::npos) {
                    flush();
                    links.push_back(markup.substr(from, quote - from));
                    link = static_cast<int>(links.size()) - 1;
                    i = quote + 2;
                    continue;
                }
            }
            if (StartsWith(markup, i, "</a>") && link >= 0) {
                flush();
                link = -1;
                i += 4;
                continue;
            }
        }
        cur += markup[i++];
    }
    flush();
    return spans;
}

std::string RichText::PlainText() const {
    // A local list, so reading the plain text leaves links_ and the fragments that index it alone.
    std::vector<std::string> links;
    std::string out;
    for (const Span& s : Parse(markup, links)) out += s.text;
    return out;
}

const std::vector<std::string>& RichText::Links() {
    // Runs the layout first, because that is what fills links_.
    Layout();
    return links_;
}

void RichText::Relayout(float width) {
    laidMarkup_ = markup;
    laidWidth_ = width;
    laidSize_ = fontSize;
    laidSpacing_ = lineSpacing;
    fragments_.clear();
    const std::vector<Span> spans = Parse(markup, links_);
    // Rounded to keep lines on whole units: size 28 with spacing 1.3 gives 36.
    const float lineHeight = std::round(fontSize * lineSpacing);
    float x = 0, y = 0;
    bool lineEmpty = true;
    auto place = [&](const std::string& text, const Span& span, float w) {
        Fragment* last = fragments_.empty() ? nullptr : &fragments_.back();
        // Neighbouring words of one style join into a single fragment. This needs the same line,
        // weight and link, and a fragment that ends exactly at x.
        if (last && last->y == y && last->bold == span.bold && last->link == span.link && last->x + last->w == x) {
            last->text += text;
            last->w += w;
        } else {
            fragments_.push_back(Fragment{text, span.bold, span.link, x, y, w, lineHeight});
        }
        x += w;
        lineEmpty = false;
    };
    auto newLine = [&] {
        x = 0;
        y += lineHeight;
        lineEmpty = true;
    };
    for (const Span& span : spans) {
        size_t i = 0;
        while (i < span.text.size()) {
            const char c = span.text[i];
            if (c == '\n') {
                newLine();
                ++i;
                continue;
            }
            if (c == ' ') {
                // A blank at the start of a wrapped line is dropped, as a reader expects.
                if (!lineEmpty) place(" ", span, MeasureWidth(" ", span.bold, fontSize));
                ++i;
                continue;
            }
            const size_t end = span.text.find_first_of(" \n", i);
            const std::string word = span.text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            const float w = MeasureWidth(word, span.bold, fontSize);
            // With a width of 100, a word of 60, a blank of 5 and a word of 50 reach 115, so the
            // second word wraps to x = 0. A word wider than the whole line is not broken: on an
            // empty line it is placed as it is.
            if (!lineEmpty && x + w > width) {
                // The blank that led here belongs to the line that ends.
                if (!fragments_.empty() && fragments_.back().y == y && fragments_.back().text.ends_with(" ")) {
                    fragments_.back().text.pop_back();
                    fragments_.back().w -= MeasureWidth(" ", fragments_.back().bold, fontSize);
                    // A fragment that held only the blank is removed, so no empty one is drawn or
                    // hit.
                    if (fragments_.back().text.empty()) fragments_.pop_back();
                }
                newLine();
            }
            place(word, span, w);
            i += word.size();
        }
    }
    // Empty markup has no height, but blank lines count: a word followed by a line break is two
    // lines high.
    height_ = fragments_.empty() && spans.empty() ? 0 : y + lineHeight;
}

const std::vector<RichText::Fragment>& RichText::Layout() {
    // Without a RectTransform the width stays 0, which puts each word on its own line.
    float width = 0;
    if (const auto* rect = gameObject().GetComponent<RectTransform>()) width = rect->RectSize().x;
    if (width != laidWidth_ || markup != laidMarkup_ || fontSize != laidSize_ || lineSpacing != laidSpacing_)
        Relayout(width);
    return fragments_;
}

// Lays out for WIDTH in the same fields that Layout uses. If the element's real width differs, the
// next Layout call wraps again.
float RichText::PreferredHeight(float width) {
    if (width != laidWidth_ || markup != laidMarkup_ || fontSize != laidSize_ || lineSpacing != laidSpacing_)
        Relayout(width);
    return height_;
}

int RichText::LinkAt(Vec2 local) {
    // The right and bottom edges are excluded, so a point on the border of two adjoining fragments
    // belongs to just one. The first match wins.
    for (const Fragment& f : Layout())
        if (f.link >= 0 && local.x >= f.x && local.x < f.x + f.w && local.y >= f.y && local.y < f.y + f.h) return f.link;
    return -1;
}

void RichText::Draw(Painter& painter, const UIDrawContext& ctx) {
    const Rect box = ctx.geometry.ScreenRectUnrotated();
    const std::vector<Fragment>& fragments = Layout();
    // A layout 400 wide in a box of 600 gives 1.5, so a font size of 20 is drawn at 30.
    const float scale = laidWidth_ > 0 ? box.w / laidWidth_ : 1;
    const int drawnSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // Glyph widths do not scale exactly with the font size, so a fragment's place on its line
    // is measured at the size it is drawn at: scaled layout positions would let a long fragment
    // run into the blank before the next one.
    float lineX = 0;
    const Fragment* previous = nullptr;
    for (const Fragment& f : fragments) {
        // The same adjacency test as in Relayout. A fragment that continues a line starts where
        // the previous one ends at the drawn size; the first on a line takes its scaled layout
        // position.
        const bool continuesLine = previous && previous->y == f.y && previous->x + previous->w == f.x;
        lineX = continuesLine ? lineX + MeasureWidth(previous->text, previous->bold, drawnSize) : f.x * scale;
        previous = &f;
        const float drawnWidth = MeasureWidth(f.text, f.bold, drawnSize);
        TextStyle style;
        style.size = drawnSize;
        style.minSize = style.size;
        style.bold = f.bold;
        style.color = f.link >= 0 ? linkColor : EffectiveColor(1);
        style.align = TextAlign::MiddleLeft;
        style.overflow = TextOverflow::Overflow;
        // The 8 spare units widen only the text's box; the underline below keeps to the measured
        // width.
        const Rect r{box.x + lineX, box.y + f.y * scale, drawnWidth + 8 * scale, f.h * scale};
        painter.DrawText(f.text, style, r, ctx.alpha);
        if (f.link >= 0) {
            // Lies 0.55 of the font size under the middle of the line: at scale 1, size 20 and
            // line height 30, that is 26 below the line's top.
            const float underline = r.y + r.h * 0.5f + fontSize * 0.55f * scale;
            painter.DrawLine({r.x, underline}, {r.x + drawnWidth, underline}, linkColor, std::max(1.0f, 2 * scale));
        }
    }
}

void RichText::OnPointerClick(const PointerEventData& e) {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const Rect screen = rect->ScreenRect();
    const float width = rect->RectSize().x;
    const float scale = width > 0 ? screen.w / width : 1;
    // Undoes the scaling of Draw, since fragments are stored in unscaled units from the top left
    // corner.
    const int link = LinkAt({(e.position.x - screen.x) / scale, (e.position.y - screen.y) / scale});
    // LinkAt has just brought the layout up to date, so the index fits the current links_.
    if (link >= 0) onLinkClicked.Invoke(links_[static_cast<size_t>(link)]);
}

OV_REGISTER_COMPONENT(RichText, [](TypeBuilder<RichText>& t) {
    t.Field("markup", &RichText::markup)
        .Field("fontSize", &RichText::fontSize)
        .Field<Color>("color", &RichText::color)
        .Field("linkColor", &RichText::linkColor)
        .Field("lineSpacing", &RichText::lineSpacing)
        .Field<bool>("raycastTarget", &RichText::raycastTarget);
});

}  // namespace ov
