// The one save of a document: checks, locks, number, rows, links, posting, commit, and what follows it.
#include "documents/saving/document_save.h"

#include "core/checks/period_dates.h"
#include "core/checks/stock_counts.h"
#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/held_writes.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/documents/server_posting.h"
#include "core/log/log.h"
#include "core/numbers/rounding.h"
#include "core/screens/record_log.h"
#include "core/session/books.h"
#include "core/session/session.h"
#include "core/text/digests.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "documents/saving/stored_rows.h"
#include "platform/data/change_log.h"
#include "platform/data/document_writes.h"
#include "platform/data/query.h"
#include "platform/data/sql_text.h"
#include "platform/data/typed_text.h"
#include "posting/engine/cost_rows.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/document_tables.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/pending_vouchers.h"
#include "stock/checks/negative_stock.h"
#include "stock/checks/stock_limits.h"
#include "stock/library/line_rows.h"
#include "stock/lots/entry_lots.h"
#include "stock/serials/serial_numbers.h"

#include <QHash>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace kavrel {
namespace {

/// A change is stamped with its own time and user, whatever the draft read.
const QStringList stampedOnChange{"EDITDATE", "EDITUSERID"};

/// The stored document's rows in the session's company and period, these two sent as values beside the text: the text
/// is the same at every save, and the server keeps its plan of the document's views.
QString ofStored(const DocumentTables& tables) {
    return " WHERE COMPANYID = :CI AND CPERIODID = :PI AND " + tables.key + " = :ID";
}

/// The fields of a dataset by the columns of the records written into it, in their order: the lines of one draft name
/// their columns alike, in the same order, so that each column's field, and whether a change stamps its column itself,
/// is looked up once. A record that leaves out a column (a stamp that it leaves null) moves the next ones by a place:
/// they are known again near where the record before named them.
class FieldsInOrder {
public:
    struct Place {
        QString name; ///< as a record named it: held, so that its text stays the one compared
        Field* field = nullptr;
        bool stamped = false; ///< one of `stampedOnChange`
    };

    /// A record begins, whose columns are then asked in their order.
    void nextRecord() { next = 0; }

    const Place& at(DataSet& rows, const QString& column) {
        if (next < known.size() && sameText(known[next].name, column)) {
            last = next++;
            return known[last];
        }
        last = find(column);
        if (last == npos) {
            last = std::min(next, known.size());
            known.insert(known.begin() + static_cast<std::ptrdiff_t>(last),
                         {column, rows.FindField(column), stampedOnChange.contains(column)});
        }
        next = last + 1;
        return known[last];
    }

    /// The field that the column last asked has been given since it was looked up.
    void found(Field& field) { known[last].field = &field; }

private:
    static constexpr size_t npos = size_t(-1), near = 4;

    static bool sameText(const QString& kept, const QString& named) {
        return kept.constData() == named.constData() && kept.size() == named.size();
    }

    size_t find(const QString& column) {
        const size_t from = next > near ? next - near : 0, to = std::min(known.size(), next + near);
        for (size_t at = next + 1; at < to; ++at)
            if (sameText(known[at].name, column))
                return at;
        for (size_t at = from; at < next && at < known.size(); ++at)
            if (sameText(known[at].name, column))
                return at;
        // A record that spelt the name anew (one that it put in capitals) names the same column by the same text.
        if (next < known.size() && known[next].name == column) {
            known[next].name = column;
            return next;
        }
        return npos;
    }

    std::vector<Place> known;
    size_t next = 0, last = 0;
};

/// Writes the record into the current row: the columns that the table lacks, and keys that the server numbers, are
/// left out. With `known`, the fields found for the records written before, into rows whose fields no handler
/// watches: a null goes only where the field holds a value, since elsewhere it changes nothing; so too where the row
/// is `unwatched`. With `named`, the fields of the columns that the record names, null or not.
void assign(DataSet& row, const Record& record, bool keepsStamp, FieldsInOrder* known = nullptr,
            std::vector<const Field*>* named = nullptr, bool unwatched = false) {
    unwatched = unwatched || known;
    if (named)
        named->clear();
    if (known)
        known->nextRecord();
    for (const auto& [column, value] : record.columns()) {
        Field* field = nullptr;
        bool stamped = false;
        if (known) {
            const FieldsInOrder::Place& found = known->at(row, column);
            field = found.field;
            stamped = found.stamped;
        } else {
            field = row.FindField(column);
            stamped = keepsStamp && field && stampedOnChange.contains(column);
        }
        if (named && field)
            named->push_back(field);
        if (!field || field->AutoIncrement || (keepsStamp && stamped))
            continue;
        if (unwatched && value.isNull() && field->IsNull())
            continue;
        *field = value;
    }
}

/// The columns of a table that have a default of their own, in capitals; read once for each description of the table.
const QSet<QString>& columnsWithDefault(const std::shared_ptr<const sql::TableInfo>& table) {
    thread_local QHash<QString, std::pair<std::shared_ptr<const sql::TableInfo>, QSet<QString>>> known;
    auto& [described, columns] = known[table->name.toUpper()];
    if (described != table) {
        described = table;
        columns.clear();
        for (DataSet& column : TupQuery("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = "
                                        ":T AND COLUMN_DEFAULT IS NOT NULL",
                                        table->name))
            columns.insert(column["COLUMN_NAME"].AsString().toUpper());
    }
    return columns;
}

/// What the records of a draft leave to the table that the save writes them into: a column of a default of its own
/// (a line's MULTIPLIER of 1) that a new row's record does not name, and that the save and the kind's rules leave null
/// too, takes that default, as an INSERT without it stores it. The others are made empty or 0 as every post makes
/// them, as a screen stores the columns that nobody typed; so is a column that the record names, null or not: a
/// screen's draft names every column of its records, and so does a stored document read again.
class LeftToTable {
public:
    /// Of the current new row, given the fields of the columns that its record names (`assign`'s `named`).
    void leaveRest(TupQuery& rows, std::vector<const Field*>& named) {
        if (!defaulted)
            findDefaulted(rows);
        if (defaulted->empty())
            return;
        // The records of one draft mostly name the same columns, in the same order: what they leave is worked out
        // again only for others.
        if (!left || named != lastNamed) {
            lastNamed = named;
            std::ranges::sort(named);
            auto rest = std::make_shared<std::vector<const Field*>>();
            std::ranges::set_difference(*defaulted, named, std::back_inserter(*rest));
            left = std::move(rest);
        }
        rows.leaveToTable(left);
    }

    /// Of a row whose record names the columns of `rows` itself.
    void leaveRest(TupQuery& rows, const Record& record) {
        std::vector<const Field*> named;
        for (const auto& [column, value] : record.columns())
            if (const Field* field = rows.FindField(column))
                named.push_back(field);
        leaveRest(rows, named);
    }

private:
    /// The fields of the table's columns that have a default, by address.
    void findDefaulted(const TupQuery& rows) {
        defaulted.emplace();
        const auto table = rows.connection().tableInfo(rows.UpdateTable);
        if (!table)
            return;
        const std::vector<Field*>& fields = rows.Fields();
        for (const size_t place : defaultedPlaces(fields, table))
            defaulted->push_back(fields[place]);
        std::ranges::sort(*defaulted);
    }

    /// The places among the fields of those of the table's columns that have a default. Worked out once for the fields
    /// of a reading of the table's description: a query of the same text opened again gives its fields the tables and
    /// columns that its description names, in the same texts, which are kept here with the places found for them.
    static std::vector<size_t> defaultedPlaces(const std::vector<Field*>& fields,
                                               const std::shared_ptr<const sql::TableInfo>& table) {
        struct Layout {
            std::shared_ptr<const sql::TableInfo> table;
            /// Of each field, the table and column that it reads, unless it is of none that could have a default.
            std::vector<std::optional<std::pair<QString, QString>>> columns;
            std::vector<size_t> places;
        };
        const auto written = [](const Field& field) { return field.FieldKind == fkData && !field.AutoIncrement; };
        // The same text, held by the layout, not only the same spelling.
        const auto same = [](const QString& kept, const QString& named) {
            return kept.constData() == named.constData() && kept.size() == named.size();
        };
        const auto matches = [&](const Layout& layout) {
            if (layout.table != table || layout.columns.size() != fields.size())
                return false;
            for (size_t place = 0; place < fields.size(); ++place) {
                const Field& field = *fields[place];
                const auto& column = layout.columns[place];
                if (column.has_value() != written(field) ||
                    (column && (!same(column->first, field.BaseTable) || !same(column->second, field.BaseColumn))))
                    return false;
            }
            return true;
        };
        thread_local std::array<Layout, 8> kept;
        thread_local size_t next = 0;
        for (const Layout& layout : kept)
            if (matches(layout))
                return layout.places;
        Layout& made = kept[next];
        next = (next + 1) % kept.size();
        made = {.table = table};
        const QSet<QString>& withDefault = columnsWithDefault(table);
        for (size_t place = 0; place < fields.size(); ++place) {
            const Field& field = *fields[place];
            if (!written(field)) {
                made.columns.emplace_back();
                continue;
            }
            made.columns.emplace_back(std::pair{field.BaseTable, field.BaseColumn});
            if (sameName(field.BaseTable, table->name) && withDefault.contains(nameInCapitals(field.BaseColumn)))
                made.places.push_back(place);
        }
        return made.places;
    }

