// Pictures made ahead on the worker are the pictures made on demand, bit for bit; a level's
// pictures planned from its template are the ones its load asks for; the cache keeps to its
// budget over many levels and a dropped picture comes back the same.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "RenderTestSupport.h"
#include "render/AheadRasters.h"
#include "render/TextureCache.h"
#include "templates/TemplateLibrary.h"

namespace ov::test {
namespace {

/// The pixels of IMG, copied one to one (no blending, no filtering) into a target of its size.
std::vector<Uint32> PixelsOf(SDL_Renderer* sdl, const SpriteImage& img) {
    // The pixels are packed, width * height values of 4 bytes with no padding between rows, which
    // is why the read below passes a pitch of width * 4.
    std::vector<Uint32> px(size_t(img.width) * img.height);
    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, img.width, img.height);
    // The target in force is kept so that it can be put back before the temporary one is
    // destroyed; later drawing then goes where it went before.
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, target);
    // With blending off, the copy replaces colour and alpha alike. Blended, the result would
    // depend on what the new target happened to hold, and see-through parts would lose their own
    // alpha.
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(img.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(img.texture, 255);
    SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeNearest);
    SDL_RenderCopy(sdl, img.texture, nullptr, nullptr);
    // The read takes the pixels of the target in force, so it has to come before the old target is
    // put back.
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), img.width * 4);
    SDL_SetRenderTarget(sdl, before);
    SDL_DestroyTexture(target);
    return px;
}

// A picture with soft edges and see-through parts: a filter or a layout gone wrong shows.
const char* kPicture =
    "<svg xmlns='http://www.w3.org/2000/svg' width='90' height='60' viewBox='0 0 90 60'>"
    "<rect width='90' height='60' fill='#203040'/>"
    "<circle cx='30' cy='30' r='21.5' fill='#e0a010' fill-opacity='0.7'/>"
    "<path d='M50 5 L88 55 L52 50 Z' fill='#40c080'/></svg>";

// Sets up a software renderer and two sprites for tests that drive a TextureCache directly. Each
// test makes its caches as locals, so they are destroyed before TearDown destroys the renderer
// their textures belong to.
class PicturesAheadCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 8 x 8 is enough: these tests never look at this surface, since PixelsOf draws into a
        // texture as large as the picture it reads.
        target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(target);
        WriteText(dir.path() / "Sprites/pic.svg", kPicture);
        std::string other = kPicture;
        // Both colours are 7 characters long, so the two documents differ in the colour of the
        // full-size rectangle alone. If kPicture loses that colour, find gives npos and replace
        // throws.
        other.replace(other.find("#203040"), 7, "#503020");
        WriteText(dir.path() / "Sprites/other.svg", other);
    }
    void TearDown() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        Log::TakeCaptured();
    }
    std::unique_ptr<TextureCache> NewCache() {
        // The cache hands over the sprite's path and an extension apart; joined under the
        // temporary folder they name the file. The lambda holds this, so a cache must not outlive
        // the fixture.
        return std::make_unique<TextureCache>(sdl, [this](std::string_view p, std::string_view ext) {
            return dir.path() / (std::string(p) + std::string(ext));
        });
    }
    TempDir dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
};

