#pragma once
// Rich-text labels. TextBlock is the text API shared by the interface Label (on a canvas) and
// the WorldLabel (drawn among the sprites by sorting layer and order).
//
// Layout happens when something changed, at the latest before drawing. textInfo() gives the
// per-character geometry and colours of the last layout; an effect may change them and call
// updateVertexData() to have them drawn, and forceMeshUpdate() lays the text out again now.
#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class GlyphAtlas;
class UiService;

// The glyphs of a label that a face other than its font's first one draws: one part per such face.
// Parts stay listed when the text no longer uses their face (inactive), so a setting made on them
// holds when that script comes back. Null font or material: the label's.
struct TextPart {
    int face = -1;
    FontAsset* font = nullptr;
    FontMaterialPtr material;
    bool active = false;
};

class TextBlock {
public:
    virtual ~TextBlock() = default;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The font and its shared material; null is the default font.
    FontAsset* font() const { return font_; }
    void setFont(FontAsset* font);
    float fontSize() const { return settings_.fontSize; }
    void setFontSize(float size);
    FontStyle fontStyle() const { return settings_.style; }
    void setFontStyle(FontStyle style);
    HorizontalAlignment horizontalAlignment() const { return settings_.horizontal; }
    VerticalAlignment verticalAlignment() const { return settings_.vertical; }
    void setAlignment(HorizontalAlignment h, VerticalAlignment v);
    bool wordWrapping() const { return settings_.wordWrapping; }
    void setWordWrapping(bool on);
    TextOverflow overflow() const { return settings_.overflow; }
    void setOverflow(TextOverflow mode);
    bool richText() const { return settings_.richText; }
    void setRichText(bool on);
    // Shrinks the laid-out text, down to `minSize`, when it would run out of its box at the font
    // size (0: never). The font size stays what was set; the characters carry the size used.
    float fontSizeMin() const { return fontSizeMin_; }
    void setFontSizeMin(float minSize);
    // Whether the last layout's ink stays inside the box.
    bool textFitsBox();

    virtual Color color() const = 0;
    virtual void setColor(Color c) = 0;
    float alpha() const { return color().a; }
    void setAlpha(float a) { setColor(color().withAlpha(a)); }

    // The material used now (the font's shared one until the label takes its own).
    const FontMaterialPtr& fontSharedMaterial() const;
    void setFontSharedMaterial(FontMaterialPtr material);
    // The label's own material, copied from the shared one on first use.
    const FontMaterialPtr& fontMaterial();
    void setFontMaterial(FontMaterialPtr material) { setFontSharedMaterial(std::move(material)); }
    // Shortcuts into the label's own material.
    float outlineWidth() const { return fontSharedMaterial() ? fontSharedMaterial()->outlineWidth : 0.f; }
    void setOutlineWidth(float w) { fontMaterial()->outlineWidth = w; }
    Color outlineColor() const { return fontSharedMaterial() ? fontSharedMaterial()->outlineColor : Color::black(); }
    void setOutlineColor(Color c) { fontMaterial()->outlineColor = c; }

    TextInfo& textInfo();
    // The label's parts after the last layout, inactive ones included.
    std::vector<TextPart>& subMeshParts();
    // Lays the text out again now, parsed anew, also on an inactive label.
    void forceMeshUpdate();
    void updateVertexData();
    // Ink bounds of the laid-out text, label-local.
    Rect textBounds() { return textInfo().bounds; }

protected:
    // What the host component knows: its fonts and its box in local units.
    virtual UiService* textService() const = 0;
    virtual Rect textBox() const = 0;
    void markTextDirty() { dirty_ = true; }
    // Lays out when dirty or when the box changed size.
    void ensureLayout();
    // Rasterises what the next draw needs at `pixelScale` screen pixels per local unit.
    void prepareGlyphs(float pixelScale);
    // Appends the glyph quads (shadow, outline, face) mapped by `toScreen`; `multiply` is applied
    // to every vertex colour.
    void emitText(DrawBatch& batch, RenderDevice& device, const Transform::Affine& toScreen, float pixelScale,
                  Color multiply);
    virtual Color layoutColor() const { return color(); }

private:
    FontLibrary* library() const;
    std::string text_;
    FontAsset* font_ = nullptr;
    bool fontResolved_ = false;
    FontMaterialPtr material_;
    bool ownMaterial_ = false;
    TextSettings settings_;
    TextInfo info_;
    void updateParts();
    const FontMaterial* materialFor(int face) const;
    std::vector<const FontMaterial*> drawnMaterials();
    std::vector<CharacterInfo> mesh_;
    std::vector<TextPart> parts_;  // what is drawn: the layout or what an effect wrote back
    bool dirty_ = true;
    Rect laidOutBox_;
    float laidOutFontSize_ = 0.f;
    float fontSizeMin_ = 0.f;
};

class Label : public Graphic, public TextBlock {
public:
    Color color() const override { return Graphic::color(); }
    void setColor(Color c) override { Graphic::setColor(c); }
    float alpha() const { return Graphic::alpha(); }
    void setAlpha(float a) { Graphic::setAlpha(a); }

    void prepare(UiDrawContext& ctx) override;
    void draw(UiDrawContext& ctx) override;

protected:
    void onColorChanged() override { markTextDirty(); }
    UiService* textService() const override;
    Rect textBox() const override;
};

// A label in the world: font size and box in world units, drawn by the world pass at its
// sorting layer and order. Its box is its rectangle when it has one, else a point at the origin.
class WorldLabel : public Renderer, public TextBlock {
public:
    WorldLabel();
    Color color() const override { return color_; }
    void setColor(Color c) override;

    void draw(DrawBatch& batch, const WorldView& view) override;
    // Called by the interface service before the frame is drawn, so glyphs are ready.
    void prepareForView(const WorldView& view);

protected:
    void onEnable() override;
    void onDisable() override;
    UiService* textService() const override;
    Rect textBox() const override;

private:
    Transform::Affine screenMatrix(const WorldView& view) const;
    Color color_ = Color::white();
};

}  // namespace engine
