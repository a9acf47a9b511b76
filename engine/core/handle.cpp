/*
 * Hands out slot ids and recycles freed slots, with the generation telling a slot's successive
 * users apart.
 */
#include "engine/core/handle.h"

namespace engine {

HandleRegistry& HandleRegistry::get() {
    static HandleRegistry r;
    return r;
}

HandleRegistry::Id HandleRegistry::add(void* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.target = target;
    // Wrapping skips 0, which marks an empty id. A slot's first user gets 1, its next 3, as remove
    // bumps too.
    if (++s.generation == 0) s.generation = 1;
    ++live_;
    return {index, s.generation};
}

void HandleRegistry::remove(Id id) {
    if (id.generation == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // A repeated remove stops here, so no slot is freed twice.
    if (s.generation != id.generation || !s.target) return;
    s.target = nullptr;
    // Bump now so old handles stop resolving even before the slot is reused.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --live_;
}

}  // namespace engine
