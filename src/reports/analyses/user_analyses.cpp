// Analyses that fill a designed user table with the rows of the customer's own queries.
#include "reports/analyses/user_analyses.h"

#include "core/data/transactions.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/screen.h"

#include <functional>
#include <optional>

namespace kavrel {

namespace useranalysis {

Value parameterValue(const Value& value, FieldType type) {
    if (!value.isNull())
        return value;
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftBCD:
        return 0;
    default:
        return value;
    }
}

} // namespace useranalysis

namespace {

constexpr auto AnalysisColumn = "JeltANALIZID";

/// The tables of analyses are named by their designer; nothing else goes into a statement.
QString checkedTable(const QString& name) {
    static const QRegularExpression designed(R"(^USR_ANALIZ_\d+$)", QRegularExpression::CaseInsensitiveOption);
    if (!designed.match(name).hasMatch())
        throw Error("Analiz tablosu geçersiz: " + name);
    return name;
}

ChoiceItems designedTables() {
    ChoiceItems items;
    const TupQuery tables("SELECT JeltUTABLEID,DESCRIPTION FROM JeltUTABLE  ORDER BY DESCRIPTION");
    for (const DataRow row : tables.rows())
        items.push_back({row["JELTUTABLEID"].value(), row["DESCRIPTION"].AsString()});
    return items;
}

class TfrmJeltANALIZ final : public TfrmUpKartForm {
    TupQuery& qryParams = ownQuery("qryParams");
    TupDataSource& dsParams = add<TupDataSource>("dsParams", qryParams);
    TupQuery& qryResult = ownQuery("qryResult");
    int loadedTable_ = -1;
    Value loadedAnalysis_;
    int panels_ = 0;
    bool prepared_ = false;

    void define() override {
        Caption = "Genel Firma Durum Analizleri";
        master({.table = "JELTANALIZ", .key = "JELTANALIZID"});
        const ChoiceItems tables = designedTables();
        list({Column{"JELTANALIZNO", "No"}.width(14), Column{"JELTANALIZNAME", "Adı"}.width(30),
              Column{"JELTUTABLEID", "Liste Adı"}.choice(tables).width(30)});
        group("Analiz", Edit{"JELTANALIZNO", "No"}.required(), Edit{"JELTANALIZNAME", "Adı"}.required(),
              Edit{"GROUPCODE", "Grup Kodu"}, Choice{"JELTUTABLEID", "Liste"}.items(tables));
        page("Parametreler", Rows{}.named("pnlParametre"));
        page("Detay", Grid{qryResult}.named("grdResult").readOnly().navigator());
        toolbar(Button{"btnTasarla", "Tablo Tasarla", [this] { design(); }}.icon("edit"));
        toolbar(Button{"btnHesapla", "Hesapla", [this] { calculate(); }}.icon("run"));
        get<TupAdvGrid>("grdResult").view().AutoColumns = true;
        qryParams.BeforePost += [this](DataSet& row) { row[AnalysisColumn] = masterKey().value(); };
        qryMaster.AfterOpen += [this](DataSet&) { prepareDetail(); };
        qryMaster.AfterScroll += [this](DataSet&) { prepareDetail(); };
        qryMaster["JELTUTABLEID"].OnChange += [this](Field&) { prepareDetail(); };
    }

    void dsMasterStateChange() override {
        TfrmUpKartForm::dsMasterStateChange();
        // The table of an analysis is chosen once: its rows are kept in it.
        get<Control>("edtJELTUTABLEID").Enabled = qryMaster.State() == dsInsert;
    }

    int tableId() const { return qryMaster.Active() ? qryMaster["JELTUTABLEID"].AsInteger() : 0; }

    QString tableName() const {
        return db().scalar("SELECT TABLENAME FROM JELTUTABLE WHERE JELTUTABLEID = :ID", tableId()).toString();
    }

    /// Labels by the designer's columns, else by the captions of the suite.
    static void titleFields(DataSet& data, const QString& labels, int table, const QString& keyColumn) {
        for (Field* field : data.Fields()) {
            const QString label =
                db().scalar("SELECT DISPLAYLABEL FROM " + labels + " WHERE JELTUTABLEID = :ID AND FIELDNAME = :F",
                            table, field->FieldName())
                    .toString()
                    .trimmed();
            field->DisplayLabel = label.isEmpty() ? GetFieldTitle(field->FieldName()) : label;
            field->Visible = !sameName(field->FieldName(), AnalysisColumn) && !sameName(field->FieldName(), keyColumn);
        }
    }

