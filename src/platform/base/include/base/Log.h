#pragma once
// Plain and warning lines, to standard error and to orvantis.log in the data folder.
#include <filesystem>
#include <string_view>

namespace ov {

class Log {
public:
    /// A plain line.
    static void Info(std::string_view line);
    /// A warning line (prefixed "Warning: ").
    static void Warning(std::string_view line);
    /// Starts copying lines into DIR/orvantis.log (appending). Without it only stderr gets them.
    static void OpenFile(const std::filesystem::path& dir);
    static void CloseFile();
    /// True in debug builds; some warnings exist only there.
    static bool IsDebugBuild();
    /// Tests switch the debug flag to exercise both builds' behaviour.
    static void SetDebugBuild(bool debug);
    /// Mutes standard error (the file still gets everything); the driver keeps stdout clean anyway.
    static void SetQuiet(bool quiet);
    /// Every line logged since the last call, for tests that check what was reported.
    static std::string TakeCaptured();
};

}  // namespace ov
