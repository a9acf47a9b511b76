// The music loops: eight bars each over a four-chord progression, a mallet or plucked melody and
// light percussion. Notes that ring past the end come back in at the start, and the reverb hears
// the loop twice, so each file loops without a seam.
#include <array>
#include <cmath>
#include <vector>

#include "instruments.h"
#include "sounds.h"

using synth::midiToHz;
using synth::Rng;
using synth::Sound;

namespace {

// Every note and the Track buffer must share this rate, since mixing goes sample for sample and
// converts nothing. The reverb delays are counted in samples too, so a new rate would also change
// their length in time.
constexpr int kRate = 22050;
constexpr int kBars = 8;

// bar and beat count from zero, with four beats to a bar, and beat may be fractional. length is in
// beats and is read only for the Lively feel; the other melody voices ring for a time of their
// own.
struct Note {
    int bar;
    double beat, length;
    int midi;
};

// Picks the melody voices, the backing pattern and the reverb amount. A new value needs a case in
// both playMelody and playBackground, or that part stays silent.
enum class Feel { Calm, Walking, Lively };

// The song functions fill this by position, so the order of the fields matters. The seed drives
// the loudness variation and the percussion noise, so the same song renders to the same samples.
struct Song {
    const char* file;
    double bpm;
    Feel feel;
    std::uint64_t seed;
    std::array<std::array<int, 3>, kBars> chords;  // close triads around middle C
    std::array<int, kBars> bass;                   // roots
    std::vector<Note> melody;
};

// One loop under construction: notes are added at beat positions, then finish applies the reverb
// and sets the level. vary and the noise instruments draw from one generator, so adding, removing
// or reordering such calls changes the random values of the notes after them.
class Track {
public:
    // Members are initialised in declaration order, so beat_ must stay declared before sound_,
    // whose length depends on it. At 84 bpm a beat is 0.714 s and the 32-beat loop about 22.86 s.
    Track(double bpm, std::uint64_t seed) : beat_(60.0 / bpm), sound_(kRate, kBars * 4 * beat_), rng_(seed) {}

    Rng& rng() { return rng_; }
    // A touch of variation in loudness so repeated notes do not sound stamped.
    float vary(float v) { return static_cast<float>(v * rng_.range(0.9, 1.05)); }
    // beat counts from the start of the loop, not of the bar. The final true makes the mix wrap
    // around the buffer.
    void add(const Sound& note, double beat, float gain) { sound_.mix(note, beat * beat_, gain, true); }
    double beats(double n) const { return n * beat_; }
    Sound finish(float reverb);

private:
    double beat_;
    Sound sound_;
    Rng rng_;
};

// A small Schroeder reverb (four damped combs, two all-passes). The loop runs through it twice
// and the second pass is kept, so the start already carries the tail of the end.
Sound Track::finish(float reverb) {
    const int n = sound_.frames();
    Sound out(kRate, sound_.seconds());
    // A feedback delay line: the size of buf is the delay in samples and must not be zero. The
    // slot is read before it is overwritten, so what comes out is what went in one full buffer
    // earlier.
    struct Comb {
        std::vector<float> buf;
        std::size_t i = 0;
        float filt = 0;
        float process(float x) {
            const float y = buf[i];
            // A one-pole low-pass in the feedback makes high frequencies die away sooner. Its gain
            // is at most 1, so the 0.8 on the next line keeps the loop gain below 1 and the tail
            // decays instead of growing.
            filt = y * 0.7f + filt * 0.3f;
            buf[i] = x + filt * 0.8f;
            i = (i + 1) % buf.size();
            return y;
        }
    };
    // Run one after the other on the summed combs, these smear the separate echoes into a denser
    // tail.
    struct AllPass {
        std::vector<float> buf;
        std::size_t i = 0;
        float process(float x) {
            const float b = buf[i];
            buf[i] = x + b * 0.5f;
            i = (i + 1) % buf.size();
            return b - x * 0.5f;
        }
    };
    // The delays run from about 25.3 ms (557 samples) to 30.7 ms (677 samples) at 22050 Hz. They
    // differ so that the echoes do not pile up on the same instants. All buffers start silent.
    Comb combs[] = {
        {std::vector<float>(557)}, {std::vector<float>(593)}, {std::vector<float>(641)}, {std::vector<float>(677)}};
    AllPass passes[] = {{std::vector<float>(278)}, {std::vector<float>(220)}};
    // The first pass only fills the delay lines. They must live outside this loop, because the
    // second pass depends on the state the first one leaves behind.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            const float x = sound_[i];
            float y = 0;
            for (Comb& c : combs) y += c.process(x);
            // Averages the four parallel combs.
            y *= 0.25f;
            for (AllPass& a : passes) y = a.process(y);
            // The dry signal stays at full level and reverb scales only the tail. sound_ itself is
            // left unchanged, so both passes hear the same input.
            if (pass == 1) out[i] = x + reverb * y;
        }
    }
    // Because the peak is set here, the gains passed to add matter only relative to one another.
    out.normalize(-3.0);
    return out;
}

