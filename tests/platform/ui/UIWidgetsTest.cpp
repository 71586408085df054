// Buttons, pointer-down receivers, toggles, sliders and drop-downs driven through the input path.
#include "UITestSupport.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Dropdown.h"
#include "ui/PointerHandlers.h"
#include "ui/PointerTrigger.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "templates/TypeRegistry.h"

namespace ov {

/// Counts presses it receives and the bound handlers templates call.
class UiTestProbe : public Component, public IPointerDownHandler {
    OV_COMPONENT(UiTestProbe)
public:
    int downs = 0;
    int clicks = 0;
    // Starts at -1 so that a call with index 0 can be told from no call.
    int lastIndex = -1;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnProbeClick() { ++clicks; }
    void OnProbeIndex(int index) { lastIndex = index; }
};

// The strings are the names that a template's "method" entry uses to reach these functions.
OV_REGISTER_COMPONENT(UiTestProbe, [](TypeBuilder<UiTestProbe>& t) {
    t.Method("OnProbeClick", &UiTestProbe::OnProbeClick).Method("OnProbeIndex", &UiTestProbe::OnProbeIndex);
});

namespace test {
namespace {

// The middle of the 1280 x 720 screen, where a box at {0, 0} on a canvas is centred.
constexpr Vec2 kCentre{640, 360};

class WidgetTest : public UIFixture {
protected:
    // CLICKS may be null, which adds no listener. Otherwise the listener keeps the bare pointer,
    // so the counter must live as long as the button can be clicked.
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, int* clicks) {
        GameObject* o = MakeBox(name, parent, pos, size);
        Button* b = o->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

// The button covers x 540 to 740 and y 310 to 410, so the release at {700, 380} is a different
// point on the same button. The check after the press shows that the click waits for the release.
TEST_F(WidgetTest, ReleaseOverThePressedButtonIsOneClick) {
    int clicks = 0;
    MakeButton("Btn", MakeCanvas("Canvas"), {0, 0}, {200, 100}, &clicks);
    Down(kCentre);
    EXPECT_EQ(clicks, 0);
    Up({700, 380});  // moved a little, still inside
    EXPECT_EQ(clicks, 1);
}

// x 900 is well past the button's right edge at 740. The counter is still 0 when the second half
// starts, so its one click comes from the press that slid back.
TEST_F(WidgetTest, PressAndSlideOffThenReleaseOutsideIsNoClick) {
    int clicks = 0;
    MakeButton("Btn", MakeCanvas("Canvas"), {0, 0}, {200, 100}, &clicks);
    Down(kCentre);
    Move({900, 360});
    Up({900, 360});
    EXPECT_EQ(clicks, 0);
    // Sliding back before the release still clicks.
    Down(kCentre);
    Move({900, 360});
    Move(kCentre);
    Up(kCentre);
    EXPECT_EQ(clicks, 1);
}

// A covers x 390 to 490 and B covers 790 to 890. The first release ends on B after a press on A,
// the second after a press on nothing, and neither may count for either button.
TEST_F(WidgetTest, ReleaseOverAButtonThatWasNotPressedIsNoClick) {
    int a = 0, b = 0;
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, {-200, 0}, {100, 100}, &a);
    MakeButton("B", canvas, {200, 0}, {100, 100}, &b);
    Down({440, 360});
    Up({840, 360});
    Down({100, 100});  // empty space
    Up({840, 360});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

// Two lookups are told apart: HitTest gives the topmost graphic, here the icon, while
// EventTargetAt gives the object that handles the event, here the button that is its parent.
TEST_F(WidgetTest, PressOnALabelInsideTheButtonGoesToTheButton) {
    int clicks = 0;
    Button* btn = MakeButton("Btn", MakeCanvas("Canvas"), {0, 0}, {200, 100}, &clicks);
    GameObject* label = MakeBox("Icon", &btn->gameObject(), {0, 0}, {50, 50});
    ASSERT_EQ(ui().HitTest(kCentre), label);
    EXPECT_EQ(ui().EventTargetAt(kCentre), &btn->gameObject());
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

// Both buttons have the same rectangle and Top is created later, so it lies over Below. A zero
// count for Below shows that a disabled button still takes the press instead of letting it
// through.
TEST_F(WidgetTest, ButtonThatIsNotInteractableDoesNotClickButStillCoversWhatIsBelow) {
    int below = 0, top = 0;
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Below", canvas, {0, 0}, {200, 100}, &below);
    Button* b = MakeButton("Top", canvas, {0, 0}, {200, 100}, &top);
    b->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(below, 0);
    b->interactable = true;
    // The group sits on the canvas, the button's parent, so the button's own flag is true and only
    // the ancestor blocks the click.
    b->gameObject().Parent()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(top, 0);
}

// The tint is brought up to date as frames run, so a Frame is needed before the first check and
// after interactable is written directly. Down and Up already run one each.
TEST_F(WidgetTest, TintShowsPressedAndDisabledStates) {
    Button* b = MakeButton("Btn", MakeCanvas("Canvas"), {0, 0}, {200, 100}, nullptr);
    Image* img = b->gameObject().GetComponent<Image>();
    Frame();
    EXPECT_EQ(img->stateTint, b->normalColor);
    Down(kCentre);
    EXPECT_EQ(img->stateTint, b->pressedColor);
    Up(kCentre);
    EXPECT_EQ(img->stateTint, b->normalColor);
    b->interactable = false;
    Frame();
    EXPECT_EQ(img->stateTint, b->disabledColor);
}

// The pressed sprite shows through ActiveSprite only. The last check makes sure that the image's
// own sprite field was never overwritten, so releasing has the normal one to return to.
TEST_F(WidgetTest, SpriteSwapShowsThePressedSpriteWhileHeld) {
    Button* b = MakeButton("Btn", MakeCanvas("Canvas"), {0, 0}, {200, 100}, nullptr);
    Image* img = b->gameObject().GetComponent<Image>();
    img->sprite = "Sprites/UI/btn";
    b->transition = Selectable::Transition::SpriteSwap;
    b->pressedSprite = "Sprites/UI/btn_down";
    Down(kCentre);
    EXPECT_EQ(img->ActiveSprite(), "Sprites/UI/btn_down");
    Up(kCentre);
    EXPECT_EQ(img->ActiveSprite(), "Sprites/UI/btn");
    EXPECT_EQ(img->sprite, "Sprites/UI/btn");
}

// The first tap adds "ab" and the second, with the listener for "b" removed by its id, adds only
// "a".
TEST_F(WidgetTest, ListenersRunInOrderAndCanBeRemoved) {
    std::string log;
    Button* b = MakeButton("Btn", MakeCanvas("Canvas"), {0, 0}, {200, 100}, nullptr);
    b->onClick.AddListener([&] { log += "a"; });
    const int id = b->onClick.AddListener([&] { log += "b"; });
    Tap(kCentre);
    b->onClick.RemoveListener(id);
    Tap(kCentre);
    EXPECT_EQ(log, "aba");
}

// The handler destroys the parent of the button whose click is being handled. The first tap counts
// 2, one for each listener, and the screen is gone once the tap's frames have run. The second tap
// lands on empty canvas and leaves the count at 2.
TEST_F(WidgetTest, ClickHandlerMayDestroyTheScreenItBelongsTo) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* screen = MakeRect("Screen", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Button* b = MakeButton("Close", screen, {0, 0}, {200, 100}, nullptr);
    int clicks = 0;
    b->onClick.AddListener([&] {
        ++clicks;
        scene().Destroy(screen);
    });
    b->onClick.AddListener([&] { ++clicks; });  // still runs: the destroy waits for the frame's end
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(scene().Find("Canvas/Screen"), nullptr);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

// StartBtn sits 200 units below the centre, so it covers screen y 520 to 600, and the tap at y 560
// lands on it. The overlay fills the canvas and its fully transparent image still catches presses.
// A press the button takes does not reach the overlay, so downs stays at 1.
TEST_F(WidgetTest, OverlayHearsPressesThatNoButtonOnItTakes) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* overlay = MakeRect("UIStart", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    overlay->AddComponent<Image>()->color = {0, 0, 0, 0};
    UiTestProbe* probe = overlay->AddComponent<UiTestProbe>();
    int clicks = 0;
    MakeButton("StartBtn", overlay, {0, -200}, {200, 80}, &clicks);
    Down({100, 100});
    EXPECT_EQ(probe->downs, 1);
    Up({100, 100});
    Tap({640, 560});
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(clicks, 1);
}

// The tap gives down, up, click, in that order. The second press is released at {10, 10}, outside
// the box: the box still hears the up but no click, so the log ends in "du".
TEST_F(WidgetTest, PointerTriggerTurnsEventsIntoListeners) {
    GameObject* box = MakeBox("Box", MakeCanvas("Canvas"), {0, 0}, {100, 100});
    PointerTrigger* t = box->AddComponent<PointerTrigger>();
    std::string log;
    t->onPointerDown.AddListener([&] { log += "d"; });
    t->onPointerUp.AddListener([&] { log += "u"; });
    t->onPointerClick.AddListener([&] { log += "c"; });
    Tap(kCentre);
    Down(kCentre);
    Up({10, 10});
    EXPECT_EQ(log, "ducdu");
}

// The button is a child and the handler sits on the template's root, so the binding has to reach
// another object. The root stretches over the canvas and the button gives no position, which puts
// it under kCentre.
TEST_F(WidgetTest, TemplateBindsAClickToAHandlerByName) {
    WriteTemplate("Prefabs/UI/Probe", R"({
      "name": "Probe",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "UiTestProbe"}],
      "children": [{"name": "Btn",
                    "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                                   {"type": "Image"},
                                   {"type": "Button",
                                    "onClick": [{"target": "", "type": "UiTestProbe", "method": "OnProbeClick"}]}]}]
    })");
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* inst = engine_->templates().Instantiate("Prefabs/UI/Probe", scene(), canvas);
    // The captured log is printed on failure, since a template that does not load gives only null
    // here.
    ASSERT_NE(inst, nullptr) << Log::TakeCaptured();
    Tap(kCentre);
    EXPECT_EQ(inst->GetComponent<UiTestProbe>()->clicks, 1);
}

// A binding that cannot be resolved fails the whole template rather than leaving a button that
// does nothing. The log has to contain the method's name so that the mistake can be found.
TEST_F(WidgetTest, TemplateNamingAnUnknownHandlerYieldsNoInstanceAndALogLine) {
    WriteTemplate("Prefabs/UI/Broken", R"({
      "name": "Broken", "components": [{"type": "UiTestProbe"}],
      "children": [{"name": "Btn", "components": [
        {"type": "Button", "onClick": [{"target": "", "type": "UiTestProbe", "method": "OnNothing"}]}]}]
    })");
    EXPECT_EQ(engine_->templates().Instantiate("Prefabs/UI/Broken", scene(), MakeCanvas("Canvas")), nullptr);
    EXPECT_NE(Log::TakeCaptured().find("OnNothing"), std::string::npos);
}

// A new toggle starts on, so the first tap turns it off and the events are false, then true. The
// two calls at the end add no event, yet the silent one must still hide the graphic.
TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsGraphicOnlyWhileOn) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* o = MakeBox("Toggle", canvas, {0, 0}, {60, 60});
    GameObject* check = MakeBox("Checkmark", o, {0, 0}, {40, 40});
    // Keeps the mark from catching the pointer, so the hit lands on the toggle's own box.
    check->GetComponent<Image>()->raycastTarget = false;
    Toggle* t = o->AddComponent<Toggle>();
    t->graphic = check->GetComponent<Image>();
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Tap(kCentre);
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(check->GetComponent<Image>()->Enabled());
    Tap(kCentre);
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(check->GetComponent<Image>()->Enabled());
    t->SetIsOn(true);  // no change, no event
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_FALSE(check->GetComponent<Image>()->Enabled());
}

