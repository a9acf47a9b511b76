// The loading canvas and the wipe canvas, from content/data/flow.json:
//   "loading"  "sortingOrder" of its canvas, the tints ("normalColor", "hubColor", "AbiltyColor"),
//              the hub texts ("hubText", "abilityText": strings keys), the animation values that
//              differ from the component's ("embossOffset", "waveAmplitude", ...): keys are the
//              LoadingScreenController's field names; the strike sound ("axeHitSound",
//              "axeHitVolume") and the "screen" tree
//   "wipe"     "sortingOrder" and the leaf panel's tree
#include "game/scenes/flow_canvases.h"

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/flow/loading_screen_controller.h"
#include "game/flow/scene_transition.h"
#include "game/gathering/zq_auto_mouse_hit_controller.h"
#include "game/hub/skill_tree_manager.h"
#include "game/scenes/content.h"
#include "game/scenes/content_fields.h"
#include "game/scenes/gathering_levels.h"
#include "game/scenes/screen_builder.h"

namespace game {

using content::Reader;
using engine::Object;

namespace {

using LS = LoadingScreenController;

// The loading screen's tints, hub texts and animation values.
void applyTuning(const Reader& r, LS& ls) {
    content::apply(r, ls,
                   {{"normalColor", &LS::normalColor},
                    {"hubColor", &LS::hubColor},
                    {"AbiltyColor", &LS::AbiltyColor},
                    {"hubText", &LS::hubText},
                    {"abilityText", &LS::abilityText},
                    {"moveDuration", &LS::moveDuration},
                    {"animationDuration", &LS::animationDuration},
                    {"startOffsetY", &LS::startOffsetY},
                    {"embossOffset", &LS::embossOffset},
                    {"embossColor", &LS::embossColor},
                    {"waveAmplitude", &LS::waveAmplitude},
                    {"waveSpeed", &LS::waveSpeed},
                    {"waveOffset", &LS::waveOffset},
                    {"axeHitDuration", &LS::axeHitDuration},
                    {"axeReturnDuration", &LS::axeReturnDuration},
                    {"treeShakeAngle", &LS::treeShakeAngle},
                    {"treeShakeDuration", &LS::treeShakeDuration}});
}

Object& persistentCanvas(engine::App& app, const std::string& name, int sortingOrder) {
    Object& canvas = screens::makeCanvas(app.activeScene(), name, sortingOrder);
    canvas.setActive(false);  // its components wake once every field is wired
    app.dontDestroyOnLoad(canvas);
    return canvas;
}

void buildLoadingScreen(engine::App& app, const Reader& r) {
    Object& canvas = persistentCanvas(app, "LoadingCanvas", r.integer("sortingOrder", 900));
    Object* ui = screens::build(canvas, r.child("screen"));
    auto& ls = canvas.addComponent<LoadingScreenController>();
    // Arriving with the skill tree open: the tree shows what was bought in the run's absence.
    ls.refreshSkillTree = [] {
        if (SkillTreeManager* tree = SkillTreeManager::Instance.get()) tree->RefreshAll();
    };
    // A run the loading screen starts shows its auto mice once the start text is in.
    ls.showAutoMice = [&app] { ZQ_AutoMouseHitController::ShowAutoMice(app); };
    if (ui) {
        if (auto* panel = screens::find<engine::RectTransform>(ui, "LoadingImage")) ls.loadingImage = panel;
        ls.loadingImageGraphic = screens::find<engine::Image>(ui, "LoadingImage");
        ls.loadingText = screens::find<engine::Label>(ui, "LoadingImage/LoadingText");
        ls.DayCountText = screens::find<engine::Label>(ui, "LoadingImage/Day/Count");
        ls.hubLoadingText = screens::find<engine::Label>(ui, "LoadingImage/HubText");
        ls.axeImage = screens::find<engine::RectTransform>(ui, "LoadingImage/Axe");
        ls.treeImage = screens::find<engine::RectTransform>(ui, "LoadingImage/Tree");
        if (Object* o = screens::findNode(ui, "LoadingImage/HubPicture")) ls.hubImages.push_back(o);
        if (Object* o = screens::findNode(ui, "LoadingImage/SkillPicture")) ls.AbilityImages.push_back(o);
        ls.startScreenPanel = screens::findNode(ui, "StartScreen");
        ls.startScreenText = screens::find<engine::RectTransform>(ui, "StartScreen/StartText");
    }
    applyTuning(r, ls);

    auto& source = canvas.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setOutputGroup(engine::AudioGroup::SFX);
    source.setVolume(r.real("axeHitVolume", 1.f));
    ls.audioSource = &source;
    if (auto clip = app.service<engine::AudioService>().clip(r.text("axeHitSound", "chop")); clip && !clip->empty())
        ls.axeHitClip = clip;
    canvas.setActive(true);
}

void buildWipe(engine::App& app, const Reader& r) {
    Object& canvas = persistentCanvas(app, "TransitionCanvas", r.integer("sortingOrder", 1000));
    auto& wipe = canvas.addComponent<SceneTransition>();
    if (Object* leaf = screens::build(canvas, r.child("screen")))
        wipe.leafPanel = leaf->getComponent<engine::RectTransform>();
    canvas.setActive(true);
}

}  // namespace

void createFlowObjects(engine::App& app) {
    const nlohmann::json data = content::loadData("flow.json");
    const Reader root(data, "flow.json");
    buildLoadingScreen(app, root.child("loading"));
    buildWipe(app, root.child("wipe"));
}

void enterFirstScene(engine::App& app, const std::string& sceneName) {
    LoadingScreenLink* loading = LoadingScreenLink::Instance();
    bool level = false;
    for (const GatheringLevel& l : readGatheringLevels().levels) level = level || l.name == sceneName;
    if (loading && level)
        loading->LoadSceneWithoutTransition(sceneName);
    else
        app.loadScene(sceneName);
}

}  // namespace game
