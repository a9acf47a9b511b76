#pragma once
// The tween library. A tween animates one value from where it stands to an end value over a
// duration, through a setter; the manager (an App service, `tweens()`) advances every tween once
// a frame after the routines. Handles are small values that read inactive once their tween is
// gone, so they are safe to keep.
//
//   tween::moveTo(obj, {1, 2, 0}, 0.5f).ease(Ease::OutBack).delay(0.1f).onComplete([] { ... });
//   tween::to([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f).target(obj);
//   auto seq = tweens().sequence(obj);
//   seq.append(tween::punchScale(obj, {0.07f, 0.07f, 0.07f}, 0.14f, 6, 0.75f));
//   seq.join(tween::rotateZ(obj, 10.f, 0.12f).loops(2, Loop::Yoyo));
//   co_await seq;  // in a routine: ends when the sequence completes or is killed
//
// A tween bound to a target (every named-property tween is; others through target()) dies
// quietly, without callbacks, once the target is destroyed.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_record.h"

namespace engine {

class TweenManager;

namespace detail {

// What Tween and Sequence handles share: a manager, a slot and its generation.
class TweenHandleCore {
public:
    bool isActive() const;   // false once completed, killed or dead with its target
    bool isPlaying() const;  // active and not paused
    // Seconds played since it was created: its delay and its loops so far included.
    float elapsed() const;
    // One loop, without the delay.
    float duration() const;

    // Kills it; with `complete`, first jumps to the end value and runs the completion callbacks
    // (a tween that loops forever has no end and is only killed). A tween inside a sequence is
    // controlled through its sequence and ignores these.
    void kill(bool complete = false);
    void complete() { kill(true); }
    void pause();
    void play();

    // In a routine, `co_await tween;` waits until it completes or is killed.
    WaitUntil operator co_await() const {
        return waitUntil([h = *this] { return !h.isActive(); });
    }

    bool operator==(const TweenHandleCore&) const = default;

protected:
    friend class engine::TweenManager;
    enum class Pool : std::uint8_t { Tween, Sequence };

    TweenHandleCore() = default;
    TweenHandleCore(HandleRegistry::Id manager, std::uint32_t index, std::uint32_t gen, Pool pool)
        : manager_(manager), index_(index), gen_(gen), pool_(pool) {}

    TweenManager* manager() const;
    Control* control() const;  // null once the tween is gone
    ExtraBase* extra() const;
    void setDelay(float seconds);
    void setLoops(int count, Loop type);
    void setRealTime(bool on);
    void setTarget(Handled& target, Object& owner);
    void setId(std::string_view id);
    enum class Callback : std::uint8_t { Complete, Update, Kill };
    TweenCallback* callback(Callback which);

    HandleRegistry::Id manager_;
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;
    Pool pool_ = Pool::Tween;
};

// Options that read the same on tweens and sequences; each returns the handle for chaining and
// does nothing on a handle whose tween is gone.
template <class Self>
class TweenOptions : public TweenHandleCore {
public:
    // Waits this many seconds before starting (inside a sequence it shifts the tween's place);
    // no effect once it has started.
    Self& delay(float seconds) {
        setDelay(seconds);
        return self();
    }
    // `count` loops in all; -1 loops forever (not inside a sequence). A sequence plays
    // Loop::Incremental as Restart.
    Self& loops(int count, Loop type = Loop::Restart) {
        setLoops(count, type);
        return self();
    }
    // Counts real (unscaled) time, so it runs on while the game's time scale is 0.
    Self& realTime(bool on = true) {
        setRealTime(on);
        return self();
    }
    // Binds it to an object or component: it dies with it and is killed by tweens().kill(it).
    Self& target(Object& o) {
        setTarget(o, o);
        return self();
    }
    Self& target(Component& c) {
        setTarget(c, c.object());
        return self();
    }
    // A name for tweens().killById.
    Self& id(std::string_view name) {
        setId(name);
        return self();
    }
    // Runs when it reaches its end (or is completed), before onKill.
    template <class F>
    Self& onComplete(F&& fn) {
        if (TweenCallback* cb = callback(Callback::Complete)) cb->emplace(std::forward<F>(fn));
        return self();
    }
    // Runs after every frame's new value.
    template <class F>
    Self& onUpdate(F&& fn) {
        if (TweenCallback* cb = callback(Callback::Update)) cb->emplace(std::forward<F>(fn));
        return self();
    }
    // Runs when it is removed: completed, killed or killed with completion (not when its target
    // has been destroyed, since the callback may belong to it).
    template <class F>
    Self& onKill(F&& fn) {
        if (TweenCallback* cb = callback(Callback::Kill)) cb->emplace(std::forward<F>(fn));
        return self();
    }

protected:
    TweenOptions() = default;
    TweenOptions(HandleRegistry::Id manager, std::uint32_t index, std::uint32_t gen, Pool pool)
        : TweenHandleCore(manager, index, gen, pool) {}
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace detail

class Tween : public detail::TweenOptions<Tween> {
public:
    Tween() = default;

