#pragma once
// For the islands and upgrade panels: objects whose components get their scene data before they
// wake (as a scene load gives it), what the store's file holds while a change is announced, and
// sound clips to tell the success and fail sounds apart.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/store/settings_store.h"
#include "tests/game/hub/hub_test_support.h"

namespace hubtest {

class UpgradeTest : public HubTest {
protected:
    // An object (under the canvas unless a parent is given) built by `build` before any of its
    // components wakes.
    engine::Object& made(const std::string& name, const std::function<void(engine::Object&)>& build,
                         engine::Object* parent = nullptr) {
        engine::Object* under = parent ? parent : &canvas().object();
        return app().instantiate({name,
                                  [build](engine::Object& o) {
                                      o.addComponent<engine::RectTransform>();
                                      build(o);
                                  }},
                                 under);
    }

    // The statistic as the store's file holds it now (a reader that opens the file afresh).
    std::optional<double> onDisk(PlayerStat stat) {
        engine::SettingsStore other;
        other.open(w().dataDir() / "settings.json");
        const std::string text = other.getString(std::string(PlayerData::STATS_KEY));
        const std::string name = std::string(PlayerStatName(stat)) + ":";
        std::size_t at = 0;
        while ((at = text.find(name, at)) != std::string::npos) {
            if (at == 0 || text[at - 1] == '|') return std::stod(text.substr(at + name.size()));
            at += name.size();
        }
        return std::nullopt;
    }

    // Records, at the first change event after arm(), what the file holds for each statistic
    // watched: a purchase saved in one write shows all of it there already.
    struct FirstEvent {
        std::vector<PlayerStat> order;
        std::map<PlayerStat, std::optional<double>> seen;
        engine::Subscription sub;
    };
    void arm(FirstEvent& f, std::vector<PlayerStat> watched) {
        f.sub = PlayerData::OnStatChanged.subscribe([this, &f, watched](PlayerStat s) {
            if (f.order.empty())
                for (PlayerStat w : watched) f.seen[w] = onDisk(w);
            f.order.push_back(s);
        });
    }

    static engine::SpritePtr sprite(const std::string& name) {
        engine::SpritePtr s = engine::Sprite::create(engine::Texture2D::create(4, 4), {0, 0, 4, 4});
        s->setName(name);
        return s;
    }

    // The panels' two sounds, told apart by their length: success rings 0.1 s, fail 1 s.
    static engine::AudioClipPtr clip(float seconds) {
        const auto frames = static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate);
        return std::make_shared<engine::AudioClip>("clip", 1, std::vector<float>(frames, 0.1f));
    }
    engine::AudioClipPtr success_ = clip(0.1f);
    engine::AudioClipPtr fail_ = clip(1.f);
    engine::AudioSource& soundSource() {
        engine::Object& o = app().createObject("Sound");
        auto& s = o.addComponent<engine::AudioSource>();
        s.playOnAwake = false;
        return s;
    }
    // What the source answered with since it last fell silent: "success", "fail" or "none".
    // Steps 0.3 s of game time.
    std::string heard(engine::AudioSource& source) {
        if (!source.isPlaying()) return "none";
        w().run(0.3f);
        const bool still = source.isPlaying();
        w().run(1.f);
        return still ? "fail" : "success";
    }

    // A row's button as the panels have one: the button on `o`, the name, price and track
    // beside it, all handed to a row button of type B.
    template <class B>
    struct RowWidgets {
        B* ui;
        engine::Button* control;
        engine::Label* name;
        engine::Label* gold;
        engine::Image* fill;
    };
    template <class B>
    RowWidgets<B> rowWidgets(engine::Object& o) {
        RowWidgets<B> r{};
        r.control = &o.addComponent<engine::Button>();
        r.name = &label("Name");
        r.gold = &label("Gold");
        r.fill = &filledImage("Fill");
        r.ui = &o.addComponent<B>();
        r.ui->nameText = r.name;
        r.ui->goldText = r.gold;
        r.ui->progressFill = r.fill;
        r.ui->button = r.control;
        return r;
    }
};

}  // namespace hubtest
