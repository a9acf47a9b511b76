#pragma once
// Storage of the tween library: the records the manager keeps in its pools. Game code uses the
// handles in tween.h; this header is what the templates in it need to see.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/inline_function.h"

namespace engine {

// How a tween with more than one loop starts its next loop: again from the start, back and forth,
// or onward from where the last loop ended.
enum class Loop : std::uint8_t { Restart, Yoyo, Incremental };

// Rotation to an angle: the shortest way round, or through the whole difference (720 turns twice).
enum class RotateMode : std::uint8_t { Shortest, Full };

// The animated value: up to four floats (float, vectors, colours) or one double (double, int).
union TweenValue {
    float f[4];
    double d;
    constexpr TweenValue() : f{0.f, 0.f, 0.f, 0.f} {}
};

namespace detail {

// The setter of a tween, called every frame. It takes one float, one double or a whole
// TweenValue (chosen by the value type), so the common one-number tweens hand their value over
// in a register.
class TweenSetter {
public:
    TweenSetter() = default;
    TweenSetter(const TweenSetter&) = delete;
    TweenSetter& operator=(const TweenSetter&) = delete;
    ~TweenSetter() { reset(); }

    // Arg is float, double or TweenValue; fn is called as fn(Handled* target, Arg value).
    template <class Arg, class F>
    void emplace(F&& fn) {
        using Fn = std::decay_t<F>;
        reset();
        if constexpr (sizeof(Fn) <= sizeof(buf_) && alignof(Fn) <= alignof(std::max_align_t)) {
            ::new (static_cast<void*>(buf_)) Fn(std::forward<F>(fn));
            if constexpr (!std::is_trivially_destructible_v<Fn>)
                destroy_ = [](void* b) { std::launder(static_cast<Fn*>(b))->~Fn(); };
            bind<Arg>([](void* b, Handled* t, Arg a) { (*std::launder(static_cast<Fn*>(b)))(t, a); });
        } else {
            ::new (static_cast<void*>(buf_)) Fn*(new Fn(std::forward<F>(fn)));
            destroy_ = [](void* b) { delete *static_cast<Fn**>(b); };
            bind<Arg>([](void* b, Handled* t, Arg a) { (**static_cast<Fn**>(b))(t, a); });
        }
    }
    void operator()(Handled* t, float v) const { call_.f(buffer(), t, v); }
    void operator()(Handled* t, double v) const { call_.d(buffer(), t, v); }
    void operator()(Handled* t, TweenValue v) const { call_.v(buffer(), t, v); }
    void reset() {
        if (destroy_) destroy_(buf_);
        destroy_ = nullptr;
        call_.v = nullptr;
    }

private:
    template <class Arg, class C>
    void bind(C call) {
        if constexpr (std::is_same_v<Arg, float>)
            call_.f = call;
        else if constexpr (std::is_same_v<Arg, double>)
            call_.d = call;
        else
            call_.v = call;
    }
    void* buffer() const { return const_cast<unsigned char*>(buf_); }

