#pragma once
// The work the engine-level benchmarks share, so that an engine side and its bare side, and two
// benchmarks of one row, measure the same world: sections of blocks over a floor with a player
// pacing to and fro, and the 300-object template.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bench {

constexpr float kSectionWidth = 30;

struct Piece {
    float x, y, w, h;
};

/// What the engine's contact layer keeps, done plainly: a count of touches per fixture pair, and a
/// begin, stay or end call for each pair a step.
class BareListener : public b2ContactListener {
public:
    struct Pair {
        int touching = 0;
        bool began = false;
    };
    void BeginContact(b2Contact* c) override {
        Pair& p = pairs[Key(c)];
        if (p.touching++ == 0) p.began = true;
    }
    void EndContact(b2Contact* c) override {
        auto it = pairs.find(Key(c));
        if (it != pairs.end() && --it->second.touching <= 0) {
            ++calls;  // the end call
            pairs.erase(it);
        }
    }
    void Dispatch() {
        for (auto& [key, p] : pairs) {
            ++calls;  // begin or stay
            p.began = false;
        }
    }
    std::unordered_map<uint64_t, Pair> pairs;
    long calls = 0;

private:
    static uint64_t Key(b2Contact* c) {
        auto a = reinterpret_cast<uintptr_t>(c->GetFixtureA()), b = reinterpret_cast<uintptr_t>(c->GetFixtureB());
        if (a > b) std::swap(a, b);
        return static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull ^ b;
    }
};

/// One section: a floor and FIXTURES - 1 small blocks above it, from a fixed sequence.
inline std::vector<Piece> SectionLayout(int fixtures) {
    std::vector<Piece> out{{kSectionWidth / 2, -0.5f, kSectionWidth, 1}};
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) & 0x7fff) / 32767.0f;
    };
    for (int i = 0; i < fixtures - 1; ++i)
        out.push_back({next() * kSectionWidth, 2 + next() * 6, 0.3f + next() * 0.5f, 0.3f + next() * 0.5f});
    return out;
}

/// A metre to the right, a metre back, over and over: the player keeps meeting the floor.
inline float PlayerSpeed(long step) { return (step / 100) % 2 == 0 ? 1.0f : -1.0f; }

/// The bare side: SECTIONS static bodies holding LAYOUT, and the player's round body. Returns
/// the player.
inline b2Body* BuildBareSections(b2World& world, int sections, const std::vector<Piece>& layout) {
    for (int s = 0; s < sections; ++s) {
        b2BodyDef def;
        def.position.Set(s * kSectionWidth, 0);
        b2Body* body = world.CreateBody(&def);
        for (const Piece& p : layout) {
            b2PolygonShape shape;
            shape.SetAsBox(p.w / 2, p.h / 2, b2Vec2(p.x, p.y), 0);
            body->CreateFixture(&shape, 0);
        }
    }
    b2BodyDef pd;
    pd.type = b2_dynamicBody;
    pd.position.Set(5, 0.4f);
    pd.fixedRotation = true;
    b2Body* player = world.CreateBody(&pd);
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    player->CreateFixture(&circle, 1);
    return player;
}

constexpr int kTemplateObjects = 300;

/// A root, 30 groups and 269 leaves: 300 objects, each with one component (BenchMover or
/// BenchStepper, which each benchmark registers) and a transform.
inline std::string TemplateJson() {
    std::string json = R"({"name": "Bench", "components": [{"type": "BenchMover", "speed": 2}], "children": [)";
    int count = 1;
    for (int g = 0; g < 30; ++g) {
        json += std::string(g ? "," : "") + R"({"name": "Group )" + std::to_string(g) +
                R"(", "transform": {"position": [1, 2]}, "components": [{"type": "BenchStepper", "gain": 0.25}], "children": [)";
        ++count;
        for (int l = 0; l < 9 && count < kTemplateObjects; ++l, ++count) {
            json += std::string(l ? "," : "") + R"({"name": "Leaf", "transform": {"position": [0.5, 0], "scale": 2},)" +
                    R"( "components": [{"type": "BenchMover", "speed": 1.5, "label": "leaf"}]})";
        }
        json += "]}";
    }
    return json + "]}";
}

}  // namespace bench
