// The device reads each picture's opacity once, when it rasterises it: only a picture without a
// see-through pixel counts as opaque.
#include <fstream>

#include "engine/render/sprite_cache.h"
#include "sdl_fixture.h"

namespace {

using namespace engine;

class SdlOpacity : public test::SdlTest {};

TEST_F(SdlOpacity, OnlyPicturesWithoutASeeThroughPixelAreOpaque) {
    const auto dir = world.dataDir() / "sprites";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* body;
        bool opaque;
    };
    // The see-through part differs by case: "faded" has it in every pixel, "inset" covers columns
    // 1 to 39 and misses column 0, and "round" lacks only its corners.
    const Case cases[] = {
        {"solid", "<rect width='40' height='20' fill='#3a6'/>", true},
        {"faded", "<rect width='40' height='20' fill='#3a6' fill-opacity='0.9'/>", false},
        {"inset", "<rect x='1' width='39' height='20' fill='#3a6'/>", false},  // one column left empty
        {"round", "<rect width='40' height='20' rx='6' fill='#3a6'/>", false},
    };
    SpriteCache& cache = world.app().service<SpriteCache>();
    cache.setFolder(dir);
    for (const Case& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the cache looks for it.
        std::ofstream(dir / (std::string(c.name) + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>" << c.body << "</svg>";
        auto tex = cache.texture(c.name);
        ASSERT_TRUE(tex);
        EXPECT_FALSE(tex->opaque()) << c.name << ": nothing is known before the raster";
        // This call does the raster at scale 1, so it must come between the two opacity checks; 0
        // would mean no texture was made.
        ASSERT_NE(tex->deviceTexture(*backend().device(), 1.f), 0u);
        EXPECT_EQ(tex->opaque(), c.opaque) << c.name;
    }
}

}  // namespace
