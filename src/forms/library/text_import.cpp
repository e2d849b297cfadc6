// Reads a text file into the lines of a screen by an import definition: one record a line, or, when the definition
// has merged fields, one record for each value of those fields.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/screen_roles.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/base/form_ports.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextStream>

namespace kavrel {
namespace {

enum BreakForm { Delimited = 0, FixedWidth = 1 };

struct ImportField {
    QString name;
    int start = 0, stop = 0;
    bool required = false, merged = false;
};

struct Definition {
    QString table;
    int skippedRows = 0;
    int breakForm = Delimited;
    QString delimiter;
    std::vector<ImportField> fields;
};

Definition readDefinition(int id) {
    Definition definition;
    for (DataSet& row : TupQuery("SELECT A.TABLENAME, B.FIELDNAME, A.NOREADROW, A.BREAKFORM, A.BREAKCHAR, B.START, "
                                 "B.STOP, B.KEYFIELD, B.MERGEDITEM FROM OUTINFO A INNER JOIN OUTINFOITEM B ON "
                                 "A.COMPANYID = B.COMPANYID AND A.OUTINFOID = B.OUTINFOID WHERE " +
                                     AliasCompanyCond("A") + " AND A.OUTINFOID = :ID ORDER BY B.ITEMNO",
                                 id)) {
        definition.table = row["TABLENAME"].AsString();
        definition.skippedRows = row["NOREADROW"].AsInteger();
        definition.breakForm = row["BREAKFORM"].AsInteger();
        definition.delimiter = row["BREAKCHAR"].AsString();
        definition.fields.push_back({row["FIELDNAME"].AsString().trimmed().toUpper(), row["START"].AsInteger(),
                                     row["STOP"].AsInteger(), row["KEYFIELD"].AsBoolean(),
                                     row["MERGEDITEM"].AsBoolean()});
    }
    return definition;
}

/// The id column that a card-number column brings along: STOCKNO brings STOCKID.
QString idFieldOf(const QString& field) {
    static const QStringList cardNumbers{"STOCKNO", "EXPREVNO", "ACCNO", "ACTNO", "BANKNO", "CASHNO"};
    return cardNumbers.contains(field) ? field.chopped(2) + "ID" : QString();
}

/// Splits a line into the values of the definition's fields; a value is null where the line leaves it out.
class LineReader {
public:
    explicit LineReader(const Definition& definition) : definition(definition) {}

    std::vector<std::optional<QString>> values(const QString& line) const {
        std::vector<std::optional<QString>> values(definition.fields.size());
        QString rest = line;
        for (size_t i = 0; i < definition.fields.size() && !rest.isEmpty(); ++i) {
            const ImportField& field = definition.fields[i];
            if (definition.breakForm == Delimited) {
                const int at = definition.delimiter.isEmpty() ? -1 : rest.indexOf(definition.delimiter);
                values[i] = (at < 0 ? rest.left(999) : rest.left(at)).trimmed();
                rest.remove(0, at < 0 ? 1000 : at + definition.delimiter.size());
            } else if (definition.breakForm == FixedWidth) {
                values[i] = line.mid(std::max(field.start - 1, 0), std::max(field.stop, 0)).trimmed();
            }
        }
        return values;
    }

private:
    const Definition& definition;
};

class Importer {
public:
    Importer(int id, DataSet& target, const QString& file, bool merged)
        : definition(readDefinition(id)), target(target), file(file), merged(merged),
          form(dynamic_cast<TfrmupDBForm*>(target.Owner())) {}

    void run() {
        if (definition.fields.empty() || !structureRead())
            return;
        QFile text(file);
        if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error(("'" + file + "' okunamadı: " + text.errorString()).toStdString());
        QStringList lines;
        QTextStream stream(&text);
        stream.setEncoding(QStringConverter::Utf8);
        for (int counted = 1; !stream.atEnd(); ++counted) {
            const QString line = stream.readLine();
            if (!line.trimmed().isEmpty() && counted > definition.skippedRows)
                lines << line;
        }
        merged ? mergeLines(lines) : insertLines(lines);
    }

private:
    /// The columns of the target table that the definition names; false when the server refuses them.
    bool structureRead() {
        // The table's name is typed on the definition: it names one of the company's tables, or nothing is read.
        static const QRegularExpression tableName("^[A-Za-z_][A-Za-z0-9_]*$");
        if (!tableName.match(definition.table).hasMatch() || !db().tableInfo(definition.table))
            return false;
        try {
            TupQuery columns("SELECT * FROM VE_" + definition.table + " WHERE 0 = 1");
            QStringList names;
            for (const ImportField& field : definition.fields) {
                if (!columns.has(field.name))
                    continue;
                names << field.name;
                if (const QString id = idFieldOf(field.name); !id.isEmpty() && columns.has(id))
                    names << id;
            }
            if (names.isEmpty())
                return false;
            TupQuery structure("SELECT " + names.join(u',') + " FROM VE_" + definition.table + " WHERE 0 = 1");
            if (target.Fields().empty()) {
                target.copyFieldsFrom(structure);
                for (const ImportField& field : definition.fields)
                    if (Field* made = target.FindField(field.name); made && field.required && !merged)
                        made->Required = true;
                target.Open();
            }
            return true;
        } catch (const SqlError&) {
            return false;
        }
    }

