// The hub's skill tree, from content/data/skills.json:
//   "nodes", "finish"  the nodes (read by readSkillTree), each placed at its "place" in the content
//   "screen"           "canvasOrder" (the tree draws over the hub), "bounds" ("min", "max": where the
//                      content may be panned) and the trees of the builder: "tree" (the surface that
//                      pans, with "Content/Bars", "Content/Nodes" and "Content/InfoPanel"), "top" (title,
//                      Gold counter, close button), "node" and "bar" (one per node and per requirement,
//                      with ${id} and ${icon}), "button" (the hub's Skills button), the "sprites" of a
//                      maxed node and the nodes' "disabledTint"; "texts" names the strings.json keys of
//                      the composed texts, "sounds" the click and hover clips, "panelOffset" where the
//                      info panel sits from the pointer.
#include "game/scenes/hub_skill_tree.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/effects/button_sound_manager.h"
#include "game/effects/hover_button_sound_manager.h"
#include "game/effects/new_hover_ui.h"
#include "game/hub/hub_scene_ui.h"
#include "game/hub/skill_button.h"
#include "game/hub/skill_info_panel.h"
#include "game/hub/skill_tooltip.h"
#include "game/hub/skill_tree_drag_zoom_debug.h"
#include "game/hub/skill_tree_manager.h"
#include "game/scenes/hub_parts.h"
#include "game/scenes/menu_effects.h"
#include "game/scenes/screen_builder.h"

