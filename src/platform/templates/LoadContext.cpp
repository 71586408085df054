#include "templates/LoadContext.h"

#include "data/JsonView.h"

namespace ov {

void LoadContext::DeferObjectRef(std::string path, std::function<bool(GameObject*)> set) {
    deferred.push_back(Deferred{root, std::move(path), file, jsonPath, std::move(set)});
}

bool RequireOnlyKeys(JsonView v, std::initializer_list<const char*> allowed, LoadContext& ctx, const char* what) {
    for (const std::string& key : v.Keys()) {
        bool known = false;
        for (const char* k : allowed) known = known || key == k;
        if (known) continue;
        std::string names;
        for (const char* k : allowed) names += std::string(names.empty() ? "" : ", ") + k;
        ctx.Fail("unknown key \"" + key + "\" in " + what + " (it takes " + names + ")");
        return false;
    }
    return true;
}

void LoadContext::Fail(const std::string& message) {
    if (failed_) return;  // the first error is the one worth reading
    failed_ = true;
    error_ = "template \"" + file + "\" at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message;
}

}  // namespace ov