void playMelody(Track& t, const Song& s) {
    for (const Note& n : s.melody) {
        // Bar 3, beat 1.5 becomes beat 13.5 of the loop.
        const double beat = n.bar * 4 + n.beat;
        const double f = midiToHz(n.midi);
        switch (s.feel) {
            case Feel::Calm:
                t.add(instruments::marimba(kRate, f, t.vary(1.f), t.rng()), beat, 0.55f);
                // A faint bell an octave up. Its velocity is fixed, so it takes nothing from the
                // random generator.
                t.add(instruments::bell(kRate, f * 2, 1.f, 0.5), beat, 0.05f);
                break;
            case Feel::Walking:
                t.add(instruments::marimba(kRate, f, t.vary(1.f), t.rng()), beat, 0.6f);
                break;
            case Feel::Lively:
                t.add(instruments::pluck(kRate, f, t.vary(1.f)), beat, 0.5f);
                // The pluck gives the attack and this quiet layer sustains it for the written
                // length, plus the piano's own release.
                t.add(instruments::electricPiano(kRate, f, 1.f, t.beats(n.length)), beat, 0.1f);
                break;
        }
    }
}

// Lays the chords, bass and percussion bar by bar. The chord arrays hold only pitches; when each
// is struck is decided here by the song's feel.
void playBackground(Track& t, const Song& s) {
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = s.chords[bar];
        const double root = midiToHz(s.bass[bar]);
        // Seven semitones above the root.
        const double fifth = midiToHz(s.bass[bar] + 7);
        const double b0 = bar * 4.0;
        switch (s.feel) {
            case Feel::Calm:
                for (int n : chord) {
                    // At 84 bpm, 1.6 beats of hold plus the 0.35 s release last about 2.1 beats,
                    // so the first chord is over before the second strike on 2.5.
                    t.add(instruments::electricPiano(kRate, midiToHz(n), t.vary(1.f), t.beats(1.6)), b0, 0.16f);
                    t.add(instruments::electricPiano(kRate, midiToHz(n), t.vary(0.8f), t.beats(1.4)), b0 + 2.5, 0.16f);
                }
                t.add(instruments::bass(kRate, root, 1.f, t.beats(2.4)), b0, 0.45f);
                t.add(instruments::bass(kRate, fifth, 0.8f, t.beats(0.9)), b0 + 3, 0.45f);
                t.add(instruments::kick(kRate, 1.f), b0, 0.3f);
                // Eighth notes, with the off-beats (odd e) the louder ones.
                for (int e = 0; e < 8; ++e)
                    t.add(instruments::shaker(kRate, t.vary(e % 2 ? 1.f : 0.5f), t.rng()), b0 + e * 0.5, 0.05f);
                break;
            case Feel::Walking: {
                // Entries 0 to 2 pick a chord note, and 3 stands for the lowest one an octave up.
                // The chord 55, 60, 64 plays as 55, 64, 60, 64, 67, 64, 60, 64.
                const int pattern[] = {0, 2, 1, 2, 3, 2, 1, 2};
                for (int e = 0; e < 8; ++e) {
                    const int i = pattern[e];
                    // A chord has only three entries, so 3 must be caught before it is used as an
                    // index.
                    const int midi = i == 3 ? chord[0] + 12 : chord[static_cast<std::size_t>(i)];
                    t.add(instruments::pluck(kRate, midiToHz(midi), t.vary(e % 2 ? 0.7f : 1.f)), b0 + e * 0.5, 0.2f);
                }
                t.add(instruments::bass(kRate, root, 1.f, t.beats(1.4)), b0, 0.45f);
                t.add(instruments::bass(kRate, root, 0.8f, t.beats(1.0)), b0 + 2, 0.45f);
                // Leads into the next bar. In the last bar at 100 bpm it lasts 0.36 s with 0.3 s
                // of loop left, so its final 0.06 s sounds at the start.
                t.add(instruments::bass(kRate, fifth, 0.7f, t.beats(0.4)), b0 + 3.5, 0.45f);
                for (double k : {0.0, 2.0}) t.add(instruments::kick(kRate, 1.f), b0 + k, 0.32f);
                for (double w : {1.0, 3.0}) t.add(instruments::woodblock(kRate, t.vary(1.f), t.rng()), b0 + w, 0.1f);
                for (int e = 0; e < 8; ++e)
                    t.add(instruments::shaker(kRate, t.vary(e % 2 ? 1.f : 0.5f), t.rng()), b0 + e * 0.5, 0.05f);
                break;
            }
            case Feel::Lively: {
                // Same coding as the walking pattern, but climbing through the chord: 55, 59, 62
                // plays as 55, 59, 62, 67, 62, 59, 62, 59.
                const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
                for (int e = 0; e < 8; ++e) {
                    const int i = pattern[e];
                    const int midi = i == 3 ? chord[0] + 12 : chord[static_cast<std::size_t>(i)];
                    t.add(instruments::marimba(kRate, midiToHz(midi), t.vary(e % 2 ? 0.7f : 1.f), t.rng()),
                          b0 + e * 0.5, 0.2f);
                }
                for (double b : {0.0, 1.5, 2.0, 3.5})
                    t.add(instruments::bass(kRate, root, t.vary(1.f), t.beats(0.45)), b0 + b, 0.45f);
                // 2.75 has an exact binary form, so the equality test below reliably picks out the
                // softer pickup kick.
                for (double k : {0.0, 2.0, 2.75})
                    t.add(instruments::kick(kRate, k == 2.75 ? 0.6f : 1.f), b0 + k, 0.32f);
                for (double w : {1.0, 3.0}) t.add(instruments::woodblock(kRate, t.vary(1.f), t.rng()), b0 + w, 0.13f);
                // Sixteenth notes, here with the even steps louder, the reverse of the other two
                // feels.
                for (int e = 0; e < 16; ++e)
                    t.add(instruments::shaker(kRate, t.vary(e % 2 ? 0.45f : 1.f), t.rng()), b0 + e * 0.25, 0.045f);
                break;
            }
        }
    }
}

