// Toasts: the manager's 0.39 s gate drops requests instead of queueing them, and each toast rises
// 300 units over 2 s of game time and then removes itself.
#include "engine/EventJournal.h"
#include "screens/MenuFixture.h"
#include "screens/PopUpTips.h"
#include "screens/PopUpTipsManager.h"
#include "templates/TypeRegistry.h"

namespace ov {

/// Remembers where its toast was when it was removed.
class ToastEndProbe : public Component {
    OV_COMPONENT(ToastEndProbe)
public:
    // Static because the probe is destroyed along with its toast, and the test reads the position
    // afterwards.
    static inline Vec3 lastPosition{};
    // Can be read only while the toast lives, so it serves to show that the end has not come yet.
    bool ended = false;

protected:
    void OnDestroyed() override {
        ended = true;
        lastPosition = gameObject().localPosition();
    }
};

OV_REGISTER_COMPONENT(ToastEndProbe, nullptr);

namespace test {
namespace {

class PopUpTipsTest : public MenuFixture {
protected:
    // Runs at every start, Restart included, so manager_ points into the current engine. The base
    // goes first because the toast root hangs under its canvas.
    void BuildScene() override {
        MenuFixture::BuildScene();
        GameObject* root = scene().CreateObject("Toasts", Find("UICanvas"));
        root->AddComponent<RectTransform>()->Stretch();
        manager_ = scene().CreateObject("PopUpTipsManager")->AddComponent<PopUpTipsManager>();
        manager_->PopUpTipsRoot = root;
        manager_->PopUpTipsTemplate = "Prefabs/UI/PopUpTips";
    }

    // Toasts still alive, in child order. The pointers are good only until a frame removes one.
    std::vector<GameObject*> Toasts() {
        std::vector<GameObject*> out;
        for (const auto& c : Find("Toasts")->Children())
            if (!c->IsDestroying()) out.push_back(c.get());
        return out;
    }

    PopUpTipsManager* manager_ = nullptr;
};

TEST_F(PopUpTipsTest, ARequestWithinTheGateIsDroppedAndOneAfterItIsShown) {
    // Gaps become whole frames at 60 per second: 0.37 s runs 22 frames, about 0.367 s, and 0.4 s
    // runs 24. The two fall on either side of the 0.39 s gate.
    struct Case {
        float gap;
        size_t shown;
    } cases[] = {{0.0f, 1}, {0.2f, 1}, {0.37f, 1}, {0.4f, 2}, {0.5f, 2}};
    for (const Case& c : cases) {
        // A new engine per case, so no toast and no closed gate carries over from the case before.
        Restart();
        manager_->ShowPopUpTips("first");
        Seconds(c.gap);
        manager_->ShowPopUpTips("second");
        Frame();
        const auto toasts = Toasts();
        // Stops the test on a wrong count, so the indexing below stays in range.
        ASSERT_EQ(toasts.size(), c.shown) << "requests " << c.gap << " s apart";
        EXPECT_EQ(toasts[0]->GetComponent<PopUpTips>()->text->text, "first");
        if (c.shown == 2) {
            EXPECT_EQ(toasts[1]->GetComponent<PopUpTips>()->text->text, "second");
            EXPECT_LT(toasts[1]->localPosition().y, toasts[0]->localPosition().y) << "the second starts below the first";
        }
    }
}

TEST_F(PopUpTipsTest, EveryToastShownIsJournalledWithItsTextAndADroppedOneIsNot) {
    // Empties the journal of start-up events.
    engine_->journal().Drain();
    manager_->ShowPopUpTips("first");
    manager_->ShowPopUpTips("dropped by the gate");
    Seconds(0.5f);
    manager_->ShowPopUpTips("second");
    std::vector<std::string> texts;
    for (const JournalEvent& e : engine_->journal().Drain())
        if (e.kind == "toast") texts.push_back(e.Field("text")->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PopUpTipsTest, TheGateCountsScaledGameTime) {
    // At half speed the first wait is 0.5 s of frame time, which would open a gate that ignored
    // the scale.
    engine_->time().timeScale = 0.5f;
    manager_->ShowPopUpTips("first");
    Seconds(0.5f);  // 0.25 s of game time
    EXPECT_FALSE(manager_->canShow);
    Seconds(0.35f);  // 0.425 s in all
    EXPECT_TRUE(manager_->canShow);
}

TEST_F(PopUpTipsTest, AToastRisesThreeHundredUnitsOverTwoSecondsThenGoes) {
    // Made without the manager, so the start height is the test's own: from -100, a rise of 300
    // ends at 200.
    GameObject* toast = engine_->templates().Instantiate("Prefabs/UI/PopUpTips", scene(), Find("Toasts"));
    ASSERT_NE(toast, nullptr);
    // Turns false once the toast is removed, when the raw pointer may no longer be used.
    Handle<GameObject> handle(toast);
    auto* probe = toast->AddComponent<ToastEndProbe>();
    toast->SetLocalPosition({0, -100, 0});
    toast->GetComponent<PopUpTips>()->ShowPopUpTips("No video is ready yet");
    EXPECT_EQ(toast->GetComponent<PopUpTips>()->text->text, "No video is ready yet");
    Seconds(1.0f);
    // Checks only that it is on its way, leaving the shape of the movement open.
    EXPECT_GT(toast->localPosition().y, -100);
    EXPECT_LT(toast->localPosition().y, 200);
    // 60 + 59 frames make about 1.983 s, just short of the end; the 3 frames after that pass 2 s.
    Seconds(0.98f);
    ASSERT_TRUE(handle);
    EXPECT_FALSE(probe->ended);
    Seconds(0.05f);
    EXPECT_FALSE(handle) << "removed once it has risen";
    EXPECT_EQ(ToastEndProbe::lastPosition, (Vec3{0, 200, 0})) << "where it was when it went";
}

TEST_F(PopUpTipsTest, AManagerWithoutARootDropsTheRequestWithALogLine) {
    manager_->PopUpTipsRoot.Reset();
    manager_->ShowPopUpTips("lost");
    Frame();
    // A request that shows nothing must not close the gate for the next one.
    EXPECT_TRUE(manager_->canShow);
    EXPECT_NE(Log::TakeCaptured().find("lost"), std::string::npos);
}

}  // namespace
}  // namespace test
}  // namespace ov
