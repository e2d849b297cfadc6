// A saved purchase request and the sources of its lines: production orders and moulds.
#include "documents/requests/request_saving.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/links/lines_of_no_source.h"
#include "documents/requests/request_approvals.h"
#include "documents/requests/request_status.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_ports.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

#include <algorithm>
#include <cmath>

namespace kavrel {
namespace {

constexpr int FromProductionOrder = 8021;
constexpr int FromMould = 8034;
constexpr int RequestedForPurchase = 15920; ///< `MOULDPROCSTATUS` of a mould line

bool sameSource(const Record& one, const Record& other) {
    return one["ROOT"].toInt() == other["ROOT"].toInt() && one["ROOTID"].toInt() == other["ROOTID"].toInt() &&
           one["ROOTRECEIPTITEMNO"].toInt() == other["ROOTRECEIPTITEMNO"].toInt();
}

/// The movement of a written mould line, numbered after the mould's others.
void writeMouldMovement(int formCode, const Record& header, const Record& line) {
    const int mould = line["ROOTID"].toInt(), mouldLine = line["ROOTRECEIPTITEMNO"].toInt();
    db().execute(R"(
        INSERT INTO PMOULDSTRANS (COMPANYID, PMOULDSID, ITEMNO, TRANSITEMNO, ROOT, ROOTID, ROOTRECEIPTNO,
            MOULDPROCSTATUS, TRANSDATE, STOCKID, GRADEID, GRADEIDMAT, PPROCESSID, ACTID, GLBALERTID,
            INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE)
        SELECT :COMPANYID, :PMOULDSID, :ITEMNO,
            ISNULL((SELECT MAX(TRANSITEMNO) FROM PMOULDSTRANS WHERE COMPANYID = :COMPANYID AND PMOULDSID = :PMOULDSID), 0) + 1,
            :ROOT, :ROOTID, :ROOTRECEIPTNO, :STATUS, :TRANSDATE, :STOCKID, :GRADEID, :GRADEID, 0, :ACTID, 0,
            :INSERTUSERID, :INSERTDATE, :EDITUSERID, :EDITDATE)",
                 session().CompanyId, mould, mouldLine, formCode, header["RECEIPTID"], header["RECEIPTNO"],
                 RequestedForPurchase, header["TRANSDATE"], line["STOCKID"].toInt(), line["GRADEID"].toInt(),
                 line["ACTID"].toInt(), line["INSERTUSERID"], line["INSERTDATE"], line["EDITUSERID"], line["EDITDATE"]);
    db().execute("UPDATE PMOULDSITEM SET MOULDPROCSTATUS = :S WHERE " + CompanyCond() +
                     " AND PMOULDSID = :M AND ITEMNO = :I",
                 RequestedForPurchase, mould, mouldLine);
}

} // namespace

void giveBackRequestSource(int formCode, int id, const Record& line, double stillAsked) {
    const int root = line["ROOT"].toInt();
    const Value source = line["ROOTID"], sourceLine = line["ROOTRECEIPTITEMNO"];
    if (root == FromProductionOrder) {
        if (const double givenBack = line["QUANTITY"].toDouble() - stillAsked; givenBack != 0)
            db().execute("UPDATE PORDERSITEM SET QREQUEST = QREQUEST - :QUANTITY WHERE PORDERSID = :PORDERSID AND "
                         "ITEMID = :ITEMID",
                         givenBack, source, sourceLine);
    } else if (root == FromMould) {
        db().execute("DELETE FROM PMOULDSTRANS WHERE " + CompanyCond() +
                         " AND PMOULDSID = :M AND ITEMNO = :I AND ROOT = :ROOT AND ROOTID = :ID",
                     source, sourceLine, formCode, id);
        db().execute("UPDATE PMOULDSITEM SET MOULDPROCSTATUS = 0 WHERE " + CompanyCond() +
                         " AND PMOULDSID = :M AND ITEMNO = :I",
                     source, sourceLine);
    }
}

