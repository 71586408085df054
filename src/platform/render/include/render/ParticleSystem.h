#pragma once
// Particle effects as templates: an emitter on an object, simulated each frame in game time and
// drawn as tinted sprites (or plain squares without a sprite). Random values come from a
// generator seeded with `seed` at every Play, so an effect looks the same on every run.
//
// Ranges are (min, max) pairs. A particle's colour runs from startColor to endColor over its
// life, multiplied by one entry of `palette` picked at birth (white when the palette is empty);
// its size (world units) runs from startSize to endSize.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"
#include "templates/ComponentType.h"
#include "render/WorldRenderable.h"

namespace ov {

struct Particle {
    Vec2 position;  ///< world units; local to the object when not simulated in world space
    Vec2 velocity;
    float rotation = 0;         ///< degrees
    float angularVelocity = 0;  ///< degrees per second
    float age = 0, lifetime = 1;
    Color tint{1, 1, 1, 1};
};

class ParticleSystem : public WorldRenderable {
    OV_COMPONENT(ParticleSystem)
public:
    /// Seconds of one emission cycle.
    float duration = 1;
    bool looping = false;
    /// Plays whenever the component is enabled (also when an instance is made).
    bool playOnAwake = true;
    /// Particles emitted at once at the start of each cycle.
    int burstCount = 10;
    /// Particles per second during the cycle.
    float rate = 0;
    Vec2 lifetime{1, 1};
    Vec2 speed{1, 2};
    /// Direction of emission in degrees (0 right, 90 up) in the object's space, and the full
    /// width of the cone around it (360: every way).
    float angle = 90;
    float spread = 360;
    /// Radius of the disc particles are born in (world units).
    float radius = 0;
    /// Acceleration in world units per second squared.
    Vec2 gravity{0, 0};
    /// Fraction of velocity lost per second.
    float drag = 0;
    Vec2 startRotation{0, 0};
    Vec2 angularVelocity{0, 0};
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    std::vector<Color> palette;
    float startSize = 0.2f;
    float endSize = 0.2f;
    std::string sprite;
    int maxParticles = 500;
    /// Particles keep their world position when the emitter moves (true), or move with it.
    bool worldSpace = true;
    int seed = 1;

    /// Starts a new cycle from time 0; the burst comes at the next update, where the emitter
    /// is then (an instance is usually moved right after it is made).
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Stops and removes every particle.
    void Clear();
    bool IsEmitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    size_t ParticleCount() const { return particles_.size(); }
    /// Advances the simulation by DT seconds (OnUpdate passes the frame's game time).
    void Simulate(float dt);

    /// Colour and size of a particle now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void DrawWorld(RenderContext& ctx) override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float Random01();
    float Range(Vec2 r) { return r.x + (r.y - r.x) * Random01(); }
    void Emit(int count);

    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
    float elapsed_ = 0;
    float emitDebt_ = 0;  // fraction of a particle owed by the continuous rate
    bool emitting_ = false;
    bool burstPending_ = false;
};

}  // namespace ov
