#pragma once
// The screen's memory of the last mode setResolution applied, kept in the settings store under
// keys of its own ("Screen.Width", "Screen.Height", "Screen.RateNumerator",
// "Screen.RateDenominator", "Screen.FullScreen"), so the next launch opens the same way. It lives
// with the store rather than the screen because the store builds on the screen's layer.
#include <optional>

#include "engine/platform/screen.h"

namespace engine {

class App;
class SettingsStore;

void rememberScreenMode(SettingsStore& store, const ScreenMode& mode);
std::optional<ScreenMode> rememberedScreenMode(const SettingsStore& store);
// The remembered mode a backend starts with: none when nothing is remembered; none, with a log
// line, when a side is outside 320..16384 (the default window then); the same mode at the
// desktop's size, with a log line, when it is larger than `desktop`.
std::optional<ScreenMode> startScreenMode(const SettingsStore* store, Resolution desktop);
// From now on every mode the app's Screen applies is remembered in the app's store (the one set
// at that moment; none, nothing remembered). The backends call it when they start.
void rememberAppliedScreenModes(App& app);

}  // namespace engine
