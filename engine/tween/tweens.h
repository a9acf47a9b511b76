#pragma once
// Everything of the tween library: the core, and the named-property tweens of transforms,
// interface elements and sprites.
#include "engine/tween/render_properties.h"
#include "engine/tween/transform_properties.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_properties.h"
