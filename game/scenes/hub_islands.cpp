// The hub's travel and upgrades, from content/data/hub.json:
//   "islandArrows"   the two arrows at the view's sides
//   "islandLock"     "sign", the lock sign built over each island's buttons, and "islands", per
//                    island: "cost", "requiredValue", "SkillTreeRequirementStat" and the
//                    "requirement" text key (its {0} is the required value)
//   "barUpgrade"     "button", the upgrade button of a kind, placed "offset" from its bar
//   "axeButton"      the hub's axe button (AxeUpgradeButton)
//   "upgradePanel"   the panel's two new tabs ("tabButtons", "farmTab", "axeTab"), the "row"
//                    template of both ("rows": first place and step), "lockSprite", and the sounds
//   "animalUpgrades" per island, its "rows": "name" (a text key), "icon", "stat", "values", "costs"
//   "axeUpgrades"    per axe its "rows" in "groups", and "nextAxeCosts"
// The axes' pictures are the gathering trees' (gathering.json tree.axeSprites), so the panel
// always shows the axe the trees swing.
#include "game/scenes/hub_islands.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/locale/localized_text.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/effects/new_hover_ui.h"
#include "game/hub/hub_islands_manager.h"
#include "game/hub/hub_scene_ui.h"
#include "game/hub/hub_updrade_panel.h"
#include "game/hub/island_lock_button.h"
#include "game/hub/zq_animal_upgrade_manager.h"
#include "game/hub/zq_axe_upgrade_manager.h"
#include "game/hub/zq_camera_manager.h"
#include "game/hub/zq_progress_manager.h"
#include "game/scenes/content.h"
#include "game/scenes/content_bounds.h"
#include "game/scenes/hub_parts.h"
#include "game/scenes/screen_builder.h"