    std::optional<std::vector<const Field*>> defaulted;
    std::vector<const Field*> lastNamed;
    TupQuery::FieldsLeftToTable left;
};

void assignIfPresent(DataSet& row, const char* column, const Value& value) {
    if (Field* field = row.FindField(column))
        *field = value;
}

/// The serial number of the stock that an entry names by SERIESNO, made when the stock has none of that number, and
/// given the descriptions of the entry; answers its key. As the screens store the serials that they bring in.
int storeEntrySerial(const Record& entry, int stockId) {
    TupQuery serial("SELECT * FROM STOCKSERIES WHERE" + CompanyCond() + " AND STOCKID = :STOCKID AND SERIESNO = :NO",
                    stockId, entry["SERIESNO"]);
    const bool isNew = serial.IsEmpty();
    serial.Edit();
    for (const char* description : {"DESCRIPTION1", "DESCRIPTION2", "DESCRIPTION3", "DESCRIPTION4"})
        serial[description] = entry[description];
    if (isNew) {
        serial["COMPANYID"] = session().CompanyId;
        serial["STOCKSERIESID"] = GetMaxId("STOCKSERIES", "STOCKSERIESID");
        serial["SERIESNO"] = entry["SERIESNO"];
        serial["STOCKID"] = stockId;
        serial["STATUS"] = SerialInStock;
        DNTableBeforePostEvent(serial);
        SetStartSeries(stockId, entry["SERIESNO"].toString());
    }
    serial.Post();
    return serial["STOCKSERIESID"].AsInteger();
}

/// A query of the table that holds no rows, whose posts are written together by `UpdateBatch`; each at once where the
/// server numbers the rows. With a form code, its posts are noted in the change log under that form and `name`. Read
/// from `view`, it has the view's columns, in its order, and writes those of the table.
std::unique_ptr<TupQuery> batchOf(const QString& table, const QString& name = {}, int logTag = 0,
                                  const QString& view = {}) {
    auto query = std::make_unique<TupQuery>();
    query->SQL = "SELECT * FROM " + (view.isEmpty() ? table : view) + " WHERE 0 = 1";
    query->UpdateTable = table;
    query->Name = name.isEmpty() ? table : name;
    query->LogTag = logTag;
    query->openWithoutRows();
    const auto info = db().tableInfo(table);
    query->BatchUpdates =
        !info || std::ranges::none_of(info->columns, [](const sql::Column& column) { return column.identity; });
    return query;
}

/// A text column of a width of its own.
bool isSized(sql::DataType type) {
    using enum sql::DataType;
    return type == Char || type == VarChar || type == NChar || type == NVarChar;
}

/// The widths of the tables' text columns of a width of their own, by each column's name as stored and in capitals;
/// a column of two tables (a lot's movement and its card) fits the narrower. Worked out once for the descriptions of
/// the tables, which every save of their documents asks again: a table described anew gives a new description.
const QHash<QString, int>& textWidthsOf(const QStringList& tables) {
    using Description = std::shared_ptr<const sql::TableInfo>;
    struct Kept {
        std::vector<Description> tables;
        QHash<QString, int> widths;
    };
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    std::vector<Description> described;
    described.reserve(tables.size());
    for (const QString& table : tables)
        described.push_back(db().tableInfo(table));
    for (const Kept& known : kept) {
        if (!known.tables.empty() && known.tables == described)
            return known.widths;
    }
    Kept& made = kept[next];
    next = (next + 1) % kept.size();
    made.tables = std::move(described);
    made.widths.clear();
    const auto narrowest = [&](const QString& name, int size) {
        if (const auto known = made.widths.constFind(name); known == made.widths.cend() || *known > size)
            made.widths.insert(name, size);
    };
    for (const Description& info : made.tables)
        if (info)
            for (const sql::Column& known : info->columns)
                if (isSized(known.type) && known.size > 0) {
                    narrowest(known.name, known.size);
                    narrowest(known.name.toUpper(), known.size);
                }
    return made.widths;
}

/// The goods of a register's, a weighbridge's, a restaurant's or the bonus counter's document have been sold or weighed
/// already, a stock count's receipts move what it found whatever the books held, and a text file's document is stored
/// as the file gives it: no shortage stops or questions them.
bool checksStockOf(DraftOrigin origin) {
    return origin != DraftOrigin::Register && origin != DraftOrigin::RegisterInvoices &&
           origin != DraftOrigin::Weighbridge && origin != DraftOrigin::Restaurant && origin != DraftOrigin::TextFile &&
           origin != DraftOrigin::StockCount && origin != DraftOrigin::BonusCounter;
}

/// The register's day has its voucher made on request, for the day as a whole; a weighbridge's, a text file's and the
/// bonus counter's documents get none as they are saved.
bool voucherFollowsOf(DraftOrigin origin) {
    return origin != DraftOrigin::Register && origin != DraftOrigin::RegisterInvoices &&
           origin != DraftOrigin::Weighbridge && origin != DraftOrigin::TextFile && origin != DraftOrigin::BonusCounter;
}

/// What the save reads of the stocks that the lines name, in one statement: their names, which follow lots, and the
/// keys of those named by their codes alone.
struct LineStocks {
    std::map<int, QString> names;
    std::set<int> followingLots;
    QHash<QString, int> byCode;

    static LineStocks of(const std::vector<Record>& lines) {
        LineStocks stocks;
        QStringList keys, marks;
        Values codes;
        for (const Record& line : lines)
            if (const int stock = line["STOCKID"].toInt(); stock > 0)
                keys << QString::number(stock);
            else if (const QString code = stockCodeOf(line); !code.isEmpty()) {
                marks << ":C" + QString::number(codes.size());
                codes.push_back(code);
            }
        QStringList named;
        if (!keys.isEmpty())
            named << "STOCKID IN (" + keys.join(',') + ")";
        if (!marks.isEmpty())
            named << QString("(STOCKNO IN (%1) AND %2)").arg(marks.join(", "), stocksNamedByCode);
        if (named.isEmpty())
            return stocks;
        // The codes that each stock answers to, as the database compares them, whose collation ignores case.
        QStringList answers;
        for (qsizetype place = 0; place < marks.size(); ++place)
            answers << QString("CASE WHEN STOCKNO = %1 THEN '%2,' ELSE '' END").arg(marks[place]).arg(place);
        const QString answered =
            marks.isEmpty() ? QString("''")
                            : QString("CASE WHEN %1 THEN %2 ELSE '' END").arg(stocksNamedByCode, answers.join(" + "));
        const sql::Outcome found =
            db().run("SELECT STOCKID, STOCKNAME, ISNULL(FOLLOWLOT, 0), " + answered + " FROM STOCK WHERE" +
                         CompanyCond() + " AND (" + named.join(" OR ") + ")",
                     codes);
        for (const Values& row : found.results.front().rows) {
            const int stock = row[0].toInt();
            stocks.names[stock] = row[1].toString();
            if (row[2].toBool())
                stocks.followingLots.insert(stock);
            for (const QString& place : row[3].toString().split(',', Qt::SkipEmptyParts))
                stocks.byCode.insert(codes.at(place.toInt()).toString(), stock);
        }
        return stocks;
    }
};

/// One save of one draft. Its steps follow each other in `write`, under the transaction that `saveDocument` holds.
class DocumentSave {
public:
    explicit DocumentSave(DocumentDraft& draft)
        : draft(draft),
          tables(draft.table.isEmpty() ? DocumentTables::of(draft.kind) : DocumentTables::named(draft.table)),
          changing(draft.id > 0), formCode(draft.formCode > 0 ? draft.formCode : draft.kind),
          logTag(draft.formCode > 0 && !session().glbNoLogs ? draft.formCode : 0),
          order(lockOrderOf(draft, [this] { return !stocksFollowingLots().empty(); })),
          rules(kindRulesOf(draft.kind, draft.formCode)), posting(postingOf(draft, rules)),
          asScreen(asItsScreen(draft.origin)) {}

    /// What can be refused before anything is locked or written.
    void check() {
        documentRules->takeNumberedType(); // what an earlier save that failed read
        const Value day = std::as_const(draft.header)["TRANSDATE"];
        if (day.isNull() && session().edefterSirketi)
            throw SaveRefused("E-Defter için,\rTarih Alanı Girilmesi Zorunludur!");
        // A document sent into another company's period arrives with its fields as they were, its date too, whatever
        // the dates of the period that it is sent to.
        if (const QString refusal = periodDateRefusal(day.toDate());
            !day.isNull() && !refusal.isEmpty() && draft.company == 0)
            throw SaveRefused(refusal);
        checkLineNumbers();
        checkTextWidths();
        findStocksByCode();
        // What asks has been asked by the caller.
        for (const SaveFinding& finding : checkDraft(draft))
            if (finding.weight == SaveFinding::Weight::Refuses)
                throw SaveRefused(finding.text);
    }

    void write() {
        if (order == LockOrder::BooksFirst)
            lockBooks();
        openHeader();
        openLines();
        runRules(&KindRules::completeNewHeader, true);
        documentRules->completeCurrency(formCode, *header, *lines);
        runRules(&KindRules::completeLines, true);
        // The item documents' screens give these; a slip or a voucher of no stock lines is saved as its draft says,
        // but for the plan that the screen of an income or expense receipt builds.
        givenAsScreen = asScreen && lines->has("STOCKID");
        if (asScreen) {
            byScreen = documentRules->givenByScreen(draft.kind, *header);
            byScreen.eDocumentNumber = byScreen.eDocumentNumber && givenAsScreen;
        }
        openLinks();
        if (header->has("PRODUCTSUM") && lines->has("TOTAL")) // a priced document
            documentRules->computeTotals(draft.kind, *header, *lines);
        if (byScreen.paymentPlan)
            builtPlan = documentRules->buildPlan(draft.kind, *header, draft.plan);
        runRules(&KindRules::complete, true);
        if (!kindWritesRowsOf("DCPLAN")) {
            namePlanByKey();
            documentRules->checkPlan(draft.kind, *header, plan());
        }
        openLots(); // as the kind's rules complete them
        if (order == LockOrder::BooksFirst)
            checkStockAndNumber(changing ? id : 0);
        if (changing) {
            storedLines(); // as they were, for the kind's steps after they are gone
            const QStringList held = storedTablesByRoot(storedKind, id);
            if (std::ranges::any_of(kindRulesOf(storedKind, draft.formCode),
                                    [](const KindRules* kind) { return bool(kind->withdraw); }))
                withdrawByKind({.kind = storedKind,
                                .id = id,
                                .header = storedHeader,
                                .lines = storedLines(),
                                .tablesHeld = &held,
                                .replacement = &draft},
                               draft.formCode);
            takeBackStored(held);
        }
        writeRows();
        if (order == LockOrder::RowsFirst)
            checkStockAndNumber(0); // nothing is stored under the new document's key
        writeOtherRows();
        postLinks();
        runRules(&KindRules::beforeHeader, false);
        writeHeader();
        writeLinks();
        const WrittenDocument written = writtenDocument();
        documentRules->writeReservations(written);
        documentRules->updateBudgets(written);
        runRules(&KindRules::afterLines, &written);
        post();
        if (root.AUTOACC)
            notePendingVoucher(root); // until the voucher that follows the commit is made
        runRules(&KindRules::afterPosting, &written);
    }

