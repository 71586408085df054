/*
 * Turns the advertising consent answer into JSON text and back, stores it in the preferences and
 * passes it on to the mobile services. Loading goes through FromJson, which refuses damaged text,
 * so callers get a valid record or none. Saving and applying are separate steps that the caller
 * combines.
 */
#include "facades/OVAppConsent.h"

#include "engine/Engine.h"
#include "data/JsonDocument.h"
#include "base/Log.h"
#include "data/Prefs.h"
#include "services/MobileServices.h"

std::string OVAppConsent::ToJson() const {
    return "{\"advertisingConsent\":" + std::to_string(static_cast<int>(advertisingConsent)) + "}";
}

std::optional<OVAppConsent> OVAppConsent::FromJson(const std::string& text) {
    const ov::JsonDocument doc = ov::JsonDocument::Parse(text);
    if (!doc.IsValid() || !doc.Root().IsObject()) return std::nullopt;
    OVAppConsent record;
    const ov::JsonView status = doc.Root().Get("advertisingConsent");
    // A member left out reads as its default, as the serialiser writes a new record.
    if (!status.IsValid()) return record;
    // The range test has to precede the cast: 2 reads as Revoked, while 3, -1 or a quoted "1"
    // gives no record.
    if (!status.IsInteger() || status.AsInteger() < 0 || status.AsInteger() > 2) return std::nullopt;
    record.advertisingConsent = static_cast<ConsentStatus>(status.AsInteger());
    return record;
}

void OVAppConsent::ApplyOVAppConsent(const OVAppConsent& record) {
    ov::MobileServices* services = ov::Engine::Get().Find<ov::MobileServices>();
    if (!services) return;
    if (record.advertisingConsent == ConsentStatus::Revoked) services->RevokeDataPrivacyConsent();
    if (record.advertisingConsent == ConsentStatus::Granted) services->GrantDataPrivacyConsent();
}

void OVAppConsent::SaveOVAppConsent(const OVAppConsent* record) {
    if (!record) return;
    ov::Engine::Get().prefs().SetString(OVStorageKey, record->ToJson());
}

std::optional<OVAppConsent> OVAppConsent::LoadOVAppConsent() {
    const std::string text = ov::Engine::Get().prefs().GetString(OVStorageKey, "");
    // Whatever is stored is shown on one line and within reason, however it was damaged.
    std::string shown = text.substr(0, 200);
    // The unsigned cast matters: where char is signed, UTF-8 bytes from 0x80 up would count as
    // negative and be replaced along with the control characters.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    ov::Log::Info(shown + (text.size() > 200 ? "..." : ""));
    if (text.empty()) return std::nullopt;
    std::optional<OVAppConsent> record = FromJson(text);
    if (!record)
        ov::Log::Info(std::string("the stored consent record under \"") + OVStorageKey +
                      "\" is not a consent record; it reads as none");
    return record;
}
