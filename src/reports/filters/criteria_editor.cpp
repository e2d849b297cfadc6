// The report filters' rows serve screens that narrow a table by the user's criteria.

#include "core/session/clock.h"
#include "forms/search/criteria.h"
#include "reports/filters/filter_panel.h"

namespace kavrel {
namespace {

class FilterCriteria final : public Criteria {
public:
    FilterCriteria(TfrmupDBForm& form, const QString& table) : panel(form), table(table) {}

    Item layout() override { return panel.layout(); }
    void offer() override { panel.load(0, "SELECT TOP 0 * FROM " + table); }
    QString condition() override { return filterCondition(panel.criteria(), panel.fields(), ServerDate()); }

private:
    FilterPanel panel;
    QString table;
};

class Editors final : public CriteriaEditors {
    std::unique_ptr<Criteria> make(TfrmupDBForm& form, const QString& table) override {
        return std::make_unique<FilterCriteria>(form, table);
    }
};

[[maybe_unused]] const auto& connected = criteriaEditors.connect<Editors>();

} // namespace
} // namespace kavrel
