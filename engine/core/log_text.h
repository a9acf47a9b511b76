#pragma once
// A text read from a file, made fit for one log line: control characters shown as \xNN, and a
// text longer than `limit` cut there (at a character boundary) with its full length given, so a
// huge or hostile file cannot flood the log.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kLogTextLimit = 200;

inline std::string logText(std::string_view s, std::size_t limit = kLogTextLimit) {
    std::size_t keep = s.size();
    if (keep > limit) {
        keep = limit;
        // Do not split a UTF-8 sequence: back up over its continuation bytes.
        while (keep > 0 && (static_cast<unsigned char>(s[keep]) & 0xC0) == 0x80) --keep;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(keep + 32);
    for (std::size_t i = 0; i < keep; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (keep < s.size()) out += "... (" + std::to_string(s.size()) + " bytes in all)";
    return out;
}

}  // namespace engine