// The background takes its random values first, so a change to its percussion also shifts the
// loudness of melody notes. Calm songs get the wetter reverb.
Sound render(const Song& s) {
    Track t(s.bpm, s.seed);
    playBackground(t, s);
    playMelody(t, s);
    return t.finish(s.feel == Feel::Calm ? 0.35f : 0.22f);
}

// F major, unhurried: F - Dm - Bb - C twice.
Song menuSong() {
    // Chords are listed low to high but not always from the root: bar 0 is A, C, F, and the bass
    // entry 41 supplies the F below it.
    return {
        "music_menu.wav",
        84,
        Feel::Calm,
        101,
        {{{57, 60, 65},
          {57, 62, 65},
          {58, 62, 65},
          {55, 60, 64},
          {57, 60, 65},
          {57, 62, 65},
          {58, 62, 65},
          {55, 60, 64}}},
        {41, 38, 46, 48, 41, 38, 46, 48},
        {{0, 0, 1, 69},     {0, 1, 1, 72},     {0, 2, 1.5, 77}, {0, 3.5, 0.5, 76}, {1, 0, 1.5, 74}, {1, 1.5, 0.5, 72},
         {1, 2, 2, 69},     {2, 0, 1, 70},     {2, 1, 1, 74},   {2, 2, 1, 77},     {2, 3, 1, 74},   {3, 0, 1.5, 76},
         {3, 1.5, 0.5, 74}, {3, 2, 2, 72},     {4, 0, 1, 69},   {4, 1, 1, 72},     {4, 2, 1, 77},   {4, 3, 1, 79},
         {5, 0, 1.5, 81},   {5, 1.5, 0.5, 79}, {5, 2, 1, 77},   {5, 3, 1, 74},     {6, 0, 1, 74},   {6, 1, 1, 77},
         {6, 2, 1, 74},     {6, 3, 1, 72},     {7, 0, 2, 76},   {7, 2, 1, 74},     {7, 3, 1, 72}}};
}