// Each picture is made twice, by the worker for one cache and on demand for another that never
// plans, then size, opacity and pixels are compared. The counters prove that the first really came
// from the worker.
TEST_F(PicturesAheadCacheTest, APicturePlannedAheadIsThePictureMadeOnDemandBitForBit) {
    struct Case {
        const char* what;
        int w, h;
    };
    // The document is 90 x 60, an aspect of 3:2. 180 x 120 is exactly double; at a width of 91 the
    // height would be 60.67, so 60 is off by a fraction of a pixel; 200 x 60 is 10:3, far from it.
    const Case cases[] = {
        {"its own aspect, scaled up", 180, 120},
        {"a fraction of a pixel off its aspect: cut to size", 91, 60},
        {"another aspect: brought to size", 200, 60},
        {"large enough for the raster folder", 600, 400},
    };
    auto cache = NewCache();
    cache->KeepRastersIn(dir.path() / "rasters");
    auto onDemand = NewCache();
    for (const bool adopted : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (adopted ? ", made a texture between frames" : ", taken when asked"));
            // The two rounds ask for the same sizes, so they need different sprites: with one
            // sprite the second round would find the first round's textures in the cache and plan
            // nothing new.
            const std::string sprite = adopted ? "Sprites/other" : "Sprites/pic";
            // While planning is on, a request only notes the picture for the worker and returns
            // null. Planning has to be off again before the real request below, which must return
            // a picture.
            cache->SetPlanning(true);
            EXPECT_EQ(cache->GetSized(sprite, c.w, c.h), nullptr) << "planning draws nothing";
            cache->SetPlanning(false);
            cache->WaitForPlanned();
            // Only this case's picture may be waiting, as the one before was taken and left 0
            // bytes. For 180 x 120 that is 86400 bytes.
            EXPECT_EQ(cache->PlannedBytes(), size_t(c.w) * c.h * 4);
            const uint64_t taken = cache->TakenAhead();
            if (adopted) {
                EXPECT_EQ(cache->AdoptPlanned(1), 1u);
            }
            // Counted after the adoption, so an adopted picture is already among the textures and
            // the request adds none, while one taken when asked adds exactly one.
            const size_t textures = cache->TextureCount();
            const SpriteImage* ahead = cache->GetSized(sprite, c.w, c.h);
            ASSERT_NE(ahead, nullptr);
            EXPECT_EQ(cache->TakenAhead(), taken + 1) << "the picture came from the worker";
            EXPECT_EQ(cache->TextureCount(), textures + (adopted ? 0 : 1));
            EXPECT_EQ(cache->PlannedBytes(), 0u);
            const SpriteImage* made = onDemand->GetSized(sprite, c.w, c.h);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(ahead->width, made->width);
            EXPECT_EQ(ahead->height, made->height);
            EXPECT_EQ(ahead->opaque, made->opaque);
            EXPECT_TRUE(PixelsOf(sdl, *ahead) == PixelsOf(sdl, *made));
        }
    EXPECT_EQ(cache->RastersReadBack(), 0u) << "the worker wrote the large ones; nothing was read back yet";
    // The same large picture planned by a second cache is read back from the folder by the worker.
    auto again = NewCache();
    // A new cache holds no pictures of its own, so the folder filled by the first cache is the
    // only place a ready raster can come from.
    again->KeepRastersIn(dir.path() / "rasters");
    again->SetPlanning(true);
    again->GetSized("Sprites/pic", 600, 400);
    again->SetPlanning(false);
    again->WaitForPlanned();
    const SpriteImage* back = again->GetSized("Sprites/pic", 600, 400);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(again->RastersReadBack(), 1u);
    EXPECT_TRUE(PixelsOf(sdl, *back) == PixelsOf(sdl, *onDemand->GetSized("Sprites/pic", 600, 400)));
}

// Planning must leave nothing behind that changes later requests, whether for sized pictures or
// for composed ones, and forgotten pictures must not be handed out.
TEST_F(PicturesAheadCacheTest, PlannedPicturesNotTakenAreForgottenAndPlanningComposesNothing) {
    auto cache = NewCache();
    cache->SetPlanning(true);
    cache->GetSized("Sprites/pic", 300, 200);
    bool painted = false;
    // Asked twice on purpose: a first request is not composed even without planning, as the call
    // after planning shows, so one null alone would prove little.
    EXPECT_EQ(cache->Composed("wall", 10, 10, true, [&] { painted = true; }), nullptr);
    EXPECT_EQ(cache->Composed("wall", 10, 10, true, [&] { painted = true; }), nullptr);
    cache->SetPlanning(false);
    EXPECT_FALSE(painted);
    // Planning left no trace: the next real request is still a first one, and not composed.
    EXPECT_EQ(cache->Composed("wall", 10, 10, true, [&] { painted = true; }), nullptr);
    EXPECT_FALSE(painted);
    cache->WaitForPlanned();
    EXPECT_GT(cache->PlannedBytes(), 0u);
    cache->ForgetPlanned();
    EXPECT_EQ(cache->PlannedBytes(), 0u);
    // The request must still succeed with nothing held for it; the count of 0 then tells that the
    // picture was not left over from the worker.
    EXPECT_NE(cache->GetSized("Sprites/pic", 300, 200), nullptr);
    EXPECT_EQ(cache->TakenAhead(), 0u) << "a forgotten picture is made on demand";
}

