#include "forms/library/slip_import.h"

#include "core/data/conditions.h"
#include "core/numbers/dates.h"
#include "core/session/connection.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextStream>

namespace kavrel {
namespace {

enum BreakForm { Delimited = 0, FixedWidth = 1 };

struct SlipField {
    QString name, condition;
    int number = 0, start = 0, stop = 0;
};

struct SlipDefinition {
    QString table, lineTable, separator;
    int skippedRows = 0, breakForm = Delimited;
    std::vector<SlipField> fields;
};

/// The item tables that a reading takes its fields from: "B" the header's, "D" the lines', one file both.
QStringList itemTablesOf(bool separate, const QString& part) {
    if (!separate)
        return {"OUTINFOITEM", "OUTINFOITEMII"};
    return {part == "D" ? "OUTINFOITEMII" : "OUTINFOITEM"};
}

SlipDefinition readDefinition(int id, const QStringList& itemTables) {
    QStringList selects;
    for (const QString& items : itemTables)
        selects << "SELECT B.ITEMNO, A.TABLENAME, A.DETAYTABLENAME, B.FIELDNAME, A.NOREADROW, A.BREAKFORM, "
                   "A.BREAKCHAR, B.START, B.STOP, B.CONDITION FROM OUTINFO A, " +
                       items + " B WHERE A.COMPANYID = B.COMPANYID AND A.OUTINFOID = B.OUTINFOID AND " +
                       AliasCompanyCond("A") + " AND A.OUTINFOID = :ID";
    SlipDefinition definition;
    for (DataSet& row : TupQuery(selects.join(" UNION ALL ") + " ORDER BY 1", id)) {
        definition.table = row["TABLENAME"].AsString().trimmed();
        definition.lineTable = row["DETAYTABLENAME"].AsString().trimmed();
        definition.skippedRows = row["NOREADROW"].AsInteger();
        definition.breakForm = row["BREAKFORM"].AsInteger();
        definition.separator = row["BREAKCHAR"].AsString();
        definition.fields.push_back({row["FIELDNAME"].AsString().trimmed().toUpper(), row["CONDITION"].AsString(),
                                     row["ITEMNO"].AsInteger(), row["START"].AsInteger(), row["STOP"].AsInteger()});
    }
    return definition;
}

bool isTableName(const QString& name) {
    static const QRegularExpression pattern("^[A-Za-z_][A-Za-z0-9_]*$");
    return pattern.match(name).hasMatch();
}

/// The structure of what is read: the definition's columns of the views; empty when the server refuses them.
std::unique_ptr<TupQuery> structureOf(const SlipDefinition& definition, bool separate, const QString& part) {
    QStringList views;
    if (!separate || part != "D")
        views << definition.table;
    if (!separate || part == "D")
        views << definition.lineTable;
    for (QString& view : views) {
        if (!isTableName(view))
            return nullptr;
        view = "VE_" + view;
    }
    const QString from = " FROM " + views.join(u',') + " WHERE 0 = 1";
    try {
        TupQuery all("SELECT *" + from);
        QStringList names;
        for (const SlipField& field : definition.fields)
            if (all.has(field.name) && !names.contains(field.name))
                names << field.name;
        if (names.isEmpty())
            return nullptr;
        return std::make_unique<TupQuery>("SELECT " + names.join(u',') + from);
    } catch (const SqlError&) {
        return nullptr;
    }
}

/// A condition's pairs "file value=stored value", up to 100 and up to the first empty one; none without a ";".
QHash<QString, QString> pairsOf(const QString& condition) {
    QHash<QString, QString> pairs;
    if (!condition.contains(u';'))
        return pairs;
    const QStringList items = condition.split(u';');
    for (int i = 0; i < items.size() && i < 100 && !items[i].isEmpty(); ++i) {
        const qsizetype equals = items[i].indexOf(u'=');
        pairs.insert(equals < 0 ? items[i] : items[i].left(equals), equals < 0 ? QString() : items[i].mid(equals + 1));
    }
    return pairs;
}

void assign(Field& field, const QString& value, const SlipField& definition, bool delimited) {
    try {
        if (!delimited)
            field = field.parse(value);
        else if (field.isDate())
            field = value.trimmed().isEmpty()
                        ? Value()
                        : Value(QDateTime(ParseDateByMask(value, definition.condition), QTime(0, 0)));
        else {
            // The value that a condition gives is a number of the file too, written with a point before its decimals.
            QString text = definition.condition.isEmpty() ? value : pairsOf(definition.condition).value(value);
            if (const qsizetype point = text.indexOf(u'.'); field.isFraction() && point >= 0)
                text[point] = u',';
            field = field.parse(text);
        }
    } catch (const std::exception&) {
        field.Clear();
    }
}

} // namespace

QString ExtractDelimitedItem(const QString& text, QChar separator, int n) {
    const QStringList items = text.split(separator);
    return n >= 1 && n <= items.size() ? items[n - 1] : text;
}

void ImportDataScreenFis(int Id, DataSet& tmpDisVeri, const QString& DosyaYolu, bool ViewTable, bool AyriDosya,
                         const QString& BD) {
    (void)ViewTable;
    const SlipDefinition definition = readDefinition(Id, itemTablesOf(AyriDosya, BD));
    if (definition.fields.empty())
        return;
    const auto structure = structureOf(definition, AyriDosya, BD);
    if (!structure)
        return;
    tmpDisVeri.Close();
    tmpDisVeri.clearFields();
    tmpDisVeri.copyFieldsFrom(*structure);
    tmpDisVeri.Open();
    tmpDisVeri.DisableControls();
    const auto enable = qScopeGuard([&] { tmpDisVeri.EnableControls(); });

    QFile file(DosyaYolu);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error("'" + DosyaYolu + "' okunamadı: " + file.errorString());
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    const QChar separator = definition.separator.isEmpty() ? QChar() : definition.separator.front();
    for (int counted = 1; !stream.atEnd(); ++counted) {
        const QString line = stream.readLine();
        if (line.isEmpty() || counted <= definition.skippedRows)
            continue;
        tmpDisVeri.Append();
        for (const SlipField& field : definition.fields) {
            Field* into = tmpDisVeri.FindField(field.name);
            if (!into)
                continue;
            if (definition.breakForm == FixedWidth)
                assign(*into, line.mid(std::max(field.start - 1, 0), std::max(field.stop, 0)), field, false);
            else if (definition.breakForm == Delimited)
                assign(*into, ExtractDelimitedItem(line, separator, field.number), field, true);
        }
        tmpDisVeri.Post();
    }
}

} // namespace kavrel
