#pragma once
// A JSON value read from a file, made fit for one log line: written out without recursion and
// cut after `limit` bytes, so a value nested a million deep or a string of ten megabytes costs a
// short line, never the stack or the log. Texts inside are shown as logText shows them. It lives
// with the interface because that is the lowest module reading JSON content (fonts.json).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log_text.h"

namespace engine {

inline std::string logJson(const nlohmann::json& value, std::size_t limit = kLogTextLimit) {
    using nlohmann::json;
    if (value.is_string()) return '"' + logText(value.get_ref<const std::string&>(), limit) + '"';
    struct Open {
        const json* node;
        json::const_iterator at;
        bool first;
    };
    std::string out;
    // Each level opened writes a bracket, so the stack never holds more than `limit` + 1 levels.
    std::vector<Open> open;
    auto quoted = [&](const std::string& s) {
        const std::size_t room = limit > out.size() ? limit - out.size() : 0;
        out += '"';
        out += logText(s, room + 1);
        out += '"';
    };
    auto write = [&](const json& v) {
        if (v.is_string()) {
            quoted(v.get_ref<const std::string&>());
        } else if (v.is_object() || v.is_array()) {
            out += v.is_object() ? '{' : '[';
            open.push_back({&v, v.cbegin(), true});
        } else {
            out += v.dump();  // a number, true, false or null: short and flat
        }
    };
    write(value);
    while (!open.empty() && out.size() <= limit) {
        Open& top = open.back();
        if (top.at == top.node->cend()) {
            out += top.node->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (!top.first) out += ", ";
        top.first = false;
        const json::const_iterator item = top.at++;
        if (top.node->is_object()) {
            quoted(item.key());
            out += ": ";
        }
        write(*item);  // may grow `open`: `top` is not used after this
    }
    if (out.size() > limit || !open.empty()) {
        std::size_t keep = out.size() > limit ? limit : out.size();
        while (keep > 0 && (static_cast<unsigned char>(out[keep]) & 0xC0) == 0x80) --keep;
        out.resize(keep);
        out += "... (cut)";
    }
    return out;
}

}  // namespace engine
