/*
 * Runs a 2D particle effect, from emission through movement to one batched draw. Play arms
 * emission, and each OnUpdate passes the frame time to Simulate, which ages and moves the live
 * particles, drops the expired ones and then calls Emit for bursts and the steady rate. DrawWorld
 * reads the same particle list and derives colour and size from each particle's age. With
 * worldSpace set, particles keep the world position they were born with; otherwise they are stored
 * relative to the object and transformed when drawn.
 */
#include "render/ParticleSystem.h"

#include "render/DrawRecorder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "scene/GameObject.h"
#include "time/Time.h"
#include "render/RenderContext.h"
#include "render/SpriteDraw.h"
#include "render/TextureCache.h"
#include "templates/TypeRegistry.h"
#include "engine/Engine.h"

namespace ov {

// Restarts the timing and the random sequence but leaves live particles alone; Clear is what
// removes them.
void ParticleSystem::Play() {
    // SplitMix64 of the seed: cheap, and the same sequence on every platform.
    rng_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    elapsed_ = 0;
    emitDebt_ = 0;
    emitting_ = true;
    // The burst leaves in the next Simulate, from wherever the object is by then.
    burstPending_ = true;
}

// Ends emission only: particles already born keep moving in Simulate until their lifetime runs
// out.
void ParticleSystem::Stop() {
    emitting_ = false;
    burstPending_ = false;
}

void ParticleSystem::Clear() {
    Stop();
    particles_.clear();
}

float ParticleSystem::Random01() {
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::OnEnable() {
    // Like a newly made effect, one that is switched on again starts over.
    if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() {
    Simulate(Time::Current().deltaTime);
    if (IsAlive()) Engine::KeepFramesComing();
}

void ParticleSystem::Emit(int count) {
    // A template asking for millions would only exhaust memory; no effect needs that many.
    constexpr int kHardCap = 100000;
    const int cap = std::clamp(maxParticles, 0, kHardCap);
    // What does not fit is dropped, not postponed: with a cap of 200 and 190 alive, Emit(25) makes
    // 10.
    const int room = std::max(0, cap - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    const GameObject& go = gameObject();
    const float baseAngle = angle + (worldSpace ? go.WorldRotation() : 0.0f);
    const Vec2 origin = worldSpace ? go.Position().xy() : Vec2{};
    // The order of the random draws is part of the effect: adding or moving one changes what a
    // given seed produces.
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Spread is the full width of the cone: angle 90 with spread 30 gives directions from 75
        // to just under 105 degrees.
        const float a = (baseAngle + (Random01() - 0.5f) * spread) * kDegToRad;
        const float v = Range(speed);
        p.velocity = {std::cos(a) * v, std::sin(a) * v};
        p.position = origin;
        if (radius > 0) {
            // The square root spreads births evenly over the disc: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the area.
            const float ra = Random01() * (2 * kPi), rr = radius * std::sqrt(Random01());
            p.position += Vec2{std::cos(ra) * rr, std::sin(ra) * rr};
        }
        // Kept above zero because ColorOf and SizeOf divide by it.
        p.lifetime = std::max(1e-3f, Range(lifetime));
        p.rotation = Range(startRotation);
        p.angularVelocity = Range(angularVelocity);
        if (!palette.empty()) {
            const size_t k = std::min(palette.size() - 1, static_cast<size_t>(Random01() * palette.size()));
            p.tint = palette[k];
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Existing particles move first, so that those born this frame start exactly at the emitter.
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity and drag already count in the
        // move. With drag 2 and dt 0.1 a particle keeps 0.8 of its speed; a long step stops it
        // rather than reversing it.
        p.velocity += gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Removing before emitting frees room under maxParticles for this step's births.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    if (burstPending_) {
        // The step that releases the first burst does not count towards the cycle, which starts
        // from zero after it.
        burstPending_ = false;
        Emit(burstCount);
    } else {
        elapsed_ += dt;
    }
    // A zero duration would keep the loop below from ever ending.
    const float cycle = std::max(duration, 1e-3f);
    // A long step may cross several cycles: looping with duration 1 and 2.5 elapsed emits two
    // bursts and carries 0.5 over.
    while (elapsed_ >= cycle) {
        if (!looping) {
            emitting_ = false;
            return;
        }
        elapsed_ -= cycle;
        Emit(burstCount);
    }
    if (rate > 0) {
        emitDebt_ += rate * dt;
        const int n = static_cast<int>(emitDebt_);
        // The fraction is carried to later steps: rate 25 at dt 0.05 owes 1.25, so one is emitted
        // and 0.25 kept.
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {Lerp(startColor.r, endColor.r, t) * p.tint.r, Lerp(startColor.g, endColor.g, t) * p.tint.g,
            Lerp(startColor.b, endColor.b, t) * p.tint.b, Lerp(startColor.a, endColor.a, t) * p.tint.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Lerp(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::DrawWorld(RenderContext& ctx) {
    if (particles_.empty()) return;
    const WorldView& view = ctx.view();
    const SpriteImage* img = nullptr;
    float largest = 0;
    for (const Particle& p : particles_) largest = std::max(largest, SizeOf(p));
    if (!sprite.empty()) {
        const Vec2 native = ctx.textures().NativeSize(sprite);
        if (native.x <= 0) return;  // missing sprite: logged once by the cache, nothing drawn
        // All particles share one texture, sized for the largest: 2 units at 50 pixels each with a
        // 200x100 sprite asks for scale 0.5.
        img = ctx.textures().Get(sprite, largest * view.pixelsPerUnit / std::max(native.x, native.y));
        if (!img) return;
    }
    const GameObject& go = gameObject();
    const Vec2 scale = go.LossyScale();
    // Squares stay square under uneven scale by using the geometric mean: 4 by 1 gives 2. The
    // absolute value allows for mirrored objects.
    const float sizeScale = worldSpace ? 1.0f : std::sqrt(std::fabs(scale.x * scale.y));
    // One batch for the whole system: the software renderer pays per call, not per vertex.
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    verts.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const Color c = ColorOf(p);
        if (c.a <= 0) continue;
        const Vec2 world = worldSpace ? p.position : go.TransformPoint(Vec3(p.position)).xy();
        const Vec2 centre = view.ToScreen(world);
        const float half = SizeOf(p) * sizeScale * view.pixelsPerUnit * 0.5f;
        if (half <= 0.05f) continue;
        // Screen y points down, so a counter-clockwise turn in the world negates the sine.
        const float a = (p.rotation + (worldSpace ? 0.0f : go.WorldRotation())) * kDegToRad;
        // Half the size is folded into both factors, so the unit corners turn straight into pixel
        // offsets.
        const float cs = std::cos(a) * half, sn = -std::sin(a) * half;
        const Rgba8 k = ToRgba8(c);
        const SDL_Color col{k.r, k.g, k.b, k.a};
        const int base = static_cast<int>(verts.size());
        // Corners: top-left, top-right, bottom-right, bottom-left of the unturned square.
        const Vec2 corner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 q{corner[i].x * cs - corner[i].y * sn, corner[i].x * sn + corner[i].y * cs};
            verts.push_back(SDL_Vertex{{centre.x + q.x, centre.y + q.y}, col, {uv[i].x, uv[i].y}});
        }
        // Two triangles share the top-left to bottom-right diagonal; the second square drawn uses
        // 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (indices.empty()) return;
    if (!DrawRecorder::OnlyNoting())
        SDL_RenderGeometry(ctx.sdl(), img ? img->texture : nullptr, verts.data(), static_cast<int>(verts.size()),
                           indices.data(), static_cast<int>(indices.size()));
    // Noted even when nothing is drawn, since the recorder's list of calls stands for the frame.
    DrawRecorder::NoteGeometry(img ? img->texture : nullptr, verts.data(), static_cast<int>(verts.size()),
                               indices.data(), static_cast<int>(indices.size()));
}

OV_REGISTER_COMPONENT(ParticleSystem, [](TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("rate", &ParticleSystem::rate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("angle", &ParticleSystem::angle)
        .Field("spread", &ParticleSystem::spread)
        .Field("radius", &ParticleSystem::radius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("angularVelocity", &ParticleSystem::angularVelocity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("palette", &ParticleSystem::palette)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("sprite", &ParticleSystem::sprite)
        .Field<int>("sortingOrder", &ParticleSystem::sortingOrder)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("seed", &ParticleSystem::seed);
});

}  // namespace ov
