// Keys while a text field has the focus: they type (Space a blank, Backspace and Enter edit the
// field) and neither thrust nor press a menu button; without the focus they do as before.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "input/Input.h"

namespace ov {
namespace {

class TextCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_Quit(); }

    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    static void Typed(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
};

TEST_F(TextCaptureTest, AFocusedFieldTakesTheKeysFromThrustAndMenus) {
    struct Row {
        bool capture;
        SDL_Keycode key;
        bool thrust;
        size_t navs;
        size_t edits;
    } rows[] = {
        {false, SDLK_SPACE, true, 1, 0},      // thrust, and presses the focused menu button
        {true, SDLK_SPACE, false, 0, 1},      // a blank in the field
        {false, SDLK_RETURN, false, 1, 0},
        {true, SDLK_RETURN, false, 0, 1},     // submits the field
        {true, SDLK_BACKSPACE, false, 0, 1},
        {true, SDLK_LEFT, false, 0, 0},
        {false, SDLK_LEFT, false, 1, 0},
    };
    for (const Row& row : rows) {
        Input input(true);
        input.SetTextCapture(row.capture);
        Key(row.key, true);
        if (row.key == SDLK_SPACE) Typed(" ");  // the keyboard sends both for Space
        input.ProcessInput();
        EXPECT_EQ(input.GetButton("Fire1"), row.thrust) << row.key << " capture " << row.capture;
        EXPECT_EQ(input.NavEvents().size(), row.navs) << row.key << " capture " << row.capture;
        EXPECT_EQ(input.TextEdits().size(), row.edits) << row.key << " capture " << row.capture;
        Key(row.key, false);
        input.ProcessInput();
        EXPECT_FALSE(input.GetButton("Fire1"));
    }
}

TEST_F(TextCaptureTest, ASpaceHeldWhenTheFieldTakesTheFocusStopsThrustingOnRelease) {
    Input input(true);
    Key(SDLK_SPACE, true);
    input.ProcessInput();
    ASSERT_TRUE(input.GetButton("Fire1"));
    input.SetTextCapture(true);
    Key(SDLK_SPACE, false);
    input.ProcessInput();
    EXPECT_FALSE(input.GetButton("Fire1"));
}

}  // namespace
}  // namespace ov
