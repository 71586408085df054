#pragma once
// The Noto faces the text engine draws with, opened on first use.
//
// Latin (with Greek and Cyrillic) comes from NotoSans, Arabic from NotoSansArabic, Chinese,
// Japanese and Korean from one face each of the NotoSansCJK collection. A face whose file is
// missing or broken is replaced by DejaVuSans, with one log line naming the file; when DejaVuSans
// is missing too, one line says so and those faces draw nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <string_view>
#include <vector>

#include "text/ScriptRuns.h"

typedef struct _TTF_Font TTF_Font;

namespace ov {

enum class Face : uint8_t { Latin, Arabic, Japanese, Korean, Chinese, ChineseTraditional };
inline constexpr int kFaceCount = 6;

/// The CJK face for a language hint ("Japanese", "Korean", "Chinese", "ChineseTraditional",
/// or ja, ko, zh, zh-TW); without a known hint Hangul in the text picks Korean, kana Japanese,
/// anything else Chinese.
Face CjkFaceFor(std::string_view language, std::u32string_view text);

/// The face that draws a script; Common text is drawn with the Latin face.
Face FaceFor(Script script, Face cjk);

class FontSet {
public:
    explicit FontSet(std::filesystem::path fontDir = "/usr/share/fonts");
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// The face at a pixel size, with glyphs grown by `outline` pixels; null when neither its
    /// file nor DejaVuSans opens. A few dozen sizes stay open, so the pointer is only good until
    /// the next calls of Get open other sizes: use it right away.
    TTF_Font* Get(Face face, bool bold, int size, int outline = 0);

    /// True when the face (or what replaced it) has a glyph for cp.
    bool Covers(Face face, char32_t cp);

    /// The script whose face draws cp: `resolved` when its face has the glyph, else the first of
    /// Latin, CJK and Arabic that has it, else `resolved` (the glyph will be missing).
    Script DrawingScript(Script resolved, char32_t cp, Face cjk);

    /// Code points of the text that the face chosen for them cannot draw, each once, in order of
    /// first appearance. Control and invisible formatting characters are never reported.
    std::vector<char32_t> MissingGlyphs(std::string_view utf8, std::string_view language);

    /// Where the face's file is expected.
    std::filesystem::path FileOf(Face face, bool bold) const;

private:
    /// Which file a face ended up with; decided (and logged) once.
    struct Source {
        bool tried = false;
        const std::vector<char>* data = nullptr;  // null: nothing to draw with
        long index = 0;
        bool synthesizeBold = false;
    };
    struct Instance {
        Face face;
        bool bold;
        int size, outline;
        TTF_Font* font;
        uint64_t lastUse;
    };
    const Source& Resolve(Face face, bool bold);
    const std::vector<char>* Load(const std::filesystem::path& file);

    std::filesystem::path dir_;
    bool ttfReady_ = false;
    bool noFallbackLogged_ = false;
    Source sources_[kFaceCount][2];
    std::vector<std::pair<std::filesystem::path, std::unique_ptr<std::vector<char>>>> files_;
    std::vector<Instance> instances_;
    uint64_t clock_ = 0;
};

}  // namespace ov
