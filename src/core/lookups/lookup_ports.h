#pragma once

#include "platform/data/port.h"

#include <QString>

/// What the lookups need of the modules above.
namespace kavrel {

class DataSet;
class Editor;
class Field;
struct PickRequest;

class LookupList {
public:
    virtual ~LookupList() = default;
    /// Lists the records of the definition that has the request's form and result field, modally. Answers the chosen
    /// value, "|id:quantity" for each of several, or an empty text.
    virtual QString ShowComboList(const PickRequest& request) = 0;
};
inline Port<LookupList> lookupList{"Kayıt seçim listesi"};

class QuickSearch {
public:
    virtual ~QuickSearch() = default;
    /// Drops the rows of `sql`, whose first column is the key, down below the editor, searched by the editor's text.
    virtual void ShowCRMQuickSearch(const QString& sql, Editor& editor, Field& field, const QString& view) = 0;
};
inline Port<QuickSearch> quickSearch{"Hızlı arama"};

class SavedSearches {
public:
    virtual ~SavedSearches() = default;
    /// The condition, without WHERE, that the criteria rows make over the fields of `view`; empty when none applies.
    virtual QString SorguHazirla(DataSet& criteria, DataSet& view) = 0;
};
inline Port<SavedSearches> savedSearches{"Kayıtlı sorgular"};

class StockGrades {
public:
    virtual ~StockGrades() = default;
    virtual void InsertStokGradeId(int stockId, const QString& grade) = 0;
};
inline Port<StockGrades> stockGrades{"Stok özelliği tanımlama"};

} // namespace kavrel
