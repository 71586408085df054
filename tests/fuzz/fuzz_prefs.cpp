// Preference files of any content, as a start finds prefs.db: a damaged file is moved aside and a
// fresh store starts, a sound one is read; either way every read answers and a value written then
// reads back.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "data/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = ov::fuzz::FuzzDir() / "prefs";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    std::ofstream(dir / "prefs.db", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    ov::Log::SetQuiet(true);
    {
        ov::Prefs prefs(dir);
        for (const char* key : {"ORVANTIS_OPEN_LEVEL", "ORVANTIS1", "EM_OV_AppConsent", "ORVANTIS_GHOST1"}) {
            prefs.GetInt(key, 0);
            prefs.GetFloat(key, 0);
            prefs.GetString(key, "", 1 << 16);
        }
        for (const auto& entry : prefs.All()) prefs.HasKey(entry.first);
        prefs.SetInt("ORVANTIS_OPEN_LEVEL", 7);
        if (prefs.GetInt("ORVANTIS_OPEN_LEVEL", 0) != 7) __builtin_trap();
    }
    ov::Log::TakeCaptured();
    return 0;
}
