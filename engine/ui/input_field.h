#pragma once
// A one-line text field. A press focuses it (or activateInputField()); while focused it takes
// the frame's typed text (Input::inputString), Backspace removes the last character, Return
// submits (onSubmit, then onEndEdit) and Escape or losing the selection ends the edit
// (onEndEdit). The text shows in textComponent, shown plainly (tags are not applied), with a
// blinking caret; the placeholder shows while the text is empty.
#include <string>

#include "engine/ui/selectable.h"

namespace engine {

class Label;
class Image;

class InputField : public Selectable {
public:
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    int characterLimit = 0;        // code points; 0 is no limit
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 2.f;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);

    bool isFocused() const { return focused_; }
    void activateInputField();
    void deactivateInputField();

    void onPointerDown(PointerEvent& e) override;
    void deselected() override;

protected:
    void onEnable() override;
    void onDisable() override;
    void update(float dt) override;

private:
    void assign(std::string text, bool notify);
    void refreshDisplay();
    void placeCaret();
    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0.0;
    Ref<Object> caret_;
};

}  // namespace engine
