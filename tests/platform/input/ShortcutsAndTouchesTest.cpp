// Keys a screen takes as shortcuts (letters with Ctrl and Shift, Delete, and the arrows and Esc
// while it asks for them), and fingers: the first down is the pointer, a second only a touch.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "input/Input.h"

namespace ov {
namespace {

class ShortcutsAndTouchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint is read when the video subsystem starts, so it must come before SDL_Init. The
        // offscreen driver lets the test run without a display, and the flush removes events that
        // starting SDL queued.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_Quit(); }

    // The modifiers travel only inside the event: pushing it does not change SDL's own keyboard
    // state, so Input has to take them from keysym.mod. SDL copies the event into its queue, so
    // the local may go out of scope.
    static void Key(SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }
    // Joins the presses with blanks and writes ctrl before shift, whatever order they were pressed
    // in. No presses give an empty string, which is what the rows without a shortcut expect.
    static std::string Chords(const Input& input) {
        std::string out;
        for (const KeyChord& k : input.KeyPresses())
            out += std::string(out.empty() ? "" : " ") + (k.ctrl ? "ctrl+" : "") + (k.shift ? "shift+" : "") + k.key;
        return out;
    }
};

TEST_F(ShortcutsAndTouchesTest, KeysComeAsShortcutsAndTheArrowsOnlyWhileCaptured) {
    struct Row {
        SDL_Keycode key;
        Uint16 mod;
        bool capture;
        const char* chord;  // "" when the key is no shortcut
        size_t navs;
    };
    // A key ends up as a chord or as a navigation event, not both. Capture moves Left and Escape
    // from the second to the first, but Tab stays navigation even then.
    const Row rows[] = {
        {SDLK_z, KMOD_LCTRL, false, "ctrl+z", 0},
        {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, false, "ctrl+shift+z", 0},
        {SDLK_y, KMOD_LGUI, false, "ctrl+y", 0},  // Cmd on a Mac keyboard
        {SDLK_r, 0, false, "r", 0},
        {SDLK_DELETE, 0, false, "delete", 0},
        {SDLK_LEFT, 0, false, "", 1},
        {SDLK_LEFT, KMOD_LSHIFT, true, "shift+left", 0},
        {SDLK_ESCAPE, 0, false, "", 1},
        {SDLK_ESCAPE, 0, true, "escape", 0},
        {SDLK_TAB, 0, true, "", 1},
    };
    for (const Row& r : rows) {
        // A fresh Input for each row keeps capture and held keys from leaking into the next.
        Input input(true);
        input.SetShortcutCapture(r.capture);
        Key(r.key, r.mod);
        input.ProcessInput();
        EXPECT_EQ(Chords(input), r.chord) << r.chord;
        EXPECT_EQ(input.NavEvents().size(), r.navs) << r.chord;
    }
    // The driver's presses take the same way: an injected arrow is a shortcut while captured.
    Input input(true);
    input.SetShortcutCapture(true);
    input.InjectNav(NavKey::Up);
    // Submit is not among the captured keys, so it stays a navigation event and is the only one
    // left.
    input.InjectNav(NavKey::Submit);
    input.ProcessInput();
    EXPECT_EQ(Chords(input), "up");
    ASSERT_EQ(input.NavEvents().size(), 1u);
    EXPECT_EQ(input.NavEvents()[0], NavKey::Submit);
}

TEST_F(ShortcutsAndTouchesTest, ChordNamesAreReadWithTheirModifiersFirst) {
    struct Row {
        const char* text;
        bool ok;
        const char* key;
        bool ctrl, shift;
    };
    // Modifiers may come in either order but only once each, and a key must follow them. Names are
    // lower case, and keys that are no shortcuts, such as f1 and tab, are refused even with a
    // modifier.
    const Row rows[] = {
        {"ctrl+z", true, "z", true, false},        {"ctrl+shift+z", true, "z", true, true},
        {"shift+ctrl+z", true, "z", true, true},   {"delete", true, "delete", false, false},
        {"shift+left", true, "left", false, true}, {"ctrl+", false, "", false, false},
        {"ctrl+ctrl+z", false, "", false, false},  {"Z", false, "", false, false},
        {"f1", false, "", false, false},           {"ctrl+tab", false, "", false, false},
    };
    for (const Row& r : rows) {
        KeyChord k;
        ASSERT_EQ(Input::ParseChord(r.text, k), r.ok) << r.text;
        // After a refusal the contents of the chord are not checked, so callers should not rely on
        // them.
        if (!r.ok) continue;
        EXPECT_EQ(k.key, r.key) << r.text;
        EXPECT_EQ(k.ctrl, r.ctrl) << r.text;
        EXPECT_EQ(k.shift, r.shift) << r.text;
    }
}

TEST_F(ShortcutsAndTouchesTest, TheFirstFingerIsThePointerAndASecondOnlyATouch) {
    Input input(false);
    // Each touch gets its own ProcessInput, because the pointer events are rebuilt on every call:
    // a check sees only what the latest touch caused.
    auto step = [&input](int64_t id, PointerEvent::Kind kind, Vec2 at) {
        input.InjectTouch(id, kind, at);
        input.ProcessInput();
    };
    step(1, PointerEvent::Kind::Down, {100, 100});
    EXPECT_TRUE(input.PointerHeld());
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    step(2, PointerEvent::Kind::Down, {300, 100});
    EXPECT_TRUE(input.PointerEvents().empty()) << "a second finger presses nothing";
    ASSERT_EQ(input.Touches().size(), 2u);
    step(2, PointerEvent::Kind::Move, {400, 120});
    EXPECT_TRUE(input.PointerEvents().empty());
    // Touches are listed in the order the fingers went down, so index 1 is finger 2.
    EXPECT_EQ(input.Touches()[1].position.x, 400);
    step(1, PointerEvent::Kind::Up, {100, 100});
    EXPECT_FALSE(input.PointerHeld());
    ASSERT_EQ(input.Touches().size(), 1u);
    // The lifted finger leaves the list at once and finger 2 moves up to index 0. It does not
    // inherit the pointer, as PointerHeld is false while it is still down.
    EXPECT_EQ(input.Touches()[0].id, 2);
    // With the pointer's finger gone, the next one down is the pointer again.
    step(3, PointerEvent::Kind::Down, {50, 60});
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition().x, 50);
    // The pointer belongs to a finger's id, now 3, so the release of finger 2 must not end the
    // press.
    step(2, PointerEvent::Kind::Up, {400, 120});
    EXPECT_TRUE(input.PointerHeld()) << "lifting the other finger leaves the pointer held";
}

}  // namespace
}  // namespace ov
