// content/fonts.json is content like any other: a wrong type names the file and field, falls back
// and never stops the game at its first label.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/font_engine.h"
#include "engine/ui/font_library.h"

using namespace engine;

namespace {

// The tests feed JSON texts, mostly one good list with a single fragment swapped, to
// FontLibrary::loadFromText, then check what the library holds and what was logged. The fixture
// adds a CaptureSink to the global Log and turns stderr output off; its destructor undoes both.
// That sink gathers lines from every load in a test, so the loops clear it before loading and use
// a new FontLibrary per case, which keeps one case's lines and fonts out of the next.
struct FontList : ::testing::Test {
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::unique_ptr<FontEngine> engine = makeFixedWidthFontEngine();
    FontLibrary fonts;
    FontList() {
        Log::get().addSink(log);
        Log::get().setStderr(false);
    }
    // The Log outlives the fixture, so a sink left in it would go on collecting lines from later
    // tests. Stderr is switched on outright, not put back to an earlier setting.
    ~FontList() override {
        Log::get().removeSink(log);
        Log::get().setStderr(true);
    }
};

// The cases find their fragments here by exact text, spacing included, so a change of layout or
// values must be made in them too.
constexpr const char* kGood = R"({
  "faces": [{"name": "A", "file": "a.ttf", "bold": "a-bold.ttf", "index": 0},
            {"name": "B", "file": "b.ttf"}],
  "fonts": [{"name": "Default", "faces": ["A", "B"]}],
  "fallback": ["A", "B"],
  "default": "Default"
})";

}  // namespace

TEST_F(FontList, WrongTypesAreLoggedWithTheirFieldAndFallBack) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* field;  // named in the warning
    };
    // Indexes in the expected fields count from zero, so a bad index on face A is faces[0].index.
    // Each replacement must leave valid JSON: "faces a number" moves the rest of the old array
    // under a key "x" so that its brackets still match.
    const Case cases[] = {
        {"default a number", R"("default": "Default")", R"("default": 5)", "default"},
        {"index a text", R"("index": 0)", R"("index": "0")", "faces[0].index"},
        {"index a fraction", R"("index": 0)", R"("index": 1.5)", "faces[0].index"},
        {"index huge", R"("index": 0)", R"("index": 1e300)", "faces[0].index"},
        {"faces a text", R"("faces": ["A", "B"])", R"("faces": "DejaVu Sans")", "fonts[0].faces"},
        {"bold not a text", R"("bold": "a-bold.ttf")", R"("bold": true)", "faces[0].bold"},
        {"bold an object", R"("bold": "a-bold.ttf")", R"("bold": {"x": 1})", "faces[0].bold"},
        {"fallback an object", R"("fallback": ["A", "B"])", R"("fallback": {"A": 1})", "fallback"},
        {"fonts a number", R"("fonts": [{"name": "Default", "faces": ["A", "B"]}])", R"("fonts": 3)", "fonts"},
        {"faces a number", R"("faces": [{"name": "A")", R"("faces": 7, "x": [{"name": "A")", "faces"},
        {"font name a list", R"({"name": "Default", "faces")", R"({"name": ["D"], "faces")", "fonts[0].name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kGood;
        const auto at = text.find(c.from);
        // A fragment missing from kGood ends the test here; string::replace would throw on npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        log->clear();
        FontLibrary library;
        bool ok = false;
        // If the load throws, ok stays false and the checks on the library are skipped.
        EXPECT_NO_THROW(ok = library.loadFromText(*engine, text, "/fonts", "fonts.json"));
        const std::string field = std::string("fonts.json: ") + c.field;
        EXPECT_TRUE(log->contains(LogLevel::Warning, field) || log->contains(LogLevel::Error, field))
            << "expected a line naming " << field;
        // A list may be refused, but one that loads must still give a default font with a face for
        // 'A'.
        if (ok) {
            EXPECT_NE(library.defaultFont(), nullptr);
            EXPECT_GE(library.faceFor(library.defaultFont(), U'A'), 0);
        }
    }
}

// This is the baseline for the other tests: the unedited list logs nothing, so a line logged there
// comes from the edit.
TEST_F(FontList, AGoodListLoadsWithoutAWord) {
    ASSERT_TRUE(fonts.loadFromText(*engine, kGood, "/fonts", "fonts.json"));
    EXPECT_TRUE(log->entries().empty());
    ASSERT_NE(fonts.defaultFont(), nullptr);
    EXPECT_EQ(fonts.defaultFont()->faces.size(), 2u);
}

TEST_F(FontList, AFontMayCarryItsOwnMaterial) {
    struct Case {
        const char* material;
        float outlineWidth;
        bool underlay;
        // Null also means that the log must stay empty.
        const char* warning;  // a field named in a warning, or null
    } cases[] = {
        {R"({"_OutlineWidth": 0.3, "_OutlineColor": [1, 0, 0, 1]})", 0.3f, false, nullptr},
        {R"({"keywords": ["UNDERLAY_ON"], "_UnderlayOffsetY": -1})", 0.f, true, nullptr},
        {R"({"_Glow": 2})", 0.f, false, "fonts[0].material._Glow"},
        {R"({"_OutlineWidth": "wide"})", 0.f, false, "fonts[0].material._OutlineWidth"},
        {R"({"keywords": ["SPARKLE"]})", 0.f, false, "fonts[0].material.keywords"},
        {R"(3)", 0.f, false, "fonts[0].material"},
    };
    for (const Case& c : cases) {
        std::string text = kGood;
        const std::string from = R"({"name": "Default", "faces": ["A", "B"]})";
        // The whole font entry is replaced to add a key at its end, giving for example {"name":
        // "Default", "faces": ["A", "B"], "material": {"_Glow": 2}}.
        text.replace(text.find(from), from.size(),
                     std::string(R"({"name": "Default", "faces": ["A", "B"], "material": )") + c.material + "}");
        log->clear();
        FontLibrary library;
        // A bad material costs a warning, not the font: even the bare 3 must load and leave a
        // material with no outline and no underlay.
        ASSERT_TRUE(library.loadFromText(*engine, text, "/fonts", "fonts.json")) << c.material;
        const FontMaterial& m = *library.defaultFont()->material;
        EXPECT_FLOAT_EQ(m.outlineWidth, c.outlineWidth) << c.material;
        EXPECT_EQ(m.underlay, c.underlay) << c.material;
        if (c.warning)
            EXPECT_TRUE(log->contains(LogLevel::Warning, c.warning)) << c.material;
        else
            EXPECT_TRUE(log->entries().empty()) << c.material;
    }
    FontLibrary library;
    // This list has no "default" or "fallback" key, yet defaultFont() must still find its one
    // font.
    library.loadFromText(*engine, R"({"faces": [{"name": "A", "file": "a.ttf"}],
        "fonts": [{"name": "Default", "faces": ["A"], "material": {"_OutlineColor": [1, 0, 0, 1]}}]})",
                         "/", "f");
    EXPECT_EQ(library.defaultFont()->material->outlineColor, Color(1, 0, 0, 1));
}
