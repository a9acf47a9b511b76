/*
 * Builds tweens that move, turn, scale, punch or shake an Object through its Transform. Each
 * public function picks a getter and setter pair, world or local, and passes it to a helper. The
 * helper has the TweenManager create a record, binds it to the object, stores the two accessors
 * and the target in it, and returns the handle. Values travel as the floats of a TweenValue: one
 * for a single number or axis, three for a Vec3. Nothing moves here; the settings are only
 * recorded.
 */
#include "engine/tween/transform_properties.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::tween {

using detail::TweenKind;

namespace {

Vec3 vec3(TweenValue v) { return {v.f[0], v.f[1], v.f[2]}; }
void put(TweenValue& v, Vec3 p) {
    v.f[0] = p.x;
    v.f[1] = p.y;
    v.f[2] = p.z;
}
// The cast is unchecked. It holds because the helpers below bind their tweens to an Object.
Transform& tf(Handled* t) { return static_cast<Object*>(t)->transform(); }

// A tween of one number of a transform, read and written through two plain functions.
TweenManager::Created makeFloat(Object& o, float to, float duration, float (*get)(Transform&),
                                void (*set)(Transform&, float)) {
    auto c = TweenManager::of(o.app()).createTween(TweenKind::Lerp, duration, 1, false);
    TweenManager::bind(c, o, o);
    // The lambdas capture only the function pointer and fetch the transform from the target on
    // each call, so no reference to the object is kept in the record.
    c.hot.setter.emplace<float>([set](Handled* t, float v) { set(tf(t), v); });
    c.cold.getter.emplace([get](Handled* t, TweenValue& v) { v.f[0] = get(tf(t)); });
    c.hot.to.f[0] = to;
    return c;
}

// Leaves hot.to for the caller, as its meaning depends on the kind: the end value for Lerp, the
// strength for Punch and Shake. A Path leaves it alone and fills cold.path instead.
TweenManager::Created makeVec3(Object& o, TweenKind kind, float duration, Vec3 (Transform::*get)() const,
                               void (Transform::*set)(Vec3)) {
    auto c = TweenManager::of(o.app()).createTween(kind, duration, 3, false);
    TweenManager::bind(c, o, o);
    c.hot.setter.emplace<TweenValue>([set](Handled* t, TweenValue v) { (tf(t).*set)(vec3(v)); });
    c.cold.getter.emplace([get](Handled* t, TweenValue& v) { put(v, (tf(t).*get)()); });
    return c;
}

Tween lerpVec3(Object& o, Vec3 to, float duration, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3)) {
    auto c = makeVec3(o, TweenKind::Lerp, duration, get, set);
    put(c.hot.to, to);
    return c.handle;
}

template <int Axis>
float& axis(Vec3& p) {
    if constexpr (Axis == 0)
        return p.x;
    else if constexpr (Axis == 1)
        return p.y;
    else
        return p.z;
}

// One axis of a Vec3 property.
template <int Axis>
Tween lerpAxis(Object& o, float to, float duration, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3)) {
    auto c = TweenManager::of(o.app()).createTween(TweenKind::Lerp, duration, 1, false);
    TweenManager::bind(c, o, o);
    // Reads the whole vector afresh on each call and replaces one component, so the other axes
    // keep whatever else has changed them. Writing 5 to axis 1 of (1, 2, 3) gives (1, 5, 3). This
    // lets moveX() and moveY() run on one object together.
    c.hot.setter.emplace<float>([get, set](Handled* t, float v) {
        Transform& x = tf(t);
        Vec3 p = (x.*get)();
        axis<Axis>(p) = v;
        (x.*set)(p);
    });
    // Only the chosen axis is reported, in f[0], to match the single component the tween was
    // created with.
    c.cold.getter.emplace([get](Handled* t, TweenValue& v) {
        Vec3 p = (tf(t).*get)();
        v.f[0] = axis<Axis>(p);
    });
    c.hot.to.f[0] = to;
    return c.handle;
}