    void insertLines(const QStringList& lines) {
        const LineReader reader(definition);
        target.DisableControls();
        const bool header = form ? form->OnBaslikHesapla : false, summing = form ? form->DetaySatirToplama : false;
        if (form)
            form->OnBaslikHesapla = form->DetaySatirToplama = true;
        const auto restore = qScopeGuard([&] {
            if (form)
                form->OnBaslikHesapla = header, form->DetaySatirToplama = summing;
            target.EnableControls();
        });
        if (target.editing())
            target.Cancel();
        for (const QString& line : lines) {
            suffix.clear();
            target.Append();
            const auto values = reader.values(line);
            for (size_t i = 0; i < values.size(); ++i)
                if (values[i] && !values[i]->isEmpty())
                    put(definition.fields[i].name, *values[i]);
            target.Post();
        }
    }

    void mergeLines(const QStringList& lines) {
        const LineReader reader(definition);
        QStringList key;
        for (const ImportField& field : definition.fields)
            if (field.merged && target.has(field.name))
                key << field.name;
        if (target.editing())
            target.Cancel();
        for (const QString& line : lines) {
            suffix.clear();
            const auto values = reader.values(line);
            Values keyValues;
            for (const QString& name : key)
                for (size_t i = 0; i < values.size(); ++i)
                    if (definition.fields[i].name == name)
                        keyValues.push_back(target[name].converted(values[i].value_or(QString())));
            if (!key.isEmpty() && target.Locate(key.join(u';'), keyValues))
                target.Edit();
            else
                target.Append();
            for (size_t i = 0; i < values.size(); ++i)
                if (values[i] && target.has(definition.fields[i].name))
                    put(definition.fields[i].name, *values[i]);
            target.Post();
        }
    }

    /// Writes a value to its field; a value that the field refuses clears it.
    void assign(Field& field, const QString& value) {
        try {
            field = field.parse(value);
        } catch (const std::exception&) {
            field.Clear();
        }
    }

    void put(const QString& name, const QString& value) {
        const QString fieldName = name == "QUANTITY" ? "QUANTITY" + suffix : name;
        Field* field = target.FindField(fieldName);
        if (!field)
            return;
        assign(*field, value);
        if (name == "STOCKNO" || name == "STOCKNAME")
            findStock(name, value);
        else if (name == "BARCODE")
            suffixFrom(target.has("STOCKID") ? target["STOCKID"].AsInteger() : 0, value);
        if (name != "STOCKNO" && name != "STOCKNAME")
            lineChanged(*field);
    }

    void findStock(const QString& name, const QString& value) {
        // A delimited line names its stock by number, or by name in a column of names; a fixed-width or merged
        // line's column of either may hold the number or the name.
        const bool byEither = merged || definition.breakForm == FixedWidth;
        TupQuery stock("SELECT STOCKID, STOCKNO, STOCKNAME FROM STOCK WHERE " + CompanyCond() +
                           (byEither            ? " AND (STOCKNO = :V OR STOCKNAME = :V)"
                            : name == "STOCKNO" ? " AND STOCKNO = :V"
                                                : " AND STOCKNAME = :V"),
                       value);
        if (stock.IsEmpty()) {
            TupQuery barcode("SELECT STOCKID, UNITID FROM STOCKBARCODES WHERE " + CompanyCond() +
                                 " AND BARCODE = :V AND STOCKID IN (SELECT STOCKID FROM STOCK WHERE " + CompanyCond() +
                                 ")",
                             value);
            if (barcode.IsEmpty()) {
                if (Field* description = target.FindField("DESCRIPTION"))
                    *description = "'" + value + "' Nolu Tanımsız Ürün";
                else
                    MsgUyar("'" + value + " No Bulunamadı.", mtWarning);
                return;
            }
            stock.sql("SELECT STOCKID, STOCKNO, STOCKNAME FROM STOCK WHERE " + CompanyCond() + " AND STOCKID = :ID")
                .open(barcode["STOCKID"].AsInteger());
            suffixFrom(barcode["STOCKID"].AsInteger(), value);
        }
        for (const char* column : {"STOCKID", "STOCKNO", "STOCKNAME"})
            if (Field* field = target.FindField(column))
                *field = stock[column].value();
        if (Field* number = target.FindField("STOCKNO"))
            lineChanged(*number);
    }

    /// A barcode of one of the stock's further units sends the quantity to that unit's column.
    void suffixFrom(int stockId, const QString& barcode) {
        const int line = SqlSelectInt("SELECT U.ITEMNO FROM STOCKBARCODES B, STOCKUNITS U WHERE B.COMPANYID = "
                                      "U.COMPANYID AND B.STOCKID = U.STOCKID AND B.UNITID = U.UNITID AND B.COMPANYID "
                                      "= :CI AND B.STOCKID = :ID AND B.BARCODE = :B",
                                      {session().CompanyId, stockId, barcode});
        if (line > 0)
            suffix = QString::number(line + 1);
    }

    /// The owning document works the line out again, as after the user's own entry.
    void lineChanged(Field& field) {
        auto* slip = dynamic_cast<SlipScreen*>(target.Owner());
        if (!slip)
            return;
        const bool itemDocument = dynamic_cast<ItemDocumentScreen*>(target.Owner()) != nullptr;
        if ((itemDocument && field.FieldName().startsWith("QUANTITY")) ||
            (target.Name == "tmpDetail" && (!itemDocument || field.FieldName() != "STOCKNAME")))
            slip->TmpDetailSatirAlanDegisti(field);
    }

    const Definition definition;
    DataSet& target;
    const QString file;
    const bool merged;
    TfrmupDBForm* form;
    QString suffix;
};

class TextImport : public TextImporter {
public:
    void importFile(int definitionId, DataSet& target, const QString& file, bool merged) override {
        Importer(definitionId, target, file, merged).run();
    }
};

[[maybe_unused]] const auto& connected = textImporter.connect<TextImport>();

} // namespace
} // namespace kavrel
