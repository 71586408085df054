#pragma once
// Several driver scripts replayed one after another in this process, each by a fresh game: an
// Application of its own (engine, scene, services) on an empty data folder of its own, so that
// each script ends as it would in a process of its own, without the process start each time.
// The answers of each script are printed as a single run prints them, then one line saying
// which script it was and how it ended:
//
//   {"script":"tests/traces/level1.drive","data":"DIR/1-level1","exit":0,"seconds":0.041}
//
//   ov::ScriptBatch batch(options);  // options.scripts: the files; options.dataDir: DIR
//   return batch.Run();
#include <cstddef>
#include <filesystem>

#include "app/AppOptions.h"

namespace ov {

class ScriptBatch {
public:
    explicit ScriptBatch(AppOptions options);

    /// Replays every script in turn; 0 when each ended 0, else the exit status of the last that did not.
    int Run();

    /// The data folder of the script at INDEX (from 0): DIR/<index + 1>-<file name without extension>.
    static std::filesystem::path DataDirOf(const AppOptions& options, size_t index);

private:
    AppOptions options_;
};

}  // namespace ov
