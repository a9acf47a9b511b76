/*
 * Builds the small skill tree scene that the skill tests run on. SetUp loads the default player
 * data and makes two sprites, node() then adds a complete skill node, and manager() ties finished
 * nodes to a tree panel and, if asked, to a dialogue player. The content area, info panel, sound
 * manager and dialogue player are made on first use and shared through Refs. Player data that a
 * node should find on waking must be set before node() is called. Requirements and finishing
 * skills are passed as pointers, so those nodes must be made first.
 */
#pragma once
// A headless skill tree: nodes made the way the hub makes them (the whole object first, then
// woken), a manager, a shared info panel and a dialogue player whose node starts are recorded.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/effects/button_sound_manager.h"
#include "game/hub/skill_button.h"
#include "game/hub/skill_info_panel.h"
#include "game/hub/skill_tooltip.h"
#include "game/hub/skill_tree_manager.h"
#include "game/story/vn_manager.h"
#include "tests/game/hub/hub_test_support.h"

namespace skilltest {

// Tests fill this by position, as in {id, increments, prices, requirements, target}, so the order
// of the fields matters. Increments and prices are copied to the node unchecked, which lets a test
// pass lists of different lengths on purpose.
struct NodeDef {
    std::string id;
    std::vector<float> increments;
    std::vector<double> prices;
    std::vector<SkillButton*> requirements = {};
    PlayerStat target = PlayerStat::Tree;
};

class SkillTest : public hubtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        PlayerData::InitializeDefaults();
        // Two separate sprites of equal size. Tests tell the normal look from the maximum look by
        // comparing pointers, so they must not be one shared object.
        normalSprite = engine::Sprite::create(engine::Texture2D::create(2, 2), {0, 0, 2, 2});
        maxSprite = engine::Sprite::create(engine::Texture2D::create(2, 2), {0, 0, 2, 2});
    }

    engine::Object& content() {
        // Made on first use. Some tests run TearDown and SetUp in the middle of a case, and the
        // Ref then reads as empty because its object went with the old app, so the next call
        // builds a new one. The other helpers below rely on the same thing.
        if (!content_) content_ = &rect("Content", {}, {2000, 1200}).object();
        return *content_.get();
    }

    // A node at `at` (content units), with its info text, its unlock object and a tooltip that
    // fills the shared panel.
    SkillButton& node(const NodeDef& def, engine::Vec2 at = {}) {
        engine::Object* parent = &content();
        // The bar is made before the node, so that it can already be in the node's list when the
        // node wakes. It is a sibling under the content, 80 units below the node's position, so
        // hiding the node does not hide the bar.
        engine::Object* unlock = &rect(def.id + "Bar", at + engine::Vec2{0, -80}, {20, 60}, parent).object();
        engine::Ref<SkillInfoPanel> panel = infoPanel();
        SkillButton* made = nullptr;
        // The callback fills in all components and fields before the object wakes. A SkillButton
        // that woke earlier would find no id and empty lists. It has run by the time instantiate
        // returns, which is why the pointer it sets can be dereferenced below.
        app().instantiate({def.id, [&](engine::Object& o) {
                               o.transform().setParent(&parent->transform(), false);
                               auto& r = engine::rectTransformOf(o);
                               r.setSizeDelta({120, 120});
                               r.setAnchoredPosition(at);
                               auto& img = o.addComponent<engine::Image>();
                               img.sprite = normalSprite;
                               auto& b = o.addComponent<engine::Button>();
                               b.targetGraphic = &img;
                               engine::Object& text = app().createObject("Info", &o);
                               engine::rectTransformOf(text).setSizeDelta({300, 150});
                               auto& label = text.addComponent<engine::Label>();
                               // The label measures 300 by 150 and reaches well past the 120 by
                               // 120 button. As a raycast target it would take hovers and clicks
                               // outside the node.
                               label.raycastTarget = false;
                               auto& s = o.addComponent<SkillButton>();
                               s.skillId = def.id;
                               s.skillTitle = def.id + " title";
                               s.targetStat_SkillButton = def.target;
                               s.statValuesPerLevel = def.increments;
                               s.xpCostsPerLevel = def.prices;
                               for (SkillButton* req : def.requirements) s.requiredSkills.emplace_back(req);
                               s.button = &b;
                               s.infoText = &label;
                               s.maxImage = maxSprite;
                               s.unlockObjects.emplace_back(unlock);
                               s.buttonSoundManager = sound();
                               auto& t = o.addComponent<SkillTooltip>();
                               t.skillDescription = def.id + " description";
                               t.infoPanel = panel;
                               made = &s;
                           }});
        return *made;
    }

    // The second list names the skills that count towards finishing the game. Without dialogue the
    // manager's player reference stays unset.
    SkillTreeManager& manager(std::vector<SkillButton*> nodes, std::vector<SkillButton*> finish = {},
                              bool withDialogue = true, bool triggerOnlyOnce = true) {
        SkillTreeManager* made = nullptr;
        engine::Object* panel = &treePanel();
        app().instantiate({"SkillTreeManager", [&](engine::Object& o) {
                               auto& m = o.addComponent<SkillTreeManager>();
                               for (SkillButton* s : nodes) m.allSkills.emplace_back(s);
                               for (SkillButton* s : finish) m.FinishGameSkills.emplace_back(s);
                               m.SkillTreePanel.emplace_back(panel);
                               m.triggerOnlyOnce = triggerOnlyOnce;
                               // Made inside the callback so that the player is already assigned
                               // when the manager wakes.
                               if (withDialogue) m.vnManager = &dialogue();
                               made = &m;
                           }});
        return *made;
    }

    // A real player with a one-line node up to the closing one; every node it starts is noted
    // but the opening one, which a new player's first frame plays by itself.
    VNManager& dialogue() {
        if (!dialogue_) {
            auto& vn = app().createObject("VNManager").addComponent<VNManager>();
            // One more than the closing index, so that the closing node itself is a valid entry.
            vn.nodes.resize(SkillTreeManager::kClosingNode + 1);
            for (VNManager::Node& n : vn.nodes) n.lines.push_back({});
            started_.clear();  // a fresh app's player
            // The list is a member of the fixture and not a local, because the callback goes on
            // adding to it after this function has returned.
            VNManager::OnVNIndexChanged.subscribe(vn, [this](int node) {
                if (node != 0) started_.push_back(node);
            });
            dialogue_ = &vn;
        }
        return *dialogue_.get();
    }
    const std::vector<int>& started() {
        // Makes sure that the player exists and the list belongs to the current app. Starts are
        // recorded from the first dialogue() call on, so a test must have made the player, here or
        // through manager(), before the action it wants to observe.
        dialogue();
        return started_;
    }

    engine::Object& treePanel() {
        if (!treePanel_) treePanel_ = &rect("SkillTreePanel").object();
        return *treePanel_.get();
    }

    SkillInfoPanel& infoPanel() {
        if (!panel_) {
            engine::Object& o = rect("InfoPanel", {}, {400, 300}).object();
            auto& p = o.addComponent<SkillInfoPanel>();
            auto text = [&](const char* name) {
                // Each label is a child of the panel, so it moves and hides with it when the panel
                // is placed under a hovered node.
                auto& l = rect(name, {}, {380, 60}, &o).object().addComponent<engine::Label>();
                // Keeps the text from catching the pointer, which would take the hover away from
                // the node beneath.
                l.raycastTarget = false;
                return &l;
            };
            p.titleText = text("Title");
            p.descriptionText = text("Description");
            p.costText = text("Cost");
            p.levelText = text("Level");
            panel_ = &p;
        }
        return *panel_.get();
    }

    ButtonSoundManager& sound() {
        if (!sound_) sound_ = &app().createObject("ButtonSound").addComponent<ButtonSoundManager>();
        return *sound_.get();
    }

    // The node's centre on screen.
    engine::Vec2 screenOf(const SkillButton& s) {
        // In screen coordinates, ready to be passed to pointerMove and click.
        return s.object().getComponent<engine::RectTransform>()->screenRect().center();
    }

    // The text as last written by the node, so a change of gold shows up here after the next
    // refresh.
    std::string info(const SkillButton& s) { return s.infoText->text(); }
    // The raw saved string, in which an owned level appears as id:level.
    std::string store_skills() { return w().store().getString(std::string(PlayerData::SKILLS_KEY)); }

    engine::SpritePtr normalSprite, maxSprite;

private:
    engine::Ref<engine::Object> content_;
    engine::Ref<VNManager> dialogue_;
    std::vector<int> started_;
    engine::Ref<engine::Object> treePanel_;
    engine::Ref<SkillInfoPanel> panel_;
    engine::Ref<ButtonSoundManager> sound_;
};

}  // namespace skilltest
