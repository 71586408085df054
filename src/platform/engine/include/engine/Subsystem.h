#pragma once
// A piece of the engine that joins the frame loop at fixed points (input, physics, timers,
// rendering). The engine calls them in the order they were added.

namespace ov {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Phase 1: input events and UI pointer dispatch.
    virtual void ProcessInput() {}
    /// Phase 2, after the fixed-step updates of one step: advance and dispatch contacts.
    virtual void PhysicsStep(float /*dt*/) {}
    /// Phase 4: timers, tweens, routines.
    virtual void LateUpdate() {}
    /// Phase 5: draw.
    virtual void Render() {}
    /// Phase 5, after every subsystem has drawn: undo what was set for the drawing only.
    virtual void AfterRender() {}
    /// Called once when the engine shuts down, before the scene is cleared.
    virtual void Shutdown() {}
    /// After a frame: seconds of real time until this subsystem needs the next frame although
    /// no input came (0: at once, something moves; infinity: only input changes anything). The
    /// window loop waits for input that long at most.
    virtual double IdleWait() const { return kNoWake; }

    static constexpr double kNoWake = 1e30;
};

}  // namespace ov
