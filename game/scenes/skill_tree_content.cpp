// Reading the skill tree's nodes from skills.json, with every bad node left out.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "game/scenes/content_bounds.h"
#include "game/scenes/hub_skill_tree.h"

namespace game {

namespace {

// Nodes of one list (the tree's, the finish's): each is a button, and the requirement check
// walks them all.
constexpr std::size_t kMaxNodes = 512;
// Nodes one node requires.
constexpr std::size_t kMaxRequirements = 16;
// Levels of one node: an increment and a price per level.
constexpr std::size_t kMaxLevels = 1000;

using content::Reader;

struct Candidate {
    SkillNodeData data;
    std::string path;
    bool finish = false;
};

void leaveOut(const std::string& path, const std::string& field, const std::string& what) {
    engine::logError(path, ".", field, ": ", what, "; the node is left out");
}

bool validId(const std::string& id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && c != ':' && c != '|';
    });
}

// The node's own fields; false (logged) when the node cannot be sold as written.
bool readNode(const Reader& r, Candidate& out) {
    SkillNodeData& d = out.data;
    d.id = r.text("id", "");
    if (!validId(d.id)) {
        leaveOut(r.path(), "id", "expected printable ASCII without blanks, \":\" or \"|\", found \"" + d.id + "\"");
        return false;
    }
    d.title = r.text("title", "");
    d.description = r.text("description", "");
    const std::string stat = r.text("target", "");
    const auto target = PlayerStatFromName(stat);
    if (!target) {
        leaveOut(r.path(), "target", "no statistic is called \"" + stat + "\"");
        return false;
    }
    if (*target == PlayerStat::Gold) {
        leaveOut(r.path(), "target", "Gold pays for the node and cannot be its target");
        return false;
    }
    d.target = *target;
    for (double v : content::boundedNumbers(r, "increments", kMaxLevels)) d.increments.push_back(static_cast<float>(v));
    d.prices = content::boundedNumbers(r, "prices", kMaxLevels);
    if (d.increments.empty() || d.increments.size() != d.prices.size()) {
        leaveOut(r.path(), "prices",
                 std::to_string(d.increments.size()) + " increments but " + std::to_string(d.prices.size()) +
                     " prices; each level needs one of each");
        return false;
    }
    if (std::any_of(d.prices.begin(), d.prices.end(), [](double p) { return p < 0.0; })) {
        leaveOut(r.path(), "prices", "a price below 0");
        return false;
    }
    d.requirements = content::boundedTexts(r, "requires", kMaxRequirements);
    d.place = r.vec2("place", {0.f, 0.f});
    d.icon = r.text("icon", "");
    return true;
}

}  // namespace

SkillTreeData readSkillTree(const Reader& root) {
    std::vector<Candidate> all;
    std::set<std::string> seen, rejected;
    auto take = [&](const std::string& key, bool finish) {
        for (const Reader& r : content::boundedArray(root, key, kMaxNodes)) {
            Candidate c{{}, r.path(), finish};
            if (!readNode(r, c)) {
                rejected.insert(c.data.id);
                continue;
            }
            if (!seen.insert(c.data.id).second) {
                leaveOut(r.path(), "id", "\"" + c.data.id + "\" is already the identifier of an earlier node");
                continue;
            }
            all.push_back(std::move(c));
        }
    };
    take("nodes", false);
    take("finish", true);

    // Requirements: every one must name a kept node, and none may lead back to the node itself.
    std::map<std::string, const Candidate*> byId;
    for (const Candidate& c : all) byId[c.data.id] = &c;
    std::set<std::string> out;  // left out
    for (const Candidate& c : all)
        for (std::size_t i = 0; i < c.data.requirements.size(); ++i)
            if (!byId.count(c.data.requirements[i])) {
                const std::string& r = c.data.requirements[i];
                leaveOut(c.path, "requires[" + std::to_string(i) + "]",
                         rejected.count(r) ? "it requires \"" + r + "\", which is left out"
                                           : "no node is called \"" + r + "\"");
                out.insert(c.data.id);
                break;
            }
    // A node is on a cycle when its requirements lead back to it.
    std::function<bool(const std::string&, const std::string&, std::set<std::string>&)> reaches =
        [&](const std::string& from, const std::string& goal, std::set<std::string>& visited) {
            auto it = byId.find(from);
            if (it == byId.end()) return false;
            for (const std::string& r : it->second->data.requirements) {
                if (r == goal) return true;
                if (visited.insert(r).second && reaches(r, goal, visited)) return true;
            }
            return false;
        };
    for (const Candidate& c : all) {
        std::set<std::string> visited;
        if (!out.count(c.data.id) && reaches(c.data.id, c.data.id, visited)) {
            leaveOut(c.path, "requires", "its requirements lead back to \"" + c.data.id + "\"");
            out.insert(c.data.id);
        }
    }
    // Whatever requires a left-out node could never be shown: out too, until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Candidate& c : all) {
            if (out.count(c.data.id)) continue;
            for (const std::string& r : c.data.requirements)
                if (out.count(r)) {
                    leaveOut(c.path, "requires", "it requires \"" + r + "\", which is left out");
                    out.insert(c.data.id);
                    changed = true;
                    break;
                }
        }
    }

    SkillTreeData tree;
    for (Candidate& c : all)
        if (!out.count(c.data.id)) (c.finish ? tree.finish : tree.nodes).push_back(std::move(c.data));
    return tree;
}

}  // namespace game
