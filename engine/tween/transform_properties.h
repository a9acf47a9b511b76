#pragma once
// Tweens of an object's transform. Each is bound to the object: it dies with it and
// tweens().kill(object) stops it. World values unless the name says local.
#include <initializer_list>
#include <span>

#include "engine/tween/tween.h"

namespace engine::tween {

Tween moveTo(Object& o, Vec3 to, float duration);
Tween moveX(Object& o, float x, float duration);
Tween moveY(Object& o, float y, float duration);
Tween moveZ(Object& o, float z, float duration);
Tween localMoveTo(Object& o, Vec3 to, float duration);
Tween localMoveX(Object& o, float x, float duration);
Tween localMoveY(Object& o, float y, float duration);
Tween localMoveZ(Object& o, float z, float duration);

Tween scaleTo(Object& o, Vec3 to, float duration);  // local scale
Tween scaleTo(Object& o, float uniform, float duration);

// Rotation about the view axis, in degrees.
Tween rotateZ(Object& o, float degrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween localRotateZ(Object& o, float degrees, float duration, RotateMode mode = RotateMode::Shortest);
// Euler angles, each the shortest way or through the whole difference.
Tween rotateTo(Object& o, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
Tween localRotateTo(Object& o, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);

// A push along `strength` that swings back and settles on the start value. `vibrato` swings a
// second (at least one); each back-swing is `elasticity` (0 to 1) of the push. Position and
// rotation (Euler degrees) are local.
Tween punchPosition(Object& o, Vec3 strength, float duration, int vibrato = 10, float elasticity = 1.f);
Tween punchScale(Object& o, Vec3 strength, float duration, int vibrato = 10, float elasticity = 1.f);
Tween punchRotation(Object& o, Vec3 strength, float duration, int vibrato = 10, float elasticity = 1.f);

// Random jolts of the local position within `strength`, `vibrato` a second, each direction about
// opposite the last give or take `randomness` degrees (0 to 180); settles on the start value.
// `fadeOut` shrinks them towards the end; `snapping` rounds the position to whole units.
Tween shakePosition(Object& o, Vec3 strength, float duration, int vibrato = 10, float randomness = 90.f,
                    bool fadeOut = true, bool snapping = false);

// Along a Catmull-Rom curve from the position at the start through `points`, at even speed
// (`resolution` samples a segment measure the length); the tween's easing runs along the curve.
Tween path(Object& o, std::span<const Vec3> points, float duration, int resolution = 10);
Tween path(Object& o, std::initializer_list<Vec3> points, float duration, int resolution = 10);
Tween localPath(Object& o, std::span<const Vec3> points, float duration, int resolution = 10);
Tween localPath(Object& o, std::initializer_list<Vec3> points, float duration, int resolution = 10);

}  // namespace engine::tween