    /// The stored document's movements taken back and made again, as `write` posts a change of it.
    void postAgain() {
        lockBooks();
        readStored();
        const Record storedRow = Record::of(*header);
        const StoredDocument stored{.kind = storedKind, .id = id, .header = storedRow, .lines = *lines};
        for (const KindRules* kind : kindRulesOf(storedKind, draft.formCode))
            if (kind->postsAgain && kind->postsAgain(stored))
                return;
        post();
    }

    /// What the voucher that follows the commit reads first is known before it: it goes behind the COMMIT, in its
    /// exchange, and reads what the commit stored, as the voucher would once it has committed. The table's procedure,
    /// which runs first, would leave it unread.
    void readVoucherAfterCommit() {
        if (!root.AUTOACC || !db().procedureSource(tableProcedureOf(tables.header)).isEmpty())
            return;
        TRootRecord document = root;
        document.TableMaster = header.get();
        document.TableDetail = lines.get();
        db().readAfterCommit(firstVoucherReadings(document));
    }

    /// Once the transaction has committed; a failure of one step is a notice, and the others still run.
    void afterCommit(SavedDocument& saved) { runAfterCommit(saved, tables, *header, *lines, writtenDocument(), root); }

    /// What the caller learns of the stored document, and, unless it drops the draft, the draft too.
    SavedDocument outcome(bool givesBack) {
        SavedDocument saved{.kind = draft.kind,
                            .id = id,
                            .number = header->has(tables.number) ? (*header)[tables.number].AsString() : QString(),
                            .created = !changing,
                            .total = header->has("TOTAL") ? (*header)["TOTAL"].AsFloat() : 0,
                            .header = Record::of(*header),
                            .notices = notices,
                            .makesVoucher = root.AUTOACC,
                            .stockWarnings = stockWarnings,
                            .documentType = documentRules->takeNumberedType(),
                            .company = session().CompanyId,
                            .period = session().CPeriodId};
        saved.written = written;
        saved.lines = lines;
        draft.id = id;
        if (givesBack) {
            draft.header = saved.header;
            draft.lines = Record::allOf(*lines);
            draft.readEditDate = saved.header["EDITDATE"];
        }
        return saved;
    }

    static void runAfterCommit(SavedDocument& saved, const DocumentTables& tables, TupQuery& header, TupQuery& lines,
                               const WrittenDocument& written, TRootRecord root) {
        // Each as the screens have it: the procedure's and the voucher's failures are told, a closing's is noted.
        const auto step = [&](const QString& prefix, const std::function<void()>& work, bool noted = false) {
            try {
                work();
            } catch (const Error& error) {
                if (noted)
                    logFailure(prefix, error);
                saved.notices << prefix + error.message();
            }
        };
        step("Sql Procedure Çalıştırmada Hata. Procedure İsmi : " + tableProcedureOf(tables.header) + "\r",
             [&] { runProcedureOfSave(tables.header, header); });
        if (saved.makesVoucher) {
            root.TableMaster = &header;
            root.TableDetail = &lines;
            // Its review window opens with nothing held; the voucher's save has its own transaction.
            step("Muhasebe Fişi : ", [&] { FisParaMuhasebe(root, false); });
        }
        step(
            "OtoBakiyeKapama : ", [&] { inTransaction([&] { documentRules->closeBalances(written); }); }, true);
    }

private:
    DocumentDraft& draft;
    const DocumentTables tables;
    const bool changing;
    const int formCode;
    /// The form that the change log notes the document's rows under: the screen that the draft comes from, unless
    /// the company keeps no change log. 0 for a document that no screen entered.
    const int logTag;
    std::optional<LineStocks> lineStocks_;    ///< of `lineStocks`, once read
    std::optional<sql::SqlError> rowsRefused; ///< of `refusedRows`
    const LockOrder order;
    /// The rules of the draft's kind, which the steps of `write` call.
    const std::vector<const KindRules*> rules;
    /// How the document makes its movements: by its kind's own step where its rules have one, whoever wrote the draft;
    /// else as its kind decides, or as the draft says.
    const PostingMode posting;
    /// Whether the draft is saved as the kind's screen would, and what that screen gives the document beside what is
    /// typed in it.
    const bool asScreen;
    bool givenAsScreen = false; ///< a draft of stock lines saved as its kind's screen would, given what it gives
    DocumentRules::ScreenGiven byScreen;

    static PostingMode postingOf(const DocumentDraft& draft, const std::vector<const KindRules*>& rules) {
        if (std::ranges::any_of(rules, [](const KindRules* kind) { return kind->posts && !kind->postsWhenAsked; }))
            return PostingMode::Own;
        std::optional<PostingMode> decided;
        for (const KindRules* kind : rules)
            if (kind->posting)
                if (const std::optional<PostingMode> mode = kind->posting(draft)) {
                    if (*mode == PostingMode::None)
                        return *mode;
                    if (!decided)
                        decided = mode;
                }
        return decided.value_or(draft.posting);
    }
    int id = 0;
    /// The kind that the stored document was saved as: a change may turn it into another kind of its table (goods
    /// that come in instead of going out), and what it did is taken back under its old kind.
    int storedKind = 0;
    std::unique_ptr<TupQuery> header, lots;
    std::shared_ptr<TupQuery> lines;        ///< given on to `SavedDocument`
    std::unique_ptr<TupQuery> storedLines_; ///< of a change, `storedLines`
    Record storedHeader;                    ///< of a change, as it was read
    /// The draft's rows of DELIVERYTRANS for the stock check, which are not written from here.
    std::unique_ptr<TupQuery> dispatched;
    std::map<QString, std::unique_ptr<TupQuery>> links;
    TRootRecord root;
    /// of a draft given what its kind's screen gives, the plan as that screen builds it; else of a new document, the
    /// draft's named by its key (`planNamed`)
    std::vector<Record> builtPlan;
    bool planNamed = false;
    std::vector<TableRows> written; ///< of `SavedDocument`
    QStringList notices;
    StockFindings stockWarnings; ///< of `SavedDocument`
    quint64 movementMark = 0;
    QStringList storedBudgets; ///< that the stored lines of a change counted in

    using CompletingStep = std::function<void(const DocumentInSave&)> KindRules::*;
    using WrittenStep = std::function<void(const WrittenDocument&, const DocumentInSave&)> KindRules::*;

    /// Before the stored lines are taken back, a change reads them for the step; after, the step has them where the
    /// save read them.
    DocumentInSave inSave(bool readsStored) {
        return {.draft = draft,
                .header = *header,
                .lines = *lines,
                .storedLines = !changing     ? nullptr
                               : readsStored ? &storedLines()
                                             : storedLines_.get(),
                .notices = notices,
                .stocksFollowingLots = [this]() -> const std::set<int>& { return stocksFollowingLots(); }};
    }

    /// What the save reads of the lines' stocks, read once, as the draft's lines name them.
    const LineStocks& lineStocks() {
        if (!lineStocks_)
            lineStocks_ = LineStocks::of(draft.lines);
        return *lineStocks_;
    }

    /// The stocks of the lines that follow lots: as the draft's writer read them, else as the save reads them.
    const std::set<int>& stocksFollowingLots() {
        return draft.stocksFollowingLots ? *draft.stocksFollowingLots : lineStocks().followingLots;
    }

    /// A line of a stock that names it by its code alone takes the stock's key, as the screen's line takes it from the
    /// code typed in; a code that names no stock of the company is refused with the screen's words, and nothing is
    /// stored.
    void findStocksByCode() {
        if (std::ranges::none_of(draft.lines, [](const Record& line) { return !stockCodeOf(line).isEmpty(); }))
            return;
        std::vector<std::pair<Record*, int>> found;
        for (size_t place = 0; place < draft.lines.size(); ++place) {
            const Record& line = draft.lines[place];
            const QString code = stockCodeOf(line);
            if (code.isEmpty())
                continue;
            const int stock = lineStocks().byCode.value(code);
            if (stock == 0)
                throw SaveRefused(QString("Tanımlı Kayıt Bulunamadı.\rSatır No : %1  Stok No : %2")
                                      .arg(line["ITEMNO"].toInt() > 0 ? line["ITEMNO"].toInt() : int(place) + 1)
                                      .arg(code));
            found.emplace_back(&draft.lines[place], stock);
        }
        for (const auto& [line, stock] : found)
            line->set("STOCKID", stock);
    }

    /// `readsStored`: a change's stored lines are read for the step where the save has not read them yet, which only
    /// a step before they are taken back may.
    void runRules(CompletingStep step, bool readsStored) {
        for (const KindRules* kind : rules) {
            if (!(kind->*step))
                continue;
            DocumentInSave document = inSave(readsStored);
            if (step == &KindRules::complete) {
                document.otherRows = &draft.rows;
                document.links = &draft.links;
                document.lots = &draft.lots;
            }
            (kind->*step)(document);
        }
    }

    void runRules(WrittenStep step, const WrittenDocument* written) {
        for (const KindRules* kind : rules)
            if (kind->*step)
                (kind->*step)(*written, inSave(false));
    }

    /// The plan that the document is stored with: as its kind's screen completes the draft's, or as the draft gives it.
    const std::vector<Record>& plan() const { return byScreen.paymentPlan || planNamed ? builtPlan : draft.plan; }

    /// A new document's plan, made before the document had its key (by its screen, as it saved it), names the
    /// document by the key now drawn; a stored document's keeps its descriptions.
    void namePlanByKey() {
        if (changing || plan().empty())
            return;
        if (!byScreen.paymentPlan) {
            builtPlan = draft.plan;
            planNamed = true;
        }
        documentRules->namePlanRows(builtPlan, id);
    }