// C major, a gentle walk: C - G - Am - F twice.
Song hubSong() {
    // 32 beats at 100 bpm make a 19.2 s loop. The walking feel takes its broken chords from these
    // triads, so the order within each triad is heard.
    return {"music_hub.wav",
            100,
            Feel::Walking,
            202,
            {{{55, 60, 64},
              {55, 59, 62},
              {57, 60, 64},
              {57, 60, 65},
              {55, 60, 64},
              {55, 59, 62},
              {57, 60, 64},
              {57, 60, 65}}},
            {48, 43, 45, 41, 48, 43, 45, 41},
            {{0, 0, 0.5, 76},   {0, 0.5, 0.5, 79}, {0, 1, 1, 76},     {0, 2, 1, 72}, {0, 3, 1, 74},   {1, 0, 1.5, 74},
             {1, 1.5, 0.5, 71}, {1, 2, 1, 67},     {1, 3, 1, 71},     {2, 0, 1, 72}, {2, 1, 1, 76},   {2, 2, 1.5, 81},
             {2, 3.5, 0.5, 79}, {3, 0, 1, 77},     {3, 1, 1, 76},     {3, 2, 2, 72}, {4, 0, 0.5, 76}, {4, 0.5, 0.5, 79},
             {4, 1, 1, 84},     {4, 2, 0.5, 83},   {4, 2.5, 0.5, 81}, {4, 3, 1, 79}, {5, 0, 1, 74},   {5, 1, 1, 79},
             {5, 2, 1, 77},     {5, 3, 1, 74},     {6, 0, 1, 76},     {6, 1, 1, 72}, {6, 2, 1, 69},   {6, 3, 1, 72},
             {7, 0, 1, 69},     {7, 1, 1, 72},     {7, 2, 1, 74},     {7, 3, 1, 67}}};
}

// G major, brisk for the woods: G - Em - C - D twice.
Song gatheringSong() {
    // The only Lively song, so the only one whose note lengths are audible; they set how long the
    // electric piano layer is held.
    return {
        "music_gathering.wav",
        108,
        Feel::Lively,
        303,
        {{{55, 59, 62},
          {55, 59, 64},
          {55, 60, 64},
          {54, 57, 62},
          {55, 59, 62},
          {55, 59, 64},
          {55, 60, 64},
          {54, 57, 62}}},
        {43, 40, 36, 38, 43, 40, 36, 38},
        {{0, 0, 0.5, 71}, {0, 0.5, 0.5, 74}, {0, 1, 1, 79},     {0, 2, 0.5, 78},   {0, 2.5, 0.5, 79}, {0, 3, 1, 74},
         {1, 0, 1, 76},   {1, 1, 0.5, 79},   {1, 1.5, 0.5, 76}, {1, 2, 2, 71},     {2, 0, 0.5, 72},   {2, 0.5, 0.5, 76},
         {2, 1, 1, 79},   {2, 2, 1, 81},     {2, 3, 1, 79},     {3, 0, 1.5, 78},   {3, 1.5, 0.5, 76}, {3, 2, 2, 74},
         {4, 0, 0.5, 79}, {4, 0.5, 0.5, 81}, {4, 1, 1, 83},     {4, 2, 0.5, 81},   {4, 2.5, 0.5, 79}, {4, 3, 1, 74},
         {5, 0, 1, 76},   {5, 1, 1, 71},     {5, 2, 0.5, 76},   {5, 2.5, 0.5, 78}, {5, 3, 1, 79},     {6, 0, 1, 76},
         {6, 1, 1, 72},   {6, 2, 1, 76},     {6, 3, 1, 79},     {7, 0, 1, 78},     {7, 1, 1, 81},     {7, 2, 1, 74},
         {7, 3, 1, 69}}};
}

