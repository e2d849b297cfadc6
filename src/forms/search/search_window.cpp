#include "forms/search/search_window.h"

#include "core/data/transactions.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "forms/base/record_names.h"
#include "forms/dialogs/user_list.h"
#include "forms/search/saved_queries.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

enum CriteriaPage { PriorityPage, AllFieldsPage };

const std::vector<FieldDef> criterionFields{
    {"ALANADI", ftWideString, 50, "Ad"},
    {"ALANETIKET", ftWideString, 100, "Etiket"},
    {"ALANKRITER", ftWideString, 20, "Kriter"},
    {"ALANDEGER", ftWideString, 150, "1.Değer"},
    {"ALANDEGER2", ftWideString, 150, "2.Değer"},
    {"INDEXMI", ftBoolean, 0, "IX"},
    {"DATATYPE", ftInteger},
};

ChoiceItems operators() {
    return {
        {"", ""},
        {"=", "Eşit [=]"},
        {">=", "Büyük Eşit [>=]"},
        {"<=", "Küçük Eşit [<=]"},
        {"<>", "Farklı [<>]"},
        {"LIKE", "Benzer [Like]"},
        {"IN", "İçersin [IN]"},
        {"NOT IN", "İçermesin [NOT IN]"},
        {"BETWEEN", "Arasında [BETWEEN]"},
        {"IS NULL", "Boş [IS NULL]"},
        {"IS NOT NULL", "Boş Olmayan [IS NOT NULL]"},
    };
}

} // namespace

void TfrmDbSearch::define() {
    Caption = "Sorgu";
    WindowSize = {820, 620};
    TmpTable.with(criterionFields).Open();
    tmpOncelikliler.with(criterionFields).Open();
    tmpMasterQuery.with({
        {"MASTERQUERYID", ftInteger, 0, "S.N"},
        {"SORGUADI", ftWideString, 50, "Sorgu Adı"},
        {"STARTNEWREC", ftBoolean, 0, "Açılışta Yeni Kayıt Oluştur"},
        {"STARTRUN", ftBoolean, 0, "Açılışta Çalış"},
        {"NOTRUNCARD", ftBoolean, 0, "Fişlerde Kart Sorgulamada Çalışmasın"},
    });
    const auto flag = [this](const char* field) {
        return Column{field}.editable().onChange([this] {
            store().saveFlags(tmpMasterQuery);
            tmpMasterQuery.CheckBrowseMode();
            listQueries(tmpMasterQuery["MASTERQUERYID"].AsInteger());
        });
    };

    MenuItem& addItem = PMOncelikliAlanlar.item("mniAlanEkle", "Öncelikli Alanlara Ekle", [this] { addPriority(); });
    MenuItem& removeItem =
        PMOncelikliAlanlar.item("mniAlanCikar", "Öncelikli Alanlardan Çıkar", [this] { removePriority(); });
    PMOncelikliAlanlar.OnPopup += [this, &addItem, &removeItem] {
        addItem.Enabled = pcSorguPanel.ActivePageIndex() == AllFieldsPage;
        removeItem.Enabled = !addItem.Enabled;
    };

    layout({
        Inline{
            Edit{peSorgu, "Sorgu"}.maxLength(50),
            Button{"btnListeOk", "Seç", [this] { chooseQuery(); }}.icon("select").hint(
                "Listede seçili sorguyu getirir"),
            Button{"btnSorguKopyala", "Kullanıcılara Kopyala", [this] { copyToUsers(); }}.icon("users").hint(
                "Seçili Sorguyu İstediğiniz Kullanıcılara Kopyalar ve Açılış Sorgusu Olarak Çalıştırır..."),
        },
        Grid{tmpMasterQuery, {"MASTERQUERYID", "SORGUADI", flag("STARTNEWREC"), flag("STARTRUN"), flag("NOTRUNCARD")}}
            .readOnly()
            .fitColumns()
            .onDblClick([this] { chooseQuery(); })
            .named("grdSorgu")
            .height(5),
        Pages{criteriaPage("Öncelikliler", tmpOncelikliler, "GridOncelikliler"),
              criteriaPage("Tümü", TmpTable, "GridMasterQuery")}
            .as(pcSorguPanel),
        Buttons{
            Button{"btnTemizle", "Temizle", [this] { clear(); }}.icon("undo"),
            Button{"btnSorguKaydet", "Kaydet", [this] { saveQuery(); }}.icon("save"),
            Button{"btnSorguSil", "Sorguyu Sil", [this] { deleteQuery(); }}.icon("delete"),
            OkButton{[this] { SorguCalistir(); }, "&Sorgula"}.icon("search").named("BtnTamam"),
            CancelButton{},
        },
    });
    pcSorguPanel.OnChange += [this] { showItems({}); };
}

