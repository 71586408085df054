// The recycling list view: holders built only for items in view and reused as pages scroll, the
// data container's change notification, animated scrolling with offset and pivot, the current
// item index, and dragging with and without snapping through injected pointer input.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/UITestSupport.h"
#include "ui/Button.h"
#include "ui/RectMask2D.h"
#include "ui/Text.h"
#include "ui/list/ListDataHelper.h"
#include "ui/list/RecyclingListView.h"
#include "templates/TypeRegistry.h"

namespace ov {

class ListProbeHolder : public ListViewsHolder {
public:
    Handle<Text> label;
    Handle<Button> button;
    void CollectViews() override {
        ListViewsHolder::CollectViews();
        label = FindAt<Text>(root.Get(), "Label");
        button = FindAt<Button>(root.Get(), "Btn");
    }
};

/// A list of strings, one page each, that counts what it is asked to do.
class ListProbe : public RecyclingListView {
    OV_COMPONENT(ListProbe)
public:
    std::unique_ptr<ListDataHelper<std::string>> Data;
    int binds = 0;
    int clicks = 0;
    int clicksDuringDrag = 0;

protected:
    void OnStart() override {
        Data = std::make_unique<ListDataHelper<std::string>>(*this, true);
        Init();
    }
    std::unique_ptr<ListViewsHolder> CreateViewsHolder(int itemIndex) override {
        auto holder = std::make_unique<ListProbeHolder>();
        if (!holder->Init(*ItemTemplate(), *ContentObject(), itemIndex)) return nullptr;
        holder->button->onClick.AddListener([this] {
            ++clicks;
            if (IsDragging()) ++clicksDuringDrag;
        });
        return holder;
    }
    void UpdateViewsHolder(ListViewsHolder& holder) override {
        ++binds;
        static_cast<ListProbeHolder&>(holder).label->text = (*Data)[holder.ItemIndex];
    }
};

OV_REGISTER_COMPONENT(ListProbe, [](TypeBuilder<ListProbe>& t) { RecyclingListView::DeclareFields(t); });

namespace test {
namespace {

constexpr float kViewport = 400;  // wide, centred on the 1280 x 720 screen: x 440 to 840

class ListViewTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        WriteTemplate("Items/ProbePage", R"({"name": "Page", "components": [{"type": "RectTransform"}],
            "children": [
              {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Btn", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                                             {"type": "Image"}, {"type": "Button"}]}]})");
    }

    /// A list of COUNT items named "item N"; pages unless ITEM_SIZE is given.
    ListProbe* MakeList(int count, float itemSize = 0, float spacing = 0, bool snapping = false) {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* viewport = MakeBox("List", canvas, {0, 0}, {kViewport, 300});
        viewport->GetComponent<Image>()->color = {0, 0, 0, 0};
        viewport->AddComponent<RectMask2D>();
        GameObject* content = MakeRect("Content", viewport, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        auto* list = viewport->AddComponent<ListProbe>();
        list->itemTemplate = "Items/ProbePage";
        list->content = content->GetComponent<RectTransform>();
        list->itemSize = itemSize;
        list->spacing = spacing;
        list->snapping = snapping;
        Frame();
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i) items.push_back("item " + std::to_string(i));
        list->Data->ResetItems(items);
        return list;
    }

    /// Labels of the holders in view, in item order.
    static std::vector<std::string> Shown(const ListProbe& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetItemsCount(); ++i)
            if (auto* h = static_cast<ListProbeHolder*>(list.GetItemViewsHolderIfVisible(i)))
                out.push_back(h->label->text);
        return out;
    }

