#pragma once
// The hub's skill tree as a whole: refreshes every node in one pass and, when every node is at
// its maximum, shows the finish nodes and starts the closing dialogue at node 48 (while the
// stored dialogue index has not gone past it).
#include <vector>

#include "engine/core/component.h"

class SkillButton;
class VNManager;

class SkillTreeManager : public engine::Component {
public:
    // The manager of the loaded hub; empty once that manager is gone.
    static inline engine::Ref<SkillTreeManager> Instance;

    static constexpr int kClosingNode = 48;

    std::vector<engine::Ref<SkillButton>> allSkills;          // refreshed and tested, in order
    std::vector<engine::Ref<SkillButton>> FinishGameSkills;   // shown only while the tree is complete
    std::vector<engine::Ref<engine::Object>> SkillTreePanel;  // closed when the closing dialogue starts

    // Completion settings
    bool triggerOnlyOnce = true;
    engine::Ref<VNManager> vnManager;  // the dialogue player
    bool hasTriggered = false;

    static constexpr const char* kNoDialogueWarning =
        "SkillTreeManager: the skill tree is complete but there is no dialogue player to start";

    void RefreshAll();
    void CheckSkillTreeComplete();
    void SetFinishButtons(bool state);

protected:
    void onCreate() override;
    void onEnable() override;

private:
    bool created_ = false;
};
