/*
 * Builds the story graph as a vector in which a node's position is its index, which is what a
 * choice's "next" refers to. readDialogue gathers the valid nodes in a map sorted by index,
 * reading their lines and choices through the helpers, and then spreads them over the vector.
 * Faulty entries are logged and skipped, so one bad node does not stop the rest from loading.
 */
#include "game/scenes/dialogue_content.h"

#include <map>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/locale/languages.h"
#include "engine/render/sprite_cache.h"
#include "game/scenes/content.h"
#include "game/scenes/content_bounds.h"

namespace game {

using content::Reader;

namespace {

// Highest node index a file may use: far beyond any story, low enough that a typo cannot ask
// for millions of empty nodes.
constexpr int kMaxNodeIndex = 999;
// Lines of one node, shown one per click.
constexpr std::size_t kMaxLines = 1000;
// Choices of one node: each is a button on the panel.
constexpr std::size_t kMaxChoices = 8;

// Serves lines and choices alike. kFields[i] must be the member for kLanguages[i], so the two
// tables have to keep the same order. A language that is left out becomes an empty text.
void readTranslations(const Reader& r, VNManager::Translations& t) {
    for (std::size_t i = 0; i < engine::kLanguages.size(); ++i)
        t.*VNManager::Translations::kFields[i] = r.text(std::string(engine::kLanguages[i].code), "");
}

engine::SpritePtr sprite(engine::App& app, const Reader& r, const std::string& key) {
    const std::string name = r.text(key, "");
    // No name means no picture and is not logged; only a name the cache cannot find is.
    if (name.empty()) return nullptr;
    engine::SpritePtr s = app.service<engine::SpriteCache>().get(name);
    if (!s) r.bad(key, "no sprite called \"" + name + "\"", "none");
    return s;
}

VNManager::Line readLine(engine::App& app, const Reader& r) {
    VNManager::Line l;
    l.text = r.text("text", "");
    readTranslations(r, l);
    l.BGImage = sprite(app, r, "background");
    l.characterSprite = sprite(app, r, "character");
    // The struct's own initial values serve as fallbacks here and below, so defaults are stated
    // only in VNManager.
    l.characterPosition = r.vec2("position", l.characterPosition);
    l.characterScale = r.vec2("scale", l.characterScale);
    l.isNameInput = r.boolean("nameInput", l.isNameInput);
    return l;
}

VNManager::Choice readChoice(const Reader& r) {
    VNManager::Choice c;
    c.choiceText = r.text("text", "");
    readTranslations(r, c);
    c.nextNodeIndex = r.integer("next", c.nextNodeIndex);
    return c;
}

}  // namespace

std::vector<VNManager::Node> readDialogue(engine::App& app, const nlohmann::json& data, const std::string& file) {
    const Reader root(data, file);
    std::map<int, VNManager::Node> byIndex;
    // Nodes: their indices lie within 0 to kMaxNodeIndex, so a longer list only repeats them.
    for (const Reader& n : content::boundedArray(root, "nodes", kMaxNodeIndex + 1)) {
        if (!n.has("index")) {
            engine::logWarning(n.path(), ".index: missing; node skipped");
            continue;
        }
        // A value that is not a whole number falls back to -1, which the range check below then
        // rejects.
        const int index = n.integer("index", -1);
        if (index < 0 || index > kMaxNodeIndex) {
            engine::logWarning(n.path(), ".index: expected 0 to ", kMaxNodeIndex, "; node skipped");
            continue;
        }
        // The first node with an index wins, and the later one is dropped before its lines are
        // read.
        if (byIndex.count(index)) {
            engine::logWarning(n.path(), ".index: node ", index, " is listed twice; the later one skipped");
            continue;
        }
        VNManager::Node node;
        for (const Reader& l : content::boundedArray(n, "lines", kMaxLines)) node.lines.push_back(readLine(app, l));
        for (const Reader& c : content::boundedArray(n, "choices", kMaxChoices)) node.choices.push_back(readChoice(c));
        byIndex.emplace(index, std::move(node));
    }
    // The map is sorted, so its last key is the highest index. Indices 0, 2 and 5 give six nodes,
    // of which 1, 3 and 4 stay empty. An empty map has no last key and gives an empty graph.
    std::vector<VNManager::Node> nodes(byIndex.empty() ? 0 : static_cast<std::size_t>(byIndex.rbegin()->first) + 1);
    for (auto& [index, node] : byIndex) nodes[static_cast<std::size_t>(index)] = std::move(node);
    return nodes;
}

std::vector<VNManager::Node> loadDialogue(engine::App& app) {
    // The temporary document lives until the call returns, long enough for the readers inside.
    return readDialogue(app, content::loadData("dialogue.json"));
}

}  // namespace game