    void Seconds(float s) {
        for (float t = 0; t < s; t += 1.0f / 120.0f) Frame();
    }
};

TEST_F(ListViewTest, BuildsHoldersOnlyForItemsInViewAndReusesThemAsPagesScroll) {
    ListProbe* list = MakeList(10);
    EXPECT_EQ(Shown(*list), std::vector<std::string>{"item 0"});
    EXPECT_EQ(list->CreatedHoldersCount(), 1u);

    for (int page = 1; page < 10; ++page) {
        list->SmoothScrollTo(page, 0.3f, 0.5f, 0.5f);
        Frame();
        Frame();
        EXPECT_EQ(list->VisibleItemsCount(), 2u) << "mid-scroll, two pages share the viewport";
        Seconds(0.35f);
        EXPECT_EQ(Shown(*list), std::vector<std::string>{"item " + std::to_string(page)});
    }
    EXPECT_EQ(list->CreatedHoldersCount(), 2u) << "two instances serve all ten pages";

    // The page in view lies exactly on the viewport, under a name that says which item it shows;
    // the instance waiting for reuse has its template's name alone.
    auto* holder = list->GetItemViewsHolderIfVisible(9);
    ASSERT_NE(holder, nullptr);
    ExpectRectNear(holder->RootRect()->ScreenRect(), {440, 210, 400, 300});
    EXPECT_EQ(holder->root->Path(), "Canvas/List/Content/Page_9");
    EXPECT_EQ(scene().Find("Canvas/List/Content/Page_9"), holder->root.Get());
    std::vector<std::string> names;
    for (const auto& child : scene().Find("Canvas/List/Content")->Children()) names.push_back(child->name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Page", "Page_9"}));
}

TEST_F(ListViewTest, ScrollToAnItemPlacesItsPivotAtTheViewportOffset) {
    struct Case {
        int item;
        float offset, pivot;
        float expected;  // scroll offset; items 100 long with 20 between, viewport 400, 20 items
    } cases[] = {
        {5, 0, 0, 600},        // item start at the viewport start
        {5, 0.5f, 0.5f, 450},  // centred: 600 + 50 - 200
        {5, 1, 1, 300},        // item end at the viewport end: 600 + 100 - 400
        {0, 0.5f, 0.5f, 0},    // clamped at the content's start
        {19, 0, 0, 1980},      // clamped at its end: 20 * 100 + 19 * 20 - 400
    };
    ListProbe* list = MakeList(20, 100, 20);
    for (const Case& c : cases) {
        ASSERT_TRUE(list->ScrollTo(c.item, c.offset, c.pivot));
        EXPECT_NEAR(list->ScrollOffset(), c.expected, 0.01f) << "item " << c.item;
        EXPECT_EQ(list->realItemViewItemIndex, c.item);
        list->ScrollTo(0);
        ASSERT_TRUE(list->SmoothScrollTo(c.item, 0.5f, c.offset, c.pivot));
        Seconds(0.6f);
        EXPECT_NEAR(list->ScrollOffset(), c.expected, 0.01f) << "animated, item " << c.item;
    }
}

TEST_F(ListViewTest, AnimatedScrollRunsForItsDurationAndRecordsTheCurrentItemAtOnce) {
    ListProbe* list = MakeList(4);
    EXPECT_EQ(list->realItemViewItemIndex, 0) << "before any scroll";
    int done = 0;
    std::vector<float> progress;
    ASSERT_TRUE(list->SmoothScrollTo(2, 0.7f, 0.5f, 0.5f, [&](float t) {
        progress.push_back(t);
        return true;
    }, [&] { ++done; }));
    EXPECT_TRUE(list->IsAnimating());
    EXPECT_EQ(list->realItemViewItemIndex, 2) << "recorded when the target is computed";

    // A second request without override is refused and changes nothing.
    EXPECT_FALSE(list->SmoothScrollTo(3, 0.7f, 0.5f, 0.5f));
    EXPECT_EQ(list->realItemViewItemIndex, 2);

    Seconds(0.65f);
    EXPECT_TRUE(list->IsAnimating());
    EXPECT_EQ(done, 0);
    Seconds(0.1f);
    EXPECT_FALSE(list->IsAnimating());
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(list->ScrollOffset(), 800, 0.01f);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // Override takes over a running scroll; a progress callback answering false stops it there.
    list->SmoothScrollTo(0, 0.7f, 0.5f, 0.5f);
    Seconds(0.1f);
    EXPECT_TRUE(list->SmoothScrollTo(3, 0.7f, 0.5f, 0.5f, [](float t) { return t < 0.3f; }, [&] { ++done; }, true));
    EXPECT_EQ(list->realItemViewItemIndex, 3);
    Seconds(0.5f);
    EXPECT_FALSE(list->IsAnimating());
    EXPECT_EQ(done, 1) << "a stopped scroll never reports arrival";
    EXPECT_LT(list->ScrollOffset(), 1200);

    EXPECT_FALSE(list->SmoothScrollTo(4, 0.7f)) << "no such item";
    EXPECT_FALSE(list->SmoothScrollTo(-1, 0.7f));
    EXPECT_EQ(list->realItemViewItemIndex, 3);
}

TEST_F(ListViewTest, NotifyingAChangedListRebindsTheHoldersInView) {
    ListProbe* list = MakeList(3);
    list->ScrollTo(2);
    EXPECT_EQ(Shown(*list), std::vector<std::string>{"item 2"});

    list->Data->List()[2] = "renamed";
    EXPECT_EQ(Shown(*list), std::vector<std::string>{"item 2"}) << "nothing changes before the notification";
    list->Data->NotifyListChangedExternally();
    EXPECT_EQ(Shown(*list), std::vector<std::string>{"renamed"});

    // Shrinking the list pulls the scroll back onto the items that remain.
    list->Data->RemoveOne(2);
    EXPECT_EQ(list->GetItemsCount(), 2);
    EXPECT_NEAR(list->ScrollOffset(), 400, 0.01f);
    EXPECT_EQ(Shown(*list), std::vector<std::string>{"item 1"});

    // Freezing the end edge keeps the view where it was relative to the content's end.
    list->Data->InsertOne(0, "first", true);
    EXPECT_NEAR(list->ScrollOffset(), 800, 0.01f);
    EXPECT_EQ(Shown(*list), std::vector<std::string>{"item 1"});

    list->Data->ResetItems({});
    EXPECT_EQ(list->VisibleItemsCount(), 0u);
    EXPECT_EQ(list->ScrollOffset(), 0);
}

TEST_F(ListViewTest, DraggingMovesTheContentWithThePointerAndWithoutSnappingKeepsTheCurrentItem) {
    ListProbe* list = MakeList(4);
    Down({800, 300});
    Move({805, 300});
    EXPECT_FALSE(list->IsDragging()) << "a shaky tap is no drag";
    Move({650, 300});
    EXPECT_TRUE(list->IsDragging());
    EXPECT_NEAR(list->ScrollOffset(), 150, 0.01f) << "the content follows the finger from the press";
    Move({500, 300});
    EXPECT_NEAR(list->ScrollOffset(), 300, 0.01f);
    Up({500, 300});
    EXPECT_FALSE(list->IsDragging());
    EXPECT_FALSE(list->IsAnimating());
    EXPECT_NEAR(list->ScrollOffset(), 300, 0.01f);
    EXPECT_EQ(list->realItemViewItemIndex, 0);

    // Dragging past the start stops at the start.
    Down({500, 300});
    Move({900, 300});
    Up({900, 300});
    EXPECT_EQ(list->ScrollOffset(), 0);
}

TEST_F(ListViewTest, SnappingEndsADragWithAnAnimatedScrollToAPage) {
    struct Case {
        const char* what;
        int startItem;
        float dragPixels;  // positive: the finger moves left, towards later pages
        int expected;
    } cases[] = {
        {"a short drag springs back", 1, 40, 1},
        {"past the threshold goes on to the next page", 1, 80, 2},
        {"past the threshold backwards goes to the previous page", 1, -80, 0},
        {"past half a page lands on the nearest page", 0, 260, 1},
        {"nothing lies beyond the last page", 3, 200, 3},
    };
    ListProbe* list = MakeList(4, 0, 0, true);
    for (const Case& c : cases) {
        list->ScrollTo(c.startItem, 0.5f, 0.5f);
        Down({640, 450});
        Move({640 - c.dragPixels / 2, 450});
        Move({640 - c.dragPixels, 450});
        Up({640 - c.dragPixels, 450});
        EXPECT_EQ(list->realItemViewItemIndex, c.expected) << c.what;
        EXPECT_TRUE(list->IsAnimating()) << c.what;
        Seconds(0.4f);
        EXPECT_FALSE(list->IsAnimating()) << c.what;
        EXPECT_NEAR(list->ScrollOffset(), 400.0f * static_cast<float>(c.expected), 0.01f) << c.what;
    }
}

TEST_F(ListViewTest, AClickThatEndsADragSeesTheListDraggingAndATapDoesNot) {
    ListProbe* list = MakeList(4, 0, 0, true);
    Tap({640, 360});
    EXPECT_EQ(list->clicks, 1);
    EXPECT_EQ(list->clicksDuringDrag, 0);

    Down({640, 360});
    Move({600, 360});
    Up({600, 360});  // the button moved with the content and is still under the finger
    EXPECT_EQ(list->clicks, 2);
    EXPECT_EQ(list->clicksDuringDrag, 1);
    EXPECT_FALSE(list->IsDragging());
}

TEST_F(ListViewTest, AMissingItemTemplateLeavesTheListEmptyWithOneLogLine) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* viewport = MakeBox("List", canvas, {0, 0}, {kViewport, 300});
    GameObject* content = MakeRect("Content", viewport, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* list = viewport->AddComponent<ListProbe>();
    list->itemTemplate = "Items/Nowhere";
    list->content = content->GetComponent<RectTransform>();
    Frame();
    list->Data->ResetItems({"a", "b"});
    list->ScrollTo(1);
    Frame();
    EXPECT_EQ(list->VisibleItemsCount(), 0u);
    EXPECT_NE(Log::TakeCaptured().find("Items/Nowhere"), std::string::npos);
}

}  // namespace
}  // namespace test
}  // namespace ov
