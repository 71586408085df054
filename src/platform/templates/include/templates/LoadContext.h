#pragma once
// State of one template instantiation: where in which file the loader is (for error messages),
// and the references that can only be resolved once the whole tree exists.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace ov {

class GameObject;
class JsonPathScope;
class JsonView;

class LoadContext {
public:
    /// Resolves PATH (names joined by "/", relative to the root of the template being read; ""
    /// is the root itself) once the tree is complete, and hands the object (or null) to SET.
    /// SET returns false when the target does not fit (for example lacks the component).
    void DeferObjectRef(std::string path, std::function<bool(GameObject*)> set);

    /// Records an error at the current position; the instantiation then fails.
    void Fail(const std::string& message);
    /// Records an error at a position noted earlier (a reference resolved after the tree).
    void FailAt(const std::string& atFile, const std::string& atJsonPath, const std::string& message);
    /// The JSON pointer of the value being read; built on demand, for messages.
    std::string JsonPath() const;
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

    // Used by the loader.
    struct Deferred {
        GameObject* root;
        std::string path;
        std::string file;
        std::string jsonPath;
        std::function<bool(GameObject*)> set;
    };
    std::string file;           // resource path of the template being read
    const JsonPathScope* pathTop = nullptr;  // innermost step of the value being read
    GameObject* root = nullptr; // root of the template being read
    std::vector<Deferred> deferred;

private:
    bool failed_ = false;
    std::string error_;
};

/// Fails with "unknown key" unless V holds only ALLOWED keys; WHAT names the value ("a state").
bool RequireOnlyKeys(JsonView v, std::initializer_list<const char*> allowed, LoadContext& ctx, const char* what);

}  // namespace ov
