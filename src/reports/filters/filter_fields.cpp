#include "reports/filters/filter_fields.h"

#include "core/data/transactions.h"
#include "core/messages/captions.h"
#include "forms/base/root_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// By their own names and by their short names, which the reporting views use.
const QStringList& DefaultFilterFieldList() {
    static const QStringList names = [] {
        QStringList own = {"TRANSDATE", "TARIH",     "DEPOTNAME", "RECEIPTNO", "DOCUMENTNO",
                           "DUEDATE",   "GROUPCODE", "SPECCODE1", "SPECCODE2", "LASTPOSITIONNAME"};
        for (const QString card : {"ACT", "STOCK", "BANK", "CASH", "EXPREV", "WORKER", "CS"})
            own << card + "NO" << card + "NAME";
        for (const QString& name : QStringList(own))
            own << GetColumnShortName(name);
        return own;
    }();
    return names;
}

QString withoutViewPrefix(const QString& column) { return column.mid(column.indexOf('_') + 1); }

/// A view's column names its table before the first "_"; a table's column is captioned after its title.
QString FilterFieldCaption(const QString& table, const QString& field) {
    if (field.contains('_'))
        return GetFieldTitle(withoutViewPrefix(field)) + " - [" + field.section('_', 0, 0) + ']';
    const QString title = GetFieldTitle(field);
    return title.left(1).toUpper() + QLocale(QLocale::Turkish).toLower(title.mid(1)) + " - [" + table + ']';
}

QString tableTitle(const QString& table) { return GetTableCaption(table).isEmpty() ? table : GetTableCaption(table); }

struct Candidate {
    FilterField field;
    bool offered;
};

std::vector<Candidate> candidates(const std::vector<QueryTable>& tables) {
    std::vector<Candidate> all;
    bool anyChosen = false;
    for (const QueryTable& table : tables) {
        const TupQuery columns("SELECT * FROM " + table.name + " WHERE 0 = 1");
        TupQuery chosen("SELECT FIELDNAME, CAPTION FROM REPORTSFLTFIELD WHERE TABLENAME = :TABLENAME", table.name);
        anyChosen |= !chosen.IsEmpty();
        for (const Field* column : columns.Fields()) {
            const bool isChosen = chosen.Locate("FIELDNAME", column->FieldName());
            QString caption = isChosen ? chosen["CAPTION"].AsString() : "";
            if (caption.isEmpty())
                caption = FilterFieldCaption(table.name, column->FieldName());
            if (column->DataType != ftBlob)
                all.push_back(
                    {{table.qualifier + '.' + column->FieldName(), caption, column->DataType, table.name}, isChosen});
        }
    }
    for (Candidate& candidate : all) {
        if (!anyChosen)
            candidate.offered =
                DefaultFilterFieldList().contains(withoutViewPrefix(candidate.field.name.section('.', 1)));
    }
    return all;
}

class TfrmReportFilterField final : public TfrmUpForm {
public:
    void AlanlariOlustur(const std::vector<QueryTable>& tables) {
        for (const auto& [field, offered] : candidates(tables)) {
            tmpAlanlar.append({{"TABLENAME", field.table},
                               {"DOSYAADI", tableTitle(field.table)},
                               {"FIELDNAME", field.name.section('.', 1)},
                               {"CAPTION", field.caption},
                               {"SHOW", offered}});
        }
        tmpAlanlar.First();
    }

private:
    TupMemoryData& tmpAlanlar =
        add<TupMemoryData>("tmpAlanlar", std::vector<FieldDef>{{"TABLENAME", ftWideString},
                                                               {"DOSYAADI", ftWideString, 0, "Dosya"},
                                                               {"FIELDNAME", ftWideString, 0, "Alan"},
                                                               {"CAPTION", ftWideString, 100, "Görünüm"},
                                                               {"SHOW", ftBoolean, 0, "Göster"}});
    TupDBCheckBox& cbTumu = add<TupDBCheckBox>("cbTumu");

    void define() override {
        Caption = "Rapor Filtre Alanları";
        WindowSize = {680, 560};
        layout({
            Grid{tmpAlanlar,
                 {Column{"DOSYAADI"}.grouped(), Column{"FIELDNAME"}.readOnly().width(24),
                  Column{"CAPTION"}.width(36).onChange([this] { tmpAlanlar["SHOW"] = true; }), "SHOW"}}
                .named("grdAlanlar")
                .fixedRows()
                .fitColumns()
                .withView([](GridView& view) { view.FullExpand(); }),
            Check{cbTumu, "Tümünü Seç"}.onChange([this] { showAll(); }),
            Buttons{OkButton{[this] { save(); }, "Kaydet"}, CancelButton{"Çıkış"}},
        });
    }

    void showAll() {
        tmpAlanlar.forEach([&] {
            tmpAlanlar.Edit();
            tmpAlanlar["SHOW"] = cbTumu.EditValue().toBool();
        });
    }

    void save() {
        inTransaction([&] {
            for (const DataSet& row : tmpAlanlar) {
                db().execute("DELETE REPORTSFLTFIELD WHERE TABLENAME = :TABLENAME AND FIELDNAME = :FIELDNAME",
                             row["TABLENAME"], row["FIELDNAME"]);
                if (row["SHOW"].AsBoolean()) {
                    db().execute(
                        "INSERT INTO REPORTSFLTFIELD (TABLENAME, FIELDNAME, CAPTION) VALUES (:TABLENAME, :FIELDNAME, :CAPTION)",
                        row["TABLENAME"], row["FIELDNAME"], row["CAPTION"]);
                }
            }
        });
    }
};

} // namespace

FilterFields FiltreAlanlarOlustur(const std::vector<QueryTable>& tables) {
    FilterFields fields;
    for (const Candidate& candidate : candidates(tables)) {
        if (candidate.offered)
            fields.push_back(candidate.field);
    }
    std::ranges::stable_sort(
        fields, [](const FilterField& a, const FilterField& b) { return compareText(a.caption, b.caption) < 0; });
    return fields;
}

void editFilterFields(const std::vector<QueryTable>& tables) {
    const auto editor = makeForm<TfrmReportFilterField>();
    editor->AlanlariOlustur(tables);
    editor->ShowModal();
}

} // namespace kavrel
