#pragma once
// The mouse cursor: visibility and a custom picture with its hot spot. The App keeps the state;
// a backend that has a real cursor implements CursorDevice and receives every change (and the
// current state when it attaches).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"

namespace engine {

// A cursor picture: RGBA8 pixels with row 0 at the top, or a picture file (PNG or SVG) that the
// backend reads at `width`x`height` (0 keeps the file's size).
struct CursorImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string file;
};

class CursorDevice {
public:
    virtual ~CursorDevice() = default;
    virtual void setVisible(bool visible) = 0;
    // Null goes back to the system's arrow. The hot spot is in pixels from the top-left.
    virtual bool setImage(const CursorImage* image, int hotX, int hotY) = 0;
};

class CursorService : public Service {
public:
    void attach(CursorDevice* device);  // null detaches
    void setVisible(bool visible);
    bool visible() const { return visible_; }
    // False when the device could not make the cursor (it keeps the one it had).
    bool setImage(std::shared_ptr<const CursorImage> image, int hotX, int hotY);
    const CursorImage* image() const { return image_.get(); }

private:
    CursorDevice* device_ = nullptr;
    bool visible_ = true;
    std::shared_ptr<const CursorImage> image_;
    int hotX_ = 0, hotY_ = 0;
};

}  // namespace engine
