#ifdef __EMSCRIPTEN__
#include "web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>

#include "app/Application.h"
#include "services/DeviceRegion.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "time/Time.h"
#include "render/Renderer.h"

namespace ov {
namespace {

Application* g_app = nullptr;
bool g_driven = false;
bool g_stopped = false;

// Kept by the page (pre.js) for the benchmarks and tests reading the main thread's share.
EM_JS(void, RecordFrameTime, (double ms), {
    var t = Module.frameTimes;
    t.samples[t.count++ % t.samples.length] = ms;
});

void Frame(void*) {
    if (!g_app || g_stopped) return;
    if (g_app->engine().QuitRequested()) {
        // A page cannot close itself: stop the loop and leave the last frame on the canvas.
        g_stopped = true;
        g_app->engine().Shutdown();
        emscripten_cancel_main_loop();
        return;
    }
    if (g_driven) return;
    const double started = emscripten_get_now();
    g_app->StepFrame();
    RecordFrameTime(emscripten_get_now() - started);
}

// navigator.languages[0] (or navigator.language), copied into a buffer that the caller frees.
EM_JS(char*, BrowserLanguage, (), {
    var lang = (navigator.languages && navigator.languages.length) ? navigator.languages[0] : navigator.language;
    if (!lang) return 0;
    var size = lengthBytesUTF8(lang) + 1;
    var buffer = _malloc(size);
    stringToUTF8(lang, buffer, size);
    return buffer;
});

}  // namespace

void WebHost::RunMainLoop(Application& app, bool driven) {
    g_app = &app;
    g_driven = driven;
    // The page covers the game with its "rotate your phone" notice in portrait: to the game that
    // is a hidden window, so a run pauses instead of flying on unseen, and waits for the player.
    if (Input* input = app.engine().Find<Input>()) {
        input->onResize.push_back([input, portrait = false](int width, int height) mutable {
            if ((height > width) == portrait) return;
            portrait = height > width;
            input->InjectWindowEvent(portrait ? WindowEvent::Minimized : WindowEvent::Restored);
        });
    }
    // 0: the browser's animation frames pace the loop (60 per second, or the display's rate).
    // Unwinds the C++ stack without destructors, so APP stays alive for the page's lifetime.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
}

std::optional<std::string> WebHost::BrowserRegion() {
    char* raw = BrowserLanguage();
    if (!raw) return std::nullopt;
    // BCP 47 "pt-BR" is the POSIX locale "pt_BR"; scripts ("zh-Hant-TW") carry no territory
    // in the second place, which FromLocale then refuses.
    std::string tag(raw);
    free(raw);
    std::replace(tag.begin(), tag.end(), '-', '_');
    return DeviceRegion::FromLocale(tag);
}

const char* WebHost::Drive(const char* line) {
    static std::string answer;
    if (!g_app || !line) {
        answer = R"({"ok":false,"error":"the game is not running"})";
        return answer.c_str();
    }
    const uint64_t before = Time::Current().frameCount;
    answer = g_app->driver().Execute(line);
    // The canvas shows the frame the command ended on.
    Renderer* renderer = Engine::Get().Find<Renderer>();
    if (renderer && renderer->drawOnRequest && Time::Current().frameCount != before) renderer->RenderNow();
    return answer.c_str();
}

}  // namespace ov

extern "C" EMSCRIPTEN_KEEPALIVE const char* orvantis_drive(const char* line) { return ov::WebHost::Drive(line); }

#endif  // __EMSCRIPTEN__
