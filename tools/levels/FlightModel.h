#pragma once
// The robot's flight as the game computes it, for tools that look ahead without running the game:
// the controller sets the velocity before each physics step (thrust up and forwards while held, a
// forward floor while released), then the physics adds gravity and divides by the linear drag
// and moves the body. Used by the player model (tools/levels/PlayerModel) and by the level check's
// reaction rules; both read the constants from the player's template.

namespace levels {

struct FlightState {
    float x = 0, y = 0, vx = 0, vy = 0;
};

struct FlightModel {
    float dt = 0.02f;            // the physics step
    float thrustV = 36;          // speedV * accelerateV, m/s^2 while held
    float thrustH = 10;          // speedH * accelerateH
    float floorH = 4;            // speedH: the forward speed never drops below it while released
    float gravity = -9.81f * 1.8f;
    float drag = 2;

    FlightState Step(FlightState s, bool hold) const {
        if (hold) {
            s.vy += dt * thrustV;
            s.vx += (s.vx < -10 ? 10 : 1) * dt * thrustH;
        } else {
            s.vx -= dt * thrustH;
            if (!(s.vx > floorH)) s.vx = floorH;
        }
        s.vx = s.vx / (1 + dt * drag);
        s.vy = (s.vy + dt * gravity) / (1 + dt * drag);
        s.x += dt * s.vx;
        s.y += dt * s.vy;
        return s;
    }
};

}  // namespace levels