    Tween& ease(Ease e);
    // The end value given is an offset from the start value.
    Tween& relative(bool on = true);
    // Plays backwards: jumps now to the end value given and tweens to where the value stands
    // (relative() first if the end value is an offset).
    Tween& from();
    // Starts at `value` instead of the value read when the tween starts.
    template <class T>
    Tween& from(T value) {
        setFrom(detail::TweenTraits<T>::pack(value));
        return *this;
    }

private:
    friend class TweenManager;
    friend class Sequence;
    Tween(HandleRegistry::Id manager, std::uint32_t index, std::uint32_t gen)
        : TweenOptions(manager, index, gen, Pool::Tween) {}
    void setFrom(const TweenValue& v);
};

// A timeline of tweens, callbacks and intervals, played at even speed. Steps are placed when the
// sequence starts (on its first update), so options set on a tween after adding it count up to
// then. A tween belongs to at most one sequence and must be added before it has had a frame of
// its own; nothing can be added to a sequence that has started. Callbacks run when the timeline
// passes them going forward; a step whose target is destroyed is skipped.
class Sequence : public detail::TweenOptions<Sequence> {
public:
    Sequence() = default;

    // After everything added so far.
    Sequence& append(Tween t);
    // At the same time as the tween added last.
    Sequence& join(Tween t);
    // At `time` seconds from the start.
    Sequence& insert(float time, Tween t);
    Sequence& appendInterval(float seconds);
    // Shifts everything added so far later.
    Sequence& prependInterval(float seconds);
    template <class F>
    Sequence& appendCallback(F&& fn) {
        addCallback(detail::SequenceStep::Append, 0.f).onComplete(std::forward<F>(fn));
        return *this;
    }
    template <class F>
    Sequence& insertCallback(float time, F&& fn) {
        addCallback(detail::SequenceStep::Insert, time).onComplete(std::forward<F>(fn));
        return *this;
    }

private:
    friend class TweenManager;
    Sequence(HandleRegistry::Id manager, std::uint32_t index, std::uint32_t gen)
        : TweenOptions(manager, index, gen, Pool::Sequence) {}
    void addStep(detail::SequenceStep::Op op, float param, const Tween& t);
    Tween addCallback(detail::SequenceStep::Op op, float time);
};

// Owns every tween and sequence of an App and advances them after the routines of each frame.
class TweenManager : public Service, public Handled {
public:
    static constexpr int kDefaultTweenCapacity = 200;
    static constexpr int kDefaultSequenceCapacity = 50;

    TweenManager();
    ~TweenManager() override;
    static TweenManager& of(App& app) { return app.service<TweenManager>(); }

    // Preallocates room for this many tweens and sequences alive at once (a sequence's own
    // tweens count as tweens). Going over grows the storage with a warning.
    void setCapacity(int tweens, int sequences);
    int tweenCapacity() const { return tweens_.capacity; }
    int sequenceCapacity() const { return sequences_.capacity; }
    int liveTweens() const { return tweens_.live; }
    int liveSequences() const { return sequences_.live; }

    // The easing of every tween created from now on that names none.
    void setDefaultEase(Ease e) { defaultEase_ = e; }
    Ease defaultEase() const { return defaultEase_; }

    Sequence sequence();
    Sequence sequence(Object& target);
    Sequence sequence(Component& target);