class SliderTest : public UIFixture {
protected:
    // A 400 x 20 track at the centre (screen x 440 to 840) with a fill and a handle.
    void SetUp() override {
        // Must come first, because the canvas and boxes are created in the engine's scene.
        UIFixture::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* o = MakeBox("Slider", canvas, {0, 0}, {400, 20});
        GameObject* fillArea = MakeRect("Fill Area", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The fill has no size of its own: its width comes from the distance between its anchors,
        // which the slider spreads as the value grows.
        GameObject* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill->AddComponent<Image>()->raycastTarget = false;
        GameObject* area = MakeRect("Handle Slide Area", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Both x anchors are equal, so the 20 wide handle keeps its width while the slider moves
        // them together.
        GameObject* handle = MakeRect("Handle", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
        handle->AddComponent<Image>();
        slider = o->AddComponent<Slider>();
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->handleRect = handle->GetComponent<RectTransform>();
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> heard;
};

// The value is the pointer's distance along the track: (540 - 440) / 400 = 0.25 and (740 - 440) /
// 400 = 0.75. The change in y has no effect. Three events are expected, for the press and two
// moves, so neither the release nor the move after it reports.
TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    Down({540, 360});
    EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
    Move({740, 365});
    EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
    Move({2000, 360});  // past the end
    EXPECT_EQ(slider->value, 1.0f);
    Up({2000, 360});
    Move({440, 360});  // no longer pressed
    EXPECT_EQ(slider->value, 1.0f);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back(), 1.0f);
}

// A direct write sends no event, so heard stays empty, and the visuals catch up in the next frame.
// At 0.4 the fill is 0.4 * 400 = 160 wide, starting at the track's left edge, x 440.
TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->value = 0.4f;  // written directly, as a tween would
    Frame();
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.4f, 1e-5f);
    EXPECT_NEAR(slider->handleRect->anchorMin.x, 0.4f, 1e-5f);
    EXPECT_NEAR(slider->handleRect->anchorMax.x, 0.4f, 1e-5f);
    ExpectRectNear(slider->fillRect->ScreenRect(), {440, 350, 160, 20});
    EXPECT_TRUE(heard.empty());
}