TEST_F(PicturesAheadCacheTest, TheCacheKeepsToItsBudgetOverManyLevelsAndADroppedPictureComesBackTheSame) {
    auto cache = NewCache();
    // Each "level" draws its own backdrop (a size of its own) and the picture every level shares.
    const size_t perPicture = 300 * 200 * 4;
    // Room for three pictures of 240000 bytes, 720000 in all. Level 0 needs two; at level 1 the
    // old backdrop, the new one of 241200 and the shared picture make 721200, so dropping starts
    // there. The largest level needs 253200 + 240000 = 493200, so a level's own set always fits.
    cache->SetBudget(3 * perPicture);
    std::vector<Uint32> first;
    for (int level = 0; level < 12; ++level) {
        SCOPED_TRACE(level);
        // The order within a level matters: BeginSet opens a new set, the requests put their
        // pictures in it, and only after EndFrame does Trim drop what older sets left.
        cache->BeginSet();
        const SpriteImage* own = cache->GetSized("Sprites/pic", 300, 200 + level);
        ASSERT_NE(own, nullptr);
        // The pixels are copied out because the texture behind this pointer is expected to be
        // dropped by a later Trim.
        if (level == 0) first = PixelsOf(sdl, *own);
        ASSERT_NE(cache->GetSized("Sprites/other", 300, 200), nullptr);
        cache->EndFrame();
        cache->Trim();
        EXPECT_LE(cache->HeldBytes(), cache->Budget());
        // What the level in play uses stays.
        const size_t before = cache->TextureCount();
        // Both are asked for again after the trim. Had one been dropped, the request would make it
        // anew and the texture count would rise.
        ASSERT_NE(cache->GetSized("Sprites/other", 300, 200), nullptr);
        ASSERT_NE(cache->GetSized("Sprites/pic", 300, 200 + level), nullptr);
        EXPECT_EQ(cache->TextureCount(), before) << "the level's own pictures were kept";
    }
    // Level 0's backdrop went long ago: asked for again, it is made again.
    cache->BeginSet();
    const uint64_t generation = cache->Generation();
    const SpriteImage* again = cache->GetSized("Sprites/pic", 300, 200);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, 300);
    EXPECT_EQ(again->height, 200);
    EXPECT_TRUE(PixelsOf(sdl, *again) == first) << "made again, the same pixels";
    EXPECT_EQ(cache->Generation(), generation) << "making a texture does not count as dropping one";
}

TEST_F(PicturesAheadCacheTest, WithinBudgetNothingIsDropped) {
    auto cache = NewCache();
    // 64 MiB, against five pictures that come to 163200 bytes together, so Trim has no reason to
    // drop one even though each belongs to a different set.
    cache->SetBudget(size_t(64) << 20);
    for (int level = 0; level < 5; ++level) {
        cache->BeginSet();
        ASSERT_NE(cache->GetSized("Sprites/pic", 100 + level, 80), nullptr);
        cache->EndFrame();
        EXPECT_EQ(cache->Trim(), 0u);
    }
    EXPECT_EQ(cache->TextureCount(), 5u);
}

// ---- the worker's queue ----

