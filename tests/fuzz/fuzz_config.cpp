// Service configuration files of any content: the settings or the defaults, never a crash.
#include "FuzzSupport.h"
#include "services/ServiceConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::fuzz::FuzzEngine();
    auto config = ov::ServiceConfig::FromText(ov::fuzz::Text(data, size), "fuzz");
    for (std::string_view section : ov::ServiceConfig::kSections) {
        config->String(std::string(section), "text", "");
        config->Number(std::string(section), "number", 0);
        config->Bool(std::string(section), "flag", false);
        config->Strings(std::string(section), "list", {});
    }
    return 0;
}
