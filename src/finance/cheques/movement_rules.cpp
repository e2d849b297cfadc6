// What the save of a movement slip of cheques and notes does to its papers, whoever saves it: each paper moved to the
// position of the slip's kind of movement, with its history row, its current-account, cash and bank movements and its
// plan's payment; a delete puts each paper back where its history, without the slip, leaves it.
#include "core/data/conditions.h"
#include "core/documents/root_record.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "documents/numbering/slip_numbers.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/slip_line_defaults.h"
#include "finance/cheques/cheque_slip_rules.h"
#include "finance/cheques/movement_postings.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "posting/cheques/cheque_rules.h"
#include "posting/cheques/last_place.h"
#include "posting/engine/undo.h"

#include <set>

namespace kavrel {

namespace {

using namespace movement_kind;

/// The kind of bank account that holds the papers a bank has to collect: its ledger account is one of received
/// cheques or notes, and it belongs to the deposit account that the collections go into.
constexpr int CollectionAccount = 1406;

bool sendsForCollection(int kind) { return kind == ChequeSentForCollection || kind == NoteSentForCollection; }
bool collectsAtBank(int kind) { return kind == ChequeCollectedByBank || kind == NoteCollectedByBank; }

bool holdsPapers(int bank) {
    return db().scalar("SELECT BILLTYPE FROM BANK WHERE" + CompanyCond() + " AND BANKID = :ID", bank).toInt() ==
           CollectionAccount;
}

} // namespace

int bankThatHoldsThePapers(int movementKind, int bank) {
    if (bank <= 0 || !(sendsForCollection(movementKind) || collectsAtBank(movementKind)))
        return bank;
    const TupQuery card("SELECT BILLTYPE, PARENTBILLID FROM BANK WHERE" + CompanyCond() + " AND BANKID = :ID", bank);
    if (card.IsEmpty())
        return bank;
    const bool ofPapers = card["BILLTYPE"].AsInteger() == CollectionAccount;
    int taken = bank;
    if (sendsForCollection(movementKind) && !ofPapers)
        taken = db().scalar("SELECT MIN(BANKID) FROM BANK WHERE" + CompanyCond() +
                                " AND BILLTYPE = :KIND AND PARENTBILLID = :ID AND ISNULL(STATUS, 2) <> 3",
                            CollectionAccount, bank)
                    .toInt();
    else if (collectsAtBank(movementKind) && ofPapers)
        taken = card["PARENTBILLID"].AsInteger();
    return taken > 0 ? taken : bank;
}

QString whyBankCannotHoldThePapers(int movementKind, int bank, const QString& word) {
    const int taken = bankThatHoldsThePapers(movementKind, bank);
    if (sendsForCollection(movementKind) && !holdsPapers(taken))
        return "Tahsile gönderilen " + word.toLower() +
               " bankanın Tahsildeki Çek/Senet Hesabına gider. Bu banka hesabına bağlı bir Tahsildeki Çek/Senet "
               "Hesabı tanımlayınız.";
    if (collectsAtBank(movementKind) && holdsPapers(taken))
        return "Tahsilatın gireceği banka hesabını seçiniz: Tahsildeki Çek/Senet Hesabının bağlı olduğu banka hesabı "
               "tanımlı değil.";
    return {};
}

namespace {

/// A movement's share of a paper's plan: paid in (1), taken back (-1), or none.
int movementPaymentSign(int kind) {
    for (const int paying : {2300, 2303, 2304, 2400, 2401, 2500, 2503, 2504, 2601, 2605})
        if (kind == paying)
            return 1;
    for (const int returning : {2310, 2402, 2505, 2602})
        if (kind == returning)
            return -1;
    return 0;
}

const std::vector<int> movementRoots{504, 508, 512, 516};

/// "ÇEK" or "SENET", as the slip's messages name its papers.
QString wordOf(int root) { return root == 512 || root == 516 ? "SENET" : "ÇEK"; }

QString idList(const std::set<int>& cards) {
    QStringList list{"0"};
    for (const int card : cards)
        list << QString::number(card);
    return list.join(",");
}

/// The papers whose history holds a row of the slip.
std::set<int> papersOfSlip(int root, int id) {
    std::set<int> cards;
    for (const Values& row :
         db().select("SELECT CSID FROM CSTRANS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID", root, id)
             .rows)
        cards.insert(row.at(0).toInt());
    return cards;
}

/// The payments that the slip booked against its papers' plans.
void removePlanPayments(int root, int id) {
    db().execute("DELETE FROM DCPLANITEM WHERE ROOT = :ROOT AND ROOTID = :ID AND DCPLANID IN (SELECT DCPLANID FROM "
                 "DCPLAN WHERE" +
                     CompanyCond() + ")",
                 root, id);
}

/// A plan counts as paid once its paper stands where it has been paid, whatever its payments say.
void refreshPlans(const std::set<int>& cards) {
    const QString paid = "(SELECT LASTPOSITION FROM CS WHERE CS.COMPANYID = DCPLAN.COMPANYID AND CS.CSID = "
                         "DCPLAN.CSID) IN (1501, 1502, 1508, 3101, 3301, 3302, 3308, 3401)";
    db().execute("UPDATE DCPLAN SET PAYMENTTOTAL = CASE WHEN " + paid + " THEN TOTAL ELSE 0 END, " +
                 "PAYMENTCURRTOTAL = CASE WHEN " + paid + " THEN CURRTOTAL ELSE 0 END, " + "STATUS = CASE WHEN " +
                 paid + " THEN 1 ELSE 0 END WHERE" + CompanyCond() + " AND CSID IN (" + idList(cards) + ")");
}

/// Each paper goes back to where its history leaves it, with what it has been paid in part.
void putPapersBack(const std::set<int>& cards) {
    db().execute("UPDATE CS SET LASTPOSITION = ISNULL((SELECT TOP 1 T.LASTPOSITION FROM CSTRANS T WHERE "
                 "T.COMPANYID = CS.COMPANYID AND T.CSID = CS.CSID ORDER BY T.TRANSDATE DESC, T.ROOT DESC, "
                 "T.ROOTID DESC), LASTPOSITION), PAYMENTTOTAL = (SELECT ISNULL(SUM(T.TOTAL), 0) FROM CSTRANS T "
                 "WHERE T.COMPANYID = CS.COMPANYID AND T.CSID = CS.CSID AND ISNULL(T.PARTPAY, 0) = 1) WHERE" +
                 CompanyCond() + " AND CSID IN (" + idList(cards) + ")");
    refreshPlans(cards);
}

/// The stored slip's header and lines as its screen reads them, with the columns of their papers.
struct StoredSlip {
    TupQuery header, lines;

