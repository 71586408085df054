/*
 * Parses into a separate shared value and keeps it only on success, so failed text leaves value_
 * null.
 */
#include "data/JsonDocument.h"

#include <nlohmann/json.hpp>

#include "data/JsonText.h"

namespace ov {

JsonDocument JsonDocument::Parse(std::string_view text) {
    JsonDocument doc;
    auto value = std::make_shared<nlohmann::json>();
    if (ParseJson(text, *value, doc.error_)) doc.value_ = std::move(value);
    return doc;
}

}  // namespace ov
