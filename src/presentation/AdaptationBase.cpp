#include "presentation/AdaptationBase.h"

#include "scene/GameObject.h"
#include "scene/Object.h"
#include "scene/Scene.h"
#include "ui/Screen.h"
#include "presentation/AdaptationManager.h"

#include "core/Gamemanager.h"

void AdaptationBase::OnCreate() {
    // Finding (or making) the game manager first means it exists before anything adapts.
    if (Gamemanager* gm = Gamemanager::Instance()) gm->Init();
    AdaptationManager* manager = AdaptationManager::Instance();
    if (!manager) return;
    manager->Init();
    ov::Handle<AdaptationBase> self(this);
    manager->onScreenResize.Add(this, [self] {
        if (AdaptationBase* c = self.Get()) c->OnScreenResize();
    });
}

void AdaptationBase::OnDestroyed() {
    // Only a live manager is told; a destroyed one must not be replaced by a new one just to
    // unsubscribe from it, and none answers while the application quits.
    if (AdaptationManager::ApplicationIsQuitting()) return;
    if (AdaptationManager* manager = gameObject().scene().FindObjectOfType<AdaptationManager>())
        manager->onScreenResize.Remove(this);
}

void AdaptationBase::OnEnable() {
    AdaptationManager* manager = AdaptationManager::Instance();
    if (manager && manager->resizeType == ResizeType::OnEnable) manager->RefreshData();
}

void AdaptationBase::OnStart() {
    AdaptationManager* manager = AdaptationManager::Instance();
    if (manager && manager->resizeType == ResizeType::OnStart) manager->RefreshData();
}

void AdaptationBase::OnUpdate() {
    AdaptationManager* manager = AdaptationManager::Instance();
    if (!manager || manager->resizeType != ResizeType::OnScreenChange) return;
    manager->tempSize = ov::Screen::Size();
    const ov::Vec2 d = manager->screenSize - manager->tempSize;
    if (d.x * d.x + d.y * d.y >= 9.99999944e-11f) {
        manager->screenSize = manager->tempSize;
        manager->RefreshData();
    }
}
