#pragma once
// A small sprite animation controller. A controller (shared data) declares named parameters,
// states that show frames, and transitions chosen by conditions on the parameters; each
// SpriteAnimator component runs one with its own parameter values, showing the current frame on
// the SpriteRenderer of its object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;  // If/IfNot for bools and triggers, the rest compare with threshold
    float threshold = 0.f;
};

// A named call made when a state shows one of its frames: how an animation lands a sound or a
// strike on the frame that draws it.
struct AnimatorEvent {
    int frame = 0;
    std::string name;
};

struct AnimatorState {
    std::string name;
    // Frames shown in turn; one frame is a sprite swap, none leaves the sprite alone.
    std::vector<SpritePtr> frames;
    float framesPerSecond = 12.f;
    bool loop = true;
    // Each fires every time its frame comes up (again at each loop); a frame skipped by a long
    // step still fires, in frame order.
    std::vector<AnimatorEvent> events{};
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (but not into itself)
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With exit time the transition waits until the state has played that far (1 = once through).
    bool hasExitTime = false;
    float exitTime = 1.f;
};

struct SpriteAnimatorController {
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultValue = 0.f;  // bools and ints are kept as floats here
    };
    std::vector<Parameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // tried in order, any-state ones first
    std::string defaultState;                     // the first state when empty

    SpriteAnimatorController& addBool(const std::string& name, bool value = false);
    SpriteAnimatorController& addFloat(const std::string& name, float value = 0.f);
    SpriteAnimatorController& addInt(const std::string& name, int value = 0);
    SpriteAnimatorController& addTrigger(const std::string& name);
    SpriteAnimatorController& addState(AnimatorState state);
    SpriteAnimatorController& addTransition(AnimatorTransition transition);
};

class SpriteAnimator : public Component {
public:
    std::shared_ptr<const SpriteAnimatorController> controller;
    float speed = 1.f;
    bool unscaledTime = false;

    // Setting or reading a parameter the controller does not declare, or with the wrong type,
    // is logged once per name and otherwise ignored (reads give 0 / false).
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    // Jumps to a state (normalised time 0..1 of its length); unknown names are logged.
    void play(const std::string& state, float normalizedTime = 0.f);

    // What an animation event calls, by its name. An event nobody handles is logged once.
    void setEventHandler(const std::string& event, std::function<void()> handler);

    const std::string& currentState() const;
    float normalizedTime() const;  // how far through the current state, 1 = once

protected:
    void onCreate() override;
    // Enabling starts the default state again; the parameters keep their values.
    void onEnable() override;
    void update(float dt) override;

private:
    struct Value {
        AnimatorParameterType type;
        float value;
    };
    void bindController();
    Value* find(const std::string& name, AnimatorParameterType type) const;
    void enter(int state, float normalizedTime);
    bool conditionsHold(const AnimatorTransition& t) const;
    float stateLength(int state) const;
    void showFrame();
    void fireEvents(int fromStep, int toStep);

    std::shared_ptr<const SpriteAnimatorController> bound_;
    mutable std::vector<Value> values_;  // parallel to the controller's parameters
    mutable std::vector<std::string> warned_;
    int state_ = -1;
    float time_ = 0.f;  // seconds in the current state
    int shownFrame_ = -1;
    int playedStep_ = -1;  // frame steps of the current state already played, not wrapped by loops
    std::vector<std::pair<std::string, std::function<void()>>> handlers_;
};

}  // namespace engine
