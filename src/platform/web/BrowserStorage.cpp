#ifdef __EMSCRIPTEN__
#include "web/BrowserStorage.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace ov {
namespace {

// The copy itself is the page's (pre.js): it knows the mounted folder and reports failures.
EM_JS(void, RequestFlush, (), {
    if (Module.orvantisStorage) Module.orvantisStorage.flushSoon();
});

int OnCommit(void*) {
    RequestFlush();
    return 0;  // 0 lets the commit go ahead
}

}  // namespace

void BrowserStorage::ScheduleFlush() { RequestFlush(); }

void BrowserStorage::WatchCommits(sqlite3* db) { sqlite3_commit_hook(db, OnCommit, nullptr); }

}  // namespace ov
#endif  // __EMSCRIPTEN__
