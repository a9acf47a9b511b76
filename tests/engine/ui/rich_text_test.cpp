// Rich text: tag parsing, per-character geometry, alignment, wrapping and overflow, effects that
// write vertex data back, and the material's named properties. Runs on the fixed-width engine
// (every glyph is one box), so positions follow from its metrics.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using uitest::makeCanvas;
using uitest::makeRect;

namespace {

// Joins the parsed characters into one string, so a test compares only what is shown and leaves
// style, size and offset out.
std::u32string chars(const std::vector<StyledChar>& v) {
    std::u32string s;
    for (const auto& c : v) s += c.character;
    return s;
}

// The canvas must stay declared after the world: members are initialised in order, and makeCanvas
// needs the app of a world that already exists.
struct TextFixture : ::testing::Test {
    engine::testing::World w;
    Canvas& canvas = makeCanvas(w.app());
    // Makes a label of font size 20 in a box centred on the canvas. Positions inside it run from
    // minus half to plus half the size, so a box 400 wide has its left edge at x = -200. The
    // expected positions in the tests rest on both facts.
    Label& label(Vec2 size, const std::string& text) {
        RectTransform& r =
            makeRect(w.app(), canvas.object(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        Label& l = r.object().addComponent<Label>();
        l.setFontSize(20);
        l.setText(text);
        return l;
    }
    FontEngine& engine() { return w.app().service<UiService>().fontEngine(); }
    // Glyph metrics are given per unit of font size, so the factor 20 must match the size that
    // label() sets. The letter a can stand for other characters because all glyphs share one
    // width.
    float advance(char32_t c = U'a') { return engine().glyphMetrics(0, c, FontStyle::Normal).advance * 20.f; }
};

}  // namespace

TEST(RichText, TagsTakeNoCharacters) {
    struct Case {
        const char* text;
        std::u32string shown;
    } cases[] = {
        {"plain text", U"plain text"},
        {"<b>bold</b> and <i>it</i>", U"bold and it"},
        {"<color=#FF000080>red</color>!", U"red!"},
        {"<color=yellow>y</color><size=40>big</size><alpha=#33>a", U"ybiga"},
        {"a < b and c>d", U"a < b and c>d"},                // not tags
        {"<unknown>x</unknown>", U"<unknown>x</unknown>"},  // outside the subset: kept as text
        {"<color=#GGHHII>x", U"<color=#GGHHII>x"},          // a bad value is not a tag
        {"Ça va, şöyle, 木", U"Ça va, şöyle, 木"},
    };
    for (const auto& c : cases) EXPECT_EQ(chars(parseRichText(c.text, true, 10, FontStyle::Normal)), c.shown) << c.text;
    EXPECT_EQ(chars(parseRichText("<b>x</b>", false, 10, FontStyle::Normal)), U"<b>x</b>") << "rich text off";
}

TEST(RichText, TagsSetStyleColourSizeAndAlpha) {
    // The bold and italic tags overlap instead of nesting: bold closes while italic is still open.
    // Closing a tag must end only its own style, which leaves c bold and italic and d italic
    // alone.
    auto v =
        parseRichText("a<b>b<i>c</b>d</i><color=#10203040>e<color=red>f</color>g</color><size=7>h</size>i<alpha=#80>j",
                      true, 10, FontStyle::Normal);
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0].style, FontStyle::Normal);
    EXPECT_EQ(v[1].style, FontStyle::Bold);
    EXPECT_EQ(v[2].style, FontStyle::BoldItalic);
    EXPECT_EQ(v[3].style, FontStyle::Italic);
    EXPECT_TRUE(v[4].hasColor);
    EXPECT_EQ(v[4].color, Color::rgb8(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(v[5].color, Color::rgb8(255, 0, 0));
    EXPECT_EQ(v[6].color, Color::rgb8(0x10, 0x20, 0x30, 0x40)) << "colours nest";
    EXPECT_FLOAT_EQ(v[7].size, 7.f);
    // Closing the size tag returns to the base size of 10 passed to the parser. Both colour tags
    // are closed by now too, so i carries no colour of its own.
    EXPECT_FLOAT_EQ(v[8].size, 10.f);
    EXPECT_FALSE(v[8].hasColor);
    EXPECT_NEAR(v[9].alpha, 128 / 255.f, 1e-6f);
    // The index is the byte offset of the character in the text.
    EXPECT_EQ(v[1].index, 4);
}

TEST_F(TextFixture, EveryCodePointIsACharacterWithFourCorners) {
    Label& l = label({400, 100}, "<color=#00FF00>A</color> <b>ğ</b>B");
    l.setAlpha(0.5f);
    const TextInfo& info = l.textInfo();
    ASSERT_EQ(info.characterCount(), 4);
    const auto& c = info.characters;
    EXPECT_EQ(c[0].character, U'A');
    EXPECT_EQ(c[1].character, U' ');
    EXPECT_EQ(c[2].character, U'ğ');
    EXPECT_EQ(c[3].character, U'B');
    EXPECT_TRUE(c[0].isVisible);
    EXPECT_FALSE(c[1].isVisible) << "a space counts but is not drawn";
    // Tags yield no characters but still take up offsets. The colour tag is 15 bytes, A is byte
    // 15, the closing tag fills 16 to 23, the space is 24 and the bold tag 25 to 27.
    EXPECT_EQ(c[2].index, 28);  // after "<color=#00FF00>A</color> <b>"
    // Pens advance by the glyph advance from the left edge of the box.
    float a = advance();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i].origin.x, -200 + i * a, 1e-3f) << i;
    // Corners: bottom-left, top-left, top-right, bottom-right.
    EXPECT_LT(c[0].vertices[0].y, c[0].vertices[1].y);
    EXPECT_LT(c[0].vertices[1].x, c[0].vertices[2].x);
    EXPECT_EQ(c[0].vertices[0].x, c[0].vertices[1].x);
    // A colour tag replaces the label's colour but keeps its alpha; no tag takes the label's.
    EXPECT_EQ(c[0].colors[2], Color(0, 1, 0, 0.5f));
    EXPECT_EQ(c[3].colors[0], Color(1, 1, 1, 0.5f));
}

