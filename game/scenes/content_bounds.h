#pragma once
// Counts and list lengths read from content size allocations and loops, so each reader states
// a range beside its call. A value outside it is clamped with one warning naming the file, the
// field and the clamp; a list too long keeps its first entries, with one warning.
#include <cstddef>
#include <string>
#include <vector>

#include "game/scenes/content.h"

namespace game::content {

// A list of names in content (sprites, clips, nodes, flags): each is a picture or clip loaded or
// a node looked up, and no screen lists more than a dozen.
inline constexpr std::size_t kMaxNames = 64;

// A whole number within [lo, hi]; outside it the nearer bound. Absent: `fallback`; not a whole
// number: `fallback`, logged as Reader::integer logs it.
int boundedCount(const Reader& r, const std::string& key, int fallback, int lo, int hi);

// A count already applied to a component (by apply() or bind()) brought within [lo, hi]; the
// warning names the field when the content's value was outside.
int clampCount(const Reader& r, const std::string& key, int value, int lo, int hi);

// The first `most` elements of a list field (the rest is not looked at).
std::vector<Reader> boundedArray(const Reader& r, const std::string& key, std::size_t most);
std::vector<std::string> boundedTexts(const Reader& r, const std::string& key, std::size_t most);
std::vector<double> boundedNumbers(const Reader& r, const std::string& key, std::size_t most);

// True when the list field holds more than `most` elements; says so once.
bool listTooLong(const Reader& r, const std::string& key, std::size_t most);

// A list already read (by apply(), for one) cut to `most` entries.
template <class T>
void cutList(const Reader& r, const std::string& key, std::vector<T>& list, std::size_t most) {
    if (list.size() <= most) return;
    r.bad(key, std::to_string(list.size()) + " entries are more than " + std::to_string(most),
          "the first " + std::to_string(most));
    list.resize(most);
}

}  // namespace game::content
