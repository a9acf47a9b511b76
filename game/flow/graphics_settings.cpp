/*
 * Builds a list of distinct screen sizes, shows it in a drop-down and applies the chosen entry to
 * the screen. BuildResolutionList fills filteredResolutions and defaultIndex_; the drop-down and
 * the stored index both count positions in that list, so it has to run before a selection.
 * ShowSelection raises ignoreEvent while it sets the drop-down, and the change handlers return at
 * once while it is up. A choice made outside that window goes to ApplyResolution and is then
 * stored and saved.
 */
#include "game/flow/graphics_settings.h"

#include <algorithm>
#include <map>
#include <utility>
#include <variant>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

using engine::Resolution;

std::string ResolutionSettings::Label(const Resolution& r) {
    return std::to_string(r.width) + " x " + std::to_string(r.height);
}

std::vector<Resolution> ResolutionSettings::Filter(const std::vector<Resolution>& modes) {
    std::vector<Resolution> kept;  // groups in the order their size first occurs
    for (const Resolution& r : modes) {
        auto same = std::find_if(kept.begin(), kept.end(),
                                 [&](const Resolution& k) { return k.width == r.width && k.height == r.height; });
        // Only a strictly higher rate replaces the kept entry. Modes of 1920 x 1080 at 60 and 144
        // followed by 800 x 600 at 60 leave two entries, which the sort turns into 800 x 600 at 60
        // and 1920 x 1080 at 144.
        if (same == kept.end())
            kept.push_back(r);
        else if (r.refreshRateRatio.value() > same->refreshRateRatio.value())
            *same = r;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return kept;
}

void ResolutionSettings::BuildResolutionList() {
    engine::Screen& screen = app().service<engine::Screen>();
    // The platform's own order decides among equal rates; a display that lists nothing usable
    // (SDL's offscreen driver lists 0 x 0) offers its current size alone.
    std::vector<Resolution> modes = screen.display().modes();
    std::erase_if(modes, [](const Resolution& r) { return r.width <= 0 || r.height <= 0; });
    if (modes.empty())
        if (const Resolution cur = screen.currentResolution(); cur.width > 0 && cur.height > 0) modes.push_back(cur);
    filteredResolutions = Filter(modes);

    const Resolution current = screen.currentResolution();
    // Stays 0, the smallest size, when no entry matches the present one.
    defaultIndex_ = 0;
    for (std::size_t i = 0; i < filteredResolutions.size(); ++i)
        if (filteredResolutions[i].width == current.width && filteredResolutions[i].height == current.height) {
            defaultIndex_ = static_cast<int>(i);
            break;
        }
    engine::Dropdown* dropdown = resolutionDropdown.get();
    if (!dropdown) return;
    // The old options go first, so that a rebuilt drop-down still has the same positions as
    // filteredResolutions.
    dropdown->clearOptions();
    std::vector<std::string> labels;
    for (const Resolution& r : filteredResolutions) labels.push_back(Label(r));
    dropdown->addOptions(labels);
    ShowSelection();
}

void ResolutionSettings::ShowSelection() {
    engine::Dropdown* dropdown = resolutionDropdown.get();
    if (!dropdown) return;
    ignoreEvent = true;
    dropdown->setValue(SelectedIndex(defaultIndex_));
    dropdown->refreshShownValue();
    ignoreEvent = false;
}

int ResolutionSettings::SelectedIndex(int defaultIndex) const {
    const engine::SettingsStore* store = app().store();
    if (!store) return defaultIndex;
    const auto it = store->values().find(kIndexKey);
    if (it == store->values().end()) return defaultIndex;
    const auto* i = std::get_if<std::int64_t>(&it->second);
    if (!i) {
        engine::logWarning("Settings: \"", kIndexKey, "\" is not a whole number; showing the present screen size");
        return defaultIndex;
    }
    // The list can differ from the one the index was stored for: with 5 sizes, 0 to 4 pass and a
    // stored 6 falls back. The comparison is made in 64 bits, before the cast, so a huge value
    // cannot wrap into the range.
    if (*i < 0 || *i >= static_cast<std::int64_t>(filteredResolutions.size())) {
        engine::logWarning("Settings: \"", kIndexKey, "\" is ", *i, ", beyond the ", filteredResolutions.size(),
                           " screen sizes offered; showing the present one");
        return defaultIndex;
    }
    return static_cast<int>(*i);
}

void ResolutionSettings::OnResolutionDropdownChanged(int index) {
    if (ignoreEvent) return;
    // The drop-down decides only the size; window or full screen stays as the screen has it now.
    ApplyResolution(index, app().service<engine::Screen>().fullScreen());
    if (engine::SettingsStore* store = app().store()) {
        store->setInt(kIndexKey, index);
        store->save();
    }
}

void ResolutionSettings::ApplyResolution(int index, bool fullscreen) {
    if (filteredResolutions.empty()) return;
    if (index < 0 || index >= static_cast<int>(filteredResolutions.size())) {
        engine::logWarning("Screen size ", index, " is not in the list of ", filteredResolutions.size(),
                           "; nothing applied");
        return;
    }
    const Resolution& r = filteredResolutions[static_cast<std::size_t>(index)];
    app().service<engine::Screen>().setResolution(
        r.width, r.height, fullscreen ? engine::FullScreenMode::FullScreenWindow : engine::FullScreenMode::Windowed,
        r.refreshRateRatio);
}

// The stored index only decides what the drop-down shows here; no size is applied at start.
void GraphicsSettingsBeginning::start() {
    engine::SettingsStore* store = app().store();
    // A missing store counts as a first start, as does a value of 0 or less.
    const bool firstStart = !store || store->getInt(kPanelKey, 0) <= 0;
    if (engine::Object* panel = ResolutionPanel.get()) panel->setActive(firstStart);
    BuildResolutionList();
    // Written after firstStart was read, so the panel still shows this time and stays hidden once
    // the 1 is found.
    if (store) store->setInt(kPanelKey, 1);
}

void GraphicsSettings::OnFullscreenToggleChanged(bool isOn) {
    if (ignoreEvent) return;
    const engine::Dropdown* dropdown = resolutionDropdown.get();
    // The size comes from the drop-down's present entry, or from entry 0 when there is no
    // drop-down.
    ApplyResolution(dropdown ? dropdown->value() : 0, isOn);
    if (engine::SettingsStore* store = app().store()) {
        store->setInt(kFullscreenKey, isOn ? 1 : 0);
        store->save();
    }
}
