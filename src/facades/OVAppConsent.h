#pragma once
// The player's stored data-privacy answer: the advertising consent status as the mobile-services
// package counts it, kept as JSON text ({"advertisingConsent":1}) under "EM_OV_AppConsent".
#include <optional>
#include <string>

class OVAppConsent {
public:
    enum class ConsentStatus { Unknown = 0, Granted = 1, Revoked = 2 };
    static constexpr const char* OVStorageKey = "EM_OV_AppConsent";

    /// A new record is Unknown.
    ConsentStatus advertisingConsent = ConsentStatus::Unknown;

    std::string ToJson() const;
    /// The record of a text form; nothing for text that is not such a record.
    static std::optional<OVAppConsent> FromJson(const std::string& text);

    /// Tells the mobile-services advertising module the consent (Unknown tells nothing).
    static void ApplyOVAppConsent(const OVAppConsent& record);
    /// Stores the record's text form, overwriting; no record, nothing stored.
    static void SaveOVAppConsent(const OVAppConsent* record);
    /// The stored record; nothing when none is stored, or when what is stored is not a record
    /// (one log line; the stored text is left for the next save to replace).
    static std::optional<OVAppConsent> LoadOVAppConsent();
};