namespace game {

using content::Reader;
using engine::Object;
using engine::Vec2;

namespace {

constexpr int kIslands = HubIslandsManager::kIslandCount;
// Upgrade rows of one island or one axe: each is a row of widgets in the panel.
constexpr std::size_t kMaxRows = 32;
// Axes: each is a group of rows and a price.
constexpr std::size_t kMaxAxes = 32;
// Levels of one upgrade row: a value and a price per level.
constexpr std::size_t kMaxLevels = 1000;

std::optional<PlayerStat> readStat(const Reader& r, const std::string& key) {
    const std::string name = r.text(key, "");
    if (auto s = PlayerStatFromName(name)) return s;
    r.bad(key, name.empty() ? "missing" : "no statistic is called \"" + name + "\"", "none: the row is left out");
    return std::nullopt;
}

// A row's statistic, table and prices; a row without a known statistic is left out, since any
// fallback statistic would be overwritten by the table.
template <class Row>
std::optional<Row> readRow(const Reader& r) {
    const auto stat = readStat(r, "stat");
    if (!stat) return std::nullopt;
    Row row;
    row.displayName = r.text("name", "");
    row.stat = *stat;
    for (double v : content::boundedNumbers(r, "values", kMaxLevels)) row.values.push_back(static_cast<float>(v));
    row.costs = content::boundedNumbers(r, "costs", kMaxLevels);
    return row;
}

// Opens the panel (unless it is open or opening) on tab `index`.
void openTab(HubSceneUI* hub, HubUpdradePanel* tabs, int index) {
    if (!hub || !tabs || index < 0) return;
    if (engine::RectTransform* p = hub->panel.get()) {
        const Vec2 at = p->anchoredPosition();
        if (Vec2::distance(at, hub->openPos) >= Vec2::distance(at, hub->closePos)) hub->TogglePanel();
    }
    tabs->OpenTab(index);
}

// One row's widgets, built from the template at its place in the list.
Object* buildRow(Object& parent, const Reader& panel, const Reader& row, int n) {
    const Reader rows = panel.child("rows");
    Object* o =
        screens::build(parent, panel.child("row"),
                       {{"n", std::to_string(n)}, {"icon", row.text("icon", "")}, {"name", row.text("name", "")}});
    if (!o) return nullptr;
    engine::rectTransformOf(*o).setAnchoredPosition(rows.vec2("first", {}) +
                                                    rows.vec2("step", {}) * static_cast<float>(n));
    return o;
}

template <class Button>
void wireRow(Button& b, Object* row) {
    b.nameText = screens::find<engine::Label>(row, "Name");
    b.goldText = screens::find<engine::Label>(row, "Buy/Price");
    b.progressFill = screens::find<engine::Image>(row, "Fill");
    b.button = screens::find<engine::Button>(row, "Buy");
}

ZQ_AnimalUpgradeManager* buildFarmTab(const HubParts& parts, Object& panelObject, const Reader& root,
                                      const Reader& panel, engine::AudioSource& sound) {
    engine::App& app = panelObject.app();
    auto& sprites = app.service<engine::SpriteCache>();
    Object* tab = screens::build(panelObject, panel.child("farmTab"));
    if (!tab) return nullptr;
    auto& m = tab->addComponent<ZQ_AnimalUpgradeManager>();
    m.animalImage = screens::find<engine::Image>(tab, "Picture");
    m.lockSprite = sprites.get(panel.text("lockSprite", ""));
    for (const HubParts::Island& island : parts.islands)
        m.animalSprites.push_back(island.animalSprite.empty() ? nullptr : sprites.get(island.animalSprite));
    m.audioSource = &sound;
    m.successSound = app.service<engine::AudioService>().clip(panel.text("successSound", ""));
    m.failSound = app.service<engine::AudioService>().clip(panel.text("failSound", ""));

    Object* roots = screens::findNode(tab, "Roots");
    const std::vector<Reader> islands = root.array("animalUpgrades");
    m.animalUpgradeGroups.resize(kIslands);
    for (int i = 0; i < kIslands && roots; ++i) {
        Object& islandRoot = app.createObject("Island" + std::to_string(i), roots);
        engine::rectTransformOf(islandRoot).setAnchors({0.f, 0.f}, {1.f, 1.f});
        engine::rectTransformOf(islandRoot).setSizeDelta({0.f, 0.f});
        m.animalRoots.emplace_back(&islandRoot);
        if (i >= static_cast<int>(islands.size())) continue;
        AnimalUpgradeEntry entry;
        int n = 0;
        for (const Reader& r : content::boundedArray(islands[static_cast<std::size_t>(i)], "rows", kMaxRows)) {
            auto row = readRow<AnimalStatUpgrade>(r);
            if (!row) continue;
            Object* widgets = buildRow(islandRoot, panel, r, n++);
            if (!widgets) continue;
            auto& b = widgets->addComponent<AnimalUpgradeButton>();
            wireRow(b, widgets);
            entry.buttons.emplace_back(&b);
            entry.stats.push_back(std::move(*row));
        }
        m.animalUpgradeGroups[static_cast<std::size_t>(i)].entries.push_back(std::move(entry));
    }
    return &m;
}

Object* buildAxeTab(Object& panelObject, const Reader& root, const Reader& panel, engine::AudioSource& sound) {
    engine::App& app = panelObject.app();
    Object* tab = screens::build(panelObject, panel.child("axeTab"));
    if (!tab) return nullptr;
    auto& m = tab->addComponent<ZQ_AxeUpgradeManager>();
    m.axeImage = screens::find<engine::Image>(tab, "Picture");
    const nlohmann::json gathering = content::loadData("gathering.json");
    for (const std::string& name : Reader(gathering, "gathering.json").child("tree").texts("axeSprites"))
        m.axeSprites.push_back(app.service<engine::SpriteCache>().get(name));
    m.audioSource = &sound;
    m.successSound = app.service<engine::AudioService>().clip(panel.text("successSound", ""));
    m.failSound = app.service<engine::AudioService>().clip(panel.text("failSound", ""));

    const Reader axes = root.child("axeUpgrades");
    std::size_t longest = 0;
    std::vector<std::vector<Reader>> groupRows;  // read once: the buttons below look through them again
    for (const Reader& g : content::boundedArray(axes, "groups", kMaxAxes)) {
        AxeUpgradeGroup group;
        groupRows.push_back(content::boundedArray(g, "rows", kMaxRows));
        for (const Reader& r : groupRows.back()) {
            if (auto row = readRow<AxeStatUpgrade>(r)) group.stats.push_back(std::move(*row));
            // Only the first axe with a row lends it its look, but a bad look anywhere is reported.
            r.text("icon", "");
            r.text("name", "");
        }
        longest = std::max(longest, group.stats.size());
        m.axeUpgradeGroups.push_back(std::move(group));
    }
    // One button per row of the longest axe; each shows the row of the same place, and wears the
    // look (icon, name) of the first axe that has that row.
    Object* rows = screens::findNode(tab, "Rows");
    for (std::size_t k = 0; k < longest && rows; ++k) {
        const Reader* look = nullptr;
        for (const std::vector<Reader>& rowsOfAxe : groupRows) {
            if (k < rowsOfAxe.size()) {
                look = &rowsOfAxe[k];
                break;
            }
        }
        if (!look) continue;
        Object* widgets = buildRow(*rows, panel, *look, static_cast<int>(k));
        if (!widgets) continue;
        auto& b = widgets->addComponent<UpgradeButtonUI>();
        wireRow(b, widgets);
        m.upgradeButtons.emplace_back(&b);
    }
    for (double c : content::boundedNumbers(axes, "nextAxeCosts", kMaxAxes)) {
        if (!(c >= 0.0 && c <= static_cast<double>(std::numeric_limits<int>::max()))) {
            axes.bad("nextAxeCosts", "a price of " + std::to_string(c) + " is not a whole Gold amount in 32 bits",
                     "the largest one");
            c = c > 0.0 ? static_cast<double>(std::numeric_limits<int>::max()) : 0.0;
        }
        m.axeIndexUpgradeCosts.push_back(static_cast<int>(c));
    }
    m.axeUpgradeButton = screens::findNode(tab, "NextAxe");
    m.axeIndexCostText = screens::find<engine::Label>(tab, "NextAxe/Price");
    if (auto* next = screens::find<engine::Button>(tab, "NextAxe"))
        next->onClick.subscribe(m, [&m] { m.UpgradeAxeIndex(); });  // owned by m: gone with it
    return tab;
}

}  // namespace

void buildHubIslands(HubParts& parts, const Reader& root) {
    engine::Scene& scene = parts.scene;
    HubSceneUI& hub = parts.hub;
    ZQ_ProgressManager& farm = parts.farm;
    Object* panelObject = parts.panel;
    HubUpdradePanel* tabs = parts.tabs;
    if (!parts.screen || !panelObject || !tabs) {
        engine::logError("Hub islands: the hub has no screen or no panel with a tab bar; no travel or upgrades");
        return;
    }

    // The panel's two new tabs share one sound source.
    const Reader panel = root.child("upgradePanel");
    auto& sound = panelObject->addComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    sound.setOutputGroup(engine::AudioGroup::SFX);
    ZQ_AnimalUpgradeManager* farmPanel = buildFarmTab(parts, *panelObject, root, panel, sound);
    Object* axeTab = buildAxeTab(*panelObject, root, panel, sound);
    const std::vector<Reader> tabButtons = panel.array("tabButtons");
    Object* contents[] = {farmPanel ? &farmPanel->object() : nullptr, axeTab};
    int tabIndex[] = {-1, -1};
    for (std::size_t i = 0; i < 2 && i < tabButtons.size(); ++i) {
        Object* node = screens::build(*panelObject, tabButtons[i]);
        auto* b = node ? node->getComponent<engine::Button>() : nullptr;
        if (!b || !contents[i]) continue;
        tabIndex[i] = static_cast<int>(tabs->buttons.size());
        tabs->buttons.emplace_back(b);
        tabs->objects.emplace_back(contents[i]);
    }

    // The islands, their lock signs and the arrows with the camera.
    Object& islandsObject = scene.createObject("Islands");
    auto& islands = islandsObject.addComponent<HubIslandsManager>();
    islands.animalUpgradeUI = farmPanel;
    engine::Ref<Object>* sets[] = {&islands.chickenIslandsButtons, &islands.sheepIslandsButtons,
                                   &islands.goatIslandsButtons, &islands.cowIslandsButtons, &islands.pigIslandsButtons};
    engine::Ref<Object>* locks[] = {&islands.chickenLockButton, &islands.sheepLockButton, &islands.goatLockButton,
                                    &islands.cowLockButton, &islands.pigLockButton};
    const Reader lock = root.child("islandLock");
    const std::vector<Reader> lockData = lock.array("islands");
    for (int i = 0; i < kIslands; ++i) {
        Object* set = parts.islands[static_cast<std::size_t>(i)].buttons;
        *sets[i] = set;
        if (!set || i >= static_cast<int>(lockData.size())) continue;
        const Reader& d = lockData[static_cast<std::size_t>(i)];
        Object* sign = screens::build(*set, lock.child("sign"), {{"requirement", d.text("requirement", "")}});
        if (!sign) continue;
        auto& l = sign->addComponent<IslandLockButton>();
        l.lockStat = HubIslandsManager::LockStat(i);
        l.cost = d.integer("cost", l.cost);
        l.requiredValue = d.integer("requiredValue", l.requiredValue);
        if (d.has("SkillTreeRequirementStat"))
            if (auto s = readStat(d, "SkillTreeRequirementStat")) l.SkillTreeRequirementStat = *s;
        l.costText = screens::find<engine::Label>(sign, "Sign/Cost");
        l.goldImage = screens::find<engine::Image>(sign, "Sign/Coin");
        l.requirementText = screens::find<engine::Label>(sign, "Sign/Requirement");
        if (engine::Label* need = l.requirementText.get())
            if (auto* text = need->getComponent<engine::LocalizedText>())
                text->setArgs({std::to_string(l.requiredValue)});
        l.animalUpgradeUI = farmPanel;
        *locks[i] = sign;
    }

    const Reader spacing = root.child("islands");
    Object& cameraObject = scene.createObject("CameraManager");
    auto& camera = cameraObject.addComponent<ZQ_CameraManager>();
    // Island i stands at x = i * spacing, so the arrows cover exactly the five islands.
    camera.moveAmount = spacing.real("spacing", camera.moveAmount);
    camera.minX = camera.baseX;
    camera.maxX = camera.baseX + camera.moveAmount * static_cast<float>(kIslands - 1);
    if (Object* arrows = screens::build(*parts.screen, root.child("islandArrows"))) {
        // Under the panel, which covers them when it is open.
        if (panelObject->transform().parent() == arrows->transform().parent())
            arrows->transform().setSiblingIndex(panelObject->transform().siblingIndex());
        camera.leftButton = screens::find<engine::Button>(arrows, "Left");
        camera.rightButton = screens::find<engine::Button>(arrows, "Right");
        const engine::Ref<ZQ_CameraManager> cam(&camera);
        const engine::Ref<HubIslandsManager> nav(&islands);
        const engine::Ref<ZQ_ProgressManager> bars(&farm);
        if (engine::Button* left = camera.leftButton.get())
            left->onClick.subscribe(camera, [cam, nav, bars] {
                if (cam) cam->MoveLeft();
                if (nav) nav->decreaseIslandIndex();
                if (bars) bars->UpdateUpgrade();
            });
        if (engine::Button* right = camera.rightButton.get())
            right->onClick.subscribe(camera, [cam, nav, bars] {
                if (cam) cam->MoveRight();
                if (nav) nav->increaseIslandIndex();
                if (bars) bars->UpdateUpgrade();
            });
    }

    // Each kind's upgrade button beside its bar opens the farm tab; the axe button the axe tab.
    const Reader bars = root.child("bars");
    const Reader up = root.child("barUpgrade");
    Object* barColumn = parts.barColumn;
    for (ZQ_ProgressManager::ProgressBarData& bar : farm.progressBars) {
        if (!barColumn) break;
        const std::string kind(ProgressBarTypeName(bar.barType));
        // On the bar itself, so it is never seen without it: before the kind's first animal the
        // bar is hidden, and a button alone would float in the empty sky.
        Object* panel = bar.Panel.get();
        Object* b = screens::build(panel ? *panel : *barColumn, up.child("button"), {{"kind", kind}});
        if (!b) continue;
        auto& place = engine::rectTransformOf(*b);
        if (panel) {
            place.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            place.setAnchoredPosition(up.vec2("offset", {}));
        } else {
            place.setAnchoredPosition(bars.vec2("first", {}) +
                                      bars.vec2("step", {}) * static_cast<float>(bar.requiredIslandIndex) +
                                      up.vec2("offset", {}));
        }
        // After its placement: the hover takes its rest position when it is added.
        b->addComponent<newHoverUI>();
        bar.UpgaradeButton = b;
        if (auto* button = b->getComponent<engine::Button>())
            button->onClick.subscribe(
                hub, [ui = engine::Ref<HubSceneUI>(&hub), bar = engine::Ref<HubUpdradePanel>(tabs), i = tabIndex[0]] {
                    openTab(ui.get(), bar.get(), i);
                });
    }
    if (Object* axe = screens::build(*parts.screen, root.child("axeButton")))
        if (auto* button = axe->getComponent<engine::Button>()) {
            parts.axeButton = button;
            button->onClick.subscribe(
                hub, [ui = engine::Ref<HubSceneUI>(&hub), bar = engine::Ref<HubUpdradePanel>(tabs), i = tabIndex[1]] {
                    openTab(ui.get(), bar.get(), i);
                });
        }
}

}  // namespace game
