#pragma once
// The robot's flight as the game computes it, for code that looks ahead without running the game:
// the controller sets the velocity before each physics step (thrust up and forwards while held, a
// forward floor while released), then the physics adds gravity and divides by the linear drag
// and moves the body. The defaults are the player template's tuning (Prefabs/Player.json); the
// made level solver flies on them and the level tools read them from the template.

struct FlightState {
    float x = 0, y = 0, vx = 0, vy = 0;
};

struct FlightModel {
    float dt = 0.02f;    // the physics step
    float thrustV = 36;  // speedV * accelerateV, m/s^2 while held
    float thrustH = 10;  // speedH * accelerateH
    float floorH = 4;    // speedH: the forward speed never drops below it while released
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
