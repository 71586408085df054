#pragma once
// Templates: object trees stored as JSON under assets/, found by resource path without extension
// ("Prefabs/UI/UIMain" is assets/Prefabs/UI/UIMain.json). The format is in docs/templates.md.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ov {

class GameObject;
class Scene;

/// A parsed template file; instantiate it through the library.
class Template {
public:
    const std::string& Path() const { return path_; }

private:
    friend class TemplateLibrary;
    struct Program;
    std::string path_;
    std::shared_ptr<const void> document_;
    /// The document compiled once into a flat list of nodes (types and fields looked up, keys
    /// checked); nodes that need the general reader (instances, anything malformed) say so.
    std::shared_ptr<const Program> program_;
};

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path assetsDir);
    ~TemplateLibrary();

    /// The parsed template, or null with one log line (missing, not JSON, outside assets/).
    std::shared_ptr<const Template> Load(std::string_view resourcePath);
    /// A live instance under PARENT (null: a scene root), keeping the template's own local
    /// placement and root name; or null with one log line naming the file and the JSON path.
    GameObject* Instantiate(const Template& tpl, Scene& scene, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view resourcePath, Scene& scene, GameObject* parent = nullptr);
    /// Loads a scene file: a template whose root only groups the scene's root objects. They all
    /// join the scene before any of their creation handlers runs. False with one log line on error.
    bool InstantiateScene(std::string_view resourcePath, Scene& scene);
    /// Builds the template without putting it in the scene: the error text, or empty when sound.
    std::string Check(std::string_view resourcePath, Scene& scene);

    /// The file of a resource path with EXTENSION (".json", ".png"), or empty when the path is
    /// malformed or would leave the assets folder.
    std::filesystem::path ResolveFile(std::string_view resourcePath, std::string_view extension) const;
    const std::filesystem::path& AssetsDir() const { return assetsDir_; }
    void ClearCache() { cache_.clear(); }
    /// Drops the parsed template of RESOURCEPATH (a file's is read again at its next use; one
    /// added from text is gone). Those who hold it keep it.
    void Forget(std::string_view resourcePath) {
        if (auto it = cache_.find(resourcePath); it != cache_.end()) cache_.erase(it);
    }
    /// Makes TEXT the template of RESOURCEPATH until the cache is cleared (a level made in the
    /// game, which never lives in assets/), replacing any of that path; false with ERROR when the
    /// text is not JSON. Instantiating it reports problems as for a file.
    bool AddFromText(std::string_view resourcePath, std::string_view text, std::string& error);

private:
    struct Build;
    std::shared_ptr<const Template> LoadQuiet(std::string_view resourcePath, std::string& error);
    std::shared_ptr<const Template> Compile(std::string_view resourcePath, std::string_view text,
                                            const std::string& origin, std::string& error);
    std::unique_ptr<GameObject> BuildTree(const Template& tpl, Scene& scene, std::string& error);

    std::filesystem::path assetsDir_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache_;
};

}  // namespace ov
