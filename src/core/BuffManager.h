#pragma once
// The defense buff: shields banked per level by watching a rewarded video, and the one shield
// visual shown on the player while a shield is active. Counts live in memory only, for as long
// as the application runs.
#include <map>
#include <string>

#include "scene/Component.h"
#include "templates/FieldCodec.h"
#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"

namespace ov {
class Animator;

/// The banked counts as a JSON object {"BUFF_DEFENSE4": 3}, so the driver can read them.
template <>
struct FieldCodec<std::map<std::string, int>> {
    static bool Read(JsonView v, std::map<std::string, int>& out, LoadContext& ctx);
    static std::string Write(const std::map<std::string, int>& value);
};
}  // namespace ov

class BuffManager : public ov::Component {
    OV_COMPONENT(BuffManager)
public:
    /// Resource path of the shield visual's template; it carries an animator whose bool
    /// "Destroy" plays the shield's end.
    std::string defenseBuffPref = "Prefabs/Buff/DefenseBuff";
    ov::Handle<ov::GameObject> defenseBuffGo;
    bool isDefense = false;
    /// "BUFF_DEFENSE" + level -> counts left.
    std::map<std::string, int> defenseBuffDic;
    ov::Handle<ov::Animator> animator;
    bool UsingDefenseBuff = false;

    void AddDefenseBuffCount(int count);
    bool HasDefense();
    void DecDefenseCount();
    int GetDefenseCount();
    void InitBuff();
    void AddDefenseBuffInstance();
    void ChangeStateToDestroy();
    void RemoveDefenseBuff();
    bool IsDefense() const { return isDefense; }

private:
    /// The key of the game manager's current level.
    static std::string Key();
};