// D major, slow and open for the meadow: D - Bm - G - A, then D - F#m - G - A.
Song meadowSong() {
    // The slowest of the loops, about 25.3 s. Bar 5 departs from bar 1: F#m over bass 42 in place
    // of Bm over 47.
    return {"music_meadow.wav",
            76,
            Feel::Calm,
            404,
            {{{57, 62, 66},
              {59, 62, 66},
              {59, 62, 67},
              {57, 61, 64},
              {57, 62, 66},
              {57, 61, 66},
              {59, 62, 67},
              {57, 61, 64}}},
            {38, 47, 43, 45, 38, 42, 43, 45},
            {{0, 0, 1.5, 74}, {0, 1.5, 0.5, 76}, {0, 2, 2, 78},     {1, 0, 1, 78},     {1, 1, 1, 74}, {1, 2, 2, 71},
             {2, 0, 1, 71},   {2, 1, 1, 74},     {2, 2, 1.5, 79},   {2, 3.5, 0.5, 78}, {3, 0, 2, 76}, {3, 2, 1, 73},
             {3, 3, 1, 69},   {4, 0, 1.5, 74},   {4, 1.5, 0.5, 78}, {4, 2, 2, 81},     {5, 0, 1, 78}, {5, 1, 1, 73},
             {5, 2, 2, 69},   {6, 0, 1, 71},     {6, 1, 1, 74},     {6, 2, 1, 79},     {6, 3, 1, 78}, {7, 0, 2, 76},
             {7, 2, 1, 73},   {7, 3, 1, 69}}};
}

// A minor into C, a quiet stream: Am - F - C - G, then Am - Em - F - G.
Song brookSong() {
    // The loop is 24 s long. Its two halves share only their first chord and that chord's bass
    // note.
    return {"music_brook.wav",
            80,
            Feel::Calm,
            505,
            {{{57, 60, 64},
              {57, 60, 65},
              {55, 60, 64},
              {55, 59, 62},
              {57, 60, 64},
              {55, 59, 64},
              {57, 60, 65},
              {55, 59, 62}}},
            {45, 41, 48, 43, 45, 40, 41, 43},
            {{0, 0, 1, 72},     {0, 1, 1, 76}, {0, 2, 2, 81},   {1, 0, 1.5, 77},   {1, 1.5, 0.5, 76},
             {1, 2, 2, 72},     {2, 0, 1, 76}, {2, 1, 1, 79},   {2, 2, 1, 76},     {2, 3, 1, 72},
             {3, 0, 2, 74},     {3, 2, 2, 71}, {4, 0, 1, 69},   {4, 1, 1, 72},     {4, 2, 1.5, 76},
             {4, 3.5, 0.5, 74}, {5, 0, 2, 71}, {5, 2, 2, 67},   {6, 0, 1, 69},     {6, 1, 1, 72},
             {6, 2, 1, 77},     {6, 3, 1, 76}, {7, 0, 1.5, 74}, {7, 1.5, 0.5, 72}, {7, 2, 2, 71}}};
}

}  // namespace

std::vector<NamedSound> makeMusic() {
    std::vector<NamedSound> out;
    // Each song brings its own seed and gets a fresh Track, so reordering this list changes the
    // order of the output but not the sound of a loop.
    for (const Song& s : {menuSong(), hubSong(), gatheringSong(), meadowSong(), brookSong()})
        out.push_back({s.file, render(s)});
    return out;
}
