#include "crm/service/program_modules.h"

#include "core/screens/form_registry.h"

namespace kavrel {
namespace {

/// The menus by the names that the service desk records them under, each with its entry in the main menu. One that
/// the main menu lacks is found by its caption, if at all.
struct ServiceMenu {
    const char* name;
    const char* entry;
};
constexpr ServiceMenu serviceMenus[] = {
    {"Araçlar", "mnuAraclar"},        {"Zododo", "mnuZododoYonetimi"},      {"CRM", "mnuMusteriIliskileriYon"},
    {"HRM", "mnuInsanKaynaklariYon"}, {"Kantar", "mnuKantarTakip"},         {"Kavrel Takip", "mnuKavrelTakip"},
    {"POS", "mnuYazarkasaIslemleri"}, {"Restourant", "mnuRestaurantTakip"}, {"ERP II", ""}};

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
    for (const auto& [name, entry] : serviceMenus)
        for (const MenuItem* top : mnuMenu().Items())
            if ((*entry && top->Name.compare(entry, Qt::CaseInsensitive) == 0) || top->Caption().trimmed() == name)
                for (const MenuItem* item : top->Items())
                    walk(*item, name, visit);
}

} // namespace kavrel
