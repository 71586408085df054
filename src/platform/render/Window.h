#pragma once
// Where frames go: a resizable SDL window, or, headless, an offscreen surface that needs no
// display at all.
#include <memory>
#include <string>

#include "base/Math.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace ov {

class Window {
public:
    /// A window of WIDTH x HEIGHT, or null after one log line when the video system has none.
    static std::unique_ptr<Window> OpenWindow(const std::string& title, int width, int height);
    /// An offscreen frame; never fails for sane sizes.
    static std::unique_ptr<Window> OpenOffscreen(int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Headless() const { return surface_ != nullptr; }
    SDL_Window* sdlWindow() const { return window_; }
    /// The offscreen frame (headless only).
    SDL_Surface* surface() const { return surface_; }
    /// Size of the window's client area in pixels, or of the offscreen frame.
    Vec2 Size() const;
    /// Headless: a new frame surface of that size (the old one is freed). Window: asks the
    /// window manager for that size.
    bool Resize(int width, int height);

    /// Window drawn by the software renderer: frames are drawn into a surface of the same
    /// format as a headless frame, so both get the same pixels, and copied to the window on
    /// Present. False after one log line when it cannot be made.
    bool UseFrame();
    /// The window's frame surface (after UseFrame), or null.
    SDL_Surface* frame() const { return frame_; }
    /// A new frame surface of that size (the window has taken that size).
    bool ResizeFrame(int width, int height);
    /// Shows the frame surface in the window: the COUNT rectangles of AREAS, or all of it when
    /// COUNT is 0 or the window's own surface is new (a resize, a first frame).
    void Present(const SDL_Rect* areas = nullptr, int count = 0);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* frame_ = nullptr;
    SDL_Surface* shown_ = nullptr;  // the window's surface the last frame went to
    bool ownsVideo_ = false;
};

}  // namespace ov
