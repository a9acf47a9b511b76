/*
 * Runs a state machine over shared controller data and puts the current frame on the object's
 * SpriteRenderer. With a state active, update() advances time_, takes at most one transition and
 * calls showFrame(), which fires the events of newly reached steps before it changes the sprite.
 * enter() only resets the clock and the counters, so nothing is seen until a showFrame() follows.
 * values_ runs parallel to the bound controller's parameters, so a controller must not gain
 * parameters once it is bound.
 */
#include "engine/render/sprite_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

// ---- controller building ----

SpriteAnimatorController& SpriteAnimatorController::addBool(const std::string& name, bool value) {
    // Values of every type are kept as floats, a bool as 0 or 1. Names are not checked for
    // duplicates; lookups use the first match.
    parameters.push_back({name, AnimatorParameterType::Bool, value ? 1.f : 0.f});
    return *this;
}
SpriteAnimatorController& SpriteAnimatorController::addFloat(const std::string& name, float value) {
    parameters.push_back({name, AnimatorParameterType::Float, value});
    return *this;
}
SpriteAnimatorController& SpriteAnimatorController::addInt(const std::string& name, int value) {
    parameters.push_back({name, AnimatorParameterType::Int, static_cast<float>(value)});
    return *this;
}
SpriteAnimatorController& SpriteAnimatorController::addTrigger(const std::string& name) {
    parameters.push_back({name, AnimatorParameterType::Trigger, 0.f});
    return *this;
}
SpriteAnimatorController& SpriteAnimatorController::addState(AnimatorState state) {
    states.push_back(std::move(state));
    return *this;
}
SpriteAnimatorController& SpriteAnimatorController::addTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

// ---- animator ----

