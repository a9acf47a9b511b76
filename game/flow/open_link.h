#pragma once
// Link buttons: open a web address in the system's browser. Only plain web addresses go out
// (engine::openUrl logs and refuses the rest).
#include <functional>
#include <string>

#include "engine/core/component.h"

using UrlLauncher = std::function<bool(const std::string&)>;

class OpenURLButton : public engine::Component {
public:
    std::string url;
    UrlLauncher launcher;  // the system browser when not set

    void Open();
};

class OpenLink : public engine::Component {
public:
    UrlLauncher launcher;  // the system browser when not set

    void OpenWebsite(const std::string& url);
};