TEST_F(TextFixture, AlignmentPlacesLinesInTheBox) {
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
    } cases[] = {{HorizontalAlignment::Left, VerticalAlignment::Top},
                 {HorizontalAlignment::Center, VerticalAlignment::Middle},
                 {HorizontalAlignment::Right, VerticalAlignment::Bottom}};
    Label& l = label({300, 200}, "abcd");
    const FaceMetrics fm = engine().faceMetrics(0);
    for (const auto& k : cases) {
        l.setAlignment(k.h, k.v);
        const TextInfo& info = l.textInfo();
        float width = 4 * advance();
        float left = info.characters[0].origin.x, right = info.characters[3].xAdvance;
        EXPECT_NEAR(right - left, width, 1e-3f);
        // The box is 300 wide and centred on zero, so its edges are at -150 and 150. A centred
        // line starts half its width left of zero, a right-aligned one its full width before 150.
        float wantLeft = k.h == HorizontalAlignment::Left     ? -150
                         : k.h == HorizontalAlignment::Center ? -width / 2
                                                              : 150 - width;
        EXPECT_NEAR(left, wantLeft, 1e-3f);
        float top = info.lines[0].baseline + fm.ascent * 20, bottom = info.lines[0].baseline - fm.descent * 20;
        // Each case is reduced to a value that is zero when the line sits right: its top at 100,
        // its middle at 0 or its bottom at -100 in a box 200 high. The descent is a positive
        // distance below the baseline, which is why it is subtracted above.
        float edge = k.v == VerticalAlignment::Top      ? top - 100
                     : k.v == VerticalAlignment::Middle ? (top + bottom) / 2
                                                        : bottom + 100;
        EXPECT_NEAR(edge, 0, 1e-3f);
    }
}

TEST_F(TextFixture, WrappingBreaksAtSpacesAndBetweenIdeographs) {
    float a = advance();
    // The extra half advance keeps the limit away from a whole number of characters, so rounding
    // cannot decide a break. The first two words take 7 advances and a third would make 13; the
    // last two words together need 10, so the final one moves down as well.
    Label& l = label({a * 9.5f, 300}, "one two three four");
    const TextInfo& info = l.textInfo();
    ASSERT_EQ(info.lineCount(), 3);  // "one two " / "three " / "four"
    EXPECT_EQ(info.characters[8].character, U't');
    EXPECT_EQ(info.characters[8].lineNumber, 1);
    EXPECT_NEAR(info.characters[8].origin.x, info.characters[0].origin.x, 1e-3f);
    EXPECT_EQ(info.characters[14].lineNumber, 2);
    EXPECT_LT(info.lines[1].baseline, info.lines[0].baseline);

    // Fifteen characters with no space among them, so a second line can only come from a break
    // between two neighbouring characters.
    l.setText("木が森になる日まで木が森になる");
    ASSERT_GE(l.textInfo().lineCount(), 2);
    for (const auto& line : l.textInfo().lines) EXPECT_LE(line.width, a * 9.5f + 1e-3f);
    l.setWordWrapping(false);
    EXPECT_EQ(l.textInfo().lineCount(), 1);
}