// The press is a third of the way along: 0.33 * 10 = 3.3, which rounds to 3. Values set from code
// are clamped as well, so 42 gives 10 and minus infinity gives the minimum, 0.
TEST_F(SliderTest, WholeNumbersRoundAndTheRangeClamps) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    Down({440 + 400 * 0.33f, 360});
    Up({440 + 400 * 0.33f, 360});
    EXPECT_EQ(slider->value, 3.0f);
    slider->SetValue(42);
    EXPECT_EQ(slider->value, 10.0f);
    slider->SetValue(-1.0f / 0.0f);
    EXPECT_EQ(slider->value, 0.0f);
}

// The points are the ones that give 0.25 and 0.75 on an active slider, so a value still at 0 with
// no events comes from the flag alone.
TEST_F(SliderTest, SliderThatIsNotInteractableIgnoresThePointer) {
    slider->interactable = false;
    Down({540, 360});
    Move({740, 360});
    EXPECT_EQ(slider->value, 0.0f);
    EXPECT_TRUE(heard.empty());
}

class DropdownTest : public UIFixture {
protected:
    // A 300 x 60 drop-down at the centre (screen y 330 to 390); its items open below it.
    void SetUp() override {
        // The engine must exist before the drop-down's objects can be created.
        UIFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        GameObject* o = MakeBox("Language", canvas, {0, 0}, {300, 60});
        GameObject* label = MakeRect("Label", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        caption = label->AddComponent<Text>();
        dropdown = o->AddComponent<Dropdown>();
        dropdown->captionText = caption;
        dropdown->AddOptions({"Arabic", "Chinese", "English"});
        dropdown->onValueChanged.AddListener([this](int v) { heard.push_back(v); });
    }
    /// Screen centre of item I of the open list.
    Vec2 ItemCentre(int i) { return {640, 390 + 60 * i + 30.0f}; }

    GameObject* canvas = nullptr;
    Text* caption = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> heard;
};

// Item 2 is centred at screen y 390 + 60 * 2 + 30 = 540. The list hangs under the canvas, not
// under the drop-down, as the path in Find shows, and it is already gone when the choosing tap
// returns.
TEST_F(DropdownTest, ClickOpensOneItemPerOptionAndChoosingClosesAndReports) {
    EXPECT_EQ(caption->text, "Arabic");
    Tap(kCentre);
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* list = dropdown->ListRoot();
    EXPECT_EQ(list->ChildCount(), 3u);
    EXPECT_EQ(ui().EventTargetAt(ItemCentre(2))->name, "Item 2: English");
    Tap(ItemCentre(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(scene().Find("Canvas/Dropdown List"), nullptr);
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(caption->text, "English");
    EXPECT_EQ(heard, std::vector<int>{2});
}

// {50, 50} is away from both the box and its list. The value starts at 0, so choosing item 0
// afterwards is no change, and heard stays empty through both ways of closing.
TEST_F(DropdownTest, ClickOutsideTheListClosesItWithoutAChange) {
    Tap(kCentre);
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({50, 50});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 0);
    // Choosing the option already chosen closes the list and reports nothing.
    Tap(kCentre);
    Tap(ItemCentre(0));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(heard.empty());
}

// The cover is added after the list has opened and fills a canvas of order 100, so it lies over
// the item's centre. The item must still be found there and take the tap.
TEST_F(DropdownTest, OpenListIsAboveCanvasesOfHigherOrder) {
    Tap(kCentre);
    GameObject* top = MakeCanvas("Popup", 100);
    MakeRect("Cover", top, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>();
    EXPECT_EQ(ui().EventTargetAt(ItemCentre(1))->name, "Item 1: Chinese");
    Tap(ItemCentre(1));
    EXPECT_EQ(dropdown->value, 1);
}

// With the bottom edge at y 690 only 30 pixels remain below, too few for 3 * 60 = 180. The list's
// bottom then meets the box's top edge, so it starts at 630 - 180 = 450.
TEST_F(DropdownTest, ListOpensAboveWhenThereIsNoRoomBelow) {
    dropdown->gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -300};  // screen y 630 to 690
    Tap({640, 660});
    ASSERT_TRUE(dropdown->IsExpanded());
    const Rect r = dropdown->ListRoot()->GetComponent<RectTransform>()->ScreenRect();
    ExpectRectNear(r, {490, 450, 300, 180});
}

// The padding is added on each side: the list is 3 * 60 + 2 * 8 = 196 high and the items are 300 -
// 16 = 284 wide. Item 2 starts at y 390 + 8 + 120 = 518.
TEST_F(DropdownTest, APaddedListFramesItsItemsAndStillOpensWhereItFits) {
    dropdown->listPadding = 8;
    Tap(kCentre);
    ASSERT_TRUE(dropdown->IsExpanded());
    ExpectRectNear(dropdown->ListRoot()->GetComponent<RectTransform>()->ScreenRect(), {490, 390, 300, 196});
    ExpectRectNear(scene().Find("Canvas/Dropdown List/Item 2: English")->GetComponent<RectTransform>()->ScreenRect(),
                   {498, 518, 284, 60});
    EXPECT_EQ(ui().EventTargetAt({640, 398 + 60 * 2 + 30})->name, "Item 2: English");
    // Closes the open list, whose bottom is at y 586, before the drop-down is moved.
    Tap({640, 700});
    // 196 high no longer fits below a drop-down whose bottom is at screen y 530 (190 left): above.
    dropdown->gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -140};
    Tap({640, 500});
    ASSERT_TRUE(dropdown->IsExpanded());
    // The box's top edge is now at y 470, so the list starts at 470 - 196 = 274.
    ExpectRectNear(dropdown->ListRoot()->GetComponent<RectTransform>()->ScreenRect(), {490, 274, 300, 196});
}

// 7 is past the last of three options and becomes 2, the one change that is reported. Setting 2
// again is silent, and the call without notification still updates the caption.
TEST_F(DropdownTest, SetValueClampsAndReportsOnlyChanges) {
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value, 2);
    dropdown->SetValue(2);
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text, "Arabic");
    EXPECT_EQ(heard, std::vector<int>{2});
}