void settleSavedRequest(int formCode, const Record& header, const std::vector<Record>& stored) {
    const int id = header["RECEIPTID"].toInt();
    const std::vector<Record> written = Record::allOf(
        TupQuery("SELECT * FROM REQUESTITEM WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID ORDER BY ITEMNO", id));
    for (const Record& line : stored) {
        // A line that the change keeps on the same production order line still asks what it asks now.
        double stillAsked = 0;
        for (const Record& kept : written) {
            if (kept["ITEMNO"].toInt() == line["ITEMNO"].toInt() && sameSource(kept, line))
                stillAsked = line["ROOT"].toInt() == FromProductionOrder ? kept["QUANTITY"].toDouble() : 0;
        }
        giveBackRequestSource(formCode, id, line, stillAsked);
    }
    TupMemoryData noted;
    noted.with({FieldDef{"RECEIPTID", ftInteger}, FieldDef{"ITEMNO", ftInteger}}).Open();
    for (const Record& line : written) {
        if (line["ROOT"].toInt() == FromMould)
            writeMouldMovement(formCode, header, line);
        noted.Append();
        noted["RECEIPTID"] = id;
        noted["ITEMNO"] = line["ITEMNO"];
        noted.Post();
    }
    dnSetTalepReqStatus(noted);
}

QString requestDeleteRefusal(int id) {
    if (TableHasRecord("REQUESTTRANS", CompanyPeriodCond() + " AND RECEIPTID = :ID", {id}))
        return "Talepde Teklif, Siparişe veya Fatura Alınmış Satırlar Var. Silemezsiniz. ";
    if (TableHasRecord("REQUEST",
                       CompanyPeriodCond() + " AND RECEIPTID = :ID AND (ISNULL(APPROVE, 0) = 1 OR "
                                             "ISNULL(APPROVE2, 0) = 1 OR ISNULL(APPROVE3, 0) = 1 OR "
                                             "ISNULL(APPROVE4, 0) = 1 OR ISNULL(APPROVE5, 0) = 1)",
                       {id}))
        return "Onaylanmış bir Talep silinemez";
    return {};
}

namespace {

/// Of a line or a header compared with the stored one: a blank (null, zero, empty) equals a blank, a number equals the
/// same amount, a text the same text.
bool sameValue(const Value& one, const Value& other) {
    const auto blank = [](const Value& value) {
        return value.isNull() || (value.isNumber() && value.toDouble() == 0) ||
               (value.isText() && value.toString().trimmed().isEmpty());
    };
    if (blank(one) || blank(other))
        return blank(one) && blank(other);
    if (one.isNumber() && other.isNumber())
        return std::abs(one.toDouble() - other.toDouble()) <=
               1e-9 * std::max({1.0, std::abs(one.toDouble()), std::abs(other.toDouble())});
    if (one.isText() && other.isText())
        return one.toString().trimmed() == other.toString().trimmed();
    return one == other;
}

bool sameColumns(const Record& one, const Record& other, std::initializer_list<const char*> columns) {
    return std::ranges::all_of(columns, [&](const char* column) { return sameValue(one[column], other[column]); });
}

/// What a line's save works out or notes of it, and what a taken line may still change: its status and the reason.
bool takenLineMayChange(const QString& column) {
    static const QStringList columns{"COMPANYID",    "CPERIODID",  "RECEIPTID", "ITEMNO",         "STATUS",
                                     "REJECTREASON", "REQSTATUS",  "DQUANTITY", "DQUANTITYTRANS", "OFFBUDGETED",
                                     "TOTAL",        "CURRTOTAL",  "NETTOTAL",  "NETPRICE",       "INSERTUSERID",
                                     "INSERTDATE",   "EDITUSERID", "EDITDATE",  "GLBALERTID"};
    return columns.contains(column);
}

const Record* lineNumbered(const std::vector<Record>& lines, int itemNo) {
    const auto line = std::ranges::find_if(lines, [itemNo](const Record& one) {
        return one.has("ITEMNO") && !one["ITEMNO"].isNull() && one["ITEMNO"].toInt() == itemNo;
    });
    return line == lines.end() ? nullptr : &*line;
}

/// While the approvals are on, the final approval locks the request's date, currency and lines for everybody until
/// its approver takes it back.
bool approvalLocks(const Record& storedHeader, const Record& header) {
    return isSwitchOn("YESNO_BUTCEONAYKONTROL") && storedHeader["APPROVE"].toBool() && header["APPROVE"].toBool();
}

} // namespace

