#pragma once
// Every preference written while one lives is stored in one transaction when it ends: a process
// killed at any moment of the writes leaves all of them or none. Reads inside see the writes.
//
//   {
//       PrefsTransaction together(prefs);
//       prefs.SetInt("a", 1);      // kept, not yet on disk
//       prefs.SetString("b", "x");
//   }                              // both committed here, synced once
#include "data/Prefs.h"

namespace ov {

class PrefsTransaction {
public:
    explicit PrefsTransaction(Prefs& prefs) : prefs_(prefs) { prefs_.BeginGroup(); }
    ~PrefsTransaction() { prefs_.EndGroup(); }
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

private:
    Prefs& prefs_;
};

}  // namespace ov
