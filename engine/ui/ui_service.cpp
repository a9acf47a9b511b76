/*
 * Keeps a flat, back-to-front list of drawable items for the active root canvases and uses it for
 * drawing, pointer hits and finding a full-screen cover. updateLayout walks a canvas again only
 * when it is new, the screen was resized, layout marks are set or a recorded group changed;
 * gatherItems then joins the per-canvas caches in sorting order. raycast and both render passes
 * call updateLayout before using the items, so they see the current layout without a new walk when
 * nothing changed. Fonts load on first use, and a nearly full glyph atlas is emptied after late
 * update.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Square root of the area scale, so turning does not change it: scales of 2 and 8 give 4.
float scaleOf(const Transform::Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }
}  // namespace

// The App is the one that makes its services (App::service), so it is current here. The draw
// pass goes in now: services must not be made while the App runs their frame hooks.
UiService::UiService() : app_(App::current()) { installPass(); }

UiService::~UiService() = default;

void UiService::setFontEngine(std::unique_ptr<FontEngine> engine) {
    if (!engine) return;
    engine_ = std::move(engine);
    // The atlas was filled and the library loaded with the old engine, so both start again; fonts
    // not loaded yet keep waiting for first use.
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
    // missingFonts_ keeps the warning to once per name; the caller still gets null each time.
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
    // Stable, so canvases with equal sortingOrder keep the order they were added in.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Maps world units to pixels with the view's centre in the middle of the screen: 800 wide, centre
// x 2 and 100 pixels per unit give tx 400 - 200 = 200, so x 3 lands at 500.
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

// Walks depth first, adding an object's graphics before its children's, so later items lie on top.
// Matrix, size, alpha and blocks pass down to the children.
void UiService::collectObject(Object& o, const Transform::Affine& parentMatrix, Vec2 parentSize, float alpha,
                              bool blocks, CanvasCache& cache) {
    if (!o.activeSelf() || o.destroyed()) return;
    ++nodesWalked_;
    Vec2 size;
    Rect rect;
    const auto& comps = o.components();
    for (const auto& c : comps)
        if (c->family() & kRectFamily) {
            auto* rt = static_cast<RectTransform*>(c.get());
            // Synced before localMatrix is read below, so that the matrix reflects the parent's
            // size.
            rt->syncWithParent(parentSize);
            size = rt->sizeFor(parentSize);
            const Vec2 pivot = rt->pivot();
            // The rectangle is relative to the pivot: pivot 0.5, 0.5 and size 100 by 40 start at
            // -50, -20.
            rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
            break;
        }
    Transform::Affine m = parentMatrix * o.transform().localMatrix();
    for (const auto& c : comps) {
        if (!(c->family() & kCanvasGroupFamily)) continue;
        auto* g = static_cast<CanvasGroup*>(c.get());
        // Disabled groups are recorded too, so groupsChanged notices when one is enabled.
        cache.groups.push_back({g, g->alpha, g->blocksRaycasts, g->ignoreParentGroups, g->enabled()});
        if (!g->enabled()) continue;
        // Nested groups multiply, 0.5 within 0.5 giving 0.25; ignoreParentGroups starts again from
        // this group's own values.
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    for (const auto& c : comps) {
        if (!(c->family() & kGraphicFamily)) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (!g->enabled() || g->destroyed()) continue;
        auto* image = dynamic_cast<Image*>(g);
        // The last value flags pictures, which the off-screen test may judge by their rectangle.
        cache.items.push_back({g, m, alpha, blocks, rect, image, image || dynamic_cast<RawImage*>(g)});
    }
    for (Transform* ch : o.transform().children()) collectObject(ch->object(), m, size, alpha, blocks, cache);
    // After the children: their layout may have moved them, which marks the parents again.
    o.transform().clearLayoutMarks();
}

void UiService::collect(Canvas& canvas, CanvasCache& cache) {
    Object& root = canvas.object();
    Transform* parent = root.transform().parent();
    Transform::Affine m = parent ? parent->localToWorld() : Transform::Affine{};
    cache.items.clear();
    cache.groups.clear();
    collectObject(root, m, {}, 1.f, true, cache);
}

// A group's alpha and flags are plain members that can change without a layout mark, so they are
// compared with the values collected.
bool UiService::groupsChanged(const CanvasCache& cache) {
    for (const auto& g : cache.groups)
        if (g.group->alpha != g.alpha || g.group->blocksRaycasts != g.blocks ||
            g.group->ignoreParentGroups != g.ignore || g.group->enabled() != g.enabled)
            return true;
    return false;
}

void UiService::updateLayout() {
    const std::vector<Canvas*> canvases = sortedCanvases();
    bool resized = false;
    if (app_ && (app_->screen().width != screenW_ || app_->screen().height != screenH_)) {
        screenW_ = app_->screen().width;
        screenH_ = app_->screen().height;
        resized = true;
    }
    for (auto& c : caches_) c.seen = false;
    bool changed = false;
    for (Canvas* canvas : canvases) {
        auto it =
            std::find_if(caches_.begin(), caches_.end(), [&](const CanvasCache& c) { return c.canvas == canvas; });
        const bool fresh = it == caches_.end();
        if (fresh) {
            caches_.push_back({});
            it = caches_.end() - 1;
            it->canvas = canvas;
        }
        it->seen = true;
        // Runs before the marks are read, so a change it marks is collected in this same call.
        canvas->applyScreenLayout();
        const Transform& t = canvas->transform();
        if (fresh || resized || t.layoutSelf() || t.layoutBelow() || groupsChanged(*it)) {
            collect(*canvas, *it);
            changed = true;
        }
    }
    // Canvases that went (disabled, destroyed) drop their items.
    const std::size_t before = caches_.size();
    std::erase_if(caches_, [](const CanvasCache& c) { return !c.seen; });
    // The size test comes before std::equal, which reads as many entries of drawOrder_ as canvases
    // has. Comparing the order catches a changed sortingOrder, which needs the items joined again
    // but no new walk.
    if (changed || caches_.size() != before || canvases.size() != drawOrder_.size() ||
        !std::equal(canvases.begin(), canvases.end(), drawOrder_.begin()))
        itemsStale_ = true;
    drawOrder_ = canvases;
    if (itemsStale_) gatherItems();
}

void UiService::gatherItems() {
    items_.clear();
    // caches_ is in the order canvases were first met, so each is looked up to follow drawOrder_.
    for (Canvas* canvas : drawOrder_)
        for (const auto& c : caches_)
            if (c.canvas == canvas) items_.insert(items_.end(), c.items.begin(), c.items.end());
    itemsStale_ = false;
}

void UiService::beforeUpdate(App&) { updateLayout(); }

void UiService::installPass() {
    if (passInstalled_ || !app_) return;
    passInstalled_ = true;
    auto& render = app_->service<RenderService>();
    // Both callbacks keep this, and the cover one also keeps a reference to render, so these must
    // outlive the passes.
    render.setPass("Interface", 100, [this](App&, RenderDevice& d) { drawInterface(d); });
    // Before the world: an opaque full-screen picture hides it, so it is neither drawn nor
    // rasterised (a software renderer pays for every pixel of every layer).
    render.setPass("InterfaceCover", -100, [this, &render](App&, RenderDevice& d) {
        updateLayout();
        if (coverItem(d) != kNoCover) render.hideWorldThisFrame();
    });
}

// Tests the box around the four transformed corners, so a turned rectangle may be kept though it
// misses the screen, but one that shows is not dropped. Touching an edge counts as outside.
bool UiService::offScreen(const Item& it, float width, float height) {
    const Rect& r = it.rect;
    const Vec2 c[4] = {it.toScreen.apply({r.xMin(), r.yMin(), 0}).xy(), it.toScreen.apply({r.xMax(), r.yMin(), 0}).xy(),
                       it.toScreen.apply({r.xMax(), r.yMax(), 0}).xy(),
                       it.toScreen.apply({r.xMin(), r.yMax(), 0}).xy()};
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return x1 <= 0.f || y1 <= 0.f || x0 >= width || y0 >= height;
}

std::size_t UiService::coverItem(RenderDevice& device) {
    const float w = static_cast<float>(device.width()), h = static_cast<float>(device.height());
    // Edges within a quarter pixel of the screen's still cover every pixel centre.
    constexpr float kSlack = 0.25f;
    // Goes front to back, so the topmost cover is found and the items behind it can be skipped.
    for (std::size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        Image* img = it.image;
        // Conservative: a plain picture in full colour, stretched or covering its rectangle (the
        // full-screen art at any window shape), neither turned nor letterboxed.
        if (!img || it.alpha < 1.f || img->type != Image::Type::Simple || img->preserveAspect || !img->sprite ||
            !img->sprite->texture())
            continue;
        const Transform::Affine& m = it.toScreen;
        if (m.b != 0.f || m.c != 0.f) continue;
        const float x0 = std::min(m.a * it.rect.xMin(), m.a * it.rect.xMax()) + m.tx;
        const float x1 = std::max(m.a * it.rect.xMin(), m.a * it.rect.xMax()) + m.tx;
        const float y0 = std::min(m.d * it.rect.yMin(), m.d * it.rect.yMax()) + m.ty;
        const float y1 = std::max(m.d * it.rect.yMin(), m.d * it.rect.yMax()) + m.ty;
        // On a screen 800 wide, a right edge at 799.8 passes and one at 799.7 fails.
        if (x0 > kSlack || y0 > kSlack || x1 < w - kSlack || y1 < h - kSlack) continue;
        if ((img->color() * img->tint()).a < 1.f) continue;
        // Rasterised at the scale Image::draw asks for (a covering picture at the size of its whole),
        // so the draw reuses it.
        Texture& tex = *img->sprite->texture();
        // With scale 2, a rectangle 400 wide and a sprite 200 wide shown whole, this is 4. The
        // floor of 1 avoids dividing by zero.
        const float scale = scaleOf(m) * std::fabs(it.rect.width) /
                            std::max(1.f, img->sprite->rect().width * img->shownPart(it.rect).width);
        // Comes last because it may rasterise the texture; the cheaper tests have ruled out other
        // items by then.
        if (tex.deviceTexture(device, scale) != 0 && tex.opaque()) return i;
    }
    return kNoCover;
}

void UiService::afterLateUpdate(App& app) {
    // A full atlas is emptied between frames; what is on screen is drawn again next frame.
    atlas_.releaseRetired();
    if (atlas_.nearlyFull()) {
        logInfo("Glyph atlas full (", atlas_.glyphCount(), " glyphs); starting it again");
        atlas_.clear();
    }
    updateLayout();
    if (!worldLabels_.empty()) {
        if (Camera* cam = Camera::main()) {
            WorldView view = cam->view(app.screen().width, app.screen().height);
            // A copy is walked, so the loop's iterators stay valid if worldLabels_ changes during
            // a call.
            for (WorldLabel* l : std::vector<WorldLabel*>(worldLabels_))
                if (l->isActiveAndEnabled()) l->prepareForView(view);
        }
    }
}

// Goes front to back and stops at the first graphic that takes the pointer. Alpha is not looked
// at, so a fully transparent one can still be hit.
Graphic* UiService::raycast(Vec2 screen) {
    updateLayout();
    Graphic* hit = nullptr;
    for (auto it = items_.rbegin(); it != items_.rend() && !hit; ++it) {
        if (!it->graphic->raycastTarget || !it->blocks) continue;
        // A transform squashed to no area has no inverse, so its item is passed over.
        if (std::fabs(it->toScreen.a * it->toScreen.d - it->toScreen.b * it->toScreen.c) < 1e-12f) continue;
        Vec2 local = it->toScreen.inverse().apply({screen.x, screen.y, 0}).xy();
        if (it->rect.contains(local)) hit = it->graphic;
    }
    return hit;
}

void UiService::drawInterface(RenderDevice& device) {
    updateLayout();
    UiDrawContext ctx;
    ctx.ui = this;
    ctx.device = &device;
    const float w = static_cast<float>(device.width()), h = static_cast<float>(device.height());
    const std::size_t cover = coverItem(device);
    // Items behind the cover are skipped, and the cover itself is the first one drawn.
    const std::size_t first = cover == kNoCover ? 0 : cover;
    // Items not flagged boxed may draw outside their rectangle, as overflowing text does, so they
    // are not tested against the screen.
    auto hidden = [&](const Item& it) { return it.alpha <= 0.f || (it.boxed && offScreen(it, w, h)); };
    // Glyphs first, so each atlas page goes to the device at most once this frame.
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (hidden(it)) continue;
        ctx.toScreen = it.toScreen;
        ctx.alpha = it.alpha;
        ctx.pixelScale = scaleOf(it.toScreen);
        it.graphic->prepare(ctx);
    }
    DrawBatch& batch = batch_;
    batch.begin(device);
    ctx.batch = &batch;
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& it = items_[i];
        // The same test as in the first loop, so what is drawn here has been prepared.
        if (hidden(it)) continue;
        ctx.toScreen = it.toScreen;
        ctx.alpha = it.alpha;
        ctx.pixelScale = scaleOf(it.toScreen);
        it.graphic->draw(ctx);
    }
    batch.end();
    lastDrawCalls_ = batch.drawCalls();
}

}  // namespace engine
