/*
 * Turns text and its settings into textured glyph quads, for canvas labels and for labels placed
 * in the world. Text and layout setters mark the text dirty; ensureLayout() does the work later,
 * filling info_ and copying its characters to mesh_, the copy that is drawn. prepareGlyphs() runs
 * that layout and asks the atlas for the pictures, then emitText() walks the same materials,
 * layers and characters to add quads. emitText() does no layout of its own, so prepareGlyphs() has
 * to come first, with the same pixel scale.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

// Glyphs are drawn at a few sizes per octave, so scale tweens reuse pictures; the quad is
// scaled the rest of the way.
int pixelBucket(float px) {
    // 0 means too small to draw, and callers skip the character. Above 24 the steps widen to 2, 4
    // and 8 pixels: 31 becomes 32, 130 becomes 128, and 300 would become 304 but is capped at 256.
    if (px < 1.5f) return 0;
    if (px <= 24.f) return static_cast<int>(std::lround(px));
    if (px <= 64.f) return static_cast<int>(std::lround(px / 2.f)) * 2;
    if (px <= 128.f) return static_cast<int>(std::lround(px / 4.f)) * 4;
    return std::min(256, static_cast<int>(std::lround(px / 8.f)) * 8);
}

std::uint16_t quarters(float px) { return static_cast<std::uint16_t>(std::clamp(std::lround(px * 4.f), 0L, 255L)); }

// Square root of the area scale, one figure for uneven scaling: 2 by 8 gives 4. Rotation does not
// change it, and fabs drops the sign a mirrored matrix would give.
float scaleOf(const Transform::Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// The shapes drawn for each character, back to front.
struct Layer {
    GlyphKey::Kind kind;
    float growEm;  // font sizes the shape grows by
    float softEm;
    Vec2 offsetEm;
    Color color;  // rgb replaces the character's, alpha multiplies; white/1 for the face
    bool tinted;  // true: the face, in its own vertex colours
};

int layersOf(const FontMaterial* m, Layer out[3]) {
    int n = 0;
    const float u = FontMaterial::kUnit;
    float outline = m ? std::max(0.f, m->outlineWidth) * u : 0.f;
    if (m && m->underlay && m->underlayColor.a > 0.f) {
        float grow = outline + std::max(0.f, m->underlayDilate) * u;
        float soft = std::max(0.f, m->underlaySoftness) * u;
        out[n++] = {soft > 0.f ? GlyphKey::Soft : (grow > 0.f ? GlyphKey::Grown : GlyphKey::Face),
                    grow,
                    soft,
                    {m->underlayOffsetX * u, m->underlayOffsetY * u},
                    m->underlayColor,
                    false};
    }
    if (outline > 0.f && m->outlineColor.a > 0.f)
        out[n++] = {GlyphKey::Grown, outline, 0.f, {}, m->outlineColor, false};
    out[n++] = {GlyphKey::Face, 0.f, 0.f, {}, Color::white(), true};
    return n;
}

GlyphKey keyFor(const CharacterInfo& c, int px, const Layer& l) {
    GlyphKey k;
    k.face = c.face;
    k.glyph = c.glyph;
    k.style = c.style;
    k.pixelSize = static_cast<std::uint16_t>(px);
    k.kind = l.kind;
    k.growQ = l.kind == GlyphKey::Face ? 0 : quarters(l.growEm * px);
    k.softQ = l.kind == GlyphKey::Soft ? quarters(l.softEm * px) : 0;
    // Growth under an eighth of a pixel rounds to 0: 0.01 em at 10 pixels is 0.1 pixel, so the
    // face picture serves instead of a separate entry.
    if (k.kind == GlyphKey::Grown && k.growQ == 0) k.kind = GlyphKey::Face;
    return k;
}

// A point of the glyph's ink box carried along with the (possibly moved) corners.
Vec2 carry(const CharacterInfo& c, Vec2 p) {
    // u and v may leave 0..1, since a grown picture reaches past the ink. With x 2 and width 4, a
    // point at 1 has u -0.25 and lands a quarter width outside the left edge. An empty side uses 0
    // to avoid dividing by zero.
    const Rect& b = c.glyphBox;
    float u = b.width != 0.f ? (p.x - b.x) / b.width : 0.f;
    float v = b.height != 0.f ? (p.y - b.y) / b.height : 0.f;
    Vec2 bottom = c.vertices[0] + (c.vertices[3] - c.vertices[0]) * u;
    Vec2 top = c.vertices[1] + (c.vertices[2] - c.vertices[1]) * u;
    return bottom + (top - bottom) * v;
}

}  // namespace

// ---- TextBlock ----

FontLibrary* TextBlock::library() const {
    UiService* s = textService();
    return s ? &s->fonts() : nullptr;
}

void TextBlock::setText(std::string text) {
    // Setting the same text again keeps the layout, and with it whatever an effect wrote into
    // mesh_.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextBlock::setFont(FontAsset* font) {
    font_ = font;
    // A null font stays unresolved, which lets fontSharedMaterial() look up the default later. The
    // label's own material, if it had one, is given up here.
    fontResolved_ = font != nullptr;
    material_ = font ? font->material : nullptr;
    ownMaterial_ = false;
    dirty_ = true;
}

void TextBlock::setFontSize(float size) {
    // The negated test turns away NaN along with negative sizes; 0 is accepted.
    if (!(size >= 0.f) || !std::isfinite(size)) {
        logWarning("Label font size ", size, " is not a size; kept ", settings_.fontSize);
        return;
    }
    if (size != settings_.fontSize) settings_.fontSize = size, dirty_ = true;
}

void TextBlock::setFontStyle(FontStyle style) {
    if (style != settings_.style) settings_.style = style, dirty_ = true;
}

void TextBlock::setAlignment(HorizontalAlignment h, VerticalAlignment v) {
    if (h != settings_.horizontal || v != settings_.vertical)
        settings_.horizontal = h, settings_.vertical = v, dirty_ = true;
}

void TextBlock::setWordWrapping(bool on) {
    if (on != settings_.wordWrapping) settings_.wordWrapping = on, dirty_ = true;
}

void TextBlock::setOverflow(TextOverflow mode) {
    if (mode != settings_.overflow) settings_.overflow = mode, dirty_ = true;
}

void TextBlock::setRichText(bool on) {
    if (on != settings_.richText) settings_.richText = on, dirty_ = true;
}

const FontMaterialPtr& TextBlock::fontSharedMaterial() const {
    auto* self = const_cast<TextBlock*>(this);
    // Resolved on first need. The flag is set here only once the library is reachable, so a call
    // made too early is tried again later.
    if (!self->material_ && !self->fontResolved_) {
        if (FontLibrary* lib = library()) {
            self->fontResolved_ = true;
            if (!self->font_) self->font_ = lib->defaultFont();
            if (self->font_) self->material_ = self->font_->material;
        }
    }
    return material_;
}

void TextBlock::setFontSharedMaterial(FontMaterialPtr material) {
    fontSharedMaterial();  // settle the font first, so it does not replace this material later
    material_ = std::move(material);
    // No new layout is needed, as layersOf() reads the material at draw time.
    ownMaterial_ = true;
}

const FontMaterialPtr& TextBlock::fontMaterial() {
    if (!ownMaterial_) {
        const FontMaterialPtr& shared = fontSharedMaterial();
        // `shared` refers to material_ itself, but the copy is complete before the assignment
        // replaces the pointer.
        material_ = shared ? std::make_shared<FontMaterial>(*shared) : std::make_shared<FontMaterial>();
        ownMaterial_ = true;
    }
    return material_;
}

namespace {
// Ink inside the box, give or take a pixel's rounding. Sideways a glyph may overhang its pen
// position by its bearing (a "J" starting a left-aligned line reaches left of the box), as type
// does everywhere; that is not a text running out of its box.
bool fits(const Rect& ink, const Rect& box, float fontSize) {
    constexpr float slack = 0.5f;
    const float side = std::max(slack, 0.12f * fontSize);
    if (ink.width <= 0.f && ink.height <= 0.f) return true;
    return ink.x >= box.x - side && ink.y >= box.y - slack && ink.x + ink.width <= box.x + box.width + side &&
           ink.y + ink.height <= box.y + box.height + slack;
}
}  // namespace

void TextBlock::setFontSizeMin(float minSize) {
    if (fontSizeMin_ == minSize) return;
    fontSizeMin_ = minSize;
    dirty_ = true;
}

bool TextBlock::textFitsBox() {
    ensureLayout();
    return fits(info_.bounds, laidOutBox_, laidOutFontSize_);
}

void TextBlock::ensureLayout() {
    // The box is compared on each call, so a resized rectangle leads to a new layout without
    // anyone marking the text dirty.
    Rect box = textBox();
    if (!dirty_ && box == laidOutBox_) return;
    FontLibrary* lib = library();
    // dirty_ is left as it was, so a pending layout is tried again on the next call.
    if (!lib) return;
    fontSharedMaterial();
    settings_.font = font_;
    // Colour goes into the layout's input, which is why a colour change has to mark the text
    // dirty.
    settings_.color = layoutColor();
    layoutText(*lib, text_, settings_, box, info_);
    laidOutFontSize_ = settings_.fontSize;
    if (fontSizeMin_ > 0.f && fontSizeMin_ < settings_.fontSize && !fits(info_.bounds, box, settings_.fontSize)) {
        // Steps of a tenth down to the smallest size allowed; the set size is left as it was.
        TextSettings smaller = settings_;
        // From size 20 with a minimum of 15 this tries 18, 16.2, then 15. The max() lands on the
        // minimum exactly, which ends the loop even if the text still does not fit.
        while (smaller.fontSize > fontSizeMin_ && !fits(info_.bounds, box, smaller.fontSize)) {
            smaller.fontSize = std::max(fontSizeMin_, smaller.fontSize * 0.9f);
            layoutText(*lib, text_, smaller, box, info_);
        }
        laidOutFontSize_ = smaller.fontSize;
    }
    // Replaces what is drawn, so edits an effect made before this layout are gone.
    mesh_ = info_.characters;
    updateParts();
    dirty_ = false;
    laidOutBox_ = box;
}

TextInfo& TextBlock::textInfo() {
    ensureLayout();
    return info_;
}

std::vector<TextPart>& TextBlock::subMeshParts() {
    ensureLayout();
    return parts_;
}

void TextBlock::updateParts() {
    for (TextPart& p : parts_) p.active = false;
    const int first = font_ && !font_->faces.empty() ? font_->faces.front() : -1;
    for (const CharacterInfo& c : info_.characters) {
        if (!c.isVisible || c.face < 0 || c.face == first) continue;
        auto it = std::find_if(parts_.begin(), parts_.end(), [&](const TextPart& p) { return p.face == c.face; });
        if (it == parts_.end()) it = parts_.insert(parts_.end(), TextPart{c.face, nullptr, nullptr, false});
        it->active = true;
    }
}

const FontMaterial* TextBlock::materialFor(int face) const {
    for (const TextPart& p : parts_)
        if (p.face == face && p.material) return p.material.get();
    return material_.get();
}

void TextBlock::forceMeshUpdate() {
    dirty_ = true;
    ensureLayout();
}

// No layout here: if the text is dirty, the next completed layout overwrites this copy.
void TextBlock::updateVertexData() { mesh_ = info_.characters; }

void TextBlock::prepareGlyphs(float pixelScale) {
    ensureLayout();
    UiService* ui = textService();
    if (!ui) return;
    FontEngine& engine = ui->fontEngine();
    GlyphAtlas& atlas = ui->atlas();
    for (const FontMaterial* material : drawnMaterials()) {
        Layer layers[3];
        int n = layersOf(material, layers);
        for (const CharacterInfo& c : mesh_) {
            if (!c.isVisible || materialFor(c.face) != material) continue;
            int px = pixelBucket(c.pointSize * pixelScale);
            if (!px) continue;
            for (int i = 0; i < n; ++i) atlas.get(engine, keyFor(c, px, layers[i]));
        }
    }
}

std::vector<const FontMaterial*> TextBlock::drawnMaterials() {
    // The label's own material leads even when null, as characters without any material are
    // matched against that null.
    std::vector<const FontMaterial*> out{fontSharedMaterial().get()};
    // Parts sharing a material are listed once; a second entry would draw their characters twice.
    for (const TextPart& p : parts_)
        if (p.active && p.material && std::find(out.begin(), out.end(), p.material.get()) == out.end())
            out.push_back(p.material.get());
    return out;
}

void TextBlock::emitText(DrawBatch& batch, RenderDevice& device, const Transform::Affine& toScreen, float pixelScale,
                         Color multiply) {
    UiService* ui = textService();
    if (!ui || multiply.a <= 0.f) return;
    FontEngine& engine = ui->fontEngine();
    GlyphAtlas& atlas = ui->atlas();
    const bool snap = toScreen.b == 0.f && toScreen.c == 0.f && toScreen.a > 0.f && toScreen.d > 0.f;
    // The label's glyphs first, then each part's with its own material.
    for (const FontMaterial* material : drawnMaterials()) {
        Layer layers[3];
        int n = layersOf(material, layers);
        // Layers on the outside, characters on the inside: all shadows of this material are added
        // before its faces, so a shadow cannot cover the neighbouring letter.
        for (int li = 0; li < n; ++li) {
            const Layer& layer = layers[li];
            for (const CharacterInfo& c : mesh_) {
                if (!c.isVisible || materialFor(c.face) != material) continue;
                int px = pixelBucket(c.pointSize * pixelScale);
                if (!px) continue;
                const AtlasGlyph& g = atlas.get(engine, keyFor(c, px, layer));
                if (g.page < 0) continue;
                TextureId tex = atlas.pageTexture(g.page, device);
                // Makes up for the bucket: point size 20 at scale 1.55 is 31 pixels, drawn from a
                // 32 pixel picture, so k is 0.625.
                const float k = c.pointSize / px;  // local units per glyph pixel
                const float x0 = c.origin.x + g.left * k, x1 = c.origin.x + (g.left + g.width) * k;
                const float y1 = c.origin.y + g.top * k, y0 = c.origin.y + (g.top - g.height) * k;
                const Vec2 off = layer.offsetEm * c.pointSize;
                const Vec2 corners[4] = {carry(c, {x0, y0}) + off, carry(c, {x0, y1}) + off, carry(c, {x1, y1}) + off,
                                         carry(c, {x1, y0}) + off};
                const Vec2 uvs[4] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
                Vertex q[4];
                for (int v = 0; v < 4; ++v) {
                    // Shadow and outline keep their own rgb but take the character's alpha, so a
                    // letter that fades out takes them along.
                    Color col = layer.tinted ? c.colors[v] : layer.color.withAlpha(layer.color.a * c.colors[v].a);
                    q[v] = {toScreen.apply({corners[v].x, corners[v].y, 0}).xy(), col * multiply, uvs[v]};
                }
                // A glyph drawn at its raster size on an unrotated label lands on whole pixels, so
                // it stays as sharp as it was rasterised.
                if (snap && std::fabs(px - c.pointSize * pixelScale) < 0.05f) {
                    // One shift, measured at the first corner, moves the whole quad; rounding each
                    // corner separately could change its size.
                    Vec2 d{std::round(q[0].position.x) - q[0].position.x,
                           std::round(q[0].position.y) - q[0].position.y};
                    for (Vertex& v : q) v.position += d;
                }
                batch.addQuad(tex, q);
            }
        }
    }
}

// ---- Label ----

UiService* Label::textService() const { return &app().service<UiService>(); }

Rect Label::textBox() const { return rectTransform().rect(); }

void Label::prepare(UiDrawContext& ctx) { prepareGlyphs(ctx.pixelScale); }

void Label::draw(UiDrawContext& ctx) {
    Color m = tint();
    m.a *= ctx.alpha;
    emitText(*ctx.batch, *ctx.device, ctx.toScreen, ctx.pixelScale, m);
}

// ---- WorldLabel ----

WorldLabel::WorldLabel() {
    setFontSize(0.5f);
    setAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    setWordWrapping(false);
}

void WorldLabel::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    // Needed because the characters carry the colour from the last layout, while draw() multiplies
    // by plain white.
    markTextDirty();
}

UiService* WorldLabel::textService() const { return &app().service<UiService>(); }

Rect WorldLabel::textBox() const {
    if (auto* r = object().getComponent<RectTransform>()) return r->rect();
    return {};
}

void WorldLabel::onEnable() {
    Renderer::onEnable();
    app().service<UiService>().addWorldLabel(*this);
}

void WorldLabel::onDisable() {
    Renderer::onDisable();
    // Unlike in onEnable(), the service is looked up and tested, so disabling also goes through
    // when none is found.
    if (auto* s = app().findService<UiService>()) s->removeWorldLabel(*this);
}

Transform::Affine WorldLabel::screenMatrix(const WorldView& view) const {
    Transform::Affine v;
    v.a = v.d = view.pixelsPerUnit;
    // Puts the view's centre mid-screen: width 800, centre 3 and 100 pixels per unit give tx 100,
    // and world x 3 maps to 300 + 100 = 400.
    v.tx = view.width * 0.5f - view.center.x * view.pixelsPerUnit;
    v.ty = view.height * 0.5f - view.center.y * view.pixelsPerUnit;
    return v * transform().localToWorld();
}

void WorldLabel::prepareForView(const WorldView& view) { prepareGlyphs(scaleOf(screenMatrix(view))); }

void WorldLabel::draw(DrawBatch& batch, const WorldView& view) {
    Transform::Affine m = screenMatrix(view);
    float ps = scaleOf(m);
    // Repeats prepareForView() for this view's scale, so text changed in between is laid out
    // before emitText() reads mesh_.
    prepareGlyphs(ps);
    emitText(batch, batch.device(), m, ps, Color::white());
}

}  // namespace engine