    // Kill the tweens and sequences bound to the target (for an object, also those bound to its
    // components; not the tweens inside a sequence, which go with it), optionally completing
    // them first; return how many went.
    int kill(Object& target, bool complete = false);
    int kill(Component& target, bool complete = false);
    int killById(std::string_view id, bool complete = false);
    int killAll(bool complete = false);
    bool isTweening(const Object& target) const;
    bool isTweening(const Component& target) const;

    // Advances every tween: scaled ones by dt, real-time ones by realDt.
    void update(float dt, float realDt);
    void afterRoutines(App& app) override;

    // For the builders of named properties: a new tween in the pool, not yet started.
    struct Created {
        Tween handle;
        detail::TweenHot& hot;
        detail::TweenCold& cold;
    };
    Created createTween(detail::TweenKind kind, float duration, int dims, bool isDouble);
    // Binds a new tween to its target before its first update.
    static void bind(Created& c, Handled& target, Object& owner);

private:
    friend class detail::TweenHandleCore;
    friend class Tween;
    friend class Sequence;

    static constexpr std::uint32_t kChunkBits = 8;  // slots per chunk: 256
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr std::uint32_t kSequenceBit = 0x80000000u;

    // Slots in fixed chunks: addresses stay put while the pool grows, so a callback that creates
    // tweens never moves the record being updated.
    template <class Hot, class Cold>
    struct Pool {
        std::vector<std::unique_ptr<Hot[]>> hot;
        std::vector<std::unique_ptr<Cold[]>> cold;
        std::vector<std::uint32_t> freeSlots;
        std::uint32_t slots = 0;
        int capacity = 0;
        int live = 0;
        Hot& h(std::uint32_t i) { return hot[i >> kChunkBits][i & (kChunkSize - 1)]; }
        Cold& c(std::uint32_t i) { return cold[i >> kChunkBits][i & (kChunkSize - 1)]; }
        void reserve(int count);
        std::uint32_t acquire(const char* what);
        Hot* find(std::uint32_t i, std::uint32_t gen) {
            if (i >= slots) return nullptr;
            Hot& r = h(i);
            return r.live && r.gen == gen ? &r : nullptr;
        }
    };
    using TweenPool = Pool<detail::TweenHot, detail::TweenCold>;
    using SequencePool = Pool<detail::SequenceHot, detail::SequenceCold>;

    struct Entry {
        std::uint32_t slot;  // kSequenceBit marks a sequence
        std::uint32_t gen;
        void* record = nullptr;  // the slot's record, for the frame loop
    };

    Sequence makeSequence();
    // One frame of a top-level tween or sequence: a short path for the common frame, the full
    // one for the rest. False when it is gone.
    bool stepTween(detail::TweenHot& r, std::uint32_t i, std::uint32_t gen, float dt, float realDt);
    bool stepSequence(detail::SequenceHot& s, std::uint32_t i, std::uint32_t gen, float dt, float realDt);
    [[gnu::noinline]] bool stepTweenFully(detail::TweenHot& r, std::uint32_t i, float dt, float realDt);
    [[gnu::noinline]] bool stepSequenceFully(detail::SequenceHot& s, std::uint32_t i, float dt, float realDt);
    // Past the end of the loop under way: steps into the next loops; true when the last ended.
    bool endOfLoop(detail::TweenHot& r);
    void runUpdate(std::uint32_t i);
    void startTween(detail::TweenHot& r, detail::TweenCold& c, Handled* target);
    void writeValue(detail::TweenHot& r, std::uint32_t i, Handled* target, std::int32_t loop, float u);
    void shapeValue(const detail::TweenHot& r, std::uint32_t i, float u, float e, TweenValue& v);
    void evalAt(detail::TweenHot& r, std::uint32_t i, Handled* target, double t, bool callbacks);
    void layoutSequence(detail::SequenceHot& s);
    void clearMarks(detail::SequenceHot& s);
    double childSpan(std::uint32_t child);
    // Brings one step to local time `local`; false if a callback ended the sequence.
    bool evalStep(detail::SequenceHot& s, detail::SequenceStep& step, double local, bool forward, bool callbacks);
    bool moveSequence(detail::SequenceHot& s, double to);
    void rewindSequence(detail::SequenceHot& s);
    void jumpSequenceToEnd(detail::SequenceHot& s);
    void jumpTweenToEnd(detail::TweenHot& r, std::uint32_t i);
    // How a tween or sequence ends, and so which of its callbacks run.
    enum class Ending : std::uint8_t {
        Killed,      // onKill
        Completed,   // jumps to its end, then onComplete and onKill
        ReachedEnd,  // already at its end: onComplete and onKill
        TargetGone,  // none: they may belong to the destroyed target
    };
    static Ending killEnding(bool complete) { return complete ? Ending::Completed : Ending::Killed; }
    // Cold: kept out of line so the frame's fast paths stay small.
    [[gnu::noinline]] void finishTween(std::uint32_t i, Ending how);
    [[gnu::noinline]] void finishSequence(std::uint32_t i, Ending how);
    // An entry of the active list: its pool, its slot and its live record (null once gone).
    struct Decoded {
        bool sequence;
        std::uint32_t slot;
        detail::Control* record;
    };
    Decoded decode(const Entry& e);
    const detail::ExtraBase& extraOf(const Decoded& d);
    void releaseTween(std::uint32_t i);
    void releaseSequence(std::uint32_t i);
    void killEntry(const Entry& e, bool complete);
    bool isCurrent(const Entry& e) const { return updating_ && current_.slot == e.slot && current_.gen == e.gen; }
    template <class Match>
    int killMatching(Match match, bool complete);

