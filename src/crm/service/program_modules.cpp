#include "crm/service/program_modules.h"

#include "core/screens/form_registry.h"

namespace kavrel {
namespace {

constexpr const char* serviceMenus[] = {"Araçlar",      "Zododo", "CRM",        "HRM",   "Kantar",
                                        "Kavrel Takip", "POS",    "Restourant", "ERP II"};

void walk(const MenuItem& item, const QString& menu,
          const std::function<void(const QString&, const QString&, int)>& visit) {
    for (const MenuItem* child : item.Items())
        walk(*child, menu, visit);
    const QString caption = item.Caption().trimmed();
    if (!caption.isEmpty() && caption != "-" && item.Tag >= 1 && item.Tag <= 10000)
        visit(menu, caption, item.Tag);
}

} // namespace

void forEachProgramFunction(const std::function<void(const QString& menu, const QString& caption, int code)>& visit) {
    for (const char* name : serviceMenus)
        for (const MenuItem* top : mnuMenu().Items())
            if (top->Caption().trimmed() == name)
                for (const MenuItem* item : top->Items())
                    walk(*item, name, visit);
}

} // namespace kavrel