TEST_F(TextFixture, OverflowModesCutLinesAndCharacters) {
    float a = advance();
    const FaceMetrics fm = engine().faceMetrics(0);
    // Room for exactly two lines: the ascent above the first baseline, one line height down to the
    // second and the descent below that, scaled by the font size of 20, with one unit to spare for
    // rounding.
    float twoLines = (fm.ascent + fm.lineHeight + fm.descent) * 20 + 1;
    // At 10.5 advances a line holds two words with their spaces: characters 0 to 9, then 10 to 19.
    // The last word, 20 to 23, falls on the third line, and that is the range checked as hidden
    // under Truncate.
    Label& l = label({a * 10.5f, twoLines}, "aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(l.textInfo().lineCount(), 3) << "overflow shows every line";
    l.setOverflow(TextOverflow::Truncate);
    const TextInfo& t = l.textInfo();
    EXPECT_EQ(t.lineCount(), 2);
    EXPECT_EQ(t.characterCount(), 24) << "cut characters stay in the list, hidden";
    for (int i = 20; i < 24; ++i) EXPECT_FALSE(t.characters[i].isVisible);
    EXPECT_TRUE(t.characters[19].isVisible || t.characters[19].character == U' ');

    l.setOverflow(TextOverflow::Ellipsis);
    const TextInfo& e = l.textInfo();
    int lastShown = -1;
    for (int i = 0; i < e.characterCount(); ++i)
        if (e.characters[i].isVisible) lastShown = i;
    ASSERT_GE(lastShown, 0);
    EXPECT_EQ(e.characters[lastShown].glyph, U'\u2026');
    EXPECT_EQ(e.characters[lastShown].lineNumber, 1);
    EXPECT_LE(e.characters[lastShown].xAdvance, a * 10.5f / 2 + 1e-3f);

    // One line that is too long, not wrapping.
    l.setWordWrapping(false);
    l.setText("abcdefghijklmnop");
    const TextInfo& one = l.textInfo();
    int shown = 0;
    for (const auto& c : one.characters) shown += c.isVisible;
    EXPECT_EQ(shown, 10) << "nine letters and the ellipsis fit in ten and a half";
}

TEST_F(TextFixture, EffectsWriteVertexDataBackAndARebuildUndoesThem) {
    Label& l = label({400, 100}, "ab c");
    uitest::RecordingDevice device;
    auto& ui = w.app().service<UiService>();
    w.step();
    ui.drawInterface(device);
    // This has to be a copy, because the recorder's list is cleared before each later draw. The
    // recorder only appends, so without the clears index 0 would still show the first draw.
    const auto plain = device.triangles;
    ASSERT_EQ(plain.size(), 6u) << "three visible characters, two triangles each";

    TextInfo& info = l.textInfo();
    for (auto& c : info.characters) {
        if (!c.isVisible) continue;
        for (Vec2& v : c.vertices) v.y += 8;
        for (Color& col : c.colors) col = Color::red();
    }
    device.triangles.clear();
    ui.drawInterface(device);
    EXPECT_EQ(device.triangles[0].v[0].position.y, plain[0].v[0].position.y) << "not shown before updateVertexData";
    // Drawing uses vertex data handed over earlier, so edits made through the text info reach the
    // device only after this call.
    l.updateVertexData();
    device.triangles.clear();
    ui.drawInterface(device);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(device.triangles[i].v[1].position.y - plain[i].v[1].position.y, 8.f, 1e-3f);
        EXPECT_EQ(device.triangles[i].v[1].color, Color::red());
    }
    l.forceMeshUpdate();
    device.triangles.clear();
    ui.drawInterface(device);
    EXPECT_EQ(device.triangles[0].v[0].position.y, plain[0].v[0].position.y);
}

