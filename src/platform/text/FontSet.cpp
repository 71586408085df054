#include "platform/text/FontSet.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Log.h"

namespace ov {
namespace {

constexpr int kProbeSize = 32;  // size a face is opened at when only its coverage is asked

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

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
    if (lang == "chinesetraditional" || lang == "zh-tw" || lang == "zh-hk" || lang == "zh-hant" ||
        lang == "traditional chinese") {
        return Face::ChineseTraditional;
    }
    if (StartsWith(lang, "chinese") || lang == "zh" || StartsWith(lang, "zh-")) return Face::Chinese;
    bool kana = false;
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
    for (auto& weights : slots_) {
        for (Slot& slot : weights) {
            if (slot.font) TTF_CloseFont(slot.font);
        }
    }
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

FontSet::Slot& FontSet::Open(Face face, bool bold) {
    Slot& slot = slots_[static_cast<int>(face)][bold ? 1 : 0];
    if (slot.tried || !ttfReady_) return slot;
    slot.tried = true;
    slot.size = kProbeSize;
    // Faces of the CJK collection, in the order the Debian package ships them.
    long index = 0;
    if (face == Face::Korean) index = 1;
    if (face == Face::Chinese) index = 2;
    if (face == Face::ChineseTraditional) index = 3;

    const std::filesystem::path file = FileOf(face, bold);
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(file, ec);
    if (exists) slot.font = TTF_OpenFontIndex(file.c_str(), kProbeSize, index);
    if (slot.font) return slot;

    const std::string why = exists ? std::string(" cannot be opened (") + TTF_GetError() + ")" : " is missing";
    const std::filesystem::path fallback = dir_ / "truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::is_regular_file(fallback, ec)) slot.font = TTF_OpenFont(fallback.c_str(), kProbeSize);
    if (slot.font) {
        if (bold) TTF_SetFontStyle(slot.font, TTF_STYLE_BOLD);
        Log::Warning("Text: font file " + file.string() + why + "; drawing with " + fallback.string());
    } else if (!noFallbackLogged_) {
        // Said once: every other face that fails afterwards fails for the same reason.
        noFallbackLogged_ = true;
        Log::Warning("Text: font file " + file.string() + why + " and so is the fallback " + fallback.string() +
                     "; text needing a missing face is not drawn");
    }
    return slot;
}

TTF_Font* FontSet::Get(Face face, bool bold, int size) {
    Slot& slot = Open(face, bold);
    if (!slot.font) return nullptr;
    size = std::max(size, 1);
    if (slot.size != size && TTF_SetFontSize(slot.font, size) == 0) slot.size = size;
    return slot.font;
}

bool FontSet::Covers(Face face, char32_t cp) {
    Slot& slot = Open(face, false);
    return slot.font && TTF_GlyphIsProvided32(slot.font, cp) != 0;
}

Script FontSet::DrawingScript(Script resolved, char32_t cp, Face cjk) {
    if (Covers(FaceFor(resolved, cjk), cp)) return resolved;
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
        if (IsInvisible(cp) || std::find(missing.begin(), missing.end(), cp) != missing.end()) continue;
        if (!Covers(FaceFor(DrawingScript(scripts[i], cp, cjk), cjk), cp)) missing.push_back(cp);
    }
    return missing;
}

}  // namespace ov
