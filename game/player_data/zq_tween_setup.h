#pragma once
// Raises the tweening library's capacity before the first tweens start, so a busy run grows
// nothing mid-frame.
#include "engine/core/component.h"

class ZQ_TweenSetup : public engine::Component {
public:
    static constexpr int TWEEN_CAPACITY = 5000;
    static constexpr int SEQUENCE_CAPACITY = 2000;
    void onCreate() override;
};
