#pragma once
// Images (a sprite, drawn simple, nine-sliced or filled) and raw images (a texture and a
// texture rectangle that may scroll past the edges when the texture repeats).
#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    SpritePtr sprite;  // none: a plain rectangle in the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.f;  // 0..1
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle piece
    bool preserveAspect = false;
    // Simple images only: the picture fills the whole rectangle at its own proportions, and what
    // runs past the rectangle is cut off. Full-screen art uses it, so a 4:3 or 21:9 window crops
    // the picture instead of stretching it. coverAlign is the point of the picture that stays put
    // (0..1 of it): the middle by default, the top edge for art with a band painted along it.
    bool cover = false;
    Vec2 coverAlign{0.5f, 0.5f};
    // Sliced borders are the sprite's border pixels at 100 pixels per unit, divided by this.
    float pixelsPerUnitMultiplier = 1.f;

    // Sizes the rectangle to the sprite's pixel size.
    void setNativeSize();

    void draw(UiDrawContext& ctx) override;
    // The part of the picture shown in `r`, 0..1 of its width and height: all of it unless it
    // covers.
    Rect shownPart(Rect r) const;

private:
    Rect drawnRect() const;
    void drawSimple(UiDrawContext& ctx, TextureId tex, Rect r, Color c);
    void drawSliced(UiDrawContext& ctx, TextureId tex, Rect r, Color c);
    void drawFilled(UiDrawContext& ctx, TextureId tex, Rect r, Color c);
    Vec2 uvAt(Vec2 t) const;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;  // none: a plain rectangle in the colour
    Rect uvRect{0.f, 0.f, 1.f, 1.f};   // over the texture, 0..1, y up; beyond 1 repeats if the texture does

    void draw(UiDrawContext& ctx) override;
};

}  // namespace engine
