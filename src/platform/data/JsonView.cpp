/*
 * Reads a JSON value through an untyped pointer that J casts back to the library's type. The Is
 * methods are false on an invalid view, and the typed reads and lookups test them first, so a
 * wrong type gives a default or an invalid view instead of an exception. Views from At and Get
 * point into the parent's value and own nothing, so that value must outlive them.
 */
#include "data/JsonView.h"

#include <nlohmann/json.hpp>

#include "data/JsonText.h"

namespace ov {
namespace {
using Json = nlohmann::json;
// The pointer must be non-null and come from an nlohmann::json; nothing here can check that.
const Json& J(const void* p) { return *static_cast<const Json*>(p); }
}  // namespace

bool JsonView::IsNull() const { return value_ && J(value_).is_null(); }
bool JsonView::IsBool() const { return value_ && J(value_).is_boolean(); }
bool JsonView::IsNumber() const { return value_ && J(value_).is_number(); }
bool JsonView::IsInteger() const { return value_ && J(value_).is_number_integer(); }
bool JsonView::IsString() const { return value_ && J(value_).is_string(); }
bool JsonView::IsArray() const { return value_ && J(value_).is_array(); }
bool JsonView::IsObject() const { return value_ && J(value_).is_object(); }

bool JsonView::AsBool() const { return IsBool() && J(value_).get<bool>(); }
double JsonView::AsNumber() const { return IsNumber() ? J(value_).get<double>() : 0.0; }
// The text 3.0 parses as floating point, so this gives 0 for it while AsNumber gives 3.
long long JsonView::AsInteger() const { return IsInteger() ? J(value_).get<long long>() : 0; }
std::string JsonView::AsString() const { return IsString() ? J(value_).get<std::string>() : std::string(); }

size_t JsonView::Size() const { return (IsArray() || IsObject()) ? J(value_).size() : 0; }

JsonView JsonView::At(size_t index) const {
    // The library does not check the index on a const array, so it is checked here.
    if (!IsArray() || index >= J(value_).size()) return JsonView();
    return JsonView(&J(value_)[index]);
}

JsonView JsonView::Get(const char* key) const {
    if (!IsObject()) return JsonView();
    auto it = J(value_).find(key);
    return it == J(value_).end() ? JsonView() : JsonView(&*it);
}

std::vector<std::string> JsonView::Keys() const {
    std::vector<std::string> out;
    if (!IsObject()) return out;
    for (auto it = J(value_).begin(); it != J(value_).end(); ++it) out.push_back(it.key());
    return out;
}

std::string JsonView::Describe() const {
    if (!value_) return "nothing";
    return DescribeJson(J(value_));
}

std::string JsonView::Dump() const { return value_ ? J(value_).dump() : "null"; }

std::string JsonQuote(const std::string& text) {
    // Invalid UTF-8 becomes the replacement character, where the default handler would throw; -1
    // keeps the output on one line.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ov
