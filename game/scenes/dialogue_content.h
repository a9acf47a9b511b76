#pragma once
// The story graph from content/data/dialogue.json:
//   {"nodes": [{"index": 0, "lines": [...], "choices": [...]}, ...]}
// Nodes are listed by index; indices left out are empty nodes, and the graph ends after the
// highest index. A line: "text" ("speaker|body", the default), the ten language fields (tr, en,
// ru, zh, ko, ja, fr, de, it, es), "background" and "character" (sprite names), "position" and
// "scale" of the character picture ([x, y]; x -1 mirrors), "nameInput". A choice: "text", the
// ten language fields, "next" (-1 ends the dialogue). A bad value is logged with its field and
// skipped.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/story/vn_manager.h"

namespace engine {
class App;
}

namespace game {

std::vector<VNManager::Node> readDialogue(engine::App& app, const nlohmann::json& data,
                                          const std::string& file = "dialogue.json");
std::vector<VNManager::Node> loadDialogue(engine::App& app);

}  // namespace game
