// The designer of the tables that user analyses keep their data in.
#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/messages/titled_questions.h"
#include "core/screens/abort.h"
#include "core/screens/rights.h"
#include "custom/tables/user_table_design.h"
#include "forms/base/root_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

using usertables::ColumnDefinition;

ChoiceItems columnTypes(bool parameters) {
    return {{parameters ? "VARCHAR" : "NVARCHAR", "Karakter"},
            {"INT", "Sayı"},
            {"FLOAT", "Uzun Sayı"},
            {"SMALLDATETIME", "Tarih"},
            {"BIT", "Evet/Hayır"},
            {"SMALLINT", "Kısa Sayı"},
            {"TEXT", "Not"}};
}

std::vector<FieldDef> columnFields(bool withFormula) {
    std::vector<FieldDef> fields{{"FIELDNAME", ftWideString, 50, "Alan Adı"},
                                 {"FIELDTYPE", ftWideString, 30, "Alan Tipi"},
                                 {"FIELDSIZE", ftInteger, 0, "Uzunluk"},
                                 {"DISPLAYLABEL", ftWideString, 50, "Etiket"},
                                 {"OLDFIELDNAME", ftWideString, 50}};
    if (withFormula) {
        fields.push_back({"FORMULA", ftMemo, 0, "Formül"});
        fields.push_back({"ITEMNO", ftInteger});
    }
    return fields;
}

class TfrmJeltUsrTableDesign final : public TfrmUpForm {
public:
    TupQuery& qryTables = add<TupQuery>("qryTables");
    TupDataSource& dsTables = add<TupDataSource>("dsTables", qryTables);
    TupMemoryData& tmpColumns = add<TupMemoryData>("tmpColumns").with(columnFields(true));
    TupMemoryData& tmpParams = add<TupMemoryData>("tmpParams").with(columnFields(false));

private:
    TupDataSource& dsColumns = add<TupDataSource>("dsColumns", tmpColumns);
    TupDataSource& dsParams = add<TupDataSource>("dsParams", tmpParams);
    int lastItemNo_ = 0;
    bool loading_ = false;

    void define() override {
        Caption = "Tablo";
        WindowSize = {1000, 600};
        qryTables.sql("SELECT * FROM JELTUTABLE ORDER BY DESCRIPTION").Open();
        tmpColumns.Open();
        tmpParams.Open();
        layout({
            Toolbar{Button{"btnYeni", "Yeni Kayıt", [this] { startNew(); }}.icon("new").shortcut("F2"),
                    Button{"btnDuzelt", "Kayıt Değişikliği", [this] { startEdit(); }}.icon("edit"),
                    Button{"btnSil", "Kayıt Sil", [this] { remove(); }}.icon("delete"),
                    Button{"btnKaydet", "Kaydet", [this] { save(); }}.icon("save"),
                    Button{"btnVazgec", "Vazgeç", [this] { cancel(); }}.icon("cancel"), Stretch{},
                    Button{"btnKapat", "Kapat", [this] { ModalResult = mrOk; }}.icon("close").cancels()},
            Split{
                Grid{dsTables, {{"DESCRIPTION", "Açıklama"}}}.readOnly().fitColumns().named("grdTables").weight(1),
                Pages{
                    Page{"Genel", Fields{Edit{"DESCRIPTION", "Açıklama"}.on(dsTables).width(40)},
                         Grid{dsColumns,
                              {Column{"FIELDNAME"}.width(20), Column{"FIELDTYPE"}.choice(columnTypes(false)),
                               Column{"FIELDSIZE"}.width(8), Column{"DISPLAYLABEL"}.width(20)}}
                             .named("grdColumns"),
                         Memo{"FORMULA", "Formül"}.on(dsColumns).height(4)},
                    Page{"Açılış Sorgusu", Memo{"DETAILSQL"}.on(dsTables)},
                    Page{"Parametreler",
                         Grid{dsParams,
                              {Column{"FIELDNAME"}.width(20), Column{"FIELDTYPE"}.choice(columnTypes(true)),
                               Column{"FIELDSIZE"}.width(8), Column{"DISPLAYLABEL"}.width(20)}}
                             .named("grdParams")},
                }
                    .weight(3),
            },
        });
        qryTables.AfterScroll += [this] {
            if (!qryTables.editing())
                load();
        };
        tmpColumns.OnNewRecord += [this](DataSet& row) {
            if (!loading_)
                row["ITEMNO"] = ++lastItemNo_;
        };
        dsTables.OnStateChange += [this] { setButtons(); };
        dsTables.AutoEdit = false;
        load();
        setButtons();
    }

