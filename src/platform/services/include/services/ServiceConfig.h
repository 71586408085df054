#pragma once
// The settings of the service simulators (ads, analytics, consent, identity, anti-addiction and
// the link targets), read once from the --config JSON file. Each service reads its own section
// with a fallback for every value, so a file that lacks a value, or holds one of the wrong type,
// still leaves the game playable; the format is in docs/services.md.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Subsystem.h"

namespace ov {

class ServiceConfig : public Subsystem {
public:
    /// The sections a file may hold; any other top-level member is reported and ignored.
    static constexpr std::string_view kSections[] = {"ads", "analytics", "consent", "identity", "antiaddiction", "links",
                                                      "display"};

    /// Built-in defaults only (no file).
    ServiceConfig();
    ~ServiceConfig() override;
    ServiceConfig(const ServiceConfig&) = delete;
    ServiceConfig& operator=(const ServiceConfig&) = delete;

    /// Reads FILE. A missing, unreadable or malformed file (not JSON, not an object, not a regular
    /// file, larger than kMaxFileBytes) gives one log line and leaves every value at its default.
    static std::unique_ptr<ServiceConfig> FromFile(const std::filesystem::path& file);
    /// The shipped file is 3 kB: a settings file of a megabyte is no settings file.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    /// Reads TEXT as the file's content; ORIGIN names it in log lines.
    static std::unique_ptr<ServiceConfig> FromText(std::string_view text, std::string_view origin);

    /// True when the file was read and is a JSON object.
    bool Loaded() const { return loaded_; }

    /// A value of SECTION, or FALLBACK when absent. A value of another type is logged once (with
    /// section and key) and reads as FALLBACK.
    std::string String(std::string_view section, std::string_view key, std::string fallback) const;
    double Number(std::string_view section, std::string_view key, double fallback) const;
    bool Bool(std::string_view section, std::string_view key, bool fallback) const;
    std::vector<std::string> Strings(std::string_view section, std::string_view key,
                                     std::vector<std::string> fallback) const;
    std::vector<double> Numbers(std::string_view section, std::string_view key, std::vector<double> fallback) const;
    /// The raw string when present and a string, else nothing; for values whose absence means
    /// something (a secret that must not get a default).
    std::optional<std::string> OptionalString(std::string_view section, std::string_view key) const;
    bool Has(std::string_view section, std::string_view key) const;

private:
    struct Tree;
    void ReportWrongType(std::string_view section, std::string_view key, const char* wanted) const;

    std::unique_ptr<Tree> tree_;
    bool loaded_ = false;
    mutable std::map<std::string, bool> reported_;
};

}  // namespace ov
