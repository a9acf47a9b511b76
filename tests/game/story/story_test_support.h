/*
 * Builds a dialogue scene by hand and gives tests the moves to play it. makePlayer lays the
 * objects out under one shared canvas, keeps references to them in p_, then hands the same objects
 * to a VNManager. It steps no frame itself, so a test can still adjust the player before it steps
 * the world. From there clickAway, clickOn and typeOut drive the dialogue, while body and
 * choiceButtons read what it shows. The readers go through p_, so makePlayer has to run before
 * them.
 */
#pragma once
// A headless dialogue for the tests: a World whose settings store backs PlayerData, and a
// dialogue player wired to a small hand-made panel (five label pairs, picture, background,
// choice buttons, the name panel), with a graph each test writes itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "game/player_data/player_data.h"
#include "game/story/button_style.h"
#include "game/story/choice_layout.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

namespace storytest {

using Line = VNManager::Line;
using Choice = VNManager::Choice;
using Node = VNManager::Node;

// Sets the main text and the name-input flag; the remaining fields of the line keep their
// defaults.
inline Line line(const std::string& text, bool nameInput = false) {
    Line l;
    l.text = text;
    l.isNameInput = nameInput;
    return l;
}

// `next` is a position in the vector passed to makePlayer, so a graph's nodes must be ordered to
// match the numbers used here.
inline Choice choice(const std::string& text, int next) {
    Choice c;
    c.choiceText = text;
    c.nextNodeIndex = next;
    return c;
}

// names[i] and bodies[i] belong together, in the order makePlayer wires them: 0 main, 1 RU, 2 CH,
// 3 KO, 4 JA.
struct Panel {
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Label> names[5];
    engine::Ref<engine::Label> bodies[5];
    engine::Ref<engine::Object> choices;
    engine::Ref<engine::Object> namePanel;
    engine::Ref<engine::InputField> field;
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> character;
};

class StoryTest : public gametest::WorldTest {
protected:
    // The base set-up comes first because app() is used right after it; both UI services are
    // requested before a test builds its objects.
    void SetUp() override {
        WorldTest::SetUp();
        app().service<engine::EventSystem>();
        app().service<engine::UiService>();
    }
    void TearDown() override {
        // The event is static and so outlives this test's world. Without the clear, handlers added
        // by one test would still be there for the next one in the same process.
        VNManager::OnVNIndexChanged.clear();
        WorldTest::TearDown();
    }

    // Created on the first call and reused after that, so a test's own buttons and the player's
    // panel hang under the same root.
    engine::Object& canvas() {
        if (!canvas_) {
            engine::Object& o = app().createObject("Canvas");
            o.addComponent<engine::Canvas>();
            canvas_ = &o;
        }
        return *canvas_.get();
    }

    engine::Object& rect(const std::string& name, engine::Object& parent, engine::Vec2 at, engine::Vec2 size) {
        engine::Object& o = app().createObject(name, &parent);
        auto& r = engine::rectTransformOf(o);
        r.setSizeDelta(size);
        r.setAnchoredPosition(at);
        return o;
    }

    engine::Label& label(const std::string& name, engine::Object& parent, engine::Vec2 at = {},
                         engine::Vec2 size = {800, 100}) {
        auto& l = rect(name, parent, at, size).addComponent<engine::Label>();
        // Labels lie on top of buttons and the panel; with raycasts off the pointer reaches the
        // object beneath the text.
        l.raycastTarget = false;
        return l;
    }

    // The image gives the button a graphic for the pointer to hit, since labels made here ignore
    // raycasts.
    engine::Button& button(const std::string& name, engine::Object& parent, engine::Vec2 at,
                           engine::Vec2 size = {300, 90}) {
        engine::Object& o = rect(name, parent, at, size);
        o.addComponent<engine::Image>();
        return o.addComponent<engine::Button>();
    }

    // A choice template: a button with a styled label.
    static engine::Prefab choicePrefab() {
        // The function fills an empty root for each button made from the prefab. ButtonStyle is
        // added before the text child exists, so the label is not there yet at that moment.
        return {"Choice", [](engine::Object& root) {
                    auto& r = engine::rectTransformOf(root);
                    r.setSizeDelta({400, 90});
                    root.addComponent<engine::Image>();
                    root.addComponent<engine::Button>();
                    root.addComponent<ButtonStyle>();
                    engine::Object& text = root.app().createObject("Text", &root);
                    engine::rectTransformOf(text).setSizeDelta({380, 80});
                    text.addComponent<engine::Label>().raycastTarget = false;
                }};
    }