Tween punch(Object& o, Vec3 strength, float duration, int vibrato, float elasticity, Vec3 (Transform::*get)() const,
            void (Transform::*set)(Vec3)) {
    auto c = makeVec3(o, TweenKind::Punch, duration, get, set);
    put(c.hot.to, strength);
    // vibrato is a rate per second: 10 over 0.5 s gives a count of 5. A very short punch would
    // round to 0 (10 over 0.02 s is 0.2), so at least 1 is kept.
    c.cold.count = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    // cold.param is shared between kinds: elasticity from 0 to 1 for a punch, randomness from 0 to
    // 180 for a shake.
    c.cold.param = std::clamp(elasticity, 0.f, 1.f);
    return c.handle;
}

Tween makePath(Object& o, std::span<const Vec3> points, float duration, int resolution, Vec3 (Transform::*get)() const,
               void (Transform::*set)(Vec3)) {
    // An empty path is only warned about; the tween is still created, so the caller gets a handle
    // as usual.
    if (points.empty()) logWarning("Path tween of '", o.name(), "' has no points; it stays where it is");
    if (resolution < 1) {
        logWarning("Path tween of '", o.name(), "': resolution ", resolution, " is below 1; using 1");
        resolution = 1;
    }
    auto c = makeVec3(o, TweenKind::Path, duration, get, set);
    // The points are copied into the record because the span may view an initializer list that is
    // gone once the caller's statement ends.
    c.cold.path.assign(points.begin(), points.end());
    c.cold.resolution = resolution;
    return c.handle;
}

Tween rotation(Object& o, Vec3 euler, float duration, RotateMode mode, Vec3 (Transform::*get)() const,
               void (Transform::*set)(Vec3)) {
    auto c = makeVec3(o, TweenKind::Lerp, duration, get, set);
    put(c.hot.to, euler);
    // The target is stored as given in either case. Shortest only sets a flag, so the angles
    // passed in are not changed here.
    if (mode == RotateMode::Shortest) c.hot.flags |= detail::kWrapAngles;
    return c.handle;
}

// The lambdas capture nothing, so they convert to the plain function pointers makeFloat() takes.
// The angle is handled as one number, without going through the Euler triple as rotation() does.
Tween rotationZ(Object& o, float degrees, float duration, RotateMode mode, bool local) {
    auto c = local ? makeFloat(
                         o, degrees, duration, [](Transform& t) { return t.localRotationZ(); },
                         [](Transform& t, float v) { t.setLocalRotationZ(v); })
                   : makeFloat(
                         o, degrees, duration, [](Transform& t) { return t.rotationZ(); },
                         [](Transform& t, float v) { t.setRotationZ(v); });
    if (mode == RotateMode::Shortest) c.hot.flags |= detail::kWrapAngles;
    return c.handle;
}

}  // namespace

Tween moveTo(Object& o, Vec3 to, float duration) {
    return lerpVec3(o, to, duration, &Transform::position, &Transform::setPosition);
}
Tween moveX(Object& o, float x, float duration) {
    return lerpAxis<0>(o, x, duration, &Transform::position, &Transform::setPosition);
}
Tween moveY(Object& o, float y, float duration) {
    return lerpAxis<1>(o, y, duration, &Transform::position, &Transform::setPosition);
}
Tween moveZ(Object& o, float z, float duration) {
    return lerpAxis<2>(o, z, duration, &Transform::position, &Transform::setPosition);
}
Tween localMoveTo(Object& o, Vec3 to, float duration) {
    return lerpVec3(o, to, duration, &Transform::localPosition, &Transform::setLocalPosition);
}
Tween localMoveX(Object& o, float x, float duration) {
    return lerpAxis<0>(o, x, duration, &Transform::localPosition, &Transform::setLocalPosition);
}
Tween localMoveY(Object& o, float y, float duration) {
    return lerpAxis<1>(o, y, duration, &Transform::localPosition, &Transform::setLocalPosition);
}
Tween localMoveZ(Object& o, float z, float duration) {
    return lerpAxis<2>(o, z, duration, &Transform::localPosition, &Transform::setLocalPosition);
}