    /// The kind's steps write the document's rows of the table (by ROOT and ROOTID) themselves.
    bool kindWritesRowsOf(const QString& table) const {
        return std::ranges::any_of(rules, [&](const KindRules* kind) { return kind->writesRowsOf.contains(table); });
    }

    void checkLineNumbers() {
        std::set<int> seen;
        for (const Record& line : draft.lines) {
            const int itemNo = line["ITEMNO"].toInt();
            if (itemNo != 0 && !seen.insert(itemNo).second)
                throw SaveRefused("Detail Tablosunda Aynı Sıra Nolu Kayıt Var");
        }
    }

    /// A text longer than its column is refused, as the screen refuses it where it is typed, rather than cut where it
    /// is stored.
    void checkTextWidths() const {
        const auto refuseUnfit = [](const QStringList& tables, const std::vector<const Record*>& records,
                                    const auto& where) {
            if (records.empty())
                return;
            const QHash<QString, int>& widths = textWidthsOf(tables);
            if (widths.isEmpty())
                return;
            // The rows of one writer name their columns alike, in the same order: each place's width is looked up
            // once, and again only where a row names another column there.
            struct Place {
                const QChar* name = nullptr;
                qsizetype size = 0;
                int width = 0; ///< 0 for a column of no width of its own
            };
            std::vector<Place> places;
            for (size_t place = 0; place < records.size(); ++place) {
                const auto& columns = records[place]->columns();
                if (places.size() < columns.size())
                    places.resize(columns.size());
                for (size_t at = 0; at < columns.size(); ++at) {
                    const auto& [column, value] = columns[at];
                    const auto* text = value.getIf<QString>();
                    if (!text || text->isEmpty())
                        continue;
                    Place& known = places[at];
                    if (!known.name || known.name != column.constData() || known.size != column.size()) {
                        auto width = widths.constFind(column);
                        if (width == widths.cend())
                            width = widths.constFind(column.toUpper());
                        known = {column.constData(), column.size(), width == widths.cend() ? 0 : *width};
                    }
                    if (known.width > 0 && text->size() > known.width && characterCount(*text) > known.width)
                        throw SaveRefused(
                            QString("%1%2 en çok %3 karakter olabilir.").arg(where(place), column).arg(known.width));
                }
            }
        };
        refuseUnfit({tables.header}, {&draft.header}, [](size_t) { return QString(); });
        const auto pointersTo = [](const std::vector<Record>& rows) {
            std::vector<const Record*> records;
            records.reserve(rows.size());
            for (const Record& row : rows)
                records.push_back(&row);
            return records;
        };
        refuseUnfit({tables.lines}, pointersTo(draft.lines),
                    [](size_t place) { return QString("%1. satırın ").arg(place + 1); });
        // A lot's or serial number's row, by the line that it belongs to.
        const auto ofLine = [](const std::vector<Record>& rows) {
            return
                [&rows](size_t place) { return QString("%1. satırın ").arg(rows[place]["ROOTRECEIPTITEMNO"].toInt()); };
        };
        refuseUnfit({"STOCKLOTSTRANS", "STOCKLOTS"}, pointersTo(draft.lots), ofLine(draft.lots));
        refuseUnfit({"STOCKSERIESTRANS", "STOCKSERIES"}, pointersTo(draft.serials), ofLine(draft.serials));
    }

    // The header and the rows, in their queries

    void openHeader() {
        // A new one is stored under no key yet: its columns are all that is read, from the catalogue.
        const QString from = "SELECT * FROM " + readFrom(draft.headerLogTable, tables.header);
        if (changing) {
            header =
                std::make_unique<TupQuery>(from + ofStored(tables), session().CompanyId, session().CPeriodId, draft.id);
        } else {
            header = std::make_unique<TupQuery>();
            header->SQL = from + " WHERE 0 = 1";
            header->openWithoutRows();
        }
        header->UpdateTable = tables.header;
        // Of a screen's document, as the screen names it: its change log, and its postings' audit columns.
        if (draft.formCode > 0)
            header->Name = "qryMaster";
        header->LogTag = logTag;
        header->LogTable = draft.headerLogTable;
        for (const auto& [column, caption] : draft.captions)
            if (Field* field = header->FindField(column))
                field->DisplayLabel = caption;
        for (const QString& column : draft.keptColumns)
            if (Field* field = header->FindField(column); field && field->FieldKind == fkData)
                header->calculated(column, field->DataType);
        keepTextsBeside(*header, {draft.header});
        if (changing) {
            if (header->IsEmpty())
                throw SaveRefused(QString("%1 Nolu Kayıt Bulunamadı").arg(draft.id));
            if (changedByOthers())
                throw SaveRefused("Bu Kayıt Değişmiş. İşleme Devam Edemezsiniz.\rEkranı Kapatıp Açın");
            // A document posted to the ledger changes only once its voucher is deleted, as its screen has it: its
            // voucher would no longer be its own.
            if (header->has("ACCCHECK") && (*header)["ACCCHECK"].AsBoolean())
                throw SaveRefused("Kayıt Muhasebeleşmiş!");
            storedHeader = Record::of(*header);
            id = draft.id;
            storedKind = kindStoredAs();
            readStoredNote(integerOf(*header, "NOTEID"));
            header->Edit();
        } else {
            movementMark = markOfMovementTables();
            id = draft.newKey > 0 ? draft.newKey : GetMaxId(tables.header, tables.key);
            header->Append();
        }
        DNTableBeforePostEvent(*header);
        std::vector<const Field*> named;
        // Nothing watches the save's own header.
        assign(*header, draft.header, changing, nullptr, &named, true);
        if (!changing)
            LeftToTable().leaveRest(*header, named);
        documentRules->completeHeader(draft.kind, *header);
        (*header)[tables.key] = id;
        if (Field* type = header->FindField("TRANSTYPE"); type && type->AsInteger() == 0)
            *type = draft.kind;
        if (Field* status = header->FindField("STATUS"); status && status->isInteger() && status->AsInteger() == 0)
            *status = StatusOpen;
    }

    /// The kind that the header read was stored as: the draft's, unless it was stored as another kind of its table.
    int kindStoredAs() const {
        const int stored = header->has("TRANSTYPE") ? (*header)["TRANSTYPE"].AsInteger() : 0;
        if (stored == 0 ||
            (stored != draft.kind && documentTableOf(stored).table.compare(tables.header, Qt::CaseInsensitive) != 0))
            return draft.kind;
        return stored;
    }

    /// The stored document as its save had written it, read with the books held, for its movements to be made again:
    /// nothing of it is written.
    void readStored() {
        header = std::make_unique<TupQuery>("SELECT * FROM " + readFrom(draft.headerLogTable, tables.header) +
                                                ofStored(tables),
                                            session().CompanyId, session().CPeriodId, draft.id);
        header->UpdateTable = tables.header;
        if (draft.formCode > 0)
            header->Name = "qryMaster";
        if (header->IsEmpty())
            throw SaveRefused(QString("%1 Nolu Kayıt Bulunamadı").arg(draft.id));
        id = draft.id;
        storedKind = kindStoredAs();
        lines = std::make_unique<TupQuery>(storedLinesText(), session().CompanyId, session().CPeriodId, id);
        lines->UpdateTable = tables.lines;
        lines->Name = "qryDetail";
        // Lines taken from an instalment sale are told by the rows that tie them to it.
        TableRows taken{.table = "ROOTTRANS", .byColumn = "TROOTID"};
        taken.rows = Record::allOf(
            TupQuery("SELECT ROOT FROM ROOTTRANS WHERE COMPANYID = :CI AND TROOT = :KIND AND TROOTID = :ID",
                     session().CompanyId, storedKind, id));
        draft.rows = {std::move(taken)};
    }

    static int integerOf(const DataSet& row, const char* column) {
        const Field* field = row.FindField(column);
        return field ? field->AsInteger() : 0;
    }

    /// The stored time of the last change, against the one that the draft was read with. The database keeps a time
    /// to its own precision.
    bool changedByOthers() const {
        if (draft.readEditDate.isNull() || !header->has("EDITDATE") || (*header)["EDITDATE"].IsNull())
            return false;
        constexpr qint64 precision = 4;
        return qAbs((*header)["EDITDATE"].value().toMoment().milliseconds -
                    draft.readEditDate.toMoment().milliseconds) > precision;
    }

    /// The note is written as the screens write theirs, after the lines: a new one under a key of its own, a changed
    /// one again under its key, with what else it kept (the stored one went with the lines, `takeBackStored`).
    void writeNote() {
        if (!header->has("NOTEID"))
            return;
        const bool copied = !storedNote && !draft.noteCopy.empty();
        if (!copied && (!noteChanges() || draft.notes.isEmpty())) {
            (*header)["NOTEID"] = noteChanges() || !storedNote ? 0 : storedNote->id;
            return;
        }
        auto note = batchOf("NOTES", "qryNotes", logTag);
        note->Append();
        DNTableBeforePostEvent(*note);
        (*note)["NOTESID"] = storedNote ? storedNote->id : GetMaxId("NOTES", "NOTESID");
        (*note)["NOTES"] = draft.notes;
        if (storedNote)
            (*note)["NOTES2"] = storedNote->kept;
        for (const auto& [column, value] : draft.noteCopy.columns())
            if (Field* field = note->FindField(column); field && !keyOfNote(column))
                *field = value;
        note->Post();
        note->UpdateBatch();
        (*header)["NOTEID"] = (*note)["NOTESID"].value();
    }

    /// The columns that tie a note to its company, period and key, which the save gives a copied one.
    static bool keyOfNote(const QString& column) {
        return column == "COMPANYID" || column == "CPERIODID" || column == "NOTESID" || column == "NOTES";
    }

    /// The note of the stored document, which a change keeps, rewrites or takes off.
    struct StoredNote {
        int id = 0;
        QString text, kept; ///< NOTES, and NOTES2, which the screens keep as it is
    };
    std::optional<StoredNote> storedNote;

