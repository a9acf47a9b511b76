#pragma once
// Texts the hub's panels write at run time from content: a row's name, a requirement line.
// "group/key" names an entry of the string tables; anything else is shown as it stands.
#include <string>

namespace engine {
class Label;
}

namespace hubtext {
void show(engine::Label& label, const std::string& keyOrText);
}  // namespace hubtext
