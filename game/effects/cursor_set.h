#pragma once
// The game's mouse cursor and a short trail that follows the pointer like a comet's tail: the
// head chases the pointer, each further image chases the one before it, yellow to white.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

class CursorSet : public engine::Component {
public:
    static constexpr float kHeadRate = 30.f;  // share of the gap closed per second
    static constexpr float kFollowerRate = 20.f;

    engine::SpritePtr defaultCursor;                              // its hot spot is its top-left pixel
    bool cursorVisibility = true;                                 // the system cursor's visibility
    engine::Vec2 cursorOffset{35.f, -50.f};                       // screen pixels from the pointer to the trail's head
    std::vector<engine::Ref<engine::RectTransform>> trailImages;  // head first

    const std::vector<engine::Vec3>& points() const { return points_; }

    void start() override;
    void update(float dt) override;

private:
    void place(engine::RectTransform& r, engine::Vec3 screen);
    std::vector<engine::Vec3> points_;
};
