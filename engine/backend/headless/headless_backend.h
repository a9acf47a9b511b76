#pragma once
// The null backend: no window, no pixels; time comes from the steady clock.
#include "engine/platform/backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    const char* name() const override { return "headless"; }
    bool init(App& app, const BackendConfig& config) override;
    void pollEvents(App&) override {}
    void render(App&) override {}
    double now() const override;
};

}  // namespace engine
