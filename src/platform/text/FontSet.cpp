/*
 * Chooses font faces for text and hands out open SDL_ttf fonts. A script and a CJK face lead to a
 * Face, Resolve ties that face and weight to font bytes in memory, and Get opens a size and
 * outline from those bytes and keeps it in a small cache. The coverage queries go through the same
 * cache, so they too can open a font and push out an older one.
 */
#include "text/FontSet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "base/Log.h"

namespace ov {
namespace {

constexpr int kProbeSize = 32;  // size a face is opened at when only its coverage is asked

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Controls, the soft hyphen, zero-width and direction marks, variation selectors and the byte
// order mark draw nothing, so a font without them lacks nothing visible.
bool IsInvisible(char32_t c) {
    return c < 0x20 || c == 0x7F || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

}  // namespace

Face CjkFaceFor(std::string_view language, std::u32string_view text) {
    const std::string lang = Lower(language);
    if (StartsWith(lang, "japanese") || lang == "ja" || StartsWith(lang, "ja-")) return Face::Japanese;
    if (StartsWith(lang, "korean") || lang == "ko" || StartsWith(lang, "ko-")) return Face::Korean;
    // Tested before the general Chinese prefixes, which would also match "zh-tw" and
    // "chinesetraditional" and give Face::Chinese.
    if (lang == "chinesetraditional" || lang == "zh-tw" || lang == "zh-hk" || lang == "zh-hant" ||
        lang == "traditional chinese") {
        return Face::ChineseTraditional;
    }
    if (StartsWith(lang, "chinese") || lang == "zh" || StartsWith(lang, "zh-")) return Face::Chinese;
    bool kana = false;
    // With no language match the text decides. One Hangul character settles it at once, even after
    // kana; kana counts only once the whole text is scanned. Han alone, or no CJK at all, gives
    // Chinese.
    for (char32_t c : text) {
        const Script s = ScriptOf(c);
        if (s == Script::Hangul) return Face::Korean;
        kana = kana || s == Script::Japanese;
    }
    return kana ? Face::Japanese : Face::Chinese;
}

Face FaceFor(Script script, Face cjk) {
    switch (script) {
        case Script::Arabic: return Face::Arabic;
        case Script::Han:
        case Script::Japanese:
        case Script::Hangul: return cjk;
        case Script::Latin:
        case Script::Common: break;
    }
    return Face::Latin;
}

FontSet::FontSet(std::filesystem::path fontDir) : dir_(std::move(fontDir)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Warning(std::string("Text: SDL_ttf did not start (") + TTF_GetError() + "); no text is drawn");
}

FontSet::~FontSet() {
    // Fonts must close before TTF_Quit, and while files_ still holds the bytes they read from.
    for (Instance& i : instances_) TTF_CloseFont(i.font);
    if (ttfReady_) TTF_Quit();
}

std::filesystem::path FontSet::FileOf(Face face, bool bold) const {
    switch (face) {
        case Face::Latin:
            return dir_ / (bold ? "truetype/noto/NotoSans-Bold.ttf" : "truetype/noto/NotoSans-Regular.ttf");
        case Face::Arabic:
            return dir_ / (bold ? "truetype/noto/NotoSansArabic-Bold.ttf" : "truetype/noto/NotoSansArabic-Regular.ttf");
        default:
            return dir_ / (bold ? "opentype/noto/NotoSansCJK-Bold.ttc" : "opentype/noto/NotoSansCJK-Regular.ttc");
    }
}

// The returned pointer stays valid when files_ grows, because each buffer sits behind its own
// unique_ptr. An unreadable, empty or partly read file gives null and is not remembered.
const std::vector<char>* FontSet::Load(const std::filesystem::path& file) {
    for (const auto& [path, data] : files_) {
        if (path == file) return data.get();
    }
    // Fonts are read into memory once: every size of a face is then opened without file reads.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    auto data = std::make_unique<std::vector<char>>();
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        data->resize(static_cast<size_t>(size));
        if (SDL_RWread(rw, data->data(), 1, data->size()) != data->size()) data->clear();
    }
    SDL_RWclose(rw);
    if (data->empty()) return nullptr;
    files_.emplace_back(file, std::move(data));
    return files_.back().second.get();
}

const FontSet::Source& FontSet::Resolve(Face face, bool bold) {
    Source& src = sources_[static_cast<int>(face)][bold ? 1 : 0];
    if (src.tried || !ttfReady_) return src;
    // Set before the outcome is known, so a face that fails is neither probed nor logged again;
    // its data simply stays null.
    src.tried = true;
    // Faces of the CJK collection, in the order the Debian package ships them.
    if (face == Face::Korean) src.index = 1;
    if (face == Face::Chinese) src.index = 2;
    if (face == Face::ChineseTraditional) src.index = 3;

    auto opens = [&](const std::vector<char>* data, long index) {
        if (!data) return false;
        // The argument 1 hands the SDL_RWops to SDL_ttf, which frees it; the bytes remain owned by
        // files_.
        TTF_Font* probe = TTF_OpenFontIndexRW(SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())), 1,
                                              kProbeSize, index);
        if (probe) TTF_CloseFont(probe);
        return probe != nullptr;
    };
    const std::filesystem::path file = FileOf(face, bold);
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(file, ec);
    if (exists && opens(Load(file), src.index)) {
        src.data = Load(file);
        return src;
    }
    // The error text is taken before the fallback is probed, since that may overwrite it.
    const std::string why = exists ? std::string(" cannot be opened (") + TTF_GetError() + ")" : " is missing";
    const std::filesystem::path fallback = dir_ / "truetype/dejavu/DejaVuSans.ttf";
    // The collection index does not apply to the fallback: Korean, for example, goes from 1 back
    // to 0.
    src.index = 0;
    if (std::filesystem::is_regular_file(fallback, ec) && opens(Load(fallback), 0)) {
        src.data = Load(fallback);
        src.synthesizeBold = bold;
        Log::Warning("Text: font file " + file.string() + why + "; drawing with " + fallback.string());
    } else if (!noFallbackLogged_) {
        // Said once: every other face that fails afterwards fails for the same reason.
        noFallbackLogged_ = true;
        Log::Warning("Text: font file " + file.string() + why + " and so is the fallback " + fallback.string() +
                     "; text needing a missing face is not drawn");
    }
    return src;
}

