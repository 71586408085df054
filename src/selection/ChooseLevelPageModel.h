#pragma once
// One page of the chapter list: six chapter slots. Slot k of page p is entry 6p + k of the
// chapter table; slots past the table are hidden, locked and hold -1.
#include <array>

class ChooseLevelPageModel {
public:
    static constexpr int kSlots = 6;

    int itemIndex = 0;
    std::array<int, kSlots> beginIndexArr{};
    std::array<int, kSlots> endIndexArr{};
    std::array<bool, kSlots> isItemActiveArr{};
    std::array<bool, kSlots> isLockActiveArr{};
};
