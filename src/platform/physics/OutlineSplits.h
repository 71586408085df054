#pragma once
// The convex pieces of the polygon outlines a world has split, kept by the outline's exact bits.
// The split is a pure function of the outline, and a level's sections repeat their walls at the
// same places on their bodies, so a section coming into play builds its walls without splitting
// them again (and a collider switched off and on again neither). Refused outlines are not kept:
// each refusal is split, and its reason found, afresh.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Math.h"

namespace ov {

class OutlineSplits {
public:
    using Pieces = std::vector<std::vector<Vec2>>;
    /// Outlines kept at most; past it the kept ones go and keeping starts again.
    static constexpr size_t kMaxKept = 4096;

    /// The pieces of OUTLINE, as PolygonDecomposition::Decompose gives them; null with ERROR when
    /// the outline is refused. The pieces stay valid until the next call.
    const Pieces* Split(const std::vector<Vec2>& outline, std::string& error);

    size_t Kept() const { return kept_; }
    /// Splits answered from what was kept.
    uint64_t Reused() const { return reused_; }

private:
    struct Entry {
        std::vector<Vec2> outline;
        Pieces pieces;
    };
    std::unordered_map<uint64_t, std::vector<Entry>> entries_;
    size_t kept_ = 0;
    uint64_t reused_ = 0;
};

}  // namespace ov