QString requestChangeRefusal(const Record& storedHeader, const std::vector<Record>& storedLines,
                             const std::vector<int>& takenLines, const Record& header,
                             const std::vector<Record>& lines) {
    const bool locked = approvalLocks(storedHeader, header);
    for (const Record& stored : storedLines) {
        const int itemNo = stored["ITEMNO"].toInt();
        const bool taken = std::ranges::find(takenLines, itemNo) != takenLines.end();
        const Record* line = lineNumbered(lines, itemNo);
        if (!line) {
            if (taken)
                return LinkedLineUnchangeable;
            if (stored["STATUS"].toInt() == StatusClosed)
                return OrderedLineUndeletable;
            if (locked)
                return ApprovedRequestLocked;
            continue;
        }
        if (taken)
            for (const auto& [column, value] : stored.columns())
                if (!takenLineMayChange(column) && !sameValue(value, (*line)[column]))
                    return LinkedLineUnchangeable;
        if (locked && !sameColumns(stored, *line,
                                   {"ACTIONCODE", "STOCKID", "EXPREVID", "FIXTUREID", "CURRCODE", "CURRDATE", "CURREXC",
                                    "CURRPRICE", "PRICE", "QUANTITY", "QUANTITY2", "QUANTITY3", "BUDGETID"}))
            return ApprovedRequestLocked;
    }
    if (locked) {
        if (!sameColumns(storedHeader, header, {"TRANSDATE", "CURRCODE", "CURRDATE", "CURREXC"}))
            return ApprovedRequestLocked;
        for (const Record& line : lines)
            if (!line.has("ITEMNO") || line["ITEMNO"].isNull() || !lineNumbered(storedLines, line["ITEMNO"].toInt()))
                return ApprovedRequestLocked;
    }
    return {};
}

bool asksQuantityAnew(const Record& line, const Record* stored) {
    return !stored || !sameColumns(*stored, line, {"STOCKID", "QUANTITY"});
}

bool datedAnew(const Record& line, const Record* stored) {
    return !stored || !sameColumns(*stored, line, {"REQUIREDDATE", "STATUS"});
}

QString minimumQuantityRefusal(int stock, double quantity) {
    if (stock <= 0)
        return {};
    const double minimum = SqlLookupFloat("STOCK", "MINREQQUANTITY", "COMPANYID;STOCKID", {session().CompanyId, stock});
    if (minimum <= 0 || quantity >= minimum)
        return {};
    return "Bu Stoğun Stok Kartındaki Minumum Talep Miktarı " + formatNumber(minimum, "###,##0.##") +
           " Olduğundan bu miktarı talep ediniz";
}

bool neededInThePast(int status, const Value& requiredDate) {
    return (status == 0 || status == StatusOpen) && !requiredDate.isNull() && requiredDate.toDate() < ServerDate();
}

bool cancellationComplete(int status, int cancelledBy, const QString& note) {
    return status != StatusCancelled || (cancelledBy != 0 && !note.trimmed().isEmpty());
}

