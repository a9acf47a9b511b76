// Full-screen pictures: rasterised at the size they are drawn at, nothing drawn or rasterised
// under an opaque one, and rasters given back once no scene draws them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/core/app.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/ui_service.h"
#include "tests/engine/render/recording_device.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

// Pictures named "opaque*" have no see-through pixel, as a device that reads them would find.
class PictureDevice : public test::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    TextureId loadTexture(const std::string& path, int width, int height) override {
        const TextureId id = RecordingDevice::loadTexture(path, width, height);
        paths[id] = std::filesystem::path(path).stem().string();
        return id;
    }
    bool textureOpaque(TextureId id) const override { return paths.count(id) && paths.at(id).starts_with("opaque"); }
    bool drew(const std::string& stem) const {
        for (const auto& c : calls)
            if (paths.count(c.texture) && paths.at(c.texture) == stem) return true;
        return false;
    }
    bool loaded(const std::string& stem) const {
        for (const auto& [id, s] : paths)
            if (s == stem) return true;
        return false;
    }
    bool live(const std::string& stem) const {
        for (const auto& [id, s] : paths) {
            int w = 0, h = 0;
            if (s == stem && textureSize(id, w, h)) return true;
        }
        return false;
    }
    std::map<TextureId, std::string> paths;
};

// A world of its own on a picture device of the window's size: a camera, the world's sky under
// it and a canvas over it.
struct SkyUnderCanvas {
    SkyUnderCanvas(const std::filesystem::path& sprites, int width, int height)
        : device(std::make_shared<PictureDevice>(width, height)) {
        w.app().service<SpriteCache>().setFolder(sprites);
        w.app().screen().width = width;
        w.app().screen().height = height;
        w.app().service<RenderService>().setDevice(device);
        w.app().createObject("Camera").addComponent<Camera>();
        w.app().createObject("Sky").addComponent<SpriteRenderer>().sprite = sprite("sky");
        canvas = &uitest::makeCanvas(w.app()).object();
    }
    SpritePtr sprite(const std::string& name) { return w.app().service<SpriteCache>().get(name); }
    void frame() {
        w.step();
        w.app().service<RenderService>().render(w.app());
    }
    engine::testing::World w;
    std::shared_ptr<PictureDevice> device;
    Object* canvas = nullptr;
};