    void setButtons() {
        const bool browsing = !qryTables.editing();
        for (const char* name : {"btnYeni", "btnDuzelt", "btnSil", "btnKapat"})
            get<Control>(name).Enabled = browsing;
        for (const char* name : {"btnKaydet", "btnVazgec"})
            get<Control>(name).Enabled = !browsing;
        dsColumns.AutoEdit = dsParams.AutoEdit = !browsing;
        for (const char* grid : {"grdColumns", "grdParams"})
            get<Control>(grid).Enabled = !browsing;
    }

    /// The working rows are copies of the stored columns of the table in the list.
    void load() {
        const Override filling(loading_, true);
        tmpColumns.EmptyTable();
        tmpParams.EmptyTable();
        const int id = qryTables.IsEmpty() ? -1 : qryTables["JELTUTABLEID"].AsInteger();
        const TupQuery columns("SELECT * FROM JELTUTABLEC WHERE JELTUTABLEID = :ID ORDER BY ITEMNO", id);
        for (const DataRow row : columns.rows())
            tmpColumns.append({{"FIELDNAME", row["FIELDNAME"].value()},
                               {"FIELDTYPE", row["FIELDTYPE"].value()},
                               {"FIELDSIZE", row["FIELDSIZE"].value()},
                               {"DISPLAYLABEL", row["DISPLAYLABEL"].value()},
                               {"FORMULA", row["FORMULA"].value()},
                               {"ITEMNO", row["ITEMNO"].value()},
                               {"OLDFIELDNAME", row["FIELDNAME"].value()}});
        const TupQuery parameters("SELECT * FROM JELTUTABLEP WHERE JELTUTABLEID = :ID", id);
        for (const DataRow row : parameters.rows())
            tmpParams.append({{"FIELDNAME", row["FIELDNAME"].value()},
                              {"FIELDTYPE", row["FIELDTYPE"].value()},
                              {"FIELDSIZE", row["FIELDSIZE"].value()},
                              {"DISPLAYLABEL", row["DISPLAYLABEL"].value()},
                              {"OLDFIELDNAME", row["FIELDNAME"].value()}});
        tmpColumns.First();
        tmpParams.First();
    }

    void rememberLastItem() {
        lastItemNo_ = 0;
        for (const DataRow row : tmpColumns.rows())
            lastItemNo_ = std::max(lastItemNo_, row["ITEMNO"].AsInteger());
    }

    void startNew() {
        qryTables.Append();
        load();
        rememberLastItem();
    }

    void startEdit() {
        if (qryTables.IsEmpty())
            return;
        qryTables.Edit();
        rememberLastItem();
    }

    void cancel() {
        qryTables.Cancel();
        load();
    }

    /// Every table has the column that ties its rows to an analysis.
    static void ensureAnalysisColumn(TupMemoryData& rows, const QStringList& stored) {
        if (rows.findRow("FIELDNAME", {usertables::analysisColumn}) >= 0)
            return;
        rows.Append();
        rows["FIELDNAME"] = usertables::analysisColumn;
        rows["FIELDTYPE"] = "INT";
        if (stored.contains(QString(usertables::analysisColumn), Qt::CaseInsensitive))
            rows["OLDFIELDNAME"] = usertables::analysisColumn;
        rows.Post();
    }

    static std::vector<ColumnDefinition> definitionsOf(const DataSet& rows) {
        std::vector<ColumnDefinition> columns;
        for (const DataRow row : rows.rows()) {
            columns.push_back({.name = row["FIELDNAME"].AsString().trimmed(),
                               .type = row["FIELDTYPE"].AsString(),
                               .size = row["FIELDSIZE"].AsInteger(),
                               .caption = row["DISPLAYLABEL"].AsString(),
                               .formula = rows.has("FORMULA") ? row["FORMULA"].AsString() : QString(),
                               .oldName = row["OLDFIELDNAME"].AsString()});
        }
        return columns;
    }

    QStringList storedColumns(const QString& table) {
        QStringList names;
        if (const auto info = db().tableInfo(table)) {
            for (const auto& column : info->columns)
                names << column.name;
        }
        return names;
    }