namespace game {

namespace {

using content::Reader;
using engine::Object;
using engine::Vec2;

engine::AudioSource* sfxSource(Object& parent, const std::string& name, const std::string& clip) {
    Object& o = parent.app().createObject(name, &parent);
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setOutputGroup(engine::AudioGroup::SFX);
    if (auto c = parent.app().service<engine::AudioService>().clip(clip); c && !c->empty())
        source.setClip(c);
    else
        engine::logWarning("skills.json: no sound called \"", clip, "\"; the tree stays silent there");
    return &source;
}

// The composed texts of the nodes and the panel, in the selected language.
struct Texts {
    std::string cost, level, current, next, panelLevel;
};

Texts readTexts(engine::App& app, const Reader& keys) {
    auto& locale = app.service<engine::Localization>();
    auto line = [&](const char* key, const char* fallback) { return locale.lookup(keys.text(key, fallback)); };
    return {line("cost", "skills.cost"), line("level", "skills.level"), line("current", "skills.current"),
            line("next", "skills.next"), line("panelLevel", "skills.panelLevel")};
}

struct Built {
    engine::Ref<SkillButton> button;
    std::string title, description;  // text keys
};

void applyTexts(engine::App& app, const Texts& t, const std::vector<Built>& nodes, SkillInfoPanel* panel) {
    auto& locale = app.service<engine::Localization>();
    for (const Built& b : nodes) {
        SkillButton* s = b.button.get();
        if (!s) continue;
        s->skillTitle = locale.lookup(b.title);
        // Each composed text is one line of the node's text.
        s->costLine = t.cost + "\n";
        s->levelLine = t.level + "\n";
        s->currentLine = t.current + "\n";
        s->nextLine = t.next;
        if (SkillTooltip* tip = s->object().getComponent<SkillTooltip>())
            tip->skillDescription = locale.lookup(b.description);
    }
    if (panel) panel->levelLine = t.panelLevel;
}

// Hides an object once everything made before it has been created: the tree's canvas stays
// active through the scene's build, so its nodes read their stored levels and the manager runs
// its first pass at hub load, and then waits hidden for the Skills button.
class HideWhenCreated : public engine::Component {
public:
    engine::Ref<Object> target;

protected:
    void onCreate() override {
        if (Object* o = target.get()) o->setActive(false);
        app().destroy(object());
    }
};

}  // namespace

void buildHubSkillTree(HubParts& parts) {
    engine::Scene& scene = parts.scene;
    engine::App& app = scene.app();
    screens::ensureStrings(app);
    const nlohmann::json doc = content::loadData("skills.json");
    const Reader root(doc, "skills.json");
    const SkillTreeData data = readSkillTree(root);
    const Reader screen = root.child("screen");

    Object& canvas = screens::makeCanvas(scene, "SkillCanvas", screen.integer("canvasOrder", 20));
    Object* tree = screens::build(canvas, screen.child("tree"));
    Object* top = screens::build(canvas, screen.child("top"));
    Object* content = screens::findNode(tree, "Content");
    Object* barsRoot = screens::findNode(tree, "Content/Bars");
    Object* nodesRoot = screens::findNode(tree, "Content/Nodes");
    if (!tree || !content || !barsRoot || !nodesRoot) {
        engine::logError("skills.json: the skill tree's screen is incomplete; the tree is not built");
        canvas.setActive(false);
        return;
    }
    placeSkillTreeEffects(tree);

    // Sounds: the click that ends each purchase and the hover of the nodes.
    auto& clicks = canvas.addComponent<ButtonSoundManager>();
    const Reader sounds = screen.child("sounds");
    clicks.sfxSource = sfxSource(canvas, "ClickSound", sounds.text("click", "click"));
    engine::AudioSource* hoverSound = sfxSource(canvas, "HoverSound", sounds.text("hover", "hover"));

    // The info panel the nodes' tooltips share.
    Object* infoObject = screens::findNode(tree, "Content/InfoPanel");
    SkillInfoPanel* info = nullptr;
    if (infoObject) {
        info = &infoObject->addComponent<SkillInfoPanel>();
        info->titleText = screens::find<engine::Label>(infoObject, "Title");
        info->descriptionText = screens::find<engine::Label>(infoObject, "Description");
        info->costText = screens::find<engine::Label>(infoObject, "Cost/Count");
        info->levelText = screens::find<engine::Label>(infoObject, "Level");
        info->pointerOffset = screen.vec2("panelOffset", info->pointerOffset);
    }

    auto& sprites = app.service<engine::SpriteCache>();
    const Reader looks = screen.child("sprites");
    const engine::SpritePtr maxFrame = sprites.get(looks.text("max", "skill_frame_max"));
    const engine::Color disabledTint = screen.color("disabledTint", engine::ColorBlock{}.disabledColor);

    // Nodes first, in content order, so the manager made after them finds their stored levels.
    std::map<std::string, SkillButton*> byId;
    std::map<SkillButton*, const SkillNodeData*> dataOf;
    std::vector<Built> built;
    auto makeNode = [&](const SkillNodeData& d) -> SkillButton* {
        Object* o = screens::build(*nodesRoot, screen.child("node"), {{"id", d.id}, {"icon", d.icon}});
        if (!o) return nullptr;
        engine::rectTransformOf(*o).setAnchoredPosition(d.place);
        auto& s = o->addComponent<SkillButton>();
        s.skillId = d.id;
        s.targetStat_SkillButton = d.target;
        s.statValuesPerLevel = d.increments;
        s.xpCostsPerLevel = d.prices;
        s.button = o->getComponent<engine::Button>();
        // The node's own looks say affordable, unaffordable or maxed; the button adds no fade.
        if (engine::Button* b = s.button.get()) b->colors.disabledColor = disabledTint;
        s.infoText = screens::find<engine::Label>(o, "Info");
        s.maxImage = maxFrame;
        s.buttonSoundManager = &clicks;
        auto& tip = o->addComponent<SkillTooltip>();
        tip.infoPanel = info;
        auto& hover = o->addComponent<HoverButtonSoundManager>();
        hover.audioSource = hoverSound;
        byId[d.id] = &s;
        built.push_back({&s, d.title, d.description});
        dataOf[&s] = &d;
        return &s;
    };
    // Requirements may come later in the list: every node first, then the links.
    std::vector<SkillButton*> nodes, finish;
    for (const SkillNodeData& d : data.nodes)
        if (SkillButton* s = makeNode(d)) nodes.push_back(s);
    for (const SkillNodeData& d : data.finish)
        if (SkillButton* s = makeNode(d)) finish.push_back(s);
    for (const Built& b : built)
        for (SkillButton* button = b.button.get(); const std::string& r : dataOf[button]->requirements)
            if (auto it = byId.find(r); it != byId.end()) button->requiredSkills.emplace_back(it->second);

    const Vec2 nodeSize = screen.child("node").vec2("size", {0.f, 0.f});
    // A bar from each required node to the node that needs it, shown once the required one owns
    // a level.
    for (const Built& b : built)
        for (const SkillNodeData* to = dataOf[b.button.get()]; const std::string& r : to->requirements) {
            auto it = byId.find(r);
            if (it == byId.end()) continue;
            const SkillNodeData* from = dataOf[it->second];
            Object* bar = screens::build(*barsRoot, screen.child("bar"), {{"id", r + "To" + to->id}});
            if (!bar) continue;
            const Vec2 a = from->place, z = to->place, d = z - a;
            auto& rect = engine::rectTransformOf(*bar);
            rect.setAnchoredPosition((a + z) * 0.5f);
            // From frame edge to frame edge, so a faded node does not show the bar through it.
            const float length = std::sqrt(d.x * d.x + d.y * d.y) - nodeSize.x;
            rect.setSizeDelta({std::max(length, 0.f), rect.sizeDelta().y});
            bar->transform().setLocalRotationZ(std::atan2(d.y, d.x) * 180.f / engine::kPi);
            it->second->unlockObjects.emplace_back(bar);
        }

    const Texts texts = readTexts(app, screen.child("texts"));
    applyTexts(app, texts, built, info);

    // Pan and zoom, on the surface under the content.
    auto& pan = tree->addComponent<SkillTreeDragZoom_Debug>();
    pan.skillCanvas = &canvas;
    pan.canvasRect = content->getComponent<engine::RectTransform>();
    const Reader bounds = screen.child("bounds");
    pan.minPosition = bounds.vec2("min", pan.minPosition);
    pan.maxPosition = bounds.vec2("max", pan.maxPosition);

    // The manager after the nodes.
    Object& managerObject = app.createObject("SkillTreeManager", &canvas);
    auto& manager = managerObject.addComponent<SkillTreeManager>();
    for (SkillButton* s : nodes) manager.allSkills.emplace_back(s);
    for (SkillButton* s : finish) manager.FinishGameSkills.emplace_back(s);
    manager.SkillTreePanel.emplace_back(&canvas);
    parts.skillTree = &manager;  // the dialogue's builder hands it its player

    // The language can change while the hub is open: the composed texts follow.
    app.service<engine::Localization>().selectedLocaleChanged.subscribe(
        manager, [&app, &manager, built, panel = engine::Ref<SkillInfoPanel>(info),
                  keys = screen.child("texts").node()](const engine::Locale&) {
            applyTexts(app, readTexts(app, Reader(keys, "skills.json.screen.texts")), built, panel.get());
            // A closed tree writes its texts when it next opens.
            if (manager.isActiveAndEnabled()) manager.RefreshAll();
        });

    if (top) {
        parts.hub.SkillGoldText = screens::find<engine::Label>(top, "Gold/Count");
        if (auto* close = screens::find<engine::Button>(top, "Close")) {
            close->onClick.subscribe(pan, [&pan] { pan.CloseCanvas(); });
            close->object().addComponent<newHoverUI>();
        }
    }

    // The hub's Skills button, top right.
    if (Object* open = screens::build(parts.canvas, screen.child("button"))) {
        if (auto* b = open->getComponent<engine::Button>()) {
            b->onClick.subscribe(pan, [&pan] { pan.OpenCanvas(); });
            parts.skillsButton = b;
        }
        open->addComponent<newHoverUI>();
    }
    // Made after the manager, so it is created after it.
    app.createObject("SkillCanvasCloser").addComponent<HideWhenCreated>().target = &canvas;
}

}  // namespace game
