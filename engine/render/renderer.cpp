#include "engine/render/renderer.h"

#include <atomic>

#include "engine/core/app.h"
#include "engine/render/render_service.h"

namespace engine {

namespace {
// Creation order breaks ties between equal layers and orders; it is a plain sequence number.
std::atomic<std::uint64_t> g_nextCreation{1};
}  // namespace

Renderer::Renderer() : creation_(g_nextCreation++) {}

void Renderer::onEnable() { app().service<RenderService>().addRenderer(*this); }

void Renderer::onDisable() {
    if (auto* s = app().findService<RenderService>()) s->removeRenderer(*this);
}

}  // namespace engine
