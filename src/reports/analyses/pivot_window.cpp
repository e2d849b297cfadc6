// The summary table of any list, with its chart and the layouts that users save for it.
#include "reports/analyses/pivot_window.h"

#include "core/data/transactions.h"
#include "core/lists/list_commands.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/dialogs/user_list.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/pivot/pivot_grid.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The owner of a layout that every user sees.
constexpr int SharedLayout = -778;

ChoiceItems summaryChoices() {
    return {{int(PivotSummary::Sum), "Toplam"},
            {int(PivotSummary::Average), "Ortalama"},
            {int(PivotSummary::Minimum), "Minumum"},
            {int(PivotSummary::Maximum), "Maksimum"},
            {int(PivotSummary::Count), "Say"}};
}

ChoiceItems groupingChoices() {
    return {{0, ""},
            {GroupDate, "Tarih"},
            {GroupDay, "Gün"},
            {GroupDayOfWeek, "Hafta Gün"},
            {GroupWeekOfMonth, "Ay-Hafta"},
            {GroupWeekOfYear, "Yıl-Hafta"},
            {GroupMonth, "Ay"},
            {GroupQuarter, "Çeyrek"},
            {GroupYear, "Yıl"}};
}

/// The summary table of a dataset with its side panel: the saved layouts, totals, grouping, sorting and top values.
class TfraPivotGrid final : public Frame {
public:
    QString TableName, QryName;

    TfraPivotGrid() {
        tmpPanel.Open();
        tmpPanel.Append();
        pmPivot.item("miGorunumKaydet", "Görünümü Kaydet", [this] { saveLayout(false); }).Tag = 778;
        pmPivot.item("miGorunumFarkliKaydet", "Görünümü Farklı Kaydet", [this] { saveLayout(true); }).Tag = 779;
        MenuItem& exportItems = pmPivot.item("miPivotDisariAktar", "Dışarı Veri Aktar");
        for (const auto& [format, caption] : exports) {
            const auto write = [this, format] { exportTo(format); };
            pmDisariAktar.item("mi" + QString(caption), caption, write).Tag = int(format);
            exportItems.item("miPivot" + QString(caption), caption, write).Tag = int(format);
        }
        pivot.get<TupAdvGrid>("grdPivot").Menu = &pmPivot;
        pivot.setPageCaptions("Özet Tablo", "Özet Grafik");
        pivot.OnArranged += [this](PivotGrid&) { fillSortPanel(); };
        append({Split{
            Rows{
                Group{"Görünümler", Choice{"PIVOTNAME", "Görünümler"}.on(tmpPanel).onChange([this] { layoutChosen(); }),
                      Buttons{Button{"btnKaydet", "Görünümü Kaydet", [this] { saveLayout(false); }}.icon("save"),
                              Button{"btnFarkliKaydet", "Görünümü Farklı Kaydet", [this] { saveLayout(true); }}},
                      Buttons{Button{"btnSil", "Kayıt Sil", [this] { deleteLayout(); }}.icon("delete"),
                              Button{"btnKullanicilaraKopyala", "Kullanıcılara Kopyala", [this] { copyToUsers(); }}}},
                Group{"Toplamlar", Choice{"TOTALFIELD", "Toplam Alanı"}.on(tmpPanel),
                      Choice{"TOTALTYPE", "Toplam Tipi"}.on(tmpPanel).items(summaryChoices()),
                      Buttons{Button{"btnToplamEkle", "Toplam Ekle", [this] { changeTotals(true); }},
                              Button{"btnToplamSil", "Toplam Sil", [this] { changeTotals(false); }}}},
                Group{"Gruplama", Choice{"GROUPFIELD", "Grup Alanı"}.on(tmpPanel),
                      Choice{"GROUPTYPE", "Gruplama Tipi"}.on(tmpPanel).items(groupingChoices()).onChange([this] {
                          groupingChosen();
                      })},
                Group{
                    "Sıralama",
                    Choice{"SORTFIELD", "Sıralanacak Alan"}.on(tmpPanel).onChange([this] { sortFieldChosen(); }),
                    Choice{"SORTDATA", "Sıralanacak Veri"}.on(tmpPanel).onChange([this] { sortingChanged(); }),
                    Number{"TOPCOUNT", "Gösterilecek Değer Sayısı"}.on(tmpPanel).onChange([this] { sortingChanged(); }),
                    Check{"SHOWOTHERS", "Bunların dışındakileri \"Diğer\" Olarak Göster"}.on(tmpPanel).onChange(
                        [this] { sortingChanged(); })},
                Buttons{Button{"btnDisariAktar", "Dışarı Veri Aktar"}.icon("export").dropDown(pmDisariAktar)},
                Stretch{}}
                .weight(1),
            Rows{pivot}.weight(4)}});
    }

