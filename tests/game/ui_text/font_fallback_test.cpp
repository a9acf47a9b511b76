// Text through SDL_ttf: glyph by glyph fallback across the faces of content/fonts.json, so the
// ten interface languages all find their glyphs, and the glyphs rasterise.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

using namespace engine;

namespace {
// Runs the real SDL_ttf engine inside a test world and follows a character from the choice of its
// face through layout to its bitmap. A font's own faces are asked first and the shared fallback
// list after them, and a face file is opened when a glyph is first wanted from it. The fixture
// installs the engine before any test body touches the fonts. The expected names depend on
// content/fonts.json and on the font files present on the machine.
struct SdlText : ::testing::Test {
    // Declared before `ui`, whose initialiser uses it; members are initialised in the order of
    // declaration.
    engine::testing::World w;
    UiService& ui = w.app().service<UiService>();
    SdlText() { installTextEngine(w.app()); }
};
}  // namespace

TEST_F(SdlText, EachScriptFindsAFaceThatHasIt) {
    // Checked first, because the face names below mean nothing if another text engine is in force.
    ASSERT_STREQ(ui.fontEngine().name(), "SDL_ttf");
    FontLibrary& fonts = ui.fonts();
    struct Case {
        char32_t c;
        const char* face;
    } cases[] = {{U'A', "DejaVu Sans"},          {U'ğ', "DejaVu Sans"},          {U'ß', "DejaVu Sans"},
                 {U'ñ', "DejaVu Sans"},          {U'Ж', "DejaVu Sans"},          {U'ы', "DejaVu Sans"},
                 {U'木', "WenQuanYi Micro Hei"}, {U'한', "WenQuanYi Micro Hei"}, {U'の', "WenQuanYi Micro Hei"},
                 {U'カ', "WenQuanYi Micro Hei"}};
    for (const auto& c : cases)
        EXPECT_EQ(fonts.faceName(fonts.faceFor(fonts.defaultFont(), c.c)), c.face) << static_cast<unsigned>(c.c);
    // A font without CJK faces of its own still reaches them through the fallback list.
    FontAsset* latin = ui.font("Latin");
    ASSERT_NE(latin, nullptr);
    EXPECT_EQ(latin->faces.size(), 1u);
    EXPECT_EQ(fonts.faceName(fonts.faceFor(latin, U'한')), "WenQuanYi Micro Hei");
}

TEST_F(SdlText, EachScriptGroupDrawsInItsOwnFace) {
    FontLibrary& fonts = ui.fonts();
    // The same 木 comes from three faces depending on the font asked: WenQuanYi Micro Hei, IPA
    // Gothic or Nanum Gothic. The last row shows that a font's own face wins even for a foreign
    // script: Ж in the Japanese font stays with IPA Gothic, not DejaVu Sans.
    struct Case {
        const char* font;
        char32_t c;
        const char* face;
    } cases[] = {
        {"Latin", U'ğ', "DejaVu Sans"},    {"Russian", U'Ж', "DejaVu Sans"},  {"Chinese", U'木', "WenQuanYi Micro Hei"},
        {"Japanese", U'木', "IPA Gothic"}, {"Japanese", U'カ', "IPA Gothic"}, {"Korean", U'한', "Nanum Gothic"},
        {"Korean", U'木', "Nanum Gothic"}, {"Japanese", U'Ж', "IPA Gothic"}};
    for (const auto& c : cases) {
        FontAsset* font = ui.font(c.font);
        ASSERT_NE(font, nullptr) << c.font;
        EXPECT_EQ(fonts.faceName(fonts.faceFor(font, c.c)), c.face) << c.font << " " << static_cast<unsigned>(c.c);
    }
}

TEST_F(SdlText, TenLanguagesLayOutWithoutMissingGlyphs) {
    Object& canvas = w.app().createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& o = w.app().createObject("Line", &canvas);
    rectTransformOf(o).setSizeDelta({1600, 100});
    Label& label = o.addComponent<Label>();
    const char* lines[] = {"Ağaçları kes, odunu topla!",
                           "Chop the trees, gather the wood!",
                           "¡Corta los árboles y recoge la leña!",
                           "Fäll die Bäume und sammle das Holz!",
                           "Taglia gli alberi, raccogli la legna!",
                           "Coupe les arbres, ramasse le bois !",
                           "砍树，收集木材！",
                           "나무를 베고 장작을 모으세요!",
                           "Руби деревья и собирай дрова!",
                           "木を切って、まきを集めよう！"};
    for (const char* line : lines) {
        label.setText(line);
        // Fetched again after each setText, as the layout belongs to the text set at that moment.
        const TextInfo& info = label.textInfo();
        ASSERT_GT(info.characterCount(), 0);
        for (const CharacterInfo& c : info.characters) {
            // A space draws nothing, so the visibility check below would not hold for it.
            if (c.character == U' ') continue;
            EXPECT_GE(c.face, 0) << line;
            // Having a face is not enough: a replacement glyph has one too, but its code differs
            // from the character that was asked for.
            EXPECT_EQ(c.glyph, c.character) << line << ": stand-in glyph for U+" << std::hex << unsigned(c.character);
            EXPECT_TRUE(c.isVisible) << line;
        }
    }
    EXPECT_FALSE(w.log().contains("No font has a glyph"));
}