namespace {
const char* typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
int stateIndex(const SpriteAnimatorController& c, const std::string& name) {
    for (std::size_t i = 0; i < c.states.size(); ++i)
        if (c.states[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

void SpriteAnimator::onCreate() { bindController(); }

void SpriteAnimator::onEnable() {
    // A changed controller needs a full bind, which also resets the parameters; with the same one
    // only the state starts over.
    if (controller != bound_) {
        bindController();
        return;
    }
    if (bound_ && !bound_->states.empty()) {
        int s = stateIndex(*bound_, bound_->defaultState);
        enter(s < 0 ? 0 : s, 0.f);
    }
}

// Clears what depends on the controller before the early returns, so a null or empty one leaves
// state_ at -1, which update() tests before using a state. Holding bound_ keeps the old data alive
// while controller already points elsewhere.
void SpriteAnimator::bindController() {
    bound_ = controller;
    values_.clear();
    state_ = -1;
    if (!bound_) return;
    for (auto& p : bound_->parameters) values_.push_back({p.type, p.defaultValue});
    if (bound_->states.empty()) return;
    int s = stateIndex(*bound_, bound_->defaultState);
    if (s < 0 && !bound_->defaultState.empty())
        logWarning("SpriteAnimator on '", name(), "': default state '", bound_->defaultState,
                   "' does not exist; the first state is used");
    enter(s < 0 ? 0 : s, 0.f);
}

// Returns a pointer into values_, which the next bindController() makes invalid, so it is used at
// once and not kept. The first parameter with the name decides: a wrong type there gives null
// without looking further.
SpriteAnimator::Value* SpriteAnimator::find(const std::string& pname, AnimatorParameterType type) const {
    if (bound_) {
        for (std::size_t i = 0; i < bound_->parameters.size(); ++i) {
            if (bound_->parameters[i].name != pname) continue;
            if (values_[i].type == type) return &values_[i];
            if (std::find(warned_.begin(), warned_.end(), pname) == warned_.end()) {
                warned_.push_back(pname);
                logWarning("SpriteAnimator on '", object().name(), "': parameter '", pname, "' is a ",
                           typeName(values_[i].type), ", used as a ", typeName(type));
            }
            return nullptr;
        }
    }
    if (std::find(warned_.begin(), warned_.end(), pname) == warned_.end()) {
        warned_.push_back(pname);
        logWarning("SpriteAnimator on '", object().name(), "': parameter '", pname, "' does not exist");
    }
    return nullptr;
}

void SpriteAnimator::setBool(const std::string& n, bool v) {
    // Bind first: a value written under the old controller would be wiped when the next update()
    // binds the new one.
    if (controller != bound_) bindController();
    if (Value* p = find(n, AnimatorParameterType::Bool)) p->value = v ? 1.f : 0.f;
}
bool SpriteAnimator::getBool(const std::string& n) const {
    Value* p = find(n, AnimatorParameterType::Bool);
    return p && p->value != 0.f;
}
void SpriteAnimator::setFloat(const std::string& n, float v) {
    if (controller != bound_) bindController();
    if (Value* p = find(n, AnimatorParameterType::Float)) p->value = v;
}
float SpriteAnimator::getFloat(const std::string& n) const {
    Value* p = find(n, AnimatorParameterType::Float);
    return p ? p->value : 0.f;
}
void SpriteAnimator::setInteger(const std::string& n, int v) {
    if (controller != bound_) bindController();
    if (Value* p = find(n, AnimatorParameterType::Int)) p->value = static_cast<float>(v);
}
int SpriteAnimator::getInteger(const std::string& n) const {
    Value* p = find(n, AnimatorParameterType::Int);
    return p ? static_cast<int>(p->value) : 0;
}
void SpriteAnimator::setTrigger(const std::string& n) {
    if (controller != bound_) bindController();
    // Stays set across updates until a transition that tests it fires, resetTrigger() clears it or
    // a new controller is bound; setting it twice before that counts once.
    if (Value* p = find(n, AnimatorParameterType::Trigger)) p->value = 1.f;
}
void SpriteAnimator::resetTrigger(const std::string& n) {
    if (controller != bound_) bindController();
    if (Value* p = find(n, AnimatorParameterType::Trigger)) p->value = 0.f;
}

void SpriteAnimator::play(const std::string& state, float normalizedTime) {
    if (controller != bound_) bindController();
    int s = bound_ ? stateIndex(*bound_, state) : -1;
    if (s < 0) {
        logWarning("SpriteAnimator on '", object().name(), "': no state '", state, "' to play");
        return;
    }
    enter(s, normalizedTime);
    // Shown now rather than at the next update(), so events on the starting frame fire inside this
    // call.
    showFrame();
}

const std::string& SpriteAnimator::currentState() const {
    static const std::string none;
    return bound_ && state_ >= 0 ? bound_->states[state_].name : none;
}

// Six frames at 12 a second last 0.5 seconds. An empty state counts as one frame and a rate of
// zero or less as 12, which keeps zero out of the divisions here and in normalizedTime(). enter()
// and showFrame() repeat the fallback rate and must agree with it.
float SpriteAnimator::stateLength(int s) const {
    const AnimatorState& st = bound_->states[s];
    float fps = st.framesPerSecond > 0.f ? st.framesPerSecond : 12.f;
    return static_cast<float>(std::max<std::size_t>(1, st.frames.size())) / fps;
}

float SpriteAnimator::normalizedTime() const { return state_ >= 0 ? time_ / stateLength(state_) : 0.f; }

void SpriteAnimator::enter(int s, float normalizedTime) {
    state_ = s;
    time_ = std::max(0.f, normalizedTime) * stateLength(s);
    shownFrame_ = -1;
    // Starting part-way through plays the frames from there on, not the ones before.
    const AnimatorState& st = bound_->states[s];
    const float fps = st.framesPerSecond > 0.f ? st.framesPerSecond : 12.f;
    // The step before the starting one counts as played, so the starting frame's events still
    // fire: halfway into six frames at 12 a second is 0.25 seconds, step 3, and playedStep_
    // becomes 2. The rounding must match showFrame(), or events could be lost or fire too early.
    // The 1e-4 lifts products that land just under a whole step; the 1e9 cap keeps the cast within
    // int.
    playedStep_ = static_cast<int>(std::min(1e9, std::floor(static_cast<double>(time_) * fps + 1e-4))) - 1;
}

// Handlers belong to the component and stay through a change of controller. An empty function
// counts as no handler when the event fires.
void SpriteAnimator::setEventHandler(const std::string& event, std::function<void()> handler) {
    for (auto& [n, h] : handlers_)
        if (n == event) {
            h = std::move(handler);
            return;
        }
    handlers_.emplace_back(event, std::move(handler));
}

// Steps keep counting through loops. With 4 frames and steps 3 to 9, a looping state starts at 6
// and plays frames 2, 3, 0, 1; one that does not loop stops at 3, so its last frame's events are
// not repeated as time runs on.
void SpriteAnimator::fireEvents(int fromStep, int toStep) {
    const AnimatorState& st = bound_->states[state_];
    const int n = static_cast<int>(std::max<std::size_t>(1, st.frames.size()));
    // A step longer than a whole loop plays each frame once, not once per loop missed.
    if (st.loop)
        fromStep = std::max(fromStep, toStep - n + 1);
    else
        toStep = std::min(toStep, n - 1);
    const int state = state_;
    for (int step = fromStep; step <= toStep; ++step) {
        const int frame = st.loop ? step % n : step;
        for (const AnimatorEvent& e : st.events) {
            if (e.frame != frame) continue;
            auto it =
                std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.first == e.name; });
            if (it != handlers_.end() && it->second) {
                it->second();
            } else if (std::find(warned_.begin(), warned_.end(), e.name) == warned_.end()) {
                warned_.push_back(e.name);
                logWarning("SpriteAnimator on '", object().name(), "': nothing handles the event '", e.name,
                           "' of state '", st.name, "'");
            }
            // A handler that switched state or controller ends this state's events.
            if (bound_ != controller || state_ != state) return;
        }
    }
}

// An empty condition list holds, so such a transition fires as soon as its exit time allows. A
// missing parameter fails the whole transition, even under IfNot.
bool SpriteAnimator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        auto it = std::find_if(bound_->parameters.begin(), bound_->parameters.end(),
                               [&](const auto& p) { return p.name == c.parameter; });
        if (it == bound_->parameters.end()) {
            if (std::find(warned_.begin(), warned_.end(), c.parameter) == warned_.end()) {
                warned_.push_back(c.parameter);
                logWarning("SpriteAnimator on '", object().name(), "': a transition tests '", c.parameter,
                           "', which does not exist; it never holds");
            }
            return false;
        }
        float v = values_[static_cast<std::size_t>(it - bound_->parameters.begin())].value;
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0.f;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0.f;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void SpriteAnimator::update(float dt) {
    if (controller != bound_) bindController();
    if (!bound_ || state_ < 0) return;
    time_ += (unscaledTime ? time().unscaledDeltaTime : dt) * speed;
    const std::string& current = bound_->states[state_].name;
    // Any-state transitions are tried before the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : bound_->transitions) {
            bool anyState = t.from.empty();
            if ((pass == 0) != anyState) continue;
            if (!anyState && t.from != current) continue;
            // Otherwise an any-state transition whose conditions stay true would re-enter its
            // state at each update and hold it on the first frame.
            if (anyState && t.to == current) continue;
            // normalizedTime() is not wrapped by loops, so a looping state passes an exit time of
            // 1 after its first round and goes on passing it.
            if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
            if (!conditionsHold(t)) continue;
            int target = stateIndex(*bound_, t.to);
            // An unknown target is passed over before any trigger is cleared, so a later
            // transition can still use them.
            if (target < 0) continue;
            // A trigger is used up by the transition it fires.
            for (const auto& c : t.conditions)
                for (std::size_t i = 0; i < bound_->parameters.size(); ++i)
                    if (bound_->parameters[i].name == c.parameter && values_[i].type == AnimatorParameterType::Trigger)
                        values_[i].value = 0.f;
            enter(target, 0.f);
            showFrame();
            return;
        }
    }
    showFrame();
}

