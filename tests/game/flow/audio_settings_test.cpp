// The volume sliders: the linear-to-decibel rule, what the first start writes, and stored values
// that cannot be trusted.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "engine/audio/audio_service.h"
#include "engine/store/settings_store.h"
#include "game/flow/audio_settings_controller.h"
#include "music_test_support.h"

namespace {

// The rule is 20 × log10(value), so 0.5 gives -6.02. From 0.001 down the result is a flat -80
// instead of the -60 the formula would give there; 0.0011 at -59.17 and 0.001 at -80 pin both
// sides of that jump.
TEST(AudioSettingsController, LinearVolumesBecomeDecibels) {
    const std::pair<float, float> table[] = {{1.f, 0.f},      {0.8f, -1.9382f}, {0.5f, -6.0206f},
                                             {0.1f, -20.f},   {0.01f, -40.f},   {0.0011f, -59.17f},
                                             {0.001f, -80.f}, {0.0005f, -80.f}, {0.f, -80.f}};
    for (auto [value, db] : table) EXPECT_NEAR(AudioSettingsController::ToDecibels(value), db, 0.005f) << value;
}

// The 99 is far from any level expected here, so a parameter that is not filled in shows up as a
// failed comparison.
float decibels(engine::testing::World& w, const char* name) {
    float v = 99.f;
    w.app().service<engine::AudioService>().mixer().getFloat(name, &v);
    return v;
}

// A controller with its two sliders, started.
AudioSettingsController& startIn(engine::testing::World& w) {
    w.store();  // the world's store becomes the App's
    engine::Object& o = w.app().createObject("Settings");
    // The object stays inactive while the mixer and the sliders are wired, so the controller does
    // not wake with empty fields. The sliders are its children and become active together with it.
    o.setActive(false);
    auto& c = o.addComponent<AudioSettingsController>();
    c.audioMixer = &w.app().service<engine::AudioService>().mixer();
    c.musicSlider = &w.app().createObject("Music", &o).addComponent<engine::Slider>();
    c.sfxSlider = &w.app().createObject("Effects", &o).addComponent<engine::Slider>();
    o.setActive(true);
    // Start runs in this step; before it the stored volumes have not reached the sliders.
    w.step();
    return c;
}

// A new world for each test, so its first start finds no stored volumes.
class AudioSettingsTest : public ::testing::Test {
protected:
    float db(const char* name) { return decibels(world, name); }
    AudioSettingsController& start() { return startIn(world); }
    engine::testing::World world;
};

TEST_F(AudioSettingsTest, TheFirstStartWritesBothKeysAtPointEight) {
    AudioSettingsController& c = start();
    EXPECT_FLOAT_EQ(c.musicSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(c.sfxSlider->value(), 0.8f);
    EXPECT_NEAR(db("MusicVolume"), -1.9382f, 1e-3f);
    EXPECT_NEAR(db("SFXVolume"), -1.9382f, 1e-3f);
    // The fallback of 0 differs from 0.8, so this passes only if the key was really written.
    EXPECT_FLOAT_EQ(world.store().getFloat("MusicVolume", 0.0), 0.8f);
    EXPECT_FLOAT_EQ(world.store().getFloat("SFXVolume", 0.0), 0.8f);
    EXPECT_EQ(world.log().count(engine::LogLevel::Warning), 0);

    // A full reset deletes every key; the next start is a first start again.
    c.musicSlider->setValue(0.3f);
    world.store().deleteAll();
    // The first controller is still there with its slider at 0.3. The new one must take 0.8 from
    // the missing key, not a value left behind by the old one.
    AudioSettingsController& again = start();
    EXPECT_FLOAT_EQ(again.musicSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(world.store().getFloat("MusicVolume", 0.0), 0.8f);
}

TEST_F(AudioSettingsTest, EachSliderMovesOnlyItsOwnParameterAndKey) {
    AudioSettingsController& c = start();
    c.musicSlider->setValue(0.5f);
    EXPECT_NEAR(db("MusicVolume"), -6.0206f, 1e-3f);
    EXPECT_NEAR(db("SFXVolume"), -1.9382f, 1e-3f);
    EXPECT_FLOAT_EQ(world.store().getFloat("SFXVolume", 0.0), 0.8f);
    c.sfxSlider->setValue(0.f);
    EXPECT_FLOAT_EQ(db("SFXVolume"), -80.f);
    // The fallback is 1 here because the stored value is 0: a missing key could otherwise pass for
    // a silent one.
    EXPECT_FLOAT_EQ(world.store().getFloat("SFXVolume", 1.0), 0.f);
    EXPECT_FLOAT_EQ(world.store().getFloat("MusicVolume", 0.0), 0.5f);
    const auto saves = world.store().saveCount();
    c.musicSlider->setValue(0.7f);
    EXPECT_EQ(world.store().saveCount(), saves) << "no save per move; the window saves on close";
}

// Stored values the sliders cannot show: a text or a non-finite number reads as absent, one
// outside 0..1 is clamped; each logged naming its key. The sliders, the mixer and the key all
// get the corrected value.
TEST(AudioSettingsController, BadStoredVolumesAreCorrectedWithAWarning) {
    struct Case {
        const char* name;
        // An empty optional means the key is not written at all, which is the one way to get the
        // default without a warning.
        std::optional<engine::SettingsStore::Value> stored;
        float value, decibels;
        int warnings;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Minus infinity gives the default 0.8 and not 0, because a number that is not finite counts
    // as absent before any clamping. By contrast -1 is clamped to 0 and gives -80 dB, and 7 is
    // clamped to 1 and gives 0 dB.
    const Case cases[] = {
        {"absent", std::nullopt, 0.8f, -1.9382f, 0},
        {"a text", std::string("loud"), 0.8f, -1.9382f, 1},
        {"NaN", nan, 0.8f, -1.9382f, 1},
        {"infinity", -inf, 0.8f, -1.9382f, 1},
        {"negative", -1.0, 0.f, -80.f, 1},
        {"seven", 7.0, 1.f, 0.f, 1},
        {"an integer in range", std::int64_t{1}, 1.f, 0.f, 0},
        {"a quarter", 0.25, 0.25f, -12.0412f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so neither the stored key nor the warning count carries over.
        engine::testing::World world;
        auto db = [&](const char* name) { return decibels(world, name); };
        if (c.stored) {
            // Picks the setter by the type the variant holds, so the store really contains a text,
            // a float or an integer. The integer 1 must then read as a plain volume without a
            // warning.
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string>)
                        world.store().setString("MusicVolume", v);
                    else if constexpr (std::is_same_v<V, double>)
                        world.store().setFloat("MusicVolume", v);
                    else
                        world.store().setInt("MusicVolume", v);
                },
                *c.stored);
        }
        // Started only after the value is stored, since the start is what reads and corrects it.
        AudioSettingsController& ctl = startIn(world);
        EXPECT_FLOAT_EQ(ctl.musicSlider->value(), c.value);
        EXPECT_NEAR(db("MusicVolume"), c.decibels, 1e-3f);
        // The fallback of -5 lies outside the range, so a key that was not written back cannot
        // pass.
        EXPECT_FLOAT_EQ(world.store().getFloat("MusicVolume", -5.0), c.value);
        EXPECT_EQ(world.log().count(engine::LogLevel::Warning), c.warnings);
        for (const auto& e : world.log().entries())
            if (e.level == engine::LogLevel::Warning) {
                EXPECT_NE(e.text.find("\"MusicVolume\""), std::string::npos) << e.text;
            }
        EXPECT_NEAR(db("SFXVolume"), -1.9382f, 1e-3f) << "the other key is untouched";
    }
}

}  // namespace
