/*
 * Refuses a text in two separately logged cases, unparsable and not finite, and otherwise passes
 * the parsed number on as it is.
 */
#include "game/player_data/cheat_input.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "game/player_data/number_culture.h"

std::optional<double> ParseCheatGold(std::string_view text) {
    const NumberCulture culture = NumberCulture::Current();
    const auto value = culture.parseDouble(text);
    if (!value) {
        engine::logWarning("CheatPanel: \"", text, "\" is not a number in the current culture (decimal separator '",
                           culture.decimalSeparator(), "'); Gold unchanged");
        return std::nullopt;
    }
    // Parsing can succeed and still yield NaN or infinity, so a present value alone is not enough.
    if (!std::isfinite(*value)) {
        engine::logWarning("CheatPanel: \"", text, "\" is not a finite number; Gold unchanged");
        return std::nullopt;
    }
    return value;
}