void SpriteAnimator::showFrame() {
    const AnimatorState& st = bound_->states[state_];
    float fps = st.framesPerSecond > 0.f ? st.framesPerSecond : 12.f;
    const double raw = std::floor(static_cast<double>(time_) * fps + 1e-4);
    const int step = raw > 1e9 ? 1000000000 : std::max(0, static_cast<int>(raw));
    if (!st.events.empty() && step > playedStep_) {
        const int from = playedStep_ + 1;
        // Stored before the handlers run: if one calls play(), enter() sets playedStep_ for the
        // new state, and a later store would overwrite it.
        playedStep_ = step;
        fireEvents(from, step);
        // A handler that used play() to reach another state has already had that state's frame
        // shown, so the rest, meant for the old state, is skipped.
        if (!bound_ || state_ < 0 || &bound_->states[state_] != &st) return;
    }
    // The highest step reached is kept, so a negative speed does not make events fire again.
    playedStep_ = std::max(playedStep_, step);
    if (st.frames.empty()) return;
    const int n = static_cast<int>(st.frames.size());
    int f = st.loop ? step % n : std::clamp(step, 0, n - 1);
    // The sprite is written only when the frame changes, so one set by other code stays until
    // then; enter() resets shownFrame_ to force a write.
    if (f == shownFrame_) return;
    shownFrame_ = f;
    if (auto* sr = getComponent<SpriteRenderer>()) sr->sprite = st.frames[f];
}

}  // namespace engine
