#pragma once
#include <cstddef>
#include <string>

namespace ov {

class LoadContext;

/// Adds one step to the JSON pointer of error messages while it lives ("Body/Eye" stays one step,
/// escaped as the pointer syntax wants). After a failure the path stays where the error is.
class JsonPathScope {
public:
    JsonPathScope(LoadContext& ctx, const std::string& step);
    ~JsonPathScope();
    JsonPathScope(const JsonPathScope&) = delete;
    JsonPathScope& operator=(const JsonPathScope&) = delete;

private:
    LoadContext& ctx_;
    size_t savedSize_;
};

}  // namespace ov
