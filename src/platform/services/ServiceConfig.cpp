/*
 * Loads the services' settings from a JSON file of sections and hands out single values by section
 * and key. Loading does not fail towards the caller: an unreadable file or bad text is logged and
 * yields an object without settings. Every typed getter goes through Lookup, returns its fallback
 * when the key is absent, and reports a value of the wrong type through ReportWrongType before
 * falling back.
 */
#include "services/ServiceConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "data/BoundedFile.h"

namespace ov {
namespace {

using Json = nlohmann::json;


}  // namespace

// Defined here so that the JSON library is needed only in this source file. The root starts as an
// empty object, which makes every lookup on a default configuration miss.
struct ServiceConfig::Tree {
    Json root = Json::object();
};

ServiceConfig::ServiceConfig() : tree_(std::make_unique<Tree>()) {}

// Defaulted here, where Tree is a complete type, because the unique_ptr needs that to delete it.
ServiceConfig::~ServiceConfig() = default;

std::unique_ptr<ServiceConfig> ServiceConfig::FromFile(const std::filesystem::path& file) {
    std::string text, why;
    // A file that cannot be read within kMaxFileBytes leads to the defaults, and the caller still
    // gets an object rather than null.
    if (!BoundedFile::Read(file, kMaxFileBytes, text, why)) {
        Log::Info("service configuration " + file.string() + " " + why + "; the services use their defaults");
        return std::make_unique<ServiceConfig>();
    }
    return FromText(text, file.string());
}

std::unique_ptr<ServiceConfig> ServiceConfig::FromText(std::string_view text, std::string_view origin) {
    auto config = std::make_unique<ServiceConfig>();
    Json root;
    // parse_error derives from Json::exception, so its handler has to stand first; otherwise the
    // general one would catch syntax faults too and report them as a number out of range.
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library's message quotes the text around the fault, which may be the application
        // key: name the place only.
        Log::Info("service configuration " + std::string(origin) + " is not JSON (fault at byte " +
                  std::to_string(e.byte) + "); the services use their defaults");
        return config;
    } catch (const Json::exception&) {
        // A number past the range of a double ("1e999") is no parse error to the library.
        Log::Info("service configuration " + std::string(origin) +
                  " is not JSON (a number out of range); the services use their defaults");
        return config;
    }
    if (!root.is_object()) {
        Log::Info("service configuration " + std::string(origin) +
                  " must be a JSON object of sections; the services use their defaults");
        return config;
    }
    // The loop header does not advance the iterator: erase returns the next position, and only a
    // kept section moves on by ++it. The messages are written before erase because it.key() is not
    // usable afterwards.
    for (auto it = root.begin(); it != root.end();) {
        const bool known = std::find(std::begin(kSections), std::end(kSections), it.key()) != std::end(kSections);
        if (!known) {
            Log::Info("service configuration " + std::string(origin) + ": unknown section \"" + it.key() +
                      "\" is ignored");
            it = root.erase(it);
        } else if (!it.value().is_object()) {
            Log::Info("service configuration " + std::string(origin) + ": section \"" + it.key() +
                      "\" must be an object; its defaults are used");
            it = root.erase(it);
        } else {
            ++it;
        }
    }
    config->tree_->root = std::move(root);
    // Set only on this path, so loaded_ stays unset for text that was refused, although the object
    // returned then works with its defaults.
    config->loaded_ = true;
    return config;
}

namespace {

// Returns a pointer into the tree, valid as long as the tree is not changed. An explicit null
// counts as absent, so a setting can be written as null to get the default without a message.
const Json* Lookup(const Json& root, std::string_view section, std::string_view key) {
    auto s = root.find(section);
    if (s == root.end() || !s->is_object()) return nullptr;
    auto v = s->find(key);
    if (v == s->end() || v->is_null()) return nullptr;
    return &*v;
}

}  // namespace

void ServiceConfig::ReportWrongType(std::string_view section, std::string_view key, const char* wanted) const {
    const std::string name = std::string(section) + "." + std::string(key);
    // The index operator adds a false entry on first sight, so each name, such as
    // "consent.eeaDelay", is logged once however often it is asked for.
    if (reported_[name]) return;
    reported_[name] = true;
    // The value itself is never written out: the section may hold a secret.
    Log::Info("service configuration: " + name + " must be " + wanted + "; its default is used");
}

// Tells only that a value other than null is there. It may still have the wrong type, in which
// case the getter returns its fallback.
bool ServiceConfig::Has(std::string_view section, std::string_view key) const {
    return Lookup(tree_->root, section, key) != nullptr;
}

std::string ServiceConfig::String(std::string_view section, std::string_view key, std::string fallback) const {
    const Json* v = Lookup(tree_->root, section, key);
    if (!v) return fallback;
    if (!v->is_string()) {
        ReportWrongType(section, key, "a string");
        return fallback;
    }
    return v->get<std::string>();
}

// For callers that must tell an absent setting from an empty string. A value of the wrong type is
// reported and then treated as absent.
std::optional<std::string> ServiceConfig::OptionalString(std::string_view section, std::string_view key) const {
    const Json* v = Lookup(tree_->root, section, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        ReportWrongType(section, key, "a string");
        return std::nullopt;
    }
    return v->get<std::string>();
}

double ServiceConfig::Number(std::string_view section, std::string_view key, double fallback) const {
    const Json* v = Lookup(tree_->root, section, key);
    if (!v) return fallback;
    // Whole numbers and fractions both pass, so 2 is returned as 2.0, but a number in quotes is
    // refused.
    if (!v->is_number()) {
        ReportWrongType(section, key, "a number");
        return fallback;
    }
    return v->get<double>();
}

bool ServiceConfig::Bool(std::string_view section, std::string_view key, bool fallback) const {
    const Json* v = Lookup(tree_->root, section, key);
    if (!v) return fallback;
    // Only the JSON words true and false pass; 1 or "true" in quotes is reported and gives the
    // fallback.
    if (!v->is_boolean()) {
        ReportWrongType(section, key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::vector<std::string> ServiceConfig::Strings(std::string_view section, std::string_view key,
                                                std::vector<std::string> fallback) const {
    const Json* v = Lookup(tree_->root, section, key);
    if (!v) return fallback;
    // The array test is needed because an object can be iterated too, over its values. One element
    // of another type rejects the whole list rather than being dropped. An empty list passes and
    // replaces the fallback with no entries.
    const bool allStrings = v->is_array() && std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_string(); });
    if (!allStrings) {
        ReportWrongType(section, key, "a list of strings");
        return fallback;
    }
    return v->get<std::vector<std::string>>();
}

std::vector<double> ServiceConfig::Numbers(std::string_view section, std::string_view key,
                                           std::vector<double> fallback) const {
    const Json* v = Lookup(tree_->root, section, key);
    if (!v) return fallback;
    // As in Strings, the list is taken whole or not at all: [1, 2.5] is accepted, while [1, "2"]
    // gives the complete fallback.
    const bool allNumbers =
        v->is_array() && std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_number(); });
    if (!allNumbers) {
        ReportWrongType(section, key, "a list of numbers");
        return fallback;
    }
    return v->get<std::vector<double>>();
}

}  // namespace ov