Item TfrmDbSearch::criteriaPage(const QString& caption, TupMemoryData& criteria, const QString& gridName) {
    const auto passedBy = [](GridColumn& column) { column.Focusing = false; };
    return Page{caption, Grid{criteria,
                              {Column{"ALANETIKET"}.readOnly().width(28).with(passedBy),
                               Column{"ALANKRITER"}.choice(operators()).width(24), Column{"ALANDEGER"}.width(20),
                               Column{"ALANDEGER2"}.width(20), Column{"INDEXMI"}.readOnly().width(4).with(passedBy)}}
                             .fixedRows()
                             .fitColumns()
                             .named(gridName)
                             .menu(PMOncelikliAlanlar)};
}

void TfrmDbSearch::LoadTableProperties(DataSet& Kaynak, std::function<void(const QString&)> run) {
    run_ = std::move(run);
    TableDoldur(Kaynak);
    GetIndexFields();
    pcSorguPanel.setActivePageIndex(tmpOncelikliler.IsEmpty() ? AllFieldsPage : PriorityPage);
    TmpTable.First();
    tmpOncelikliler.First();
    listQueries(0);
}

void TfrmDbSearch::FormShow() {
    TfrmUpForm::FormShow();
    pcSorguPanel.ActivePage()->SetFocus();
}

void TfrmDbSearch::FormKeyDown(KeyEvent& key) {
    TfrmUpForm::FormKeyDown(key);
    auto* grid = dynamic_cast<TupAdvGrid*>(ActiveControl());
    if (!key.is("Enter") || !grid || grid->view().IsEditing())
        return;
    key.swallow();
    if (grid->view().dataSet() == &tmpMasterQuery)
        chooseQuery();
    else if (criteria().editing())
        criteria().Post();
    else
        get<TupFlatButton>("BtnTamam").press();
}

TupMemoryData& TfrmDbSearch::criteria() {
    return pcSorguPanel.ActivePageIndex() == AllFieldsPage ? TmpTable : tmpOncelikliler;
}

void TfrmDbSearch::TableDoldur(DataSet& source) {
    static const QStringList neverSearched{"UNITID", "COMPANYID", "CPERIODID"};
    const QStringList priorities = store().priorityFields();
    source.describe();
    TmpTable.EmptyTable();
    tmpOncelikliler.EmptyTable();
    for (const QString& entry : FieldList) {
        const Field* field = source.FindField(entry);
        if (!field || neverSearched.contains(entry))
            continue;
        const bool standsForCard = entry.startsWith("CARD") && !field->LookupResultField.isEmpty();
        const QString name = standsForCard ? field->LookupResultField : entry;
        const std::vector<std::pair<QString, Value>> row{
            {"ALANADI", name},
            {"ALANETIKET", field->DisplayLabel == entry ? GetFieldTitle(entry) : field->DisplayLabel},
            {"DATATYPE", criterionTypeOf(*field)},
            {"INDEXMI", false},
        };
        if (priorities.contains(name, Qt::CaseInsensitive))
            tmpOncelikliler.append(row);
        if (name != "TRANSTYPE")
            TmpTable.append(row);
    }
}

void TfrmDbSearch::GetIndexFields() {
    TupQuery indexed(R"(
        SELECT DISTINCT C.name FROM sys.index_columns I
        JOIN sys.columns C ON C.object_id = I.object_id AND C.column_id = I.column_id
        WHERE I.object_id = OBJECT_ID(:QDA))",
                     GetOrgTblName(MasterTblName));
    for (const DataSet& column : indexed) {
        for (TupMemoryData* rows : {&TmpTable, &tmpOncelikliler}) {
            if (!rows->Locate("ALANADI", column["name"].value()))
                continue;
            rows->Edit();
            (*rows)["INDEXMI"] = true;
            rows->Post();
        }
    }
}

QString TfrmDbSearch::itemName(const QString& field) const {
    if (FldAlias.isEmpty())
        return field;
    // The purchase-request pool lists stocks as C, and takes the document type from its requests.
    return MasterTblName == "STOCK" && FldAlias == "C" && field == "RECEIPTTYPE" ? "A." + field
                                                                                 : FldAlias + '.' + field;
}

