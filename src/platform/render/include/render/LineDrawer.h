#pragma once
// Immediate line drawing in world space at the end of the frame (wireframes, debug shapes),
// through the main camera or another camera rendered this frame. One-pixel lines, no depth.
#include <vector>

#include "base/Math.h"

struct SDL_Renderer;

namespace ov {

class Camera;
class GameObject;

/// A segment as it was drawn, in world coordinates (kept for tests and tools).
struct WorldLine {
    Vec3 a, b;
    Color color;
};

class LineDrawer {
public:
    LineDrawer(SDL_Renderer* sdl, std::vector<Camera*> cameras, Vec2 screenSize, std::vector<WorldLine>* record);

    /// The cameras the world was drawn through this frame (the main camera; empty without one).
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    Camera* CurrentCamera() const { return camera_; }
    /// Draws through CAMERA from now on (each drawer starts with the main camera).
    void SetCamera(Camera* camera) { camera_ = camera; }
    /// Points are in the local space of OBJECT from now on (null: world space).
    void SetTransform(const GameObject* object) { transform_ = object; }
    /// Back to the main camera, world space and white.
    void Reset();

    /// The colour of lines drawn without one (a material's pass sets it; white after Reset).
    void SetColor(Color color) { color_ = color; }
    Color CurrentColor() const { return color_; }

    void Line(Vec3 a, Vec3 b, Color color);
    void Line(Vec3 a, Vec3 b) { Line(a, b, color_); }
    /// Every two points make one segment; an odd last point is left out.
    void Lines(const std::vector<Vec3>& points, Color color);
    void Lines(const std::vector<Vec3>& points) { Lines(points, color_); }

private:
    SDL_Renderer* sdl_;
    std::vector<Camera*> cameras_;
    Vec2 screen_;
    std::vector<WorldLine>* record_;
    Camera* camera_ = nullptr;
    const GameObject* transform_ = nullptr;
    Color color_{1, 1, 1, 1};
};

}  // namespace ov
