/*
 * Drives the publication of the level being edited, one slice of work per update, and draws its
 * state on a bar. The state belongs to the session's publish object and not to this component:
 * OnPublish starts it, OnUpdate advances it while it is solving and reacts when it ends, and Show
 * draws whatever stage it finds. Show runs after each of these steps, so the bar needs no state of
 * its own.
 */
#include "editor/UIPublishBar.h"

#include <cmath>
#include <string>

#include "core/Gamemanager.h"
#include "editor/EditorSession.h"
#include "editor/EditorWords.h"
#include "editor/MadeLevelSolver.h"
#include "editor/UIEditor.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"
#include "screens/PopUpTipsManager.h"
#include "text/Localization.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

std::string Phrase(const char* key) {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    std::string text = loc ? loc->GetText(key) : std::string();
    return text.empty() ? key : text;
}

}  // namespace

void UIPublishBar::OnStart() {
    // What came of a publication before (a flight since, say) is old news when the screen opens
    // again; a search under way goes on.
    MadeLevelPublish& publish = EditorSession::Current().publish;
    if (publish.stage() != MadeLevelPublish::Stage::Solving) publish.Cancel();
    Show();
}

void UIPublishBar::OnPublish() {
    EditorSession& s = EditorSession::Current();
    s.publish.Start(s.editor.Level(), s.storedId, ov::Engine::Get());
    // Start can refuse at once. OnUpdate reacts just to a search that ends under its own Tick, so
    // a refusal made here has to be pointed out here.
    if (s.publish.stage() == MadeLevelPublish::Stage::Refused) PointAtRefusal();
    Show();
}

void UIPublishBar::OnUpdate() {
    EditorSession& s = EditorSession::Current();
    MadeLevelPublish& publish = s.publish;
    // The comparison comes before Tick, so no slice is spent on a level that has since changed.
    // The stage is read afresh on the next line for the same reason.
    if (publish.stage() == MadeLevelPublish::Stage::Solving && !(publish.level() == s.editor.Level())) publish.Cancel();
    // Tick is called only while solving, and the block runs when it returns false. A stage that
    // ended in an earlier update does not get here again, so the pop-up is not repeated.
    if (publish.stage() == MadeLevelPublish::Stage::Solving &&
        !publish.Tick(ov::Engine::Get(), MadeLevelSolver::kSliceWork)) {
        if (publish.stage() == MadeLevelPublish::Stage::Refused) PointAtRefusal();
        if (publish.stage() == MadeLevelPublish::Stage::Published) {
            Gamemanager* gm = Gamemanager::Instance();
            // Without a leaderboard service the level is published here all the same.
            const std::string& service = publish.serviceRefusal();
            // Any other refusal from the service serves as a phrase key itself, and its text takes
            // the place of the plain success message.
            if (PopUpTipsManager* tips = gm ? gm->PopUpTipsManagerComp.Get() : nullptr)
                tips->ShowPopUpTips(service.empty() || service == "SharedNoService" ? Phrase("EditorPublished")
                                                                                    : Phrase(service.c_str()));
        }
    }
    Show();
}

void UIPublishBar::PointAtRefusal() {
    const auto& why = EditorSession::Current().publish.refusal();
    // The editor screen is looked for on this same object; without it, or without a stored reason,
    // nothing is pointed at.
    if (UIEditor* editor = gameObject().GetComponent<UIEditor>(); editor && why) editor->ShowProblem(*why);
}

void UIPublishBar::Show() {
    ov::GameObject* bar = gameObject().FindChild("Publishing");
    if (!bar) return;
    const EditorSession& s = EditorSession::Current();
    const MadeLevelPublish& publish = s.publish;
    // What the bar tells holds for the level it was about: after an edit it goes.
    const bool current = publish.level() == s.editor.Level();
    std::string text;
    float fill = 0;
    switch (publish.stage()) {
        case MadeLevelPublish::Stage::Idle:
            break;
        case MadeLevelPublish::Stage::Solving:
            fill = publish.Progress();
            // Rounded down, so a progress of 0.999 reads 99% and 100% does not appear early.
            text = Phrase("EditorPublishing") + " " + std::to_string(static_cast<int>(std::floor(fill * 100))) + "%";
            break;
        case MadeLevelPublish::Stage::Published:
            fill = 1;
            text = Phrase("EditorPublished");
            break;
        case MadeLevelPublish::Stage::Refused:
            // The reason is optional; without one the line is just the opening phrase.
            text =
                Phrase("EditorNotPublished") + " " +
                (publish.refusal() ? EditorWords::Told(*publish.refusal(), ov::Engine::Get().Find<ov::Localization>())
                                   : "");
            break;
    }
    // Written only when it changes: a screen left alone draws no new frame.
    const bool shown = current && !text.empty();
    if (bar->ActiveSelf() != shown) bar->SetActive(shown);
    // The fill's right edge is set as a share of its parent's width. The exact comparison of
    // floats works because the stored value was assigned from the same calculation.
    if (ov::GameObject* f = bar->FindChild("Fill"))
        if (auto* rt = f->GetComponent<ov::RectTransform>(); rt && rt->anchorMax.x != fill) rt->anchorMax = {fill, 1};
    if (ov::GameObject* label = bar->FindChild("Label"))
        if (auto* t = label->GetComponent<ov::Text>(); t && t->text != text) t->text = text;
}

OV_REGISTER_COMPONENT(UIPublishBar,
                      [](ov::TypeBuilder<UIPublishBar>& t) { t.Method("OnPublish", &UIPublishBar::OnPublish); });
