/*
 * Keeps a chosen index within the options and shows the choices in a list built anew at each
 * opening. A click calls show(), which puts a full-canvas blocker and then the list under the root
 * canvas; picking a row or clicking the blocker calls hide(), which destroys both. The list handle
 * doubles as the open state. Value changes go through set(), except that clearOptions() resets the
 * index directly.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
Canvas* rootCanvasOf(Object& o) {
    Canvas* c = o.getComponentInParent<Canvas>();
    while (c && !c->isRootCanvas()) {
        Transform* p = c->transform().parent();
        // Searching on from the parent keeps a nested canvas from being found again; the result is
        // null when no canvas is left.
        c = p ? p->object().getComponentInParent<Canvas>() : nullptr;
    }
    return c;
}

RectTransform& stretch(Object& o) {
    RectTransform& r = rectTransformOf(o);
    r.setAnchors({0, 0}, {1, 1});
    r.setSizeDelta({0, 0});
    r.setAnchoredPosition({0, 0});
    return r;
}
}  // namespace

void Dropdown::set(int v, bool notify) {
    if (options.empty())
        v = 0;
    else
        v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // Compares the clamped value: with 3 options and index 2 chosen, asking for 7 changes nothing
    // and raises no event. value_ and the caption are updated first, so handlers see the new
    // state.
    bool changed = v != value_;
    value_ = v;
    refreshShownValue();
    if (changed && notify) onValueChanged.raise(v);
}

void Dropdown::setValue(int v) { set(v, true); }
void Dropdown::setValueWithoutNotify(int v) { set(v, false); }

void Dropdown::refreshShownValue() {
    Label* caption = captionText.get();
    if (!caption) return;
    // options is public and may shrink without value_ following, so the index is checked again
    // here.
    bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    caption->setText(valid ? options[value_].text : std::string());
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t});
}

void Dropdown::clearOptions() {
    options.clear();
    // Neither the event nor the caption follows this reset; callers refresh the caption
    // themselves.
    value_ = 0;
}

void Dropdown::onEnable() {
    Selectable::onEnable();
    refreshShownValue();
}

void Dropdown::onDisable() {
    hide();
    Selectable::onDisable();
}

// The list and blocker are children of the root canvas, not of this object, so they would outlive
// it without this call.
void Dropdown::onDestroy() { hide(); }

void Dropdown::onPointerClick(PointerEvent&) {
    if (!isInteractable()) return;
    if (isExpanded())
        hide();
    else
        show();
}

void Dropdown::hide() {
    if (Object* l = list_.get()) app().destroy(*l);
    if (Object* b = blocker_.get()) app().destroy(*b);
    // Clearing the handles makes isExpanded() false at once and lets hide() run again harmlessly,
    // as when disabling is followed by destruction.
    list_.reset();
    blocker_.reset();
}

void Dropdown::show() {
    if (isExpanded() || options.empty()) return;
    Canvas* canvas = rootCanvasOf(object());
    RectTransform* self = object().getComponent<RectTransform>();
    if (!canvas || !self) {
        logWarning("Dropdown '", object().name(), "' is not on a canvas; its list cannot open");
        return;
    }
    Object& root = canvas->object();
    RectTransform& rootRect = rectTransformOf(root);

    // Behind the list, a clear full-canvas target closes it.
    Object& blocker = app().createObject("Blocker", &root);
    stretch(blocker);
    // The image draws nothing visible but gives the pointer a graphic to hit.
    blocker.addComponent<Image>().setColor(Color::clear());
    auto& closer = blocker.addComponent<Button>();
    closer.colors =
        ColorBlock{Color::white(), Color::white(), Color::white(), Color::white(), Color::white(), 1.f, 0.f};
    closer.onClick.subscribe(*this, [this] { hide(); });
    blocker_ = &blocker;

    // The list hangs below the drop-down (above it when there is no room), as wide as it.
    Vec3 corners[4];
    self->worldCorners(corners);
    Vec2 bottomLeft, topLeft, bottomRight;
    rootRect.screenPointToLocalPoint(corners[0].xy(), bottomLeft);
    rootRect.screenPointToLocalPoint(corners[1].xy(), topLeft);
    rootRect.screenPointToLocalPoint(corners[3].xy(), bottomRight);
    const float width = bottomRight.x - bottomLeft.x;
    // Five options at the default sizes need 5 * 44 + 2 * 6 = 232 units.
    const float height = options.size() * itemHeight + 2.f * listPadding;
    Rect canvasRect = rootRect.rect();
    // Opens upwards only if the list doesn't fit below and does fit above; when neither side has
    // room it goes below. With the canvas bottom at -540 and the drop-down's at -400, a height of
    // 232 would reach -632, so it goes above if it can.
    bool below = bottomLeft.y - height >= canvasRect.yMin() || topLeft.y + height > canvasRect.yMax();

    // Must be created after the blocker: later siblings draw and take the pointer on top, so the
    // rows would otherwise be unreachable.
    Object& list = app().createObject("Dropdown List", &root);
    RectTransform& lr = rectTransformOf(list);
    // The pivot is the list corner that touches the drop-down: top left when hanging below, bottom
    // left when standing above.
    lr.setPivot({0.f, below ? 1.f : 0.f});
    lr.setSizeDelta({width, height});
    lr.setAnchoredPosition(below ? bottomLeft : topLeft);
    Image& bg = list.addComponent<Image>();
    bg.sprite = listSprite;
    bg.type = listSprite ? Image::Type::Sliced : Image::Type::Simple;
    bg.setColor(listColor);
    list_ = &list;

    // With neither an item font nor a caption, font is null and the labels keep the one they start
    // with.
    FontAsset* font = itemFont ? itemFont : (captionText ? captionText->font() : nullptr);
    for (std::size_t i = 0; i < options.size(); ++i) {
        Object& item = app().createObject("Item " + std::to_string(i) + ": " + options[i].text, &list);
        RectTransform& ir = rectTransformOf(item);
        ir.setAnchors({0, 1}, {1, 1});
        ir.setPivot({0.5f, 1.f});
        ir.setSizeDelta({-2.f * listPadding, itemHeight});
        // Rows are measured down from the list's top edge: at the default sizes row 2 sits at -6 -
        // 88 = -94.
        ir.setAnchoredPosition({0.f, -listPadding - static_cast<float>(i) * itemHeight});
        Image& img = item.addComponent<Image>();
        img.setColor(Color::white());
        Button& b = item.addComponent<Button>();
        Color rest = static_cast<int>(i) == value_ ? itemSelectedColor : itemColor;
        b.colors.normalColor = rest;
        b.colors.selectedColor = rest;
        b.colors.highlightedColor = itemHighlightColor;
        b.colors.pressedColor = itemHighlightColor;
        b.colors.fadeDuration = 0.f;
        int index = static_cast<int>(i);
        b.onClick.subscribe(*this, [this, index] {
            // Closing first means onValueChanged handlers find the drop-down closed and may open
            // it again. index is captured by value because i moves on with the loop.
            hide();
            setValue(index);
        });
        Object& text = app().createObject("Item Label", &item);
        RectTransform& tr = stretch(text);
        tr.setSizeDelta({-24.f, 0.f});
        Label& l = text.addComponent<Label>();
        if (font) l.setFont(font);
        l.setFontSize(itemFontSize);
        l.setColor(itemTextColor);
        l.setAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
        l.setWordWrapping(false);
        l.setOverflow(TextOverflow::Ellipsis);
        l.setRichText(false);
        // Leaves the row's image as the target under the pointer rather than the text on it.
        l.raycastTarget = false;
        l.setText(options[i].text);
    }
}

}  // namespace engine
