#include "templates/JsonPathScope.h"

#include "templates/LoadContext.h"

namespace ov {

JsonPathScope::JsonPathScope(LoadContext& ctx, const std::string& step)
    : ctx_(ctx), savedSize_(ctx.jsonPath.size()) {
    ctx.jsonPath += '/';
    for (char ch : step) {
        if (ch == '~') {
            ctx.jsonPath += "~0";
        } else if (ch == '/') {
            ctx.jsonPath += "~1";
        } else {
            ctx.jsonPath += ch;
        }
    }
}

JsonPathScope::~JsonPathScope() {
    if (!ctx_.Failed()) ctx_.jsonPath.resize(savedSize_);
}

}  // namespace ov