/// A job that waits until it is let go: it keeps the worker busy while the test looks.
struct Gate {
    // Guards both flags, which the worker and the test thread read and write.
    std::mutex lock;
    std::condition_variable cv;
    // Once set, neither flag is cleared. A thread that starts waiting after the notification finds
    // its flag true and goes straight on.
    bool open = false, started = false;
    AheadRasters::Job Job(int w) {
        // The job holds a pointer to the gate, so the gate must outlive the worker. The tests
        // declare it before the AheadRasters, which is therefore destroyed first.
        return [this, w] {
            std::unique_lock<std::mutex> hold(lock);
            started = true;
            cv.notify_all();
            // Waiting releases the lock, which lets WaitStarted see the started flag and Open set
            // the other one while the job stands here.
            cv.wait(hold, [&] { return open; });
            return Made(w);
        };
    }
    // Makes a surface one pixel high whose width tells which job it came from. Whoever takes the
    // result has to free the surface.
    static AheadRasters::Made Made(int w) {
        return {SDL_CreateRGBSurfaceWithFormat(0, w, 1, 32, SDL_PIXELFORMAT_ARGB8888), true};
    }
    // Returns once the worker is inside the job. Without this wait the job might still be queued,
    // and the tests could not tell a queued job from one under way.
    void WaitStarted() {
        std::unique_lock<std::mutex> hold(lock);
        cv.wait(hold, [&] { return started; });
    }
    void Open() {
        std::lock_guard<std::mutex> hold(lock);
        open = true;
        cv.notify_all();
    }
};

// Holds the worker inside one job so that the other stays queued for certain, then takes both: the
// queued one comes back empty at once, the running one after it ends.
TEST(AheadRasters, AJobStillQueuedIsHandedBackUnmadeAndOneUnderWayIsWaitedFor) {
    Gate gate;
    AheadRasters ahead;
    bool secondRan = false;
    ahead.Add("busy", 4, gate.Job(1));
    gate.WaitStarted();
    ahead.Add("queued", 8, [&] {
        secondRan = true;
        return Gate::Made(2);
    });
    ahead.Add("queued", 8, [] { return AheadRasters::Made{}; });  // known: left as it is
    // The sum of the sizes given to Add, 4 + 8. Had the repeated key been added as a second job,
    // it would be 20.
    EXPECT_EQ(ahead.HeldBytes(), 12u);
    EXPECT_EQ(ahead.Take("queued").surface, nullptr) << "not reached yet: the caller makes it";
    EXPECT_FALSE(ahead.Has("queued"));
    EXPECT_EQ(ahead.Take("never added").surface, nullptr);
    EXPECT_FALSE(ahead.Finished("busy"));
    // The gate must open before the running job is taken: Take waits for it, and this same thread
    // is the one that lets it go.
    gate.Open();
    const AheadRasters::Made busy = ahead.Take("busy");
    ASSERT_NE(busy.surface, nullptr) << "the job under way was waited for";
    EXPECT_EQ(busy.surface->w, 1);
    EXPECT_TRUE(busy.opaque);
    SDL_FreeSurface(busy.surface);
    ahead.Add("later", 4, [] { return Gate::Made(3); });
    ahead.WaitIdle();
    EXPECT_TRUE(ahead.Finished("later"));
    SDL_FreeSurface(ahead.Take("later").surface);
    // Checked after the worker has run a later job and gone idle, so a job wrongly left in the
    // queue would have had its turn by now.
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(ahead.HeldBytes(), 0u);
}