std::vector<QueryStore::Item> TfrmDbSearch::filledItems() {
    TupMemoryData& rows = criteria();
    std::vector<QueryStore::Item> items;
    rows.forEach([&] {
        const QueryStore::Item item{itemName(rows["ALANADI"].AsString()), rows["ALANKRITER"].AsString(),
                                    rows["ALANDEGER"].AsString(), rows["ALANDEGER2"].AsString(),
                                    rows["DATATYPE"].AsInteger()};
        if (!(item.test + item.first + item.second).isEmpty())
            items.push_back(item);
    });
    return items;
}

void TfrmDbSearch::showItems(const std::vector<QueryStore::Item>& items) {
    for (TupMemoryData* table : {&TmpTable, &tmpOncelikliler}) {
        TupMemoryData& rows = *table;
        rows.forEach([&] {
            const auto found = std::ranges::find(items, itemName(rows["ALANADI"].AsString()), &QueryStore::Item::field);
            const QueryStore::Item item = found == items.end() ? QueryStore::Item() : *found;
            rows.Edit();
            rows["ALANKRITER"] = item.test;
            rows["ALANDEGER"] = item.first;
            rows["ALANDEGER2"] = item.second;
            rows.Post();
        });
    }
}

void TfrmDbSearch::listQueries(int focusedId) {
    store().list(tmpMasterQuery);
    tmpMasterQuery.Locate("MASTERQUERYID", focusedId);
}

void TfrmDbSearch::chooseQuery() {
    if (tmpMasterQuery.IsEmpty())
        return;
    pcSorguPanel.setActivePageIndex(AllFieldsPage);
    peSorgu.setText(tmpMasterQuery["SORGUADI"].AsString());
    showItems(store().itemsOf(tmpMasterQuery["MASTERQUERYID"].AsInteger()));
}

void TfrmDbSearch::saveQuery() {
    // A query that cannot run must not become one that runs whenever the form opens.
    SorguHazirla(criteria());
    QString name = peSorgu.Text().trimmed();
    if (name.isEmpty())
        name = ShowInputBox("Sorgu Adi Giriniz", "Sorgu Adi : ").value_or(QString()).trimmed();
    if (name.isEmpty())
        return;
    try {
        listQueries(store().save(name, filledItems()));
        peSorgu.setText(name);
    } catch (const Error& error) {
        MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
    }
}

void TfrmDbSearch::deleteQuery() {
    if (!tmpMasterQuery.Locate("SORGUADI", peSorgu.Text()) || !MsgSor(" Eminmisiniz?"))
        return;
    store().remove(tmpMasterQuery["MASTERQUERYID"].AsInteger());
    peSorgu.Clear();
    listQueries(0);
}

void TfrmDbSearch::copyToUsers() {
    if (!tmpMasterQuery.Locate("SORGUADI", peSorgu.Text())) {
        MsgUyar("Sorgu Seçiniz.");
        return;
    }
    const std::vector<int> users = chooseOtherUsers();
    inTransaction([&] {
        for (const int userId : users)
            store().MasterQueryKopyala(tmpMasterQuery["MASTERQUERYID"].AsInteger(), peSorgu.Text(), userId);
    });
}

void TfrmDbSearch::clear() {
    showItems({});
    peSorgu.Clear();
}

void TfrmDbSearch::addPriority() {
    const QString field = TmpTable["ALANADI"].AsString();
    if (field.isEmpty() || tmpOncelikliler.Locate("ALANADI", field))
        return;
    store().setPriority(field, true);
    tmpOncelikliler.Append();
    tmpOncelikliler.copyRecordFrom(TmpTable, {"ALANKRITER", "ALANDEGER", "ALANDEGER2"});
    tmpOncelikliler.Post();
}

void TfrmDbSearch::removePriority() {
    if (tmpOncelikliler.IsEmpty())
        return;
    store().setPriority(tmpOncelikliler["ALANADI"].AsString(), false);
    tmpOncelikliler.Delete();
}

void TfrmDbSearch::SorguCalistir() {
    TupMemoryData named(criterionFields);
    for (const QueryStore::Item& item : filledItems()) {
        named.append({{"ALANADI", item.field},
                      {"ALANKRITER", item.test},
                      {"ALANDEGER", item.first},
                      {"ALANDEGER2", item.second},
                      {"DATATYPE", item.type}});
    }
    run_(SorguHazirla(named, FldAlias.isEmpty() ? MasterTblName : QString()));
}

} // namespace kavrel
