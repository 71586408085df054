/*
 * Looks an outline up by hash, then compares whole outlines bit for bit, so a hash collision
 * cannot hand back another outline's pieces.
 */
#include "physics/OutlineSplits.h"

#include <cstring>

#include "physics/PolygonDecomposition.h"

namespace ov {
namespace {

uint64_t HashOf(const std::vector<Vec2>& outline) {
    // FNV-1a over the coordinates' bits: equal bits, equal split.
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(outline.data());
    for (size_t i = 0; i < outline.size() * sizeof(Vec2); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h ^ outline.size();
}

bool SameBits(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0;
}

}  // namespace

const OutlineSplits::Pieces* OutlineSplits::Split(const std::vector<Vec2>& outline, std::string& error) {
    const uint64_t key = HashOf(outline);
    std::vector<Entry>& bucket = entries_[key];
    for (const Entry& e : bucket)
        if (SameBits(e.outline, outline)) {
            ++reused_;
            return &e.pieces;
        }
    Pieces pieces;
    if (!PolygonDecomposition::Decompose(outline, pieces, error)) {
        // The lookup above made this bucket if it was missing; a refused outline must not leave it
        // behind empty.
        if (bucket.empty()) entries_.erase(key);
        return nullptr;
    }
    if (kept_ >= kMaxKept) {
        entries_.clear();
        kept_ = 0;
    }
    // Looked up again because the clear above may have destroyed the bucket. The 4097th kept
    // outline empties the table and leaves a count of 1.
    std::vector<Entry>& into = entries_[key];
    into.push_back({outline, std::move(pieces)});
    ++kept_;
    return &into.back().pieces;
}

}  // namespace ov