    StoredSlip(int id)
        : header("SELECT * FROM VE_CSRECEIPTTRANS WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", id),
          lines("SELECT * FROM VE_CSRECEIPTTRANSITEM WHERE" + CompanyPeriodCond() +
                    " AND RECEIPTID = :ID ORDER BY "
                    "ITEMNO",
                id) {}
};

QString whyChangeMayNotHoldPapers(const DocumentDraft& draft);

/// A note in the system currency collected in cash is paid in part up to what is left of it, as its screen lowers a
/// larger part; empty when the line's part is no more than that.
QString whyPartExceedsWhatIsLeft(const DocumentDraft& draft, const Record& line) {
    const int cheque = line["CSID"].toInt();
    const TupQuery card("SELECT CSNO, CURRCODE, CURREXC, CURRTOTAL FROM CS WHERE" + CompanyCond() + " AND CSID = :ID",
                        cheque);
    if (card.IsEmpty() || !isLocalCurrency(card["CURRCODE"].AsString()))
        return {};
    const double left = RoundTo(card["CURREXC"].AsFloat() * card["CURRTOTAL"].AsFloat() -
                                    MovementPostings::partialPayments(cheque, draft.kind, draft.id),
                                -2);
    if (RoundTo(line["TOTAL"].toDouble(), -2) <= left)
        return {};
    return card["CSNO"].AsString() + " Nolu " + wordOf(draft.kind) + ": Kalan Ödeme Tutarından Büyük Tutar Girdiniz";
}

/// Refuses what the slip may not hold, before anything is locked.
void checkMovement(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    const int kind = draft.header["TRANSTYPE"].toInt();
    if (kind == 0) {
        findings.push_back({.text = "Tip Seçiniz"});
        return;
    }
    const TCSTRANSTYPE rule = chequeRuleOf(kind);
    const std::tuple<const char*, bool, const char*> cards[] = {
        {"ACTID", rule.ACTVISIBLE, "Cari Seçiniz"},
        {"CASHID", rule.CASHVISIBLE, "Kasa Seçiniz"},
        {"BANKID", rule.BANKVISIBLE, "Banka Seçmek Zorundasınız"}};
    for (const auto& [column, asked, message] : cards)
        if (asked && draft.header[column].toInt() < 1)
            findings.push_back({.text = message});
    if (const int bank = draft.header["BANKID"].toInt(); rule.BANKVISIBLE && bank > 0)
        if (const QString why = whyBankCannotHoldThePapers(kind, bank, wordOf(draft.kind)); !why.isEmpty())
            findings.push_back({.text = why});
    if (const QString why = whyChangeMayNotHoldPapers(draft); !why.isEmpty())
        findings.push_back({.text = why});
    // Only a paper endorsed to an account adds to its risk.
    if (kind == CustomerChequeEndorsed)
        std::ranges::move(slipCreditRisk(draft, "CSRECEIPTTRANS"), std::back_inserter(findings));
    // A paper stands on a slip once: a second line would move it, and post its amount, again.
    std::set<int> papers;
    for (const Record& line : draft.lines)
        if (line["CSID"].toInt() <= 0)
            findings.push_back({.text = "Çek/Senet Seçiniz"});
        else if (!papers.insert(line["CSID"].toInt()).second)
            findings.push_back({.text = db().scalar("SELECT CSNO FROM CS WHERE" + CompanyCond() + " AND CSID = :ID",
                                                    line["CSID"].toInt())
                                            .toString() +
                                        " Nolu " + wordOf(draft.kind) + ": Bordroda bir kez yer alabilir."});
        else if (RoundTo(line["TOTAL"].toDouble(), -2) <= 0) {
            const QString number = line["CSNO"].toString().trimmed();
            findings.push_back(
                {.text = (number.isEmpty() ? wordOf(draft.kind) : number + " Nolu " + wordOf(draft.kind)) +
                         ": Tutar sıfırdan büyük olmalıdır."});
        } else if (kind == NoteCollectedInCash) {
            if (const QString why = whyPartExceedsWhatIsLeft(draft, line); !why.isEmpty())
                findings.push_back({.text = why});
        }
}

/// The slip's number is of the series or counter of its kind, not of its kind of movement that its TRANSTYPE holds.
QString numberMovement(const QString&, const DocumentInSave& slip) {
    return drawSlipNumber(slip.header, {.kind = slip.draft.kind,
                                        .formCode = slip.draft.formCode > 0 ? slip.draft.formCode : slip.draft.kind,
                                        .transType = slip.draft.kind});
}

/// A paper in the company's own money moves at the rate of 1, for its face; a part collected in cash keeps its part.
void forceLocalPapersToRateOne(const DocumentInSave& document) {
    DataSet& lines = document.lines;
    if (!lines.has("CURREXC"))
        return;
    const bool inPart = document.header["TRANSTYPE"].AsInteger() == NoteCollectedInCash;
    lines.forEach([&] {
        if (lines["CURREXC"].AsFloat() == 1)
            return;
        const TupQuery card("SELECT CURRCODE, CURRTOTAL FROM CS WHERE" + CompanyCond() + " AND CSID = :ID",
                            lines["CSID"].AsInteger());
        if (card.IsEmpty() || !isLocalCurrency(card["CURRCODE"].AsString()))
            return;
        lines.Edit();
        lines["CURREXC"] = 1;
        if (!inPart)
            lines["TOTAL"] = RoundTo(card["CURRTOTAL"].AsFloat(), -2);
        lines.Post();
        document.notices << "Çek " + session().SystemDoviz + " Çeki olduğu için Döviz Kuru 1 Yapıldı";
    });
}

/// The papers go to the bank that holds them for collection. The header sums its lines, each due when its paper is:
/// lines read from their table, as a draft of code has them, take the due date from the paper's card.
void completeMovement(const DocumentInSave& document) {
    forceLocalPapersToRateOne(document);
    if (DataSet& header = document.header; header.has("BANKID"))
        if (const int bank = header["BANKID"].AsInteger(),
            taken = bankThatHoldsThePapers(header["TRANSTYPE"].AsInteger(), bank);
            taken != bank)
            header["BANKID"] = taken;
    if (document.lines.has("DUEDATE"))
        return sumChequeLines(document.header, document.lines, AverageDays::HalvesToEven);
    TupMemoryData dues({{"TOTAL", ftFloat}, {"DUEDATE", ftDateTime}});
    for (const DataRow line : document.lines.rows()) {
        dues.Append();
        dues["TOTAL"] = line["TOTAL"].value();
        dues["DUEDATE"] =
            db().scalar("SELECT DUEDATE FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", line["CSID"].AsInteger());
        dues.Post();
    }
    sumChequeLines(document.header, dues, AverageDays::HalvesToEven);
}

/// A line that code writes takes what the slip base gives a new line, and may name its paper alone: it takes the
/// paper's account, as the screen's line takes it once the paper is chosen.
void completeMovementLines(const DocumentInSave& document) {
    DataSet& lines = document.lines;
    giveLinesTheHeadersCodeAndProject(document.header, lines);
    if (!lines.has("ACTID"))
        return;
    lines.forEach([&] {
        if (!lines["ACTID"].IsNull() || lines["CSID"].AsInteger() <= 0)
            return;
        lines.Edit();
        lines["ACTID"] =
            db().scalar("SELECT ACTID FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", lines["CSID"].AsInteger());
        lines.Post();
    });
}

/// Under the books' lock: each paper still stands where the movement may take it from, on the slip's date. Another
/// workstation may have moved it since the line was typed.
void refuseUnmovablePapers(const WrittenDocument& written, const DocumentInSave& document) {
    const TCSTRANSTYPE rule = chequeRuleOf(written.header["TRANSTYPE"].AsInteger());
    // Where each paper stands as of the slip: a stored slip steps over the rows of later slips of its kind, a new one
    // is the latest of them.
    TupMemoryData slip({{"TRANSTYPE", ftInteger}, {"TRANSDATE", ftDateTime}, {"RECEIPTID", ftInteger}});
    slip.Append();
    slip["TRANSTYPE"] = written.header["TRANSTYPE"].value();
    slip["TRANSDATE"] = written.header["TRANSDATE"].value();
    slip["RECEIPTID"] = document.draft.id;
    slip.Post();
    for (const DataRow line : written.lines.rows()) {
        const int cheque = line["CSID"].AsInteger();
        const QString number =
            db().scalar("SELECT CSNO FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", cheque).toString();
        const QString paper = number.isEmpty() ? QString() : number + " Nolu " + wordOf(written.kind) + ": ";
        const int later =
            db().scalar("SELECT COUNT(*) FROM CSTRANS WHERE" + CompanyCond() +
                            " AND CSID = :ID AND TRANSDATE > :DATE AND NOT (ROOT = :ROOT AND ROOTID = :RID)",
                        cheque, written.header["TRANSDATE"].value(), written.kind, written.id)
                .toInt();
        if (later > 0)
            throw SaveRefused(paper + "Çekin İleri Tarihlerde İşlemleri Var İşlem Yapamazsınız");
        const int position =
            lastPlaceOf(slip, written.kind, cheque, "POZİSYON", ExcludedDocument{written.kind, written.id});
        if (!rule.admits(position))
            throw SaveRefused(paper + "Pozisyon uygun değil");
    }
    removePlanPayments(written.kind, written.id);
}

/// Each line's paper moved, with its movements, its history row and its plan's payment; a paper that a change took
/// off the slip goes back to where its history leaves it.
void postMovement(const TRootRecord& document, const DocumentInSave&) {
    const std::set<int> before = papersOfSlip(document.Root, document.RootId);
    StoredSlip slip(document.RootId);
    MovementPostings(slip.header, slip.lines, document.Root, wordOf(document.Root)).write();
    std::set<int> cards;
    for (const DataRow line : slip.lines.rows())
        cards.insert(line["CSID"].AsInteger());
    if (const int sign = movementPaymentSign(slip.header["TRANSTYPE"].AsInteger()); sign != 0) {
        TupQuery payment("SELECT * FROM DCPLANITEM WHERE 0 = 1");
        for (const DataRow line : slip.lines.rows()) {
            const int plan = db().scalar("SELECT TOP 1 DCPLANID FROM DCPLAN WHERE" + CompanyCond() +
                                             " AND CSID = :ID ORDER BY DCPLANID DESC",
                                         line["CSID"].AsInteger())
                                 .toInt();
            if (plan <= 0)
                continue;
            payment.Append();
            payment["DCPLANID"] = plan;
            payment["ITEMNO"] =
                db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM DCPLANITEM WHERE DCPLANID = :ID", plan).toInt();
            payment["PAYMENTDATE"] = line["DUEDATE"].value();
            payment["PAYMENTTOTAL"] = line["TOTAL"].AsFloat() * sign;
            payment["CURREXC"] = line["CURREXC"].value();
            payment["CURRCODE"] = line["CSCURRCODE"].value();
            const double rate = line["CURREXC"].AsFloat();
            payment["CURRTOTAL"] = payment["PAYMENTCURRTOTAL"] =
                rate > 0 ? RoundTo(line["TOTAL"].AsFloat() * sign / rate, -2) : 0.0;
            payment["ROOT"] = document.Root;
            payment["ROOTID"] = document.RootId;
            payment["ROOTITEMNO"] = line["ITEMNO"].value();
            payment.Post();
        }
    }
    refreshPlans(cards);
    std::set<int> dropped;
    std::ranges::set_difference(before, cards, std::inserter(dropped, dropped.begin()));
    if (!dropped.empty())
        putPapersBack(dropped);
}

/// The paper of the stored line has moved on since this slip moved it: it stands elsewhere than the slip put it, but
/// for a note paid in part, which stands where it stood before until it is paid in full.
bool movedOn(int root, int id, const DataSet& header, const DataRow& line, const TCSTRANSTYPE& rule) {
    const int cheque = line["CSID"].AsInteger();
    const TupQuery card("SELECT LASTPOSITION, CURRTOTAL FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", cheque);
    int expected = rule.LastPosition;
    const double full = RoundTo(card["CURRTOTAL"].AsFloat() * line["CURREXC"].AsFloat(), -2);
    const bool partial =
        header["TRANSTYPE"].AsInteger() == NoteCollectedInCash && full != RoundTo(line["TOTAL"].AsFloat(), -2);
    if (partial && MovementPostings::partialPayments(cheque) < full)
        expected = lastPlaceOf(header, root, cheque, "POZİSYON", ExcludedDocument{root, id});
    const int now = card["LASTPOSITION"].AsInteger();
    return now > 0 && now != expected;
}

/// A later slip of this kind has moved the paper of the stored line.
bool movedByLaterSlip(int root, int id, const DataRow& line) {
    const sql::Result slips = db().select("SELECT ROOTID FROM CSTRANS WHERE" + CompanyCond() +
                                              " AND CSID = :ID AND ROOT = :ROOT ORDER BY ROOTID",
                                          line["CSID"].AsInteger(), root);
    for (size_t row = 0; row < slips.rows.size(); ++row)
        if (slips.rows[row][0].toInt() == id)
            return row + 1 < slips.rows.size() && slips.rows[row + 1][0].toInt() != id;
    return false;
}

/// "MC-1 Nolu ÇEK Hareket Görmüş Bordroyu Silemezsiniz!", of the paper of the stored line.
QString movedPaperMessage(int root, const DataRow& line, const char* refusal) {
    return QString("%1 Nolu %2 Hareket Görmüş %3")
        .arg(db().scalar("SELECT CSNO FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", line["CSID"].AsInteger())
                 .toString(),
             wordOf(root), refusal);
}

constexpr const char* NotDeleted = "Bordroyu Silemezsiniz!";

/// Why the stored slip may not let go of the paper of its line: it has moved on since (unless the user may change
/// that), or a later slip of its kind has moved it; empty when it may.
QString whyPaperStays(int root, int id, const DataSet& header, const DataRow& line, const TCSTRANSTYPE& rule) {
    if ((!session().glbCSAccess && movedOn(root, id, header, line, rule)) || movedByLaterSlip(root, id, line))
        return movedPaperMessage(root, line, NotDeleted);
    return {};
}

/// Of a change: why the draft may not change the stored slip; empty when it may. A slip whose paper has moved on since
/// is not changed at all (unless the user may change such papers), as its screen does not begin to change it; nor
/// does a change let go of a paper that a later slip of its kind has moved, or give the slip another day while such a
/// slip follows it: the paper would stand where the later slip no longer leaves it.
QString whyChangeMayNotHoldPapers(const DocumentDraft& draft) {
    if (draft.id <= 0)
        return {};
    const StoredSlip slip(draft.id);
    if (slip.header.IsEmpty())
        return {};
    std::set<int> carried;
    for (const Record& line : draft.lines)
        carried.insert(line["CSID"].toInt());
    const Value day = std::as_const(draft.header)["TRANSDATE"];
    const bool redated = !day.isNull() && day.toDate() != slip.header["TRANSDATE"].AsDateTime().date();
    const TCSTRANSTYPE rule = chequeRuleOf(slip.header["TRANSTYPE"].AsInteger());
    for (const DataRow line : slip.lines.rows()) {
        const bool followed = movedByLaterSlip(draft.kind, draft.id, line);
        if ((!session().glbCSAccess && movedOn(draft.kind, draft.id, slip.header, line, rule)) ||
            (followed && !carried.contains(line["CSID"].AsInteger())))
            return movedPaperMessage(draft.kind, line, NotDeleted);
        if (followed && redated)
            return movedPaperMessage(draft.kind, line, "Değiştiremezsiniz!");
    }
    return {};
}

/// A slip is deleted only while none of its papers has moved on since (unless the user may change those) and no later
/// slip of its kind has moved one; each paper goes back to where its history, without the slip, leaves it. A change is
/// refused here as by the check: another workstation may have moved a paper on since the draft was checked.
void withdrawMovement(const StoredDocument& stored) {
    if (stored.why == Withdrawal::Change) {
        if (stored.replacement)
            if (const QString why = whyChangeMayNotHoldPapers(*stored.replacement); !why.isEmpty())
                throw SaveRefused(why);
        return;
    }
    const TCSTRANSTYPE rule = chequeRuleOf(stored.header["TRANSTYPE"].toInt());
    const StoredSlip slip(stored.id);
    for (const DataRow line : stored.lines.rows())
        if (const QString why = whyPaperStays(stored.kind, stored.id, slip.header, line, rule); !why.isEmpty())
            throw SaveRefused(why);
    // The lines may be gone already; the history knows the slip's papers.
    const std::set<int> cards = papersOfSlip(stored.kind, stored.id);
    removePlanPayments(stored.kind, stored.id);
    EntegreGeriAl(stored.kind, stored.id, {"CSTRANS"});
    putPapersBack(cards);
}

const KindRulesRegistration movementSlips{{.kinds = movementRoots,
                                           .checksNoStock = true,
                                           .documentNoFromNumber = true,
                                           .makesVoucher = noVoucherOfCarryOver,
                                           .check = checkMovement,
                                           .completeLines = completeMovementLines,
                                           .complete = completeMovement,
                                           .withdraw = withdrawMovement,
                                           .number = numberMovement,
                                           .beforeHeader = takeNumberAsDocumentNo,
                                           .afterLines = refuseUnmovablePapers,
                                           .posts = postMovement}};

} // namespace
} // namespace kavrel
