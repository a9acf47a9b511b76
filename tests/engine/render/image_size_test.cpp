/*
 * Checks that a picture's pixel size can be read without drawing it, first from SVG text and then
 * from files on disk. The SVG cases go through parseSvgSize alone, one table row per rule. The
 * file test writes small files into the world's data folder and reads them back with
 * readImageSize, which must return false and log a warning with the file's name when it finds no
 * size.
 */
#include "engine/render/image_size.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/testing/world.h"

namespace {

// One row of the table; width and height are compared only when ok is true, so failing rows leave
// them at 0.
struct SvgCase {
    const char* what;
    const char* text;
    bool ok;
    int width, height;
};

class SvgSize : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgSize, ReadsTheSizeOfTheSvgElement) {
    const SvgCase& c = GetParam();
    // Starting from -1 means a success that leaves a size unwritten can't match an expected one.
    int w = -1, h = -1;
    ASSERT_EQ(engine::parseSvgSize(c.text, w, h), c.ok) << c.what;
    if (c.ok) {
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
    }
}

// Units count 96 pixels to the inch and 72 points to the inch, so 72pt gives 96 and 0.5in gives
// 48. When one side is missing it follows the viewBox: width 200 over a 100 x 50 box gives 200 *
// 50 / 100 = 100, and height 30 gives 30 * 100 / 50 = 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgSize,
    ::testing::Values(
        SvgCase{"plain pixels",
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="200" viewBox="0 0 16 20">)", true, 160,
                200},
        SvgCase{"px units and single quotes", "<svg width='64px' height='32px'>", true, 64, 32},
        SvgCase{"points and inches", R"(<svg width="72pt" height="0.5in">)", true, 96, 48},
        SvgCase{"fractions round up", R"(<svg width="10.2" height="3.7">)", true, 11, 4},
        SvgCase{"only a viewBox", R"(<svg viewBox="0 0 120 90">)", true, 120, 90},
        SvgCase{"viewBox with commas", R"(<svg viewBox="-5,-5,40,30">)", true, 40, 30},
        SvgCase{"percentages use the viewBox", R"(<svg width="100%" height="100%" viewBox="0 0 48 24">)", true, 48, 24},
        SvgCase{"width alone keeps the viewBox aspect", R"(<svg width="200" viewBox="0 0 100 50">)", true, 200, 100},
        SvgCase{"height alone keeps the viewBox aspect", R"(<svg height="30" viewBox="0 0 100 50">)", true, 60, 30},
        SvgCase{"declaration, comment and doctype first",
                "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE svg>\n"
                "<svg\n  width=\"33\"\n  height=\"44\">",
                true, 33, 44},
        SvgCase{"stroke-width is not width", R"(<svg stroke-width="3" viewBox="0 0 10 20">)", true, 10, 20},
        SvgCase{"an <svgx> element is not svg", R"(<svgx width="5" height="5"></svgx>)", false, 0, 0},
        SvgCase{"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg">)", false, 0, 0},
        SvgCase{"unknown unit and no viewBox", R"(<svg width="3em" height="2em">)", false, 0, 0},
        SvgCase{"zero viewBox", R"(<svg viewBox="0 0 0 0">)", false, 0, 0},
        SvgCase{"not svg at all", "hello", false, 0, 0}));

TEST(ImageSize, ReadsPngHeadersAndReportsBadFiles) {
    engine::testing::World world;
    auto dir = world.dataDir();
    // A PNG header: signature, then the IHDR chunk with a 300 x 7 size.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                 'R',  0,   0,   1,   44,   0,    0,    0,    7, 8, 6, 0,  0,   0};
    // PNG stores sizes with the high byte first, so 1, 44 is 256 + 44 = 300. Binary mode keeps the
    // newline bytes of the signature as they are. The stream is a temporary, closed at the end of
    // the statement, so the file is complete before it is read.
    std::ofstream(dir / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    std::ofstream(dir / "b.png", std::ios::binary) << "GIF89a not a png at all";
    std::ofstream(dir / "c.svg") << "<svg width=\"12\" height=\"34\"></svg>";
    std::ofstream(dir / "d.svg") << "<html></html>";

    int w = 0, h = 0;
    ASSERT_TRUE(engine::readImageSize(dir / "a.png", w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 7);
    ASSERT_TRUE(engine::readImageSize(dir / "c.svg", w, h));
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 34);

    // The name ends in .png but the bytes don't start with the PNG signature.
    EXPECT_FALSE(engine::readImageSize(dir / "b.png", w, h));
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning, "b.png"));
    EXPECT_FALSE(engine::readImageSize(dir / "d.svg", w, h));
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning, "d.svg"));
    EXPECT_FALSE(engine::readImageSize(dir / "missing.svg", w, h));
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning, "missing.svg"));
}

}  // namespace
