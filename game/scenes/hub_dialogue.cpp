// The dialogue panel of the hub. story.json holds:
//   "panel"      the panel's tree (background, character picture, the box with its
//   five name and
//                line label pairs, the choices' container, the name panel)
//   "choice"     the tree of one choice button
//   "indicator"  the pulsing marker put on a day-gated button
//   "player"     the canvas's drawing order (over the hub's other canvases), the typing sounds and their mixer group,
//   the choices' spacing and the
//                font of each label (one not in fonts.json leaves the label in the default font,
//                whose glyph fallback still draws every script)
//   "days"       the node the skill-tree button plays and its condition, and the node the
//                axe-upgrade button plays once (the buttons are the record's skillsButton and
//                axeButton)
#include "game/scenes/hub_dialogue.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "game/effects/small_animators.h"
#include "game/flow/zq_main_menu_manager.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/content.h"
#include "game/scenes/content_bounds.h"
#include "game/scenes/dialogue_content.h"
#include "game/scenes/hub_parts.h"
#include "game/scenes/screen_builder.h"
#include "game/story/button_style.h"
#include "game/story/choice_layout.h"
#include "game/story/day_manager.h"
#include "game/story/localization_manager.h"
#include "game/story/vn_button_click.h"
#include "game/story/vn_manager.h"