    /// The fields of the data, hidden until a layout places them.
    void GridYukle(DataSet& source) {
        source_ = &source;
        const Override filling(locked_, true);
        std::vector<PivotField> fields;
        ChoiceItems captions;
        for (Field* field : source.Fields()) {
            fields.push_back({.FieldName = field->FieldName(), .Caption = field->DisplayLabel, .Visible = false});
            captions.push_back({field->FieldName(), field->DisplayLabel});
        }
        const TupQuery saved(R"(SELECT * FROM GLBPIVOTDISP WHERE (USERID = :USERID OR USERID = -778)
                                AND TABLENAME = :TABLENAME AND QRYNAME = :QRYNAME AND PIVOTNAME = :PIVOTNAME)",
                             session().UserId, TableName, QryName, tmpPanel["PIVOTNAME"].AsString());
        for (const DataRow row : saved.rows()) {
            for (PivotField& field : fields) {
                if (!sameName(field.FieldName, row["FIELDNAME"].AsString()))
                    continue;
                field.Visible = row["VISIBLE"].AsBoolean();
                field.Width = row["WIDTH"].AsInteger();
                field.Area = static_cast<PivotArea>(std::clamp(row["AREA"].AsInteger(), 0, 3));
                field.AreaIndex = row["AREAINDEX"].AsInteger();
                const int interval = row["GROUPINTERVAL"].AsInteger();
                field.GroupInterval = interval >= 1 && interval <= 16 ? interval : 0;
                // A sum is stored as 0, as no total at all is, so only the other kinds come back.
                if (row["SUMMERYTYPE"].AsInteger() > 0)
                    field.CustomTotals = {static_cast<PivotSummary>(std::clamp(row["SUMMERYTYPE"].AsInteger(), 1, 4))};
            }
        }
        pivot.load(source, fields);
        pivot.setFields(fields);
        get<CustomEdit>("edtTOTALFIELD").Properties.setItems(captions);
        get<CustomEdit>("edtGROUPFIELD").Properties.setItems(captions);
    }

    void GridListGuncelle() {
        ChoiceItems names;
        const TupQuery layouts(R"(SELECT DISTINCT(PIVOTNAME) FROM GLBPIVOTDISP WHERE (USERID = :USERID OR USERID = -778)
                                  AND TABLENAME = :TABLENAME AND QRYNAME = :QRYNAME ORDER BY PIVOTNAME)",
                               session().UserId, TableName, QryName);
        for (const DataRow row : layouts.rows())
            names.push_back({row["PIVOTNAME"].AsString(), row["PIVOTNAME"].AsString()});
        get<CustomEdit>("edtPIVOTNAME").Properties.setItems(names);
    }

