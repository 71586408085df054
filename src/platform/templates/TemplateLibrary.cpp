/*
 * Turns a resource path into a live object tree: the path is checked and mapped to a file, the
 * text is parsed and compiled, the result goes into a cache, and a Build expands it into a
 * detached tree. Templates made from text enter the same cache without a file. Only a tree that
 * expanded and resolved its references without error is handed to the scene. The private steps
 * pass errors back as text, which Load, Instantiate and InstantiateScene log and Check returns.
 */
#include "templates/TemplateLibrary.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "data/BoundedFile.h"
#include "data/JsonText.h"
#include "scene/Scene.h"
#include "templates/TemplateBuild.h"
#include "templates/TemplateProgram.h"

// The library of templates: resource paths to files, the cache, loading and instantiating. How
// one template becomes objects is in TemplateProgram.cpp (compiled once a document) and
// TemplateBuild.cpp (one instantiation).

namespace ov {
namespace {

using Json = nlohmann::json;

// Judges whole segments, so "a..b" passes while "a/../b" fails at its second part and "a//b" at
// its empty one. The empty test comes first because front() and back() need a character.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (char ch : path)
        if (ch == '\\' || ch == '\0' || ch == ':' || static_cast<unsigned char>(ch) < 0x20) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

TemplateLibrary::TemplateLibrary(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}
TemplateLibrary::~TemplateLibrary() = default;

std::filesystem::path TemplateLibrary::ResolveFile(std::string_view resourcePath, std::string_view extension) const {
    if (!IsSafeResourcePath(resourcePath)) return {};
    // Appended as text rather than with replace_extension, so a dot in the name survives:
    // "ui/v1.2" gives "ui/v1.2.json".
    std::filesystem::path file = assetsDir_ / (std::string(resourcePath) + std::string(extension));
    // Symbolic links could still point outside; compare the real locations.
    std::error_code ec;
    const auto base = std::filesystem::weakly_canonical(assetsDir_, ec);
    const auto real = std::filesystem::weakly_canonical(file, ec);
    if (ec) return {};
    // Compares path components, not characters, so /game/assets2 does not pass for /game/assets.
    // Stopping before the end of base means the file lies outside it.
    auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (b != base.end()) return {};
    return file;
}

// ERROR is written only on failure. Failures are not cached, so a missing file is looked for again
// at the next call.
std::shared_ptr<const Template> TemplateLibrary::LoadQuiet(std::string_view resourcePath, std::string& error) {
    if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
    const std::filesystem::path file = ResolveFile(resourcePath, ".json");
    if (file.empty()) {
        error = "resource path \"" + std::string(resourcePath) + "\" is malformed or leaves the assets folder";
        return nullptr;
    }
    std::string text, why;
    if (!BoundedFile::Read(file, kMaxJsonFileBytes, text, why)) {
        error = "template \"" + std::string(resourcePath) + "\" " +
                (why == "cannot be read" ? "not found (" + file.string() + ")" : "(" + file.string() + ") " + why);
        return nullptr;
    }
    auto tpl = Compile(resourcePath, text, file.string(), error);
    if (tpl) cache_.emplace(std::string(resourcePath), tpl);
    return tpl;
}

bool TemplateLibrary::AddFromText(std::string_view resourcePath, std::string_view text, std::string& error) {
    auto tpl = Compile(resourcePath, text, "made in the game", error);
    if (!tpl) return false;
    // Replaces an existing entry, where the emplace in LoadQuiet only fills a gap. Text that does
    // not parse returns earlier and leaves the old entry in place.
    cache_.insert_or_assign(std::string(resourcePath), std::move(tpl));
    return true;
}

// Fails only on text that does not parse; a wrong key or component type is reported when an
// instance is built.
std::shared_ptr<const Template> TemplateLibrary::Compile(std::string_view resourcePath, std::string_view text,
                                                         const std::string& origin, std::string& error) {
    auto doc = std::make_shared<Json>();
    std::string why;
    if (!ParseJson(text, *doc, why)) {
        error = "template \"" + std::string(resourcePath) + "\" (" + origin + ") is " + why;
        return nullptr;
    }
    auto tpl = std::make_shared<Template>();
    tpl->path_ = std::string(resourcePath);
    tpl->document_ = std::move(doc);
    auto program = std::make_shared<Template::Program>();
    // The program keeps views and key pointers into the parsed document, so the template owns
    // both, and the document must not change from here on.
    program->Compile(JsonView(tpl->document_.get()), true, tpl->path_);
    tpl->program_ = std::move(program);
    return tpl;
}

std::shared_ptr<const Template> TemplateLibrary::Load(std::string_view resourcePath) {
    std::string error;
    auto tpl = LoadQuiet(resourcePath, error);
    if (!tpl) Log::Info(error);
    return tpl;
}

std::unique_ptr<GameObject> TemplateLibrary::BuildTree(const Template& tpl, Scene& scene, std::string& error) {
    Build build{*this, scene, {}, {}};
    auto tree = build.Expand(tpl);
    // A reference may name an object that comes later in the tree, so this has to follow Expand.
    // One failed reference discards the whole tree.
    if (tree && !build.ResolveDeferred(0)) tree.reset();
    if (!tree) error = build.ctx.Error();
    return tree;
}

GameObject* TemplateLibrary::Instantiate(const Template& tpl, Scene& scene, GameObject* parent) {
    std::string error;
    auto tree = BuildTree(tpl, scene, error);
    if (!tree) {
        Log::Info(error);
        return nullptr;
    }
    return scene.Attach(std::move(tree), parent);
}

GameObject* TemplateLibrary::Instantiate(std::string_view resourcePath, Scene& scene, GameObject* parent) {
    auto tpl = Load(resourcePath);
    return tpl ? Instantiate(*tpl, scene, parent) : nullptr;
}

bool TemplateLibrary::InstantiateScene(std::string_view resourcePath, Scene& scene) {
    auto tpl = Load(resourcePath);
    if (!tpl) return false;
    std::string error;
    auto tree = BuildTree(*tpl, scene, error);
    if (!tree) {
        Log::Info(error);
        return false;
    }
    scene.AttachChildrenAsRoots(std::move(tree));
    return true;
}

std::string TemplateLibrary::Check(std::string_view resourcePath, Scene& scene) {
    std::string error;
    auto tpl = LoadQuiet(resourcePath, error);
    if (!tpl) return error;
    // The tree is dropped at once. ERROR is still empty after a successful load and BuildTree
    // writes it only on failure, so it can be returned either way.
    BuildTree(*tpl, scene, error);
    return error;
}

}  // namespace ov