namespace game {

using content::Reader;

namespace {

constexpr const char* kFile = "story.json";

engine::AudioGroup groupOf(const Reader& r, const std::string& key, engine::AudioGroup fallback) {
    const std::string name = r.text(key, "");
    if (name == "Master") return engine::AudioGroup::Master;
    if (name == "Music") return engine::AudioGroup::Music;
    if (name == "SFX") return engine::AudioGroup::SFX;
    if (!name.empty()) r.bad(key, "no mixer group is called \"" + name + "\"", "Master");
    return fallback;
}

engine::Label* label(engine::Object* panel, const std::string& path) {
    return screens::find<engine::Label>(panel, path);
}

// The dialogue follows the language as the menu does: the label pair written in the language's
// script shows, the others hide, and the main pair takes the "Latin" font's own look. No buttons:
// the menu's flags choose, this only follows.
void followLanguage(engine::Object& canvas, VNManager& vn) {
    auto& languages = canvas.addComponent<LocalizationManager>();
    languages.latinFont = canvas.app().service<engine::UiService>().font("Latin");
    const std::pair<LocalizationManager::Group*, std::pair<engine::Label*, engine::Label*>> pairs[] = {
        {&languages.latinTexts, {vn.nameText.get(), vn.dialogueText.get()}},
        {&languages.russianTexts, {vn.nameTextRU.get(), vn.dialogueTextRU.get()}},
        {&languages.chiniseTexts, {vn.nameTextCH.get(), vn.dialogueTextCH.get()}},
        {&languages.koreanTexts, {vn.nameTextKO.get(), vn.dialogueTextKO.get()}},
        {&languages.japaneseTexts, {vn.nameTextJA.get(), vn.dialogueTextJA.get()}},
    };
    for (const auto& [group, labels] : pairs)
        for (engine::Label* l : {labels.first, labels.second})
            if (l) group->emplace_back(l);
    for (engine::Label* l : {vn.nameText.get(), vn.dialogueText.get()})
        if (l) languages.uiRoot.emplace_back(&l->object());
}

// Fonts by label path under the box; a font fonts.json does not have yet leaves the default.
void applyFonts(engine::App& app, engine::Object* box, const Reader& fonts) {
    if (!box || !fonts.node().is_object()) return;
    auto& ui = app.service<engine::UiService>();
    std::string missing;
    for (const auto& item : fonts.node().items()) {
        const std::string fontName = fonts.text(item.key(), "");
        engine::Label* l = screens::find<engine::Label>(box, item.key());
        if (!l) continue;
        if (engine::FontAsset* f = ui.fonts().find(fontName)) {
            l->setFont(f);
        } else if (missing.find("'" + fontName + "'") == std::string::npos) {
            missing += (missing.empty() ? "'" : ", '") + fontName + "'";
        }
    }
    if (!missing.empty())
        engine::logInfo(kFile, ": fonts ", missing, " are not in fonts.json yet; the default font draws those labels");
}

}  // namespace

void buildHubDialogue(HubParts& parts) {
    engine::Scene& scene = parts.scene;
    engine::App& app = scene.app();
    const nlohmann::json data = content::loadData(kFile);
    const Reader root(data, kFile);
    const Reader settings = root.child("player");

    engine::Object& canvas = screens::makeCanvas(scene, "VisualNovel", settings.integer("canvasOrder", 0));
    engine::Object* panel = screens::build(canvas, root.child("panel"));
    auto& vn = canvas.addComponent<VNManager>();
    parts.dialogue = &vn;
    vn.nodes = loadDialogue(app);
    if (!panel) {
        engine::logError(kFile, ": the dialogue panel could not be built; the story stays silent");
        vn.nodes.clear();
        return;
    }

    vn.vnPanel = panel;
    // The hub's Escape menu stays shut while the dialogue is up.
    if (parts.escapeMenu) parts.escapeMenu->VisualNovelPanel = panel;
    vn.BGImagePanel = screens::find<engine::Image>(panel, "Background");
    vn.characterImage = screens::find<engine::Image>(panel, "Character");
    if (vn.characterImage) vn.characterRect = &vn.characterImage->rectTransform();
    if (engine::Object* plate = screens::findNode(panel, "Box/Nameplate"))
        vn.nameplateRect = &engine::rectTransformOf(*plate);
    vn.nameText = label(panel, "Box/Nameplate/Name");
    vn.nameTextRU = label(panel, "Box/Nameplate/NameRU");
    vn.nameTextCH = label(panel, "Box/Nameplate/NameCH");
    vn.nameTextKO = label(panel, "Box/Nameplate/NameKO");
    vn.nameTextJA = label(panel, "Box/Nameplate/NameJA");
    vn.dialogueText = label(panel, "Box/Line");
    vn.dialogueTextRU = label(panel, "Box/LineRU");
    vn.dialogueTextCH = label(panel, "Box/LineCH");
    vn.dialogueTextKO = label(panel, "Box/LineKO");
    vn.dialogueTextJA = label(panel, "Box/LineJA");
    applyFonts(app, screens::findNode(panel, "Box"), settings.child("fonts"));
    followLanguage(canvas, vn);
    // The continue marker flips between its two frames while a line waits for the click.
    if (auto* marker = screens::find<engine::Image>(panel, "Box/Continue")) {
        auto& blink = marker->object().addComponent<UISpriteSwitcher>();
        const std::vector<std::string> frames = content::boundedTexts(settings, "continueFrames", content::kMaxNames);
        auto& pictures = app.service<engine::SpriteCache>();
        if (!frames.empty()) blink.spriteA = pictures.get(frames[0]);
        if (frames.size() > 1) blink.spriteB = pictures.get(frames[1]);
    }

    if (engine::Object* choices = screens::findNode(panel, "Choices")) {
        choices->addComponent<ChoiceLayout>().spacing = settings.real("choiceSpacing", ChoiceLayout{}.spacing);
        vn.choiceContainer = choices;
    }
    const nlohmann::json choiceNode = root.child("choice").node();
    // Built once now, so a bad value in the template is reported when the hub loads rather than
    // at the first choice.
    if (engine::Object* probe = screens::buildNode(canvas, choiceNode, {"story.json", "choice"})) app.destroy(*probe);
    vn.choiceButtonPrefab = {
        "Choice", [choiceNode](engine::Object& copy) {
            engine::Object* button = screens::buildNode(copy, choiceNode, {"story.json", "choice"});
            if (!button) return;
            button->addComponent<ButtonStyle>();
            // The copy takes the button's size, so the choices stack by it.
            engine::rectTransformOf(copy).setSizeDelta(engine::rectTransformOf(*button).sizeDelta());
        }};

    if (engine::Object* namePanel = screens::findNode(panel, "NamePanel")) {
        vn.nameInputPanel = namePanel;
        if (engine::Object* fieldObject = screens::findNode(namePanel, "Field")) {
            auto& field = fieldObject->addComponent<engine::InputField>();
            field.textComponent = screens::find<engine::Label>(fieldObject, "Text");
            field.placeholder = screens::find<engine::Label>(fieldObject, "Placeholder");
            field.characterLimit = static_cast<int>(VNManager::kMaxNameLength);
            vn.nameInputField = &field;
        }
        if (auto* ok = screens::find<engine::Button>(namePanel, "OK")) {
            ok->object().addComponent<ButtonStyle>();
            vn.submitNameButton = ok;
        }
    }

    for (const std::string& name : content::boundedTexts(settings, "typeSounds", content::kMaxNames))
        if (auto clip = app.service<engine::AudioService>().clip(name); clip && !clip->empty())
            vn.typeSounds.push_back(clip);
    vn.mixerGroup = groupOf(settings, "mixerGroup", vn.mixerGroup);

    // The closing, when the skill tree is complete.
    if (parts.skillTree) parts.skillTree->vnManager = &vn;

    // The day gates of the hub's two buttons.
    const Reader days = root.child("days");
    auto& gates = canvas.addComponent<DayManager>();
    const nlohmann::json indicatorNode = root.child("indicator").node();
    const auto gated = [&](engine::Button* b, const char* what, engine::Ref<engine::Object>& button,
                           engine::Ref<engine::Object>& indicator) -> engine::Button* {
        if (!b) {
            engine::logInfo(kFile, ": the hub has no ", what, " button; its day gate is left out");
            return nullptr;
        }
        button = &b->object();
        indicator = screens::buildNode(b->object(), indicatorNode, {"story.json", "indicator"});
        return b;
    };
    if (engine::Button* b = gated(parts.skillsButton, "Skills", gates.SkillTreeButton, gates.SkillTreeIndicator)) {
        engine::Object* skill = &b->object();
        auto& click = skill->addComponent<VNButtonClick>();
        click.vnManager = &vn;
        click.startIndex = days.integer("skillTreeNode", click.startIndex);
        const std::string stat = days.text("skillTreeStat", "");
        if (auto s = PlayerStatFromName(stat)) {
            click.requiredStat = *s;
        } else {
            days.bad("skillTreeStat", "no statistic is called \"" + stat + "\"",
                     std::string(PlayerStatName(click.requiredStat)));
        }
        click.requiredValue = days.real("skillTreeValue", click.requiredValue);
        b->onClick.subscribe(click, [&click] { click.OnClickStartVN(); });
    }
    if (engine::Button* b = gated(parts.axeButton, "axe-upgrade", gates.AxeUpgradeButton, gates.AxeUpgradeIndicator)) {
        const int node = days.integer("axeUpgradeNode", 0);
        engine::Ref<VNManager> player = &vn;
        b->onClick.subscribe(vn, [player, node] {
            if (VNManager* p = player.get()) p->StartVNOneTime(node);
        });
    }
}

}  // namespace game
