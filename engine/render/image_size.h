#pragma once
// Picture sizes read from the files themselves, so sprites have their bounds without a renderer.
#include <filesystem>
#include <string_view>

namespace engine {

// Size in pixels of an SVG document: its width and height attributes (px, pt, pc, mm, cm, in; a
// percentage or a missing one falls back to the viewBox, keeping its aspect). False when neither
// gives a positive size.
bool parseSvgSize(std::string_view svgText, int& width, int& height);

// Size of a PNG (from its header) or an SVG file; false, with a warning naming the file, when it
// cannot be read.
bool readImageSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace engine
