#pragma once
// Pointer and button state of the current frame, from SDL events (mouse, touch, keys, controller)
// or injected by the driver and tests. Screen points are pixels from the top-left corner.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "engine/Subsystem.h"

namespace ov {

/// What the window tells the game about itself (a phone's app going to the background is a
/// minimise).
enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored };
/// Typing for the focused text field: inserted text (UTF-8), a deleted character, or Enter.
struct TextEdit {
    enum class Kind { Insert, Backspace, Submit };
    Kind kind;
    std::string text;
};

/// Menu navigation from keys and a controller: arrows or the d-pad move the focus, Tab and
/// Shift+Tab step through a screen's widgets in order, Enter, Space or A press the focused button,
/// Esc or B go back (or pause a run).
enum class NavKey { Up, Down, Left, Right, Submit, Cancel, Next, Previous };

struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind kind;
    Vec2 position;
};

/// A key a screen takes for shortcuts of its own (the editor's Ctrl+Z), with the modifiers held:
/// letters in lower case ("z"), "delete", "backspace"; and, while shortcut capture is on, "left",
/// "right", "up", "down" and "escape" instead of the menu navigation they otherwise give.
struct KeyChord {
    std::string key;
    bool ctrl = false;  // Ctrl, or Cmd on a Mac keyboard
    bool shift = false;
};

/// A finger held on a touch screen. The first finger down is the pointer; the others only show
/// here (two fingers pinch).
struct Touch {
    int64_t id;
    Vec2 position;
};

class Input : public Subsystem {
public:
    /// POLLSDL: read SDL's event queue each frame (false in pure unit tests).
    explicit Input(bool pollSdl);
    ~Input() override;

    void ProcessInput() override;

    Vec2 PointerPosition() const { return pointer_; }
    /// Mouse button, touch or driver hold on the pointer.
    bool PointerHeld() const { return pointerHeld_; }
    /// This frame's pointer events in arrival order (the UI dispatches them).
    const std::vector<PointerEvent>& PointerEvents() const { return events_; }

    /// This frame's menu navigation presses, in arrival order.
    const std::vector<NavKey>& NavEvents() const { return nav_; }
    /// This frame's typing, in arrival order (the focused text field takes it).
    const std::vector<TextEdit>& TextEdits() const { return edits_; }
    /// While on (a text field has the focus), keys type instead of thrusting or pressing; Tab,
    /// Shift+Tab, Up, Down and Esc still move the focus out of the field.
    void SetTextCapture(bool on) { textCapture_ = on; }
    bool TextCapture() const { return textCapture_; }

    /// The virtual button "Fire1": mouse button, touch, the space key or a controller button.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // Injection, applied at the next frame's input phase, as real events would be.
    void InjectPointerMove(Vec2 position);
    void InjectPointerDown(Vec2 position);
    void InjectPointerUp(Vec2 position);
    /// Thrust held or released without a pointer (like the space key).
    void InjectHold(bool held);
    /// A navigation press, delivered at the next input phase.
    void InjectNav(NavKey key);
    /// A window event, delivered at the next input phase.
    void InjectWindowEvent(WindowEvent e);
    /// Reads "focus-lost", "focus-gained", "minimized" or "restored".
    static bool ParseWindowEvent(std::string_view text, WindowEvent& e);
    /// Typing as the keyboard would deliver it; '\b' deletes a character, '\n' submits.
    void InjectText(const std::string& utf8);
    /// Milliseconds from the last real press (mouse button or touch) reaching the system to the
    /// input phase that took it; how fast the loop wakes for input. 0 before the first press.
    uint32_t LastPressDelayMs() const { return lastPressDelayMs_; }
    /// This frame's shortcut keys, in arrival order.
    const std::vector<KeyChord>& KeyPresses() const { return keys_; }
    /// While on, arrows and Esc come as KeyPresses instead of moving the focus (a screen that
    /// nudges what is selected with them).
    void SetShortcutCapture(bool on) { shortcutCapture_ = on; }
    bool ShortcutCapture() const { return shortcutCapture_; }
    /// A shortcut key for the next input phase.
    void InjectKey(KeyChord key) { injectedKeys_.push_back(std::move(key)); }
    /// Reads "z", "ctrl+z", "ctrl+shift+z", "delete", "left", ... (modifiers first).
    static bool ParseChord(std::string_view text, KeyChord& out);
    /// The fingers held now, the first down first.
    const std::vector<Touch>& Touches() const { return touches_; }
    /// A finger put down, moved or lifted at the next input phase, as the touch screen gives it.
    void InjectTouch(int64_t id, PointerEvent::Kind kind, Vec2 position);
    /// The system's clipboard text (the game's own, where there is no system to share it with).
    std::string Clipboard() const;
    void SetClipboard(const std::string& text);
    /// Mouse-wheel notches turned this frame (positive: away from the user, scrolling up).
    float WheelDelta() const { return wheel_; }
    /// A wheel turn for the next frame's input phase.
    void InjectWheel(float notches) { injectedWheel_ += notches; }

    /// Window size changes, for the renderer and screen adaptation.
    std::vector<std::function<void(int width, int height)>> onResize;
    /// The window system lost what the window showed (uncovered, restored): it must be shown again.
    std::vector<std::function<void()>> onExposed;
    /// The window's close button or a quit signal.
    std::function<void()> onQuit;
    /// Focus and minimise changes of the window, in the input phase.
    std::vector<std::function<void(WindowEvent)>> onWindowEvent;

private:
    void Apply(const PointerEvent& e);
    void Finger(int64_t id, PointerEvent::Kind kind, Vec2 position);
    /// NAV as the shortcut it stands for while the capture is on; false when it stays navigation.
    bool CapturedNav(NavKey nav);
    void SendWindowEvent(WindowEvent e);

    bool pollSdl_;
    Vec2 pointer_{};
    bool pointerHeld_ = false;
    bool keyHeld_ = false;     // space
    bool padHeld_ = false;     // controller button
    bool injectedHold_ = false;
    bool fireNow_ = false, firePrev_ = false;
    std::vector<PointerEvent> events_;
    std::vector<PointerEvent> injected_;
    std::vector<TextEdit> edits_;
    bool textCapture_ = false;
    std::vector<TextEdit> injectedEdits_;
    std::vector<int> injectedHolds_;  // 1 press, 0 release, in order
    std::vector<WindowEvent> injectedWindow_;
    float wheel_ = 0, injectedWheel_ = 0;
    std::vector<KeyChord> keys_, injectedKeys_;
    bool shortcutCapture_ = false;
    std::vector<Touch> touches_;
    struct FingerEvent {
        int64_t id;
        PointerEvent::Kind kind;
        Vec2 position;
    };
    std::vector<FingerEvent> injectedTouches_;
    int64_t primaryFinger_ = -1;
    std::string clipboard_;
    std::vector<NavKey> nav_;
    std::vector<NavKey> injectedNav_;
    void* controller_ = nullptr;
    uint32_t lastPressDelayMs_ = 0;
};

}  // namespace ov
