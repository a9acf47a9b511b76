#pragma once
// The App's drawing: the device the frame goes to, and the passes drawn on it in order. The
// world pass ("World", order 0) clears to the main camera's background and draws every enabled
// Renderer sorted by layer, order and creation; other modules add their own passes (the
// interface draws its canvases after the world). Without a backend the device is a
// NullRenderDevice, so everything runs the same with no pixels.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/app.h"
#include "engine/render/draw_batch.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;
class NullRenderDevice;
class Renderer;

class RenderService : public Service {
public:
    using DrawPass = std::function<void(App&, RenderDevice&)>;

    struct FrameStats {
        int renderers = 0;       // enabled renderers the world pass went through
        int worldDrawCalls = 0;  // device calls they took after batching
    };

    RenderService();
    ~RenderService() override;

    RenderDevice& device() { return *device_; }
    const std::shared_ptr<RenderDevice>& sharedDevice() const { return device_; }
    // The backend installs its device; null goes back to a NullRenderDevice.
    void setDevice(std::shared_ptr<RenderDevice> device);

    // Adds or replaces the pass called `name`; lower orders draw first.
    void setPass(const std::string& name, int order, DrawPass draw);
    void removePass(const std::string& name);

    // Draws one frame on the device: every pass in order.
    void render(App& app);
    // For this frame only: something opaque covers the whole screen, so the world pass clears
    // and draws nothing (an earlier pass says so).
    void hideWorldThisFrame() { worldHidden_ = true; }
    const FrameStats& lastFrame() const { return stats_; }

    // Sorting layers, first drawn first. The list starts as {"Default", "UI"}. A renderer on a
    // layer not in the list draws after all listed ones (a warning once per name).
    void setSortingLayers(std::vector<std::string> names);
    const std::vector<std::string>& sortingLayers() const { return layers_; }
    int sortingLayerIndex(const std::string& name);

    Camera* mainCamera() const;

    // Registration, by the components themselves.
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    void addCamera(Camera& c);
    void removeCamera(Camera& c);

private:
    struct Pass {
        std::string name;
        int order;
        DrawPass draw;
    };
    struct SortEntry {
        int layer;
        int order;
        std::uint64_t creation;
        Renderer* renderer;
    };
    void drawWorld(App& app, RenderDevice& device);
    int layerOf(Renderer& r);
    void sortInto(std::vector<SortEntry>& out);

    std::shared_ptr<RenderDevice> device_;
    NullRenderDevice* ownNull_ = nullptr;  // the stand-in device, sized to the App's screen
    std::vector<Pass> passes_;
    std::vector<Pass> drawing_;  // this frame's passes
    std::vector<std::string> layers_;
    std::unordered_map<std::string, int> layerIndex_;  // listed and, after them, unlisted names
    std::unordered_set<std::string> warnedLayers_;
    unsigned layersVersion_ = 1;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<SortEntry> sorted_;
    DrawBatch batch_;
    FrameStats stats_;
    bool worldHidden_ = false;
};

}  // namespace engine
