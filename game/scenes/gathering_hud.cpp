// The gathering run's interface: the counters of the level's wood types, the countdown badge,
// the day and the end-run button along the top, and the end panel with its lines, totals and
// buttons. Layout, sprites, colours and texts come from gathering.json ("hud", "endPanel",
// "texts").
#include <memory>

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/loading_screen_controller.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/owned_type_row.h"
#include "game/gathering/zq_resource_hud_controller.h"
#include "game/scenes/gathering_build.h"
#include "game/scenes/gathering_levels.h"

namespace game::gathering_build {

using content::Reader;
using engine::Color;
using engine::Vec2;

engine::SpritePtr sprite(engine::App& app, const std::string& name, Vec2 pivot, engine::SpriteBorder border) {
    return app.service<engine::SpriteCache>().get(name, pivot, 100.f, border);
}

engine::Object& rect(engine::Object& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) {
    engine::Object& o = parent.app().createObject(name, &parent);
    auto& r = engine::rectTransformOf(o);
    r.setAnchors(anchor, anchor);
    r.setSizeDelta(size);
    r.setAnchoredPosition(at);
    return o;
}

engine::Image& image(engine::Object& parent, const std::string& name, engine::SpritePtr pic, Vec2 anchor, Vec2 at,
                     Vec2 size) {
    engine::Object& o = rect(parent, name, anchor, at, size);
    auto& img = o.addComponent<engine::Image>();
    img.sprite = std::move(pic);
    img.raycastTarget = false;
    const bool sliced = img.sprite && (img.sprite->border().left > 0 || img.sprite->border().top > 0);
    if (sliced) img.type = engine::Image::Type::Sliced;
    return img;
}

engine::Label& label(engine::Object& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 at,
                     Vec2 size, const TextStyle& style) {
    engine::Object& o = rect(parent, name, anchor, at, size);
    auto& l = o.addComponent<engine::Label>();
    l.raycastTarget = false;
    l.setText(text);
    l.setFontSize(style.size);
    l.setFontStyle(style.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    l.setColor(style.color);
    l.setAlignment(style.align, engine::VerticalAlignment::Middle);
    l.setWordWrapping(false);
    if (style.outlineWidth > 0.f) {
        l.setOutlineColor(style.outline);
        l.setOutlineWidth(style.outlineWidth);
    }
    return l;
}

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0.f, 1.f};
constexpr Vec2 kTop{0.5f, 1.f};
constexpr Vec2 kTopRight{1.f, 1.f};

struct Look {
    engine::App* app;
    Color text, outline, dark, accent;
    engine::SpritePtr pic(const std::string& name, engine::SpriteBorder border = {}) const {
        return sprite(*app, name, {0.5f, 0.5f}, border);
    }
    TextStyle hud(float size) const { return {size, text, outline, 0.22f, true}; }
    TextStyle onPanel(float size, Color c, engine::HorizontalAlignment a = engine::HorizontalAlignment::Center) const {
        return {size, c, Color::white().withAlpha(0.f), 0.f, true, a};
    }
};

engine::Button& button(engine::Object& parent, const std::string& name, const Look& look, const std::string& pic,
                       const std::string& icon, const std::string& text, Vec2 at, Vec2 size) {
    engine::Image& bg = image(parent, name, look.pic(pic, {40, 44, 40, 40}), kCentre, at, size);
    bg.raycastTarget = true;
    auto& b = bg.object().addComponent<engine::Button>();
    b.targetGraphic = &bg;
    float textX = 0.f;
    if (!icon.empty()) {
        image(bg.object(), "Icon", look.pic(icon), kCentre, {-size.x * 0.5f + 64.f, 5.f}, {64, 64});
        textX = 38.f;
    }
    label(bg.object(), "Text", text, kCentre, {textX, 5.f}, {size.x - 110.f, size.y - 20.f}, look.hud(38));
    return b;
}

}  // namespace

