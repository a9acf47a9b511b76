#include "game/story/vn_button_click.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"
#include "game/story/vn_manager.h"

namespace {

// A float in the current culture's general form, with the float's own shortest digits (2.1, not
// the 2.09999990463257 its widening to double would print).
std::string formatFloat(float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    const double shortest = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
    return NumberCulture::Current().formatGeneral(shortest);
}

}  // namespace

void VNButtonClick::OnClickStartVN() {
    VNManager* vn = vnManager.get();
    if (!vn) {
        engine::logWarning("VNManager atanmamış!");
        return;
    }
    const float value = PlayerData::GetFloat(requiredStat);
    if (value == requiredValue) {
        vn->StartVN(startIndex);
        return;
    }
    engine::logInfo("Şart sağlanmadı! ", PlayerStatName(requiredStat), " = ", formatFloat(value),
                    " (Gerekli: ", formatFloat(requiredValue), ")");
}
