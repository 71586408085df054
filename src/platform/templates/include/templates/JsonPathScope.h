#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ov {

class LoadContext;

/// One step of the JSON pointer of error messages while it lives: a key ("Body/Eye" stays one
/// step, escaped as the pointer syntax wants) or an array index. Nothing is written down until a
/// message needs the path, so reading a sound template builds no strings for it. A key must
/// outlive the scope (keys of the document being read do).
class JsonPathScope {
public:
    JsonPathScope(LoadContext& ctx, std::string_view key);
    JsonPathScope(LoadContext& ctx, const char* key) : JsonPathScope(ctx, std::string_view(key)) {}
    JsonPathScope(LoadContext& ctx, const std::string& key) : JsonPathScope(ctx, std::string_view(key)) {}
    JsonPathScope(LoadContext& ctx, std::string&& key) = delete;  // would not live long enough
    JsonPathScope(LoadContext& ctx, size_t index);
    ~JsonPathScope();
    JsonPathScope(const JsonPathScope&) = delete;
    JsonPathScope& operator=(const JsonPathScope&) = delete;

    /// The pointer of the innermost scope ("/children/0/name"), or "" outside every scope.
    static std::string PathOf(const JsonPathScope* innermost);

private:
    LoadContext& ctx_;
    const JsonPathScope* parent_;
    std::string_view key_;
    size_t index_;
    bool isIndex_;
};

}  // namespace ov