void buildHud(engine::Scene& scene, const GatheringLevel& level, const Reader& s, GatheringSceneUI& run,
              ZQ_ResourceHUDController& counters) {
    engine::App& app = scene.app();
    const Reader hud = s.child("hud");
    const Reader end = s.child("endPanel");
    const Reader texts = s.child("texts");
    Look look{&app, hud.color("textColor", Color::rgb8(255, 248, 230)),
              hud.color("outlineColor", Color::rgb8(59, 36, 18)), end.color("darkText", Color::rgb8(90, 53, 23)),
              end.color("accentText", Color::rgb8(199, 96, 26))};

    engine::Object& canvasObj = scene.createObject("Canvas");
    canvasObj.addComponent<engine::Canvas>();

    // Counters, one per wood type the player owns, in rows along the top-left.
    const Reader c = hud.child("counter");
    const Vec2 counterSize = c.vec2("size", {220, 84});
    auto& counterRow = canvasObj.addComponent<OwnedTypeRow>();
    counterRow.first = c.vec2("first", {150, -70});
    counterRow.step = c.vec2("step", {236, 0});
    counterRow.perLine = c.integer("perLine", 3);
    counterRow.lineStep = c.vec2("lineStep", {0, -96});
    for (const GatheringTreeType& type : level.trees) {
        engine::Image& bg =
            image(canvasObj, "Counter_" + type.id, look.pic(c.text("sprite", "counter_bg"), {40, 38, 40, 38}), kTopLeft,
                  counterRow.first, counterSize);
        bg.object().setTag(type.id);
        image(bg.object(), "Icon", look.pic(type.icon), kCentre, {-counterSize.x * 0.5f + 42.f, 2.f}, {58, 58});
        engine::Label& count = label(bg.object(), "Count", "0", kCentre, {28.f, 2.f},
                                     {counterSize.x - 92.f, counterSize.y - 16.f}, look.hud(42));
        counters.resources.push_back({type.id, &count});
        counterRow.items.push_back({&bg.object(), type.owned});

        GatheringSceneUI::TreeUIData entry;
        entry.id = type.id;
        entry.inGameText = &count;
        entry.goldMultiplierStat = type.goldMultiplier;
        entry.WoodValue = type.woodValue;
        entry.ExtraMultiplayer = type.extraMultiplier;
        run.trees.push_back(std::move(entry));
    }

    // The countdown badge.
    const Reader cd = hud.child("countdown");
    const Vec2 cdSize = cd.vec2("size", {330, 112});
    engine::Image& badge = image(canvasObj, "Countdown", look.pic(cd.text("sprite", "countdown_bg"), {36, 36, 36, 36}),
                                 kTop, cd.vec2("at", {0, -72}), cdSize);
    image(badge.object(), "Clock", look.pic("icon_clock"), kCentre, {-cdSize.x * 0.5f + 58.f, 2.f}, {68, 68});
    run.countdownText = &label(badge.object(), "Time", "", kCentre, {34.f, 0.f}, {cdSize.x - 110.f, cdSize.y - 20.f},
                               look.hud(cd.real("fontSize", 64)));

    // The day, and the end-run button under it.
    const Reader day = hud.child("day");
    engine::Image& dayBadge = image(canvasObj, "Day", look.pic("counter_bg", {40, 38, 40, 38}), kTopRight,
                                    day.vec2("at", {-150, -70}), {220, 84});
    label(dayBadge.object(), "Label", texts.text("day", "Day"), kCentre, {-30.f, 2.f}, {110, 64}, look.hud(38));
    run.DayCountText = &label(dayBadge.object(), "Count", "1", kCentre, {58.f, 2.f}, {70, 64}, look.hud(44));

    const Reader eb = hud.child("endButton");
    engine::Button& endRun = button(canvasObj, "EndRunButton", look, eb.text("sprite", "button_orange"), "",
                                    texts.text("endRun", "Finish"), {0, 0}, eb.vec2("size", {220, 88}));
    auto& endRect = engine::rectTransformOf(endRun.object());
    endRect.setAnchors(kTopRight, kTopRight);
    endRect.setAnchoredPosition(eb.vec2("at", {-150, -170}));
    endRun.onClick.subscribe(run, [r = engine::Ref<GatheringSceneUI>(&run)] {
        if (r) r->SkipCountdown();
    });
    run.endSessionBtn = &endRun.object();

    // The end panel over a dimmed field.
    engine::Object& dim = rect(canvasObj, "EndDim", kCentre, {0, 0}, {0, 0});
    engine::rectTransformOf(dim).setAnchors({0, 0}, {1, 1});
    auto& dimImage = dim.addComponent<engine::Image>();
    dimImage.setColor(end.color("dim", Color(0.06f, 0.14f, 0.05f, 0.55f)));
    run.backgroundPanel = &dim;

    const Reader p = end.child("panel");
    engine::Image& panel = image(canvasObj, "EndPanel", look.pic(p.text("sprite", "panel"), {40, 40, 40, 40}), kCentre,
                                 {0, 0}, p.vec2("size", {1080, 900}));
    panel.raycastTarget = true;
    engine::Object& po = panel.object();
    run.endGamePanel = &po;
    label(po, "Title", texts.text("title", "Time's Up!"), kCentre, {0, 360}, {900, 100},
          {76, look.dark, Color::white(), 0.f, true});

    const Reader rows = end.child("rows");
    auto& rowLayout = po.addComponent<OwnedTypeRow>();
    rowLayout.first = rows.vec2("centre", {0, 110});
    rowLayout.step = rows.vec2("step", {0, -60});
    rowLayout.centred = true;
    const auto left = engine::HorizontalAlignment::Left;
    const auto right = engine::HorizontalAlignment::Right;
    std::size_t i = 0;
    for (const GatheringTreeType& type : level.trees) {
        engine::Object& row = rect(po, "Line_" + type.id, kCentre, rowLayout.first, {900, 56});
        image(row, "Icon", look.pic(type.icon), kCentre, {-400, 0}, {52, 52});
        GatheringSceneUI::TreeUIData& entry = run.trees[i++];
        entry.multiplierText =
            &label(row, "Multiplier", "x1", kCentre, {-290, 0}, {110, 56}, look.onPanel(34, look.accent, left));
        entry.endGameText = &label(row, "Wood", "0", kCentre, {-90, 0}, {260, 56}, look.onPanel(46, look.dark, left));
        image(row, "GoldIcon", look.pic("icon_gold"), kCentre, {140, 0}, {48, 48});
        entry.goldText = &label(row, "Gold", "0", kCentre, {335, 0}, {290, 56}, look.onPanel(46, look.dark, left));
        rowLayout.items.push_back({&row, type.owned});
    }

    image(po, "Rule", nullptr, kCentre, {0, -140}, {900, 6}).setColor(look.dark.withAlpha(0.35f));
    label(po, "TotalLabel", texts.text("total", "Run total"), kCentre, {-250, -192}, {400, 64},
          look.onPanel(44, look.dark, left));
    run.totalGoldMultiplierText =
        &label(po, "TotalMultiplier", "x1", kCentre, {-10, -192}, {120, 64}, look.onPanel(40, look.accent, right));
    image(po, "TotalGoldIcon", look.pic("icon_gold"), kCentre, {140, -192}, {60, 60});
    run.totalGoldText =
        &label(po, "TotalGold", "0", kCentre, {335, -192}, {290, 70}, look.onPanel(56, look.accent, left));
    label(po, "PlayerGoldLabel", texts.text("yourGold", "Your Gold"), kCentre, {-250, -258}, {400, 60},
          look.onPanel(38, look.dark, left));
    image(po, "PlayerGoldIcon", look.pic("coin_stack"), kCentre, {140, -258}, {64, 64});
    run.totalPlayerGoldText =
        &label(po, "PlayerGold", "0", kCentre, {335, -258}, {290, 64}, look.onPanel(44, look.dark, left));

    const std::string hub = readGatheringLevels().hubScene;
    const Vec2 buttonSize{320, 110};
    engine::Button& skills = button(po, "SkillsButton", look, "button_blue", "icon_skilltree",
                                    texts.text("skills", "Skills"), {-340, -355}, buttonSize);
    engine::Button& upgrade = button(po, "UpgradeButton", look, "button_green", "icon_upgrade",
                                     texts.text("upgrade", "Upgrade"), {0, -355}, buttonSize);
    engine::Button& again = button(po, "TryAgainButton", look, "button_orange", "icon_retry",
                                   texts.text("tryAgain", "Again"), {340, -355}, buttonSize);
    // Every way out of the run ends the day.
    engine::Ref<GatheringSceneUI> r(&run);
    // The day first; the button's own handler then takes the player to the hub with the tree open.
    skills.onClick.subscribe(run, [r] {
        if (r) r->AddDay();
    });
    skills.object().addComponent<GoToHubButtonWithAbility>().button = &skills;
    upgrade.onClick.subscribe(run, [r, hub] {
        if (!r) return;
        r->AddDay();
        r->LoadScene(hub);
    });
    again.onClick.subscribe(run, [r] {
        if (!r) return;
        r->AddDay();
        r->TryAgain();
    });
    run.abilitiesButton = &skills.object();
    run.upgradeButton = &upgrade.object();
    run.tryAgainButton = &again.object();

    run.goldCountSounds.clear();
    for (const std::string& n : end.texts("coinSounds"))
        if (auto clip = app.service<engine::AudioService>().clip(n); clip && !clip->empty())
            run.goldCountSounds.push_back(clip);
    run.goldCountVolume = end.real("coinVolume", run.goldCountVolume);
    run.minPitch = end.real("minPitch", run.minPitch);
}

}  // namespace game::gathering_build
