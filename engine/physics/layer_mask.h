#pragma once
// Layers 0..31 and masks over them. Layer names live in a table owned by the running App's
// 2D physics, so each App (and each test) has its own; the statics below read the current one.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

struct LayerMask {
    std::uint32_t value = 0;  // a field left unset in scene data matches nothing

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
    constexpr bool contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr bool operator==(const LayerMask&) const = default;

    static constexpr LayerMask everything() { return LayerMask(~0u); }
    static constexpr LayerMask nothing() { return LayerMask(0u); }
    // The mask of one layer; a layer outside 0..31 gives the empty mask.
    static constexpr LayerMask ofLayer(int layer) {
        return LayerMask(layer >= 0 && layer < kLayerCount ? 1u << layer : 0u);
    }

    // -1 for a name no layer carries.
    static int nameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string layerToName(int layer);
    // Unknown names are left out, with a warning naming them.
    static LayerMask getMask(std::initializer_list<std::string_view> names);
};

// Names of the 32 layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI"
// are given; the game names its own (for example 6 = "Tree") at start-up.
class LayerNames {
public:
    LayerNames();
    int nameToLayer(std::string_view name) const;
    const std::string& layerToName(int layer) const;
    // False (with a warning) for a layer outside 0..31 or a name another layer already has.
    bool setName(int layer, std::string name);

private:
    std::array<std::string, kLayerCount> names_;
};

}  // namespace engine
