#pragma once
// The level on the editor's table, shared by the editor screen, the "My levels" list and the
// driver's `editor` commands: the level and its history, the id it is stored under, the section
// in view, and whether a test flight is under way (so that its end leads back to the editor).
// One a run of the game; a new run (tests start many) begins with an empty table.
#include <string>

#include "editor/LevelEditor.h"
#include "editor/MadeLevelPublish.h"

class EditorSession {
public:
    LevelEditor editor;
    int storedId = 0;  // 0 before the level's first save
    int section = 1;   // the section in view, from 1
    bool flying = false;
    /// The level's publication, under way or done.
    MadeLevelPublish publish;

    static EditorSession& Current();
    /// A fresh table for a new run of the game.
    static void Restart();

    /// Starts over with LEVEL (stored under ID, or 0 for a new one), its first section in view.
    void Begin(MadeLevel level, int id);
    /// The section in view, kept within the level after an edit removed sections.
    int Section();
    /// Stores the level, unless it is a new one never touched (not worth a row in the list);
    /// false when the store is full.
    bool Keep();
    /// Stores the level and plays it as its made level number; from a later section FROM, as
    /// practice that keeps nothing (GameDefine::MadeTrialLevel). The reason when it cannot.
    std::string Fly(int from = 1);
};
