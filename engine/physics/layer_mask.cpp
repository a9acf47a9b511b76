/*
 * Maps layer names to numbers 0 to 31 and builds bit masks from them. The static LayerMask
 * functions read the table of the running App's Physics2D, or a fixed default table when there is
 * no App. An unnamed layer is an empty string in the table, so lookups treat the empty name as no
 * layer. Names stay unique because setName() refuses one that another layer holds.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/physics_2d.h"

namespace engine {

namespace {
// Without a running App the built-in names still answer.
const LayerNames& currentNames() {
    static const LayerNames builtIn;
    App* app = App::current();
    return app ? app->service<Physics2D>().layers() : builtIn;
}
}  // namespace

LayerNames::LayerNames() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerNames::nameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerNames::layerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? names_[layer] : none;
}

bool LayerNames::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        logWarning("Layer ", layer, " cannot be named '", name, "': layers run from 0 to 31");
        return false;
    }
    // Giving a layer its own name again passes, and so does an empty name, which several layers
    // may share.
    if (int other = nameToLayer(name); other >= 0 && other != layer) {
        logWarning("Layer ", layer, " cannot be named '", name, "': layer ", other, " already has that name");
        return false;
    }
    names_[layer] = std::move(name);
    return true;
}

int LayerMask::nameToLayer(std::string_view name) { return currentNames().nameToLayer(name); }

std::string LayerMask::layerToName(int layer) { return currentNames().layerToName(layer); }

// Each name found sets the bit of its number: with the built-in names, "Default" (0) and "Water"
// (4) give 1 | 16 = 17.
LayerMask LayerMask::getMask(std::initializer_list<std::string_view> names) {
    const LayerNames& table = currentNames();
    LayerMask mask;
    for (std::string_view n : names) {
        int layer = table.nameToLayer(n);
        if (layer < 0)
            logWarning("LayerMask: no layer is named '", n, "'; left out of the mask");
        else
            mask.value |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
