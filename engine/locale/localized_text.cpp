/*
 * Turns a stored key and its arguments into label text through the Localization service. The
 * setters store their values and end in refresh(), which a locale change also reaches through one
 * subscription. Nothing is written until there is both a key and a TextBlock on the object.
 */
#include "engine/locale/localized_text.h"

#include "engine/locale/localization.h"
#include "engine/ui/label.h"

namespace engine {

void LocalizedText::setKey(std::string key, std::vector<std::string> args) {
    key_ = std::move(key);
    args_ = std::move(args);
    follow();
    refresh();
}

void LocalizedText::setArgs(std::vector<std::string> args) {
    args_ = std::move(args);
    refresh();
}

void LocalizedText::setArg(std::size_t index, std::string value) {
    // Setting index 2 on an empty list grows it to three entries, with 0 and 1 left as empty
    // strings.
    if (args_.size() <= index) args_.resize(index + 1);
    args_[index] = std::move(value);
    refresh();
}

void LocalizedText::onCreate() {
    follow();
    refresh();
}

void LocalizedText::follow() {
    // Both setKey() and onCreate() come here, so the flag keeps a second call from subscribing
    // again.
    if (following_) return;
    following_ = true;
    // Lives as long as this component; inactive labels follow too, so they are right when shown.
    app().service<Localization>().selectedLocaleChanged.subscribe(*this, [this](const Locale&) { refresh(); });
}

void LocalizedText::refresh() {
    if (key_.empty()) return;
    TextBlock* text = object().getComponent<TextBlock>();
    if (!text) return;
    text->setText(Localization::format(app().service<Localization>().lookup(key_), args_));
}

LocalizedText& setLocalizedText(Component& label, std::string key, std::vector<std::string> args) {
    LocalizedText* t = label.getComponent<LocalizedText>();
    if (!t) t = &label.object().addComponent<LocalizedText>();
    t->setKey(std::move(key), std::move(args));
    return *t;
}

}  // namespace engine