    TweenPool tweens_;
    SequencePool sequences_;
    std::vector<Entry> active_;  // top-level tweens and sequences, in creation order
    Ease defaultEase_ = Ease::OutQuad;
    bool updating_ = false;
    Entry current_{0, 0, nullptr};  // the top-level record being updated; its kills wait until it returns
    HandleRegistry* registry_;
};

// The tween manager of the running App.
TweenManager& tweens();

namespace tween {

using engine::Ease;
using engine::Loop;
using engine::RotateMode;

// Tweens any value through a getter and a setter. T is float, double, int (tweened as a double
// and rounded), Vec2, Vec3 or Color; the getter is read once, when the tween starts.
template <class T, class G, class S>
Tween to(G&& getter, S&& setter, T end, float duration) {
    using Traits = detail::TweenTraits<T>;
    auto c = tweens().createTween(detail::TweenKind::Lerp, duration, Traits::dims, Traits::isDouble);
    c.hot.to = Traits::pack(end);
    using Arg = typename Traits::Arg;
    c.hot.setter.template emplace<Arg>(
        [fn = std::forward<S>(setter)](Handled*, Arg a) mutable { fn(Traits::fromArg(a)); });
    c.cold.getter.emplace([fn = std::forward<G>(getter)](Handled*, TweenValue& v) mutable { v = Traits::pack(fn()); });
    return c.handle;
}

// Tweens a property of an object or component, read with get(target) and written with
// set(target, value); the tween is bound to the target. The named-property tweens are made so.
template <class T, class C, class G, class S>
Tween property(C& target, T end, float duration, G get, S set) {
    static_assert(std::is_base_of_v<Object, C> || std::is_base_of_v<Component, C>,
                  "the target is an object or a component");
    using Traits = detail::TweenTraits<T>;
    auto c =
        TweenManager::of(target.app()).createTween(detail::TweenKind::Lerp, duration, Traits::dims, Traits::isDouble);
    if constexpr (std::is_base_of_v<Component, C>)
        TweenManager::bind(c, target, target.object());
    else
        TweenManager::bind(c, target, target);
    c.hot.to = Traits::pack(end);
    using Arg = typename Traits::Arg;
    c.hot.setter.template emplace<Arg>([set](Handled* h, Arg a) { set(*static_cast<C*>(h), Traits::fromArg(a)); });
    c.cold.getter.emplace([get](Handled* h, TweenValue& v) { v = Traits::pack(get(*static_cast<C*>(h))); });
    return c.handle;
}

// Calls fn after `delay` seconds (scaled unless realTime()); killing it cancels the call.
template <class F>
Tween delayedCall(float delay, F&& fn) {
    auto c = tweens().createTween(detail::TweenKind::Call, 0.f, 1, false);
    c.handle.delay(delay).onComplete(std::forward<F>(fn));
    return c.handle;
}

}  // namespace tween
}  // namespace engine