TEST_F(TextFixture, MaterialPropertiesByNameDrawOutlineAndUnderlay) {
    Label& l = label({400, 100}, "ab");
    // Off the raster size, so glyphs are not snapped to whole pixels and offsets show exactly.
    const float scale = 1.01f;
    l.transform().setLocalScale({scale, scale, 1});
    auto& ui = w.app().service<UiService>();
    uitest::RecordingDevice device;
    w.step();
    ui.drawInterface(device);
    const std::size_t plain = device.triangles.size();

    // The label's own copy: the font's shared material stays as it was.
    const FontMaterialPtr shared = l.fontSharedMaterial();
    auto mine = std::make_shared<FontMaterial>(*shared);
    l.setFontMaterial(mine);
    for (const char* p : {"_OutlineWidth", "_OutlineColor", "_UnderlayColor", "_UnderlayOffsetX", "_UnderlayOffsetY",
                          "_UnderlaySoftness", "_UnderlayDilate"})
        EXPECT_TRUE(mine->hasProperty(p)) << p;
    EXPECT_FALSE(mine->hasProperty("_FaceDilate"));
    // The label already holds this material, and through the shared pointer it sees the same
    // object. Values set from here on show in the next draw without handing the material over
    // again.
    mine->setFloat("_OutlineWidth", 0.2f);
    mine->setColor("_OutlineColor", Color::rgb8(18, 28, 24));
    mine->enableKeyword("UNDERLAY_ON");
    mine->setColor("_UnderlayColor", {0, 0, 0, 170 / 255.f});
    mine->setFloat("_UnderlayOffsetX", 0.18f);
    mine->setFloat("_UnderlayOffsetY", -0.28f);
    mine->setFloat("_UnderlaySoftness", 0.02f);
    EXPECT_FLOAT_EQ(l.outlineWidth(), 0.2f);
    EXPECT_FLOAT_EQ(shared->outlineWidth, 0.f);
    mine->setFloat("_Nope", 1.f);
    EXPECT_TRUE(w.log().contains(LogLevel::Warning, "_Nope"));

    device.triangles.clear();
    ui.drawInterface(device);
    // The passes are grouped for the whole label, not per letter. Two letters make 4 plain
    // triangles, so the shadows are 0 to 3, the outlines 4 to 7 and the faces 8 to 11.
    ASSERT_EQ(device.triangles.size(), plain * 3) << "shadow, outline and face per character";
    // Back to front: the shadow (moved right and down), the outline, then the face on top.
    const auto& shadow = device.triangles[0];
    const auto& face = device.triangles[plain * 2];
    EXPECT_EQ(shadow.v[0].color.a, face.v[0].color.a * 170 / 255.f);
    // Underlay offsets are in the material's own unit, which grows with the font size and the
    // label's scale.
    float unit = FontMaterial::kUnit * 20 * scale;
    // Vertices 0 and 2 are opposite corners of a glyph's quad, so their midpoint is its centre.
    // Comparing centres keeps a quad that is larger by the same margin on every side from looking
    // shifted.
    float faceCentreX = (face.v[0].position.x + face.v[2].position.x) / 2;
    float shadowCentreX = (shadow.v[0].position.x + shadow.v[2].position.x) / 2;
    EXPECT_NEAR(shadowCentreX - faceCentreX, 0.18f * unit, 0.05f);
    EXPECT_EQ(device.triangles[plain].v[0].color, Color::rgb8(18, 28, 24));
}

// A label allowed to shrink lays a text that would run out of its box out smaller, down to its
// smallest size, and keeps the size it was given.
TEST(LabelFit, ShrinksToItsBoxDownToTheSmallestSize) {
    engine::testing::World w;
    Object& canvas = w.app().createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& o = w.app().createObject("Text", &canvas);
    rectTransformOf(o).setSizeDelta({200, 60});
    Label& l = o.addComponent<Label>();
    l.setFontSize(40);
    l.setWordWrapping(false);
    // These 26 characters have 200 units to share, about 7.7 each, which the glyphs exceed at
    // sizes 40 and 30 but not at 10. Wrapping is off, so only a smaller size can make the line
    // fit.
    l.setText("A rather long line of text");
    EXPECT_FALSE(l.textFitsBox()) << "too long at 40";
    l.setFontSizeMin(10);
    EXPECT_TRUE(l.textFitsBox());
    EXPECT_FLOAT_EQ(l.fontSize(), 40.f);
    // fontSize is the size that was asked for and pointSize the one the layout used; only the
    // second shrinks.
    EXPECT_LT(l.textInfo().characters.front().pointSize, 40.f);
    l.setText("Short");
    EXPECT_TRUE(l.textFitsBox());
    // The fit is worked out afresh for each text, starting from 40 again and not from the size the
    // longer text was shrunk to.
    EXPECT_FLOAT_EQ(l.textInfo().characters.front().pointSize, 40.f) << "a text that fits keeps its size";
    l.setFontSizeMin(30);
    l.setText("A rather long line of text");
    EXPECT_FALSE(l.textFitsBox()) << "not below the smallest size";
    EXPECT_FLOAT_EQ(l.textInfo().characters.front().pointSize, 30.f);
}
