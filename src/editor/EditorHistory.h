#pragma once
// Undo and redo of a made level: every change is a whole new state of the level, kept as a copy
// (a level is a few kilobytes), so an undo can never leave a half-applied edit behind.
#include <cstddef>
#include <vector>

#include "editor/MadeLevel.h"

class EditorHistory {
public:
    /// Steps kept for undo; the oldest go first.
    static constexpr size_t kMaxSteps = 200;

    explicit EditorHistory(MadeLevel start = MadeLevel::New(1)) : current_(std::move(start)) {}

    const MadeLevel& Current() const { return current_; }
    /// Makes NEXT the current level, undoable; a NEXT equal to the current one changes nothing.
    /// Returns whether anything changed.
    bool Commit(MadeLevel next);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    /// Starts over from START with no history (a level opened from the list).
    void Reset(MadeLevel start);

private:
    MadeLevel current_;
    std::vector<MadeLevel> undo_;
    std::vector<MadeLevel> redo_;
};
