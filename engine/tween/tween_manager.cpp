/*
 * Advances a list of top-level tweens and sequences each frame and closes the gaps as entries end.
 * Records sit in two pools and are looked up by slot and generation, so releasing a slot makes its
 * handles and list entries stale at once. A frame takes a short path when the flags show a plain
 * running record; the full path handles starts, loop ends and finishes. A sequence takes its
 * tweens over from the list and evaluates them from its own clock. A record killed during its own
 * step is only flagged, and ends once the running callback has returned.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_shapes.h"

namespace engine {

using namespace detail;

// A new field that breaks this size belongs in the cold record, which the short frame paths do not
// read. The prefetch in update() also counts on the setter lying 64 bytes into the hot record.
static_assert(sizeof(TweenHot) == 128, "the per-frame part of a tween keeps to two cache lines");
static_assert(sizeof(SequenceHot) == 128, "a sequence keeps to two cache lines");

namespace {

// Only the hash of a name is stored and compared, so two names with the same hash would be killed
// together by killById.
std::uint64_t hashId(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char ch : s) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    // New records carry id 0, so a name hashing to 0 would otherwise match every tween that was
    // never named.
    return h ? h : 1;  // 0 means no id
}

// Durations come as floats and add up in doubles: times closer than this count as the same
// moment, so steps of 0.3 + 0.3 + 0.4 s end on the frame at 1 s.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kTimeEpsilonF = 1e-6f;
// Loop ends one frame may step through (the long-frame skip leaves at most three).
constexpr int kMaxLoopEndsPerFrame = 8;

// Wraps from the largest value to 1, never to 0, which is the generation a default-made handle
// carries.
std::uint32_t nextGen(std::uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

// The two curves nearly every tween of the game uses skip the call.
inline float ease(Ease e, float u) {
    // Halfway through, u = 0.5 gives 0.5 * 1.5 = 0.75; both ends map exactly to 0 and 1.
    if (e == Ease::OutQuad) return u * (2.f - u);
    if (e == Ease::Linear) return u;
    return evaluateEase(e, u);
}

// Callers that pass a target's id take a null result to mean that the target has been destroyed.
Handled* resolve(HandleRegistry& reg, HandleRegistry::Id id) { return static_cast<Handled*>(reg.resolve(id)); }

void setDuration(TweenHot& r, float duration) {
    // Written as a negated comparison so that NaN, which fails every comparison, is caught along
    // with negative values; isfinite catches infinity.
    if (!(duration >= 0.f) || !std::isfinite(duration)) {
        logWarning("Tween duration ", duration, " is not valid; using 0");
        duration = 0.f;
    }
    // A loop end is found within kTimeEpsilonF of the duration, so a shorter tween could never
    // leave its loop: it has no length.
    if (duration <= kTimeEpsilonF) duration = 0.f;
    r.duration = duration;
    // Stored so that a frame multiplies instead of dividing: 0.5 s gives 2. A zero length gets 0
    // rather than infinity, and the code that turns time into a fraction tests for that length
    // first.
    r.invDuration = duration > 0.f ? 1.f / duration : 0.f;
}

// Resets what tweens and sequences have in common, since a slot still holds values from its last
// use. The generation is left alone: it was already moved on when the slot was released, and
// handles are compared against it.
void resetControl(Control& r, std::uint32_t flags) {
    r.live = true;
    r.loopType = Loop::Restart;
    r.flags = flags;
    r.loops = 1;
    r.loop = 0;
    r.target = {};
    r.delay = 0.f;
}

}  // namespace

// ---- pools ----

template <class Hot, class Cold>
void TweenManager::Pool<Hot, Cold>::reserve(int count) {
    // Capacity can be lowered, but not below what is alive now. Slots are never given back; they
    // grow by whole chunks, so a capacity of 200 makes 256 slots while the warning in acquire()
    // still comes at 200.
    capacity = std::max(count, live);
    while (slots < static_cast<std::uint32_t>(capacity)) {
        hot.push_back(std::make_unique<Hot[]>(kChunkSize));
        cold.push_back(std::make_unique<Cold[]>(kChunkSize));
        // Room for eight steps up front, kept across reuse because releasing a sequence only
        // clears the vector; a sequence of up to eight steps then allocates nothing for them.
        if constexpr (std::is_same_v<Hot, SequenceHot>)
            for (std::uint32_t k = 0; k < kChunkSize; ++k) hot.back()[k].steps.reserve(8);
        const std::uint32_t base = slots;
        slots += kChunkSize;
        // With room for every slot, returning one to the free list never allocates.
        freeSlots.reserve(slots);
        for (std::uint32_t k = kChunkSize; k-- > 0;) freeSlots.push_back(base + k);  // low slots first
    }
}

template <class Hot, class Cold>
std::uint32_t TweenManager::Pool<Hot, Cold>::acquire(const char* what) {
    // Doubles a full pool, so 200 becomes 400. Slots are never fewer than the capacity, so after
    // this check at least one is free and back() is valid. The slot still holds old field values,
    // which the caller must reset.
    if (live >= capacity) {
        const int grown = std::max(capacity * 2, 1);
        logWarning("More than ", capacity, " ", what, " alive at once: capacity raised to ", grown,
                   " (tweens().setCapacity sets it ahead)");
        reserve(grown);
    }
    const std::uint32_t i = freeSlots.back();
    freeSlots.pop_back();
    ++live;
    return i;
}

TweenManager::TweenManager() : registry_(&HandleRegistry::get()) {
    setCapacity(kDefaultTweenCapacity, kDefaultSequenceCapacity);
}

TweenManager::~TweenManager() = default;

void TweenManager::setCapacity(int tweens, int sequences) {
    if (tweens < 1 || sequences < 1) {
        logWarning("Tween capacity of ", tweens, " tweens and ", sequences,
                   " sequences is not valid; using at least 1");
        tweens = std::max(tweens, 1);
        sequences = std::max(sequences, 1);
    }
    tweens_.reserve(tweens);
    sequences_.reserve(sequences);
    // Only a head start: entries of ended tweens stay listed until the next update, so the list
    // can outgrow this and reallocate. Loops over it therefore copy an entry before running
    // anything that may add one.
    active_.reserve(static_cast<std::size_t>(tweens_.capacity + sequences_.capacity));
}

TweenManager& tweens() { return TweenManager::of(App::get()); }

// ---- creation ----

TweenManager::Created TweenManager::createTween(TweenKind kind, float duration, int dims, bool isDouble) {
    // Every tween starts out as a top-level entry of the active list, even one about to join a
    // sequence; its entry is dropped at the next update once it is marked nested. The returned
    // references stay valid while the pool grows, because chunks do not move. The caller still has
    // to set the end value, the setter and the getter.
    const std::uint32_t i = tweens_.acquire("tweens");
    TweenHot& r = tweens_.h(i);
    TweenCold& c = tweens_.c(i);
    std::uint32_t flags = kPlaying;
    // kOneFloat marks a plain interpolation of a single float, the one case the short path of
    // stepTween() handles. Doubles and the punch, shake and path kinds never get it.
    if (isDouble)
        flags |= kDouble;
    else if (kind == TweenKind::Lerp && dims == 1)
        flags |= kOneFloat;
    resetControl(r, flags);
    r.ease = defaultEase_;
    r.kind = kind;
    r.dims = static_cast<std::uint8_t>(dims);
    setDuration(r, duration);
    r.pos = 0.f;
    r.from = {};
    r.to = {};
    c.targetObject = {};
    c.id = 0;
    c.count = 0;
    c.param = 0.f;
    c.seed = 0;
    c.resolution = 10;
    active_.push_back({i, r.gen, &r});
    return {Tween(handleId(), i, r.gen), r, c};
}

void TweenManager::bind(Created& c, Handled& target, Object& owner) {
    // Two ids are kept: the target itself, whose death ends the tween, and the object that owns
    // it, so that killing by object also finds tweens bound to its components.
    c.hot.target = target.handleId();
    c.hot.flags |= kHasTarget;
    c.cold.targetObject = owner.handleId();
}

// Fields that depend on the steps, such as the cursor and the sorted flag, are not set here;
// layoutSequence() fills them when the sequence starts.
Sequence TweenManager::makeSequence() {
    const std::uint32_t i = sequences_.acquire("sequences");
    SequenceHot& s = sequences_.h(i);
    SequenceCold& c = sequences_.c(i);
    resetControl(s, kPlaying);
    s.ease = Ease::Linear;
    s.kind = TweenKind::Lerp;
    s.length = 0.0;
    s.phase = 0.0;
    s.backward = false;
    s.steps.clear();
    c.targetObject = {};
    c.id = 0;
    // The top bit of the slot tells the two pools apart, so tweens and sequences share one list
    // and are stepped in the order they were created.
    active_.push_back({i | kSequenceBit, s.gen, &s});
    return Sequence(handleId(), i, s.gen);
}

Sequence TweenManager::sequence() { return makeSequence(); }
Sequence TweenManager::sequence(Object& target) { return makeSequence().target(target); }
Sequence TweenManager::sequence(Component& target) { return makeSequence().target(target); }

// ---- the frame ----

void TweenManager::afterRoutines(App& app) { update(app.time().deltaTime, app.time().unscaledDeltaTime); }

void TweenManager::update(float dt, float realDt) {
    // A nested pass would compact the list that the outer pass is walking and overwrite current_.
    if (updating_) {
        logWarning("Tweens: update called from inside a tween callback; ignored");
        return;
    }
    updating_ = true;
    // The count is fixed before the loop, so entries that callbacks append lie beyond it. Entries
    // to keep slide down to index w, which never passes k, so nothing unread is overwritten.
    const std::size_t n = active_.size();
    constexpr std::size_t kAhead = 6;
    std::size_t w = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Entry e = active_[k];
        // Tells killEntry() which record is being stepped, so that a kill of it is put off while a
        // kill of any other record is carried out at once.
        current_ = e;
        bool keep;
        // The pointer to the running tween may be out of date here, but its address is only used
        // as a prefetch hint and nothing is read through it.
        if (e.slot & kSequenceBit) {
            // A sequence's running tween is a pointer away from it: ask a few sequences ahead for
            // the cache line of that tween's setter.
            if (k + kAhead < n && (active_[k + kAhead].slot & kSequenceBit))
                if (const TweenHot* c = static_cast<const SequenceHot*>(active_[k + kAhead].record)->sole)
                    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
            keep = stepSequence(*static_cast<SequenceHot*>(e.record), e.slot & ~kSequenceBit, e.gen, dt, realDt);
        } else {
            keep = stepTween(*static_cast<TweenHot*>(e.record), e.slot, e.gen, dt, realDt);
        }
        if (keep) active_[w++] = e;
    }
    updating_ = false;
    // Tweens made by callbacks during the pass start next frame.
    for (std::size_t k = n; k < active_.size(); ++k) active_[w++] = active_[k];
    active_.resize(w);
}

inline bool TweenManager::stepTween(TweenHot& r, std::uint32_t i, std::uint32_t gen, float dt, float realDt) {
    // The slot was released since the entry was listed, and perhaps reused by a newer tween with
    // an entry of its own. Reading the record is still valid because chunks stay allocated.
    if (r.gen != gen) return false;
    // Most frames of most tweens: one number, running, inside a loop. Everything else, and the
    // frame a loop ends, takes the full path below.
    constexpr std::uint32_t kTest = kOneFloat | kPlaying | kStarted | kNested | kHasUpdate | kKillPending;
    // Equality with the masked flags checks both ways: the three wanted bits are set, and nested,
    // has-update and kill-pending are clear. A target that no longer resolves also falls through,
    // and the full path ends the tween.
    if ((r.flags & kTest) == (kOneFloat | kPlaying | kStarted)) {
        Handled* target = nullptr;
        if (!(r.flags & kHasTarget) || (target = resolve(*registry_, r.target))) {
            // The new position is stored only once it is known to lie inside the loop. Otherwise
            // r.pos is untouched and the full path adds the frame time itself, so no time is
            // counted twice.
            const float pos = r.pos + ((r.flags & kRealTime) ? realDt : dt);
            if (pos < r.duration - kTimeEpsilonF) {
                r.pos = pos;
                float u = pos * r.invDuration;
                if (r.loopType == Loop::Yoyo && (r.loop & 1)) u = 1.f - u;
                const float e = ease(r.ease, u);
                float x = r.from.f[0] * (1.f - e) + r.to.f[0] * e;
                // Each finished loop moves the range on by its own length: going from 2 to 5 in
                // loop 2 adds 6, so that loop runs from 8 to 11.
                if (r.loopType == Loop::Incremental) x += (r.to.f[0] - r.from.f[0]) * static_cast<float>(r.loop);
                r.setter(target, x);
                // The setter is the caller's code and may have killed this very tween, which only
                // sets the flag while the tween is current.
                if (!(r.flags & kKillPending)) return true;
                finishTween(i, killEnding((r.flags & kCompletePending) != 0));
                return false;
            }
        }
    }
    return stepTweenFully(r, i, dt, realDt);
}

bool TweenManager::stepTweenFully(TweenHot& r, std::uint32_t i, float dt, float realDt) {
    // A sequence owns it now, so its list entry is dropped without releasing the record.
    if (r.flags & kNested) return false;
    if (!(r.flags & kPlaying)) return true;
    Handled* target = nullptr;
    if (r.flags & kHasTarget) {
        target = resolve(*registry_, r.target);
        if (!target) {
            finishTween(i, Ending::TargetGone);
            return false;
        }
    }
    // The position starts at minus the delay. With a delay of 0.5 s and frames of 0.2 s it goes
    // -0.3, -0.1, 0.1, and the 0.1 s past the delay already counts as playing time.
    r.pos += (r.flags & kRealTime) ? realDt : dt;
    if (!(r.flags & kStarted)) {
        // Marks that it has had a frame of its own, even if still in its delay; addStep() refuses
        // such a tween.
        r.flags |= kTicked;
        if (r.pos < 0.f) return true;  // in its delay
        startTween(r, tweens_.c(i), target);
    }
    const bool done = r.pos >= r.duration - kTimeEpsilonF && endOfLoop(r);
    // The getter called by startTween() may have killed the tween, in which case no value is
    // written. At the end u is exactly 1, so the last write does not depend on rounding in the
    // position.
    if (r.kind != TweenKind::Call && !(r.flags & kKillPending)) {
        const float u = done || r.duration <= 0.f ? 1.f : std::min(r.pos * r.invDuration, 1.f);
        writeValue(r, i, target, r.loop, u);
        if (r.flags & kHasUpdate) runUpdate(i);
    }
    // Tested before `done`: a plain kill from a callback in the last frame ends it as killed, so
    // onKill runs and onComplete does not.
    if (r.flags & kKillPending) {
        finishTween(i, killEnding((r.flags & kCompletePending) != 0));
        return false;
    }
    if (done) {
        finishTween(i, Ending::ReachedEnd);
        return false;
    }
    return true;
}

bool TweenManager::endOfLoop(TweenHot& r) {
    // Without a length the last loop is reached at once. Setting the loop index to the last one
    // matters for yoyo: with two loops the final write is for loop 1, which ends on the start
    // value.
    if (r.duration <= 0.f) {
        if (r.loops < 0) return false;  // stays at its end for ever
        r.loop = std::max(r.loops - 1, 0);
        return true;
    }
    // A frame longer than several loops drops the whole ones in between.
    if (r.pos >= 3.f * r.duration) {
        // Leaves about two loops for the stepping below. With a duration of 0.5 and a position of
        // 5.2, 10 - 2 = 8 loops are dropped, leaving 1.2; two more steps leave 0.2, ten loops in
        // all. With a finite count the skip stops short of the last loop, so the end is still
        // found by the loop below.
        std::int64_t skip = static_cast<std::int64_t>(r.pos * r.invDuration) - 2;
        if (r.loops >= 0) skip = std::min<std::int64_t>(skip, r.loops - 2 - r.loop);
        if (skip > 0) {
            r.pos -= static_cast<float>(skip) * r.duration;
            r.loop += static_cast<std::int32_t>(skip);
        }
    }
    // After the skip a frame ends at most three loops; the cap holds whatever the rounding.
    for (int steps = 0; r.pos >= r.duration - kTimeEpsilonF; ++steps) {
        if (r.loops >= 0 && r.loop >= r.loops - 1) {
            r.pos = r.duration;
            return true;
        }
        if (steps == kMaxLoopEndsPerFrame) {
            r.pos = 0.f;
            break;
        }
        // A loop also ends when the position is a hair below the duration, so the difference can
        // be slightly negative.
        r.pos = std::max(0.f, r.pos - r.duration);
        ++r.loop;
    }
    return false;
}

void TweenManager::runUpdate(std::uint32_t i) {
    TweenCold& c = tweens_.c(i);
    if (c.onUpdate) c.onUpdate();
}

// Runs once per tween, when its delay is over or when it is completed early. The start value is
// read here and not at creation, so it includes whatever moved the value in between. Running it
// twice would add a relative start twice; callers test kStarted first.
void TweenManager::startTween(TweenHot& r, TweenCold& c, Handled* target) {
    r.flags |= kStarted;
    if (r.kind == TweenKind::Call) return;
    if (!(r.flags & kFromGiven) && c.getter) c.getter(target, r.from);
    switch (r.kind) {
        case TweenKind::Lerp:
            if (r.flags & kDouble) {
                if (r.flags & kRelative) r.to.d += r.from.d;
            } else if (r.flags & kRelative) {
                for (int k = 0; k < 4; ++k) r.to.f[k] += r.from.f[k];
            } else if (r.flags & kWrapAngles) {
                // Turns the target angle into the nearest equivalent one: from 350 to 10 becomes
                // 350 to 370, so plain interpolation turns 20 degrees forward. Relative tweens
                // skip this, as their difference is already given.
                for (int k = 0; k < r.dims; ++k) r.to.f[k] = r.from.f[k] + math::deltaAngle(r.from.f[k], r.to.f[k]);
            }
            break;
        // Relative points are shifted before the start is inserted in front; the other way round
        // the start would be added to itself. A start of (1, 0, 0) and a relative point (2, 0, 0)
        // give a path from (1, 0, 0) to (3, 0, 0). The length table needs the finished list, so it
        // is built last.
        case TweenKind::Path: {
            Vec3 start{r.from.f[0], r.from.f[1], r.from.f[2]};
            if (r.flags & kRelative)
                for (Vec3& p : c.path) p += start;
            c.path.insert(c.path.begin(), start);
            buildPathTable(c.path, c.resolution, c.pathLength);
            break;
        }
        case TweenKind::Punch:
        case TweenKind::Shake:
        case TweenKind::Call:
            break;  // `to` holds the strength
    }
}

// Writes the value at fraction u of loop `loop`.
inline void TweenManager::writeValue(TweenHot& r, std::uint32_t i, Handled* target, std::int32_t loop, float u) {
    // The reversal comes before the easing, so a backward loop retraces the same curve instead of
    // easing afresh from the other end.
    if (r.loopType == Loop::Yoyo && (loop & 1)) u = 1.f - u;
    const float e = ease(r.ease, u);
    TweenValue v;
    // The setter was stored for one argument type: double, float or a whole TweenValue. Each
    // branch here must call it with the type that matches the tween's flags and dims.
    if (r.kind != TweenKind::Lerp) {
        shapeValue(r, i, u, e, v);
    } else if (r.flags & kDouble) {
        // Weighted, not from + change * e, so that e = 1 gives the end value to the bit.
        double x = r.from.d * (1.0 - e) + r.to.d * e;
        if (r.loopType == Loop::Incremental) x += (r.to.d - r.from.d) * loop;
        r.setter(target, x);
        return;
    } else if (r.dims == 1) {
        float x = r.from.f[0] * (1.f - e) + r.to.f[0] * e;
        if (r.loopType == Loop::Incremental) x += (r.to.f[0] - r.from.f[0]) * static_cast<float>(loop);
        r.setter(target, x);
        return;
    } else {
        const float w = 1.f - e;
        for (int j = 0; j < 4; ++j) v.f[j] = r.from.f[j] * w + r.to.f[j] * e;
        if (r.loopType == Loop::Incremental && loop > 0)
            for (int j = 0; j < 4; ++j) v.f[j] += (r.to.f[j] - r.from.f[j]) * static_cast<float>(loop);
    }
    r.setter(target, v);
}

void TweenManager::shapeValue(const TweenHot& r, std::uint32_t i, float u, float e, TweenValue& v) {
    const TweenCold& c = tweens_.c(i);
    switch (r.kind) {
        case TweenKind::Punch: {
            // The raw fraction u decides the end and the eased e shapes the motion. At the end the
            // offset is exactly 0, so the value settles on its start whatever the curve returns.
            const float s = u >= 1.f ? 0.f : punchShape(e, c.count, c.param);
            for (int j = 0; j < 4; ++j) v.f[j] = r.from.f[j] + r.to.f[j] * s;
            break;
        }
        case TweenKind::Shake: {
            const Vec3 o = u >= 1.f ? Vec3{}
                                    : shakeOffset(e, {r.to.f[0], r.to.f[1], r.to.f[2]}, c.count, c.param, c.seed,
                                                  (r.flags & kFadeOut) != 0);
            v = r.from;
            v.f[0] += o.x;
            v.f[1] += o.y;
            v.f[2] += o.z;
            // Rounding stops at the end, so an object that started at 1.3 settles back on 1.3 and
            // not on 1.
            if ((r.flags & kSnap) && u < 1.f)
                for (int j = 0; j < 3; ++j) v.f[j] = std::round(v.f[j]);
            break;
        }
        case TweenKind::Path: {
            const Vec3 p = pathPoint(c.path, c.resolution, c.pathLength, e);
            v.f[0] = p.x;
            v.f[1] = p.y;
            v.f[2] = p.z;
            break;
        }
        case TweenKind::Lerp:
        case TweenKind::Call:
            break;
    }
}

// A tween inside a sequence, brought to `t` seconds past its delay (loops included).
inline void TweenManager::evalAt(TweenHot& r, std::uint32_t i, Handled* target, double t, bool callbacks) {
    // Works out loop and fraction from the absolute time and keeps no running position, so a
    // sequence can play a child forwards, backwards or jump it. With a duration of 0.3 and three
    // loops, t = 0.7 is loop 2 at a third of its length; from 0.9 on it is loop 2 at its end. The
    // loop count must be positive here, which childSpan() sees to at layout.
    std::int32_t loop = 0;
    float u;
    if (r.duration <= 0.f) {
        loop = r.loops - 1;
        u = 1.f;
    } else if (r.loops == 1) {
        u = std::clamp(static_cast<float>(t) * r.invDuration, 0.f, 1.f);
    } else if (t >= static_cast<double>(r.duration) * r.loops - kTimeEpsilon) {
        loop = r.loops - 1;
        u = 1.f;
    } else {
        loop = static_cast<std::int32_t>(std::floor((t + kTimeEpsilon) / r.duration));
        u = std::clamp(static_cast<float>(t - static_cast<double>(loop) * r.duration) * r.invDuration, 0.f, 1.f);
    }
    writeValue(r, i, target, loop, u);
    if (callbacks && (r.flags & kHasUpdate)) runUpdate(i);
}

// ---- sequences ----

double TweenManager::childSpan(std::uint32_t child) {
    TweenHot& c = tweens_.h(child);
    // An endless child would give a negative span, and nothing could be placed after it.
    if (c.loops < 0) {
        logWarning("A tween inside a sequence cannot loop forever; it plays once");
        c.loops = 1;
    }
    // A delay of 0.1 and two loops of 0.3 take 0.7 s of the timeline.
    return static_cast<double>(c.delay) + static_cast<double>(c.duration) * c.loops;
}

void TweenManager::layoutSequence(SequenceHot& s) {
    // Places steps in the order they were added. Appending 0.3, joining 0.5 and appending 0.2
    // gives starts 0, 0 and 0.5 and a length of 0.7; prepending 0.1 then moves them to 0.1, 0.1
    // and 0.6 with a length of 0.8. It may run more than once before the start, as duration()
    // calls it too, and the starts of children are worked out afresh each time.
    double total = 0.0;
    double last = 0.0;  // start of the tween added last, where a join goes
    for (std::size_t k = 0; k < s.steps.size(); ++k) {
        SequenceStep& st = s.steps[k];
        // The pointer can be kept for the life of the sequence: pool chunks never move, and a
        // child is released only with its sequence.
        st.hot = st.child != SequenceStep::kNoChild ? &tweens_.h(st.child) : nullptr;
        // Callbacks do not move `last`, so a join after an appended callback still lines up with
        // the tween before it.
        const bool isTween = st.hot && st.hot->kind != TweenKind::Call;
        double start = st.start;
        switch (st.op) {
            case SequenceStep::Append:
                st.span = static_cast<float>(childSpan(st.child));
                start = total;
                total += st.span;
                if (isTween) last = start;
                break;
            case SequenceStep::Join:
                st.span = static_cast<float>(childSpan(st.child));
                start = last;
                total = std::max(total, start + st.span);
                break;
            case SequenceStep::Insert:
                st.span = static_cast<float>(childSpan(st.child));
                start = std::max(0.f, st.param);
                total = std::max(total, start + st.span);
                if (isTween) last = start;
                break;
            case SequenceStep::Interval:
                total += std::max(0.f, st.param);
                break;
            case SequenceStep::Prepend: {
                const float d = std::max(0.f, st.param);
                // Only steps added before this one are shifted; a later insert keeps its absolute
                // time.
                for (std::size_t j = 0; j < k; ++j) s.steps[j].start += d;
                total += d;
                last += d;
                break;
            }
        }
        st.start = static_cast<float>(start);
    }
    s.length = total;
    // Sorted means that no child step starts before the one listed ahead of it. moveSequence() may
    // then stop at the first step that lies in the future, which an insert at an earlier time
    // rules out.
    s.sorted = true;
    float prev = 0.f;
    for (const SequenceStep& st : s.steps) {
        if (!st.hot) continue;
        if (st.start < prev) s.sorted = false;
        prev = st.start;
    }
    clearMarks(s);
}

void TweenManager::clearMarks(SequenceHot& s) {
    // A mark means the step needs nothing more in the current direction. Intervals have no child
    // and are marked from the outset. The quiet state goes too, since it describes a stretch of
    // the pass just ended.
    for (SequenceStep& st : s.steps) st.mark = st.hot ? 0 : 1;
    s.cursor = 0;
    s.flags &= ~(kQuiet | kQuietFloat);
}

// The result only says whether the sequence may go on: false means that a callback or setter has
// asked for its end, and the caller must stop stepping.
inline bool TweenManager::evalStep(SequenceHot& s, SequenceStep& step, double local, bool forward, bool callbacks) {
    TweenHot& c = *step.hot;
    if (c.kind == TweenKind::Call) {
        if (forward && callbacks) {
            TweenCold& cc = tweens_.c(step.child);
            if (cc.onComplete) cc.onComplete();
        }
        return !(s.flags & kKillPending);
    }
    Handled* target = nullptr;
    if (c.flags & kHasTarget) {
        target = resolve(*registry_, c.target);
        if (!target) return true;  // its object is gone: the step is skipped, the sequence goes on
    }
    double lt = local - c.delay;
    // Before its delay is over, a child that has not started is left alone so its start value is
    // not read too early. One that has started, as when going backwards, is held at its start
    // value.
    if (lt < 0.0) {
        if (!(c.flags & kStarted)) return true;
        lt = 0.0;
    }
    // Started only when the playhead gets here, so a step that follows another on the same
    // property starts from where that one left it.
    if (!(c.flags & kStarted)) startTween(c, tweens_.c(step.child), target);
    evalAt(c, step.child, target, lt, callbacks);
    // moveSequence() sets the mark just before the call in which a step reaches its end and skips
    // marked steps afterwards, so the child's onComplete runs once per forward pass.
    if (forward && callbacks && step.mark && (c.flags & kHasComplete)) {
        TweenCold& cc = tweens_.c(step.child);
        if (cc.onComplete) cc.onComplete();
    }
    return !(s.flags & kKillPending);
}

bool TweenManager::moveSequence(SequenceHot& s, double to) {
    // Keeping a raw pointer across callbacks works because addStep() refuses new steps once the
    // sequence has started, so the array cannot move.
    SequenceStep* const steps = s.steps.data();
    const std::size_t n = s.steps.size();
    if (!s.backward) {
        const double reach = to + kTimeEpsilon;
        // Notes when the set of running steps next changes, for the frames in between.
        int running = 0;
        std::size_t sole = 0;
        double until = s.length;
        for (std::size_t k = s.cursor; k < n; ++k) {
            SequenceStep& st = steps[k];
            if (st.mark) {
                // The cursor passes only an unbroken run of finished steps at the front. A
                // finished step behind a running one is skipped by its mark instead.
                if (k == s.cursor) ++s.cursor;
                continue;
            }
            if (st.start > reach) {
                until = std::min(until, static_cast<double>(st.start));
                if (s.sorted) break;
                continue;
            }
            double local = std::max(0.0, to - st.start);
            // Snaps to the full span, so a step that the frame overshoots still gets its exact end
            // value.
            if (local >= st.span - kTimeEpsilon) {
                local = st.span;
                st.mark = 1;
                if (k == s.cursor) ++s.cursor;
            } else {
                ++running;
                sole = k;
                until = std::min(until, static_cast<double>(st.start) + st.span);
            }
            if (!evalStep(s, st, local, true, true)) return false;
        }
        s.flags &= ~(kQuiet | kQuietFloat);
        // With at most one step running, nothing starts or ends before `until`, so frames up to
        // then can skip this scan. If steps end at 0.3 and the next starts at 1.0, at 0.5 nothing
        // runs and frames only move the clock until just before 1.0. The step limit keeps the
        // index within 16 bits.
        if (running <= 1 && n < 0x7fff) {
            s.flags |= kQuiet;
            s.quietUntil = static_cast<float>(until - kTimeEpsilon);
            s.soleStep = running ? static_cast<std::int16_t>(sole) : -1;
            s.sole = running ? steps[sole].hot : nullptr;
            if (TweenHot* c = s.sole) {
                s.soleStart = steps[sole].start + c->delay;
                constexpr std::uint32_t kTest = kOneFloat | kStarted | kHasTarget | kHasUpdate;
                // The quiet float path passes no target, runs no onUpdate and works out no loops,
                // so a child needing any of these is left to evalStep().
                if ((c->flags & kTest) == (kOneFloat | kStarted) && c->loops == 1 && c->kind == TweenKind::Lerp) {
                    s.flags |= kQuietFloat;
                    // Copies beside the setter: the quiet frames read one cache line of the tween.
                    c->to.f[1] = c->from.f[0];
                    c->to.f[2] = c->invDuration;
                    s.soleEase = c->ease;
                }
            }
        }
    } else {
        // Backwards in reverse order, so the earliest step has the last word on a shared value.
        for (std::size_t k = n; k-- > 0;) {
            SequenceStep& st = steps[k];
            // Skips steps that end before the playhead, which the backward pass has not reached
            // yet. With steps at 0 to 0.3 and 0.3 to 0.7, moving back to 0.5 touches only the
            // second; moving on to 0.2 puts the second at its start, marks it, and brings the
            // first to 0.2.
            if (st.mark || st.start + st.span < to - kTimeEpsilon) continue;
            double local = std::min(static_cast<double>(st.span), to - st.start);
            if (local <= kTimeEpsilon) {
                local = 0.0;
                st.mark = 1;
            }
            if (!evalStep(s, st, local, false, true)) return false;
        }
    }
    return true;
}

void TweenManager::rewindSequence(SequenceHot& s) {
    // Puts started steps back to their start values before the next loop, last step first, so a
    // property that several steps share ends on the start of the earliest. No callbacks run, and
    // clearing the marks lets them run again in the next loop.
    for (std::size_t k = s.steps.size(); k-- > 0;) {
        SequenceStep& st = s.steps[k];
        if (st.hot && (st.hot->flags & kStarted)) evalStep(s, st, 0.0, false, false);
    }
    clearMarks(s);
}

void TweenManager::jumpSequenceToEnd(SequenceHot& s) {
    // A sequence completed before it has started has no spans or child pointers yet, and the steps
    // below need both.
    if (!(s.flags & kStarted)) {
        layoutSequence(s);
        s.flags |= kStarted;
    }
    // The evalStep() results are ignored on purpose: finishSequence() has already set the
    // kill-pending flag, so they read false. Children jump to their ends without callbacks, and
    // callback steps are not run.
    for (SequenceStep& st : s.steps)
        if (st.hot) evalStep(s, st, st.span, true, false);
    // An even number of yoyo loops ends where it began.
    if (s.loopType == Loop::Yoyo && s.loops % 2 == 0)
        for (std::size_t k = s.steps.size(); k-- > 0;)
            if (s.steps[k].hot) evalStep(s, s.steps[k], 0.0, false, false);
}

inline bool TweenManager::stepSequence(SequenceHot& s, std::uint32_t i, std::uint32_t gen, float dt, float realDt) {
    if (s.gen != gen) return false;
    // Most frames of most sequences: one plain float tween runs and nothing starts or ends.
    constexpr std::uint32_t kTest = kPlaying | kStarted | kQuiet | kHasTarget | kHasUpdate | kKillPending;
    // A sequence bound to a target never matches, because the full path has to check that the
    // target still exists. Backward passes do not match either, as only a forward move sets
    // kQuiet.
    if ((s.flags & kTest) == (kPlaying | kStarted | kQuiet)) {
        const float d = (s.flags & kRealTime) ? realDt : dt;
        const double phase = s.phase + d;
        // quietUntil never lies beyond the sequence length, so a loop end always goes to the full
        // path. The phase is stored only when this path handles the frame; otherwise the full path
        // adds the time.
        if (phase < s.quietUntil) {
            if (!s.sole) {
                s.phase = phase;
                return true;
            }
            const float local = static_cast<float>(phase) - s.soleStart;
            if ((s.flags & kQuietFloat) && local >= 0.f) {
                s.phase = phase;
                TweenHot& c = *s.sole;
                const float e = ease(s.soleEase, std::min(local * c.to.f[2], 1.f));
                c.setter(nullptr, c.to.f[1] * (1.f - e) + c.to.f[0] * e);
                if (!(s.flags & kKillPending)) return true;
                finishSequence(i, killEnding((s.flags & kCompletePending) != 0));
                return false;
            }
        }
    }
    return stepSequenceFully(s, i, dt, realDt);
}

bool TweenManager::stepSequenceFully(SequenceHot& s, std::uint32_t i, float dt, float realDt) {
    if (!(s.flags & kPlaying)) return true;
    if ((s.flags & kHasTarget) && !registry_->resolve(s.target)) {
        finishSequence(i, Ending::TargetGone);
        return false;
    }
    s.phase += (s.flags & kRealTime) ? realDt : dt;
    if (!(s.flags & kStarted)) {
        s.flags |= kTicked;
        if (s.phase < 0.0) return true;  // in its delay
        // Laid out only after the delay, so options set on the children until then still count.
        layoutSequence(s);
        s.flags |= kStarted;
    }
    const double len = s.length;
    bool done = false;
    bool ok = true;
    // Still inside a quiet stretch, but for a child or sequence that the short path does not take:
    // only the one running step is evaluated.
    if ((s.flags & kQuiet) && s.phase < s.quietUntil) {
        if (s.sole) {
            SequenceStep& st = s.steps[static_cast<std::size_t>(s.soleStep)];
            ok = evalStep(s, st, s.phase - st.start, true, true);
        }
    } else if (len <= kTimeEpsilon) {
        // No length: its loops could never end, so it plays once and ends.
        if (s.loops < 0) logWarning("A tween sequence of no length cannot loop for ever; it ends at once");
        ok = moveSequence(s, len);
        done = true;
    } else {
        // A frame longer than several loops drops the whole ones in between (an even count, so a
        // yoyo keeps its direction).
        if (s.phase >= 3.0 * len) {
            // With a length of 1 and a phase of 5.5, 5 - 2 = 3 is rounded down to 2 loops. That
            // leaves 3.5, and the loop below steps through three more ends to 0.5 in loop 5.
            // Callbacks in the dropped loops do not run.
            std::int64_t skip = static_cast<std::int64_t>(s.phase / len) - 2;
            if (s.loops >= 0) skip = std::min<std::int64_t>(skip, s.loops - 2 - s.loop);
            skip &= ~std::int64_t{1};
            if (skip > 0) {
                s.phase -= static_cast<double>(skip) * len;
                s.loop += static_cast<std::int32_t>(skip);
            }
        }
        for (int steps = 0; s.phase >= len - kTimeEpsilon; ++steps) {
            if (s.loops >= 0 && s.loop >= s.loops - 1) {
                // Only the clock is set here; the move after the loop brings the steps to the end
                // and runs their last callbacks.
                s.phase = len;
                done = true;
                break;
            }
            if (steps == kMaxLoopEndsPerFrame) {
                s.phase = 0.0;
                break;
            }
            // Plays the rest of the loop under way before turning or rewinding, so its final
            // values are written and its remaining callbacks run.
            ok = moveSequence(s, s.backward ? 0.0 : len);
            if (!ok) break;
            s.phase = std::max(0.0, s.phase - len);
            ++s.loop;
            if (s.loopType == Loop::Yoyo) {
                s.backward = !s.backward;
                clearMarks(s);
            } else {
                rewindSequence(s);
            }
        }
        // The phase always counts up; on a backward pass it is mirrored, so with a length of 1 a
        // phase of 0.2 is time 0.8 on the timeline.
        if (ok) ok = moveSequence(s, s.backward ? len - s.phase : s.phase);
    }
    if (ok && (s.flags & kHasUpdate)) {
        SequenceCold& c = sequences_.c(i);
        if (c.onUpdate) c.onUpdate();
    }
    // As with single tweens, a kill asked for during the frame takes precedence over having
    // reached the end.
    if (s.flags & kKillPending) {
        finishSequence(i, killEnding((s.flags & kCompletePending) != 0));
        return false;
    }
    if (done) {
        finishSequence(i, Ending::ReachedEnd);
        return false;
    }
    return true;
}

// ---- ending ----

void TweenManager::jumpTweenToEnd(TweenHot& r, std::uint32_t i) {
    Handled* target = nullptr;
    if (r.flags & kHasTarget) {
        target = resolve(*registry_, r.target);
        if (!target) return;
    }
    // A tween completed during its delay still needs its start value, since relative ends and
    // wrapped angles are worked out from it.
    if (!(r.flags & kStarted)) startTween(r, tweens_.c(i), target);
    // Writes the end of the last loop, which depends on the loop type: from 0 to 10 in two loops,
    // yoyo ends at 0 and incremental at 20.
    if (r.kind != TweenKind::Call) writeValue(r, i, target, std::max(r.loops - 1, 0), 1.f);
}

// The order is end value, onComplete, onKill, release. The slot is given back last so that tweens
// created by those callbacks cannot take it while r and c are in use. An endless tween has no end
// to jump to, so completing it amounts to a kill.
void TweenManager::finishTween(std::uint32_t i, Ending how) {
    TweenHot& r = tweens_.h(i);
    TweenCold& c = tweens_.c(i);
    r.flags |= kKillPending;  // isActive reads false and further kills are ignored from here on
    if (how != Ending::TargetGone) {
        if (how != Ending::Killed && r.loops >= 0) {
            if (how == Ending::Completed) jumpTweenToEnd(r, i);
            if (c.onComplete) c.onComplete();
        }
        if (c.onKill) c.onKill();
    }
    releaseTween(i);
}

void TweenManager::finishSequence(std::uint32_t i, Ending how) {
    SequenceHot& s = sequences_.h(i);
    SequenceCold& c = sequences_.c(i);
    s.flags |= kKillPending;
    if (how != Ending::TargetGone) {
        if (how != Ending::Killed && s.loops >= 0) {
            // Children are still held by their slots here; they are released together with the
            // sequence after the callbacks.
            if (how == Ending::Completed) jumpSequenceToEnd(s);
            if (c.onComplete) c.onComplete();
        }
        if (c.onKill) c.onKill();
    }
    releaseSequence(i);
}

TweenManager::Decoded TweenManager::decode(const Entry& e) {
    const bool sequence = (e.slot & kSequenceBit) != 0;
    const std::uint32_t i = e.slot & ~kSequenceBit;
    // find() gives null for a slot that has been released or reused, so an old entry or handle
    // never reaches a newer record.
    Control* r = sequence ? static_cast<Control*>(sequences_.find(i, e.gen)) : tweens_.find(i, e.gen);
    return {sequence, i, r};
}

const ExtraBase& TweenManager::extraOf(const Decoded& d) {
    return d.sequence ? static_cast<const ExtraBase&>(sequences_.c(d.slot)) : tweens_.c(d.slot);
}

void TweenManager::releaseTween(std::uint32_t i) {
    TweenHot& r = tweens_.h(i);
    TweenCold& c = tweens_.c(i);
    r.live = false;
    // The new generation turns existing handles inactive at once and makes the list entry stale.
    // That entry stays in active_ until the next update drops it, so this can run while the list
    // is being walked.
    r.gen = nextGen(r.gen);
    r.flags = 0;
    r.setter.reset();
    c.getter.reset();
    c.onComplete.reset();
    c.onUpdate.reset();
    c.onKill.reset();
    c.path.clear();
    c.pathLength.clear();
    tweens_.freeSlots.push_back(i);
    --tweens_.live;
}

void TweenManager::releaseSequence(std::uint32_t i) {
    SequenceHot& s = sequences_.h(i);
    SequenceCold& c = sequences_.c(i);
    // Children left the active list when they were nested, so nothing else would return their
    // slots.
    for (const SequenceStep& st : s.steps)
        if (st.child != SequenceStep::kNoChild) releaseTween(st.child);
    s.steps.clear();
    s.live = false;
    s.gen = nextGen(s.gen);
    s.flags = 0;
    c.onComplete.reset();
    c.onUpdate.reset();
    c.onKill.reset();
    sequences_.freeSlots.push_back(i);
    --sequences_.live;
}

// ---- control ----

void TweenManager::killEntry(const Entry& e, bool complete) {
    const Decoded d = decode(e);
    Control* r = d.record;
    // Ignores records that are gone or already ending, which also stops a kill from inside onKill
    // from repeating. A nested tween can only end through its sequence.
    if (!r || (r->flags & (kKillPending | kNested))) return;
    // Ending it now would destroy the setter or callback that is still executing and release the
    // record under the step function. The step function tests the flag after the call and finishes
    // the record then.
    if (isCurrent(e)) {
        // Its own callback asked: it ends when the callback has returned.
        r->flags |= kKillPending;
        if (complete) r->flags |= kCompletePending;
        return;
    }
    if (d.sequence)
        finishSequence(d.slot, killEnding(complete));
    else
        finishTween(d.slot, killEnding(complete));
}

template <class Match>
int TweenManager::killMatching(Match match, bool complete) {
    int count = 0;
    const std::size_t n = active_.size();  // not those that the kills' callbacks create
    for (std::size_t k = 0; k < n; ++k) {
        // Copied, and looked up afresh each time round: callbacks run by a kill may append to the
        // list or end entries further along. The list is not compacted here.
        const Entry e = active_[k];
        const Decoded d = decode(e);
        const Control* r = d.record;
        if (!r || (r->flags & (kKillPending | kNested))) continue;
        if (!match(*r, extraOf(d))) continue;
        killEntry(e, complete);
        // Counts the record being updated too, although its end is put off until its callback
        // returns.
        ++count;
    }
    return count;
}

int TweenManager::kill(Object& target, bool complete) {
    const HandleRegistry::Id id = target.handleId();
    if (id.generation == 0) return 0;
    return killMatching(
        [&](const Control& r, const ExtraBase& x) {
            // The second comparison catches tweens bound to a component of this object, whose own
            // target id is the component's.
            return (r.flags & kHasTarget) && (r.target == id || x.targetObject == id);
        },
        complete);
}

int TweenManager::kill(Component& target, bool complete) {
    const HandleRegistry::Id id = target.handleId();
    if (id.generation == 0) return 0;
    return killMatching([&](const Control& r, const ExtraBase&) { return (r.flags & kHasTarget) && r.target == id; },
                        complete);
}

int TweenManager::killById(std::string_view name, bool complete) {
    const std::uint64_t h = hashId(name);
    return killMatching([&](const Control&, const ExtraBase& x) { return x.id == h; }, complete);
}

int TweenManager::killAll(bool complete) {
    return killMatching([](const Control&, const ExtraBase&) { return true; }, complete);
}

bool TweenManager::isTweening(const Object& target) const {
    const HandleRegistry::Id id = target.handleId();
    // decode() and extraOf() are not const because they hand out mutable records; nothing is
    // changed here.
    auto* self = const_cast<TweenManager*>(this);
    for (const Entry& e : active_) {
        const Decoded d = self->decode(e);
        const Control* r = d.record;
        if (!r || (r->flags & (kKillPending | kNested)) || !(r->flags & kHasTarget)) continue;
        if (r->target == id || self->extraOf(d).targetObject == id) return true;
    }
    return false;
}

bool TweenManager::isTweening(const Component& target) const {
    const HandleRegistry::Id id = target.handleId();
    auto* self = const_cast<TweenManager*>(this);
    for (const Entry& e : active_) {
        const Control* r = self->decode(e).record;
        if (r && !(r->flags & (kKillPending | kNested)) && (r->flags & kHasTarget) && r->target == id) return true;
    }
    return false;
}

// ---- handles ----

namespace detail {

TweenManager* TweenHandleCore::manager() const {
    if (manager_.generation == 0) return nullptr;
    // Cast to Handled first because it is the second base of TweenManager and may lie at a
    // different address from the manager itself.
    return static_cast<TweenManager*>(static_cast<Handled*>(HandleRegistry::get().resolve(manager_)));
}

Control* TweenHandleCore::control() const {
    // Looked up on every call and never cached, so a handle may outlive its tween: it then gets
    // null and its options do nothing.
    TweenManager* m = manager();
    if (!m) return nullptr;
    if (pool_ == Pool::Tween) return m->tweens_.find(index_, gen_);
    return m->sequences_.find(index_, gen_);
}

ExtraBase* TweenHandleCore::extra() const {
    if (!control()) return nullptr;
    TweenManager* m = manager();
    if (pool_ == Pool::Tween) return &m->tweens_.c(index_);
    return &m->sequences_.c(index_);
}

bool TweenHandleCore::isActive() const {
    const Control* r = control();
    // A record whose kill is put off is still live in its pool but already reads as inactive.
    return r && !(r->flags & kKillPending);
}

bool TweenHandleCore::isPlaying() const {
    const Control* r = control();
    return r && !(r->flags & kKillPending) && (r->flags & kPlaying);
}

float TweenHandleCore::elapsed() const {
    const Control* r = control();
    if (!r) return 0.f;
    const auto* t = static_cast<const TweenHot*>(r);
    const auto* s = static_cast<const SequenceHot*>(r);
    const double pos = pool_ == Pool::Tween ? t->pos : s->phase;
    const double loopLength = pool_ == Pool::Tween ? t->duration : s->length;
    // The position starts at minus the delay, so the sum is 0 at creation. A delay of 0.5, two
    // finished loops of 1 s and a position of 0.3 give 2.8. Only the cast that fits the pool is
    // read.
    return static_cast<float>(r->delay + pos + ((r->flags & kStarted) ? r->loop * loopLength : 0.0));
}

float TweenHandleCore::duration() const {
    Control* r = control();
    if (!r) return 0.f;
    if (pool_ == Pool::Tween) return static_cast<TweenHot*>(r)->duration;
    auto* s = static_cast<SequenceHot*>(r);
    // The length is known only after layout, so an unstarted sequence is laid out early. Steps
    // added later are still picked up, because it is laid out again when it starts.
    if (!(s->flags & kStarted)) manager()->layoutSequence(*s);
    return static_cast<float>(s->length);
}

void TweenHandleCore::kill(bool complete) {
    if (TweenManager* m = manager())
        m->killEntry({pool_ == Pool::Sequence ? (index_ | TweenManager::kSequenceBit) : index_, gen_, nullptr},
                     complete);
}

void TweenHandleCore::pause() {
    // Without this flag both short paths are ruled out, and the full path keeps the entry without
    // moving its clock.
    if (Control* r = control()) r->flags &= static_cast<std::uint32_t>(~kPlaying);
}

void TweenHandleCore::play() {
    if (Control* r = control()) r->flags |= kPlaying;
}

void TweenHandleCore::setDelay(float seconds) {
    Control* r = control();
    if (!r || (r->flags & kStarted)) return;
    // Negative, infinite and NaN delays become 0. Below, the clock moves by the change in delay,
    // so a second call replaces the first: 0.5 and then 0.2 leaves it at -0.2, not -0.7.
    const float delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    // The clock counts up from minus the delay.
    if (pool_ == Pool::Tween)
        static_cast<TweenHot*>(r)->pos -= delay - r->delay;
    else
        static_cast<SequenceHot*>(r)->phase -= delay - r->delay;
    r->delay = delay;
}

void TweenHandleCore::setLoops(int count, Loop type) {
    Control* r = control();
    if (!r) return;
    // Afterwards the count is either -1 for endless or at least 1, so code elsewhere can take
    // loops - 1 as the index of the last loop.
    r->loops = count < 0 ? -1 : std::max(count, 1);
    r->loopType = type;
}

void TweenHandleCore::setRealTime(bool on) {
    if (Control* r = control()) {
        if (on)
            r->flags |= kRealTime;
        else
            r->flags &= static_cast<std::uint32_t>(~kRealTime);
    }
}

void TweenHandleCore::setTarget(Handled& target, Object& owner) {
    Control* r = control();
    if (!r) return;
    r->target = target.handleId();
    r->flags |= kHasTarget;
    extra()->targetObject = owner.handleId();
}

void TweenHandleCore::setId(std::string_view name) {
    if (ExtraBase* x = extra()) x->id = hashId(name);
}

// The flags let the frame code skip the cold record when there is no callback. Setting kHasUpdate
// also takes the tween off the short path. onKill needs no flag, because finishing reads the cold
// record anyway.
TweenCallback* TweenHandleCore::callback(Callback which) {
    Control* r = control();
    if (!r) return nullptr;
    ExtraBase* x = extra();
    switch (which) {
        case Callback::Complete:
            r->flags |= kHasComplete;
            return &x->onComplete;
        case Callback::Update:
            r->flags |= kHasUpdate;
            return &x->onUpdate;
        case Callback::Kill:
            return &x->onKill;
    }
    return nullptr;
}

}  // namespace detail

Tween& Tween::ease(Ease e) {
    if (Control* r = control()) r->ease = e;
    return *this;
}

Tween& Tween::relative(bool on) {
    // Only a flag until the tween starts; startTween() then adds the start value to the end value.
    if (Control* r = control()) {
        if (on)
            r->flags |= kRelative;
        else
            r->flags &= static_cast<std::uint32_t>(~kRelative);
    }
    return *this;
}

void Tween::setFrom(const TweenValue& v) {
    auto* r = static_cast<TweenHot*>(control());
    if (!r) return;
    if (r->flags & kStarted) {
        logWarning("Tween: from() after the tween has started; ignored");
        return;
    }
    r->from = v;
    // Keeps startTween() from reading the getter over this value. A relative end then counts from
    // it: starting at 5 with an offset of 3 ends at 8.
    r->flags |= kFromGiven;
}

Tween& Tween::from() {
    auto* r = static_cast<TweenHot*>(control());
    if (!r) return *this;
    if (r->kind != TweenKind::Lerp || (r->flags & kStarted)) {
        logWarning("Tween: from() works on a value tween that has not started; ignored");
        return *this;
    }
    TweenManager* m = manager();
    Handled* target = nullptr;
    if (r->flags & kHasTarget) {
        target = resolve(*m->registry_, r->target);
        if (!target) return *this;
    }
    TweenCold& c = m->tweens_.c(index_);
    TweenValue now;
    // Reads the value now, not at the start, because the jump below is about to overwrite it.
    if (c.getter) c.getter(target, now);
    TweenValue start = r->to;
    if (r->flags & kDouble) {
        if (r->flags & kRelative) start.d += now.d;
    } else {
        if (r->flags & kRelative)
            for (int k = 0; k < 4; ++k) start.f[k] += now.f[k];
        // The wrap moves the end here, since the given angle is now the start: from 350 back to 10
        // becomes 350 to 370.
        if (r->flags & kWrapAngles)
            for (int k = 0; k < r->dims; ++k) now.f[k] = start.f[k] + math::deltaAngle(start.f[k], now.f[k]);
    }
    // With the value at 2 and a given end of 10, the tween now runs from 10 to 2 and the setter is
    // called with 10 right away, even if a delay follows.
    r->from = start;
    r->to = now;
    // Both ends are known now: the start takes nothing more from the target.
    r->flags = static_cast<std::uint32_t>((r->flags | kFromGiven) & ~(kRelative | kWrapAngles));
    if (r->flags & kDouble)
        r->setter(target, r->from.d);
    else if (r->dims == 1)
        r->setter(target, r->from.f[0]);
    else
        r->setter(target, r->from);
    return *this;
}

void Sequence::addStep(SequenceStep::Op op, float param, const Tween& t) {
    auto* s = static_cast<SequenceHot*>(control());
    if (!s) return;
    if (s->flags & kStarted) {
        logWarning("Sequence: nothing can be added once it has started; step ignored");
        return;
    }
    SequenceStep step;
    step.op = op;
    step.param = std::isfinite(param) ? param : 0.f;
    if (op != SequenceStep::Interval && op != SequenceStep::Prepend) {
        TweenManager* m = manager();
        // An index means something only within its own manager's pool, so a tween of another
        // manager is treated as inactive.
        TweenHot* c = t.manager() == m ? m->tweens_.find(t.index_, t.gen_) : nullptr;
        if (!c || (c->flags & kKillPending)) {
            logWarning("Sequence: the tween to add is no longer active; step ignored");
            return;
        }
        if (c->flags & kNested) {
            logWarning("Sequence: the tween already belongs to a sequence; step ignored");
            return;
        }
        if (c->flags & (kStarted | kTicked)) {
            logWarning("Sequence: the tween has already started; step ignored");
            return;
        }
        // From here on the sequence owns the tween: the next update drops it from the active list,
        // and kills through its own handle are ignored. That is why the step can store the bare
        // index without a generation.
        c->flags |= kNested;
        step.child = t.index_;
    }
    s->steps.push_back(step);
}

Sequence& Sequence::append(Tween t) {
    addStep(SequenceStep::Append, 0.f, t);
    return *this;
}

Sequence& Sequence::join(Tween t) {
    addStep(SequenceStep::Join, 0.f, t);
    return *this;
}

Sequence& Sequence::insert(float time, Tween t) {
    addStep(SequenceStep::Insert, time, t);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    // The empty tween is only a placeholder; addStep() does not look at it for intervals.
    addStep(SequenceStep::Interval, seconds, Tween{});
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    addStep(SequenceStep::Prepend, seconds, Tween{});
    return *this;
}

Tween Sequence::addCallback(SequenceStep::Op op, float time) {
    TweenManager* m = manager();
    if (!m || !control()) return {};
    // A callback step is a tween of no length whose onComplete is the callback, so it takes up no
    // time on the timeline and is placed like any other step.
    Tween t = m->createTween(TweenKind::Call, 0.f, 1, false).handle;
    addStep(op, time, t);
    // The nested flag shows whether addStep() took it. If not, it is still a top-level tween and
    // has to be killed; the empty handle returned then ignores the callback the caller is about to
    // attach.
    if (!(m->tweens_.h(t.index_).flags & kNested)) {
        t.kill();  // the sequence refused it: no stray call
        return {};
    }
    return t;
}

}  // namespace engine