    void prepareDetail() {
        if (!qryMaster.Active())
            return;
        const Value id = masterKey().IsNull() ? Value(-1) : masterKey().value();
        if (qryResult.Active() && loadedTable_ == tableId() && compareValues(loadedAnalysis_, id) == 0)
            return;
        loadedAnalysis_ = id;
        prepared_ = true;
        qryResult.Close();
        qryParams.Close();
        get<TupAdvGrid>("grdResult").view().ClearItems();
        loadedTable_ = tableId();
        Container& page = get<Container>("pnlParametre");
        // The editors belong to the form, not to their panel: they go first, so that the new ones keep the names.
        for (Control* old : std::vector<Control*>(page.controls())) {
            page.take(*old);
            if (auto* panel = dynamic_cast<Container*>(old)) {
                for (Control* editor : panel->descendants())
                    if (editor->Owner() == this)
                        destroy(*editor);
            }
            destroy(*old);
        }
        if (loadedTable_ <= 0)
            return;
        const QString table = checkedTable(tableName());
        qryParams.sql("SELECT * FROM " + table + "P WHERE JeltANALIZID=:JeltANALIZID");
        qryParams.ParamByName(AnalysisColumn) = id;
        qryParams.Open();
        titleFields(qryParams, "JELTUTABLEP", loadedTable_, table + "PID");
        placeParameterEditors(page);

        qryResult.sql("SELECT * FROM " + table + " WHERE JeltANALIZID=:JeltANALIZID");
        qryResult.ParamByName(AnalysisColumn) = id;
        qryResult.Open();
        titleFields(qryResult, "JELTUTABLEC", loadedTable_, table + "ID");
        get<TupAdvGrid>("grdResult").view().CreateAllItems();
    }

    void placeParameterEditors(Container& page) {
        Rows editors;
        editors.named(QString("pnlParametreAlanlari%1").arg(++panels_));
        for (Field* field : qryParams.Fields()) {
            if (!field->Visible)
                continue;
            const QString name = field->FieldName();
            switch (field->DataType) {
            case ftBoolean:
                editors.add(Check{name, field->DisplayLabel}.on(dsParams));
                break;
            case ftDate:
            case ftDateTime:
                editors.add(DateEdit{name, field->DisplayLabel}.on(dsParams));
                break;
            case ftSmallint:
            case ftInteger:
            case ftFloat:
            case ftBCD:
                editors.add(Number{name, field->DisplayLabel}.on(dsParams).width(16));
                break;
            default:
                editors.add(Edit{name, field->DisplayLabel}.on(dsParams).width(30));
            }
        }
        page.append(editors);
    }

    void qryMasterBeforeDelete() override {
        TfrmUpKartForm::qryMasterBeforeDelete();
        prepareDetail();
        if (loadedTable_ <= 0)
            return;
        const QString table = checkedTable(tableName());
        db().execute("DELETE FROM " + table + "P WHERE JeltANALIZID = :ID", masterKey().value());
        db().execute("DELETE FROM " + table + " WHERE JeltANALIZID = :ID", masterKey().value());
    }

    void design() {
        makeForm("TfrmJeltUsrTableDesign")->ShowModal();
        MsgUyar("Değişiklikler başarıyla kayıt edildi.", mtInformation);
        const ChoiceItems tables = designedTables();
        get<CustomEdit>("edtJELTUTABLEID").Properties.setItems(tables);
        dbgSorgulaTv.column("JELTUTABLEID").Properties.setItems(tables);
        qryResult.Close();
        loadedTable_ = -1;
        prepareDetail();
    }

    /// The value of a column of the row being computed, by its name; none for a name that the row lacks.
    using RowValue = std::function<std::optional<Value>(const QString&)>;

    /// A parameter takes the session's value, else that of the like-named field of the parameter row, else, for a
    /// formula, that of the row being computed.
    void fillParameters(TupQuery& query, const RowValue& row) {
        for (const QString& name : query.ParamNames()) {
            Value& value = query.ParamByName(name);
            if (sameName(name, "COMPANYID"))
                value = session().CompanyId;
            else if (sameName(name, "CPERIODID"))
                value = session().CPeriodId;
            else if (qryParams.Active() && qryParams.has(name))
                value = qryParams[name].value();
            else if (const std::optional<Value> own = row ? row(name) : std::nullopt)
                value = *own;
        }
    }

