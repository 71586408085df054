#pragma once
// One page of a chapter's level list: fifteen level slots. Slot k of page p is the level
// beginIndex + 15p + k; slots past the chapter's end are hidden.
#include <array>

class ChooseLevelDetailPageModel {
public:
    static constexpr int kSlots = 15;

    int itemIndex = 0;
    std::array<int, kSlots> lvIndexArr{};
    std::array<bool, kSlots> isItemActiveArr{};
    std::array<bool, kSlots> isLockActiveArr{};
    /// Kept with the page but never set or shown.
    std::array<int, kSlots> starCountArr{};
};