TTF_Font* FontSet::Get(Face face, bool bold, int size, int outline) {
    // Clamped before the search, so sizes 0 and 1 share one cached font.
    size = std::max(size, 1);
    outline = std::max(outline, 0);
    ++clock_;
    for (Instance& i : instances_) {
        if (i.face == face && i.bold == bold && i.size == size && i.outline == outline) {
            i.lastUse = clock_;
            return i.font;
        }
    }
    const Source& src = Resolve(face, bold);
    if (!src.data) return nullptr;
    TTF_Font* font = TTF_OpenFontIndexRW(SDL_RWFromConstMem(src.data->data(), static_cast<int>(src.data->size())),
                                         1, size, src.index);
    if (!font) return nullptr;
    // The fallback is a single file for both weights, so its bold is produced by style.
    if (src.synthesizeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // Opening a size runs the font's hinting setup and empties its glyph cache, so sizes in use
    // stay open; the least recently used goes once there are many.
    constexpr size_t kMaxInstances = 32;
    // With 32 fonts open, the next new one closes the font with the lowest lastUse. A pointer from
    // Get can therefore be closed by a later Get and must not be kept across calls.
    if (instances_.size() >= kMaxInstances) {
        auto oldest = std::min_element(instances_.begin(), instances_.end(),
                                       [](const Instance& a, const Instance& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        instances_.erase(oldest);
    }
    instances_.push_back({face, bold, size, outline, font, clock_});
    return font;
}

bool FontSet::Covers(Face face, char32_t cp) {
    // Coverage is asked of the regular weight only. A face that cannot be opened covers nothing.
    TTF_Font* font = Get(face, false, kProbeSize);
    return font && TTF_GlyphIsProvided32(font, cp) != 0;
}

Script FontSet::DrawingScript(Script resolved, char32_t cp, Face cjk) {
    if (Covers(FaceFor(resolved, cjk), cp)) return resolved;
    // Scripts that lead to the face already tried are skipped: Common starts at Latin, so Han is
    // tried next, then Arabic. If none has the glyph the script is returned unchanged, and
    // MissingGlyphs then finds it uncovered.
    for (Script s : {Script::Latin, Script::Han, Script::Arabic}) {
        if (FaceFor(s, cjk) != FaceFor(resolved, cjk) && Covers(FaceFor(s, cjk), cp)) return s;
    }
    return resolved;
}

std::vector<char32_t> FontSet::MissingGlyphs(std::string_view utf8, std::string_view language) {
    const std::u32string text = DecodeUtf8(utf8);
    const Face cjk = CjkFaceFor(language, text);
    const std::vector<Script> scripts = ResolveScripts(text);
    std::vector<char32_t> missing;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        // A character already listed is skipped, so each appears once, in order of first
        // appearance.
        if (IsInvisible(cp) || std::find(missing.begin(), missing.end(), cp) != missing.end()) continue;
        if (!Covers(FaceFor(DrawingScript(scripts[i], cp, cjk), cjk), cp)) missing.push_back(cp);
    }
    return missing;
}

}  // namespace ov
