#pragma once
// The scene flow's loading screen as the run and the hub see it. The flow module builds on the
// gathering and hub modules, so this interface is header-only: they include it without linking
// the flow. The loading screen publishes itself here when it is created; until one exists a run
// starts its own countdown and the end-panel and play buttons load scenes directly.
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

private:
    static inline engine::Ref<engine::Component> instance_;
};
