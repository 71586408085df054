#pragma once
// Builds the service simulators' screens (ad overlay, consent dialog, native alert) from the UI
// kit in code: these belong to the outside services, not to the game's templates.
#include <string>

#include "base/Math.h"

namespace ov {

class Button;
class GameObject;
class Image;
class Scene;
class Text;

class ServiceUI {
public:
    /// Palette of docs/style.md.
    static constexpr Color kInk{0x2A / 255.f, 0x23 / 255.f, 0x50 / 255.f, 1};
    static constexpr Color kInkSoft{0x6E / 255.f, 0x66 / 255.f, 0x96 / 255.f, 1};
    static constexpr Color kNightDim{0x14 / 255.f, 0x10 / 255.f, 0x2C / 255.f, 0.8f};
    static constexpr Color kWhite{1, 1, 1, 1};
    static constexpr Color kSecondaryText{0xB8 / 255.f, 0xB1 / 255.f, 0xE6 / 255.f, 1};
    static constexpr Color kGold{0xFF / 255.f, 0xD2 / 255.f, 0x3F / 255.f, 1};

    /// A root canvas (1280x720 reference, matched on height) drawn above the game's at ORDER.
    static GameObject* MakeCanvas(Scene& scene, const std::string& name, int order);
    /// A rectangle child; ANCHOR is both anchors (centre by default), POS and SIZE in canvas units.
    static GameObject* MakeRect(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                                Vec2 anchor = {0.5f, 0.5f});
    /// A rectangle that fills its parent.
    static GameObject* MakeFill(Scene& scene, const std::string& name, GameObject* parent);
    static Image* AddImage(GameObject* o, const std::string& sprite, Color color = kWhite, bool sliced = false,
                           bool raycast = false);
    static Text* AddText(GameObject* o, const std::string& text, int size, Color color, bool bold);
    /// A sprite button with a centred label; returns the button (its object holds the label as "Label").
    static Button* MakeButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                              const std::string& sprite, const std::string& label, int labelSize, bool sliced = true);
};

}  // namespace ov
