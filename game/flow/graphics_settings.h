#pragma once
// Choosing the screen size: a drop-down list of the sizes the screen offers (the fastest rate of
// each size), on the first-start panel (GraphicsSettingsBeginning) and in the settings window
// with a full-screen toggle (GraphicsSettings). A choice applies at once and is stored.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/screen.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"

// What both share: the list, its drop-down and applying an entry.
class ResolutionSettings : public engine::Component {
public:
    static constexpr const char* kIndexKey = "ResolutionIndex";

    engine::Ref<engine::Dropdown> resolutionDropdown;
    std::vector<engine::Resolution> filteredResolutions;
    bool ignoreEvent = false;

    // "800 x 600"
    static std::string Label(const engine::Resolution& r);
    // Keeps the fastest rate of each size (the first listed among equals), sorted by width, then
    // height.
    static std::vector<engine::Resolution> Filter(const std::vector<engine::Resolution>& modes);

    void OnResolutionDropdownChanged(int index);
    // Selects the stored entry again (or the present size's) without applying or storing it.
    void ShowSelection();
    // Refuses an index outside the list with a warning; an empty list does nothing.
    void ApplyResolution(int index, bool fullscreen);

protected:
    void BuildResolutionList();
    // The stored index when it names an entry; otherwise the entry of the present size (a bad
    // stored value is logged, and neither applied nor rewritten).
    int SelectedIndex(int defaultIndex) const;
    int defaultIndex_ = 0;
};

class GraphicsSettingsBeginning : public ResolutionSettings {
public:
    static constexpr const char* kPanelKey = "ResolutionPanelActive";
    engine::Ref<engine::Object> ResolutionPanel;

protected:
    void start() override;
};

class GraphicsSettings : public ResolutionSettings {
public:
    static constexpr const char* kFullscreenKey = "Fullscreen";
    engine::Ref<engine::Toggle> fullscreenToggle;

    void OnFullscreenToggleChanged(bool isOn);

protected:
    void start() override { BuildResolutionList(); }
};