private:
    static constexpr std::pair<ExportFormat, const char*> exports[] = {{ExportFormat::Excel, "Excel"},
                                                                       {ExportFormat::Html, "Html"},
                                                                       {ExportFormat::Xml, "Xml"},
                                                                       {ExportFormat::Text, "Text"}};

    DataSet* source_ = nullptr;
    PivotGrid& pivot = add<PivotGrid>("fraPivotGrid");
    PopupMenu& pmDisariAktar = add<PopupMenu>("pmDisariAktar");
    PopupMenu& pmPivot = add<PopupMenu>("pmPivot");
    TupMemoryData& tmpPanel = add<TupMemoryData>("tmpPanel")
                                  .with({{"PIVOTNAME", ftWideString, 50, "Görünümler"},
                                         {"TOTALFIELD", ftWideString, 50, "Toplam Alanı"},
                                         {"TOTALTYPE", ftInteger, 0, "Toplam Tipi"},
                                         {"GROUPFIELD", ftWideString, 50, "Grup Alanı"},
                                         {"GROUPTYPE", ftInteger, 0, "Gruplama Tipi"},
                                         {"SORTFIELD", ftWideString, 50, "Sıralanacak Alan"},
                                         {"SORTDATA", ftWideString, 50, "Sıralanacak Veri"},
                                         {"TOPCOUNT", ftInteger, 0, "Gösterilecek Değer Sayısı"},
                                         {"SHOWOTHERS", ftBoolean, 0, "Diğer"}});
    /// Keeps the panel's handlers quiet while code fills it.
    bool locked_ = false;

    void setPanel(const QString& name, const Value& value) {
        if (tmpPanel.State() == dsBrowse)
            tmpPanel.Edit();
        tmpPanel[name] = value;
    }

    void layoutChosen() {
        if (!locked_ && source_)
            GridYukle(*source_);
    }

    QString chosenLayout() const { return tmpPanel["PIVOTNAME"].AsString().trimmed(); }

    void saveLayout(bool asNew) {
        QString name = asNew ? QString() : chosenLayout();
        bool shared = false;
        if (name.isEmpty()) {
            shared = AskYesNo("Görünüm Tüm Kullanıcılarda Görünsün mü?", false);
            const auto typed = ShowInputBox("Görünüm İsmini Giriniz", "Görünüm İsmini Giriniz");
            if (!typed || typed->trimmed().isEmpty())
                return;
            name = typed->trimmed();
        }
        inTransaction([&] {
            const QString ofLayout = "FROM GLBPIVOTDISP WHERE (USERID = :USERID OR USERID = -778) AND TABLENAME = :T "
                                     "AND QRYNAME = :Q AND PIVOTNAME = :P";
            shared = shared || !db().scalar("SELECT TOP 1 USERID " + ofLayout + " AND USERID = -778", session().UserId,
                                            TableName, QryName, name)
                                    .isNull();
            db().execute("DELETE " + ofLayout, session().UserId, TableName, QryName, name);
            writeLayout(shared ? SharedLayout : session().UserId, name, true);
        });
        GridListGuncelle();
        const Override filling(locked_, true);
        setPanel("PIVOTNAME", name);
    }

    void writeLayout(int user, const QString& name, bool withTotals) {
        std::vector<Values> rows;
        for (const PivotField& field : pivot.fields()) {
            Value summary;
            if (withTotals && !field.CustomTotals.empty())
                summary = int(field.CustomTotals.front());
            rows.push_back({user, TableName, QryName, name, field.FieldName, field.Visible, int(field.Area),
                            field.AreaIndex, field.GroupInterval, field.Width, summary});
        }
        db().insertRows("GLBPIVOTDISP",
                        {"USERID", "TABLENAME", "QRYNAME", "PIVOTNAME", "FIELDNAME", "VISIBLE", "AREA", "AREAINDEX",
                         "GROUPINTERVAL", "WIDTH", "SUMMERYTYPE"},
                        rows);
    }

    void deleteLayout() {
        const QString name = chosenLayout();
        if (name.isEmpty() || !AskYesNo("Görünümü Silmek İstediğinize Eminmisiniz.", false))
            return;
        const bool everyone = session().AdminMode && AskYesNo("Görünüm Diğer Kullanıcılardan da Silinsin mi?", false);
        if (everyone)
            db().execute("DELETE FROM GLBPIVOTDISP WHERE TABLENAME = :T AND QRYNAME = :Q AND PIVOTNAME = :P", TableName,
                         QryName, name);
        else
            db().execute("DELETE FROM GLBPIVOTDISP WHERE (USERID = :USERID OR USERID = -778) AND TABLENAME = :T "
                         "AND QRYNAME = :Q AND PIVOTNAME = :P",
                         session().UserId, TableName, QryName, name);
        const Override filling(locked_, true);
        setPanel("PIVOTNAME", Value());
        GridListGuncelle();
    }

    /// The layout as it stands goes to the chosen users under its name, without its totals.
    void copyToUsers() {
        const QString name = chosenLayout();
        if (name.isEmpty())
            MessageAbort("Görünümü Önce Kayıt Ediniz.");
        const std::vector<int> users = chooseOtherUsers();
        if (users.empty())
            return;
        inTransaction([&] {
            for (const int user : users) {
                db().execute("DELETE FROM GLBPIVOTDISP WHERE (USERID = :USERID OR USERID = -778) AND TABLENAME = :T "
                             "AND QRYNAME = :Q AND PIVOTNAME = :P",
                             user, TableName, QryName, name);
                writeLayout(user, name, false);
            }
        });
    }

    void changeField(const QString& name, const std::function<void(PivotField&, std::vector<PivotField>&)>& change) {
        if (name.isEmpty())
            return;
        std::vector<PivotField> fields = pivot.fields();
        for (PivotField& field : fields) {
            if (sameName(field.FieldName, name))
                change(field, fields);
        }
        pivot.setFields(fields);
    }

    /// The field goes first into the rows, with a line of each of its totals under each of its values.
    void changeTotals(bool adding) {
        if (tmpPanel["TOTALFIELD"].AsString().isEmpty() || tmpPanel["TOTALTYPE"].IsNull())
            MessageAbort("Toplam Alanı ve Toplam Tipi seçiniz.");
        const auto kind = static_cast<PivotSummary>(tmpPanel["TOTALTYPE"].AsInteger());
        changeField(tmpPanel["TOTALFIELD"].AsString(), [&](PivotField& field, std::vector<PivotField>& fields) {
            std::vector<PivotField*> after;
            for (PivotField& other : fields) {
                if (other.Visible && other.Area == PivotArea::Row && &other != &field)
                    after.push_back(&other);
            }
            std::ranges::stable_sort(after, {}, [](const PivotField* other) { return other->AreaIndex; });
            for (size_t index = 0; index < after.size(); ++index)
                after[index]->AreaIndex = int(index) + 1;
            field.Area = PivotArea::Row;
            field.AreaIndex = 0;
            field.Visible = true;
            const bool has = std::ranges::find(field.CustomTotals, kind) != field.CustomTotals.end();
            if (adding && !has)
                field.CustomTotals.push_back(kind);
            if (!adding)
                std::erase(field.CustomTotals, kind);
        });
    }

    void groupingChosen() {
        if (locked_)
            return;
        const int interval = tmpPanel["GROUPTYPE"].AsInteger();
        changeField(tmpPanel["GROUPFIELD"].AsString(),
                    [interval](PivotField& field, auto&) { field.GroupInterval = interval; });
    }

    const PivotField* fieldNamed(const QString& name) {
        for (const PivotField& field : pivot.fields()) {
            if (!name.isEmpty() && sameName(field.FieldName, name))
                return &field;
        }
        return nullptr;
    }

    /// The fields of the rows and columns may be sorted by the summary of a data field, after each change.
    void fillSortPanel() {
        const Override filling(locked_, true);
        ChoiceItems sortable, data;
        for (const PivotArea area : {PivotArea::Column, PivotArea::Row}) {
            for (const PivotField* field : fieldsIn(pivot.fields(), area))
                sortable.push_back({field->FieldName, field->Caption});
        }
        for (const PivotField* field : fieldsIn(pivot.fields(), PivotArea::Data))
            data.push_back({field->FieldName, field->Caption});
        get<CustomEdit>("edtSORTFIELD").Properties.setItems(sortable);
        get<CustomEdit>("edtSORTDATA").Properties.setItems(data);
        const PivotField* chosen = fieldNamed(tmpPanel["SORTFIELD"].AsString());
        if (!chosen || !std::ranges::any_of(sortable, [&](const ChoiceItem& item) {
                return sameName(item.value.toString(), chosen->FieldName);
            }))
            chosen = nullptr;
        showSorting(chosen, data);
    }

    void showSorting(const PivotField* field, const ChoiceItems& data) {
        setPanel("SORTFIELD", field ? Value(field->FieldName) : Value());
        const bool byKnownData = field && std::ranges::any_of(data, [&](const ChoiceItem& item) {
                                     return sameName(item.value.toString(), field->SortBySummary);
                                 });
        setPanel("SORTDATA", byKnownData ? Value(field->SortBySummary) : data.empty() ? Value() : data.front().value);
        setPanel("TOPCOUNT", field ? field->TopValueCount : 0);
        setPanel("SHOWOTHERS", field && field->TopValueShowOthers);
    }

    void sortFieldChosen() {
        if (locked_)
            return;
        fillSortPanel();
    }

    /// The count cannot pass the number of the field's values.
    void sortingChanged() {
        const PivotField* field = fieldNamed(tmpPanel["SORTFIELD"].AsString());
        if (locked_ || !field)
            return;
        const int values = int(groupValuesOf(pivot.records(), *field).size());
        const int count = std::clamp(tmpPanel["TOPCOUNT"].AsInteger(), 0, values);
        if (count != tmpPanel["TOPCOUNT"].AsInteger()) {
            const Override filling(locked_, true);
            setPanel("TOPCOUNT", count);
        }
        const QString by = tmpPanel["SORTDATA"].AsString();
        const bool others = tmpPanel["SHOWOTHERS"].AsBoolean();
        changeField(field->FieldName, [&](PivotField& sorted, auto&) {
            sorted.SortBySummary = by;
            sorted.TopValueCount = count;
            sorted.TopValueShowOthers = others;
        });
    }

    /// What the table shows goes to the clipboard and into a file of the chosen kind, which then opens.
    void exportTo(ExportFormat format) {
        setClipboardText(gridAsText(pivot.view()));
        exportList(pivot.view(), format);
    }
};

