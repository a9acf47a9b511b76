/*
 * Runs coroutines and delayed calls against the game clock. start() takes over a routine's frame
 * and runs it at once to its first wait; a wait records in the shared RoutineTask what it is for,
 * and tick() resumes the task's innermost coroutine when that holds. Stopping a routine that is
 * executing only marks it, and finished tasks stay listed until a tick's pass ends, so routines
 * may start or stop others, or themselves, mid-pass. The per-owner counts must follow starts, ends
 * and cancellations, since stopping by owner relies on them to skip its scan.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// A finished nested routine hands control straight to the one awaiting it, and `current` moves
// back so that later waits resume the parent. A finished root returns to run(), which destroys its
// frame.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.task) p.task->current = p.parent;
        return p.parent;
    }
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

// The exception ends here: the coroutine still reaches its final suspend, so an awaiting parent
// carries on as if the nested step had completed.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError("Routine stopped by an exception: ", e.what());
    } catch (...) {
        logError("Routine stopped by an unknown exception");
    }
}

// The nested routine joins its parent's task, so one task tracks the whole chain and tick()
// resumes the innermost step directly.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& p = h_.promise();
    p.parent = parent;
    p.task = parent.promise().task;
    if (p.task) p.task->current = h_;
    return h_;
}

namespace {
void setWait(Routine::Handle h, WaitKind kind, double until, std::function<bool()> pred = {}) {
    RoutineTask* t = h.promise().task;
    if (!t) return;
    t->wait = kind;
    t->until = until;
    t->pred = std::move(pred);
    // A wait begun in frame 10 is not looked at before frame 11, even when its time is already up.
    t->minFrame = t->scheduler->time().frameCount + 1;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    RoutineTask* t = h.promise().task;
    if (!t) return;
    const Time& time = t->scheduler->time();
    if (real)
        setWait(h, WaitKind::Real, time.unscaledTime + seconds);
    else
        setWait(h, WaitKind::Scaled, time.time + seconds);
}

void WaitFrame::await_suspend(Routine::Handle h) noexcept { setWait(h, WaitKind::Frame, 0.0); }

void WaitUntil::await_suspend(Routine::Handle h) noexcept { setWait(h, WaitKind::Until, 0.0, pred); }

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::countOwner(HandleRegistry::Id owner, int delta) {
    if (owner.generation == 0) return;
    auto it = perOwner_.find(key(owner));
    if (it == perOwner_.end()) {
        if (delta > 0) perOwner_.emplace(key(owner), delta);
        return;
    }
    it->second += delta;
    if (it->second <= 0) perOwner_.erase(it);
}

bool RoutineScheduler::ownsAny(HandleRegistry::Id owner) const {
    return owner.generation != 0 && perOwner_.count(key(owner)) > 0;
}

void RoutineScheduler::clear() {
    for (auto& t : tasks_)
        if (t->root) {
            t->root.destroy();
            t->root = {};
        }
    tasks_.clear();
    invokes_.clear();
    perOwner_.clear();
}

RoutineHandle RoutineScheduler::start(Routine r, HandleRegistry::Id owner) {
    if (!r) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->scheduler = this;
    task->root = r.release();
    task->current = task->root;
    task->owner = owner;
    task->hasOwner = owner.generation != 0;
    task->root.promise().task = task.get();
    countOwner(owner, 1);
    task->counted = true;
    RoutineTask& ref = *task;
    // Listed before it runs, because the body may start or look up routines before its first wait.
    // The reference stays good while the list grows, since the list holds pointers.
    tasks_.push_back(std::move(task));
    run(ref);
    return {ref.id};
}

void RoutineScheduler::run(RoutineTask& t) {
    t.wait = WaitKind::None;
    t.running = true;
    t.current.resume();
    t.running = false;
    if (t.finished || t.stopped) destroyTask(t);
}

void RoutineScheduler::destroyTask(RoutineTask& t) {
    if (t.running) {
        t.stopped = true;  // destroyed once the frame has returned to us
        return;
    }
    if (t.root) t.root.destroy();
    t.root = {};
    t.current = {};
    if (t.counted) countOwner(t.owner, -1);
    t.counted = false;
    t.finished = true;
}

void RoutineScheduler::stop(RoutineHandle h) {
    for (auto& t : tasks_)
        if (t->id == h.id && !t->finished) destroyTask(*t);
}

void RoutineScheduler::stopOwnedBy(HandleRegistry::Id owner) {
    if (!ownsAny(owner)) return;
    for (auto& t : tasks_)
        if (t->hasOwner && t->owner == owner && !t->finished) destroyTask(*t);
}

bool RoutineScheduler::isRunning(RoutineHandle h) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& t) { return t->id == h.id && !t->finished && !t->stopped; });
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished && !t->stopped; }));
}

void RoutineScheduler::tick() {
    // Routines started during this pass have already run to their first wait in start(), so the
    // count is fixed beforehand and they join at the next tick.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.stopped) continue;
        if (t.hasOwner && !HandleRegistry::get().resolve(t.owner)) {
            destroyTask(t);
            continue;
        }
        if (time_.frameCount < t.minFrame) continue;
        bool due = false;
        switch (t.wait) {
            case WaitKind::None:
            case WaitKind::Frame:
                due = true;
                break;
            case WaitKind::Scaled:
                due = time_.time >= t.until;
                break;
            case WaitKind::Real:
                due = time_.unscaledTime >= t.until;
                break;
            case WaitKind::Until:
                due = !t.pred || t.pred();
                break;
        }
        if (due) run(t);
    }
    std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->running; });

    const std::size_t m = invokes_.size();
    for (std::size_t i = 0; i < m; ++i) {
        if (invokes_[i].cancelled || time_.time < invokes_[i].due) continue;
        if (invokes_[i].owner.generation != 0 && !HandleRegistry::get().resolve(invokes_[i].owner)) {
            invokes_[i].cancelled = true;
            countOwner(invokes_[i].owner, -1);
            continue;
        }
        auto fn = invokes_[i].fn;  // the call may add invocations and move the vector
        if (invokes_[i].repeat > 0.0) {
            // Counted from the due time, not from now, so lateness does not add up, with at most
            // one call a tick: due at 1.0 and repeating every 0.5, a tick at 2.2 calls once and
            // leaves 1.5, which the next tick also finds due.
            invokes_[i].due += invokes_[i].repeat;
        } else {
            // Retired before the call, so the function can schedule itself again under the same
            // name and isInvoking() no longer sees this entry.
            invokes_[i].cancelled = true;
            countOwner(invokes_[i].owner, -1);
        }
        if (fn) fn();
    }
    std::erase_if(invokes_, [](const Invocation& v) { return v.cancelled; });
}

void RoutineScheduler::invoke(HandleRegistry::Id owner, const std::string& name, double delay, std::function<void()> fn,
                              double repeat) {
    invokes_.push_back({owner, name, time_.time + std::max(0.0, delay), repeat, std::move(fn)});
    countOwner(owner, 1);
}

void RoutineScheduler::cancelInvoke(HandleRegistry::Id owner, const std::string& name) {
    if (!ownsAny(owner)) return;
    for (auto& v : invokes_)
        if (!v.cancelled && v.owner == owner && (name.empty() || v.name == name)) {
            // Only marked, since a delayed call may cancel others while tick() is walking the
            // list; tick() erases it afterwards.
            v.cancelled = true;
            countOwner(owner, -1);
        }
}

bool RoutineScheduler::isInvoking(HandleRegistry::Id owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& v) {
        return !v.cancelled && v.owner == owner && (name.empty() || v.name == name);
    });
}

}  // namespace engine
