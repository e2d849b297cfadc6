// The summary table of any list, with its chart and the layouts that users save for it.
#include "reports/analyses/pivot_window.h"

#include "core/data/transactions.h"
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
    QString TableName, QryName;

    void prepare(DataSet& data, const QString& tableName, const QString& queryName) {
        TableName = tableName;
        QryName = queryName;
        source_ = &data;
        GridYukle();
        GridListGuncelle();
        Tag = 0;
    }

    DataSet* source_ = nullptr;
    PivotGrid& pivot = add<PivotGrid>("fraPivotGrid");
    TupMemoryData& tmpPanel = add<TupMemoryData>("tmpPanel")
                                  .with({{"PIVOTNAME", ftWideString, 50, "Görünümler"},
                                         {"TOTALFIELD", ftWideString, 50, "Toplam Alanı"},
                                         {"TOTALTYPE", ftInteger, 0, "Toplam Tipi"},
                                         {"GROUPFIELD", ftWideString, 50, "Grup Alanı"},
                                         {"GROUPTYPE", ftInteger, 0, "Gruplama Tipi"}});
    bool loading_ = false;

    void define() override {
        Caption = "Özet Tablo";
        WindowSize = {1280, 700};
        tmpPanel.Open();
        tmpPanel.Append();
        layout({
            Split{
                Rows{Group{"Görünümler",
                           Choice{"PIVOTNAME", "Görünümler"}.on(tmpPanel).onChange([this] { layoutChosen(); }),
                           Buttons{Button{"btnKaydet", "Görünümü Kaydet", [this] { saveLayout(false); }}.icon("save"),
                                   Button{"btnFarkliKaydet", "Görünümü Farklı Kaydet", [this] { saveLayout(true); }}},
                           Buttons{
                               Button{"btnSil", "Kayıt Sil", [this] { deleteLayout(); }}.icon("delete"),
                               Button{"btnKullanicilaraKopyala", "Kullanıcılara Kopyala", [this] { copyToUsers(); }}}},
                     Group{"Toplamlar", Choice{"TOTALFIELD", "Toplam Alanı"}.on(tmpPanel),
                           Choice{"TOTALTYPE", "Toplam Tipi"}.on(tmpPanel).items(summaryChoices()),
                           Buttons{Button{"btnToplamEkle", "Toplam Ekle", [this] { addTotal(); }},
                                   Button{"btnToplamSil", "Toplam Sil", [this] { removeTotal(); }}}},
                     Group{"Gruplama", Choice{"GROUPFIELD", "Grup Alanı"}.on(tmpPanel),
                           Choice{"GROUPTYPE", "Gruplama Tipi"}.on(tmpPanel).items(groupingChoices()).onChange([this] {
                               groupingChosen();
                           })},
                     Stretch{}}
                    .weight(1),
                Rows{pivot}.weight(4)},
            Buttons{Stretch{}, CancelButton{"Kapat"}.named("btnKapat")},
        });
    }

    /// The fields of the data, hidden until a layout places them.
    void GridYukle() {
        const Override filling(loading_, true);
        std::vector<PivotField> fields;
        ChoiceItems captions;
        for (Field* field : source_->Fields()) {
            fields.push_back({.FieldName = field->FieldName(), .Caption = field->DisplayLabel, .Visible = false});
            captions.push_back({field->FieldName(), field->DisplayLabel});
        }
        const QString chosen = tmpPanel["PIVOTNAME"].AsString();
        const TupQuery saved(R"(SELECT * FROM GLBPIVOTDISP WHERE (USERID = :USERID OR USERID = -778)
                                AND TABLENAME = :TABLENAME AND QRYNAME = :QRYNAME AND PIVOTNAME = :PIVOTNAME)",
                             session().UserId, TableName, QryName, chosen);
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
                // A sum is what a data field shows anyway, so it is stored as 0 and nothing is restored.
                if (row["SUMMERYTYPE"].AsInteger() > 0)
                    field.Summary = static_cast<PivotSummary>(std::clamp(row["SUMMERYTYPE"].AsInteger(), 1, 4));
            }
        }
        pivot.load(*source_, fields);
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

    void layoutChosen() {
        if (!loading_)
            GridYukle();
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
        const Override filling(loading_, true);
        tmpPanel.Edit();
        tmpPanel["PIVOTNAME"] = name;
    }

    void writeLayout(int user, const QString& name, bool withTotals) {
        std::vector<Values> rows;
        for (const PivotField& field : pivot.fields()) {
            Value summary;
            if (withTotals && field.Area == PivotArea::Data)
                summary = int(field.Summary);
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
        const Override filling(loading_, true);
        tmpPanel.Edit();
        tmpPanel["PIVOTNAME"].Clear();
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

    /// The chosen field becomes a data field of the chosen kind.
    void changeField(const QString& name, const std::function<void(PivotField&)>& change) {
        if (name.isEmpty())
            return;
        std::vector<PivotField> fields = pivot.fields();
        for (PivotField& field : fields) {
            if (sameName(field.FieldName, name))
                change(field);
        }
        pivot.setFields(fields);
    }

    void addTotal() {
        if (tmpPanel["TOTALTYPE"].IsNull())
            return;
        const auto kind = static_cast<PivotSummary>(tmpPanel["TOTALTYPE"].AsInteger());
        changeField(tmpPanel["TOTALFIELD"].AsString(), [kind](PivotField& field) {
            field.Area = PivotArea::Data;
            field.Visible = true;
            field.Summary = kind;
        });
    }

    void removeTotal() {
        const auto kind = static_cast<PivotSummary>(tmpPanel["TOTALTYPE"].AsInteger());
        changeField(tmpPanel["TOTALFIELD"].AsString(), [kind](PivotField& field) {
            if (field.Summary == kind)
                field.Summary = PivotSummary::Sum;
        });
    }

    void groupingChosen() {
        if (loading_)
            return;
        const int interval = tmpPanel["GROUPTYPE"].AsInteger();
        changeField(tmpPanel["GROUPFIELD"].AsString(),
                    [interval](PivotField& field) { field.GroupInterval = interval; });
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