    union Call {
        void (*f)(void*, Handled*, float);
        void (*d)(void*, Handled*, double);
        void (*v)(void*, Handled*, TweenValue);
    } call_{};
    void (*destroy_)(void*) = nullptr;
    alignas(std::max_align_t) unsigned char buf_[32];
};

using TweenGetter = InlineFunction<void(Handled* target, TweenValue& value), 32>;
using TweenCallback = InlineFunction<void(), 48>;

enum class TweenKind : std::uint8_t {
    Lerp,   // from the start value to the end value
    Punch,  // out along the strength and back, settling on the start value
    Shake,  // random offsets around the start value, settling on it
    Path,   // along a Catmull-Rom curve through points
    Call,   // no value: a delayed call or a sequence callback
};

enum TweenFlag : std::uint32_t {
    kPlaying = 1 << 0,
    kStarted = 1 << 1,  // start values taken
    kRealTime = 1 << 2,
    kRelative = 1 << 3,
    kDouble = 1 << 4,
    kNested = 1 << 5,  // owned by a sequence
    kHasTarget = 1 << 6,
    kHasUpdate = 1 << 7,
    kWrapAngles = 1 << 8,  // rotation the shortest way
    kSnap = 1 << 9,
    kFadeOut = 1 << 10,
    kFromGiven = 1 << 11,    // the start value was set by the caller
    kKillPending = 1 << 12,  // killed from one of its own callbacks; freed when they return
    kCompletePending = 1 << 13,
    kHasComplete = 1 << 14,
    kTicked = 1 << 15,      // has had a frame
    kOneFloat = 1 << 16,    // a value tween of one float: the per-frame fast path
    kQuiet = 1 << 17,       // a sequence between two changes of its running steps (see SequenceHot)
    kQuietFloat = 1 << 18,  // ... and the one step that runs is a plain float tween
};

// The part both tweens and sequences share, read first in every update.
struct Control {
    std::uint32_t gen = 1;  // bumped when the slot is freed, so old handles read dead
    std::uint32_t flags = 0;
    bool live = false;
    Ease ease = Ease::OutQuad;
    Loop loopType = Loop::Restart;
    TweenKind kind = TweenKind::Lerp;
    std::uint8_t dims = 1;
    std::int32_t loops = 1;  // -1: forever
    std::int32_t loop = 0;   // the loop under way
    HandleRegistry::Id target;
    float delay = 0.f;
};

// What the per-frame loop touches, in two cache lines.
struct alignas(64) TweenHot : Control {
    float invDuration = 0.f;
    float pos = 0.f;       // into the loop under way, negative while the delay runs (tweens outside sequences)
    float duration = 0.f;  // one loop
    TweenValue from;
    // The end value; the strength of a punch or shake. A one-float tween that a sequence runs
    // alone keeps copies of its start value and 1/duration in lanes 1 and 2, beside the setter,
    // so those frames read one cache line of it (SequenceHot).
    TweenValue to;
    TweenSetter setter;
};

// What the common path never reads.
struct ExtraBase {
    TweenCallback onComplete;
    TweenCallback onUpdate;
    TweenCallback onKill;
    HandleRegistry::Id targetObject;  // the object of a component target
    std::uint64_t id = 0;             // 0: none
};

struct TweenCold : ExtraBase {
    TweenGetter getter;
    // Punch: swings and elasticity. Shake: offsets, randomness (degrees) and seed.
    int count = 0;
    float param = 0.f;
    std::uint32_t seed = 0;
    int resolution = 10;
    std::vector<Vec3> path;         // control points, the start point first once started
    std::vector<float> pathLength;  // arc length at each sample, `resolution` samples a segment
};

struct SequenceStep {
    enum Op : std::uint8_t { Append, Join, Insert, Interval, Prepend };
    float start = 0.f;
    float span = 0.f;
    TweenHot* hot = nullptr;         // the tween's record, set when the sequence starts
    std::uint32_t child = kNoChild;  // its slot; none for intervals
    Op op = Append;
    std::uint8_t mark = 0;  // reached its far end in the pass under way (intervals always)
    float param = 0.f;      // insert time or interval length
    static constexpr std::uint32_t kNoChild = 0xffffffffu;
};

struct alignas(64) SequenceHot : Control {
    // With kQuiet, until the timeline reaches `quietUntil` only the tween `sole` runs (or none),
    // from `soleStart` seconds into the timeline. With kQuietFloat that tween is a plain float
    // one, its easing copied here and its ends and speed beside its setter (TweenHot::to): the
    // frames in between read this cache line and that one, nothing else.
    float quietUntil = 0.f;
    double phase = 0.0;     // time into the loop under way, negative while the delay runs
    float soleStart = 0.f;  // its step's start plus its delay
    Ease soleEase = Ease::Linear;
    TweenHot* sole = nullptr;
    bool backward = false;       // a yoyo loop that plays the timeline from its end
    bool sorted = true;          // steps start in the order they were added: a forward pass stops early
    std::uint16_t cursor = 0;    // steps before it have all ended in this forward pass
    std::int16_t soleStep = -1;  // the index of `sole`'s step
    double length = 0.0;         // one loop
    std::vector<SequenceStep> steps;
};

struct SequenceCold : ExtraBase {};

// How each value type travels in a TweenValue.
template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static constexpr int dims = 1;
    static constexpr bool isDouble = false;
    using Arg = float;  // what the setter takes
    static float fromArg(float a) { return a; }
    static TweenValue pack(float v) {
        TweenValue t;
        t.f[0] = v;
        return t;
    }
    static float unpack(const TweenValue& t) { return t.f[0]; }
};
template <>
struct TweenTraits<double> {
    static constexpr int dims = 1;
    static constexpr bool isDouble = true;
    using Arg = double;
    static double fromArg(double a) { return a; }
    static TweenValue pack(double v) {
        TweenValue t;
        t.d = v;
        return t;
    }
    static double unpack(const TweenValue& t) { return t.d; }
};
template <>
struct TweenTraits<int> {
    static constexpr int dims = 1;
    static constexpr bool isDouble = true;
    using Arg = double;
    static int fromArg(double a) { return static_cast<int>(std::lround(a)); }
    static TweenValue pack(int v) {
        TweenValue t;
        t.d = v;
        return t;
    }
    static int unpack(const TweenValue& t) { return static_cast<int>(std::lround(t.d)); }
};
template <>
struct TweenTraits<Vec2> {
    static constexpr int dims = 2;
    static constexpr bool isDouble = false;
    using Arg = TweenValue;
    static Vec2 fromArg(TweenValue a) { return unpack(a); }
    static TweenValue pack(Vec2 v) {
        TweenValue t;
        t.f[0] = v.x;
        t.f[1] = v.y;
        return t;
    }
    static Vec2 unpack(const TweenValue& t) { return {t.f[0], t.f[1]}; }
};
template <>
struct TweenTraits<Vec3> {
    static constexpr int dims = 3;
    static constexpr bool isDouble = false;
    using Arg = TweenValue;
    static Vec3 fromArg(TweenValue a) { return unpack(a); }
    static TweenValue pack(Vec3 v) {
        TweenValue t;
        t.f[0] = v.x;
        t.f[1] = v.y;
        t.f[2] = v.z;
        return t;
    }
    static Vec3 unpack(const TweenValue& t) { return {t.f[0], t.f[1], t.f[2]}; }
};
template <>
struct TweenTraits<Color> {
    static constexpr int dims = 4;
    static constexpr bool isDouble = false;
    using Arg = TweenValue;
    static Color fromArg(TweenValue a) { return unpack(a); }
    static TweenValue pack(Color v) {
        TweenValue t;
        t.f[0] = v.r;
        t.f[1] = v.g;
        t.f[2] = v.b;
        t.f[3] = v.a;
        return t;
    }
    static Color unpack(const TweenValue& t) { return {t.f[0], t.f[1], t.f[2], t.f[3]}; }
};

}  // namespace detail
}  // namespace engine
