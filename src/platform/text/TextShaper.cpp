/*
 * Cuts one line into runs, measures them with SDL_ttf and blends their glyphs onto a surface.
 * Shape resolves scripts, orders the runs visually and gives each a face, tag, position and width;
 * Draw later reads those fields back, so a line should be drawn by a shaper with the same size and
 * weight as the one that shaped it. Both go through Prepare, which sets up the shared font before
 * SDL_ttf uses it.
 */
#include "text/TextShaper.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace ov {
namespace {

/// The HarfBuzz script of a run. Runs made only of digits and punctuation get "Zyyy" so that
/// the Arabic shaper never sees them.
const char* ScriptTag(Script script, std::u32string_view text) {
    const auto strong = std::find_if(text.begin(), text.end(), [&](char32_t c) { return ScriptOf(c) == script; });
    if (strong == text.end()) return "Zyyy";
    switch (script) {
        case Script::Arabic: return "Arab";
        case Script::Han: return "Hani";
        case Script::Japanese: return "Kana";
        case Script::Hangul: return "Hang";
        case Script::Common: return "Zyyy";
        case Script::Latin: break;
    }
    // Greek and Cyrillic also arrive as Script::Latin; the first strong character alone picks the
    // tag for the whole run.
    if (*strong >= 0x370 && *strong <= 0x3FF) return "Grek";
    if (*strong >= 0x1F00 && *strong <= 0x1FFF) return "Grek";
    if (*strong >= 0x400 && *strong <= 0x52F) return "Cyrl";
    return "Latn";
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// Straight-alpha "over" of a glyph coverage mask (the alpha of an SDL_ttf blended surface)
/// tinted with one colour. SDL's own blit would leave premultiplied-looking dark fringes on a
/// transparent target.
void BlendMask(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, Color color) {
    const Uint32 sr = Channel(color.r), sg = Channel(color.g), sb = Channel(color.b), sa = Channel(color.a);
    if (sa == 0) return;
    // Clips the mask to the target: dx = -3 starts at mask column 3, and a mask wholly outside
    // leaves the loops nothing to do.
    const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
    const int x1 = std::min(src->w, dst->w - dx), y1 = std::min(src->h, dst->h - dy);
    for (int y = y0; y < y1; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond its pixels.
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y + dy) * dst->pitch);
        for (int x = x0; x < x1; ++x) {
            const Uint32 a = ((in[x] >> 24) * sa + 127) / 255;
            if (a == 0) continue;
            Uint32& p = out[x + dx];
            const Uint32 da = p >> 24;
            if (a == 255 || da == 0) {
                p = (a << 24) | (sr << 16) | (sg << 8) | sb;
                continue;
            }
            // out = src * a + dst * da * (1 - a), divided by the resulting alpha.
            const Uint32 keep = da * (255 - a);  // 0..65025
            // oa is at most 65025, so the sums in mix stay below 2^24 and fit 32 bits. White at a
            // = 128 over opaque black gives keep = 32385, oa = 65025 and a channel of 128.
            const Uint32 oa = a * 255 + keep;    // alpha * 255
            auto mix = [&](Uint32 s, Uint32 d) { return (s * a * 255 + d * keep + oa / 2) / oa; };
            p = ((oa / 255) << 24) | (mix(sr, (p >> 16) & 0xFF) << 16) | (mix(sg, (p >> 8) & 0xFF) << 8) |
                mix(sb, p & 0xFF);
        }
    }
}

}  // namespace

TextShaper::TextShaper(FontSet& fonts, Face cjk, bool bold, int size)
    : fonts_(fonts), cjk_(cjk), bold_(bold), size_(std::max(size, 1)) {}

TTF_Font* TextShaper::Prepare(const ShapedRun& run, int outline) {
    TTF_Font* font = fonts_.Get(run.face, bold_, size_, outline);
    if (!font) return nullptr;
    // Fonts are shared between runs: direction and script are set for every call.
    TTF_SetFontDirection(font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, run.scriptTag);
    return font;
}

ShapedLine TextShaper::Shape(std::u32string_view line, bool rtlParagraph) {
    ShapedLine out;
    out.text = std::u32string(line);
    out.rtlParagraph = rtlParagraph;
    std::vector<Script> scripts = ResolveScripts(line);
    // Must come before VisualRuns: a run gets its face from its script, so the runs have to be cut
    // by the replaced scripts.
    for (size_t i = 0; i < line.size(); ++i) scripts[i] = fonts_.DrawingScript(scripts[i], line[i], cjk_);
    int x = 0;
    for (const TextRun& r : VisualRuns(line, scripts, rtlParagraph)) {
        ShapedRun run;
        run.utf8 = EncodeUtf8(line.substr(r.begin, r.end - r.begin));
        run.script = r.script;
        run.face = FaceFor(r.script, cjk_);
        run.rtl = r.Rtl();
        run.x = x;
        run.scriptTag = ScriptTag(run.script, line.substr(r.begin, r.end - r.begin));
        int w = 0, h = 0;
        if (TTF_Font* font = Prepare(run)) {
            // A run that cannot be measured, or has no font, stays in the line with width 0; Draw
            // skips it.
            if (TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) w = 0;
        }
        run.width = w;
        x += w;
        out.runs.push_back(std::move(run));
    }
    out.width = x;
    return out;
}

LineMetrics TextShaper::Metrics(const std::vector<Face>& faces) {
    LineMetrics m;
    auto add = [&](Face face) {
        if (TTF_Font* font = fonts_.Get(face, bold_, size_)) {
            m.ascent = std::max(m.ascent, TTF_FontAscent(font));
            // SDL_ttf reports the descent as a negative number, LineMetrics holds it as positive.
            m.descent = std::max(m.descent, -TTF_FontDescent(font));
            m.lineSkip = std::max(m.lineSkip, TTF_FontLineSkip(font));
        }
    };
    if (faces.empty()) add(Face::Latin);
    for (Face f : faces) add(f);
    // Size 32 gives ascent 32, descent 8 and line skip 40.
    if (m.lineSkip == 0) m = {size_, size_ / 4, size_ + size_ / 4};  // nothing opened: keep layout sane
    return m;
}

void TextShaper::Draw(const ShapedLine& line, SDL_Surface* target, int x, int baseline, Color color, int outline) {
    // BlendMask reads and writes 32-bit pixels with alpha in the top byte, so other formats are
    // left untouched.
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    SDL_LockSurface(target);
    for (const ShapedRun& run : line.runs) {
        TTF_Font* plain = fonts_.Get(run.face, bold_, size_);
        if (!plain || run.width == 0) continue;
        // The ascent comes from the font without outline, so that outline and text share one
        // baseline.
        const int top = baseline - TTF_FontAscent(plain);
        TTF_Font* font = Prepare(run, outline);
        if (!font) continue;
        // Rendered in white because only the alpha is used; BlendMask supplies the colour.
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) continue;
        if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(glyphs);
            // The unconverted surface is already freed, so a failed conversion only skips this
            // run.
            glyphs = converted;
            if (!glyphs) continue;
        }
        SDL_LockSurface(glyphs);
        // An outlined glyph image has that many extra pixels on its left and top; moving it back
        // by them centres the outline on the plain glyphs.
        BlendMask(target, glyphs, x + run.x - outline, top - outline, color);
        SDL_UnlockSurface(glyphs);
        SDL_FreeSurface(glyphs);
    }
    SDL_UnlockSurface(target);
}

}  // namespace ov
