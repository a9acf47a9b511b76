#pragma once
// Stacks the active children of its rectangle from the top down, centred, `spacing` apart: the
// dialogue's choice buttons, however many a node offers.
#include "engine/core/component.h"

class ChoiceLayout : public engine::Component {
public:
    float spacing = 20.f;

protected:
    void lateUpdate(float dt) override;
};
