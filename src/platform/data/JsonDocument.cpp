#include "data/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace ov {

JsonDocument JsonDocument::Parse(std::string_view text) {
    JsonDocument doc;
    try {
        doc.value_ = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        doc.error_ = e.what();
    }
    return doc;
}

}  // namespace ov
