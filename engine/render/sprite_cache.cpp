#include "engine/render/sprite_cache.h"

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/render/render_service.h"

namespace engine {

std::filesystem::path SpriteCache::folder() const {
    if (!folder_.empty()) return folder_;
    App* app = App::current();
    return app ? app->contentDir() / "sprites" : std::filesystem::path("sprites");
}

std::shared_ptr<FileTexture> SpriteCache::texture(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    if (missing_.count(name)) return nullptr;
    std::filesystem::path dir = folder();
    // Names come from content: a name too long for the file system is a miss, not an exception.
    std::error_code ec;
    std::filesystem::path file;
    std::filesystem::path given(name);
    if (given.has_extension()) {
        file = dir / given;
    } else {
        for (const char* ext : {".svg", ".png"}) {
            std::filesystem::path candidate = dir / (name + ext);
            if (std::filesystem::is_regular_file(candidate, ec)) {
                file = candidate;
                break;
            }
        }
    }
    std::shared_ptr<FileTexture> tex;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        logWarning("Sprite '", logText(name), "' not found in ", dir.string(), " (looked for ",
                   given.has_extension() ? logText(name) : logText(name) + ".svg and .png",
                   ec ? ": " + ec.message() : std::string(), ")");
    else
        tex = FileTexture::open(file);  // logs what is wrong with the file
    if (!tex) {
        missing_[name] = true;
        return nullptr;
    }
    textures_[name] = tex;
    return tex;
}

SpritePtr SpriteCache::get(const std::string& name, Vec2 pivot, float pixelsPerUnit, SpriteBorder border) {
    Key key{name, pivot.x, pivot.y, pixelsPerUnit, border.left, border.bottom, border.right, border.top};
    auto it = sprites_.find(key);
    if (it != sprites_.end()) return it->second;
    auto tex = texture(name);
    if (!tex) return nullptr;
    SpritePtr s = Sprite::create(tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                                 pivot, pixelsPerUnit, border);
    s->setName(std::filesystem::path(name).stem().string());
    sprites_[key] = s;
    return s;
}

void SpriteCache::releaseUndrawnSince(std::uint64_t frame) {
    for (auto& [name, tex] : textures_)
        if (tex->hasRaster() && tex->lastDrawnFrame() < frame) tex->releaseRaster();
}

void SpriteCache::onSceneUnloading(App& app) {
    // The wipe takes under a second to open on the new scene; what is not drawn in the second
    // after that is no longer on screen.
    constexpr double kSettle = 1.5, kIdle = 1.0;
    const double now = app.time().realtimeSinceStartup();
    sweep_ = Sweep::Mark;
    markAt_ = now + kSettle;
    releaseAt_ = markAt_ + kIdle;
}

void SpriteCache::beforeUpdate(App& app) {
    if (sweep_ == Sweep::None) return;
    const double now = app.time().realtimeSinceStartup();
    auto* render = app.findService<RenderService>();
    if (!render) return;
    if (sweep_ == Sweep::Mark && now >= markAt_) {
        markFrame_ = render->device().frame();
        sweep_ = Sweep::Release;
    } else if (sweep_ == Sweep::Release && now >= releaseAt_) {
        // The frame marked must have been drawn since: a loop that stopped drawing (a minimised
        // window) keeps what it has.
        if (render->device().frame() > markFrame_) releaseUndrawnSince(markFrame_);
        sweep_ = Sweep::None;
    }
}

}  // namespace engine