// Brings one job into each state, finished, under way and queued, before clearing, and checks that
// none of the three can be found or taken afterwards.
TEST(AheadRasters, ClearDropsWhatIsQueuedFinishedAndUnderWay) {
    Gate gate;
    AheadRasters ahead;
    ahead.Add("done", 4, [] { return Gate::Made(1); });
    ahead.WaitIdle();
    ahead.Add("busy", 4, gate.Job(1));
    gate.WaitStarted();
    ahead.Add("queued", 4, [] { return Gate::Made(1); });
    // The gate is still shut here, so Clear has to return without waiting for the running job;
    // otherwise the test would hang on this line.
    ahead.Clear();
    gate.Open();
    // The job under way ends only now. Its result must be discarded and not turn up under its old
    // key.
    ahead.WaitIdle();
    for (const char* key : {"done", "busy", "queued"}) {
        EXPECT_FALSE(ahead.Has(key)) << key;
        EXPECT_EQ(ahead.Take(key).surface, nullptr) << key;
    }
    EXPECT_EQ(ahead.HeldBytes(), 0u);
}

// ---- a level planned from its template ----

class LevelAheadTest : public RenderFixture {
protected:
    // Runs before the engine is built. Both sprites hold the same drawing but have their own
    // paths, so they count as two pictures. At 20 pixels a unit the backdrop is 266.6 x 172.2
    // pixels and the saw, scaled by 1.5, 63.9 x 42.3.
    void WriteAssets() override {
        RenderFixture::WriteAssets();
        WriteText(assets / "Sprites/Test/back.svg", kPicture);
        WriteText(assets / "Sprites/Test/saw.svg", kPicture);
        // A backdrop on a fraction of a pixel (its size depends on where the camera stands), and
        // a saw in a later, inactive section.
        WriteText(assets / "Prefabs/Level/Test.json", R"({
          "name": "Level",
          "children": [
            {"name": "Back", "transform": {"position": [0.013, 0.021]},
             "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Test/back", "size": [13.33, 8.61]}]},
            {"name": "Section2", "active": false, "transform": {"position": [5, 0]}, "children": [
              {"name": "Saw", "transform": {"scale": 1.5},
               "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Test/saw", "size": [2.13, 1.41]}]}]}
          ]})");
    }
    GameObject* Load(GameObject* parent) {
        auto tpl = engine->templates().Load("Prefabs/Level/Test");
        return tpl ? engine->templates().Instantiate(*tpl, engine->scene(), parent) : nullptr;
    }
    std::vector<Uint32> Screen() {
        std::vector<Uint32> px(320 * 180);
        SDL_RenderReadPixels(renderer->SdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 320 * 4);
        return px;
    }
};

// Draws the level on demand and keeps the screen, empties the cache, then plans the level, loads
// it again and compares. It also checks that building the template for the plan leaves neither
// live objects nor used ids behind.
TEST_F(LevelAheadTest, ALevelsPicturesPlannedFromItsTemplateAreTheOnesItsLoadTakesAndItLooksTheSame) {
    renderer->renderEveryFrame = true;
    GameObject* grid = Object("Grid", {0.5f, -0.25f, 0});
    camera->gameObject().SetLocalPosition({7.33f, 0.17f, -10});
    const Vec3 levelStart{0.07f, 0.03f, -10};

    // Drawn on demand first, to know what the level looks like.
    camera->gameObject().SetLocalPosition(levelStart);
    GameObject* level = Load(grid);
    ASSERT_NE(level, nullptr);
    renderer->PrepareTextures(*level);
    Frame();
    // Shown before the screen is read, so that the comparison covers the saw as well as the
    // backdrop.
    level->FindChild("Section2")->SetActive(true);
    Frame();
    const std::vector<Uint32> onDemand = Screen();
    engine->scene().Destroy(level);
    Frame();

    // A second renderer's worth of pictures: the cache forgets everything.
    renderer->SetSize(321, 180);
    // The size goes to 321 and back, so the second drawing has the same 320 x 180 pixels as the
    // first and the screens can be compared.
    renderer->SetSize(320, 180);
    camera->gameObject().SetLocalPosition({7.33f, 0.17f, -10});  // the menus stand elsewhere
    const size_t live = Object::LiveCount();
    GameObject* probe = Object("probe");
    // Creating and destroying a probe tells which slot the next object gets: the same index with
    // the generation one higher. The check after planning relies on no other object being created
    // outside the plan in between.
    const ObjectId next = probe->Id();
    engine->scene().Destroy(probe);
    Frame();

    renderer->prepareAhead = true;
    auto tpl = engine->templates().Load("Prefabs/Level/Test");
    renderer->PrepareAhead(tpl, grid, levelStart);
    renderer->WaitForPicturesAhead();
    EXPECT_EQ(Object::LiveCount(), live) << "the template built apart is gone";
    EXPECT_TRUE(Object::ScratchIds::LastRestored());
    // Read after the plan, so that the check below counts only what the load itself takes.
    const uint64_t taken = renderer->PicturesTakenAhead();

    // The camera has to stand where the plan assumed before the level is loaded: the backdrop's
    // pixel size depends on that position, and a picture of another size would not be the planned
    // one.
    camera->gameObject().SetLocalPosition(levelStart);
    GameObject* probeAgain = Object("probe");
    EXPECT_TRUE(probeAgain->Id() == (ObjectId{next.index, next.generation + 1}))
        << "the next object gets the id it would have got without planning";
    engine->scene().Destroy(probeAgain);
    Frame();
    level = Load(grid);
    ASSERT_NE(level, nullptr);
    renderer->PrepareTextures(*level);
    EXPECT_EQ(renderer->PicturesTakenAhead(), taken + 2) << "the backdrop and the hidden section's saw";
    Frame();
    level->FindChild("Section2")->SetActive(true);
    Frame();
    EXPECT_TRUE(Screen() == onDemand) << "the level looks the same, pixel for pixel";
}