// The list and the blocker are children of the canvas, so destroying the drop-down does not remove
// them along with its own children. They have to be cleaned up separately, and the test allows two
// frames for that.
TEST_F(DropdownTest, ClosingTheScreenTakesAnOpenListAlong) {
    Tap(kCentre);
    ASSERT_TRUE(dropdown->IsExpanded());
    scene().Destroy(&dropdown->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(scene().Find("Canvas/Dropdown List"), nullptr);
    EXPECT_EQ(scene().Find("Canvas/Blocker"), nullptr);
}

// The handler takes the chosen index, unlike a click handler, which takes nothing. An anchored y
// of 200 puts the box at screen y 130 to 190, so the first tap at 160 opens it and item 1 is
// centred at 190 + 60 + 30 = 280.
TEST_F(DropdownTest, TemplateBindsTheChangeToAHandlerTakingTheIndex) {
    WriteTemplate("Prefabs/UI/Choice", R"({
      "name": "Choice",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "UiTestProbe"}],
      "children": [{"name": "Pick",
                    "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 60]},
                                   {"type": "Image"},
                                   {"type": "Dropdown", "options": ["a", "b", "c"],
                                    "onValueChanged": [{"target": "", "type": "UiTestProbe", "method": "OnProbeIndex"}]}]}]
    })");
    GameObject* inst = engine_->templates().Instantiate("Prefabs/UI/Choice", scene(), canvas);
    ASSERT_NE(inst, nullptr) << Log::TakeCaptured();
    Tap({640, 160});
    Tap({640, 190 + 60 + 30});
    EXPECT_EQ(inst->GetComponent<UiTestProbe>()->lastIndex, 1);
}

}  // namespace
}  // namespace test
}  // namespace ov
