/*
 * Records where a section's moving colliders are over 15 seconds and replays those positions on
 * request. Record forks the running game, and the copy plays on alone, writing samples into a
 * shared mapping while the parent waits. Get then reads the mapping without touching the game. A
 * flag per section, set after its last sample, tells readers that the timeline is complete.
 */
#include "MoverTimelines.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "LethalShapes.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "core/Gamemanager.h"
#include "physics/Rigidbody2D.h"
#include "scene/GameObject.h"

namespace levels {

MoverTimelines::MoverTimelines() {
    // The mapping must be shared, or the forked copy's samples would stay in the copy. Anonymous
    // memory starts zeroed, so no section counts as recorded at first.
    void* mem = mmap(nullptr, sizeof(Store), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    store_ = mem == MAP_FAILED ? nullptr : static_cast<Store*>(mem);
}

MoverTimelines::~MoverTimelines() {
    if (store_) munmap(store_, sizeof(Store));
}

bool MoverTimelines::Has(int section) const {
    return store_ && section >= 1 && section <= kSections &&
           __atomic_load_n(&store_->recorded[section - 1], __ATOMIC_SEQ_CST) != 0;
}

void MoverTimelines::Record(ov::Application& app, int section, const std::vector<ov::Collider*>& movers) {
    if (!store_ || section < 1 || section > kSections || Has(section)) return;
    // Output still buffered here would be inherited by the copy and written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The copy's player can touch nothing and stays where it is, so the run goes on and the
        // machinery with it.
        Gamemanager* gm = Gamemanager::Instance();
        if (ov::GameObject* player = gm ? gm->playerGo.Get() : nullptr) {
            std::vector<ov::Collider*> own;
            player->GetComponentsInChildren<ov::Collider>(own, true);
            for (ov::Collider* c : own) c->SetEnabled(false);
            if (auto* rb = player->GetComponent<ov::Rigidbody2D>()) rb->SetBodyType(ov::RigidbodyType2D::Static);
        }
        const size_t n = std::min<size_t>(movers.size(), kShapes);
        // Sampling comes before the frame is advanced, so sample 0 shows the very frame Record was
        // called on.
        for (int k = 0; k < kSamples * kEvery; ++k) {
            if (k % kEvery == 0) {
                for (size_t i = 0; i < n; ++i) {
                    Entry& e = store_->entries[section - 1][k / kEvery][i];
                    ov::ColliderGeometry g;
                    // Zero points marks a mover that is switched off or has no outline at this
                    // moment; Get answers false for it.
                    e.n = 0;
                    if (!movers[i]->IsActiveAndEnabled() || !ColliderShapes::World(*movers[i], g)) continue;
                    e.kind = static_cast<int>(g.kind);
                    e.radius = g.radius;
                    e.n = static_cast<int>(std::min<size_t>(g.points.size(), kPoints));
                    e.box[0] = e.box[1] = 1e9f;
                    e.box[2] = e.box[3] = -1e9f;
                    for (int j = 0; j < e.n; ++j) {
                        e.pts[j][0] = g.points[j].x, e.pts[j][1] = g.points[j].y;
                        e.box[0] = std::min(e.box[0], g.points[j].x - g.radius);
                        e.box[1] = std::min(e.box[1], g.points[j].y - g.radius);
                        e.box[2] = std::max(e.box[2], g.points[j].x + g.radius);
                        e.box[3] = std::max(e.box[3], g.points[j].y + g.radius);
                    }
                }
            }
            app.driver().Execute("frames 1");
        }
        // Written last: a copy that dies halfway leaves the flag at 0, and Has keeps answering
        // false.
        __atomic_store_n(&store_->recorded[section - 1], 1, __ATOMIC_SEQ_CST);
        std::fflush(nullptr);
        // Leaves without running the destructors and exit handlers the copy inherited from the
        // game.
        _exit(0);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
}

bool MoverTimelines::Get(int section, int i, int frames, ov::ColliderGeometry& g, float box[4]) const {
    if (!Has(section) || i < 0 || i >= kShapes || frames < 0) return false;
    // Rounds down to the sample before: frame 7 reads sample 3, taken at frame 6. Past the end the
    // last sample, 899, stands for all later frames.
    const int k = std::min(frames / kEvery, kSamples - 1);
    const Entry& e = store_->entries[section - 1][k][i];
    if (e.n == 0) return false;
    g.kind = static_cast<ov::ColliderGeometry::Kind>(e.kind);
    g.radius = e.radius;
    g.points.resize(e.n);
    for (int j = 0; j < e.n; ++j) g.points[j] = {e.pts[j][0], e.pts[j][1]};
    std::copy(e.box, e.box + 4, box);
    return true;
}

}  // namespace levels
