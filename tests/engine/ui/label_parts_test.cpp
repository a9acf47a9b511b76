// A label's parts: the glyphs that a face other than its font's first one draws, one part per
// face, each with its own font and material; and a forced rebuild that reaches inactive labels.
#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_service.h"
#include "tests/engine/ui/split_face_engine.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

// The tests change a label's text, font and materials and read back its parts, the face of its
// characters and the number of triangles drawn. The constructor installs the SplitFaceEngine
// before it asks for the "Latin" font, so the font comes from that engine. drawnTriangles() steps
// the world before drawing into a new device, so its count covers a single draw. ui and canvas are
// initialised from w, which must stay declared before them.
struct Parts : ::testing::Test {
    engine::testing::World w;
    UiService& ui = w.app().service<UiService>();
    Canvas& canvas = uitest::makeCanvas(w.app());
    Label* label = nullptr;
    Parts() {
        ui.setFontEngine(std::make_unique<uitest::SplitFaceEngine>());
        RectTransform& r = uitest::makeRect(w.app(), canvas.object(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0, 0}, {600, 100});
        label = &r.object().addComponent<Label>();
        label->setFontSize(20);
        label->setFont(ui.font("Latin"));
    }
    std::size_t drawnTriangles() {
        uitest::RecordingDevice device;
        w.step();
        ui.drawInterface(device);
        return device.triangles.size();
    }
};

}  // namespace

TEST_F(Parts, OnePartPerFallbackFaceKeptWhenTheTextNoLongerUsesIt) {
    struct Case {
        const char* text;
        std::size_t parts;
        bool active;
    } cases[] = {{"Ab", 0, false}, {"Ab木の", 1, true}, {"Ab", 1, false}, {"木", 1, true}};
    // The rows run in order on one label, so the third starts with the part the second made: it
    // stays but turns inactive, and the fourth uses it again.
    for (const Case& c : cases) {
        label->setText(c.text);
        // No frame is stepped after setText, so the parts must be current when asked for.
        auto& parts = label->subMeshParts();
        ASSERT_EQ(parts.size(), c.parts) << c.text;
        if (c.parts) {
            EXPECT_EQ(ui.fonts().faceName(parts[0].face), "WenQuanYi Micro Hei") << c.text;
            EXPECT_EQ(parts[0].active, c.active) << c.text;
            EXPECT_EQ(parts[0].material, nullptr) << "the label's until set";
        }
    }
}

TEST_F(Parts, APartsGlyphsDrawWithThePartsMaterial) {
    label->setText("Ab木");
    // A glyph layer is a quad of two triangles: 3 x 2 = 6.
    EXPECT_EQ(drawnTriangles(), 6u) << "three glyphs, one face layer each";
    auto outlined = std::make_shared<FontMaterial>();
    outlined->outlineWidth = 0.2f;
    label->subMeshParts()[0].material = outlined;
    // Two plain letters and one ideograph with two layers make four quads, 8 triangles.
    EXPECT_EQ(drawnTriangles(), 8u) << "the ideograph alone gains an outline layer";
    label->setFontMaterial(outlined);
    // Now all three glyphs have two layers: 3 x 2 x 2 = 12.
    EXPECT_EQ(drawnTriangles(), 12u) << "one material shared by label and part: all outlined";
}

TEST_F(Parts, AForcedRebuildOfAnInactiveLabelShowsTheNewFontWhenActivated) {
    label->setText("Ab");
    EXPECT_EQ(ui.fonts().faceName(label->textInfo().characters[0].face), "DejaVu Sans");
    label->object().setActive(false);
    label->setFont(ui.font("Korean"));
    label->forceMeshUpdate();
    EXPECT_EQ(ui.fonts().faceName(label->textInfo().characters[0].face), "Nanum Gothic") << "rebuilt while inactive";
    label->object().setActive(true);
    EXPECT_GT(drawnTriangles(), 0u);
    // Checked again because activating and drawing must not bring the old face back.
    EXPECT_EQ(ui.fonts().faceName(label->textInfo().characters[0].face), "Nanum Gothic");
}