    void save() {
        if (!qryTables.editing())
            return;
        tmpColumns.CheckBrowseMode();
        tmpParams.CheckBrowseMode();
        const bool isNew = qryTables.State() == dsInsert;
        const QString table = isNew ? QString() : qryTables["TABLENAME"].AsString();
        ensureAnalysisColumn(tmpColumns, storedColumns(table));
        ensureAnalysisColumn(tmpParams, storedColumns(table + "P"));
        tmpColumns.filterBy(nullptr);
        try {
            inTransaction([&] {
                if (isNew) {
                    qryTables["JELTUTABLEID"] = GetMaxId("JELTUTABLE", "JELTUTABLEID");
                    qryTables["TABLENAME"] = usertables::tableNameOf(qryTables["JELTUTABLEID"].AsInteger());
                }
                const QString name = qryTables["TABLENAME"].AsString();
                const int id = qryTables["JELTUTABLEID"].AsInteger();
                const std::vector<ColumnDefinition> columns = definitionsOf(tmpColumns);
                const std::vector<ColumnDefinition> parameters = definitionsOf(tmpParams);
                usertables::rebuildTable(name, columns);
                usertables::rebuildTable(name + "P", parameters);
                db().execute("DELETE FROM JELTUTABLEC WHERE JELTUTABLEID = :ID", id);
                int itemNo = 0;
                for (const DataRow row : tmpColumns.rows()) {
                    if (row["FIELDNAME"].AsString().trimmed().isEmpty())
                        continue;
                    db().execute("INSERT INTO JELTUTABLEC (JELTUTABLEID, ITEMNO, FIELDNAME, FIELDTYPE, FIELDSIZE, "
                                 "DISPLAYLABEL, FORMULA) VALUES (:ID, :N, :F, :T, :S, :L, :FORMULA)",
                                 id, row["ITEMNO"].IsNull() ? ++itemNo : row["ITEMNO"].AsInteger(),
                                 row["FIELDNAME"].value(), row["FIELDTYPE"].value(), row["FIELDSIZE"].value(),
                                 row["DISPLAYLABEL"].value(), row["FORMULA"].value());
                }
                db().execute("DELETE FROM JELTUTABLEP WHERE JELTUTABLEID = :ID", id);
                for (const DataRow row : tmpParams.rows()) {
                    if (row["FIELDNAME"].AsString().trimmed().isEmpty())
                        continue;
                    db().execute(
                        "INSERT INTO JELTUTABLEP (JELTUTABLEID, FIELDNAME, FIELDTYPE, FIELDSIZE, DISPLAYLABEL) "
                        "VALUES (:ID, :F, :T, :S, :L)",
                        id, row["FIELDNAME"].value(), row["FIELDTYPE"].value(), row["FIELDSIZE"].value(),
                        row["DISPLAYLABEL"].value());
                }
                qryTables.Post();
            });
        } catch (const Error& error) {
            if (isNew) {
                qryTables["JELTUTABLEID"].Clear();
                qryTables["TABLENAME"].Clear();
            }
            MessageAbort(error.message());
        }
        MsgUyar(qryTables["DESCRIPTION"].AsString() + " İçin Tablo Oluşturma Tamamlandı..");
        load();
    }

    void remove() {
        if (qryTables.IsEmpty() || !MsgSorTitled("Tablo Silinecek Eminmisiniz?", "Tablo Sil"))
            return;
        if (qryTables.State() == dsInsert)
            return qryTables.Cancel();
        const QString name = qryTables["TABLENAME"].AsString();
        const int id = qryTables["JELTUTABLEID"].AsInteger();
        try {
            inTransaction([&] {
                for (const QString& table : {name, name + "P"}) {
                    if (!table.isEmpty() && DBObjectExists(table))
                        db().execute("DROP TABLE [" + checkedTableName(table) + "]");
                }
                db().execute("DELETE FROM JELTUTABLEC WHERE JELTUTABLEID = :ID", id);
                qryTables.Delete();
            });
        } catch (const Error& error) {
            MessageAbort(error.message());
        }
        load();
    }

    /// Only the names that this screen makes are dropped.
    static QString checkedTableName(const QString& table) {
        static const QRegularExpression made(R"(^USR_ANALIZ_\d+P?$)");
        if (!made.match(table).hasMatch())
            throw Error("Geçersiz tablo adı: " + table);
        return table;
    }
};

const RegisterForm<TfrmJeltUsrTableDesign> registration{"TfrmJeltUsrTableDesign"};

} // namespace
} // namespace kavrel
