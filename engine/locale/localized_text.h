#pragma once
// A label's text by key: the label on the same object (interface or world) shows the selected
// language's text of a strings.json key ("group.key"), with "{0}", "{1}", ... filled from the
// arguments, and shows it again at once when the selected language changes, even in an open
// scene. A missing language falls back to English and a missing key shows the key, each with one
// log line (see Localization::lookup).
//
//     engine::setLocalizedText(label, "run.day", {std::to_string(day)});   // key and arguments
//     text->setArgs({NumberFormatter::Format(gold)});                      // arguments only
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class TextBlock;

class LocalizedText : public Component {
public:
    const std::string& key() const { return key_; }
    const std::vector<std::string>& args() const { return args_; }
    void setKey(std::string key, std::vector<std::string> args = {});
    void setArgs(std::vector<std::string> args);
    void setArg(std::size_t index, std::string value);
    // Writes the current language's text into the label now.
    void refresh();

protected:
    void onCreate() override;

private:
    void follow();
    std::string key_;
    std::vector<std::string> args_;
    bool following_ = false;
};

// The label's LocalizedText (added when it has none), set to `key` with `args`.
LocalizedText& setLocalizedText(Component& label, std::string key, std::vector<std::string> args = {});

}  // namespace engine
