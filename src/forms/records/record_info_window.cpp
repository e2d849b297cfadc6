#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/lists/grid_layouts.h"
#include "core/messages/captions.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_ports.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "forms/dialogs/sql_text_window.h"
#include "forms/pictures/picture_window.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

/// The query itself, or the one that a memory table was loaded from; null without one.
TupQuery* queryBehind(DataSet& data) {
    auto* query = dynamic_cast<TupQuery*>(&data);
    return query || !data.Owner() ? query : data.Owner()->find<TupQuery>("qry" + data.Name.mid(3));
}

QString statementWithValues(TupQuery& query) {
    QString text = query.SQL;
    for (const QString& name : query.ParamNames()) {
        const QRegularExpression use(":" + name + "\\b", QRegularExpression::CaseInsensitiveOption);
        text = text.split(use).join(QuoteStr(query.ParamByName(name).toString()));
    }
    return text;
}

/// Where the current row of a grid comes from, and who wrote it.
class TfrmCRMRECORDINFO final : public TfrmUpForm {
public:
    explicit TfrmCRMRECORDINFO(GridView& view) : view(view), data(*view.dataSet()) {}

private:
    GridView& view;
    DataSet& data;

    void define() override {
        Caption = "Kayıt Bilgisi";
        WindowSize = {700, 0};
        const bool isCard = screenOf<CardScreen>(view);
        const DataScreen* screen = screenOf<DataScreen>(view);
        const DataSet& record =
            isCard && sameName(view.Name, CardListView) ? view.form()->get<DataSet>("qryMaster") : data;
        const Field* key = isCard ? record.FindField(screen->MasterAutoIncName) : nullptr;

        TupQuery* query = queryBehind(data);
        const QString Sql = query ? statementWithValues(*query) : QString();
        const QString table = query ? GetTableNameFromSQL(Sql) : data.Name.mid(3).toUpper();
        const QString shortName = query ? GetTableShortName(table) : QString();
        layout({
            Columns{stamp("Oluşturulma Bilgileri", record, "INSERT", "EDTINSERTDATE"),
                    stamp("Güncelleme Bilgileri", record, "EDIT", "EDTUPDATEDATE")},
            Group{
                "Veri Kaynağı",
                Columns{Fields{fact("EDTTABLENAME", "Tablo", table),
                               fact("EDTVIEWNAME", "Görünüm", shortName.isEmpty() ? shortName : "VT_" + shortName),
                               fact("EDTDETAYTABLENAME", "Detay Tablo", isCard ? screen->DetailTblName : QString())},
                        Fields{fact("edtSPID", "SPID", session().SessionSpid),
                               fact("edtTag", "Ekran Id", QString::number(formCodeOf(data))),
                               fact("edtSirket", "Şirket / Dönem",
                                    session().CompanyIdText() + " / " + session().PeriodIdText()),
                               fact("edtRefNo", key ? GetFieldTitle(key->DisplayLabel) : "", key ? key->AsString() : "")
                                   .hidden(!key)}}},
            Buttons{
                Button{"btnSqlGoster", "SQL Cümlesi", [Sql] { showSqlText(Sql); }}.icon("database").disabled(!query),
                CancelButton{"Kapat"}},
        });
    }

    EditItem fact(const QString& name, const QString& caption, const QString& text) {
        return Edit{add<TupTextEdit>(name), caption}.value(text).readOnly();
    }

    Item stamp(const QString& caption, const DataSet& record, const QString& prefix, const QString& dateEdit) {
        const Field* date = record.FindField(prefix + "DATE");
        const Value user = db().scalar("SELECT USERNAME FROM AUTUSERS WHERE USERID = :USERID",
                                       FieldValueOrDefault(record, prefix + "USERID", Null));
        return Group{caption, fact(dateEdit, "Tarih", date ? date->AsString() : QString()),
                     fact("EDT" + prefix + "USERNAME", "Kullanıcı", user.toString())};
    }
};

class Windows final : public RecordWindows {
    void ShowRecordInfo(GridView& view) override {
        const Override noCode(dispatcher().OnExecuteFormTag, 0);
        if (view.dataSet())
            makeForm<TfrmCRMRECORDINFO>(nullptr, view)->ShowModal();
    }

    void ShowPictureZoom(DataSet& data, const QString& fieldName) override { kavrel::ShowPictureZoom(data, fieldName); }
};

[[maybe_unused]] const auto& connected = recordWindows.connect<Windows>();

} // namespace
} // namespace kavrel
