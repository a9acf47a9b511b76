/*
 * Sets tween capacity to 5000 and sequence capacity to 2000.
 */
#include "game/player_data/zq_tween_setup.h"

#include "engine/core/app.h"
#include "engine/tween/tween.h"

void ZQ_TweenSetup::onCreate() { engine::TweenManager::of(app()).setCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY); }