class TfrmDorvOzetTablo final : public TfrmupDBForm, public GridToolScreen, public PivotScreen {
public:
    /// From a grid's menu, which then shows the window.
    void workOn(GridView& view, int) override {
        if (DataSet* data = view.dataSet())
            prepare(*data, data->Name, data->Name);
    }

    void open(DataSet& data, const QString& tableName, const QString& queryName) override {
        prepare(data, tableName, queryName);
        ShowModal();
    }

private:
    TfraPivotGrid& fraPivotGrid = add<TfraPivotGrid>("fraPivot");

    void prepare(DataSet& data, const QString& tableName, const QString& queryName) {
        fraPivotGrid.TableName = tableName;
        fraPivotGrid.QryName = queryName;
        fraPivotGrid.GridYukle(data);
        fraPivotGrid.GridListGuncelle();
        Tag = 0;
    }

    void define() override {
        Caption = "Özet Tablo";
        WindowSize = {1280, 700};
        layout({fraPivotGrid, Buttons{Stretch{}, closeButton(CancelButton{"Kapat"}.named("btnKapat"))}});
    }
};

const RegisterForm<TfrmDorvOzetTablo> registration{PivotWindowName};

} // namespace

void showPivotWindow(DataSet& data, const QString& tableName, const QString& queryName, const QString& caption) {
    const Owned<> window = makeFormWithCode(PivotWindowName, 0);
    if (!caption.isEmpty())
        window->Caption = caption;
    roleOf<PivotScreen>(*window).open(data, tableName, queryName);
}

} // namespace kavrel