namespace {

/// The lines of the stored request that documents took, by ITEMNO.
std::vector<int> takenLinesOf(int id) {
    std::vector<int> taken;
    for (const DataSet& row :
         TupQuery("SELECT DISTINCT ITEMNO FROM REQUESTTRANS WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", id))
        taken.push_back(row["ITEMNO"].AsInteger());
    return taken;
}

QString changeRefusal(const Record& storedHeader, const std::vector<Record>& storedLines, int id,
                      const DocumentDraft& draft) {
    return requestChangeRefusal(storedHeader, storedLines, takenLinesOf(id), draft.header, draft.lines);
}

/// The stored line of the line's number; null for a new line.
const Record* storedLineOf(const Record& line, const std::vector<Record>& storedLines) {
    return line.has("ITEMNO") && !line["ITEMNO"].isNull() ? lineNumbered(storedLines, line["ITEMNO"].toInt()) : nullptr;
}

/// A line typed or changed as its screen would refuse it: below its stock's minimum, or needed in the past where
/// past dates are refused. A stored line that a later minimum leaves below it is kept as it is.
void checkRequestLines(const DocumentDraft& draft, const std::vector<Record>& storedLines,
                       std::vector<SaveFinding>& findings) {
    const bool pastDatesRefused = isSwitchOn("YESNO_ISTTARIHKONTROL");
    for (const Record& line : draft.lines) {
        const Record* stored = storedLineOf(line, storedLines);
        if (asksQuantityAnew(line, stored))
            if (const QString refusal = minimumQuantityRefusal(line["STOCKID"].toInt(), line["QUANTITY"].toDouble());
                !refusal.isEmpty())
                findings.push_back({.text = refusal});
        if (pastDatesRefused && datedAnew(line, stored) &&
            neededInThePast(line["STATUS"].toInt(), line["REQUIREDDATE"]))
            findings.push_back({.text = PastRequiredDate});
    }
}

/// Of a document type that takes every line of a request from other documents, a request that code saves as its
/// screen would brings no new line that the screen would refuse as typed: one that neither a link of the draft takes
/// from a material request nor names the document that it comes from (ROOT, ROOTID: a production order, a mould, an
/// order's packages).
void refuseLinesOfNoSource(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (!asItsScreen(draft.origin) || !linesFromSourcesOf(draft).everyLine)
        return;
    const auto namesItsSource = [](const Record& line) {
        return line["ROOT"].toInt() > 0 && line["ROOTID"].toInt() > 0;
    };
    if (hasNewLineOfNoSource(
            draft, [](const Record&) { return true; }, namesItsSource))
        findings.push_back({.text = LineOfNoSource});
}

/// A cancelled request names who cancelled it and has a note, and its lines ask what their screen lets them ask; a
/// change keeps what documents took and what the final approval locks, as the stored request stands now (and again in
/// `withdrawRequest`, with the books held).
void checkRequest(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (!cancellationComplete(draft.header["STATUS"].toInt(), draft.header["CANCELEMPLOYEE"].toInt(), draft.notes))
        findings.push_back({.text = CancellationNeedsNote});
    refuseLinesOfNoSource(draft, findings);
    const std::vector<Record> storedHeader =
        draft.id > 0 ? Record::allOf(TupQuery(
                           "SELECT * FROM REQUEST WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", draft.id))
                     : std::vector<Record>{};
    const std::vector<Record> storedLines =
        storedHeader.empty()
            ? std::vector<Record>{}
            : Record::allOf(
                  TupQuery("SELECT * FROM REQUESTITEM WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", draft.id));
    if (const QString refusal = approvalsRefusal(storedHeader.empty() ? nullptr : &storedHeader.front(), draft.header,
                                                 session().EmployeeId);
        !refusal.isEmpty())
        findings.push_back({.text = refusal});
    checkRequestLines(draft, storedLines, findings);
    if (storedHeader.empty())
        return;
    if (const QString refusal = changeRefusal(storedHeader.front(), storedLines, draft.id, draft); !refusal.isEmpty())
        findings.push_back({.text = refusal});
}

/// An approval that the save gives or takes back is dated and signed as its box does it: given, by the session's
/// employee today, unless the draft names who gave it and when; taken back, by nobody and undated.
void completeApprovals(const DocumentInSave& document) {
    const std::vector<Record> stored =
        document.draft.id > 0
            ? Record::allOf(TupQuery("SELECT * FROM REQUEST WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                                     document.draft.id))
            : std::vector<Record>{};
    const RequestApprovals before = stored.empty() ? RequestApprovals{} : RequestApprovals::of(stored.front());
    const RequestApprovals after = RequestApprovals::of(document.header);
    DataSet& header = document.header;
    for (int box = 0; box < 5; ++box) {
        if (after.given[box] == before.given[box] || !header.has(approverColumn(box)) ||
            !header.has(approvalDateColumn(box)))
            continue;
        Field& approver = header[approverColumn(box)];
        Field& date = header[approvalDateColumn(box)];
        if (!after.given[box]) {
            approver = 0;
            date = Null;
        } else {
            if (approver.AsInteger() == 0)
                approver = session().EmployeeId;
            if (date.IsNull())
                date = QDateTime(ServerDate(), {});
        }
    }
}

/// The approvals given or taken back; and where past dates are not refused, an open line typed or dated anew for a
/// day before today is needed today, as its screen dates it.
void completeRequest(const DocumentInSave& document) {
    completeApprovals(document);
    if (isSwitchOn("YESNO_ISTTARIHKONTROL") || !document.lines.has("REQUIREDDATE"))
        return;
    const std::vector<Record> storedLines =
        document.storedLines ? Record::allOf(*document.storedLines) : std::vector<Record>{};
    document.lines.forEach([&] {
        const Record line = Record::of(document.lines);
        if (datedAnew(line, storedLineOf(line, storedLines)) &&
            neededInThePast(line["STATUS"].toInt(), line["REQUIREDDATE"])) {
            document.lines.Edit();
            document.lines["REQUIREDDATE"] = QDateTime(ServerDate(), {});
            document.lines.Post();
        }
    });
}

/// A request that goes is refused while documents took lines of it or a stage approved it; else each of its lines
/// gives back what it asked of its production order line or mould. A change does that once it is written, and is
/// refused where it changes what documents took or the final approval locks.
void withdrawRequest(const StoredDocument& stored) {
    if (stored.why == Withdrawal::Change) {
        if (!stored.replacement)
            return;
        for (const QString& refusal :
             {approvalsRefusal(&stored.header, stored.replacement->header, session().EmployeeId),
              changeRefusal(stored.header, Record::allOf(stored.lines), stored.id, *stored.replacement)})
            if (!refusal.isEmpty())
                throw SaveRefused(refusal);
        return;
    }
    if (const QString refusal = requestDeleteRefusal(stored.id); !refusal.isEmpty())
        throw SaveRefused(refusal);
    for (const Record& line : Record::allOf(stored.lines))
        giveBackRequestSource(stored.kind, stored.id, line);
}

/// Once the request is written: the sources and states of its lines, and the budgets that its stored lines counted in,
/// worked out again with those states.
void settleRequest(const WrittenDocument& written, const DocumentInSave& document) {
    const std::vector<Record> stored =
        document.storedLines ? Record::allOf(*document.storedLines) : std::vector<Record>{};
    settleSavedRequest(document.draft.formCode > 0 ? document.draft.formCode : written.kind, Record::of(written.header),
                       stored);
    if (budgetUpdater && !written.storedBudgets.isEmpty())
        budgetUpdater->recalculate(written.kind, written.storedBudgets, &written.header, false);
}

const KindRulesRegistration requests{{.kinds = {kind::PurchaseRequest},
                                      .check = checkRequest,
                                      .complete = completeRequest,
                                      .withdraw = withdrawRequest,
                                      .afterPosting = settleRequest}};

} // namespace

} // namespace kavrel
