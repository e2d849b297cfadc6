// The vouchers in the database: writing, finding and deleting those of a document.
#include "posting/vouchers/voucher_store.h"

#include "posting/vouchers/pending_vouchers.h"

#include "posting/vouchers/document_tables.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/kept_select.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/screens/record_log.h"
#include "core/screens/source_records.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/document_writes.h"
#include "posting/record_values.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/pending_vouchers.h"
#include "posting/vouchers/voucher_builder.h"

#include <QScopeGuard>
#include <array>
#include <deque>
#include <limits>
#include <optional>

namespace kavrel {
namespace {

thread_local const ReadingsAfterVoucher* innermostReadings = nullptr;
thread_local const WhileVoucherCommits* innermostWork = nullptr;

using NamedValues = std::vector<std::pair<QString, Value>>;

constexpr int MainAccountLength = 3;

QString ofDocument() { return CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ROOTID"; }

/// What a refused write of a voucher raises through the statement that it went with, so that no caller in between,
/// such as the record log, takes it for its own failure.
struct RefusedWrite {
    sql::SqlError error;
};

/// The writes of a voucher go to the server at once, and are heard of with the statement after them, or with the
/// commit, in its exchange; `settle` hears of those that are still on their way. A refusal is raised before that
/// statement runs, as the write itself would have raised it.
class HeldWrites {
public:
    void insertRows(const QString& table, const QStringList& columns, std::vector<Values> rows) {
        hold({.table = table, .columns = columns, .rows = std::move(rows)});
    }
    void execute(const QString& text, Values parameters) { hold({.text = text, .parameters = std::move(parameters)}); }
    static void settle() { db().sendHeldWrites(); }

    /// Runs `work`, which writes through a `HeldWrites`, and raises a refusal as the server's error.
    static void refusingAsTheServer(const std::function<void()>& work) {
        try {
            work();
        } catch (const RefusedWrite& refused) {
            throw refused.error;
        }
    }

private:
    static void hold(sql::HeldWrite write) {
        write.failed = [](const sql::SqlError& error) { throw RefusedWrite{error}; };
        db().writeAtOnce(std::move(write));
    }
};

/// Stores what the table has columns for, with the standard columns.
void insertStamped(HeldWrites& writes, const QString& table, std::vector<NamedValues> records) {
    const Value now = ServerNow();
    const TfrmFinansLib& state = session();
    const NamedValues stamps{{"COMPANYID", state.CompanyId},
                             {"CPERIODID", state.CPeriodId},
                             {"SID", state.SUBEID},
                             {"INSERTUSERID", state.UserId},
                             {"INSERTDATE", now},
                             {"EDITUSERID", state.UserId},
                             {"EDITDATE", now}};
    for (NamedValues& record : records)
        record.insert(record.end(), stamps.begin(), stamps.end());

    QStringList columns;
    std::vector<Values> rows(records.size());
    const auto definition = db().tableInfo(table);
    for (size_t position = 0; position < records.front().size(); ++position) {
        const auto column = std::ranges::find(definition->columns, records.front()[position].first, &sql::Column::name);
        if (column == definition->columns.end())
            continue;
        columns += column->name;
        for (size_t row = 0; row < rows.size(); ++row) {
            const Value& value = records[row][position].second;
            rows[row].push_back(value.isText() ? Value(value.toString().left(column->size)) : value);
        }
    }
    writes.insertRows(table, columns, std::move(rows));
}

/// Gives the voucher of the parameter ID the totals of its rows.
QString sumUpStatement() {
    const QString ofVoucher = CompanyPeriodCond() + " AND RECEIPTID = :ID";
    return QString(R"(UPDATE ACCRECEIPT SET EDITDATE = GETDATE(),
                                            DEBIT = (SELECT SUM(DEBIT) FROM ACCRECEIPTITEM WHERE %1),
                                            CREDIT = (SELECT SUM(CREDIT) FROM ACCRECEIPTITEM WHERE %1) WHERE %1)")
        .arg(ofVoucher);
}

void sumUp(int voucherId) { db().execute(sumUpStatement(), voucherId); }

/// The statement that marks a document of the kind's table, or that takes the mark off; empty for a table without
/// the mark.
QString markingStatement(const DocumentTable& kind, bool posted) {
    const QString& table = kind.table;
    if (table.isEmpty() || !tableHasColumn(table, "ACCCHECK"))
        return {};
    const bool stamped = posted && tableHasColumn(table, "EDITDATE");
    return QString("UPDATE %1 SET ACCCHECK = :POSTED, ACCRECEIPTID = :VOUCHER %2 WHERE %3 AND %4 = :ID")
        .arg(checkedName(table), stamped ? ", EDITDATE = GETDATE()" : "",
             tableHasColumn(table, "CPERIODID") ? CompanyPeriodCond() : CompanyCond(), checkedName(kind.idField));
}

/// Each voucher of a save marks its document: the statement is kept while the table's definition (a definition read
/// again is a new one) and the session's company and period, which the condition of both holds, stay.
QString keptMarkingStatement(const DocumentTable& kind, bool posted) {
    struct Kept {
        QString table, idField, condition;
        std::shared_ptr<const sql::TableInfo> definition;
        bool posted = false;
        QString statement;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    if (kind.table.isEmpty())
        return {};
    const std::shared_ptr<const sql::TableInfo> definition = db().tableInfo(kind.table);
    if (!definition)
        return markingStatement(kind, posted);
    const QString condition = CompanyPeriodCond();
    for (const Kept& known : kept)
        if (known.definition == definition && known.posted == posted && known.table == kind.table &&
            known.idField == kind.idField && known.condition == condition)
            return known.statement;
    Kept& made = kept[next++ % kept.size()];
    made = {kind.table, kind.idField, condition, definition, posted, markingStatement(kind, posted)};
    return made.statement;
}

/// 0 takes the mark off. The mark is the posting's own column of the document, its voucher, which the books below the
/// documents set and take off whoever posts it (the save, a batch of postings, the undo of a voucher): the one write
/// of a stored header that the posting makes, held with the voucher's rows.
void markDocument(HeldWrites& writes, const TRootRecord& document, int voucherId) {
    const QString statement = keptMarkingStatement(documentTableOf(document.Root), voucherId != 0);
    if (!statement.isEmpty())
        writes.execute(statement, {voucherId != 0, voucherId, document.RootId});
    if (voucherId != 0 && document.Root > 0) {
        auto [settling, values] = pendingVoucherSettling(document);
        writes.execute(settling, std::move(values));
    }
}

void logOnDocument(const QString& action, const TRootRecord& document) {
    if (document.TableMaster)
        WriteRecordLog(action, *document.TableMaster);
}

/// What a voucher needs that the books do not guard, found before they are locked so that other workstations do not
/// wait for it: the number that its kind gives, and the keys of the vouchers of their own that its groups become. The
/// key of a voucher of one group comes in the exchange that takes the lock, drawn and committed ahead of it.
struct VoucherDraws {
    std::optional<QString> defaultNumber;
    std::deque<int> keys;
    std::optional<KeyWithNextTransaction> withLock;
};

class VoucherStore {
public:
    VoucherStore(const VoucherBuilder& voucher, const VoucherAccounts& accounts, HeldWrites& writes,
                 VoucherDraws& drawn)
        : voucher(voucher), accounts(accounts), writes(writes), drawn(drawn) {}

    /// Outside a transaction. A key drawn for a voucher that is then refused stays unused.
    static void draw(const VoucherBuilder& voucher, VoucherDraws& drawn) {
        if (voucher.header.RECEIPTNO.isEmpty())
            drawn.defaultNumber = defaultNumberOf(voucher.Root);
        // Only a voucher of its own is sure to need its key; rows that join the day's voucher take none. The keys of
        // several groups are drawn in their order.
        const size_t groups = voucher.NewSlip ? voucher.groups().size() : 0;
        if (groups == 1 && voucher.newKey <= 0)
            drawn.withLock.emplace("ACCRECEIPT", "RECEIPTID");
        else
            for (size_t group = 0; group < groups; ++group)
                drawn.keys.push_back(GetMaxId("ACCRECEIPT", "RECEIPTID"));
    }

    /// Answers the id of the voucher that has taken the rows.
    int store(const VoucherGroup& group) {
        const std::optional<QString> drawnNumber = wantedNumber();
        const QString wanted = drawnNumber ? *drawnNumber : defaultNumberOf(document);
        const StoredTarget target = voucher.NewSlip ? StoredTarget{} : storedTarget(wanted);
        if (target.id != 0 && !target.openedBy.isNull())
            throw Error("UYARI! Bu fiş '" + target.openedBy.toString() +
                        "' kullanıcısı tarafından açılmış, kullanılmaktadır");
        const int id = target.id != 0 ? target.id : insertHeader(group, freeNumber(wanted));
        insertRows(group, id, target.lastItemNo);
        if (target.id != 0)
            writes.execute(sumUpStatement(), {target.id});
        isFirstGroup = false;
        return id;
    }

    /// What the store reads of the stored vouchers that does not depend on another answer, for `readAhead`: the
    /// voucher that the rows join, whether the number wanted is free and the day's highest number.
    std::vector<sql::Connection::Batch> questions() const {
        std::vector<sql::Connection::Batch> asked;
        const std::optional<QString> wanted = wantedNumber();
        if (!voucher.NewSlip && wanted)
            asked.push_back(storedTargetQuestion(*wanted));
        if (wanted && !wanted->isEmpty())
            asked.push_back(numberTakenQuestion(*wanted));
        if (header.RECEIPTNO.isEmpty() && (voucher.NewSlip || header.RECEIPTID == 0))
            asked.push_back(highestNumberQuestion());
        return asked;
    }

private:
    /// The number typed on the voucher, or else the one that its kind gives when that was drawn before.
    std::optional<QString> wantedNumber() const {
        if (!header.RECEIPTNO.isEmpty())
            return header.RECEIPTNO;
        return drawn.defaultNumber;
    }

    /// Vouchers are numbered within their day and type.
    sql::Connection::Batch amongDaysVouchers(const QString& column, const QString& condition, Values values) const {
        values.insert(values.begin(), {header.TRANSDATE, header.TRANSTYPE});
        return {"SELECT TOP 1 " + column + " FROM ACCRECEIPT WHERE" + CompanyPeriodCond() +
                    " AND TRANSDATE = CAST(:TRANSDATE AS SMALLDATETIME) AND TRANSTYPE = :TRANSTYPE" + condition,
                std::move(values)};
    }

    static Value answerTo(const sql::Connection::Batch& question) {
        const sql::Outcome outcome = db().run(question.first, question.second);
        if (outcome.results.empty() || outcome.results.front().rows.empty())
            return {};
        return outcome.results.front().rows.front().front();
    }

    /// The kinds' numbers are definitions: they are kept by company and period until the rows of ACCRECEIPTROOT
    /// change.
    static QString defaultNumberOf(const TRootRecord& document) {
        const int type = document.TableMaster ? optionalId(*document.TableMaster, "RECEIPTTYPE") : 0;
        const QString statement = "SELECT RECEIPTID FROM ACCRECEIPTROOT WHERE" + CompanyPeriodCond() +
                                  " AND ROOTID = :ROOT AND RECEIPTID > 0 AND (:TYPE <= 0 OR DOCUMENTTYPEID = :TYPE)";
        thread_local std::map<QString, KeptSelect> kept;
        if (kept.size() >= 100)
            kept.clear();
        const sql::Result& numbers = kept.try_emplace(statement, QStringList{"ACCRECEIPTROOT"}, statement)
                                         .first->second.rows({document.Root, type});
        return numbers.rows.empty() || numbers.rows.front().empty() ? QString()
                                                                    : numbers.rows.front().front().toString();
    }

    /// A stored voucher that the rows join: the header's own, or else the day's open one of the number wanted.
    struct StoredTarget {
        int id = 0;
        int lastItemNo = 0;
        Value openedBy; ///< the code of the user who has it open on another workstation; null when none has
    };

    /// One reading for the voucher, its last row and who has it open, so that they go to the server together.
    sql::Connection::Batch storedTargetQuestion(const QString& wanted) const {
        const QString facts = R"(SELECT TOP 1 %1,
            (SELECT MAX(I.ITEMNO) FROM ACCRECEIPTITEM I WHERE%2 AND I.RECEIPTID = %1),
            (SELECT TOP 1 ISNULL(U.USERCODE, '') FROM USERSTCONN L
             JOIN master.dbo.sysprocesses P ON P.spid = L.SPID AND P.login_time = L.EDITDATE
             LEFT JOIN AUTUSERS U ON U.USERID = L.INSERTUSERID
             WHERE L.COMPANYID = %3 AND L.ROOT = %4 AND L.ROOTID = %1 AND L.SPID <> @@SPID))";
        const QString ofItems = AliasCompanyPeriodCond("I"), company = session().CompanyIdText(),
                      voucherKind = QString::number(kind::Voucher);
        if (header.RECEIPTID != 0)
            return {facts.arg("CAST(:ID AS INT)", ofItems, company, voucherKind), {header.RECEIPTID}};
        return {facts.arg("R.RECEIPTID", ofItems, company, voucherKind) + " FROM ACCRECEIPT R WHERE" +
                    AliasCompanyPeriodCond("R") +
                    " AND R.TRANSDATE = CAST(:TRANSDATE AS SMALLDATETIME) AND R.TRANSTYPE = :TRANSTYPE"
                    " AND R.STATUS = 2 AND (:NO = '' OR R.RECEIPTNO = :NO)",
                {header.TRANSDATE, header.TRANSTYPE, wanted}};
    }

    StoredTarget storedTarget(const QString& wanted) const {
        const auto [text, parameters] = storedTargetQuestion(wanted);
        const sql::Outcome outcome = db().run(text, parameters);
        if (outcome.results.empty() || outcome.results.front().rows.empty())
            return {};
        const Values& found = outcome.results.front().rows.front();
        return {found.at(0).toInt(), found.at(1).toInt(), found.at(2)};
    }

    sql::Connection::Batch numberTakenQuestion(const QString& number) const {
        return amongDaysVouchers("RECEIPTID", " AND RECEIPTNO = :NO", {number});
    }

    QString freeNumber(const QString& wanted) const {
        if (!wanted.isEmpty() && answerTo(numberTakenQuestion(wanted)).isNull())
            return wanted;
        if (!header.RECEIPTNO.isEmpty() && header.RECEIPTID == 0 && isFirstGroup)
            throw Error("Bu tarihte " + wanted + " numaralı bir fiş zaten var.");
        const qint64 highest = highestNumber().toInt64();
        const QString next = successorOf(highest);
        // The number after the largest that the server keeps as a whole number is none that it can read back: it is
        // given once, and refused after that rather than given to a second voucher.
        if (highest == std::numeric_limits<qint64>::max() && !answerTo(numberTakenQuestion(next)).isNull())
            throw Error("Bu tarihte " + next + " numaralı bir fiş zaten var; fişe sıradaki numara verilemez, " +
                        "numarasını yazınız.");
        return next;
    }

    /// The number after the highest as the whole number that it is, even past the largest that the server keeps as
    /// one.
    static QString successorOf(qint64 highest) {
        return highest < 0 ? QString::number(highest + 1) : QString::number(quint64(highest) + 1);
    }

    /// The highest number of the day's vouchers of the type, compared as whole numbers; a text that is no number
    /// counts for none. The server keeps each voucher's number as a whole number in RECEIPTNOVALUE, whatever wrote
    /// it, and its index of the day and type gives the highest as one row.
    Value highestNumber() const { return answerTo(highestNumberQuestion()); }

    sql::Connection::Batch highestNumberQuestion() const {
        return {"SELECT MAX(RECEIPTNOVALUE) FROM ACCRECEIPT WHERE" + CompanyPeriodCond() +
                    " AND TRANSDATE = CAST(:TRANSDATE AS SMALLDATETIME) AND TRANSTYPE = :TRANSTYPE",
                {header.TRANSDATE, header.TRANSTYPE}};
    }

    int insertHeader(const VoucherGroup& group, const QString& number) const {
        VoucherHeader stored = header;
        if (voucher.newKey > 0 && isFirstGroup) {
            stored.RECEIPTID = voucher.newKey;
        } else if (drawn.withLock) {
            stored.RECEIPTID = drawn.withLock->take();
            drawn.withLock.reset();
        } else if (drawn.keys.empty()) {
            stored.RECEIPTID = GetMaxId("ACCRECEIPT", "RECEIPTID");
        } else {
            stored.RECEIPTID = drawn.keys.front();
            drawn.keys.pop_front();
        }
        stored.RECEIPTNO = number;
        if (stored.DESCRIPTION.trimmed().isEmpty())
            stored.DESCRIPTION = voucherDescriptionOf(document.Root);
        NamedValues values = stored.columns();
        values.insert(values.end(), {{"DEBIT", group.debit},
                                     {"CREDIT", group.credit},
                                     {"NOTEID", 0},
                                     {"ACCID", 0},
                                     {"ACCBOOKNO", 0},
                                     {"ACCRECID", 0}});
        insertStamped(writes, "ACCRECEIPT", {values});
        return stored.RECEIPTID;
    }

    NamedValues sourceColumns() const {
        const DataSet* source = document.TableMaster;
        const QString number = source ? optionalText(*source, "DOCUMENTNO") : QString();
        const bool dated = source && source->has("TRANSDATE");
        return {{"ROOT", document.Root},
                {"ROOTID", document.RootId},
                {"ROOTRECEIPTNO", number.isEmpty() ? document.RootNo : number},
                {"ROOTTRANSDATE", dated ? (*source)["TRANSDATE"].value() : Value(header.TRANSDATE)},
                {"ITEMTYPE", 0},
                {"ISTRANS", true}};
    }

    void insertRows(const VoucherGroup& group, int voucherId, int itemNo) const {
        const NamedValues source = sourceColumns();
        std::vector<NamedValues> records;
        for (const VoucherRow* given : group.rows) {
            VoucherRow row = *given;
            row.ITEMNO = ++itemNo;
            NamedValues& values = records.emplace_back(row.columns());
            values.emplace_back("RECEIPTID", voucherId);
            values.emplace_back("MAINCODE1", accounts.at(row.ACCID).number.left(MainAccountLength));
            values.insert(values.end(), source.begin(), source.end());
        }
        insertStamped(writes, "ACCRECEIPTITEM", std::move(records));
    }

    const VoucherBuilder& voucher;
    const VoucherAccounts& accounts;
    HeldWrites& writes;
    VoucherDraws& drawn;
    const VoucherHeader& header = voucher.header;
    const TRootRecord& document = voucher.Root;
    bool isFirstGroup = true;
};

sql::Connection::Batch vouchersOfQuestion(int root, int rootId) {
    return {"SELECT RECEIPTID, MIN(ITEMNO) FROM ACCRECEIPTITEM WHERE" + ofDocument() + " GROUP BY RECEIPTID",
            {root, rootId}};
}

/// Each voucher of the document, with the document's first row on it.
sql::Result vouchersOf(int root, int rootId) {
    const auto [text, parameters] = vouchersOfQuestion(root, rootId);
    sql::Outcome outcome = db().run(text, parameters);
    return outcome.results.empty() ? sql::Result() : std::move(outcome.results.front());
}

} // namespace

namespace {

/// Each of them, whatever became of another: each is its caller's, which does again once the commit has ended what
/// needed the server.
void eachOf(const std::vector<const WhileVoucherCommits*>& works,
            const std::function<void(const WhileVoucherCommits&)>& step) {
    for (const WhileVoucherCommits* each : works) {
        try {
            step(*each);
        } catch (...) {
        }
    }
}

} // namespace

int storeVoucher(const VoucherBuilder& voucher, const VoucherAccounts& accounts, const Allowance& allowed) {
    int voucherId = 0;
    const bool ownTransaction = !InTransaction();
    // What the caller does while the commit is awaited, and puts back where it fails.
    const std::vector<const WhileVoucherCommits*> meanwhile =
        ownTransaction ? WhileVoucherCommits::living() : std::vector<const WhileVoucherCommits*>{};
    bool doneMeanwhile = false;
    const auto putBack = [&] {
        if (!std::exchange(doneMeanwhile, false))
            return;
        std::vector<const WhileVoucherCommits*> innermostFirst(meanwhile.rbegin(), meanwhile.rend());
        eachOf(innermostFirst, [](const WhileVoucherCommits& each) {
            if (each.putBack)
                each.putBack();
        });
    };
    // Inside another transaction a key would hold its counter until that one ends, and the books may be locked.
    VoucherDraws drawn;
    if (ownTransaction)
        VoucherStore::draw(voucher, drawn);
    // The store is the save of a voucher: its header and rows, and the mark of its document, are written by it alone.
    const DocumentWriting writing;
    // In its own transaction nothing goes on after a write that fails, up to its commit, with which its writes go: the
    // voucher rolls back whole and the user reads the server's words, so they need no savepoint of their own. Inside
    // another's transaction, that one's caller decides.
    std::optional<sql::UnguardedStatements> endingAtAFailure;
    if (ownTransaction)
        endingAtAFailure.emplace(db(), sql::UnguardedStatements::OwnTransaction{});
    // A commit that fails has the work put back before its failure is told.
    auto failed = qScopeGuard(putBack);
    HeldWrites::refusingAsTheServer([&] {
        inTransaction([&] {
            lockBooks();
            HeldWrites writes;
            VoucherStore store(voucher, accounts, writes, drawn);
            std::vector<sql::Connection::Batch> questions;
            if (voucher.Root.Root > 0)
                questions.push_back(vouchersOfQuestion(voucher.Root.Root, voucher.Root.RootId));
            std::ranges::move(store.questions(), std::back_inserter(questions));
            if (!allowed(std::move(questions)))
                return;
            for (const VoucherGroup& group : voucher.groups())
                voucherId = store.store(group);
            markDocument(writes, voucher.Root, voucherId);
            logOnDocument("MuhFisOlus", voucher.Root);
            // In its own transaction what still waits goes with the commit, whose refusal rolls the voucher back.
            if (!ownTransaction) {
                writes.settle();
            } else {
                db().readAfterCommit(ReadingsAfterVoucher::current());
                if (!meanwhile.empty())
                    db().whileCommitting([&] {
                        doneMeanwhile = true;
                        eachOf(meanwhile, [&](const WhileVoucherCommits& each) { each.work(voucherId); });
                    });
            }
        });
    });
    failed.dismiss();
    return voucherId;
}

ReadingsAfterVoucher::ReadingsAfterVoucher(std::vector<sql::Connection::Batch> readings)
    : readings(std::move(readings)), outer(std::exchange(innermostReadings, this)) {}

ReadingsAfterVoucher::~ReadingsAfterVoucher() { innermostReadings = outer; }

const std::vector<sql::Connection::Batch>& ReadingsAfterVoucher::current() {
    static const std::vector<sql::Connection::Batch> none;
    return innermostReadings ? innermostReadings->readings : none;
}

WhileVoucherCommits::WhileVoucherCommits(std::function<void(int voucherId)> work, std::function<void()> putBack)
    : work(std::move(work)), putBack(std::move(putBack)), outer(std::exchange(innermostWork, this)) {}

WhileVoucherCommits::~WhileVoucherCommits() { innermostWork = outer; }

std::vector<const WhileVoucherCommits*> WhileVoucherCommits::living() {
    std::vector<const WhileVoucherCommits*> all;
    for (const WhileVoucherCommits* each = innermostWork; each; each = each->outer)
        all.insert(all.begin(), each);
    return all;
}

bool MuhasebeFisiVar(int VRoot, int VRootId) { return VRoot > 0 && !vouchersOf(VRoot, VRootId).rows.empty(); }

void MuhasebeFisiGetir(const TRootRecord& ROOT) {
    const sql::Result vouchers = vouchersOf(ROOT.Root, ROOT.RootId);
    if (vouchers.rows.size() > 1)
        MsgUyar(QString("Bu Fiş Kaynaklı '%1' Adet Muhasebe Fişi Vardır.\rŞimdi Sırasıyla Açılacaktır")
                    .arg(vouchers.rows.size()));
    for (const Values& voucher : vouchers.rows)
        KaynakAc(kind::Voucher, "RECEIPTID", voucher[0].toInt(), voucher[1].toInt());
}

void deleteVoucherRows(const TRootRecord& ROOT) {
    // The rows typed into vouchers by hand have no kind, and belong to no document.
    if (ROOT.Root <= 0)
        return;
    // The withdraw of the document's voucher, beside its document's.
    const DocumentWriting writing;
    HeldWrites::refusingAsTheServer([&] {
        inTransaction([&] {
            lockBooks();
            const sql::Result vouchers = vouchersOf(ROOT.Root, ROOT.RootId);
            db().execute("DELETE FROM ACCRECEIPTITEM WHERE" + ofDocument(), ROOT.Root, ROOT.RootId);
            const QString ofVoucher = CompanyPeriodCond() + " AND RECEIPTID = :ID";
            for (const Values& voucher : vouchers.rows) {
                if (TableHasRecord("ACCRECEIPTITEM", ofVoucher, {voucher[0]}))
                    sumUp(voucher[0].toInt());
                else
                    db().execute("DELETE FROM ACCRECEIPT WHERE" + ofVoucher, voucher[0]);
            }
            HeldWrites writes;
            markDocument(writes, ROOT, 0);
            logOnDocument("MuhFişSil", ROOT);
            writes.settle();
        });
    });
}

bool MuhasebeGeriYeni(const TRootRecord& ROOT) {
    bool deleted = true;
    runWithoutRaising(
        Access::Write, [&] { deleteVoucherRows(ROOT); },
        [&](const Error& error) {
            deleted = false;
            ShowCustomMessageDlg(" Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError, {mrOk});
        });
    return deleted;
}

} // namespace kavrel
