/*
 * Builds a transparent click target over a canvas and ties its visibility to the panel that owns
 * it. Both components create it on first enable through MakeCanvasBlocker, keep it in blocker_ for
 * later showings and hide it on disable. The order of siblings matters: the panel has to come
 * after the blocker to stay clickable.
 */
#include "game/flow/modal_blocker.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

engine::Object* MakeCanvasBlocker(engine::Object& from, const char* name, const char* missingCanvasError) {
    engine::Canvas* canvas = from.getComponentInParent<engine::Canvas>();
    if (!canvas) {
        engine::logError(missingCanvasError);
        return nullptr;
    }
    engine::Object& o = from.app().createObject(name, &canvas->object());
    auto& rect = engine::rectTransformOf(o);
    rect.setAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta({0.f, 0.f});
    rect.setAnchoredPosition({0.f, 0.f});
    auto& image = o.addComponent<engine::Image>();
    // Alpha 0 keeps the image invisible, while raycastTarget still lets it take the clicks.
    image.setColor({0.f, 0.f, 0.f, 0.f});
    image.raycastTarget = true;
    return &o;
}

void ModalBlocker::EnsureBlocker() {
    if (blocker_) return;
    if (engine::Object* o = MakeCanvasBlocker(object(), kBlockerName, "ModalBlocker: Parent Canvas not found!"))
        blocker_ = *o;
}

void ModalBlocker::onEnable() {
    EnsureBlocker();
    if (engine::Object* b = blocker_.get()) {
        b->setActive(true);
        b->transform().setAsLastSibling();
    }
    // After the blocker's move, not before: the other way round the blocker would end up over a
    // panel that shares its parent.
    object().transform().setAsLastSibling();
}

void ModalBlocker::onDisable() {
    if (engine::Object* b = blocker_.get()) b->setActive(false);
}

void ModalBlocker::onDestroy() {
    if (engine::Object* b = blocker_.get()) app().destroy(*b);
}

void DataDeletedLock::CreateBlockerIfNeeded() {
    if (blocker_) return;
    engine::Object* o = MakeCanvasBlocker(object(), kBlockerName, "DataDeletedLock: Parent Canvas not found!");
    if (!o) return;
    blocker_ = *o;
    o->transform().setAsLastSibling();
    object().transform().setAsLastSibling();
}

void DataDeletedLock::onEnable() {
    CreateBlockerIfNeeded();
    if (engine::Object* b = blocker_.get()) b->setActive(true);
    object().transform().setAsLastSibling();
    // A countdown left from an earlier showing would hide the popup early, so each showing begins
    // a full one.
    stopAllRoutines();
    startRoutine(AutoHide());
}

void DataDeletedLock::onDisable() {
    if (engine::Object* b = blocker_.get()) b->setActive(false);
}

engine::Routine DataDeletedLock::AutoHide() {
    co_await engine::wait(kShowSeconds);
    // Deactivating the panel also hides the blocker, through onDisable.
    object().setActive(false);
}
