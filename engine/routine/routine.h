#pragma once
// Timed sequences as C++20 coroutines:
//   engine::Routine blink() { co_await engine::wait(0.1f); ... co_await engine::nextFrame(); }
// A routine is started by a component (or the App) and advanced once per frame after the
// components' updates. Awaiting another Routine runs it as a nested step.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

struct Time;
class RoutineScheduler;
struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Nested step: the awaiting routine continues when this one ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    Handle h_;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class WaitKind { None, Frame, Scaled, Real, Until };

struct RoutineTask {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    Routine::Handle current;
    HandleRegistry::Id owner;
    bool hasOwner = false;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    long minFrame = 0;
    std::function<bool()> pred;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    bool counted = false;  // included in the scheduler's per-owner count
};

struct WaitSeconds {
    float seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Waits of scaled seconds, real seconds, one frame, or until a condition holds (checked once per
// frame). A wait of zero or less still yields to the next frame.
inline WaitSeconds wait(float seconds) { return {seconds, false}; }
inline WaitSeconds waitReal(float seconds) { return {seconds, true}; }
inline WaitFrame nextFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> pred) { return {std::move(pred)}; }
inline WaitUntil waitWhile(std::function<bool()> pred) {
    return {[p = std::move(pred)] { return !p(); }};
}

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle start(Routine r, HandleRegistry::Id owner = {});
    void stop(RoutineHandle h);
    void stopOwnedBy(HandleRegistry::Id owner);
    bool isRunning(RoutineHandle h) const;
    std::size_t runningCount() const;

    void invoke(HandleRegistry::Id owner, const std::string& name, double delay, std::function<void()> fn,
                double repeat);
    void cancelInvoke(HandleRegistry::Id owner, const std::string& name);  // empty name: all of owner
    bool isInvoking(HandleRegistry::Id owner, const std::string& name) const;

    // Resumes every routine whose wait is over, then runs due delayed calls.
    void tick();
    void clear();
    const Time& time() const { return time_; }

private:
    void run(RoutineTask& t);
    void destroyTask(RoutineTask& t);

    struct Invocation {
        HandleRegistry::Id owner;
        std::string name;
        double due;
        double repeat;
        std::function<void()> fn;
        bool cancelled = false;
    };

    // How many live routines and delayed calls each owner has, so the frequent stop-all of an
    // owner without any (every deactivation and destruction) costs no scan.
    std::unordered_map<std::uint64_t, int> perOwner_;
    static std::uint64_t key(HandleRegistry::Id id) { return (std::uint64_t(id.index) << 32) | id.generation; }
    void countOwner(HandleRegistry::Id owner, int delta);
    bool ownsAny(HandleRegistry::Id owner) const;

    const Time& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<Invocation> invokes_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
