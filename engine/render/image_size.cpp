/*
 * Finds a picture's pixel size without decoding the picture: a PNG's from fixed positions in its
 * header, an SVG's from the attributes of its start tag. readImageSize() chooses by file extension
 * and logs each failure; parseSvgSize() chains tag search, attribute lookup and unit conversion,
 * fills gaps from the viewBox, and fails silently. Both write width and height only on success, so
 * a caller's values survive a failure.
 */
#include "engine/render/image_size.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// The <svg ...> start tag, past the XML declaration, comments and doctype.
std::optional<std::string_view> svgStartTag(std::string_view text) {
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        std::string_view rest = text.substr(pos);
        if (rest.starts_with("<!--")) {
            // Skipping the comment whole keeps an "<svg" written inside it from being taken for
            // the element.
            std::size_t end = text.find("-->", pos + 4);
            if (end == std::string_view::npos) return std::nullopt;
            pos = end + 3;
            continue;
        }
        // The character after the name must end it, so a longer element name that merely begins
        // with "svg" is passed over. The size test keeps rest[4] in range.
        if (rest.starts_with("<svg") && rest.size() > 4 &&
            (std::isspace(static_cast<unsigned char>(rest[4])) || rest[4] == '>' || rest[4] == '/')) {
            std::size_t end = rest.find('>');
            if (end == std::string_view::npos) return std::nullopt;
            // The result leaves out the '>' and is a view into the caller's text, so it is valid
            // only as long as that text.
            return rest.substr(0, end);
        }
        ++pos;
    }
    return std::nullopt;
}

// Value of attribute `name` in a start tag (quoted with ' or ").
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // Requiring whitespace before the name stops a search for "width" from matching the end of
        // "stroke-width".
        bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        std::size_t i = pos + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (startsWord && i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                // The closing quote must be the same character as the opening one, so the other
                // kind may appear inside the value.
                char q = tag[i];
                std::size_t end = tag.find(q, i + 1);
                if (end == std::string_view::npos) return std::nullopt;
                return tag.substr(i + 1, end - i - 1);
            }
        }
        pos += name.size();
    }
    return std::nullopt;
}

// A length in pixels at 96 per inch; nullopt for percentages, bad numbers and unknown units.
std::optional<float> length(std::string_view v) {
    // strtof needs a terminated string, which a string_view does not promise, hence the copy.
    std::string s(v);
    char* end = nullptr;
    float n = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(n)) return std::nullopt;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.front()))) unit.erase(unit.begin());
    if (unit.empty() || unit == "px") return n;
    // 72 points make an inch, so 36pt gives 36 * 96 / 72 = 48 pixels.
    if (unit == "pt") return n * 96.f / 72.f;
    if (unit == "pc") return n * 16.f;
    if (unit == "in") return n * 96.f;
    if (unit == "cm") return n * 96.f / 2.54f;
    if (unit == "mm") return n * 96.f / 25.4f;
    return std::nullopt;
}

int toPixels(float v) { return static_cast<int>(std::ceil(v - 1e-3f)); }

}  // namespace

bool parseSvgSize(std::string_view svgText, int& width, int& height) {
    auto tag = svgStartTag(svgText);
    if (!tag) return false;
    std::optional<float> w, h;
    if (auto a = attribute(*tag, "width")) w = length(*a);
    if (auto a = attribute(*tag, "height")) h = length(*a);
    std::optional<float> vbW, vbH;
    if (auto a = attribute(*tag, "viewBox")) {
        std::string s(*a);
        // strtof skips leading spaces but not commas, so "0,0,24,12" has to become "0 0 24 12"
        // before the four numbers can be read in turn.
        for (char& c : s)
            if (c == ',') c = ' ';
        std::array<float, 4> v{};
        const char* p = s.c_str();
        int n = 0;
        for (; n < 4; ++n) {
            char* end = nullptr;
            v[n] = std::strtof(p, &end);
            // No progress means no number was found; n then stays below 4 and the viewBox is
            // ignored.
            if (end == p) break;
            p = end;
        }
        // vbW and vbH are set together or not at all, so testing one of them below is enough, and
        // neither can be a zero divisor.
        if (n == 4 && v[2] > 0.f && v[3] > 0.f) {
            vbW = v[2];
            vbH = v[3];
        }
    }
    // A zero or negative size counts as missing, which lets the viewBox supply it.
    if (w && *w <= 0.f) w.reset();
    if (h && *h <= 0.f) h.reset();
    if (!w && !h) {
        w = vbW;
        h = vbH;
    } else if (!w && vbW) {
        // With height 50 and a 24x12 viewBox, the width becomes 50 * 24 / 12 = 100.
        w = *h * *vbW / *vbH;
    } else if (!h && vbH) {
        h = *w * *vbH / *vbW;
    }
    if (!w || !h) return false;
    width = std::max(1, toPixels(*w));
    height = std::max(1, toPixels(*h));
    return true;
}

bool readImageSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logWarning("Picture '", file.string(), "' cannot be opened");
        return false;
    }
    std::string ext = file.extension().string();
    // Lower-casing makes ".PNG" match too; the unsigned char cast is needed because tolower is
    // undefined for negative char values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") {
        // These 24 bytes hold the 8-byte signature, the first chunk's length and type (the type at
        // 12), then width at 16 and height at 20.
        unsigned char h[24] = {};
        in.read(reinterpret_cast<char*>(h), sizeof h);
        static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (in.gcount() < 24 || !std::equal(sig, sig + 8, h) ||
            std::string_view(reinterpret_cast<char*>(h + 12), 4) != "IHDR") {
            logWarning("Picture '", file.string(), "' is not a PNG file");
            return false;
        }
        // PNG stores integers with the high byte first, so bytes 0, 0, 1, 0 read as 256.
        auto be32 = [&](int at) {
            return static_cast<long>(h[at]) << 24 | static_cast<long>(h[at + 1]) << 16 |
                   static_cast<long>(h[at + 2]) << 8 | static_cast<long>(h[at + 3]);
        };
        long w = be32(16), hh = be32(20);
        // Sides up to and including 65536 pass; the check comes before the narrowing to int.
        if (w <= 0 || hh <= 0 || w > 1 << 16 || hh > 1 << 16) {
            logWarning("Picture '", file.string(), "' has a bad size ", w, "x", hh);
            return false;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(hh);
        return true;
    }
    if (ext == ".svg") {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!parseSvgSize(text, width, height)) {
            logWarning("Picture '", file.string(), "' has no usable width, height or viewBox on its <svg> element");
            return false;
        }
        return true;
    }
    logWarning("Picture '", file.string(), "' is neither PNG nor SVG");
    return false;
}

}  // namespace engine
