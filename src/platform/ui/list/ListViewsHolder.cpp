/*
 * Builds one item instance from a template for a list view and finds objects and components below
 * it by path, keeping weak hold of the root and its rectangle through handles.
 */
#include "ui/list/ListViewsHolder.h"

#include "engine/Engine.h"
#include "templates/TemplateLibrary.h"
#include "ui/RectTransform.h"

namespace ov {

bool ListViewsHolder::Init(const Template& tpl, GameObject& parent, int itemIndex, bool activate,
                           bool collectViews) {
    Engine& engine = Engine::Get();
    GameObject* instance = engine.templates().Instantiate(tpl, engine.scene(), &parent);
    // Leaving here keeps the holder's fields as they were, so a failed build still has the root it
    // had before.
    if (!instance) return false;
    root = instance;
    baseName = instance->name;
    ItemIndex = itemIndex;
    RectTransform* rect = instance->GetComponent<RectTransform>();
    if (!rect) rect = instance->AddComponent<RectTransform>();
    rootRect_ = rect;
    if (activate) instance->SetActive(true);
    // Runs last because CollectViews overrides search below root, which has to be set by then.
    if (collectViews) CollectViews();
    return true;
}

void ListViewsHolder::CollectViews() {
    if (GameObject* r = root.Get(); r && !rootRect_) rootRect_ = r->GetComponent<RectTransform>();
}

RectTransform* ListViewsHolder::RootRect() const { return rootRect_.Get(); }

GameObject* ListViewsHolder::FindAt(const GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    // An empty path means the root itself.
    if (path.empty()) return const_cast<GameObject*>(root);
    return root->FindPath(path);
}

}  // namespace ov
