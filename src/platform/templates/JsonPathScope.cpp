/*
 * Tracks where in a JSON document the loader is, as a linked list of scopes living on the stack.
 * Each scope puts itself on top of the context's list and its destructor puts the parent back, so
 * scopes must end in the reverse order of their creation, as locals do.
 */
#include "templates/JsonPathScope.h"

#include <vector>

#include "templates/LoadContext.h"

namespace ov {

JsonPathScope::JsonPathScope(LoadContext& ctx, std::string_view key)
    : ctx_(ctx), parent_(ctx.pathTop), key_(key), index_(0), isIndex_(false) {
    ctx.pathTop = this;
}

JsonPathScope::JsonPathScope(LoadContext& ctx, size_t index)
    : ctx_(ctx), parent_(ctx.pathTop), index_(index), isIndex_(true) {
    ctx.pathTop = this;
}

JsonPathScope::~JsonPathScope() { ctx_.pathTop = parent_; }

std::string JsonPathScope::PathOf(const JsonPathScope* innermost) {
    // The links run from the innermost step outwards, so the steps are collected first and written
    // in reverse.
    std::vector<const JsonPathScope*> steps;
    for (const JsonPathScope* s = innermost; s; s = s->parent_) steps.push_back(s);
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        out += '/';
        if ((*it)->isIndex_) {
            out += std::to_string((*it)->index_);
            continue;
        }
        // The key "Body/Eye" comes out as "Body~1Eye", still one step.
        for (char ch : (*it)->key_) {
            if (ch == '~') {
                out += "~0";
            } else if (ch == '/') {
                out += "~1";
            } else {
                out += ch;
            }
        }
    }
    return out;
}

}  // namespace ov
