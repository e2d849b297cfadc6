#include "documents/imports/text_documents.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/documents/root_record.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/totals/document_totals.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "posting/engine/posting_engine.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int Approved = 2;

/// Columns that the document draws itself, whatever the file says.
const QStringList ownColumns{"COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO"};

bool isName(const QString& name) {
    static const QRegularExpression pattern("^[A-Za-z_][A-Za-z0-9_]*$");
    return pattern.match(name).hasMatch();
}

bool hasColumns(const QString& table, const QStringList& wanted) {
    const auto info = db().tableInfo(table);
    if (!info)
        return false;
    QStringList names;
    for (const auto& column : info->columns)
        names << column.name.toUpper();
    return std::all_of(wanted.begin(), wanted.end(), [&](const QString& name) { return names.contains(name); });
}

/// The id that a code column brings along, by the lookup of its id column: ACTNO finds ACTID in the company's
/// accounts. A column without such a lookup is no code.
class CodeLookup {
public:
    struct Found {
        QString idColumn;
        Value id;
    };

    /// Nothing when `column` is no code column; a null id when the code is unknown.
    std::optional<Found> find(const QString& column, const Value& code) {
        if (column.size() < 3)
            return std::nullopt;
        const QString idColumn = column.chopped(2) + "ID";
        const Statement& lookup = statementOf(idColumn, column);
        if (lookup.text.isEmpty())
            return std::nullopt;
        Values parameters = lookup.parameters;
        parameters.push_back(code);
        TupQuery found;
        found.sql(lookup.text).openWith(parameters);
        return Found{idColumn, found.IsEmpty() ? Value() : found.Fields().front()->value()};
    }

private:
    struct Statement {
        QString text;
        Values parameters;
    };

    const Statement& statementOf(const QString& idColumn, const QString& codeColumn) {
        if (auto known = statements.find(codeColumn); known != statements.end())
            return known->second;
        Statement statement;
        TupQuery combo("SELECT TABLENAME, COMPANYSELECT, PERIODSELECT FROM COMBO WHERE COMBONAME = :NAME", idColumn);
        // Looked up in the lookup's stored table, and only by columns that it has.
        QString table = combo["TABLENAME"].AsString().trimmed();
        if (table.startsWith("VE_", Qt::CaseInsensitive))
            table = table.mid(3);
        if (!combo.IsEmpty() && isName(table) && hasColumns(table, {idColumn, codeColumn})) {
            statement.text = "SELECT " + idColumn + " FROM " + table + " WHERE 1 = 1";
            if (combo["COMPANYSELECT"].AsString() == "E")
                statement.text += " AND COMPANYID = :CI", statement.parameters.push_back(session().CompanyId);
            if (combo["PERIODSELECT"].AsString() == "E")
                statement.text += " AND CPERIODID = :CPI", statement.parameters.push_back(session().CPeriodId);
            statement.text += " AND " + codeColumn + " = :CODE";
        }
        return statements.emplace(codeColumn, statement).first->second;
    }

    std::map<QString, Statement> statements;
};

bool hasReceiptIds(const ImportedDocuments& documents) {
    return documents.headers->has("RECEIPTID") && documents.lines->has("RECEIPTID");
}

/// Whether a line row belongs to the document of a header row.
bool belongs(const ImportedDocuments& documents, const Value& headerId, const Value& lineId) {
    return !hasReceiptIds(documents) || headerId.toString() == lineId.toString();
}

void listUnknownCodes(DataSet& rows, const QString& label, CodeLookup& codes, QStringList& problems) {
    int number = 0;
    rows.forEach([&] {
        ++number;
        for (Field* field : rows.Fields()) {
            const QString name = field->FieldName().toUpper();
            if (!name.endsWith("NO") || field->AsString().trimmed().isEmpty() || ownColumns.contains(name))
                continue;
            if (const auto found = codes.find(name, field->value()); found && found->id.isNull())
                problems << QString("%1 %2: %3 '%4' bulunamadı.").arg(label).arg(number).arg(name, field->AsString());
        }
    });
}

/// Copies the columns of a read row into a new row of the document, codes turned into their ids.
void copyRow(DataSet& from, DataSet& into, CodeLookup& codes) {
    for (Field* field : from.Fields()) {
        const QString name = field->FieldName().toUpper();
        if (ownColumns.contains(name) || field->IsNull())
            continue;
        if (Field* column = into.FindField(name))
            *column = field->value();
        if (const auto found = name.endsWith("NO") ? codes.find(name, field->value()) : std::nullopt; found)
            if (Field* id = into.FindField(found->idColumn))
                *id = found->id;
    }
}

double number(DataSet& row, const char* column) { return row.has(column) ? row[column].AsFloat() : 0; }

/// The quantity, price or total that the line leaves out, from the other two.
void completeAmounts(DataSet& line) {
    if (!line.has("TOTAL") || !line.has("PRICE") || !line.has("QUANTITY"))
        return;
    const double total = number(line, "TOTAL"), price = number(line, "PRICE"), quantity = number(line, "QUANTITY");
    if (total != 0 && price != 0 && quantity == 0)
        line["QUANTITY"] = total / price;
    else if (total != 0 && price == 0) {
        if (quantity == 0)
            throw Error("Miktarı sıfır olan satırın fiyatı tutarından bulunamaz.");
        line["PRICE"] = total / quantity;
    } else if (total == 0)
        line["TOTAL"] = price * quantity;
}

class DocumentWriter {
public:
    explicit DocumentWriter(const ImportedDocuments& documents) : documents(documents) {}

