#pragma once
// The main menu's language button (bottom right) and its column of flags, from the "languages"
// section of content/data/menu.json:
//   "ui"         the button and the flag panel
//   "flags"      the flag nodes under "Panel", in the locales' order; each node is named by its
//                language's code
//   "latinFont"  the font the language manager puts on the labels it collects (none in the menu:
//                its texts keep their own outlined look)
namespace engine {
class Object;
}
namespace content {
class Reader;
}

namespace game {

void buildLanguageMenu(engine::Object& canvas, const content::Reader& section);

}  // namespace game