    void readStoredNote(int noteId) {
        if (noteId <= 0)
            return;
        const TupQuery note("SELECT NOTES, NOTES2 FROM NOTES WHERE" + CompanyPeriodCond() + " AND NOTESID = :ID",
                            noteId);
        if (!note.IsEmpty())
            storedNote = StoredNote{noteId, note["NOTES"].AsString(), note["NOTES2"].AsString()};
    }

    bool noteChanges() const { return storedNote ? storedNote->text != draft.notes : !draft.notes.isEmpty(); }

    /// A stored note whose text changes goes, and is noted as deleted, as the screens delete theirs.
    void takeBackNote() const {
        if (!storedNote || !noteChanges())
            return;
        const QString ofNote = " WHERE" + CompanyPeriodCond() + " AND NOTESID = :ID";
        logStoredGone("NOTES", "qryNotes", ofNote, {storedNote->id});
        db().execute("DELETE FROM NOTES" + ofNote, storedNote->id);
    }

    /// The lines are completed in their query, held there as a screen holds its own, and written, and noted in the
    /// change log, once they are complete (`writeRows`): their amounts as worked out, which the table then keeps to
    /// its digits.
    void openLines() {
        lines = batchOf(tables.lines, "qryDetail", logTag, readFrom(draft.linesLogTable, tables.lines));
        lines->LogTable = draft.linesLogTable;
        keepTextsBeside(*lines, draft.lines);
        const std::map<int, QString> stockNames = stockNamesBeside();
        Field* stockName = stockNames.empty() ? nullptr : &lines->calculated("STOCKNAME", ftString);
        lines->HoldsPosts = true; // until they are complete
        int next = 0;
        for (const Record& line : draft.lines)
            next = std::max(next, line["ITEMNO"].toInt());
        FieldsInOrder known;
        LeftToTable leftOut;
        std::vector<const Field*> named;
        // Nothing watches the lines yet: their fields take the values without telling anyone.
        const Quiet quiet(*lines);
        const DeferredCalculation deferred(*lines);
        for (const Record& line : draft.lines) {
            lines->Append();
            DNTableBeforePostEvent(*lines);
            assign(*lines, line, changing, &known, &named);
            leftOut.leaveRest(*lines, named);
            (*lines)[tables.key] = id;
            if ((*lines)["ITEMNO"].AsInteger() == 0)
                (*lines)["ITEMNO"] = ++next;
            // rounded to the kuruş as the screen's line rounds it: three at 3.335 owe 10.01
            if (!line.has("TOTAL") && lines->has("TOTAL") && line.has("PRICE"))
                (*lines)["TOTAL"] = MyRound(line["QUANTITY"].toDouble() * line["PRICE"].toDouble(), RoundToKurus);
            if (const auto named = stockNames.find(line["STOCKID"].toInt()); stockName && named != stockNames.end())
                *stockName = named->second;
            lines->Post();
        }
    }

    /// The posting describes a stock's movement by the name beside its line, as a screen gives it: the names of the
    /// stocks of a draft that gives none, looked up. Empty where the lines have their names.
    std::map<int, QString> stockNamesBeside() {
        if (!lines->has("STOCKID") || lines->has("STOCKNAME"))
            return {};
        return lineStocks().names;
    }

    /// The completed lines, each noted in the change log as its post begins, and held for the batch.
    void writeLines() { lines->postHeldRows(); }

    /// Where the header or the lines are read from: the view that the screen reads them from, whose looked-up columns
    /// its change log notes beside the stored ones. A document that no change log notes reads its table.
    QString readFrom(const QString& view, const QString& table) const {
        return logTag != 0 && !view.isEmpty() && view.compare(table, Qt::CaseInsensitive) != 0 ? view : table;
    }

    /// Texts that a header or a line gives and its table lacks, as a screen's views have them (a line's stock name,
    /// the name of the header's bank), go with it unwritten: the posting describes its movements by them.
    static void keepTextsBeside(DataSet& rows, const std::vector<Record>& records) {
        FieldsInOrder known;
        for (const Record& record : records) {
            known.nextRecord();
            for (const auto& [column, value] : record.columns())
                if (value.isText() && !known.at(rows, column).field)
                    known.found(rows.calculated(column, ftString));
        }
    }

    /// The links are written once the header has its number; the stock check reads those to dispatches before.
    void openLinks() {
        for (const TableRows& table : draft.links) {
            if (table.table.compare("DELIVERYTRANS", Qt::CaseInsensitive) != 0)
                continue;
            if (!dispatched)
                dispatched = batchOf("DELIVERYTRANS");
            LeftToTable leftOut;
            for (const Record& row : table.rows) {
                dispatched->Append();
                assign(*dispatched, row, false);
                leftOut.leaveRest(*dispatched, row);
                dispatched->Post();
            }
        }
    }

    /// A lot row takes its line's warehouse, and an entry its line's quantity, where it gives none; an entry of a
    /// lot that is not stored yet stores it first.
    void openLots() {
        if (draft.lots.empty())
            return;
        lots = batchOf("STOCKLOTSTRANS", "qryStockLotsTrans", logTag);
        lots->NoLogs = true; // until they name the document
        LeftToTable leftOut;
        for (const Record& row : draft.lots) {
            const int line = lines->findRow("ITEMNO", {row["ROOTRECEIPTITEMNO"]});
            const auto ofLine = [&](const char* column) {
                return line >= 0 && lines->has(column) ? lines->valueAt(line, (*lines)[column]) : Value();
            };
            lots->Append();
            DNTableBeforePostEvent(*lots);
            assign(*lots, row, false);
            leftOut.leaveRest(*lots, row);
            if ((*lots)["DEPOTID"].AsInteger() == 0)
                (*lots)["DEPOTID"] = ofLine("DEPOTID");
            if (row["ENTRYEXIT"].toInt() == static_cast<int>(StockSide::Entry)) {
                if ((*lots)["QUANTITY"].AsFloat() == 0)
                    (*lots)["QUANTITY"] = ofLine("QUANTITY");
                if ((*lots)["STOCKLOTSID"].AsInteger() == 0)
                    (*lots)["STOCKLOTSID"] =
                        storeEntryLot({.values = row.columns(),
                                       .stockId = ofLine("STOCKID").toInt(),
                                       .gradeId = ofLine("GRADEID").toInt(),
                                       .entryDate = (*header)["TRANSDATE"].AsDateTime(),
                                       .actId = header->has("ACTID") ? (*header)["ACTID"].value() : Value()});
            }
            lots->Post();
        }
    }

    // Stock and number, with the books locked

    void checkStockAndNumber(int storedId) {
        if (order == LockOrder::RowsFirst)
            lockBooks();
        checkStock(storedId);
        giveNumber();
    }

    bool checksStock() const {
        return checksStockOf(draft.origin) &&
               std::ranges::none_of(rules, [](const KindRules* kind) { return kind->checksNoStock; }) &&
               lines->has("STOCKID") && !lines->IsEmpty();
    }

    /// The counts, the balances and the blocked stock that the three checks read do not depend on each other's
    /// answers: they go to the server together, and each check still speaks in its turn.
    std::vector<sql::Connection::Batch> stockCheckReadings(int storedId) {
        DataSet& checked = *lines;
        TupQuery* stored = changing ? &storedLines() : nullptr;
        const bool issues = integerOf(*header, "STATUS") != StatusCancelled;
        std::vector<sql::Connection::Batch> readings;
        for (auto reading :
             {stockCountReading(draft.kind, DocumentAction::Save, *header, stored, &checked, dispatched.get()),
              storedId == 0 ? stockShortageReading(checked, lots.get(), dispatched.get(), draft.kind) : std::nullopt,
              issues ? blockageReading(checked, draft.kind, storedId, takenOver()) : std::nullopt})
            if (reading)
                readings.push_back(std::move(*reading));
        return readings;
    }

    /// A new document's stock check reads what its lines and header say, and nothing of the server's answers: where
    /// its lines are stored before the books are locked, its readings are made while the lines' statement, or the
    /// next one before the check, is awaited.
    bool stockReadingsGiven = false;
    std::optional<std::vector<sql::Connection::Batch>> stockReadingsMeanwhile;

    void makeStockReadingsMeanwhile() {
        if (order != LockOrder::RowsFirst || changing || !checksStock())
            return;
        stockReadingsGiven = true;
        db().whileAwaiting([this] { stockReadingsMeanwhile = stockCheckReadings(0); });
    }

    /// The stock check's readings as made meanwhile; made now where they were not, or where what they would have read
    /// from the server was refused there.
    std::vector<sql::Connection::Batch> stockReadingsOf(int storedId) {
        if (std::exchange(stockReadingsGiven, false) && storedId == 0) {
            try {
                db().awaitedWorkDone();
            } catch (...) {
                if (!db().refusedWhileAwaiting())
                    throw;
            }
            if (stockReadingsMeanwhile && !db().refusedWhileAwaiting())
                return *std::exchange(stockReadingsMeanwhile, std::nullopt);
        }
        return stockCheckReadings(storedId);
    }

    void checkStock(int storedId) {
        DataSet& checked = *lines;
        if (!checksStock())
            return;
        TupQuery* stored = changing ? &storedLines() : nullptr;
        const TakenOver taken = takenOver();
        const bool issues = integerOf(*header, "STATUS") != StatusCancelled; // a cancelled document takes nothing
        db().readAhead(stockReadingsOf(storedId));
        zuqSayimVarmi(draft.kind, DocumentAction::Save, *header, stored, &checked, dispatched.get());
        // With the books held the save only refuses; what only warns, the caller shows once nothing is held.
        StockFindings shortages =
            findStockShortages(*header, checked, lots.get(), dispatched.get(), draft.kind, storedId, false);
        if (shortages.refuses())
            throw StockShortagesRefused(stockRefusalText(shortages), std::move(shortages));
        stockWarnings = std::move(shortages);
        if (const QString blocked = issues ? blockedStockRefusal(checked, draft.kind, storedId, taken) : QString();
            !blocked.isEmpty())
            throw SaveRefused(blocked);
    }