    // The player and its panel; `graph` is set before the player's first frame.
    VNManager& makePlayer(std::vector<Node> graph) {
        engine::Object& root = rect("VisualNovel", canvas(), {}, {1920, 1080});
        engine::Object& panel = rect("VisualNovelPanel", root, {}, {1920, 1080});
        // Fully transparent but still a raycast target, it covers the whole panel and catches
        // clicks that land on no button. The background and character turn their raycasts off so
        // that they do not take those clicks.
        auto& blocker = panel.addComponent<engine::Image>();
        blocker.setAlpha(0.f);
        p_.panel = &panel;
        p_.background = &rect("Background", panel, {}, {1920, 1080}).addComponent<engine::Image>();
        p_.background->raycastTarget = false;
        p_.character = &rect("Character", panel, {-500, 0}, {400, 600}).addComponent<engine::Image>();
        p_.character->raycastTarget = false;
        const char* groups[] = {"Main", "RU", "CH", "KO", "JA"};
        // All five pairs are stacked at the same two positions; i = 1 gives NameRU and BodyRU.
        for (int i = 0; i < 5; ++i) {
            p_.names[i] = &label(std::string("Name") + groups[i], panel, {-600, -300});
            p_.bodies[i] = &label(std::string("Body") + groups[i], panel, {0, -400}, {1400, 160});
        }
        p_.choices = &rect("Choices", panel, {0, 100}, {600, 400});
        p_.choices->addComponent<ChoiceLayout>();
        engine::Object& np = rect("NamePanel", panel, {0, 0}, {600, 300});
        np.addComponent<engine::Image>();
        engine::Object& fieldObject = rect("Field", np, {0, 40}, {500, 80});
        fieldObject.addComponent<engine::Image>();
        auto& field = fieldObject.addComponent<engine::InputField>();
        field.textComponent = &label("Text", fieldObject, {}, {480, 70});
        p_.field = &field;
        engine::Button& ok = button("OK", np, {0, -80}, {200, 80});
        p_.ok = &ok;
        // The OK button is switched off by its own flag as well as by its parent, so activating
        // the name panel alone does not show it.
        np.setActive(false);
        ok.object().setActive(false);
        p_.namePanel = &np;

        // The player sits on the root rather than on the panel, so hiding the panel leaves the
        // object that runs the dialogue active.
        auto& vn = root.addComponent<VNManager>();
        vn.nodes = std::move(graph);
        vn.vnPanel = &panel;
        vn.characterImage = p_.character;
        vn.characterRect = &p_.character->rectTransform();
        vn.nameText = p_.names[0], vn.dialogueText = p_.bodies[0];
        vn.nameTextRU = p_.names[1], vn.dialogueTextRU = p_.bodies[1];
        vn.nameTextCH = p_.names[2], vn.dialogueTextCH = p_.bodies[2];
        vn.nameTextKO = p_.names[3], vn.dialogueTextKO = p_.bodies[3];
        vn.nameTextJA = p_.names[4], vn.dialogueTextJA = p_.bodies[4];
        vn.choiceButtonPrefab = choicePrefab();
        vn.choiceContainer = p_.choices;
        vn.nameInputPanel = p_.namePanel;
        vn.nameInputField = p_.field;
        vn.submitNameButton = p_.ok;
        vn.BGImagePanel = p_.background;
        return vn;
    }

    // A press and release on empty space (the panel's blocker): what a player's click to go on is.
    void clickAway() { w().click({1800.f, 1000.f}); }
    // The layout is brought up to date first, so that the centre is right for an object created or
    // moved since the last frame.
    void clickOn(engine::Object& o) {
        app().service<engine::UiService>().updateLayout();
        w().click(engine::rectTransformOf(o).screenRect().center());
    }
    // The limit of 6000 stops a line that never finishes from hanging the test. A failed ASSERT
    // here leaves this helper, not the test that called it.
    void typeOut(VNManager& vn) {
        ASSERT_TRUE(w().runUntil([&] { return !vn.isTyping(); }, 6000));
    }
    std::string body() const { return p_.bodies[0]->text(); }
    // A destroyed button can still be listed among the container's children, so those are left out
    // of the result.
    std::vector<engine::Object*> choiceButtons() const {
        std::vector<engine::Object*> out;
        for (engine::Transform* t : p_.choices->transform().children())
            if (!t->object().destroyed()) out.push_back(&t->object());
        return out;
    }
    // A clip of 480 equal, non-zero samples made in memory, so typing sounds need no audio file.
    static engine::AudioClipPtr blip() {
        return std::make_shared<engine::AudioClip>("blip", 1, std::vector<float>(480, 0.1f));
    }

    // Filled by makePlayer; a second call replaces the references to the first panel.
    Panel p_;

private:
    engine::Ref<engine::Object> canvas_;
};

}  // namespace storytest
