#pragma once
// Texts the hub's panels write at run time from content, such as a row's name: a "group.key" of
// the string tables is shown in the selected language and follows a change of it; anything else
// is shown as it stands.
#include <string>

namespace engine {
class Label;
}

namespace hubtext {
void show(engine::Label& label, const std::string& keyOrText);
}  // namespace hubtext