    /// The lines that their dispatches moved, and what the document delivers of order lines.
    TakenOver takenOver() const {
        TakenOver taken{.dispatchLinks = dispatched.get()};
        for (const TableRows& table : draft.links)
            if (table.table.compare("ORDERSTRANS", Qt::CaseInsensitive) == 0)
                for (const Record& row : table.rows)
                    taken.ofOrderLines[{row["RECEIPTID"].toInt(), row["ITEMNO"].toInt()}] += row["QUANTITY"].toDouble();
        return taken;
    }

    void giveNumber() {
        Field* number = header->FindField(tables.number);
        if (!number || !draft.numbered || std::ranges::any_of(rules, [&](const KindRules* kind) {
                return kind->keepsGivenNumber && kind->keepsGivenNumber(draft);
            }))
            return;
        if (draft.eDocumentSeries)
            documentRules->numberInSeries(*header, draft.kind, *draft.eDocumentSeries);
        if (const auto own = ownNumber()) {
            if (number->AsString().trimmed().isEmpty())
                *number = own({});
            if (!changing || number->changed())
                settleOwnNumber(*number, own);
        } else if (number->AsString().trimmed().isEmpty()) {
            const auto blank =
                std::ranges::find_if(rules, [](const KindRules* kind) { return bool(kind->blankNumber); });
            if (blank == rules.end())
                drawFreeNumber(*number);
            else {
                *number = (*blank)->blankNumber(inSave(false));
                settleGivenNumber(*number);
            }
        } else if (!changing || number->changed())
            settleGivenNumber(*number);
        if (byScreen.eDocumentNumber || std::ranges::any_of(rules, [&](const KindRules* kind) {
                return kind->eDocumentNumber && kind->eDocumentNumber(draft);
            })) {
            documentRules->numberAsEDocument(*header, draft.kind);
            if (Field* document = header->FindField("DOCUMENTNO");
                document && draft.header.has("DOCUMENTNO") && document->AsString().isEmpty())
                *document = number->value();
        }
        if (number->AsString().isEmpty())
            *number = QString::number(id);
        refuseNumberPastItsWidth(*number);
        if (Field* document = header->FindField("DOCUMENTNO");
            document && document->AsString().isEmpty() && takesNumberAsDocumentNo())
            *document = number->value();
    }

    /// A number longer than its column, such as the one after a series' highest of the column's width, would be stored
    /// cut short, as another document's number.
    static void refuseNumberPastItsWidth(const Field& number) {
        if (number.Size > 0 && number.AsString().size() > number.Size)
            throw SaveRefused(QString("Verilecek numara (%1) %2 karakterden uzun; numarayı elle giriniz.")
                                  .arg(number.AsString())
                                  .arg(number.Size));
    }

    /// Whether a header whose DOCUMENTNO is empty takes the document's number, of a draft of the kind's screen or of
    /// code that saves it as the screen would: where the kind's rules say, else where the screen of a screen's draft
    /// gives it, or the kind's screen of a draft of stock lines that code saves as it would.
    bool takesNumberAsDocumentNo() const {
        const bool ofScreen = draft.origin == DraftOrigin::Screen;
        if (!ofScreen && !givenAsScreen)
            return false;
        for (const KindRules* kind : rules)
            if (kind->documentNoFromNumber)
                return *kind->documentNoFromNumber;
        return ((ofScreen && draft.formCode > 0) || givenAsScreen) && documentRules->documentNoFromNumber(formCode);
    }

    /// The next number of the series that no other document of it holds: a counter falls behind the numbers that
    /// were typed in, and passes over them here.
    void drawFreeNumber(Field& number) {
        for (QString drawn = documentRules->drawNumber(*header, draft.kind, formCode), last;
             !drawn.isEmpty() && drawn != last;) {
            lockNumber(tables.header, drawn);
            number = drawn;
            if (!documentRules->isNumberTaken(*header, tables.header, formCode))
                return;
            last = std::exchange(drawn, documentRules->drawNumber(*header, draft.kind, formCode));
        }
    }

    using OwnNumber = std::function<QString(const QString& taken)>;

    /// The kind's own rule of numbering: the first of its rules that numbers; none numbers by the series and
    /// counters.
    OwnNumber ownNumber() {
        for (const KindRules* kind : rules)
            if (kind->number)
                return [this, kind](const QString& taken) { return kind->number(taken, inSave(false)); };
        return {};
    }

    /// A number of the kind's own rule that another document holds gives way to the rule's next one.
    void settleOwnNumber(Field& number, const OwnNumber& own) {
        lockNumber(tables.header, number.AsString());
        if (!documentRules->isNumberTaken(*header, tables.header, formCode))
            return;
        notices << "Aynı Fiş No'ya ait başka kayıt var.\rYenisi veriliyor.";
        number = own(number.AsString());
        lockNumber(tables.header, number.AsString());
    }

    void settleGivenNumber(Field& number) {
        lockNumber(tables.header, number.AsString());
        if (draft.takenNumber == TakenNumber::Keep || !documentRules->isNumberTaken(*header, tables.header, formCode))
            return;
        const QString taken = "Aynı Fiş No'ya ait başka kayıt var.";
        if (draft.takenNumber == TakenNumber::Refuse)
            throw SaveRefused(taken);
        notices << taken + "\rYenisi veriliyor.";
        number = QString();
        drawFreeNumber(number);
        if (documentRules->isNumberTaken(*header, tables.header, formCode))
            throw SaveRefused(taken);
    }

    // Writing

    /// What the stored document did is taken back before its rows are written anew: its sources' quantities, lots,
    /// serials and plan, its reservations, shelf entries and costs, its other rows, and its lines.
    /// The change log notes what goes in the order in which the screens delete it: the links to the sources, the
    /// lines, and then the rows that hang on the document.
    void takeBackStored(const QStringList& held) {
        for (const bool isLink : {true, false}) {
            if (!isLink) {
                logStoredLinesGone();
                takeBackNote();
            }
            for (const QString& table : held) {
                if (sourceLinkTables().contains(table) != isLink || kindWritesRowsOf(table))
                    continue;
                logStoredLinksGone(table);
                takeBackRowsByRoot(table, draft.kind, storedKind, id);
            }
        }
        documentRules->takeBackReservations(storedKind, id);
        documentRules->takeBackShelfEntries(storedKind, id);
        CostTransDelete(storedKind, id);
        for (const TableRows& other : draft.rows)
            deleteStoredRows(other);
        storedBudgets = budgetsOfStoredLines();
        db().execute("DELETE FROM " + tables.lines + " WHERE" + CompanyPeriodCond() + " AND " + tables.key + " = :ID",
                     id);
    }

    QStringList budgetsOfStoredLines() const {
        if (!tableHasColumn(tables.lines, "BUDGETID"))
            return {};
        QStringList budgets;
        for (const Values& row : db().select("SELECT DISTINCT BUDGETID FROM " + tables.lines + " WHERE" +
                                                 CompanyPeriodCond() + " AND " + tables.key + " = :ID AND BUDGETID > 0",
                                             id)
                                     .rows)
            budgets << row.front().toString();
        return budgets;
    }

    /// The lines of the stored document that a change replaces, as their view reads them: read once, for the stock
    /// checks and for the change log, with the books held.
    TupQuery& storedLines() {
        if (!storedLines_)
            storedLines_ = std::make_unique<TupQuery>(storedLinesText(), session().CompanyId, session().CPeriodId, id);
        return *storedLines_;
    }

    /// The stored lines' read, as their view gives them in order; one text for every save, so that the server keeps
    /// its plan of the view.
    QString storedLinesText() const {
        return "SELECT * FROM " + readFrom(draft.linesLogTable, tables.lines) + ofStored(tables) + " ORDER BY ITEMNO";
    }

    /// The stored lines that a change replaces are noted in the change log as deleted, as the screens delete them:
    /// as their view reads them, from the last.
    void logStoredLinesGone() {
        if (logTag == 0)
            return;
        TupQuery& stored = storedLines();
        stored.Name = "qryDetail";
        stored.LogTag = logTag;
        stored.LogTable = draft.linesLogTable;
        for (int row = stored.rowCount() - 1; row >= 0; --row) {
            stored.moveTo(row);
            WriteChangeLog(stored, true);
        }
    }

    /// The stored rows of a table that the draft gives again, its links and its plan, are noted in the change log as
    /// deleted, under the name that the draft gives them, as the screens replace them: from the last.
    void logStoredLinksGone(const QString& table) const {
        const auto given = std::ranges::find_if(draft.links, [&](const TableRows& rows) {
            return rows.table.compare(table, Qt::CaseInsensitive) == 0 && !rows.name.isEmpty();
        });
        if (given != draft.links.end())
            logStoredGone(table, given->name, " WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID",
                          {session().CompanyId, storedKind, id});
        else if (table == "DCPLAN" && (!draft.plan.empty() || byScreen.paymentPlan))
            logStoredGone(table, "qryDCPlan", " WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID",
                          {session().CompanyId, storedKind, id});
    }

    void logStoredGone(const QString& table, const QString& name, const QString& where, const Values& keys,
                       const QString& logTable = {}) const {
        if (logTag == 0 || name.isEmpty())
            return;
        TupQuery stored;
        stored.SQL = "SELECT * FROM " + readFrom(logTable, table) + where;
        stored.openWith(keys);
        stored.Name = name;
        stored.LogTag = logTag;
        stored.LogTable = logTable;
        // From the last, as the screens delete the rows of a detail.
        for (int row = stored.rowCount() - 1; row >= 0; --row) {
            stored.moveTo(row);
            WriteChangeLog(stored, true);
        }
    }

    /// Rows that were posted before they were complete are noted in the change log as the new rows that they are.
    static void logAsInserted(TupQuery& rows) {
        rows.NoLogs = false;
        if (rows.LogTag != 0)
            rows.forEach([&] { WriteChangeLog(rows, false); });
    }

