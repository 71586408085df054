#pragma once
// The shipped levels' fairness rules (LevelFairness) held to a made level: the level is written
// as its template, built out of play (under an inactive holder, so nothing of it moves or
// collides), judged as the fifty are, and each fault is put back on the piece it comes from, so
// the editor can point at it. The editor's own rules (MadeLevelCheck) come first.
//
// The judging goes a step at a time (the editor's own rules, the build, the rules but late-hand, then late-hand out of
// one ring at one height a step), so Publish gives it a step a frame in a page that has no other
// thread: all of it at once is tens of milliseconds for ten sections. The steps give the same problems, in the
// same order, as `Problems` does at once.
#include <cstddef>
#include <vector>

#include "editor/MadeLevel.h"
#include "scene/Object.h"

namespace ov {
class Engine;
class GameObject;
}  // namespace ov
struct FairnessFault;

class MadeLevelFairness {
public:
    /// MadeLevelCheck's problems and then every fault of the shipped levels' rules, each with its
    /// section and piece (-1 when it is the ring, the door or the frame), the rule's name and the
    /// fault. The level is built in ENGINE's scene and gone again when this returns.
    static std::vector<MadeProblem> Problems(const MadeLevel& level, ov::Engine& engine);

    /// Judging LEVEL in ENGINE's scene, a step at a time; nothing is done until the first Step.
    MadeLevelFairness(const MadeLevel& level, ov::Engine& engine);
    ~MadeLevelFairness();
    MadeLevelFairness(const MadeLevelFairness&) = delete;
    MadeLevelFairness& operator=(const MadeLevelFairness&) = delete;

    /// Judges on for one step; false once everything is judged (then `problems` holds).
    bool Step();
    /// The share of the steps done, 0 to 1.
    float Progress() const;
    const std::vector<MadeProblem>& problems() const { return out_; }

private:
    enum class Next { Own, Build, Rules, LateHand, Done };

    /// The rules' FAULTS put on their pieces and added to the problems.
    void Take(const std::vector<FairnessFault>& faults);
    void Finish();

    MadeLevel level_;
    ov::Engine& engine_;
    Next next_ = Next::Own, resume_ = Next::Rules;  // resume_: where a build goes on to
    ov::Handle<ov::GameObject> holder_, built_;
    size_t own_ = 0;  // how many of the problems are the editor's own
    int ring_ = 0, height_ = 0, rings_ = 0;
    std::vector<MadeProblem> out_;
};
