/*
 * Checks how WAV bytes become clips, mostly from files that wav() builds in memory, so a test can
 * bend one header field or cut the data short. The fixture gives each of its tests a folder and a
 * log sink, because a bad file shows itself as an empty clip plus a logged message, not as null.
 * Later tests follow the on-demand path: a clip is listed unread, reads its file at first use, and
 * can release the samples and read them again while a playing voice keeps sounding. The last test
 * reads the headers of the built sounds directly, without the fixture.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source_state.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Low byte first, as WAV wants; negative samples go in as two's complement, so -16384 becomes 00
// C0.
void put16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void putTag(std::vector<std::uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
}

// The defaults describe a valid file: encoding 1 is integer PCM, 3 would be float. Designated
// initialisers must name the fields in this order.
struct Format {
    int channels = 1;
    int rate = 48000;
    int bits = 16;
    int encoding = 1;
};

// A WAV file with an extra chunk before the samples, as many tools write.
std::vector<std::uint8_t> wav(const Format& f, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> b;
    // Samples go out as 16 bits whatever f.bits says, so the 8-bit and float cases differ from a
    // good file in their header only.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    putTag(b, "RIFF");
    // Counts everything after this field: 4 for WAVE, 8 + 16 for fmt, 8 + 3 + 1 for LIST with its
    // pad byte, and 8 before the samples. Three samples give 48 + 6 = 54.
    put32(b, 4 + 8 + 16 + 8 + 3 + 1 + 8 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, f.encoding);
    put16(b, f.channels);
    put32(b, static_cast<std::uint32_t>(f.rate));
    put32(b, static_cast<std::uint32_t>(f.rate * f.channels * f.bits / 8));
    put16(b, f.channels * f.bits / 8);
    put16(b, f.bits);
    putTag(b, "LIST");
    // The size leaves out the pad byte, so a reader that skips just 3 bytes looks for the data
    // chunk one byte early.
    put32(b, 3);  // odd size: padded to 4
    b.insert(b.end(), {'a', 'b', 'c', 0});
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::int16_t s : samples) put16(b, s);
    return b;
}

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::get().addSink(capture);
        dir =
            std::filesystem::temp_directory_path() / ("tf-audio-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The log outlives the test, so a sink left in it would go on collecting from later tests.
        Log::get().removeSink(capture);
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto p = dir / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p.string();
    }
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
    std::filesystem::path dir;
};

}  // namespace

TEST_F(ClipTest, ReadsMonoAndStereoAtTheMixerRate) {
    const auto mono = AudioClip::fromWav(wav({}, {16384, -16384, 0, 32767}), "mono.wav");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frames(), 4);
    EXPECT_FLOAT_EQ(mono->sample(0), 0.5f);
    EXPECT_FLOAT_EQ(mono->sample(1), -0.5f);
    EXPECT_FLOAT_EQ(mono->sample(3), 32767.f / 32768.f);

    const auto stereo = AudioClip::fromWav(wav({.channels = 2}, {8192, -8192, 8192, -8192}), "stereo.wav");
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frames(), 2);
    // Samples are interleaved: index 1 is the right channel of the first frame, -8192 / 32768.
    EXPECT_FLOAT_EQ(stereo->sample(1), -0.25f);
    EXPECT_EQ(capture->count(LogLevel::Error), 0);
}

// Other rates are converted at load: the length in seconds stays, a steady level stays steady.
TEST_F(ClipTest, ConvertsOtherRates) {
    struct Case {
        int rate;
        int frames;
    };
    // Each case lasts 0.1 s, which is 4800 frames at 48000: 2205 / 22050 x 48000.
    for (const Case c : {Case{22050, 2205}, Case{44100, 4410}, Case{24000, 2400}, Case{96000, 9600}}) {
        const auto clip =
            AudioClip::fromWav(wav({.rate = c.rate}, std::vector<std::int16_t>(c.frames, 16384)), "r.wav");
        EXPECT_EQ(clip->frames(), 4800) << c.rate;
        EXPECT_NEAR(clip->length(), 0.1f, 1e-6f) << c.rate;
        // The first and last frames are where interpolation could reach past the data and pull the
        // level down.
        for (int i : {0, 1, 2400, 4799}) EXPECT_FLOAT_EQ(clip->sample(i), 0.5f) << c.rate << " frame " << i;
    }
}

TEST_F(ClipTest, BadFilesLogTheirNameAndGiveEmptyClips) {
    std::vector<std::uint8_t> truncatedFmt = wav({}, {1, 2, 3});
    // 24 bytes hold the 12-byte RIFF header, the 8-byte chunk header and 4 of the 16 fmt bytes.
    truncatedFmt.resize(24);
    std::vector<std::uint8_t> notWave = wav({}, {1, 2});
    notWave[8] = 'X';
    const struct Case {
        std::string file;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty.wav", {}},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"notwave.wav", notWave},
        {"cutfmt.wav", truncatedFmt},
        {"8bit.wav", wav({.bits = 8}, {1, 2})},
        {"float.wav", wav({.bits = 32, .encoding = 3}, {1, 2})},
        {"surround.wav", wav({.channels = 6}, std::vector<std::int16_t>(12, 1))},
        {"norate.wav", wav({.rate = 0}, {1, 2})},
    };
    for (const Case& c : cases) {
        capture->clear();
        const std::string path = write(c.file, c.bytes);
        const auto clip = AudioClip::load(path);
        ASSERT_NE(clip, nullptr) << c.file;
        EXPECT_TRUE(clip->empty()) << c.file;
        EXPECT_EQ(clip->length(), 0.f) << c.file;
        EXPECT_TRUE(capture->contains(LogLevel::Error, path)) << c.file;
    }

    capture->clear();
    const std::string missing = (dir / "missing.wav").string();
    EXPECT_TRUE(AudioClip::load(missing)->empty());
    EXPECT_TRUE(capture->contains(LogLevel::Error, missing));
}

TEST_F(ClipTest, ShortDataIsPlayedAsFarAsItGoes) {
    auto bytes = wav({}, std::vector<std::int16_t>(100, 1000));
    // 100 samples are 200 bytes; 149 stay, while the header still announces 200.
    bytes.resize(bytes.size() - 51);  // 74 whole frames and half of one more remain
    const auto clip = AudioClip::fromWav(bytes, "short.wav");
    EXPECT_EQ(clip->frames(), 74);
    EXPECT_TRUE(capture->contains(LogLevel::Warning, "short.wav"));
}

TEST_F(ClipTest, LibraryLoadsEachNameOnce) {
    write("coin.wav", wav({}, {1, 2, 3}));
    AudioClipLibrary library(dir.string());
    const auto a = library.get("coin");
    EXPECT_EQ(a->frames(), 3);
    EXPECT_EQ(library.get("coin.wav"), a);  // the same clip asset
    capture->clear();
    EXPECT_TRUE(library.get("nothing")->empty());
    library.get("nothing");
    // Two requests, one error: the failed load is remembered like a good one, so a missing sound
    // does not fill the log.
    EXPECT_EQ(capture->count(LogLevel::Error), 1);
}

TEST_F(ClipTest, AnOnDemandClipReadsItsFileOnFirstUseAndAgainAfterRelease) {
    const std::string path = write("track.wav", wav({}, {8192, 16384, 8192}));
    AudioClipLibrary library(dir.string());
    const auto clip = library.getOnDemand("track");
    EXPECT_FALSE(clip->loaded()) << "nothing is read while the clip is only listed";
    EXPECT_FALSE(clip->knownEmpty());
    EXPECT_EQ(library.get("track.wav"), clip) << "the same clip asset, read or not";
    EXPECT_FALSE(clip->loaded());

    EXPECT_EQ(clip->frames(), 3);
    EXPECT_TRUE(clip->loaded());
    // The samples are shared: release() drops the clip's own hold on them, and `held` keeps them
    // alive.
    const AudioClip::SamplesPtr held = clip->samples();
    clip->release();
    EXPECT_FALSE(clip->loaded());
    EXPECT_FLOAT_EQ(held->at(1), 0.5f) << "whoever holds the samples keeps them";
    clip->load();
    EXPECT_TRUE(clip->loaded());
    EXPECT_FLOAT_EQ(clip->sample(1), 0.5f);

    // Clips read at once have no file to come back to, so they keep their samples.
    const auto eager = AudioClip::load(path);
    eager->release();
    EXPECT_TRUE(eager->loaded());
    EXPECT_EQ(capture->count(LogLevel::Error), 0);
}

// A source puts a clip on unread and reads it when it plays; giving the clip back leaves the
// voice that plays it sounding.
TEST_F(ClipTest, ASourceReadsAnOnDemandClipWhenItPlays) {
    write("loop.wav", wav({}, std::vector<std::int16_t>(480, 16384)));
    const auto clip = AudioClip::onDemand((dir / "loop.wav").string());
    AudioMixer mixer;
    AudioSourceState source(&mixer);
    source.setClip(clip);
    EXPECT_FALSE(clip->loaded());
    source.play();
    EXPECT_TRUE(clip->loaded());
    clip->release();
    float out[2 * 4] = {};
    mixer.mix(out, 4);
    // Index 6 is the left channel of the fourth frame. The clip was released before mixing, so 0.5
    // shows that the voice still has its samples.
    EXPECT_FLOAT_EQ(out[6], 0.5f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(ClipTest, AnOnDemandClipOfAMissingFileIsKnownEmptyAtOnce) {
    const std::string missing = (dir / "gone.wav").string();
    const auto clip = AudioClip::onDemand(missing);
    // An unread clip whose file exists answers false here; a missing file is noticed without
    // asking for samples, and logged once.
    EXPECT_TRUE(clip->knownEmpty());
    EXPECT_EQ(capture->count(LogLevel::Error), 1);
    EXPECT_TRUE(capture->contains(LogLevel::Error, missing));
}

// The game's sounds are written at the mixer's rate, so reading one is a copy.
TEST(GeneratedSounds, AreStoredAtTheMixersRate) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TF_BUILD_CONTENT) / "sounds")) {
        if (e.path().extension() != ".wav") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::uint8_t header[28] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        // With the fmt chunk first, the rate sits at 12 + 8 + 4 = 24, low byte first: 80 BB 00 00
        // is 48000. The cast keeps the top byte from being shifted into an int's sign bit.
        const std::uint32_t rate = header[24] | header[25] << 8 | header[26] << 16 | std::uint32_t(header[27]) << 24;
        EXPECT_EQ(rate, std::uint32_t(AudioClip::kSampleRate)) << e.path().filename();
        ++files;
    }
    // Without this a folder with no sounds would pass.
    EXPECT_GT(files, 0);
}
