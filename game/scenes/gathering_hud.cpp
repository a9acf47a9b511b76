// The gathering run's interface: the "screen" tree of gathering.json (counters, countdown badge,
// day, end-run button, and the end panel over a dimmed field), with one counter and one end
// panel line per wood type of the level made from the "counter" and "endRow" trees. This file
// only wires the nodes into the run controller and the counters.
#include <memory>

#include "engine/core/app.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/loading_screen_controller.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/owned_type_row.h"
#include "game/gathering/zq_resource_hud_controller.h"
#include "game/scenes/content_fields.h"
#include "game/scenes/gathering_build.h"
#include "game/scenes/gathering_levels.h"
#include "game/scenes/screen_builder.h"

namespace game::gathering_build {

using content::Reader;

// The fixed 100 is the pixels per unit, so a 64-pixel sprite measures 0.64 world units at scale 1.
engine::SpritePtr sprite(engine::App& app, const std::string& name, engine::Vec2 pivot, engine::SpriteBorder border) {
    return app.service<engine::SpriteCache>().get(name, pivot, 100.f, border);
}

namespace {

// Used for both the counterRow and the endRows sections, so a field added here is read for both.
// At namespace scope the array behind the list lives as long as the list itself.
const std::initializer_list<content::Field<OwnedTypeRow>> kRowFields = {{"first", &OwnedTypeRow::first},
                                                                        {"step", &OwnedTypeRow::step},
                                                                        {"perLine", &OwnedTypeRow::perLine},
                                                                        {"lineStep", &OwnedTypeRow::lineStep},
                                                                        {"centred", &OwnedTypeRow::centred}};

// Values handed to the counter and endRow trees, so one tree in the settings serves every wood
// type with its own id and icon.
screens::Vars varsOf(const GatheringTreeType& type) { return {{"id", type.id}, {"icon", type.icon}}; }

}  // namespace

// Expects run.trees to be empty on entry: the counter loop adds one entry per wood type and the
// end panel loop finds them again by index, counting from 0.
void buildHud(engine::Scene& scene, const GatheringLevel& level, const Reader& s, GatheringSceneUI& run,
              ZQ_ResourceHUDController& counters) {
    engine::Object& canvas = screens::makeCanvas(scene, "Canvas");
    engine::Object* hud = screens::build(canvas, s.child("screen"));
    // Without the screen tree nothing is wired, and run.trees gets no entries either.
    if (!hud) return;

    // Counters, one per wood type the player owns, in rows along the top-left.
    engine::Object* counterParent = screens::findNode(hud, "Counters");
    // The row goes on the canvas when there is no Counters node, so the reference is valid either
    // way; no counters are built then and the row stays empty.
    auto& counterRow = (counterParent ? *counterParent : canvas).addComponent<OwnedTypeRow>();
    content::apply(s.child("counterRow"), counterRow, kRowFields);
    for (const GatheringTreeType& type : level.trees) {
        engine::Object* counter =
            counterParent ? screens::build(*counterParent, s.child("counter"), varsOf(type)) : nullptr;
        GatheringSceneUI::TreeUIData entry;
        entry.id = type.id;
        entry.goldMultiplierStat = type.goldMultiplier;
        entry.WoodValue = type.woodValue;
        entry.ExtraMultiplayer = type.extraMultiplier;
        if (counter) {
            // All counters start on the row's first slot; the row is given each one with its owned
            // statistic, and has the spacing it needs to set them out.
            engine::rectTransformOf(*counter).setAnchoredPosition(counterRow.first);
            entry.inGameText = screens::find<engine::Label>(counter, "Count");
            counters.resources.push_back({type.id, entry.inGameText.get()});
            counterRow.items.push_back({counter, type.owned});
        }
        // Added even when no counter could be built, so that run.trees stays in step with
        // level.trees.
        run.trees.push_back(std::move(entry));
    }

    run.countdownText = screens::find<engine::Label>(hud, "Countdown/Time");
    run.DayCountText = screens::find<engine::Label>(hud, "Day/Count");
    if (auto* endRun = screens::find<engine::Button>(hud, "EndRunButton")) {
        // Tests the Ref first, so a click after the run is gone does nothing.
        endRun->onClick.subscribe(run, [r = engine::Ref<GatheringSceneUI>(&run)] {
            if (r) r->SkipCountdown();
        });
        run.endSessionBtn = &endRun->object();
    }

    // The end panel over a dimmed field, one line per owned wood type.
    run.backgroundPanel = screens::findNode(hud, "EndDim");
    engine::Object* panel = screens::findNode(hud, "EndPanel");
    run.endGamePanel = panel;
    // Without the panel there are no ways out to wire, and the endPanel settings below are not
    // read; the counters above are already wired.
    if (!panel) return;
    if (engine::Object* rows = screens::findNode(panel, "Rows")) {
        auto& rowLayout = rows->addComponent<OwnedTypeRow>();
        content::apply(s.child("endRows"), rowLayout, kRowFields);
        std::size_t i = 0;
        for (const GatheringTreeType& type : level.trees) {
            // The index moves on before the row is checked, so a row that cannot be built costs
            // only its own line: if the second of three types fails, the third still gets
            // run.trees[2].
            GatheringSceneUI::TreeUIData& entry = run.trees[i++];
            engine::Object* row = screens::build(*rows, s.child("endRow"), varsOf(type));
            if (!row) continue;
            engine::rectTransformOf(*row).setAnchoredPosition(rowLayout.first);
            entry.multiplierText = screens::find<engine::Label>(row, "Multiplier");
            entry.endGameText = screens::find<engine::Label>(row, "Wood");
            entry.goldText = screens::find<engine::Label>(row, "Gold");
            rowLayout.items.push_back({row, type.owned});
        }
    }
    run.totalGoldMultiplierText = screens::find<engine::Label>(panel, "TotalMultiplier");
    run.totalGoldText = screens::find<engine::Label>(panel, "TotalGold");
    run.totalPlayerGoldText = screens::find<engine::Label>(panel, "PlayerGold");

    // Every way out of the run ends the day.
    const std::string hub = readGatheringLevels().hubScene;
    engine::Ref<GatheringSceneUI> r(&run);
    // Copies the Ref and the scene name, since both are locals that end with this function. The
    // day is added before the scene load, while the run is still there.
    auto toHub = [r, hub] {
        if (!r) return;
        r->AddDay();
        r->LoadScene(hub);
    };
    if (auto* skills = screens::find<engine::Button>(panel, "SkillsButton")) {
        // The day first; the button's own handler then takes the player to the hub with the tree open.
        skills->onClick.subscribe(run, [r] {
            if (r) r->AddDay();
        });
        // Added after the subscription above, which is what puts AddDay ahead of this component's
        // own handler.
        skills->object().addComponent<GoToHubButtonWithAbility>().button = skills;
        run.abilitiesButton = &skills->object();
    }
    if (auto* upgrade = screens::find<engine::Button>(panel, "UpgradeButton")) {
        upgrade->onClick.subscribe(run, toHub);
        run.upgradeButton = &upgrade->object();
    }
    if (auto* again = screens::find<engine::Button>(panel, "TryAgainButton")) {
        again->onClick.subscribe(run, [r] {
            if (!r) return;
            r->AddDay();
            r->TryAgain();
        });
        run.tryAgainButton = &again->object();
    }

    content::apply(s.child("endPanel"), run,
                   {{"goldCountSounds", &GatheringSceneUI::goldCountSounds},
                    {"goldCountVolume", &GatheringSceneUI::goldCountVolume},
                    {"minPitch", &GatheringSceneUI::minPitch}});
}

}  // namespace game::gathering_build
