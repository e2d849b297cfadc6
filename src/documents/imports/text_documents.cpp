#include "documents/imports/text_documents.h"

#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int Approved = 2;

/// Columns that the document draws itself, whatever the file says.
const QStringList ownColumns{"COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO"};

/// A text file's document, whatever its kind, is stored without moving anything where the file leaves it unapproved,
/// and otherwise moves its header's account.
const KindRulesRegistration textDocuments{{
    .posting = [](const DocumentDraft& draft) -> std::optional<PostingMode> {
        if (draft.origin != DraftOrigin::TextFile || draft.header["STATUS"].toInt() == Approved)
            return std::nullopt;
        return PostingMode::None;
    },
    .postsToAccount = [](const DocumentDraft& draft) -> std::optional<bool> {
        if (draft.origin != DraftOrigin::TextFile)
            return std::nullopt;
        return true;
    },
}};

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

/// The columns that a stored table has, in capitals.
QSet<QString> columnsOf(const QString& table) {
    QSet<QString> names;
    if (const auto info = db().tableInfo(table))
        for (const auto& column : info->columns)
            names.insert(column.name.toUpper());
    return names;
}

/// Copies the columns of a read row into a row of the document, codes turned into their ids. Who wrote the row and
/// when is the save's to stamp, whatever the file says.
Record copyRow(DataSet& from, CodeLookup& codes) {
    static const QStringList stamped{"INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"};
    Record into;
    for (Field* field : from.Fields()) {
        const QString name = field->FieldName().toUpper();
        if (ownColumns.contains(name) || stamped.contains(name) || field->IsNull())
            continue;
        into.set(name, field->value());
        if (const auto found = name.endsWith("NO") ? codes.find(name, field->value()) : std::nullopt; found)
            into.set(found->idColumn, found->id);
    }
    return into;
}

/// The quantity, price or total that the line leaves out, from the other two.
void completeAmounts(Record& line, const QSet<QString>& columns) {
    if (!columns.contains("TOTAL") || !columns.contains("PRICE") || !columns.contains("QUANTITY"))
        return;
    const double total = line["TOTAL"].toDouble(), price = line["PRICE"].toDouble(),
                 quantity = line["QUANTITY"].toDouble();
    if (total != 0 && price != 0 && quantity == 0)
        line.set("QUANTITY", total / price);
    else if (total != 0 && price == 0) {
        if (quantity == 0)
            throw Error("Miktarı sıfır olan satırın fiyatı tutarından bulunamaz.");
        line.set("PRICE", total / quantity);
    } else if (total == 0)
        line.set("TOTAL", price * quantity);
}

class DocumentWriter {
public:
    explicit DocumentWriter(const ImportedDocuments& documents)
        : documents(documents), lineColumns(columnsOf(documents.lineTable)) {}

    std::vector<SavedDocument> write() {
        std::vector<SavedDocument> saved;
        QSet<QString> written;
        DataSet& headers = *documents.headers;
        headers.forEach([&] {
            const QString id = headers.has("RECEIPTID") ? headers["RECEIPTID"].AsString() : QString();
            if (documents.oneFile && written.contains(id))
                return;
            written.insert(id);
            saved.push_back(writeDocument());
        });
        return saved;
    }

private:
    /// One header row with its lines, through the documents' save, which numbers, totals and, for an approved
    /// document, posts it.
    SavedDocument writeDocument() {
        DataSet& data = *documents.headers;
        const QDateTime today(ServerDate(), QTime(0, 0));
        DocumentDraft draft{.kind = documents.kind, .origin = DraftOrigin::TextFile};
        draft.header = copyRow(data, codes);
        for (const auto& [column, value] :
             std::initializer_list<std::pair<const char*, Value>>{{"STATUS", Approved},
                                                                  {"CURRCODE", session().SystemDoviz},
                                                                  {"CURRDATE", today},
                                                                  {"CURREXC", 1},
                                                                  {"DUEDATE", today},
                                                                  {"TRANSTYPE", documents.kind},
                                                                  {"TRANSDATE", today}})
            if (draft.header[column].isNull())
                draft.header.set(column, value);

        const Value dataId = data.has("RECEIPTID") ? data["RECEIPTID"].value() : Value(0);
        DataSet& lineData = *documents.lines;
        int lineRow = 0;
        lineData.forEach([&] {
            ++lineRow;
            if (belongs(documents, dataId, lineData.has("RECEIPTID") ? lineData["RECEIPTID"].value() : Value(0)))
                draft.lines.push_back(lineOf(draft.header, lineRow));
        });

        // The file's own number stands, as it was typed.
        draft.takenNumber = TakenNumber::Keep;
        return saveDocument(draft);
    }

    Record lineOf(const Record& header, int lineRow) {
        Record line = copyRow(*documents.lines, codes);
        line.set("ITEMNO", lineRow);
        for (const char* column : {"CURRCODE", "CURRDATE", "CURREXC"})
            if (line[column].isNull() && !header[column].isNull())
                line.set(column, header[column]);
        completeAmounts(line, lineColumns);
        if (line["VATINOUT"].isNull())
            line.set("VATINOUT", false);
        return line;
    }

    const ImportedDocuments& documents;
    const QSet<QString> lineColumns;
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

std::vector<SavedDocument> ImportDataDorvFis(const ImportedDocuments& documents) {
    if (const QStringList problems = problemsOf(documents); !problems.isEmpty())
        throw Error("Veriler sisteme gönderilmedi:\n" + problems.join(u'\n'));
    return DocumentWriter(documents).write();
}

} // namespace kavrel