// Follows the plan's timing: PrepareAhead only notes the request, the next frame carries it out,
// and a PrepareTextures that comes in between cancels it.
TEST_F(LevelAheadTest, APlanIsMadeAtTheNextFrameAndALevelPreparedFirstDropsIt) {
    renderer->prepareAhead = true;
    renderer->renderEveryFrame = true;
    auto tpl = engine->templates().Load("Prefabs/Level/Test");
    ASSERT_NE(tpl, nullptr);
    const size_t bytes = renderer->TextureBytes();
    renderer->PrepareAhead(tpl, {}, {0, 0, -10});
    EXPECT_EQ(renderer->TextureBytes(), bytes) << "nothing is planned inside the call";
    Frame();
    renderer->WaitForPicturesAhead();
    EXPECT_GT(renderer->TextureBytes(), bytes) << "planned at the next frame";

    // A level prepared before its plan was made: the plan is dropped, never made.
    renderer->SetSize(321, 180);
    renderer->SetSize(320, 180);
    GameObject* level = Load(nullptr);
    ASSERT_NE(level, nullptr);
    renderer->PrepareTextures(*level);
    engine->scene().Destroy(level);
    Frame();
    // The pictures of this template are already in the baseline, made on demand just above.
    // Preparing a second copy adds none, so a rise could come only from the plan.
    const size_t held = renderer->TextureBytes();
    renderer->PrepareAhead(tpl, {}, {3, 0, -10});
    GameObject* other = Load(nullptr);
    renderer->PrepareTextures(*other);
    Frame();
    renderer->WaitForPicturesAhead();
    EXPECT_EQ(renderer->TextureBytes(), held) << "the plan asked for before the level was prepared went";
}

// The switch is off by default here, so a request must have no effect, and waiting must return
// although there is nothing to wait for.
TEST_F(LevelAheadTest, WithoutPlanningSwitchedOnNothingIsBuiltOrMade) {
    ASSERT_FALSE(renderer->prepareAhead) << "a headless renderer plans nothing unless told";
    auto tpl = engine->templates().Load("Prefabs/Level/Test");
    ASSERT_NE(tpl, nullptr);
    const size_t bytes = renderer->TextureBytes();
    renderer->PrepareAhead(tpl, {}, {0, 0, -10});
    renderer->WaitForPicturesAhead();
    EXPECT_EQ(renderer->TextureBytes(), bytes);
}

}  // namespace
}  // namespace ov::test