    void calculate() {
        if (qryMaster.State() == dsInsert)
            saveNewAnalysis();
        prepareDetail();
        if (loadedTable_ <= 0 || !qryResult.Active())
            return;
        if (!qryResult.IsEmpty() && !MsgSor("Kayıtlar Silinecektir. Devam etmek istediğinize Eminmisiniz?"))
            return;
        qryParams.CheckBrowseMode();
        if (qryParams.IsEmpty()) {
            qryParams.Append();
            qryParams.Post();
        }
        const QString detailSql =
            db().scalar("SELECT DETAILSQL FROM JELTUTABLE WHERE JELTUTABLEID = :ID", loadedTable_).toString();
        if (detailSql.trimmed().isEmpty())
            return;
        try {
            const BusyCursor busy;
            inTransaction([&] { computeRows(detailSql); });
        } catch (const Error& error) {
            MsgUyar(error.message(), mtWarning);
        }
        qryResult.Close();
        qryResult.Open();
        titleFields(qryResult, "JELTUTABLEC", loadedTable_, tableName() + "ID");
    }

    /// The parameters typed into a new analysis wait for its key.
    void saveNewAnalysis() {
        std::vector<std::pair<QString, Value>> typed;
        if (qryParams.Active() && qryParams.editing()) {
            for (Field* field : qryParams.Fields())
                typed.emplace_back(field->FieldName(), field->value());
            qryParams.Cancel();
        }
        btnKaydetClick();
        prepareDetail();
        if (typed.empty() || !qryParams.Active())
            return;
        qryParams.IsEmpty() ? qryParams.Append() : qryParams.Edit();
        for (const auto& [name, value] : typed) {
            if (!sameName(name, AnalysisColumn) && !qryParams[name].ReadOnly && !value.isNull())
                qryParams[name] = value;
        }
        qryParams.Post();
    }

    static qsizetype indexOfName(const QStringList& names, const QString& name) {
        for (qsizetype index = 0; index < names.size(); ++index) {
            if (sameName(names[index], name))
                return index;
        }
        return -1;
    }

    void computeRows(const QString& detailSql) {
        const QString table = checkedTable(tableName());
        TupQuery detail;
        detail.sql(detailSql);
        fillParameters(detail, {});
        detail.Open();

        db().execute("DELETE FROM " + table + " WHERE JeltANALIZID = :ID", masterKey().value());
        const auto info = db().tableInfo(table);
        QStringList columns;
        for (const auto& column : info->columns) {
            if (!sameName(column.name, table + "ID"))
                columns << column.name;
        }
        const TupQuery formulas("SELECT FIELDNAME, FORMULA FROM JELTUTABLEC WHERE JELTUTABLEID = :ID", loadedTable_);
        std::vector<std::pair<QString, QString>> formulaOf;
        for (const DataRow row : formulas.rows()) {
            if (!row["FORMULA"].AsString().trimmed().isEmpty())
                formulaOf.emplace_back(row["FIELDNAME"].AsString(), row["FORMULA"].AsString());
        }
        for (detail.First(); !detail.Eof(); detail.Next()) {
            Values values;
            for (const QString& column : columns) {
                if (sameName(column, AnalysisColumn))
                    values.push_back(masterKey().value());
                else
                    values.push_back(detail.has(column) ? detail[column].value() : Value());
            }
            // A formula sees the row as it is to be stored, with the columns that formulas before it computed.
            const RowValue stored = [&](const QString& name) -> std::optional<Value> {
                const auto position = indexOfName(columns, name);
                if (position < 0)
                    return std::nullopt;
                const Field* field = qryResult.FindField(columns[position]);
                return useranalysis::parameterValue(values[size_t(position)], field ? field->DataType : ftUnknown);
            };
            for (qsizetype position = 0; position < columns.size(); ++position) {
                const auto formula = std::ranges::find_if(
                    formulaOf, [&](const auto& each) { return sameName(each.first, columns[position]); });
                if (formula == formulaOf.end())
                    continue;
                TupQuery computed;
                computed.sql(formula->second);
                fillParameters(computed, stored);
                computed.Open();
                if (!computed.IsEmpty())
                    values[size_t(position)] = computed.Fields()[0]->value();
            }
            db().insertRows(table, columns, {values});
        }
    }
};

const RegisterForm<TfrmJeltANALIZ> registration{"TfrmJeltANALIZ"};

} // namespace
} // namespace kavrel
