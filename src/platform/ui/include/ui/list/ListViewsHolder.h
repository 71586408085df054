#pragma once
// The widgets of one item instance on screen. A list view creates a holder when it needs another
// instance, then reuses it for whichever item scrolls into view: ItemIndex says which item it
// shows right now. Subclasses add their widgets and look them up in CollectViews.
#include <string>
#include <string_view>

#include "scene/GameObject.h"
#include "scene/Object.h"

namespace ov {

class RectTransform;
class Template;

class ListViewsHolder {
public:
    virtual ~ListViewsHolder() = default;

    /// The item shown now; changes when the holder is recycled for another item.
    int ItemIndex = -1;
    /// The instance of the item template. While it shows an item it is named after its template
    /// root and the item ("LevelPage_1"), so paths to the widgets of an item are unique; while it
    /// waits for reuse it carries the template root's name alone.
    Handle<GameObject> root;
    std::string baseName;

    /// Builds the instance of TPL as the last child of PARENT, for ITEM_INDEX. With ACTIVATE the
    /// instance is made active; with COLLECT_VIEWS the widgets are looked up at once. False, with
    /// one log line from the template library, when the template cannot be instantiated.
    bool Init(const Template& tpl, GameObject& parent, int itemIndex, bool activate = true,
              bool collectViews = true);

    /// Looks the holder's widgets up under root. Overrides call this first.
    virtual void CollectViews();

    /// The rectangle of root (added when the template lacks one).
    RectTransform* RootRect() const;

    /// The object at PATH under ROOT (names joined by "/"), or null.
    static GameObject* FindAt(const GameObject* root, std::string_view path);
    /// The component of type T on the object at PATH under ROOT, or null.
    template <class T>
    static T* FindAt(const GameObject* root, std::string_view path) {
        GameObject* o = FindAt(root, path);
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    Handle<RectTransform> rootRect_;
};

}  // namespace ov
