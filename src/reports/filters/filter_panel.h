#pragma once

#include "platform/ui/screen.h"
#include "reports/filters/filter_fields.h"

namespace kavrel {

class TfrmupDBForm;

/// The criteria of a report as rows that the user edits, and the menu of the filters that are saved for it.
class FilterPanel {
public:
    explicit FilterPanel(TfrmupDBForm& form);

    Item layout();

    /// Offers the columns of a report's query, and loads the user's default filter for it; 0 is no report.
    void load(int reportId, const QString& sql);

    Filter criteria();
    const FilterFields& fields() const { return offered; }

    /// Keeps the criteria as those of the last printed run.
    void LastFiltreKaydet();

    int ActiveFilterId = 0;

private:
    void offerFields();
    void show(const Filter& filter);
    void LoadFiltre(int filterId);
    void FilterPopupMenuDoldur();
    void FilterClick(int filterId);
    void FiltreKaydet(int userId, int filterId, const QString& name, const QString& description,
                      bool isDefault = false);
    void saveAs();
    void saveForUsers();
    void copyToUsers();
    void deleteActive();
    void searchValue();

    TfrmupDBForm& form;
    TupMemoryData& rows;
    PopupMenu& menu;
    int reportId = 0;
    QString ActiveFilteAdi;
    std::vector<QueryTable> tables;
    FilterFields offered;
};

} // namespace kavrel
