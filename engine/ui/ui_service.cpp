#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
float scaleOf(const Transform::Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }
}  // namespace

// The App is the one that makes its services (App::service), so it is current here. The draw
// pass goes in now: services must not be made while the App runs their frame hooks.
UiService::UiService() : app_(App::current()) { installPass(); }

UiService::~UiService() = default;

void UiService::setFontEngine(std::unique_ptr<FontEngine> engine) {
    if (!engine) return;
    engine_ = std::move(engine);
    atlas_.clear();
    if (fontsLoaded_) {
        fontsLoaded_ = false;
        ensureFonts();
    }
}

FontEngine& UiService::fontEngine() {
    ensureFonts();
    return *engine_;
}

void UiService::ensureFonts() {
    if (fontsLoaded_) return;
    fontsLoaded_ = true;
    if (!engine_) engine_ = makeFixedWidthFontEngine();
    std::filesystem::path list = app_ ? app_->contentDir() / "fonts.json" : std::filesystem::path("fonts.json");
    fonts_.load(*engine_, list);
}

FontLibrary& UiService::fonts() {
    ensureFonts();
    return fonts_;
}

FontAsset* UiService::font(const std::string& name) {
    FontAsset* f = fonts().find(name);
    if (!f && std::find(missingFonts_.begin(), missingFonts_.end(), name) == missingFonts_.end()) {
        missingFonts_.push_back(name);
        logWarning("Font '", name, "' is not in fonts.json; labels given it use the default font");
    }
    return f;
}

void UiService::addCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UiService::removeCanvas(Canvas& c) { std::erase(canvases_, &c); }

void UiService::addWorldLabel(WorldLabel& l) {
    if (std::find(worldLabels_.begin(), worldLabels_.end(), &l) == worldLabels_.end()) worldLabels_.push_back(&l);
}

void UiService::removeWorldLabel(WorldLabel& l) { std::erase(worldLabels_, &l); }

std::vector<Canvas*> UiService::sortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Transform::Affine UiService::worldToScreen() const {
    Transform::Affine m;
    Camera* cam = Camera::main();
    if (!cam || !app_) return m;
    WorldView v = cam->view(app_->screen().width, app_->screen().height);
    m.a = m.d = v.pixelsPerUnit;
    m.tx = v.width * 0.5f - v.center.x * v.pixelsPerUnit;
    m.ty = v.height * 0.5f - v.center.y * v.pixelsPerUnit;
    return m;
}

void UiService::collectObject(Object& o, const Transform::Affine& parentMatrix, Vec2 parentSize, float alpha,
                              bool blocks, std::vector<Item>& out, bool forDrawing) {
    if (!o.activeSelf() || o.destroyed()) return;
    Vec2 size;
    if (auto* rt = o.getComponent<RectTransform>()) {
        rt->syncWithParent(parentSize);
        size = rt->sizeFor(parentSize);
    }
    Transform::Affine m = parentMatrix * o.transform().localMatrix();
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || g->destroyed()) continue;
        if (forDrawing && alpha <= 0.f) continue;
        out.push_back({g, m, alpha, blocks});
    }
    for (Transform* ch : o.transform().children()) collectObject(ch->object(), m, size, alpha, blocks, out, forDrawing);
}

void UiService::collect(Canvas& canvas, std::vector<Item>& out, bool forDrawing) {
    Object& root = canvas.object();
    Transform* parent = root.transform().parent();
    Transform::Affine m = parent ? parent->localToWorld() : Transform::Affine{};
    collectObject(root, m, {}, 1.f, true, out, forDrawing);
}

void UiService::updateLayout() {
    items_.clear();
    for (Canvas* c : sortedCanvases()) {
        c->applyScreenLayout();
        collect(*c, items_, false);
    }
    items_.clear();
}

void UiService::beforeUpdate(App&) { updateLayout(); }

void UiService::installPass() {
    if (passInstalled_ || !app_) return;
    passInstalled_ = true;
    app_->service<RenderService>().setPass("Interface", 100, [this](App&, RenderDevice& d) { drawInterface(d); });
}

void UiService::afterLateUpdate(App& app) {
    // A full atlas is emptied between frames; what is on screen is drawn again next frame.
    if (atlas_.nearlyFull()) {
        logInfo("Glyph atlas full (", atlas_.glyphCount(), " glyphs); starting it again");
        atlas_.clear();
    }
    updateLayout();
    if (!worldLabels_.empty()) {
        if (Camera* cam = Camera::main()) {
            WorldView view = cam->view(app.screen().width, app.screen().height);
            for (WorldLabel* l : std::vector<WorldLabel*>(worldLabels_))
                if (l->isActiveAndEnabled()) l->prepareForView(view);
        }
    }
}

Graphic* UiService::raycast(Vec2 screen) {
    items_.clear();
    for (Canvas* c : sortedCanvases()) {
        c->applyScreenLayout();
        collect(*c, items_, false);
    }
    Graphic* hit = nullptr;
    for (auto it = items_.rbegin(); it != items_.rend() && !hit; ++it) {
        if (!it->graphic->raycastTarget || !it->blocks) continue;
        if (std::fabs(it->toScreen.a * it->toScreen.d - it->toScreen.b * it->toScreen.c) < 1e-12f) continue;
        Vec2 local = it->toScreen.inverse().apply({screen.x, screen.y, 0}).xy();
        if (it->graphic->rectTransform().rect().contains(local)) hit = it->graphic;
    }
    items_.clear();
    return hit;
}

void UiService::drawInterface(RenderDevice& device) {
    items_.clear();
    for (Canvas* c : sortedCanvases()) {
        c->applyScreenLayout();
        collect(*c, items_, true);
    }
    UiDrawContext ctx;
    ctx.ui = this;
    ctx.device = &device;
    // Glyphs first, so each atlas page goes to the device at most once this frame.
    for (const Item& it : items_) {
        ctx.toScreen = it.toScreen;
        ctx.alpha = it.alpha;
        ctx.pixelScale = scaleOf(it.toScreen);
        it.graphic->prepare(ctx);
    }
    DrawBatch& batch = batch_;
    batch.begin(device);
    ctx.batch = &batch;
    for (const Item& it : items_) {
        ctx.toScreen = it.toScreen;
        ctx.alpha = it.alpha;
        ctx.pixelScale = scaleOf(it.toScreen);
        it.graphic->draw(ctx);
    }
    batch.end();
    lastDrawCalls_ = batch.drawCalls();
    items_.clear();
}

}  // namespace engine
