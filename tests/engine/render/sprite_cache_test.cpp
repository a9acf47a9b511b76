// Sprite names come from content: any text must give a sprite or a logged miss, never an abort.
#include "engine/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/world.h"

using namespace engine;

TEST(SpriteCacheNames, HostileNamesAreLoggedMissesNotAborts) {
    engine::testing::World w;
    SpriteCache& cache = w.app().service<SpriteCache>();
    // The lengths 255 and 256 straddle the usual limit for a file name. The explicit 6 keeps the
    // text after the embedded zero byte, which a plain literal would cut off.
    const std::string names[] = {
        std::string(255, 'a'),
        std::string(256, 'a'),
        std::string(5000, 'b'),
        std::string(300, 'c') + ".png",
        std::string(300, 'd') + "/x",
        "../../../../etc/passwd",
        "a\nb",
        std::string("nul\0in", 6),
        "",
        "/",
        ".svg",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        // Without this, the warning for an earlier name would satisfy the check for this one.
        w.log().clear();
        SpritePtr s;
        EXPECT_NO_THROW(s = cache.get(name));
        EXPECT_EQ(s, nullptr);
        EXPECT_TRUE(w.log().contains(LogLevel::Warning, "Sprite '") || w.log().contains(LogLevel::Warning, "Picture"))
            << "a miss is logged";
    }
    // Guards against a cache that passes the loop by refusing everything.
    EXPECT_NE(cache.get("tree_1"), nullptr) << "real names still load";
}
