#pragma once
// The persistent game manager: applies the default statistics as soon as it exists and flushes
// the settings store when the application pauses or quits.
#include "engine/core/component.h"

class ZQ_GameManager : public engine::Component {
public:
    void onCreate() override;
    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    void flush();
};
