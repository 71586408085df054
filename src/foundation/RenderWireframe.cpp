#include "foundation/RenderWireframe.h"

#include <cerrno>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/Engine.h"
#include "base/Log.h"
#include "render/Camera.h"
#include "render/LineDrawer.h"
#include "templates/TypeRegistry.h"

namespace {

// Blanks the number rules of the format skip around a token (a carriage return left at a line's
// end among them).
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// A 32-bit float by invariant rules: optional sign, digits with a point, optional exponent.
bool ParseFloat(std::string_view token, float& out) {
    std::string_view s = TrimWhite(token);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and a second sign; a mesh has no use for them.
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) return false;
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

// A 32-bit integer by invariant rules: optional sign, digits.
bool ParseInt(std::string_view token, int32_t& out) {
    std::string_view s = TrimWhite(token);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return false;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Every pair of blanks becomes one, left to right, without looking again at what it wrote.
std::string CollapsePairs(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    return out;
}

std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == by) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

size_t CountCharacters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

std::string Quoted(std::string_view token) {
    std::string t(token.substr(0, 24));
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return "\"" + t + (token.size() > 24 ? "...\"" : "\"");
}

}  // namespace

bool RenderWireframe::InitMesh(const std::string& _objData, std::string* error) {
    ov::Log::Info("获取模型数据成功！大小：" + std::to_string(CountCharacters(_objData)));
    _vertexArrayList.clear();
    _facesVertNormUV.clear();
    m_lineVertices.clear();
    auto fail = [&](size_t line, const std::string& why) {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        return false;
    };

    // Runs of up to four blanks count as one; a fifth leaves an empty token.
    const std::string text = CollapsePairs(CollapsePairs(_objData));
    std::vector<size_t> indexLines;  // the line of each index, for the error message
    const std::vector<std::string_view> lines = Split(text, '\n');
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string_view> tokens = Split(lines[n], ' ');
        if (tokens[0] == "v") {
            if (tokens.size() < 4) return fail(n + 1, "a vertex needs three coordinates");
            ov::Vec3 p;
            float* xyz[] = {&p.x, &p.y, &p.z};
            for (size_t k = 0; k < 3; ++k)
                if (!ParseFloat(tokens[k + 1], *xyz[k])) return fail(n + 1, Quoted(tokens[k + 1]) + " is not a number");
            _vertexArrayList.push_back(p);
        } else if (tokens[0] == "f") {
            for (size_t k = 1; k < tokens.size(); ++k) {
                int32_t index = 0;
                if (!ParseInt(tokens[k], index)) return fail(n + 1, Quoted(tokens[k]) + " is not a vertex number");
                // One-based in the text; 0 or a negative number falls outside below.
                _facesVertNormUV.push_back(index == std::numeric_limits<int32_t>::min() ? index : index - 1);
                indexLines.push_back(n + 1);
            }
        }
    }
    // Resolved once every line is read, so faces may come before their vertices.
    for (size_t i = 0; i < _facesVertNormUV.size(); ++i) {
        const int32_t index = _facesVertNormUV[i];
        if (index < 0 || static_cast<size_t>(index) >= _vertexArrayList.size())
            return fail(indexLines[i], "vertex " + std::to_string(int64_t(index) + 1) + " is not among the " +
                                           std::to_string(_vertexArrayList.size()) + " vertices");
        m_lineVertices.push_back(_vertexArrayList[index]);
    }
    return true;
}

namespace {
ov::Renderer* RunningRenderer() {
    ov::Engine* engine = ov::Engine::Current();
    return engine ? engine->Find<ov::Renderer>() : nullptr;
}
}  // namespace

void RenderWireframe::OnEnable() {
    // Without a renderer there is no end of frame to draw at, and nothing is drawn.
    ov::Renderer* renderer = RunningRenderer();
    if (!renderer || drawer_ != 0) return;
    drawer_ = renderer->AddEndOfFrameDrawer(
        this, [this](ov::LineDrawer& lines) { OnCameraRender(lines, lines.Cameras()); });
}

void RenderWireframe::OnDisable() {
    if (drawer_ == 0) return;
    if (ov::Renderer* renderer = RunningRenderer()) renderer->RemoveEndOfFrameDrawer(drawer_);
    drawer_ = 0;
}

void RenderWireframe::OnCameraRender(ov::LineDrawer& context, const std::vector<ov::Camera*>& cameras) {
    for (ov::Camera* camera : cameras) {
        if (!camera || !camera->SeesLayer(gameObject().layer)) continue;
        context.SetCamera(camera);
        DrawLines(context);
    }
}

void RenderWireframe::DrawLines(ov::LineDrawer& lines) {
    if (m_lineVertices.empty()) return;
    lines.SetColor({1, 1, 1, 1});
    if (const ov::LineMaterial* material = m_LineMaterial.Get()) material->SetPass(0, lines);
    lines.SetTransform(&gameObject());
    // Left-over corners of a last, incomplete triangle are not drawn.
    const size_t triangles = m_lineVertices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        const ov::Vec3 &a = m_lineVertices[3 * t], &b = m_lineVertices[3 * t + 1], &c = m_lineVertices[3 * t + 2];
        lines.Line(a, b);
        lines.Line(b, c);
        lines.Line(c, a);
    }
}

OV_REGISTER_COMPONENT(RenderWireframe, [](ov::TypeBuilder<RenderWireframe>& t) {
    t.Field("m_LineMaterial", &RenderWireframe::m_LineMaterial)
        .Field("m_lineVertices", &RenderWireframe::m_lineVertices)
        .Field("_vertexArrayList", &RenderWireframe::_vertexArrayList)
        .Field("_facesVertNormUV", &RenderWireframe::_facesVertNormUV);
});
