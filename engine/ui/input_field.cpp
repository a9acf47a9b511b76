/*
 * Edits one line of UTF-8 text while the field has focus. Each frame update() applies typed
 * characters and Backspace to a copy, and a changed copy goes through assign(), which enforces the
 * limit, stores the text, refreshes the labels and raises the change event. Return, Escape,
 * deselection and disabling all end the edit through deactivateInputField().
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Byte length of the code point starting at s[i].
std::size_t codepointLength(const std::string& s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length. A stray or invalid byte counts as 1, so loops
    // still move on, and the min below stops a cut-off sequence at the end of the string.
    std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    return std::min(n, s.size() - i);
}

int codepointCount(const std::string& s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += codepointLength(s, i)) ++n;
    return n;
}
}  // namespace

void InputField::assign(std::string text, bool notify) {
    if (characterLimit > 0 && codepointCount(text) > characterLimit) {
        std::size_t i = 0;
        // The cut falls between code points: with a limit of 2, a string of 1, 2 and 1 byte
        // characters is cut after 3 bytes.
        for (int n = 0; n < characterLimit && i < text.size(); ++n) i += codepointLength(text, i);
        text.resize(i);
    }
    // Compared after the cut, so text trimmed back to what is already stored raises no event.
    if (text == text_) {
        refreshDisplay();
        return;
    }
    text_ = std::move(text);
    refreshDisplay();
    if (notify) onValueChanged.raise(text_);
}

void InputField::setText(std::string text) { assign(std::move(text), true); }
void InputField::setTextWithoutNotify(std::string text) { assign(std::move(text), false); }

void InputField::refreshDisplay() {
    if (Label* l = textComponent.get()) {
        l->setRichText(false);
        l->setText(text_);
    }
    if (Label* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::activateInputField() {
    if (!isInteractable()) return;
    if (app().service<EventSystem>().currentSelected() != &object()) select();
    // A second press while focused stops here and leaves the blink timing alone.
    if (focused_) return;
    focused_ = true;
    focusTime_ = app().time().unscaledTime;
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that ends the edit again returns at once and
    // onEndEdit is raised once per edit.
    focused_ = false;
    if (Object* c = caret_.get()) c->setActive(false);
    onEndEdit.raise(text_);
}

void InputField::onPointerDown(PointerEvent& e) {
    Selectable::onPointerDown(e);
    activateInputField();
}

void InputField::deselected() {
    Selectable::deselected();
    deactivateInputField();
}

void InputField::onEnable() {
    Selectable::onEnable();
    refreshDisplay();
}

void InputField::onDisable() {
    deactivateInputField();
    Selectable::onDisable();
}

void InputField::update(float dt) {
    Selectable::update(dt);
    if (!focused_) return;
    const Input& in = app().input();
    // Working on a copy means a frame with several typed characters raises onValueChanged at most
    // once.
    std::string t = text_;
    const std::string& typed = in.inputString();
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t n = codepointLength(typed, i);
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // Control characters are dropped, as Backspace, Return and Escape are read as keys below.
        // The limit is tested per character, so the ones that fit are kept.
        if (!(n == 1 && (c < 0x20 || c == 0x7F)) && (characterLimit <= 0 || codepointCount(t) < characterLimit))
            t.append(typed, i, n);
        i += n;
    }
    if (in.getKeyDown(Key::Backspace) && !t.empty()) {
        std::size_t last = 0;
        // Walks from the front to find where the last code point starts, so a multi-byte character
        // goes as a whole.
        for (std::size_t i = 0; i < t.size(); i += codepointLength(t, i)) last = i;
        t.resize(last);
    }
    if (t != text_) {
        focusTime_ = app().time().unscaledTime;  // the caret shows while typing
        setText(std::move(t));
    }
    // Runs after setText, so onSubmit carries characters typed in this same frame.
    if (in.getKeyDown(Key::Return)) {
        onSubmit.raise(text_);
        deactivateInputField();
        return;
    }
    if (in.getKeyDown(Key::Escape)) {
        deactivateInputField();
        return;
    }
    placeCaret();
}

void InputField::placeCaret() {
    Label* label = textComponent.get();
    if (!label) return;
    Object* caret = caret_.get();
    if (!caret) {
        caret = &app().createObject("Caret", &label->object());
        RectTransform& r = rectTransformOf(*caret);
        // With the pivot at the bottom left, the position set below is the caret's lower left
        // corner.
        r.setPivot({0.f, 0.f});
        Image& img = caret->addComponent<Image>();
        img.raycastTarget = false;
        caret_ = caret;
    }
    const TextInfo& info = label->textInfo();
    RectTransform& r = rectTransformOf(*caret);
    // A zero line metric falls back to the font size: at size 20, 16 up and 4 down make a caret 20
    // high.
    float ascent = info.lineAscender != 0.f ? info.lineAscender : label->fontSize() * 0.8f;
    float descent = info.lineDescender != 0.f ? info.lineDescender : -label->fontSize() * 0.2f;
    r.setSizeDelta({caretWidth, ascent - descent});
    // The caret's own parent is the label, so label-local points are its local position.
    Vec3 lp = caret->transform().localPosition();
    caret->transform().setLocalPosition({info.endPosition.x + 1.f, info.endPosition.y + descent, lp.z});
    if (auto* img = caret->getComponent<Image>()) img->setColor(label->color());
    double t = app().time().unscaledTime - focusTime_;
    // On for the first half of each cycle: at 0.85 blinks per second that is about 0.59 seconds. A
    // rate of zero or less keeps it lit.
    bool on = caretBlinkRate <= 0.f || std::fmod(t * caretBlinkRate, 1.0) < 0.5;
    caret->setActive(on);
}

}  // namespace engine
