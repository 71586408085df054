/*
 * Keeps the error state and the queue of unresolved references of one template build. Readers
 * report failures here and return false; the message gets the file and the JSON pointer current at
 * that moment.
 */
#include "templates/LoadContext.h"

#include "data/JsonView.h"
#include "templates/JsonPathScope.h"

namespace ov {

void LoadContext::DeferObjectRef(std::string path, std::function<bool(GameObject*)> set) {
    // Root, file and pointer are copied now, because by the time the reference is resolved the
    // scopes are gone and the loader may be in another file.
    deferred.push_back(Deferred{root, std::move(path), file, JsonPath(), std::move(set)});
}

bool RequireOnlyKeys(JsonView v, std::initializer_list<const char*> allowed, LoadContext& ctx, const char* what) {
    for (const std::string& key : v.Keys()) {
        bool known = false;
        // Linear search is enough for these short lists; the first unknown key ends the check.
        for (const char* k : allowed) known = known || key == k;
        if (known) continue;
        std::string names;
        for (const char* k : allowed) names += std::string(names.empty() ? "" : ", ") + k;
        ctx.Fail("unknown key \"" + key + "\" in " + what + " (it takes " + names + ")");
        return false;
    }
    return true;
}

std::string LoadContext::JsonPath() const { return JsonPathScope::PathOf(pathTop); }

void LoadContext::Fail(const std::string& message) { FailAt(file, JsonPath(), message); }

void LoadContext::FailAt(const std::string& atFile, const std::string& atJsonPath, const std::string& message) {
    if (failed_) return;  // the first error is the one worth reading
    failed_ = true;
    error_ = "template \"" + atFile + "\" at " + (atJsonPath.empty() ? "/" : atJsonPath) + ": " + message;
}

}  // namespace ov
