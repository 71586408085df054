#pragma once
// The data folder of the web build lives in memory and is copied to the browser's storage
// (IndexedDB) after every committed write, so records survive a reload and a closed tab.
// On the desktop the folder is already on disk and nothing here is used.
struct sqlite3;

namespace ov {

class BrowserStorage {
public:
    /// Copies the data folder to the browser's storage once the current JavaScript task ends
    /// (after the write that asked for it has committed). Requests made while a copy runs are
    /// merged into one more copy after it.
    static void ScheduleFlush();
    /// Makes every commit of DB schedule a flush.
    static void WatchCommits(sqlite3* db);
};

}  // namespace ov
