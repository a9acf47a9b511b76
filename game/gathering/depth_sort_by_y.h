#pragma once
// Sorts a standing object's sprites by its height on the field, so the lower (nearer) trees
// draw in front of the ones behind them. The field is drawn in 2D; a tree's depth is its y.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/renderer.h"

class DepthSortByY : public engine::Component {
public:
    struct Entry {
        engine::Ref<engine::Renderer> renderer;
        int offset = 0;  // within the object: the axes above the trunk, 0..3
    };
    std::vector<Entry> renderers;
    float ordersPerUnit = 100.f;  // how finely heights are told apart

    void Apply();

protected:
    // Objects on the field are placed before they are shown, and stand still while shown.
    void onEnable() override { Apply(); }
};
