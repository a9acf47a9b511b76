/*
 * Draws a frame as an ordered list of named passes on the current device, and keeps the renderers
 * and cameras that the world pass works from. That pass clears the target, picks the main camera,
 * sorts the renderers and feeds them through one batch. Renderers carry their own registry slot
 * and cached sorting layer, which this class reads and writes directly.
 */
#include "engine/render/render_service.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_device.h"
#include "engine/render/renderer.h"

namespace engine {

RenderService::RenderService() {
    // Passing null installs a null device, so device_ is set from the start; render() uses it
    // without a check.
    setDevice(nullptr);
    setSortingLayers({"Default", "UI"});
    setPass("World", 0, [this](App& app, RenderDevice& d) { drawWorld(app, d); });
}

RenderService::~RenderService() {
    // Components that outlive the service must not reach back into it.
    for (Renderer* r : renderers_) r->slot_ = -1;
}

void RenderService::setDevice(std::shared_ptr<RenderDevice> device) {
    if (device) {
        device_ = std::move(device);
        // ownNull_ points at the object device_ held until now, so it must be cleared whenever a
        // caller's device takes over; render() would otherwise resize through a stale pointer.
        ownNull_ = nullptr;
        return;
    }
    auto null = std::make_shared<NullRenderDevice>();
    // The raw pointer has to be taken before the move below empties `null`.
    ownNull_ = null.get();
    device_ = std::move(null);
}

void RenderService::setPass(const std::string& name, int order, DrawPass draw) {
    // A name stands for one pass, so setting it again replaces the earlier one.
    removePass(name);
    // upper_bound places a pass after those of equal order: adding order 0 to passes at 0 and 10
    // puts it between them.
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order, [](int o, const Pass& p) { return o < p.order; });
    passes_.insert(at, Pass{name, order, std::move(draw)});
}

void RenderService::removePass(const std::string& name) {
    std::erase_if(passes_, [&](const Pass& p) { return p.name == name; });
}

void RenderService::render(App& app) {
    if (ownNull_) ownNull_->setSize(app.screen().width, app.screen().height);
    device_->setClip(nullptr);
    device_->beginFrame();
    // The flag lasts one frame, so hiding the world has to be requested again each time, before
    // the world pass reads it.
    worldHidden_ = false;
    // A pass may add or remove passes; that takes effect next frame. The copy reuses its storage.
    drawing_ = passes_;
    for (Pass& p : drawing_) {
        p.draw(app, *device_);
        // A clip left behind by one pass would otherwise cut into the next.
        device_->setClip(nullptr);
    }
}

// ---- sorting layers ----

void RenderService::setSortingLayers(std::vector<std::string> names) {
    layers_.clear();
    layerIndex_.clear();
    for (auto& n : names) {
        if (layerIndex_.count(n)) {
            logWarning("Sorting layer '", n, "' is listed twice; the first place counts");
            continue;
        }
        layerIndex_[n] = static_cast<int>(layers_.size());
        layers_.push_back(std::move(n));
    }
    // Makes the layer cached in each renderer stale, so layerOf() looks it up again.
    ++layersVersion_;
}

int RenderService::sortingLayerIndex(const std::string& name) {
    auto it = layerIndex_.find(name);
    if (it != layerIndex_.end()) return it->second;
    if (warnedLayers_.insert(name).second)
        logWarning("Sorting layer '", name, "' is not in the layer list; it draws after the listed layers");
    // With "Default" 0 and "UI" 1, the first unlisted name gets 2 and the next 3. Storing it keeps
    // the answer the same until the list is replaced.
    int index = static_cast<int>(layerIndex_.size());
    layerIndex_[name] = index;
    return index;
}

int RenderService::layerOf(Renderer& r) {
    // The cached layer holds while both the name and the list version match, which saves a map
    // lookup per renderer per frame.
    if (r.resolvedVersion_ != layersVersion_ || r.resolvedName_ != r.sortingLayerName) {
        r.resolvedLayer_ = sortingLayerIndex(r.sortingLayerName);
        r.resolvedName_ = r.sortingLayerName;
        r.resolvedVersion_ = layersVersion_;
    }
    return r.resolvedLayer_;
}

// ---- registries ----

void RenderService::addRenderer(Renderer& r) {
    if (r.slot_ >= 0) return;
    r.slot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

void RenderService::removeRenderer(Renderer& r) {
    if (r.slot_ < 0 || r.slot_ >= static_cast<int>(renderers_.size()) || renderers_[r.slot_] != &r) return;
    // The last entry fills the gap, so removal needs no shifting: taking B out of A, B, C leaves
    // A, C. When r is itself the last entry, slot_ = -1 must come after last->slot_ is written.
    Renderer* last = renderers_.back();
    renderers_[r.slot_] = last;
    last->slot_ = r.slot_;
    renderers_.pop_back();
    r.slot_ = -1;
}

void RenderService::addCamera(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderService::removeCamera(Camera& c) { std::erase(cameras_, &c); }

Camera* RenderService::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->compareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderService::sortInto(std::vector<SortEntry>& out) {
    out.clear();
    for (Renderer* r : renderers_) out.push_back({layerOf(*r), r->sortingOrder, r->creation_, r});
    // Removals shuffle the registry and std::sort is not stable, so creation breaks ties to keep
    // equal renderers from changing places between frames.
    std::sort(out.begin(), out.end(), [](const SortEntry& a, const SortEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.creation < b.creation;
    });
}

// ---- the world pass ----

void RenderService::drawWorld(App&, RenderDevice& device) {
    Camera* cam = mainCamera();
    // Clearing comes before the early return, so the target gets its background even with no
    // camera or a hidden world, and the stats then read zero.
    device.clear(cam ? cam->backgroundColor : Color::black());
    stats_ = {};
    if (!cam || worldHidden_) return;
    WorldView view = cam->view(device.width(), device.height());
    sortInto(sorted_);
    batch_.begin(device);
    for (SortEntry& e : sorted_) e.renderer->draw(batch_, view);
    batch_.end();
    stats_.renderers = static_cast<int>(sorted_.size());
    stats_.worldDrawCalls = batch_.drawCalls();
}

}  // namespace engine
