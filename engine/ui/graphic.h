#pragma once
// Drawable interface elements: a colour, a pointer-target flag and a tint that selectables fade.
// Graphics write screen-space triangles into the pass's DrawBatch.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_batch.h"

namespace engine {

class RectTransform;
class Canvas;
class UiService;

struct UiDrawContext {
    UiService* ui = nullptr;
    RenderDevice* device = nullptr;
    DrawBatch* batch = nullptr;
    Transform::Affine toScreen;  // the graphic's local space to screen pixels
    float alpha = 1.f;           // canvas groups
    float pixelScale = 1.f;      // screen pixels per local unit

    Vec2 screen(Vec2 local) const { return toScreen.apply({local.x, local.y, 0}).xy(); }
};

class Graphic : public Component {
public:
    Graphic();
    Color color() const { return color_; }
    void setColor(Color c);
    float alpha() const { return color_.a; }
    void setAlpha(float a) { setColor(color_.withAlpha(a)); }
    bool raycastTarget = true;

    // Multiplies the colour with `target`, fading from the current tint over `duration` real
    // seconds; buttons use it so the graphic's own colour stays the game's to set.
    void crossFadeColor(Color target, float duration);
    Color tint() const;

    RectTransform& rectTransform() const;
    // Makes what draw() needs on the device (glyphs), before the pass draws anything.
    virtual void prepare(UiDrawContext&) {}
    // Appends this graphic's geometry (the draw pass skips inactive and disabled graphics).
    virtual void draw(UiDrawContext& ctx) = 0;

protected:
    // Every graphic lives on a rectangle; subclasses that override this call it too.
    void onCreate() override;
    virtual void onColorChanged() {}
    // Colour handed to the vertices: colour, tint and canvas-group alpha.
    Color vertexColor(const UiDrawContext& ctx) const;

private:
    Color color_ = Color::white();
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    double tintStart_ = 0.0;
    float tintDuration_ = 0.f;
};

}  // namespace engine