    void write() {
        int headerRow = 0;
        QSet<QString> written;
        DataSet& headers = *documents.headers;
        headers.forEach([&] {
            ++headerRow;
            const QString id = headers.has("RECEIPTID") ? headers["RECEIPTID"].AsString() : QString();
            if (documents.oneFile && written.contains(id))
                return;
            written.insert(id);
            writeDocument(headerRow);
        });
    }

private:
    void writeDocument(int headerRow) {
        DataSet& data = *documents.headers;
        const QDateTime today(ServerDate(), QTime(0, 0));
        TupQuery header("SELECT * FROM " + documents.headerTable + " WHERE 0 = 1");
        header.Append();
        header["STATUS"] = Approved;
        header["CURRCODE"] = session().SystemDoviz;
        header["CURRDATE"] = today;
        header["CURREXC"] = 1;
        header["DUEDATE"] = today;
        header["TRANSTYPE"] = documents.kind;
        copyRow(data, header, codes);
        if (Field* date = header.FindField("TRANSDATE"); date && date->IsNull())
            *date = today;
        if (header["RECEIPTNO"].AsString().trimmed().isEmpty())
            header["RECEIPTNO"] = KartNoDuzenle("RECEIPTNO_" + QString::number(documents.kind));
        const int id = GetMaxId(documents.headerTable, "RECEIPTID");
        header["RECEIPTID"] = id;
        DNTableBeforePostEvent(header);
        header.Post();

        TupQuery lines("SELECT * FROM " + documents.lineTable + " WHERE " + CompanyPeriodCond() +
                           " AND RECEIPTID = :RECEIPTID",
                       id);
        const Value dataId = data.has("RECEIPTID") ? data["RECEIPTID"].value() : Value(0);
        DataSet& lineData = *documents.lines;
        int lineRow = 0;
        lineData.forEach([&] {
            ++lineRow;
            if (belongs(documents, dataId, lineData.has("RECEIPTID") ? lineData["RECEIPTID"].value() : Value(0)))
                writeLine(header, lines, lineRow);
        });

        TRootRecord root = describe(header, lines, id);
        header.Edit();
        ToplamlariHesapla(header, lines);
        header.Post();
        if (header["STATUS"].AsInteger() == Approved)
            postDocument(root);
        (void)headerRow;
    }

    void writeLine(TupQuery& header, TupQuery& lines, int lineRow) {
        lines.Append();
        copyRow(*documents.lines, lines, codes);
        lines["RECEIPTID"] = header["RECEIPTID"].value();
        if (Field* item = lines.FindField("ITEMNO"))
            *item = lineRow;
        for (const char* column : {"CURRCODE", "CURRDATE", "CURREXC"})
            if (Field* field = lines.FindField(column); field && field->IsNull() && header.has(column))
                *field = header[column].value();
        completeAmounts(lines);
        if (Field* vat = lines.FindField("VATINOUT"); vat && vat->IsNull())
            *vat = false;
        DNTableBeforePostEvent(lines);
        lines.Post();
    }

    TRootRecord describe(TupQuery& header, TupQuery& lines, int id) {
        TupQuery& kind = IslemlerQuery(documents.kind);
        const auto flag = [&](const char* column) { return !kind.IsEmpty() && kind[column].AsBoolean(); };
        return {.Root = documents.kind,
                .BaslikCard = kind.IsEmpty() ? QString() : kind["BASLIKCARD"].AsString(),
                .DetayCard = kind.IsEmpty() ? QString() : kind["DETAYCARD"].AsString(),
                .IslemDoviz = flag("ISLEMDOVIZ"),
                .IslemDetayDoviz = flag("DETAYDOVIZ"),
                .DetayBos = flag("DETAYBOS"),
                .Girismi = flag("GIRISMI"),
                .RootId = id,
                .RootNo = header["RECEIPTNO"].AsString(),
                .TransDate = header["TRANSDATE"].AsDateTime(),
                .TransType = header["TRANSTYPE"].AsInteger(),
                .TableMaster = &header,
                .TableDetail = &lines,
                .SystemCurrCode = session().SystemDoviz,
                .ACTCHECK = true};
    }

    const ImportedDocuments& documents;
    CodeLookup codes;
};

} // namespace

QStringList problemsOf(const ImportedDocuments& documents) {
    QStringList problems;
    if (!isName(documents.headerTable) || !isName(documents.lineTable) || !db().tableInfo(documents.headerTable) ||
        !db().tableInfo(documents.lineTable))
        return {"Tanımın başlık ya da detay dosyası bulunamadı."};
    DataSet& headers = *documents.headers;
    DataSet& lines = *documents.lines;
    if (!hasReceiptIds(documents) && headers.rowCount() > 1 && lines.rowCount() > 0)
        problems << "Başlık ve satır verilerinde RECEIPTID alanı yok: satırlar fişlerine ayrılamaz.";
    else if (hasReceiptIds(documents)) {
        QSet<QString> ids;
        headers.forEach([&] { ids.insert(headers["RECEIPTID"].AsString()); });
        int number = 0;
        lines.forEach([&] {
            ++number;
            if (!ids.contains(lines["RECEIPTID"].AsString()))
                problems << QString("Satır %1: RECEIPTID '%2' olan başlık yok.")
                                .arg(number)
                                .arg(lines["RECEIPTID"].AsString());
        });
    }
    CodeLookup codes;
    listUnknownCodes(headers, "Başlık", codes, problems);
    listUnknownCodes(lines, "Satır", codes, problems);
    return problems;
}

void ImportDataDorvFis(const ImportedDocuments& documents) {
    if (const QStringList problems = problemsOf(documents); !problems.isEmpty())
        throw Error("Veriler sisteme gönderilmedi:\n" + problems.join(u'\n'));
    DocumentWriter(documents).write();
}

} // namespace kavrel
