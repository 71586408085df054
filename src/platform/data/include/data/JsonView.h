#pragma once
// A read-only view of one JSON value. It lets field codecs outside the engine layer walk template
// data without seeing the JSON library.
#include <cstddef>
#include <string>
#include <vector>

namespace ov {

class JsonView {
public:
    JsonView() = default;
    /// Wraps a value of the JSON library; only the engine layer makes these.
    explicit JsonView(const void* value) : value_(value) {}

    bool IsValid() const { return value_ != nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool AsBool() const;
    double AsNumber() const;
    long long AsInteger() const;
    std::string AsString() const;

    size_t Size() const;
    JsonView At(size_t index) const;
    /// A member of an object, or an invalid view.
    JsonView Get(const char* key) const;
    /// The member names of an object in stored order (sorted), or nothing.
    std::vector<std::string> Keys() const;
    /// A short description of the value for error messages ("a string \"fast\"").
    std::string Describe() const;
    /// The value as JSON text.
    std::string Dump() const;

    const void* Raw() const { return value_; }

private:
    const void* value_ = nullptr;
};

/// JSON text of a string, quoted and escaped.
std::string JsonQuote(const std::string& text);

}  // namespace ov
