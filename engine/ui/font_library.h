#pragma once
// Fonts as labels use them: named font assets (a list of faces with a shared material) read
// from content/fonts.json, and the fallback that finds, glyph by glyph, a face that has it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/font_engine.h"

namespace engine {

// The look of a label's glyphs beyond their colour: outline and underlay (a shadow), set as
// typed fields or by the property and keyword names the text shader of other engines uses
// ("_OutlineWidth", "_OutlineColor", "_UnderlayColor", "_UnderlayOffsetX", "_UnderlayOffsetY",
// "_UnderlaySoftness", "_UnderlayDilate", keyword "UNDERLAY_ON"). Widths, offsets, softness and
// dilation are in material units: one unit is a quarter of the font size.
class FontMaterial {
public:
    static constexpr float kUnit = 0.25f;  // font sizes per material unit

    std::string name;
    float outlineWidth = 0.f;
    Color outlineColor = Color::black();
    bool underlay = false;  // "UNDERLAY_ON"
    Color underlayColor{0.f, 0.f, 0.f, 0.5f};
    float underlayOffsetX = 0.f;
    float underlayOffsetY = 0.f;
    float underlaySoftness = 0.f;
    float underlayDilate = 0.f;

    bool hasProperty(std::string_view property) const;
    // Unknown names are logged and ignored; getters then return 0 (or clear).
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property) const;
    void setColor(std::string_view property, Color value);
    Color getColor(std::string_view property) const;
    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;

private:
    float* floatSlot(std::string_view property);
    Color* colorSlot(std::string_view property);
};

using FontMaterialPtr = std::shared_ptr<FontMaterial>;

struct FontAsset {
    std::string name;
    std::vector<int> faces;    // tried in order before the library's fallback list
    FontMaterialPtr material;  // shared by the labels that use this font until they take a copy
};

class FontLibrary {
public:
    // Reads the font list; a font may carry its own "material" (material property names, colours
    // as [r, g, b, a]; "keywords": ["UNDERLAY_ON"]). A face whose file is missing is reported once
    // by the engine and its glyphs come from the others. A missing or broken file is logged and the built-in list
    // (DejaVu Sans, then WenQuanYi Micro Hei) is used instead.
    void load(FontEngine& engine, const std::filesystem::path& fontsJson);
    // Loads from JSON text; `baseDir` resolves relative face paths. False when the text is unusable.
    bool loadFromText(FontEngine& engine, std::string_view json, const std::filesystem::path& baseDir,
                      const std::string& what);

    FontEngine& engine() const { return *engine_; }
    FontAsset* find(const std::string& name) const;
    FontAsset* defaultFont() const { return default_; }
    const std::vector<std::unique_ptr<FontAsset>>& fonts() const { return fonts_; }
    // Name of a loaded face by index.
    const std::string& faceName(int face) const;

    // The face that draws `codepoint` in `font`: its faces, then the fallback faces; -1 when none
    // has it (the caller draws a missing-glyph box and the miss is logged once per character).
    int faceFor(const FontAsset* font, char32_t codepoint);

private:
    void useBuiltIn();
    int addFace(const FaceSource& source);
    FontAsset& addFont(const std::string& name, std::vector<int> faces);

    FontEngine* engine_ = nullptr;
    std::vector<std::string> faceNames_;  // by face index
    std::unordered_map<std::string, int> faceByName_;
    std::unordered_set<std::string> unloaded_;  // faces the engine could not open
    std::vector<std::unique_ptr<FontAsset>> fonts_;
    std::vector<int> fallback_;
    FontAsset* default_ = nullptr;
    std::unordered_map<std::uint64_t, int> resolved_;  // (font slot, codepoint) -> face
    std::unordered_set<char32_t> reportedMissing_;
};

}  // namespace engine
