/*
 * Moves the level between the current state and two stacks whose backs hold the nearest steps,
 * undo and redo being mirror images.
 */
#include "editor/EditorHistory.h"

bool EditorHistory::Commit(MadeLevel next) {
    if (next == current_) return false;
    undo_.push_back(std::move(current_));
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
    current_ = std::move(next);
    // Otherwise a redo could replace this change with a state that never followed it.
    redo_.clear();
    return true;
}

bool EditorHistory::Undo() {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(current_));
    current_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool EditorHistory::Redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(current_));
    current_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

void EditorHistory::Reset(MadeLevel start) {
    current_ = std::move(start);
    undo_.clear();
    redo_.clear();
}
