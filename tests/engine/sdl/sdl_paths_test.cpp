// Picture paths built from content reach the SDL device: a name past the file system's limits is
// a logged miss.
#include <string>

#include "tests/engine/sdl/sdl_fixture.h"

using namespace engine;

namespace {
using SdlPaths = test::SdlTest;
}

TEST_F(SdlPaths, APictureWhosePathIsTooLongIsALoggedMiss) {
    SdlRenderDevice& dev = *backend().device();
    for (const std::string& path : {"/tmp/" + std::string(300, 'a') + ".png", "/tmp/" + std::string(5000, 'b'),
                                    std::string("/tmp/nul\0x.png", 14)}) {
        world.log().clear();
        TextureId id = 1;
        EXPECT_NO_THROW(id = dev.loadTexture(path, 16, 16));
        EXPECT_EQ(id, 0u);
        EXPECT_TRUE(world.log().contains(LogLevel::Error, "Picture '"));
    }
}
