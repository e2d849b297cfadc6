#pragma once

#include "core/screens/form_registry.h"
#include "shell/menu/menu_library.h"

namespace kavrel {

/// A share of the menu, so that the walks run side by side.
struct Stage {
    const char* name;
    QList<int> modules; ///< empty for those of no other stage
};

inline const Stage stages[] = {{"General", {10, 20}}, {"Sales", {100}},      {"Purchasing", {200}}, {"Stock", {300}},
                               {"Finance", {399}},    {"Accounting", {900}}, {"Others", {}}};

inline bool belongsTo(const Stage& stage, int module) {
    const auto names = [module](const Stage& each) { return each.modules.contains(module); };
    return stage.modules.isEmpty() ? std::ranges::none_of(stages, names) : names(stage);
}

/// The entries of the open main window's menu whose screens this program has.
inline std::vector<const MenuItem*> screensOf(const Stage& stage) {
    std::vector<const MenuItem*> screens;
    for (const MenuItem* entry : visibleEntries(mnuMenu())) {
        if (belongsTo(stage, moduleOf(*entry).Tag) && isFormRegistered(formClassOf(*entry)))
            screens.push_back(entry);
    }
    return screens;
}

} // namespace kavrel
