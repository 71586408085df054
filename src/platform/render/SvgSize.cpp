#include "render/SvgSize.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace ov {
namespace {

/// A number at the start of TEXT, and the unit after it ("" or "px" only: the rasteriser
/// converts other units at its own resolution, which is left to it).
std::optional<float> PixelLength(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t j = i;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.')) ++j;
    if (j == i) return std::nullopt;
    float v = 0;
    try {
        v = std::stof(std::string(text.substr(i, j - i)));
    } catch (...) {
        return std::nullopt;
    }
    std::string_view unit = text.substr(j);
    while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
    if (!unit.empty() && unit != "px") return std::nullopt;
    if (!(v > 0)) return std::nullopt;
    return v;
}

/// The value of attribute NAME inside the tag text TAG, or none.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t k = at + name.size();
        while (k < tag.size() && std::isspace(static_cast<unsigned char>(tag[k]))) ++k;
        if (starts && k < tag.size() && tag[k] == '=') {
            ++k;
            while (k < tag.size() && std::isspace(static_cast<unsigned char>(tag[k]))) ++k;
            if (k < tag.size() && (tag[k] == '"' || tag[k] == '\'')) {
                const size_t close = tag.find(tag[k], k + 1);
                if (close == std::string_view::npos) return std::nullopt;
                return tag.substr(k + 1, close - k - 1);
            }
        }
        at += name.size();
    }
    return std::nullopt;
}

/// Where the root element's tag starts ("<svg" followed by a blank or its end, not "<svgx").
size_t SvgTagStart(std::string_view doc) {
    size_t open = doc.find("<svg");
    while (open != std::string_view::npos && open + 4 < doc.size() &&
           !std::isspace(static_cast<unsigned char>(doc[open + 4])) && doc[open + 4] != '>')
        open = doc.find("<svg", open + 4);
    return open;
}

}  // namespace

std::optional<Vec2> SvgSize::Declared(std::string_view doc) {
    const size_t open = SvgTagStart(doc);
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = doc.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = doc.substr(open, close - open);
    auto width = Attribute(tag, "width"), height = Attribute(tag, "height");
    if (width && height) {
        const auto w = PixelLength(*width), h = PixelLength(*height);
        // The rasteriser takes whole pixels of the declared size, as here.
        if (w && h && *w >= 1 && *h >= 1) return Vec2{std::floor(*w), std::floor(*h)};
        return std::nullopt;  // other units or a broken value: let the rasteriser say
    }
    if (width || height) return std::nullopt;
    if (auto box = Attribute(tag, "viewBox")) {
        std::string text(*box);
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream in(text);
        float x = 0, y = 0, w = 0, h = 0;
        if (in >> x >> y >> w >> h && w >= 1 && h >= 1) return Vec2{std::floor(w), std::floor(h)};
    }
    return std::nullopt;
}

std::optional<Vec2> SvgSize::Largest(std::string_view doc) {
    const size_t open = SvgTagStart(doc);
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = doc.find('>', open);
    const std::string_view tag =
        doc.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open);
    // Each length as the rasteriser may take it: any number form, in its unit at 96 pixels an
    // inch (a font's em taken as 16 pixels, a share of the view as nothing more than the view);
    // a viewBox's lengths are pixels.
    auto longest = [](std::optional<std::string_view> text) -> double {
        if (!text) return 0;
        const std::string value(*text);  // whole: leading zeros are no reason to stop reading
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        std::string_view unit(end);
        while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.front()))) unit.remove_prefix(1);
        const double scale = unit.rfind("in", 0) == 0                               ? 96
                             : unit.rfind("cm", 0) == 0                             ? 96 / 2.54
                             : unit.rfind("mm", 0) == 0                             ? 96 / 25.4
                             : unit.rfind("pc", 0) == 0                             ? 16
                             : unit.rfind("pt", 0) == 0                             ? 96 / 72.0
                             : unit.rfind("em", 0) == 0 || unit.rfind("ex", 0) == 0 ? 16
                             : unit.rfind("%", 0) == 0                              ? 0
                                                                                    : 1;
        return std::isfinite(v) ? std::fabs(v) * scale : HUGE_VAL;
    };
    double w = longest(Attribute(tag, "width")), h = longest(Attribute(tag, "height"));
    if (auto box = Attribute(tag, "viewBox")) {
        std::string text(*box);
        std::replace(text.begin(), text.end(), ',', ' ');
        const char* p = text.c_str();
        double v[4] = {0, 0, 0, 0};
        for (double& x : v) {
            char* end = nullptr;
            x = std::strtod(p, &end);
            if (end == p) break;
            p = end;
        }
        w = std::max(w, std::isfinite(v[2]) ? std::fabs(v[2]) : HUGE_VAL);
        h = std::max(h, std::isfinite(v[3]) ? std::fabs(v[3]) : HUGE_VAL);
    }
    constexpr double kMost = std::numeric_limits<float>::max();
    return Vec2{static_cast<float>(std::min(w, kMost)), static_cast<float>(std::min(h, kMost))};
}

}  // namespace ov
