/*
 * Builds small UI trees in code: the helpers create scene objects, or add a component to one they
 * are given, and set its fields before returning. A caller starts with a root canvas, hangs
 * rectangles or fills under it, then puts images and text on the objects it got back. The button
 * helper does the same by calling the others. Nothing is remembered between calls, so the order of
 * calls matters just in that a parent must exist before its children.
 */
#include "services/ServiceUI.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasScaler.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace ov {

GameObject* ServiceUI::MakeCanvas(Scene& scene, const std::string& name, int order) {
    GameObject* root = scene.CreateObject(name);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = order;
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1;
    return root;
}

GameObject* ServiceUI::MakeRect(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                                Vec2 anchor) {
    GameObject* o = scene.CreateObject(name, parent);
    RectTransform* r = o->AddComponent<RectTransform>();
    // Both anchors sit on one point, so SIZE is the rectangle's own size and POS places its
    // centre, the pivot, relative to that point.
    r->anchorMin = anchor;
    r->anchorMax = anchor;
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

GameObject* ServiceUI::MakeFill(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject* o = scene.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

Image* ServiceUI::AddImage(GameObject* o, const std::string& sprite, Color color, bool sliced, bool raycast) {
    Image* image = o->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    image->raycastTarget = raycast;
    return image;
}

Text* ServiceUI::AddText(GameObject* o, const std::string& text, int size, Color color, bool bold) {
    Text* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    return t;
}

Button* ServiceUI::MakeButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                              const std::string& sprite, const std::string& label, int labelSize, bool sliced) {
    GameObject* o = MakeRect(scene, name, parent, pos, size);
    // The image takes raycasts here, unlike AddImage's default.
    AddImage(o, sprite, kWhite, sliced, true);
    Button* button = o->AddComponent<Button>();
    // The label fills the button, so it follows the button's size.
    GameObject* l = MakeFill(scene, "Label", o);
    Text* text = AddText(l, label, labelSize, kWhite, true);
    text->overflow = TextOverflow::BestFit;
    // With a labelSize of 40 the text may shrink from 40 down to 22 to fit the button.
    text->bestFitMaxSize = labelSize;
    text->bestFitMinSize = 22;
    text->shadow = true;
    text->shadowColor = kInk;
    text->shadowOffset = {0, -3};
    return button;
}

}  // namespace ov
