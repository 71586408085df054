#pragma once
// Parsed JSON text that owns its values, for code outside the engine layer that reads JSON
// (stored records, driver answers in tests) through JsonView.
#include <memory>
#include <string>
#include <string_view>

#include "data/JsonView.h"

namespace ov {

class JsonDocument {
public:
    /// Parses TEXT. Bad text gives an invalid document whose Error() says where it broke.
    static JsonDocument Parse(std::string_view text);

    bool IsValid() const { return value_ != nullptr; }
    /// The top value; an invalid view when the text did not parse. Valid while the document is.
    JsonView Root() const { return JsonView(value_.get()); }
    const std::string& Error() const { return error_; }

private:
    std::shared_ptr<const void> value_;
    std::string error_;
};

}  // namespace ov
