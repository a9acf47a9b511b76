#pragma once
// The run's resource counters: one label per wood tag, counted up by the arriving logs.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

class ZQ_ResourceHUDController : public engine::Component {
public:
    struct ResourceUI {
        std::string targetTag;
        engine::Ref<engine::Label> text;
        int count = 0;  // run-time, 0 when the scene starts
        engine::RectTransform* Rect() const;
    };

    static inline engine::Ref<ZQ_ResourceHUDController> Instance;

    std::vector<ResourceUI> resources;

    void AddByTag(const std::string& targetTag, int amount);
    // The counter label's rectangle, or null (with a warning) for an unknown tag.
    engine::RectTransform* GetRectByTag(const std::string& targetTag);
    // The entry counting this tag, or null.
    const ResourceUI* find(const std::string& targetTag) const;

protected:
    void onCreate() override;

private:
    std::unordered_map<std::string, std::size_t> resourceDict_;
};