    void writeRows() {
        writeLines();
        // Where the plan's rows follow, the lines go with their statement: a refusal of the lines fails the save
        // there, with the server's words, as their own statement would have.
        if (!kindWritesRowsOf("DCPLAN") && !plan().empty())
            lines->insertsWithNextStatement = refusedRows();
        makeStockReadingsMeanwhile();
        lines->UpdateBatch();
        writeNote();
        if (!kindWritesRowsOf("DCPLAN"))
            writeByRoot("DCPLAN", "qryDCPlan", plan(), true);
        if (lots) {
            lots->forEach([&] {
                lots->Edit();
                fillSourceLine(*lots);
                lots->Post();
            });
            logAsInserted(*lots);
            lots->UpdateBatch();
        }
        writeByRoot("STOCKSERIESTRANS", {}, serialsToWrite(), false, [&](DataSet& row) { serialOfLine(row); });
        if (!draft.serials.empty())
            SetStockSeriesStatus(draft.kind, id);
    }

    /// The draft's serial movements, an entry of a serial number that is not stored yet naming the one stored for it.
    std::vector<Record> serialsToWrite() const {
        std::vector<Record> serials = draft.serials;
        for (Record& row : serials) {
            if (row["STOCKSERIESID"].toInt() != 0 || row["ENTRYEXIT"].toInt() != static_cast<int>(StockSide::Entry) ||
                row["SERIESNO"].toString().isEmpty())
                continue;
            const int line = lines->findRow("ITEMNO", {row["ROOTRECEIPTITEMNO"]});
            const int stockId = row["STOCKID"].toInt() != 0 || line < 0
                                    ? row["STOCKID"].toInt()
                                    : lines->valueAt(line, (*lines)["STOCKID"]).toInt();
            row["STOCKSERIESID"] = storeEntrySerial(row, stockId);
        }
        return serials;
    }

    /// After the number, which a row by ROOTID carries.
    void writeOtherRows() {
        for (const TableRows& other : draft.rows) {
            if (other.rows.empty())
                continue;
            auto rows = batchOf(other.table, other.name, logTag, readFrom(other.logTable, other.table));
            rows->LogTable = other.logTable;
            LeftToTable leftOut;
            for (const Record& row : other.rows) {
                rows->Append();
                DNTableBeforePostEvent(*rows);
                assign(*rows, row, false);
                leftOut.leaveRest(*rows, row);
                (*rows)[other.byColumn] = id;
                if (other.byColumn == "ROOTID") {
                    (*rows)["ROOT"] = draft.kind;
                    assignIfPresent(*rows, "ROOTRECEIPTNO", (*header)[tables.number].value());
                } else if (other.byColumn == "TROOTID") {
                    (*rows)["TROOT"] = draft.kind;
                    (*rows)["TRANSDATE"] = (*header)["TRANSDATE"].value();
                    numberAmongItsSource(*rows, other.table, runningNumbers);
                }
                if (!other.ownKey.isEmpty() && (*rows)[other.ownKey].AsInteger() == 0)
                    (*rows)[other.ownKey] = GetMaxId(other.table, other.ownKey);
                rows->Post();
            }
            rows->UpdateBatch();
            if (other.byColumn == "TROOTID" && other.settlesSources)
                rows->forEach([&] { documentRules->settleRootSource(*rows, false); });
        }
    }

    /// Running numbers of the rows that name one source (ROOT and ROOTID), by source: the first is the next of the
    /// stored ones, each further row of the draft the next again, since the rows are not stored yet.
    using RunningNumbers = std::map<std::pair<int, int>, int>;
    RunningNumbers runningNumbers;

    static void numberAmongItsSource(DataSet& row, const QString& table, RunningNumbers& numbers) {
        const std::pair source{row["ROOT"].AsInteger(), row["ROOTID"].AsInteger()};
        if (const auto known = numbers.find(source); known != numbers.end()) {
            row["TRANSITEMNO"] = ++known->second;
            return;
        }
        TableMaxValueForEdit(row, table, "TRANSITEMNO;ROOT;ROOTID");
        numbers[source] = row["TRANSITEMNO"].AsInteger();
    }

    /// The stored rows that name the document as the draft's rows of the table do.
    void deleteStoredRows(const TableRows& other) const {
        const QString ofEntry = other.among.isEmpty() ? QString() : " AND (" + other.among + ")";
        if (other.byColumn == "TROOTID") {
            // The document is the target of these rows; their sources' quantities and statuses follow their going.
            const QString ofDocument =
                " FROM " + other.table + " WHERE COMPANYID = :CI AND TROOT = :KIND AND TROOTID = :ID" + ofEntry;
            TupQuery stored("SELECT *" + ofDocument, session().CompanyId, storedKind, id);
            if (logTag != 0 && !other.name.isEmpty()) {
                stored.Name = other.name;
                stored.LogTag = logTag;
                stored.forEach([&] { WriteChangeLog(stored, true); });
            }
            db().execute("DELETE" + ofDocument, session().CompanyId, storedKind, id);
            if (other.settlesSources)
                stored.forEach([&] { documentRules->settleRootSource(stored, true); });
            return;
        }
        if (other.byColumn == "ROOTID") {
            const QString ofDocument = " WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID" + ofEntry;
            logStoredGone(other.table, other.name, ofDocument, {session().CompanyId, storedKind, id}, other.logTable);
            db().execute("DELETE FROM " + other.table + ofDocument, session().CompanyId, storedKind, id);
            return;
        }
        const bool byPeriod = tableHasColumn(other.table, "CPERIODID");
        const QString ofDocument =
            " WHERE" + (byPeriod ? CompanyPeriodCond() : CompanyCond()) + " AND " + other.byColumn + " = :ID" + ofEntry;
        logStoredGone(other.table, other.name, ofDocument, {id}, other.logTable);
        db().execute("DELETE FROM " + other.table + ofDocument, id);
    }

    /// The document's side of a row that names its line: its company and period, kind, key, number and date.
    void fillSourceLine(DataSet& row) const {
        assignIfPresent(row, "COMPANYID", session().CompanyId);
        assignIfPresent(row, "CPERIODID", session().CPeriodId);
        row["ROOT"] = draft.kind;
        row["ROOTID"] = id;
        assignIfPresent(row, "ROOTRECEIPTNO", (*header)[tables.number].value());
        if (Field* date = row.FindField("TRANSDATE"); date && date->IsNull())
            *date = (*header)["TRANSDATE"].value();
    }

    /// A serial number's movement is in its line's stock and warehouse, and with the header's account, where it
    /// names none: else the serial number would be in stock in no warehouse, and could not be issued.
    void serialOfLine(DataSet& row) const {
        const int line = lines->findRow("ITEMNO", {row["ROOTRECEIPTITEMNO"].value()});
        const auto ofLine = [&](const char* column) {
            return line >= 0 && lines->has(column) ? lines->valueAt(line, (*lines)[column]) : Value();
        };
        for (const char* column : {"STOCKID", "DEPOTID"})
            if (row.has(column) && row[column].AsInteger() == 0 && !ofLine(column).isNull())
                row[column] = ofLine(column);
        if (row.has("ACTID") && row["ACTID"].AsInteger() == 0 && header->has("ACTID"))
            row["ACTID"] = (*header)["ACTID"].value();
    }

    void writeByRoot(const QString& table, const QString& name, const std::vector<Record>& records, bool numbered,
                     const std::function<void(DataSet&)>& completed = {}) {
        if (records.empty())
            return;
        auto rows = batchOf(table, name, name.isEmpty() ? 0 : logTag);
        // The plan's new rows go with the statement after them, with the books' lock and the stock checks' readings
        // where those follow, in their exchange.
        if (table == "DCPLAN")
            rows->insertsWithNextStatement = refusedRows();
        int itemNo = 0;
        std::vector<std::pair<int, int>> handedOn; // a row's new key, and the one that it was read with
        LeftToTable leftOut;
        for (const Record& record : records) {
            rows->Append();
            DNTableBeforePostEvent(*rows);
            assign(*rows, record, false);
            leftOut.leaveRest(*rows, record);
            fillSourceLine(*rows);
            if (completed)
                completed(*rows);
            // Each row its own key, by which its payments find it.
            if (numbered) {
                (*rows)[table + "ID"] = GetMaxId(table, table + "ID");
                (*rows)["ITEMNO"] = ++itemNo;
                if (table == "DCPLAN")
                    // Payments left under the key from before belong to no row; they go with the statement after this,
                    // which a failure to delete them stops.
                    writeWithNextStatement("DELETE FROM DCPLANITEM WHERE DCPLANID = :ID",
                                           {Value((*rows)["DCPLANID"].AsInteger())});
                if (const int former = record[table + "ID"].toInt(); former > 0)
                    handedOn.emplace_back((*rows)[table + "ID"].AsInteger(), former);
            }
            rows->Post();
        }
        rows->UpdateBatch();
        if (!name.isEmpty())
            written.push_back({.table = table, .rows = Record::allOf(*rows), .name = name});
        if (table == "DCPLAN")
            handPlanPaymentsOn(handedOn);
    }

    /// The payments of a plan's row follow it to its new key; those of a row that is still stored belong to the
    /// document that this one was copied from.
    static void handPlanPaymentsOn(const std::vector<std::pair<int, int>>& rows) {
        for (const auto& [id, former] : rows)
            db().execute("UPDATE DCPLANITEM SET DCPLANID = :ID WHERE DCPLANID = :FORMER"
                         " AND NOT EXISTS (SELECT 1 FROM DCPLAN WHERE DCPLANID = :FORMER)",
                         id, former);
    }

    /// The seal is given as the header is written; the change log notes a new header without it, as the screens
    /// note theirs.
    void writeHeader() {
        if (header->has("CHECKMD5SUM") && header->has("TRANSTYPE")) {
            Field& seal = (*header)["CHECKMD5SUM"];
            seal = documentSeal((*header)["TRANSTYPE"].AsInteger(), id);
            seal.Secret = !changing;
        }
        // The record log goes with the header's statement, so that nothing waits to be written when the posting
        // reads its numbers ahead.
        WriteRecordLog(changing ? "Düzeltme" : "Ekle", *header, formCode);
        // A new header goes with the statement after it, as with the posting's readings ahead.
        if (!changing)
            header->insertsWithNextStatement = refusedRows();
        header->Post();
    }

