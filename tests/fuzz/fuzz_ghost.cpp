// Stored ghost rows of any content: a run or nothing, and a run's own text reads back as the same
// run, bit for bit.
#include <cstring>

#include "FuzzSupport.h"
#include "core/GhostRun.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > GhostRun::kMaxTextBytes) return 0;  // the store never hands such a row over
    const std::optional<GhostRun> run = GhostRun::Decode(ov::fuzz::Text(data, size));
    if (!run) return 0;
    if (run->poses.empty() || run->poses.size() > GhostRun::kMaxPoses || run->splits.size() > GhostRun::kMaxSplits ||
        run->ticks <= 0)
        __builtin_trap();
    const std::optional<GhostRun> again = GhostRun::Decode(run->Encode());
    if (!again || again->ticks != run->ticks || again->splits != run->splits ||
        again->poses.size() != run->poses.size())
        __builtin_trap();
    for (size_t i = 0; i < run->poses.size(); ++i)
        if (!SameBits(again->poses[i].position.x, run->poses[i].position.x) ||
            !SameBits(again->poses[i].position.y, run->poses[i].position.y) ||
            !SameBits(again->poses[i].rotation, run->poses[i].rotation))
            __builtin_trap();
    return 0;
}
