// The player's answer to the consent dialog is stored as one: a process killed at any moment of
// its writes leaves the whole answer (the consent record, the ad consent level, the end of the
// first launch) or none of it, and a fresh start then asks again.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "GameFixture.h"
#include "data/Prefs.h"
#include "facades/OVAppConsent.h"
#include "services/AdMediation.h"

namespace ov::test {
namespace {

class ConsentWriteTest : public GameFixture {
protected:
    void SetUp() override {}  // the dying processes are the only ones with the store open

    /// A first launch answered with Accept in a process of its own, killed with SIGKILL right
    /// after KILLAFTER entries of the answer's transaction are written (0: once the answer is
    /// stored). The number of entries the transaction wrote in all goes to ENTRIES' file.
    void AnswerAndDie(size_t killAfter) { EXPECT_EXIT(Answer(killAfter), ::testing::KilledBySignal(SIGKILL), ""); }
    void Answer(size_t killAfter) {
        Launch("USA", 1.0f / 120.0f, false);
        Run("frames 128");
        prefs().afterEntryWrittenForTests = [this, killAfter](size_t written) {
            std::ofstream(dir().path() / "entries") << written;
            if (written == killAfter) std::raise(SIGKILL);
        };
        Run("click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok");
        std::raise(SIGKILL);
    }

    struct Stored {
        bool answer, level, launched;
    };
    Stored Reopened() const {
        Prefs prefs(dir().path() / "data");
        return {!prefs.GetString(OVAppConsent::OVStorageKey, "").empty(),
                prefs.GetInt(AdMediation::kConsentLevelKey, 0) != 0, prefs.GetInt("ORVANTIS_FIRST_LAUNCH", 1) == 0};
    }
    size_t EntriesWritten() const {
        std::ifstream in(dir().path() / "entries");
        size_t n = 0;
        in >> n;
        return n;
    }
};

TEST_F(ConsentWriteTest, AKillAnywhereInTheAnswersWritesLeavesAllOfItOrNone) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must write into this test's folder
    AnswerAndDie(0);
    const size_t entries = EntriesWritten();
    ASSERT_GE(entries, 3u) << "the answer, the ad consent level and the first launch go together";
    const Stored all = Reopened();
    EXPECT_TRUE(all.answer && all.level && all.launched) << "stored once the click returned";

    for (size_t killAfter = 1; killAfter < entries; ++killAfter) {
        std::filesystem::remove_all(dir().path() / "data");
        AnswerAndDie(killAfter);
        const Stored none = Reopened();
        EXPECT_FALSE(none.answer || none.level || none.launched)
            << "killed after " << killAfter << " of " << entries << " entries: answer " << none.answer << ", level "
            << none.level << ", first launch over " << none.launched;
    }
    // The next start finds a first launch again and asks.
    Launch("USA", 1.0f / 120.0f, false);
    Run("frames 128");
    EXPECT_TRUE(Exists("ConsentDialog")) << "the question is asked again";
}

}  // namespace
}  // namespace ov::test