    /// Each row takes its running number while it is new: the number stays reserved until the commit. The rows are
    /// posted, and noted in the change log, before the header, as the screens write them; written after it.
    void postLinks() {
        for (const TableRows& table : draft.links) {
            const QString name = table.table.toUpper();
            auto& rows = links[name];
            if (!rows)
                rows = batchOf(name, table.name, logTag);
            LeftToTable leftOut;
            for (const Record& row : table.rows) {
                rows->Append();
                DNTableBeforePostEvent(*rows);
                assign(*rows, row, false);
                leftOut.leaveRest(*rows, row);
                // The document's side is this document's, whatever document the row was read from.
                (*rows)["ROOT"] = draft.kind;
                (*rows)["ROOTID"] = id;
                documentRules->fillLinkRow(*header, *rows, name, draft.kind);
                if (!table.ownKey.isEmpty() && (*rows)[table.ownKey].AsInteger() == 0)
                    (*rows)[table.ownKey] = GetMaxId(name, table.ownKey);
                // What the row says of its own line and date stands; the document's side is the save's.
                for (const char* own : {"TRANSDATE"})
                    if (!row[own].isNull())
                        assignIfPresent(*rows, own, row[own]);
                rows->Post();
            }
        }
    }

    void writeLinks() {
        for (auto& [table, rows] : links) {
            rows->UpdateBatch();
            if (sourceLinkTables().contains(table) && documentRules->deliversSources(draft.kind, table))
                documentRules->updateSources(table, draft.kind, id);
        }
    }

    WrittenDocument writtenDocument() {
        WrittenDocument written{.kind = draft.kind,
                                .id = id,
                                .header = *header,
                                .lines = *lines,
                                .lots = lots.get(),
                                .storedBudgets = storedBudgets};
        for (auto& [table, rows] : links)
            written.links[table] = rows.get();
        return written;
    }

    // The posting

    /// What hears of the database's refusal of the document's own rows that went with a later statement: it fails the
    /// save with the server's error, as the rows' own statement would have, wherever it is heard of.
    std::function<void(const sql::SqlError&)> refusedRows() {
        return [this](const sql::SqlError& refusal) {
            rowsRefused = refusal;
            throw refusal;
        };
    }

    /// A movement that the database refuses fails the posting, with the database's text, also where the refusal is
    /// heard of after the posting, with a statement that the movements went with. A refusal of the document's own rows
    /// heard of in the posting stays the save's.
    template <typename Step>
    auto asPosting(const Step& step) -> decltype(step()) {
        try {
            const HeldWriteRefusals posting(
                [](const sql::SqlError& refusal) { throw PostingFailed(refusal.message()); });
            return step();
        } catch (const SaveRefused&) {
            throw;
        } catch (const Error& error) {
            if (rowsRefused)
                throw *rowsRefused;
            throw PostingFailed(error.message());
        }
    }

    PostedDocument postByEngine() {
        return asPosting([&] { return postDocument(root); });
    }

    void post() {
        root = TRootRecord{.Root = draft.kind,
                           .RootId = id,
                           .RootNo = (*header)[tables.number].AsString(),
                           .TransDate = (*header)["TRANSDATE"].AsDateTime(),
                           .TransType = integerOf(*header, "TRANSTYPE") ? integerOf(*header, "TRANSTYPE") : draft.kind,
                           .TableMaster = header.get(),
                           .TableDetail = lines.get(),
                           .SystemCurrCode = session().SystemDoviz,
                           .FirstSaveMark = movementMark};
        const std::optional<bool> toAccount = decidedByRules(&KindRules::postsToAccount);
        std::optional<bool> voucher = decidedByRules(&KindRules::makesVoucher);
        if (!voucher && !voucherFollowsOf(draft.origin))
            voucher = false;
        if (!voucher)
            voucher = draft.makesVoucher;
        root.ACTCHECK = toAccount.value_or(false);
        root.AUTOACC = voucher.value_or(false);
        documentRules->describeForPosting(root, toAccount.has_value(), voucher.has_value());
        root.PostedByInstalmentSale = takesInstalmentSaleLines();
        const bool cancelled = integerOf(*header, "STATUS") == StatusCancelled;
        if (posting == PostingMode::None || cancelled)
            root.AUTOACC = false;
        if (changing) {
            // The engine and a kind's own step merge into the stored stock movements of the same kind; the other ways
            // make them anew.
            const bool merges = ((posting == PostingMode::Engine && !cancelled) || posting == PostingMode::Own) &&
                                storedKind == draft.kind;
            asPosting([&] {
                EntegreGeriAl(storedKind, id,
                              merges ? moneyAndItemMovements : QStringList{"STOCKTRANS"} + moneyAndItemMovements);
            });
        }
        if (!cancelled && posting == PostingMode::Engine)
            storeAverageDueDate(postByEngine().averageDueDate);
        else if (!cancelled && posting == PostingMode::Retail)
            SqlEvrakEntegrasyonu(id);
        else if (posting == PostingMode::Own)
            asPosting([&] { postOwn(); }); // cancelled too: the kind's rules say what that moves
        if (changing)
            documentRules->reattachClosings(draft.kind, id);
    }

    /// What the first of the kind's rules that decides says of the draft; unset when none does.
    std::optional<bool>
    decidedByRules(std::function<std::optional<bool>(const DocumentDraft&)> KindRules::*rule) const {
        for (const KindRules* kind : rules)
            if (kind->*rule)
                if (const std::optional<bool> decided = (kind->*rule)(draft))
                    return decided;
        return std::nullopt;
    }

    void postOwn() {
        for (const KindRules* kind : rules)
            if (kind->posts)
                kind->posts(root, inSave(false));
    }

    /// Lines taken from an instalment sale, which has charged the customer already: the document posts no money.
    bool takesInstalmentSaleLines() const {
        return std::ranges::any_of(draft.rows, [](const TableRows& other) {
            return other.byColumn == "TROOTID" && other.table.compare("ROOTTRANS", Qt::CaseInsensitive) == 0 &&
                   std::ranges::any_of(other.rows,
                                       [](const Record& row) { return row["ROOT"].toInt() == kind::InstalmentSale; });
        });
    }

    void storeAverageDueDate(const std::optional<QDateTime>& date) {
        if (!date || !header->has("DUEAVG"))
            return;
        db().execute("UPDATE " + tables.header + " SET DUEAVG = :DAY WHERE" + CompanyPeriodCond() + " AND " +
                         tables.key + " = :ID",
                     *date, id);
        header->takeStored({{&(*header)["DUEAVG"], *date}});
    }
};

} // namespace

LockOrder lockOrderOf(int kind, bool isNew, bool hasLotsOrSerials) {
    return isNew && !hasLotsOrSerials && !documentRules->locksBooksBeforeRows(kind) ? LockOrder::RowsFirst
                                                                                    : LockOrder::BooksFirst;
}

LockOrder lockOrderOf(const DocumentDraft& draft, const std::function<bool()>& linesFollowLots) {
    const LockOrder order = lockOrderOf(draft.kind, draft.id == 0, !draft.lots.empty() || !draft.serials.empty());
    // Lines of stocks that follow lots make lot movements that carry the number.
    return order == LockOrder::RowsFirst && linesFollowLots() ? LockOrder::BooksFirst : order;
}

LockOrder lockOrderOf(const DocumentDraft& draft) {
    return lockOrderOf(draft, [&] {
        return draft.stocksFollowingLots ? !draft.stocksFollowingLots->empty()
                                         : !LineStocks::of(draft.lines).followingLots.empty();
    });
}

namespace {

SavedDocument saveDraft(DocumentDraft& draft, bool givesBack) {
    const DocumentWriting writing;
    const BooksOf books(draft.company, draft.period);
    DocumentSave save(draft);
    save.check();
    const bool ownsTransaction = !InTransaction();
    inTransaction([&] {
        // Nothing in the save goes on after a statement that fails: the save rolls back, and the user reads why.
        const sql::UnguardedStatements endingAtAFailure(db());
        save.write();
        if (ownsTransaction)
            save.readVoucherAfterCommit();
    });
    SavedDocument saved = save.outcome(givesBack);
    if (ownsTransaction)
        save.afterCommit(saved);
    return saved;
}

} // namespace

SavedDocument saveDocument(DocumentDraft& draft) { return saveDraft(draft, true); }

SavedDocument saveDocument(DocumentDraft&& draft) { return saveDraft(draft, false); }

void postAgain(DocumentDraft& draft) {
    const DocumentWriting writing;
    DocumentSave save(draft);
    save.check();
    inTransaction([&] { save.postAgain(); });
}

void runProcedureOfSave(const QString& table, const DataSet& header) {
    const DocumentWriting writing;
    documentRules->runTableProcedure(tableProcedureOf(table), header);
}

void afterDocumentCommit(SavedDocument& saved) {
    const DocumentWriting writing;
    const BooksOf books(saved.company, saved.period);
    const DocumentTables tables = DocumentTables::of(saved.kind);
    TupQuery header("SELECT * FROM " + tables.header + " WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                    saved.id);
    TupQuery lines("SELECT * FROM " + tables.lines + " WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", saved.id);
    const TRootRecord root{.Root = saved.kind,
                           .RootId = saved.id,
                           .RootNo = saved.number,
                           .TransDate = header["TRANSDATE"].AsDateTime(),
                           .TransType = header.has("TRANSTYPE") ? header["TRANSTYPE"].AsInteger() : saved.kind,
                           .SystemCurrCode = session().SystemDoviz,
                           .AUTOACC = saved.makesVoucher};
    DocumentSave::runAfterCommit(saved, tables, header, lines,
                                 WrittenDocument{.kind = saved.kind, .id = saved.id, .header = header, .lines = lines},
                                 root);
}

} // namespace kavrel
