#pragma once
// Click blockers for modal panels. While its panel is enabled, a ModalBlocker lays a transparent
// full-canvas click target under it, so nothing behind the panel reacts; DataDeletedLock does the
// same for the data-deleted popup and hides the popup by itself 2 s after each showing.
#include "engine/core/component.h"

class ModalBlocker : public engine::Component {
public:
    static constexpr const char* kBlockerName = "Modal_UI_Blocker";
    engine::Object* blocker() const { return blocker_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void EnsureBlocker();
    engine::Ref<engine::Object> blocker_;
};

class DataDeletedLock : public engine::Component {
public:
    static constexpr const char* kBlockerName = "UI_Click_Blocker";
    static constexpr float kShowSeconds = 2.f;
    engine::Object* blocker() const { return blocker_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void CreateBlockerIfNeeded();
    engine::Routine AutoHide();
    engine::Ref<engine::Object> blocker_;
};

// The transparent click target over a whole canvas, named `name`, under the nearest canvas among
// `from` and its parents; null (with `missingCanvasError` logged) when there is none.
engine::Object* MakeCanvasBlocker(engine::Object& from, const char* name, const char* missingCanvasError);
