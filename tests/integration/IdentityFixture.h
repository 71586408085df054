#pragma once
// The game under China's rules, headless: the identity root and the anti-addiction object are
// on, and tests read the service's calls and the game's log lines.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "core/Gamemanager.h"
#include "base/Log.h"
#include "services/IdentityService.h"
#include "screens/UIAntiAddictionTips.h"
#include "screens/UIManager.h"
#include "facades/AntiAddictionController.h"

namespace ov::test {

class IdentityFixture : public GameFixture {
protected:
    /// Every test starts from a fresh install, through the consent dialog and the guest login of
    /// the first launch, then logs that guest out: nobody is logged in, and the calls count from
    /// here.
    void SetUp() override {
        Launch("USA", frameDt_);
        if (service().IsLoggedIn()) service().Logout();
        Settle();
    }
    void Relaunch() {
        Launch("USA", frameDt_);
        Settle();
    }
    void Settle() {
        ASSERT_TRUE(Gamemanager::Instance()->IsPiplOn()) << "the privacy start-up puts every player under PIPL";
        Frames(2);
        callsBefore_ = service().Calls().Total();
        Log::TakeCaptured();
    }

    IdentityService& service() { return *Engine::Get().Find<IdentityService>(); }
    /// The service calls named NAME since the test's start (or its last relaunch), oldest first.
    std::vector<IdentityService::Call> CallsNamed(const std::string& name) {
        std::vector<IdentityService::Call> out;
        const auto& calls = service().Calls();
        for (size_t i = calls.IndexAfter(callsBefore_); i < calls.size(); ++i)
            if (calls[i].name == name) out.push_back(calls[i]);
        return out;
    }

    /// Headless frame time of the launches; long stretches of play time take a coarser one.
    float frameDt_ = 1.0f / 120.0f;
    uint64_t callsBefore_ = 0;
    UIAntiAddictionTips* Notice() { return Gamemanager::Instance()->UIManagerComp->GetUIAntiAddictionTipsComp(); }
    std::string NoticeText(const char* which) {
        UIAntiAddictionTips* tips = Notice();
        if (!tips) return {};
        ov::Text* t = std::string(which) == "title" ? tips->title.Get() : tips->content.Get();
        return t ? t->text : std::string();
    }
    /// The lines the game logged since the last call, one string each.
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        const std::string all = Log::TakeCaptured();
        size_t start = 0;
        while (start < all.size()) {
            const size_t end = all.find('\n', start);
            lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
    /// Whether LINES holds EXPECTED as consecutive lines.
    static bool HasRun(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
        for (size_t i = 0; i + expected.size() <= lines.size(); ++i) {
            bool all = true;
            for (size_t j = 0; j < expected.size() && all; ++j) all = lines[i + j] == expected[j];
            if (all) return true;
        }
        return false;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

}  // namespace ov::test
