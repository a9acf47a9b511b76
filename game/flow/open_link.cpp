/*
 * Passes a button's address to engine::openUrl, along with the component's own launcher when one
 * is set.
 */
#include "game/flow/open_link.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/platform/open_url.h"

namespace {

bool open(const std::string& url, const UrlLauncher& launcher) {
    return launcher ? engine::openUrl(url, launcher) : engine::openUrl(url);
}

}  // namespace

void OpenURLButton::Open() {
    // all_of is also true for an empty string. The unsigned char keeps isspace defined for bytes
    // above 127.
    if (std::all_of(url.begin(), url.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
        engine::logWarning("OpenURLButton: URL is empty.");
        return;
    }
    open(url, launcher);
}

void OpenLink::OpenWebsite(const std::string& url) { open(url, launcher); }
