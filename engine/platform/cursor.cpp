/*
 * Holds the wanted cursor state with or without a device, so choices made before attach() are
 * passed on then.
 */
#include "engine/platform/cursor.h"

namespace engine {

void CursorService::attach(CursorDevice* device) {
    device_ = device;
    if (!device_) return;
    device_->setVisible(visible_);
    if (image_) device_->setImage(image_.get(), hotX_, hotY_);
}

void CursorService::setVisible(bool visible) {
    visible_ = visible;
    if (device_) device_->setVisible(visible);
}

bool CursorService::setImage(std::shared_ptr<const CursorImage> image, int hotX, int hotY) {
    // The device is asked before anything is stored, so a refusal leaves picture and hot spot
    // unchanged.
    if (device_ && !device_->setImage(image.get(), hotX, hotY)) return false;
    image_ = std::move(image);
    hotX_ = hotX;
    hotY_ = hotY;
    return true;
}

}  // namespace engine
