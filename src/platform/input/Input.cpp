/*
 * Turns SDL events and injected input into one frame's state: pointer events, touches, navigation
 * keys, shortcut keys, text edits, wheel and the Fire1 button. The Inject calls only queue;
 * ProcessInput drops last frame's lists, plays the queues and then, when polling is on, drains
 * SDL's events behind them. Mouse, primary finger and injected pointer meet in Apply and so drive
 * one pointer. The held flags outlive the frame and are merged at its end into fireNow_, which the
 * GetButton calls compare with firePrev_.
 */
#include "input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/Engine.h"
#ifdef __EMSCRIPTEN__
#include "web/WebClipboard.h"
#endif

namespace ov {
namespace {

/// A mouse position from window units to pixels (they differ on a high-density page).
Vec2 InPixels(Uint32 windowId, int x, int y) {
    SDL_Window* win = SDL_GetWindowFromID(windowId);
    int w = 0, h = 0, pw = 0, ph = 0;
    if (win) {
        SDL_GetWindowSize(win, &w, &h);
        SDL_GetWindowSizeInPixels(win, &pw, &ph);
    }
    // With no usable size the position passes through unscaled, which also keeps zero out of the
    // division. Otherwise x = 100 in a window 800 units and 1600 pixels wide becomes 100 * 1600 /
    // 800 = 200.
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return {float(x), float(y)};
    return {float(x) * float(pw) / float(w), float(y) * float(ph) / float(h)};
}

}  // namespace

// Without pollSdl the object lives on injected input and its own clipboard text alone, so it needs
// no window.
Input::Input(bool pollSdl) : pollSdl_(pollSdl) {
    if (pollSdl_) {
        // Touches arrive as finger events; SDL's mouse copies of them would count twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // Controller events reach ProcessInput only with this SDL subsystem running; it is left
        // alone if already started.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

Input::~Input() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

// A press and a release within one frame both stay in events_, while pointerHeld_ keeps just the
// last state.
void Input::Apply(const PointerEvent& e) {
    pointer_ = e.position;
    if (e.kind == PointerEvent::Kind::Down) pointerHeld_ = true;
    if (e.kind == PointerEvent::Kind::Up) pointerHeld_ = false;
    events_.push_back(e);
}

void Input::ProcessInput() {
    // The lists filled below hold one frame's input, so readers must look at them before the next
    // call.
    events_.clear();
    nav_ = std::move(injectedNav_);
    // A moved-from container has unspecified contents; clearing makes sure nothing is played
    // twice.
    injectedNav_.clear();
    // Must come before the last line of this method, which overwrites fireNow_: until then it
    // still holds the previous frame's result.
    firePrev_ = fireNow_;
    for (const PointerEvent& e : injected_) Apply(e);
    injected_.clear();
    // The last queued hold wins: true then false in one frame ends as not held. With nothing
    // queued the earlier hold stays in force.
    for (int h : injectedHolds_) injectedHold_ = h != 0;
    injectedHolds_.clear();
    // Copied first: a listener may inject again, for the next frame.
    const std::vector<WindowEvent> window = std::move(injectedWindow_);
    injectedWindow_.clear();
    for (WindowEvent e : window) SendWindowEvent(e);
    // Injected edits arrive whether or not textCapture_ is set; typed ones below are dropped
    // without it.
    edits_ = std::move(injectedEdits_);
    injectedEdits_.clear();
    keys_ = std::move(injectedKeys_);
    injectedKeys_.clear();
    // Has to follow the assignment to keys_ above, because CapturedNav appends to keys_ and the
    // assignment would wipe what it added. It sees injected keys only; those from SDL are sorted
    // out in the key handling below.
    std::erase_if(nav_, [this](NavKey k) { return CapturedNav(k); });
    for (const FingerEvent& f : injectedTouches_) Finger(f.id, f.kind, f.position);
    injectedTouches_.clear();
    // Starts the frame's total with the injected amount; SDL's wheel events add to it.
    wheel_ = injectedWheel_;
    injectedWheel_ = 0;

    if (pollSdl_) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    // Only reports the wish to quit; the remaining events are still handled.
                    if (onQuit) onQuit();
                    break;
                case SDL_MOUSEWHEEL:
                    // A flipped wheel reports the opposite sign, so it is turned back: a flipped
                    // -0.5 counts as 0.5. preciseY keeps the fractions of fine-grained devices,
                    // and several events in a frame add up.
                    wheel_ += ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.preciseY : ev.wheel.preciseY;
                    break;
                case SDL_MOUSEMOTION:
                    Apply({PointerEvent::Kind::Move, InPixels(ev.motion.windowID, ev.motion.x, ev.motion.y)});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) {
                        Apply({PointerEvent::Kind::Down, InPixels(ev.button.windowID, ev.button.x, ev.button.y)});
                        // Both times are milliseconds on SDL's clock, so the difference is how
                        // long the press waited in the queue: handled at 1050 with a timestamp of
                        // 1034, it gives 16.
                        lastPressDelayMs_ = SDL_GetTicks() - ev.button.timestamp;
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT)
                        Apply({PointerEvent::Kind::Up, InPixels(ev.button.windowID, ev.button.x, ev.button.y)});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION: {
                    // Finger coordinates are fractions of the window.
                    int w = 0, h = 0;
                    if (SDL_Window* win = SDL_GetWindowFromID(ev.tfinger.windowID))
                        SDL_GetWindowSizeInPixels(win, &w, &h);
                    // Scaled straight to pixels: 0.25 of a width of 1080 is 270. InPixels is not
                    // needed here.
                    const Vec2 p{ev.tfinger.x * float(w), ev.tfinger.y * float(h)};
                    const auto kind = ev.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                      : ev.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                : PointerEvent::Kind::Move;
                    Finger(static_cast<int64_t>(ev.tfinger.fingerId), kind, p);
                    // Taken for every finger that goes down, also for one that Finger does not
                    // turn into a pointer press.
                    if (kind == PointerEvent::Kind::Down) lastPressDelayMs_ = SDL_GetTicks() - ev.tfinger.timestamp;
                    break;
                }
                case SDL_TEXTINPUT:
                    if (textCapture_) edits_.push_back({TextEdit::Kind::Insert, ev.text.text});
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    const SDL_Keycode key = ev.key.keysym.sym;
                    // Tested before textCapture_, so Tab moves the focus out of a text field too.
                    // Auto-repeat is let through, so a held Tab keeps walking.
                    if (ev.type == SDL_KEYDOWN && key == SDLK_TAB) {
                        nav_.push_back((ev.key.keysym.mod & KMOD_SHIFT) ? NavKey::Previous : NavKey::Next);
                        break;
                    }
                    if (textCapture_) {
                        // A focused text field takes the keyboard: Space types a blank, Enter
                        // submits the field, and neither thrusts nor presses a menu button. Up,
                        // Down and Esc leave the one-line field as Tab does.
                        if (ev.type == SDL_KEYDOWN && key == SDLK_BACKSPACE)
                            edits_.push_back({TextEdit::Kind::Backspace, {}});
                        if (ev.type == SDL_KEYDOWN && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
                            edits_.push_back({TextEdit::Kind::Submit, {}});
                        if (ev.type == SDL_KEYDOWN && key == SDLK_UP) nav_.push_back(NavKey::Up);
                        if (ev.type == SDL_KEYDOWN && key == SDLK_DOWN) nav_.push_back(NavKey::Down);
                        if (ev.type == SDL_KEYDOWN && key == SDLK_ESCAPE && ev.key.repeat == 0)
                            nav_.push_back(NavKey::Cancel);
                        // Space may have gone down before the field took the keyboard. Its release
                        // must still count, or Fire1 would stay held.
                        if (key == SDLK_SPACE && ev.type == SDL_KEYUP) keyHeld_ = false;
                        break;
                    }
                    // Stands before the press-only exit below because the release matters here.
                    // Skipping repeats also means that a Space still down after SendWindowEvent
                    // cleared keyHeld_ does not start a new hold.
                    if (key == SDLK_SPACE && ev.key.repeat == 0) keyHeld_ = ev.type == SDL_KEYDOWN;
                    if (ev.type != SDL_KEYDOWN) break;
                    // The GUI key (Command on a Mac) counts as Ctrl, so one chord such as "ctrl+z"
                    // serves both keyboards.
                    const bool ctrl = (ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
                    const bool shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
                    // SDL's codes for letters are their lowercase ASCII values, and Shift does not
                    // change them: Shift+Z is recorded as "z" with shift set.
                    if (key >= SDLK_a && key <= SDLK_z) {
                        keys_.push_back({std::string(1, static_cast<char>(key)), ctrl, shift});
                        break;
                    }
                    if (key == SDLK_DELETE || key == SDLK_BACKSPACE) {
                        // Key names here and below must match kNamed in ParseChord, or a parsed
                        // chord would never equal a pressed one.
                        keys_.push_back({key == SDLK_DELETE ? "delete" : "backspace", ctrl, shift});
                        break;
                    }
                    // While shortcuts are captured, arrows and Esc become shortcut keys instead of
                    // navigation. Keys without a name here, such as Enter, go on to the switch
                    // below.
                    if (shortcutCapture_) {
                        const char* name = key == SDLK_LEFT     ? "left"
                                           : key == SDLK_RIGHT  ? "right"
                                           : key == SDLK_UP     ? "up"
                                           : key == SDLK_DOWN   ? "down"
                                           : key == SDLK_ESCAPE ? "escape"
                                                                : nullptr;
                        if (name) {
                            keys_.push_back({name, ctrl, shift});
                            break;
                        }
                    }
                    // Held arrows repeat to walk along a row; a held Enter or Esc presses once.
                    switch (key) {
                        case SDLK_UP: nav_.push_back(NavKey::Up); break;
                        case SDLK_DOWN: nav_.push_back(NavKey::Down); break;
                        case SDLK_LEFT: nav_.push_back(NavKey::Left); break;
                        case SDLK_RIGHT: nav_.push_back(NavKey::Right); break;
                        case SDLK_RETURN:
                        case SDLK_KP_ENTER:
                        case SDLK_SPACE:
                            // Space therefore does two things outside a text field: it holds Fire1
                            // and submits.
                            if (ev.key.repeat == 0) nav_.push_back(NavKey::Submit);
                            break;
                        case SDLK_ESCAPE:
                        case SDLK_AC_BACK:
                            if (ev.key.repeat == 0) nav_.push_back(NavKey::Cancel);
                            break;
                        default:
                            break;
                    }
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    // The first controller is kept and later ones are ignored. If opening fails
                    // the pointer stays null, and the next device added gets its chance.
                    if (!controller_) controller_ = SDL_GameControllerOpen(ev.cdevice.which);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    const auto button = ev.cbutton.button;
                    // B goes back (and pauses a run), so it no longer thrusts.
                    if (button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
                        padHeld_ = ev.type == SDL_CONTROLLERBUTTONDOWN;
                    // A release has done its work by clearing padHeld_; navigation comes from
                    // presses alone.
                    if (ev.type != SDL_CONTROLLERBUTTONDOWN) break;
                    switch (button) {
                        case SDL_CONTROLLER_BUTTON_DPAD_UP: nav_.push_back(NavKey::Up); break;
                        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: nav_.push_back(NavKey::Down); break;
                        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: nav_.push_back(NavKey::Left); break;
                        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: nav_.push_back(NavKey::Right); break;
                        case SDL_CONTROLLER_BUTTON_A: nav_.push_back(NavKey::Submit); break;
                        case SDL_CONTROLLER_BUTTON_B:
                        case SDL_CONTROLLER_BUTTON_START: nav_.push_back(NavKey::Cancel); break;
                        default: break;
                    }
                    break;
                }
                case SDL_WINDOWEVENT:
                    switch (ev.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED: {
                            // The event's size is in the window system's units, which a
                            // high-density page counts in CSS pixels; the game counts pixels.
                            int w = ev.window.data1, h = ev.window.data2;
                            // Replaces both values with the pixel size; if the window is not
                            // found, the event's own size stands.
                            if (SDL_Window* win = SDL_GetWindowFromID(ev.window.windowID))
                                SDL_GetWindowSizeInPixels(win, &w, &h);
                            for (auto& fn : onResize) fn(w, h);
                            break;
                        }
                        case SDL_WINDOWEVENT_EXPOSED:
                            for (auto& fn : onExposed) fn();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            SendWindowEvent(WindowEvent::FocusLost);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            SendWindowEvent(WindowEvent::FocusGained);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        // A hidden window is reported as minimized, so listeners need to handle
                        // one case only.
                        case SDL_WINDOWEVENT_HIDDEN:
                            SendWindowEvent(WindowEvent::Minimized);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            SendWindowEvent(WindowEvent::Restored);
                            break;
                        default:
                            break;
                    }
                    break;
                // Mobile systems announce a move to the background this way; listeners get the
                // same event as for a minimized window, and held keys are let go.
                case SDL_APP_WILLENTERBACKGROUND:
                    SendWindowEvent(WindowEvent::Minimized);
                    break;
                default:
                    break;
            }
        }
    }
    // Computed last, to see every change made above. Fire1 is held while any one source holds it:
    // letting go of Space with the mouse still down is no release.
    fireNow_ = pointerHeld_ || keyHeld_ || padHeld_ || injectedHold_;
}

// "Fire1" is the only button; other names give false. Down and Up are true for the single frame of
// the change: from not held to held, GetButtonDown is true once, then false while the hold lasts.
bool Input::GetButton(std::string_view name) const { return name == "Fire1" && fireNow_; }
bool Input::GetButtonDown(std::string_view name) const { return name == "Fire1" && fireNow_ && !firePrev_; }
bool Input::GetButtonUp(std::string_view name) const { return name == "Fire1" && !fireNow_ && firePrev_; }

void Input::Finger(int64_t id, PointerEvent::Kind kind, Vec2 position) {
    const auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    // touches_ holds each finger once: a repeated Down adds no twin, and a Move or Up of an
    // unlisted finger leaves the list alone.
    if (kind == PointerEvent::Kind::Down && it == touches_.end()) touches_.push_back({id, position});
    if (kind == PointerEvent::Kind::Move && it != touches_.end()) it->position = position;
    if (kind == PointerEvent::Kind::Up && it != touches_.end()) touches_.erase(it);
    // The first finger down is the pointer until it lifts; a second one is a pinch, not a press.
    if (kind == PointerEvent::Kind::Down && primaryFinger_ < 0) primaryFinger_ = id;
    if (id != primaryFinger_) return;
    // A negative value means that no finger is the pointer. A finger still down is not promoted:
    // with 5 and 7 down, lifting 5 ends the press, and 7 changes only touches_ until another
    // finger goes down.
    if (kind == PointerEvent::Kind::Up) primaryFinger_ = -1;
    Apply({kind, position});
}

void Input::InjectTouch(int64_t id, PointerEvent::Kind kind, Vec2 position) {
    injectedTouches_.push_back({id, kind, position});
}

// Returns true when the key was recorded as a shortcut, which tells ProcessInput to remove it from
// nav_. Submit, Next and Previous have no shortcut name and stay navigation.
bool Input::CapturedNav(NavKey nav) {
    if (!shortcutCapture_) return false;
    const char* name = nav == NavKey::Left     ? "left"
                       : nav == NavKey::Right  ? "right"
                       : nav == NavKey::Up     ? "up"
                       : nav == NavKey::Down   ? "down"
                       : nav == NavKey::Cancel ? "escape"
                                               : nullptr;
    if (!name) return false;
    // A NavKey carries no modifiers, so an injected one matches only chords without ctrl and
    // shift.
    keys_.push_back({name, false, false});
    return true;
}

// Returns false and leaves OUT untouched unless the whole text is a chord.
bool Input::ParseChord(std::string_view text, KeyChord& out) {
    KeyChord chord;
    // Takes the prefixes in either order, each at most once: "shift+ctrl+z" sets both, while
    // "ctrl+ctrl+z" leaves "ctrl+z" as the key, which is refused below.
    for (;;) {
        if (text.starts_with("ctrl+") && !chord.ctrl) {
            chord.ctrl = true;
            text.remove_prefix(5);
        } else if (text.starts_with("shift+") && !chord.shift) {
            chord.shift = true;
            text.remove_prefix(6);
        } else {
            break;
        }
    }
    static constexpr std::string_view kNamed[] = {"delete", "backspace", "left", "right", "up", "down", "escape"};
    // Lowercase only, as ProcessInput records letters: "ctrl+Z" fails, "ctrl+shift+z" passes.
    const bool letter = text.size() == 1 && text[0] >= 'a' && text[0] <= 'z';
    if (!letter && std::find(std::begin(kNamed), std::end(kNamed), text) == std::end(kNamed)) return false;
    chord.key = std::string(text);
    out = std::move(chord);
    return true;
}

std::string Input::Clipboard() const {
#ifdef __EMSCRIPTEN__
    // A page reads the system clipboard only through the player (web/WebClipboard.h).
    if (pollSdl_) return WebClipboard::Read().value_or("");
#endif
    // The system's text goes first; when it has none, the text last given to SetClipboard is
    // returned.
    if (pollSdl_ && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        // SDL hands out a copy that the caller must release with SDL_free, hence the std::string
        // made before.
        SDL_free(text);
        return out;
    }
    return clipboard_;
}

void Input::SetClipboard(const std::string& text) {
    // Kept in every mode, so that Clipboard can answer without SDL.
    clipboard_ = text;
#ifdef __EMSCRIPTEN__
    // Returning here keeps the SDL call below from running as well on the web.
    if (pollSdl_) return WebClipboard::Write(text);
#endif
    if (pollSdl_) SDL_SetClipboardText(text.c_str());
}

// Order is kept within one kind of injected input but not across kinds: ProcessInput plays pointer
// events, then holds, window events and touches, whatever order they were queued in.
void Input::InjectPointerMove(Vec2 position) { injected_.push_back({PointerEvent::Kind::Move, position}); }
void Input::InjectPointerDown(Vec2 position) { injected_.push_back({PointerEvent::Kind::Down, position}); }
void Input::InjectPointerUp(Vec2 position) { injected_.push_back({PointerEvent::Kind::Up, position}); }
void Input::InjectHold(bool held) { injectedHolds_.push_back(held ? 1 : 0); }
void Input::InjectWindowEvent(WindowEvent e) { injectedWindow_.push_back(e); }
void Input::InjectNav(NavKey key) { injectedNav_.push_back(key); }

void Input::SendWindowEvent(WindowEvent e) {
    // A window that loses focus gets no key-up: a key held at that moment would thrust on.
    if (e == WindowEvent::FocusLost || e == WindowEvent::Minimized) keyHeld_ = padHeld_ = false;
    // Adding to a container while looping over it could invalidate the loop. With the copy, a
    // listener added during the call hears the next event first.
    const auto listeners = onWindowEvent;  // a listener may subscribe another
    for (const auto& fn : listeners) fn(e);
}

// Matches the exact lowercase name; on false E keeps its value.
bool Input::ParseWindowEvent(std::string_view text, WindowEvent& e) {
    static constexpr std::pair<std::string_view, WindowEvent> kNames[] = {{"focus-lost", WindowEvent::FocusLost},
                                                                          {"focus-gained", WindowEvent::FocusGained},
                                                                          {"minimized", WindowEvent::Minimized},
                                                                          {"restored", WindowEvent::Restored}};
    for (const auto& [name, value] : kNames)
        if (name == text) {
            e = value;
            return true;
        }
    return false;
}

// Splits the text at backspaces and newlines: "ab\bc\n" queues Insert "ab", Backspace, Insert "c",
// Submit.
void Input::InjectText(const std::string& utf8) {
    std::string run;
    auto flush = [&] {
        // Two control characters in a row leave no text between them, and no empty Insert is
        // queued for it.
        if (!run.empty()) injectedEdits_.push_back({TextEdit::Kind::Insert, std::move(run)});
        run.clear();
    };
    // Going byte by byte is sound for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and cannot be mistaken for either control character.
    for (char c : utf8) {
        if (c == '\b' || c == '\n') {
            flush();
            injectedEdits_.push_back({c == '\b' ? TextEdit::Kind::Backspace : TextEdit::Kind::Submit, {}});
        } else {
            run += c;
        }
    }
    // Queues the text after the last control character, which the loop leaves in run.
    flush();
}

}  // namespace ov
