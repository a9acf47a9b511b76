#pragma once
// The interface's service: canvases and their layout, fonts and the glyph atlas, the pointer
// raycast, and the "Interface" draw pass (after the world). Layout runs before the pointer
// events and again after the frame's updates; both run headless, only the pass needs a device.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/render/draw_batch.h"
#include "engine/ui/font_engine.h"
#include "engine/ui/font_library.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class RenderDevice;
class WorldLabel;
struct WorldView;

class UiService : public Service {
public:
    UiService();
    ~UiService() override;

    int order() const override { return -100; }
    void beforeUpdate(App& app) override;
    void afterLateUpdate(App& app) override;

    // The text engine; the fixed-width stand-in until a backend installs a real one. Installing
    // one reloads the font list (font assets stay the same objects).
    void setFontEngine(std::unique_ptr<FontEngine> engine);
    FontEngine& fontEngine();
    // content/fonts.json, read on first use.
    FontLibrary& fonts();
    // A font by name from the list; null (logged once per name) when there is none.
    FontAsset* font(const std::string& name);
    GlyphAtlas& atlas() { return atlas_; }

    // Registration, by the components.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addWorldLabel(WorldLabel& l);
    void removeWorldLabel(WorldLabel& l);

    // Root canvases in drawing order (sortingOrder, then the order they were enabled in).
    std::vector<Canvas*> sortedCanvases() const;
    // The topmost graphic under a screen point that takes the pointer (a raycast target, not
    // under a canvas group that lets clicks through), or null.
    Graphic* raycast(Vec2 screen);

    // The main camera's mapping of world points to screen pixels (identity without a camera).
    Transform::Affine worldToScreen() const;

    // Lays out the canvases that changed since the last layout (rectangles follow their parents)
    // and gathers what they draw, in one pass; a canvas where nothing changed is not walked.
    // Raycasts and the draw pass lay out first, so a change made mid-frame is seen.
    void updateLayout();
    // Interface objects visited by layout passes so far (a steady interface adds none).
    long nodesWalked() const { return nodesWalked_; }
    // Draws every canvas on `device`; the draw pass calls it. Pictures wholly off the screen
    // are left out, and so is everything under an opaque full-screen picture (the world too,
    // when the pass before the world's finds one).
    void drawInterface(RenderDevice& device);
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    struct Item {
        Graphic* graphic;
        Transform::Affine toScreen;
        float alpha;
        bool blocks;
        Rect rect;     // the graphic's rectangle in its local space, as laid out
        Image* image;  // the graphic as a picture, if it is one
        bool boxed;    // draws nothing outside its rectangle (a picture, not a text)
    };
    // What one root canvas draws, from its last walk, and the groups whose public values the
    // walk read (they are compared each frame, since nothing reports their changes).
    struct CanvasCache {
        Canvas* canvas = nullptr;
        std::vector<Item> items;
        struct Group {
            CanvasGroup* group;
            float alpha;
            bool blocks, ignore, enabled;
        };
        std::vector<Group> groups;
        bool seen = false;
    };
    void collect(Canvas& canvas, CanvasCache& cache);
    void collectObject(Object& o, const Transform::Affine& parentMatrix, Vec2 parentSize, float alpha, bool blocks,
                       CanvasCache& cache);
    static bool groupsChanged(const CanvasCache& cache);
    void gatherItems();
    // The topmost item that covers the whole screen with opaque pixels (its picture is
    // rasterised to tell), or kNoCover; nothing under it shows.
    static constexpr std::size_t kNoCover = static_cast<std::size_t>(-1);
    std::size_t coverItem(RenderDevice& device);
    static bool offScreen(const Item& item, float width, float height);
    void ensureFonts();
    void installPass();

    App* app_;
    std::unique_ptr<FontEngine> engine_;
    FontLibrary fonts_;
    bool fontsLoaded_ = false;
    std::vector<std::string> missingFonts_;
    GlyphAtlas atlas_;
    std::vector<Canvas*> canvases_;
    std::vector<WorldLabel*> worldLabels_;
    std::vector<Item> items_;  // every root canvas's items, in drawing order
    std::vector<CanvasCache> caches_;
    std::vector<Canvas*> drawOrder_;
    bool itemsStale_ = true;
    int screenW_ = -1, screenH_ = -1;
    long nodesWalked_ = 0;
    DrawBatch batch_;
    bool passInstalled_ = false;
    int lastDrawCalls_ = 0;
};

}  // namespace engine
