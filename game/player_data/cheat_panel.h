#pragma once
// Developer cheat: a submitted number becomes the Gold balance.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class InputField;
}

class CheatPanel : public engine::Component {
public:
    engine::Ref<engine::InputField> inputField;
    void start() override;
    void OnSubmit(const std::string& text);
};