struct ScreenPictures : ::testing::Test {
    ScreenPictures() {
        dir = world.dataDir() / "sprites";
        std::filesystem::create_directories(dir);
        for (const char* name : {"sky", "island", "opaque_backdrop", "curtain", "menu_backdrop"})
            std::ofstream(dir / (std::string(name) + ".svg"))
                << "<svg xmlns='http://www.w3.org/2000/svg' width='1920' height='1080'><rect width='1920' "
                   "height='1080' fill='#3a6'/></svg>";
        world.app().service<SpriteCache>().setFolder(dir);
        world.app().screen().width = 1280;
        world.app().screen().height = 720;
        world.app().service<RenderService>().setDevice(device);
    }
    void frame() {
        world.step();
        world.app().service<RenderService>().render(world.app());
    }
    // A picture stretched over the whole canvas.
    Image& fullScreen(Object& canvas, const char* sprite) {
        RectTransform& r = uitest::makeRect(world.app(), canvas, sprite, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Image& img = r.object().addComponent<Image>();
        img.sprite = world.app().service<SpriteCache>().get(sprite);
        return img;
    }
    engine::testing::World world;
    std::filesystem::path dir;
    std::shared_ptr<PictureDevice> device = std::make_shared<PictureDevice>(1280, 720);
};

TEST_F(ScreenPictures, AFullScreenLayerIsRasterisedAtTheWindowsSize) {
    Object& canvas = uitest::makeCanvas(world.app()).object();
    fullScreen(canvas, "sky");
    frame();
    ASSERT_EQ(device->calls.size(), 1u);
    int w = 0, h = 0;
    ASSERT_TRUE(device->textureSize(device->calls[0].texture, w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
}

TEST_F(ScreenPictures, AScaleTweenUpAndDownMakesAFewRastersNotOneAFrame) {
    auto tex = world.app().service<SpriteCache>().texture("sky");
    ASSERT_TRUE(tex);
    NullRenderDevice dev(1280, 720);
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i <= 60; ++i) {
            const float t = static_cast<float>(i < 30 ? i : 60 - i) / 30.f;  // up to full size and back
            tex->deviceTexture(dev, 0.05f + t * (2.f / 3.f - 0.05f));
        }
    EXPECT_LE(dev.counts().texturesLoaded, 6);
    EXPECT_EQ(dev.liveTextures(), 1);
    int w = 0, h = 0;
    ASSERT_TRUE(dev.textureSize(tex->deviceTexture(dev, 2.f / 3.f), w, h));
    EXPECT_GE(w * 1.25f, 1280.f);  // redone only when drawn more than a quarter larger
}

TEST_F(ScreenPictures, NothingUnderAnOpaqueFullScreenPictureIsRasterisedOrDrawn) {
    struct Case {
        const char* cover;
        float alpha;
        Vec2 size;  // beyond the canvas, 0 for exactly over it
        bool hides;
        bool island = true;  // an interface picture under the cover; without it the cover is the first
    };
    for (const Case& c :
         {Case{"opaque_backdrop", 1.f, {0, 0}, true}, Case{"opaque_backdrop", 1.f, {40, 40}, true},
          Case{"opaque_backdrop", 1.f, {0, 0}, true, false}, Case{"opaque_backdrop", 0.99f, {0, 0}, false},
          Case{"opaque_backdrop", 1.f, {-2, 0}, false}, Case{"curtain", 1.f, {0, 0}, false}}) {
        SCOPED_TRACE(std::string(c.cover) + " alpha " + std::to_string(c.alpha) + " size " + std::to_string(c.size.x));
        SkyUnderCanvas scene(dir, 1280, 720);
        engine::testing::World& w = scene.w;
        const auto& dev = scene.device;
        Object& canvas = *scene.canvas;
        RectTransform& island =
            uitest::makeRect(w.app(), canvas, "Island", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
        if (c.island) island.object().addComponent<Image>().sprite = w.app().service<SpriteCache>().get("island");
        RectTransform& r = uitest::makeRect(w.app(), canvas, "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, c.size);
        Image& cover = r.object().addComponent<Image>();
        cover.sprite = w.app().service<SpriteCache>().get(c.cover);
        cover.setAlpha(c.alpha);
        w.step();
        w.app().service<RenderService>().render(w.app());
        EXPECT_TRUE(dev->drew(c.cover));
        EXPECT_EQ(dev->loaded("sky"), !c.hides);
        EXPECT_EQ(dev->drew("sky"), !c.hides);
        EXPECT_EQ(dev->loaded("island"), c.island && !c.hides);
        EXPECT_EQ(dev->drew("island"), c.island && !c.hides);
    }
}

TEST_F(ScreenPictures, RastersNoSceneDrawsAreGivenBackAfterTheWipe) {
    // A persistent wipe, and two scenes with a backdrop each.
    Object& wipeCanvas = uitest::makeCanvas(world.app(), "Wipe", 10).object();
    world.app().dontDestroyOnLoad(wipeCanvas);
    Image& curtain = fullScreen(wipeCanvas, "curtain");
    for (const char* scene : {"Menu", "Hub"})
        world.app().registerScene(scene, [this, scene](Scene&) {
            Object& canvas = uitest::makeCanvas(world.app()).object();
            fullScreen(canvas, std::string(scene) == "Menu" ? "menu_backdrop" : "island");
        });
    world.load("Menu");
    frame();
    ASSERT_TRUE(device->live("menu_backdrop"));
    ASSERT_TRUE(device->live("curtain"));
    world.app().loadScene("Hub");
    frame();
    // The wipe slides up off the screen and stays there.
    curtain.rectTransform().setAnchoredPosition({0, 1080});
    for (int i = 0; i < 60 * 4; ++i) frame();
    EXPECT_FALSE(device->live("menu_backdrop"));
    EXPECT_FALSE(device->live("curtain"));
    EXPECT_TRUE(device->live("island"));
    // Drawn again, the wipe is rasterised again.
    curtain.rectTransform().setAnchoredPosition({0, 0});
    frame();
    EXPECT_TRUE(device->live("curtain"));
}

// Full-screen art that covers a 4:3 window at its own 16:9 proportions hides what is under it, and
// the check and the draw share one raster of it.
TEST_F(ScreenPictures, ACoveringPictureAtAnotherShapeHidesTheWorldWithOneRaster) {
    SkyUnderCanvas scene(dir, 1024, 768);
    RectTransform& r =
        uitest::makeRect(scene.w.app(), *scene.canvas, "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& cover = r.object().addComponent<Image>();
    cover.sprite = scene.sprite("opaque_backdrop");
    cover.cover = true;
    for (int i = 0; i < 3; ++i) scene.frame();
    EXPECT_TRUE(scene.device->drew("opaque_backdrop"));
    EXPECT_FALSE(scene.device->loaded("sky"));
    EXPECT_EQ(scene.device->counts().texturesLoaded, 1) << "one raster of the backdrop, at the size it is drawn";
}

}  // namespace
