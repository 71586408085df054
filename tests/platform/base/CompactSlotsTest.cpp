#include <gtest/gtest.h>

#include <vector>

#include "base/CompactSlots.h"

namespace ov {
namespace {

struct Item {
    int id = 0;
    size_t index = 0;
};

// SIZE slots holding items 0..SIZE-1 in order, every one whose id is in HOLES left null.
struct Slots {
    std::vector<Item> items;
    std::vector<Item*> slots;
    size_t holes = 0;

    Slots(int size, int everyNth) : items(size) {
        for (int i = 0; i < size; ++i) {
            items[i] = {i, static_cast<size_t>(i)};
            const bool hole = everyNth > 0 && i % everyNth == 0;
            slots.push_back(hole ? nullptr : &items[i]);
            holes += hole;
        }
    }
};

TEST(CompactSlotsTest, SqueezesOnlyWhenTheHolesAreManyAndAQuarterOfTheList) {
    struct Case {
        int size, everyNth;
        bool squeezed;
    };
    const Case cases[] = {
        {1000, 2, true},    // 500 holes: many, and half the list
        {259, 4, true},     // 65 holes, just over a quarter
        {260, 4, false},    // 65 holes, exactly a quarter
        {1000, 10, false},  // 100 holes, a tenth of the list
        {200, 4, false},    // 50 holes: a quarter, but too few to be worth a pass
        {256, 4, false},    // 64 holes: not above 64
        {100, 0, false},    // none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " slots, every " << c.everyNth << "th a hole");
        Slots s(c.size, c.everyNth);
        const std::vector<Item*> before = s.slots;
        const size_t holes = s.holes;
        CompactSlots(s.slots, s.holes, &Item::index);
        if (!c.squeezed) {
            EXPECT_EQ(s.slots, before);
            EXPECT_EQ(s.holes, holes);
            continue;
        }
        EXPECT_EQ(s.holes, 0u);
        ASSERT_EQ(s.slots.size(), before.size() - holes);
        int lastId = -1;
        for (size_t i = 0; i < s.slots.size(); ++i) {
            ASSERT_NE(s.slots[i], nullptr);
            EXPECT_EQ(s.slots[i]->index, i) << "each item learns its new place";
            EXPECT_GT(s.slots[i]->id, lastId) << "the order is kept";
            lastId = s.slots[i]->id;
        }
    }
}

}  // namespace
}  // namespace ov
