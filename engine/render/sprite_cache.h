#pragma once
// Sprites from content/sprites by name ("tree_1" -> content/sprites/tree_1.svg, or .png), made
// once and shared. Each picture file is one texture, rasterised by the device when first drawn.
// A while after a scene is left (the wipe over it has opened again by then), every raster that
// has not been drawn for a second is given back: the old scene's backdrops, the wipe itself.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/app.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteCache : public Service {
public:
    // The sprite covering the whole picture. Null, with a warning naming what was looked for,
    // when there is no readable picture of that name. A name may carry its extension.
    SpritePtr get(const std::string& name, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                  SpriteBorder border = {});
    // The picture file's texture (shared by every sprite cut from it); null when unreadable.
    std::shared_ptr<FileTexture> texture(const std::string& name);

    // Where pictures are looked up; the App's content folder + "sprites" when not set.
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    std::filesystem::path folder() const;

    // Gives back the raster of every picture not drawn since device frame `frame`.
    void releaseUndrawnSince(std::uint64_t frame);

    void onSceneUnloading(App& app) override;
    void beforeUpdate(App& app) override;

private:
    enum class Sweep { None, Mark, Release };
    Sweep sweep_ = Sweep::None;
    double markAt_ = 0.0, releaseAt_ = 0.0;  // real seconds
    std::uint64_t markFrame_ = 0;
    using Key = std::tuple<std::string, float, float, float, float, float, float, float>;
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<FileTexture>> textures_;
    std::map<std::string, bool> missing_;  // names already reported
    std::map<Key, SpritePtr> sprites_;
};

}  // namespace engine
