// Localization tables and token tables of any content: read, then every phrase looked up with
// its tokens replaced.
#include "FuzzSupport.h"
#include "text/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::fuzz::FuzzEngine();
    const std::string text = ov::fuzz::Text(data, size);
    ov::Localization loc(ov::fuzz::FuzzDir() / "no-tables");
    loc.ReadTable("English", text, "fuzz/English.json");
    loc.ReadTable("_tokens", text, "fuzz/_tokens.json");
    loc.SetLanguage("English");
    for (const std::string& key : loc.Keys("English")) loc.GetText(key);
    loc.ReplaceTokens(text);
    return 0;
}