Tween scaleTo(Object& o, Vec3 to, float duration) {
    return lerpVec3(o, to, duration, &Transform::localScale, &Transform::setLocalScale);
}
// Sets all three axes to the same end value, so uneven proportions are lost: (1, 2, 1) scaled to 3
// ends at (3, 3, 3).
Tween scaleTo(Object& o, float uniform, float duration) {
    return scaleTo(o, Vec3{uniform, uniform, uniform}, duration);
}

Tween rotateZ(Object& o, float degrees, float duration, RotateMode mode) {
    return rotationZ(o, degrees, duration, mode, false);
}
Tween localRotateZ(Object& o, float degrees, float duration, RotateMode mode) {
    return rotationZ(o, degrees, duration, mode, true);
}
// Drives all three Euler angles, unlike rotateZ(), so a target meant for one axis must still carry
// the wanted values of the other two.
Tween rotateTo(Object& o, Vec3 euler, float duration, RotateMode mode) {
    return rotation(o, euler, duration, mode, &Transform::eulerAngles, &Transform::setEulerAngles);
}
Tween localRotateTo(Object& o, Vec3 euler, float duration, RotateMode mode) {
    return rotation(o, euler, duration, mode, &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
}

// The punches use the local accessors, so a parent that moves meanwhile still carries the object
// along.
Tween punchPosition(Object& o, Vec3 strength, float duration, int vibrato, float elasticity) {
    return punch(o, strength, duration, vibrato, elasticity, &Transform::localPosition, &Transform::setLocalPosition);
}
Tween punchScale(Object& o, Vec3 strength, float duration, int vibrato, float elasticity) {
    return punch(o, strength, duration, vibrato, elasticity, &Transform::localScale, &Transform::setLocalScale);
}
Tween punchRotation(Object& o, Vec3 strength, float duration, int vibrato, float elasticity) {
    return punch(o, strength, duration, vibrato, elasticity, &Transform::localEulerAngles,
                 &Transform::setLocalEulerAngles);
}

Tween shakePosition(Object& o, Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                    bool snapping) {
    auto c = makeVec3(o, TweenKind::Shake, duration, &Transform::localPosition, &Transform::setLocalPosition);
    put(c.hot.to, strength);
    // The count is worked out as for a punch but never drops below 2: 10 per second over 0.1 s
    // would give 1 and becomes 2.
    c.cold.count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    c.cold.param = std::clamp(randomness, 0.f, 180.f);
    // Takes one number from the App's random generator when the shake is created, so adding or
    // removing a shake shifts what later users of that generator draw.
    c.cold.seed = o.app().random().nextUInt();
    if (fadeOut) c.hot.flags |= detail::kFadeOut;
    if (snapping) c.hot.flags |= detail::kSnap;
    return c.handle;
}

Tween path(Object& o, std::span<const Vec3> points, float duration, int resolution) {
    return makePath(o, points, duration, resolution, &Transform::position, &Transform::setPosition);
}
// The span views the list's own array, which lives until the caller's full expression ends;
// makePath() has copied the points by then.
Tween path(Object& o, std::initializer_list<Vec3> points, float duration, int resolution) {
    return path(o, std::span<const Vec3>(points.begin(), points.size()), duration, resolution);
}
// Points are in the parent's space here, while path() takes them in world space.
Tween localPath(Object& o, std::span<const Vec3> points, float duration, int resolution) {
    return makePath(o, points, duration, resolution, &Transform::localPosition, &Transform::setLocalPosition);
}
Tween localPath(Object& o, std::initializer_list<Vec3> points, float duration, int resolution) {
    return localPath(o, std::span<const Vec3>(points.begin(), points.size()), duration, resolution);
}

}  // namespace engine::tween
