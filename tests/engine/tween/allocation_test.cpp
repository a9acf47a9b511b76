/*
 * Replaces the program's global new and delete with counting versions and uses them to check the
 * tween pools. The same mixed load runs twice: the first wave may allocate while the pools grow,
 * the second runs under a scoped counter that must stay at zero. The replacements apply to the
 * whole test program, so counting is off except while that counter lives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/testing/world.h"
#include "engine/tween/tweens.h"

// Counts heap allocations while a test asks, to show that the steady state allocates nothing.
namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    // malloc(0) may return null, which would look like exhausted memory here, so a zero size asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Every other form goes through the same malloc and free, so the pairs always match.
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;

namespace {

struct Counting {
    Counting() {
        // Zeroed before counting starts, so each scope reports its own allocations alone.
        g_allocations = 0;
        g_counting = true;
    }
    ~Counting() { g_counting = false; }
    long count() const { return g_allocations; }
};

TEST(AllocationTest, SteadyStateAllocatesNothing) {
    engine::testing::World world(1.f / 60.f);
    tweens().setCapacity(600, 40);
    Object& o = world.app().createObject("o");
    std::vector<float> values(400, 0.f);
    int completed = 0;

    auto wave = [&] {
        for (float& v : values)
            tween::to([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 0.25f).onComplete([&] { ++completed; });
        for (int s = 0; s < 20; ++s) {
            // Each sequence holds three tweens, so a wave needs 400 + 20 * 3 = 460 tweens and 20
            // sequences, under the 600 and 40 passed to setCapacity.
            Sequence seq = tweens().sequence(o);
            seq.append(tween::scaleTo(o, 1.5f, 0.1f)).join(tween::moveX(o, 1.f, 0.1f));
            seq.appendCallback([&] { ++completed; }).append(tween::punchScale(o, {0.1f, 0.1f, 0.1f}, 0.1f, 6, 0.7f));
        }
        while (tweens().liveTweens() > 0) tweens().update(1.f / 60.f, 1.f / 60.f);
    };
    wave();  // warms the pools up
    // 400 onComplete calls plus one callback from each of the 20 sequences; the second wave
    // doubles this to 840.
    ASSERT_EQ(completed, 420);

    Counting counting;
    wave();
    EXPECT_EQ(counting.count(), 0) << "creating, updating and finishing tweens reuse their slots";
    EXPECT_EQ(completed, 840);
}

}  // namespace