TEST_F(SdlText, GlyphsRasteriseWithTheirInkAboveTheBaseline) {
    FontLibrary& fonts = ui.fonts();
    FontEngine& engine = ui.fontEngine();
    // One character each from Latin, Cyrillic, Han and Hangul, so more than one face gets
    // rasterised.
    for (char32_t c : {U'A', U'Ж', U'木', U'한'}) {
        int face = fonts.faceFor(fonts.defaultFont(), c);
        GlyphBitmap bmp;
        ASSERT_TRUE(engine.rasterize(face, c, FontStyle::Normal, 32, bmp)) << unsigned(c);
        EXPECT_GT(bmp.width, 8);
        EXPECT_GT(bmp.height, 8);
        int ink = 0;
        // Counts pixels of more than half coverage. A bitmap of the right size but empty or faint
        // would pass the size checks and fail here.
        for (auto a : bmp.alpha) ink += a > 128;
        EXPECT_GT(ink, 20);
        // The picture's box matches the metrics at that size, within hinting.
        GlyphMetrics m = engine.glyphMetrics(face, c, FontStyle::Normal);
        // Metrics are fractions of the font size, hence the factor 32: a maxY of 0.75 would put
        // the top at 24 pixels, and anything from 21.5 to 26.5 would pass.
        EXPECT_NEAR(bmp.top, m.maxY * 32, 2.5f);
        EXPECT_NEAR(bmp.width, (m.maxX - m.minX) * 32, 2.5f);
    }
    // Bold comes from its own file and is wider.
    int face = fonts.faceFor(fonts.defaultFont(), U'W');
    // Both calls name the same face index, so the style alone makes the difference.
    EXPECT_GT(engine.glyphMetrics(face, U'W', FontStyle::Bold).advance,
              engine.glyphMetrics(face, U'W', FontStyle::Normal).advance);
}

// The faces of other scripts are not read until a glyph is asked of them: a Latin line opens
// DejaVu Sans alone, a Korean one then opens Nanum Gothic and still not the Japanese face.
TEST_F(SdlText, FacesOfOtherScriptsOpenOnFirstUse) {
    FontLibrary& fonts = ui.fonts();
    FontEngine& engine = ui.fontEngine();
    // Finds the index by name, since the engine knows faces by number. An unlisted name adds a
    // failure of its own; otherwise a misspelt one would return false and satisfy the EXPECT_FALSE
    // checks.
    auto opened = [&](const std::string& name) {
        for (int f = 0; f < engine.faceCount(); ++f)
            if (fonts.faceName(f) == name) return engine.faceOpened(f);
        ADD_FAILURE() << name << " is not listed";
        return false;
    };
    Object& canvas = w.app().createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& o = w.app().createObject("Line", &canvas);
    rectTransformOf(o).setSizeDelta({1600, 100});
    Label& label = o.addComponent<Label>();
    label.setText("Chop the trees, gather the wood!");
    // Reading the text info makes sure that the layout, and with it the glyph lookup, has happened
    // before the open faces are checked.
    ASSERT_GT(label.textInfo().characterCount(), 0);
    EXPECT_TRUE(opened("DejaVu Sans"));
    for (const char* other : {"WenQuanYi Micro Hei", "IPA Gothic", "Nanum Gothic"})
        EXPECT_FALSE(opened(other)) << other;

    // The font matters here: through the default font, Hangul comes from WenQuanYi Micro Hei, and
    // Nanum Gothic would stay closed.
    label.setFont(ui.font("Korean"));
    label.setText("나무를 베고 장작을 모으세요!");
    for (const CharacterInfo& c : label.textInfo().characters)
        if (c.character != U' ') {
            // Holds for the exclamation mark too: the Korean font draws it from its own face,
            // although DejaVu Sans is already open.
            EXPECT_EQ(fonts.faceName(c.face), "Nanum Gothic");
        }
    EXPECT_TRUE(opened("Nanum Gothic"));
    EXPECT_FALSE(opened("IPA Gothic"));
}

// A face file that is there but is no font is reported once, when first used, and the other
// faces draw its glyphs.
TEST_F(SdlText, AFaceThatWillNotOpenLeavesItsGlyphsToTheOthers) {
    const auto broken = w.dataDir() / "broken.ttf";
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the library looks at it.
    std::ofstream(broken) << "not a font";
    // A library of its own keeps the broken face out of the shared one; the engine is still the
    // shared one.
    FontLibrary library;
    // "Broken" comes first in the font's list, so every lookup would try it before DejaVu Sans.
    ASSERT_TRUE(library.loadFromText(
        ui.fontEngine(),
        R"({"faces": [{"name": "Broken", "file": ")" + broken.string() +
            R"("}, {"name": "DejaVu Sans", "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}],
                                         "fonts": [{"name": "Plain", "faces": ["Broken", "DejaVu Sans"]}], "default": "Plain"})",
        {}, "test fonts"));
    // Loading succeeds without an error, because the file is not opened as a font until a glyph is
    // wanted.
    EXPECT_FALSE(w.log().contains(LogLevel::Error, "broken.ttf"));
    // Asks for a new character and a repeated one after the first failure. The single error
    // counted below shows that the failure is remembered and not reported per lookup.
    for (char32_t c : {U'A', U'b', U'A'})
        EXPECT_EQ(library.faceName(library.faceFor(library.defaultFont(), c)), "DejaVu Sans");
    EXPECT_EQ(w.log().count(LogLevel::Error), 1);
    EXPECT_TRUE(w.log().contains(LogLevel::Error, "broken.ttf"));
}
