#pragma once
// The scene flow's loading screen as the run and the hub see it. The loading screen publishes
// itself here when it is created; until one exists a run starts its own countdown and the
// end-panel and play buttons load scenes directly. The other way round, the run publishes how its
// countdown starts, so the loading screen starts it without naming the run's module (which builds
// on this one).
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class LoadingScreenLink {
public:
    virtual ~LoadingScreenLink() = default;
    virtual void LoadSceneWithTransition(const std::string& sceneName) = 0;
    virtual void LoadSceneWithoutTransition(const std::string& sceneName) = 0;

    // A loading screen component registers itself; the handle reads empty once it is gone.
    template <class T>
    static void Publish(T& loadingScreen) {
        static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<LoadingScreenLink, T>);
        instance_ = engine::Ref<engine::Component>(&loadingScreen);
    }
    // The living loading screen, or null.
    static LoadingScreenLink* Instance() { return dynamic_cast<LoadingScreenLink*>(instance_.get()); }

    // The run controller registers its countdown; it is forgotten once `run` is gone.
    static void PublishRun(engine::Component& run, std::function<void()> startCountdown) {
        run_ = engine::Ref<engine::Component>(&run);
        startCountdown_ = std::move(startCountdown);
    }
    // Starts the living run's countdown; false when there is no run.
    static bool StartRunCountdown() {
        if (!run_ || !startCountdown_) return false;
        startCountdown_();
        return true;
    }

private:
    static inline engine::Ref<engine::Component> instance_;
    static inline engine::Ref<engine::Component> run_;
    static inline std::function<void()> startCountdown_;
};
