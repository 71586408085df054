// Banked shields: per level counts, rewards adding up, one used per started run, and the one
// shield visual under the player's buff anchor.
#include <gtest/gtest.h>

#include <string>

#include "GameplayFixture.h"
#include "core/GameDefine.h"
#include "anim/Animator.h"
#include "templates/TypeRegistry.h"

namespace ov::test {
namespace {

// Runs the buff manager against the level held in gm->currentLevel, which picks the dictionary
// entry that gets read, banked or spent. Counts and the visible shield are checked apart: the
// count tests need no player, while those that add a shield spawn one and step once first, because
// the visual hangs under the player's BuffRoot. The visual's state is then read from isDefense,
// defenseBuffGo and animator. The last test leaves the fixture's manager alone and builds others
// from templates.
class BuffManagerTest : public GameplayFixture {
protected:
    void OnLevel(int level) { gm->currentLevel = level; }
    /// What GameStart does with the counts.
    void StartARun() {
        // With a count of zero nothing changes, not even UsingDefenseBuff, so a value left by an
        // earlier run would stay.
        if (buff->HasDefense()) {
            buff->DecDefenseCount();
            buff->UsingDefenseBuff = true;
        }
    }
};

TEST_F(BuffManagerTest, AFreshStartHasNoCountsOnAnyLevel) {
    for (int level : {1, 4, 50}) {
        OnLevel(level);
        EXPECT_EQ(buff->GetDefenseCount(), 0);
        EXPECT_FALSE(buff->HasDefense());
    }
    EXPECT_FALSE(buff->isDefense);
}

TEST_F(BuffManagerTest, OneRewardBanksThreeAndEachStartedRunUsesOne) {
    OnLevel(4);
    buff->AddDefenseBuffCount(GameDefine::AddDefenseBuffCount);
    EXPECT_EQ(buff->GetDefenseCount(), 3);
    // The entry's key is the prefix with the level number appended, so level 4 gives
    // BUFF_DEFENSE4.
    EXPECT_EQ(buff->defenseBuffDic.count("BUFF_DEFENSE4"), 1u);
    const int expected[] = {2, 1, 0};
    for (int left : expected) {
        StartARun();
        EXPECT_EQ(buff->GetDefenseCount(), left);
        EXPECT_TRUE(buff->UsingDefenseBuff);
        // StartARun only ever sets the flag. Without this reset the next pass, and the shieldless
        // fourth run, would see the previous run's true.
        buff->UsingDefenseBuff = false;
    }
    EXPECT_FALSE(buff->HasDefense());
    StartARun();  // the fourth starts without a shield
    EXPECT_EQ(buff->GetDefenseCount(), 0);
    EXPECT_FALSE(buff->UsingDefenseBuff);
}

TEST_F(BuffManagerTest, TwoRewardsOnOneLevelBankSixAndOtherLevelsGetNothing) {
    OnLevel(4);
    buff->AddDefenseBuffCount(3);
    buff->AddDefenseBuffCount(3);
    EXPECT_EQ(buff->GetDefenseCount(), 6);
    OnLevel(5);
    EXPECT_EQ(buff->GetDefenseCount(), 0);
    EXPECT_FALSE(buff->HasDefense());
    buff->DecDefenseCount();  // no entry: nothing happens
    // Looked up with count() because operator[] would itself insert the entry whose absence is
    // being checked.
    EXPECT_EQ(buff->defenseBuffDic.count("BUFF_DEFENSE5"), 0u);
    const TypeInfo* type = TypeRegistry::Instance().Find("BuffManager");
    ASSERT_NE(type, nullptr);
    // The field's written form shows the whole dictionary at once: level 4 holds 3 + 3 = 6, and
    // reading or decrementing on level 5 has left no entry behind.
    EXPECT_EQ(type->FindField("defenseBuffDic")->write(*buff), "{\"BUFF_DEFENSE4\":6}");
}

TEST_F(BuffManagerTest, RemovingTheShieldTwiceIsHarmless) {
    ASSERT_NE(SpawnPlayer(), nullptr);
    Step();
    buff->AddDefenseBuffInstance();
    buff->RemoveDefenseBuff();
    EXPECT_FALSE(buff->isDefense);
    EXPECT_FALSE(buff->defenseBuffGo);
    buff->RemoveDefenseBuff();
    EXPECT_FALSE(buff->isDefense);
    // Also with no visual ever made.
    buff->isDefense = true;
    buff->RemoveDefenseBuff();
    EXPECT_FALSE(buff->isDefense);
}

TEST_F(BuffManagerTest, AddingAShieldWhileOneIsShownReplacesIt) {
    PlayerController* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    Step();
    buff->AddDefenseBuffInstance();
    // Kept for its address alone. The second add replaces this object, so the pointer must not be
    // dereferenced after that.
    GameObject* first = buff->defenseBuffGo.Get();
    buff->AddDefenseBuffInstance();
    // The children are counted after a step, so the old visual need not leave the anchor within
    // the call itself.
    Step();
    EXPECT_EQ(player->BuffRoot->ChildCount(), 1u);
    EXPECT_NE(buff->defenseBuffGo.Get(), nullptr);
    EXPECT_NE(buff->defenseBuffGo.Get(), first);
    EXPECT_TRUE(buff->isDefense);
    ASSERT_TRUE(buff->animator);
    // The animator has to move to the new visual too, or ChangeStateToDestroy would act on the
    // replaced one.
    EXPECT_EQ(&buff->animator->gameObject(), buff->defenseBuffGo.Get());
}

TEST_F(BuffManagerTest, ChangeStateToDestroySetsTheShieldsDestroyBool) {
    ASSERT_NE(SpawnPlayer(), nullptr);
    Step();
    buff->AddDefenseBuffInstance();
    buff->ChangeStateToDestroy();
    // The bool is set within the call, but the animator enters the Destroy state only when a step
    // evaluates it.
    EXPECT_TRUE(buff->animator->GetBool("Destroy"));
    Step();
    EXPECT_EQ(buff->animator->state, "Destroy");
}

TEST_F(BuffManagerTest, AMissingShieldTemplateLogsAndLeavesTheShieldActiveButUnseen) {
    ASSERT_NE(SpawnPlayer(), nullptr);
    Step();
    buff->defenseBuffPref = "Prefabs/Buff/Nope";
    // Discards what was logged so far, so that the single line counted below comes from the add.
    Log::TakeCaptured();
    buff->AddDefenseBuffInstance();
    EXPECT_TRUE(buff->isDefense);
    EXPECT_FALSE(buff->defenseBuffGo);
    EXPECT_EQ(LineCount(Log::TakeCaptured()), 1);
    buff->ChangeStateToDestroy();  // nothing to animate: no crash
}

TEST_F(BuffManagerTest, InitBuffClearsTheAnchorAndTheFlag) {
    PlayerController* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    Step();
    buff->AddDefenseBuffInstance();
    buff->InitBuff();
    Step();
    EXPECT_FALSE(buff->isDefense);
    EXPECT_EQ(player->BuffRoot->ChildCount(), 0u);
}

TEST_F(BuffManagerTest, ATemplateMayPresetCountsAndBadOnesAreRefusedWithOneLine) {
    WriteTemplate("Buffs", R"({"name": "Buffs", "components": [
      {"type": "BuffManager", "defenseBuffDic": {"BUFF_DEFENSE2": 1}}]})");
    GameObject* o = templates().Instantiate("Buffs", scene());
    ASSERT_NE(o, nullptr) << Log::TakeCaptured();
    EXPECT_EQ(o->GetComponent<BuffManager>()->defenseBuffDic.at("BUFF_DEFENSE2"), 1);
    // Rewrites the template under the same name, so the null result below also needs Instantiate
    // to pick up the new text.
    WriteTemplate("Buffs", R"({"name": "Buffs", "components": [
      {"type": "BuffManager", "defenseBuffDic": {"BUFF_DEFENSE2": "many"}}]})");
    EXPECT_EQ(templates().Instantiate("Buffs", scene()), nullptr);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(LineCount(log), 1) << log;
    // The message has to give field and key, so that a bad entry can be found in the template.
    EXPECT_NE(log.find("defenseBuffDic/BUFF_DEFENSE2"), std::string::npos) << log;
}

}  // namespace
}  // namespace ov::test
