#pragma once

#include "forms/base/root_form.h"
#include "forms/search/query_store.h"
#include "platform/data/memory_data.h"

namespace kavrel {

/// The advanced search of a list: an operator and values for each field, which the user can save under a name.
/// The caller sets the four members below, calls `LoadTableProperties` once, and shows it modally as often as needed.
class TfrmDbSearch final : public TfrmUpForm {
public:
    QStringList FieldList;
    QString MasterTblName;
    QString TagNo;    ///< the caller's form code
    QString FldAlias; ///< written before the field names, for a list that joins tables

    /// `Kaynak` describes the fields. `run` narrows the caller's list by a condition, beside its fixed ones; when it
    /// raises, the window stays open.
    void LoadTableProperties(DataSet& Kaynak, std::function<void(const QString& condition)> run);

    void FormKeyDown(KeyEvent& key) override;

private:
    void define() override;
    void FormShow() override;
    Item criteriaPage(const QString& caption, TupMemoryData& criteria, const QString& gridName);

    QueryStore store() const { return QueryStore(TagNo); }
    TupMemoryData& criteria();
    QString itemName(const QString& field) const;
    std::vector<QueryStore::Item> filledItems();
    void showItems(const std::vector<QueryStore::Item>& items);
    void listQueries(int focusedId);

    void TableDoldur(DataSet& source);
    void GetIndexFields();
    void chooseQuery();
    void saveQuery();
    void deleteQuery();
    void copyToUsers();
    void clear();
    void addPriority();
    void removePriority();
    void SorguCalistir();

    TupMemoryData& TmpTable = add<TupMemoryData>("TmpTable");
    TupMemoryData& tmpOncelikliler = add<TupMemoryData>("tmpOncelikliler");
    TupMemoryData& tmpMasterQuery = add<TupMemoryData>("tmpMasterQuery");
    TupTextEdit& peSorgu = add<TupTextEdit>("peSorgu");
    TupPageControl& pcSorguPanel = add<TupPageControl>("pcSorguPanel");
    PopupMenu& PMOncelikliAlanlar = add<PopupMenu>("PMOncelikliAlanlar");
    std::function<void(const QString&)> run_;
};

} // namespace kavrel
