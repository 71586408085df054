/*
 * Frames end in one of two places: an offscreen surface that stands alone, or a window, optionally
 * with a frame surface of its own. Both kinds of surface are 32-bit ARGB. With a frame, the order
 * is UseFrame, drawing into the frame, then Present, which copies it to the window's surface;
 * after the window changes size, ResizeFrame replaces the frame.
 */
#include "render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "base/Log.h"

namespace ov {

std::unique_ptr<Window> Window::OpenWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("no video system for a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Set before the window is created, so that when creation fails the destructor still gives the
    // video subsystem back.
    w->ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
#ifdef __EMSCRIPTEN__
    // A page's canvas gets the screen's own pixels (three to a CSS pixel on many phones) instead
    // of being stretched: sizes and positions the game sees are in those pixels.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        Log::Warning(std::string("the window could not be opened (") + SDL_GetError() + ")");
        return nullptr;
    }
    return w;
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height) {
    std::unique_ptr<Window> w(new Window());
    if (!w->Resize(width, height)) return nullptr;
    return w;
}

// Video is shut down last, because the window has to be destroyed while its subsystem is running.
Window::~Window() {
    if (surface_) SDL_FreeSurface(surface_);
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::Size() const {
    int w = 0, h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
    } else if (window_) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::Resize(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Warning("frame size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return false;
    }
    // With a window, true means only that the size was asked for; frame_ keeps its old size until
    // ResizeFrame.
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        return true;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Warning(std::string("no memory for a frame of that size (") + SDL_GetError() + ")");
        return false;
    }
    // The old surface goes only once the new one exists, so a failed resize leaves the previous
    // frame usable.
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = s;
    return true;
}

namespace {

SDL_Surface* NewFrame(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) Log::Warning(std::string("no memory for a window frame (") + SDL_GetError() + ")");
    return s;
}

}  // namespace

bool Window::UseFrame() {
    if (!window_) return false;
    // A second call keeps the existing frame, whatever size the window has by now.
    if (frame_) return true;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    frame_ = NewFrame(std::max(w, 1), std::max(h, 1));
    return frame_ != nullptr;
}

bool Window::ResizeFrame(int width, int height) {
    if (!frame_ || width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    SDL_Surface* s = NewFrame(width, height);
    if (!s) return false;
    SDL_FreeSurface(frame_);
    frame_ = s;
    // No surface matches null, so the next Present copies the whole new frame even when given
    // areas.
    shown_ = nullptr;
    return true;
}

void Window::Present(const SDL_Rect* areas, int count) {
    if (!frame_) return;
    // The window's own surface has the display's format (no alpha on X11): a straight copy,
    // converted where the formats differ, keeps every colour as drawn.
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return;
    // The frame has an alpha channel; with blending on, translucent pixels would mix with what the
    // window showed before.
    SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
    if (count <= 0 || shown != shown_) {
        shown_ = shown;
        SDL_BlitSurface(frame_, nullptr, shown, nullptr);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    for (int i = 0; i < count; ++i) {
        SDL_Rect to = areas[i];  // SDL writes the clipped rectangle back
        SDL_BlitSurface(frame_, &areas[i], shown, &to);
    }
    SDL_UpdateWindowSurfaceRects(window_, areas, count);
}

}  // namespace ov
