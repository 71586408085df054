// Stored consent records of any content: a record or nothing, and a record's text reads back as
// the same record.
#include "FuzzSupport.h"
#include "facades/OVAppConsent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::fuzz::FuzzEngine();
    const auto record = OVAppConsent::FromJson(ov::fuzz::Text(data, size));
    if (record) {
        const auto again = OVAppConsent::FromJson(record->ToJson());
        if (!again || again->advertisingConsent != record->advertisingConsent) __builtin_trap();
    }
    return 0;
}
