// What the save of an entry or issue slip of cheques and notes does to its papers, whoever saves it: each line's card,
// its first row of history, its plan and its drawer, and the slip's movements.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_ports.h"
#include "documents/plans/payment_plan.h"
#include "documents/risk/credit_risk.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/slip_line_defaults.h"
#include "finance/cheques/cheque_slip_rules.h"
#include "finance/cheques/sequential_entry.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"

#include <cmath>
#include <map>

namespace kavrel {

const EntryKind* entryKindOf(int root) {
    for (const EntryKind* kind : {&customerCheques, &ownCheques, &customerNotes, &ownNotes})
        if (kind->root == root)
            return kind;
    return nullptr;
}

bool hasMoved(int chequeId) {
    return chequeId > 0 &&
           db().scalar("SELECT COUNT(*) FROM CSTRANS WHERE" + CompanyCond() + " AND CSID = :ID", chequeId).toInt() >= 2;
}

std::vector<SaveFinding> blacklistedDrawers(const QStringList& drawers) {
    const QString rule = GetSysParam("STOKMIKTARKONTROL_BLACKLIST").trimmed();
    std::vector<SaveFinding> findings;
    if (rule != "920" && rule != "921")
        return findings;
    for (const QString& typed : drawers) {
        const QString drawer = typed.trimmed();
        if (drawer.isEmpty() || db().scalar("SELECT COUNT(*) FROM CSKESIDE WHERE" + CompanyCond() +
                                                " AND KESIDECI = :DRAWER AND ISNULL(BLACKLIST, 0) = 1",
                                            drawer)
                                        .toInt() == 0)
            continue;
        const QString text = "Kara Listede Bulunan Keşideciye Ait Çek Girişi Yaptınız.\r\nKeşideci:" + drawer;
        findings.push_back(rule == "921" ? SaveFinding{.text = text}
                                         : SaveFinding{.weight = SaveFinding::Weight::Asks, .text = text + " \r\n"});
    }
    return findings;
}

std::vector<SaveFinding> slipCreditRisk(const DocumentDraft& draft, const QString& headerTable) {
    const int account = draft.header["ACTID"].toInt();
    if (account <= 0 || !isRiskChecked())
        return {};
    double total = 0;
    for (const Record& line : draft.lines)
        total += line["TOTAL"].toDouble();
    total = RoundTo(total, -2);
    const double rate = draft.header["CURREXC"].toDouble();
    double currencyTotal = rate > 0 ? total / rate : draft.header["CURRTOTAL"].toDouble();
    // A change adds only what it adds to the account that the slip was stored with.
    if (draft.id > 0) {
        const TupQuery stored("SELECT ACTID, TOTAL, CURRTOTAL FROM " + headerTable + " WHERE" + CompanyCond() +
                                  " AND RECEIPTID = :ID",
                              draft.id);
        if (!stored.IsEmpty() && stored["ACTID"].AsInteger() == account) {
            total -= stored["TOTAL"].AsFloat();
            currencyTotal -= stored["CURRTOTAL"].AsFloat();
        }
    }
    return creditRiskFindings(account, draft.kind, total, currencyTotal);
}

bool takeChequeBookLeaf(int book, DataSet& line, LeafTaking taking) {
    const TupQuery stored(
        "SELECT CSBOOKNO, BANKNAME, BANKBRANCH, BANKCITY, BANKBILLNO, BANKCHEQUENO FROM VE_CSBOOK WHERE" +
            CompanyCond() + " AND CSBOOKID = :ID",
        book);
    if (stored.IsEmpty())
        return false;
    const auto takes = [&](const char* column) {
        return taking == LeafTaking::Whole || line[column].AsString().trimmed().isEmpty();
    };
    if (takes("BANKCHEQUENO")) {
        const QString serial = nextSerialNumber(stored["BANKCHEQUENO"].AsString().trimmed());
        db().execute("UPDATE CSBOOK SET BANKCHEQUENO = :SERIAL WHERE" + CompanyCond() + " AND CSBOOKID = :ID", serial,
                     book);
        line["BANKCHEQUENO"] = serial;
    }
    for (const char* column : {"BANKNAME", "BANKBRANCH", "BANKCITY", "BANKBILLNO"})
        if (takes(column))
            line[column] = stored[column].value();
    if (takes("CSNO"))
        line["CSNO"] = incrementedNumber(stored["CSBOOKNO"].AsString().trimmed());
    return true;
}

QString whyEntryMayNotLeaveMovedPapers(const EntryKind& kind, int id, const std::vector<CarriedPaper>& carried) {
    if (id <= 0 || session().glbCSAccess)
        return {};
    const TupQuery stored("SELECT CSID, CSNO, TOTAL, CURRTOTAL, DUEDATE FROM CS WHERE" + CompanyCond() +
                              " AND ROOT = :ROOT AND ROOTID = :ID ORDER BY ROOTRECEIPTITEMNO",
                          kind.root, id);
    for (const DataRow card : stored.rows()) {
        const int cheque = card["CSID"].AsInteger();
        if (!hasMoved(cheque))
            continue;
        const auto line = std::ranges::find(carried, cheque, &CarriedPaper::cheque);
        const bool kept = line != carried.end() && line->number.trimmed() == card["CSNO"].AsString().trimmed() &&
                          RoundTo(line->total, -2) == RoundTo(card["TOTAL"].AsFloat(), -2) &&
                          RoundTo(line->currencyTotal, -2) == RoundTo(card["CURRTOTAL"].AsFloat(), -2) &&
                          line->due.date() == card["DUEDATE"].AsDateTime().date();
        if (!kept)
            return QString("%1 Nolu %2 Hareket Görmüş Değiştiremezsiniz!").arg(card["CSNO"].AsString(), kind.word);
    }
    return {};
}

namespace {

/// Why a change may not give the stored slip the day `day`: a paper of the slip has moved on before that day, and its
/// history would have it come in after it went, where a later movement finds it again. This holds whatever the user
/// may change of moved papers. Empty when it may.
QString whyPapersCannotComeInOn(const EntryKind& kind, int id, const QDateTime& day) {
    if (id <= 0 || !day.isValid())
        return {};
    const QString number = db().scalar("SELECT TOP 1 CSNO FROM CS WHERE" + CompanyCond() +
                                           " AND ROOT = :ROOT AND ROOTID = :ID AND EXISTS (SELECT 1 FROM CSTRANS T "
                                           "WHERE T.COMPANYID = CS.COMPANYID AND T.CSID = CS.CSID AND NOT (T.ROOT = "
                                           ":ROOT AND T.ROOTID = :ID) AND T.TRANSDATE < :DAY) ORDER BY "
                                           "ROOTRECEIPTITEMNO",
                                       kind.root, id, QDateTime(day.date(), QTime()))
                               .toString();
    return number.isEmpty() ? QString()
                            : QString("%1 Nolu %2 Hareket Görmüş Değiştiremezsiniz!").arg(number, kind.word);
}

} // namespace

void sumChequeLines(DataSet& header, const DataSet& lines, AverageDays averageDays) {
    const QDate date = header["TRANSDATE"].AsDateTime().date();
    double total = 0, weightedDays = 0;
    for (const DataRow line : lines.rows()) {
        const double amount = line["TOTAL"].AsFloat();
        total += amount;
        if (const QDateTime due = line["DUEDATE"].AsDateTime(); due.isValid() && date.isValid())
            weightedDays += static_cast<double>(date.daysTo(due.date())) * amount;
    }
    total = RoundTo(total, -2);
    const double days = total > 0 && weightedDays > 0 ? weightedDays / total : 0;
    header["TOTAL"] = total;
    // In the default rounding mode nearbyint takes a half to the even day.
    const double wholeDays = averageDays == AverageDays::Cut ? std::trunc(days) : std::nearbyint(days);
    if (date.isValid())
        header["DUEAVG"] = QDateTime(date.addDays(static_cast<qint64>(wholeDays)), QTime());
    const double rate = header["CURREXC"].AsFloat();
    header["CURRTOTAL"] = rate > 0 ? RoundTo(total / rate, -2) : total;
}

void takeNumberAsDocumentNo(const DocumentInSave& slip) {
    if (slip.header["DOCUMENTNO"].AsString().trimmed().isEmpty())
        slip.header["DOCUMENTNO"] = slip.header["RECEIPTNO"].value();
}

std::optional<bool> noVoucherOfCarryOver(const DocumentDraft& draft) {
    if (!draft.header["ERA"].toBool())
        return std::nullopt;
    return false;
}

void describeChequeSlip(TRootRecord& slip, int id, DataSet& header, DataSet& lines) {
    slip.RootId = id;
    slip.RootNo = header["RECEIPTNO"].AsString().left(30);
    slip.TransDate = header["TRANSDATE"].AsDateTime();
    slip.TransType = header["TRANSTYPE"].AsInteger();
    slip.TableMaster = &header;
    slip.TableDetail = &lines;
    slip.SystemCurrCode = session().SystemDoviz;
    slip.CarriedOver = header["ERA"].AsBoolean();
}

namespace {

const std::vector<int> entryRoots{customerCheques.root, ownCheques.root, customerNotes.root, ownNotes.root};

const EntryKind& kindOf(int root) { return *entryKindOf(root); }

/// The rows of the slip in the log-on's company and period.
QString ofSlipInPeriod() { return CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID"; }

/// The stored card of the line's paper is this line's own: a line copied from another slip brings a paper of its own.
bool ownsCard(int root, int id, const DataSet& line) {
    const int cheque = line["CSID"].AsInteger();
    return cheque > 0 &&
           db().scalar("SELECT COUNT(*) FROM CS WHERE" + CompanyCond() +
                           " AND CSID = :CSID AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :NO",
                       cheque, root, id, line["ITEMNO"].AsInteger())
                   .toInt() == 1;
}

/// Each book keeps the number of the last line that it gave, as each line posted on the screen leaves it.
void keepLastNumbers(DataSet& lines) {
    if (!lines.has("CSBOOKID"))
        return;
    std::map<int, QString> last;
    for (const DataRow line : lines.rows())
        if (const int book = line["CSBOOKID"].AsInteger(); book > 0 && !line["CSNO"].AsString().trimmed().isEmpty())
            last[book] = line["CSNO"].AsString();
    for (const auto& [book, number] : last)
        db().execute("UPDATE CSBOOK SET CSBOOKNO = :NO WHERE" + CompanyCond() + " AND CSBOOKID = :ID", number, book);
}

/// The refusal of a paper of no amount, by its number where it has one.
QString amountRefusal(const EntryKind& kind, const QString& number) {
    const QString paper = number.trimmed().isEmpty() ? QString(kind.word) : number.trimmed() + " Nolu " + kind.word;
    return paper + ": Tutar sıfırdan büyük olmalıdır.";
}

/// A line that gives its amount in its currency and not in local money.
bool givenInCurrencyAlone(const Record& line) { return line["TOTAL"].isNull() && line["CURRTOTAL"].toDouble() > 0; }

/// What a new line of the screen has, given to a line that code writes without it: it falls due on the slip's date,
/// else its due date and its days to it follow from each other, as its day of operations follows its due date; its
/// paper is endorsed as the kind's new papers are and of the lowest risk; and its amount in its currency is its amount
/// at its rate.
void completeLine(const EntryKind& kind, const DataSet& header, DataSet& line) {
    const QDate day = header["TRANSDATE"].AsDateTime().date();
    if (line["DUEDATE"].IsNull())
        line["DUEDATE"] = QDateTime(day.addDays(line["DUEDAY"].AsInteger()), QTime());
    if (line["DUEDAY"].IsNull())
        line["DUEDAY"] = int(day.daysTo(line["DUEDATE"].AsDateTime().date()));
    if (line["DUEOPSDATE"].IsNull())
        line["DUEOPSDATE"] = line["DUEDATE"];
    if (line["SELFENDORSE"].IsNull())
        line["SELFENDORSE"] = kind.selfEndorse;
    if (line["REVRISK"].IsNull())
        line["REVRISK"] = LowestRisk;
    // A paper given by its amount in its currency alone is worth that at its rate, to the kuruş, as the screen works
    // the amount out when the one in the currency is typed.
    if (const double rate = line["CURREXC"].AsFloat();
        line["TOTAL"].IsNull() && !line["CURRTOTAL"].IsNull() && rate > 0)
        line["TOTAL"] = MyRound(line["CURRTOTAL"].AsFloat() * rate, RoundToKurus);
    if (const double rate = line["CURREXC"].AsFloat(); line["CURRTOTAL"].IsNull() && rate > 0)
        line["CURRTOTAL"] = line["TOTAL"].AsFloat() / rate;
}

/// A line that code writes gets what a new line of the screen has (`completeLine`). One that gave its amount in its
/// currency alone is refused as any line of no amount, where it is still worth nothing.
void completeEntryLines(const DocumentInSave& document) {
    const EntryKind& kind = kindOf(document.draft.kind);
    giveLinesTheHeadersCodeAndProject(document.header, document.lines);
    document.lines.forEach([&] {
        document.lines.Edit();
        completeLine(kind, document.header, document.lines);
        document.lines.Post();
        if (RoundTo(document.lines["TOTAL"].AsFloat(), -2) <= 0)
            throw SaveRefused(amountRefusal(kind, document.lines["CSNO"].AsString()));
    });
}

/// Each line names its paper by number and key before the lines are written: a paper without a number takes the
/// next of its kind, one new to the slip a key of its own. The header sums the lines.
void completeEntry(const DocumentInSave& document) {
    const EntryKind& kind = kindOf(document.draft.kind);
    DataSet &header = document.header, &lines = document.lines;
    const int id = header["RECEIPTID"].AsInteger();
    lines.forEach([&] {
        lines.Edit();
        // A line of a cheque book that brings no number or no serial takes the book's next leaf, as its screen fills
        // it when the book is chosen; the book keeps the number at once, for the next line.
        const int book = lines.has("CSBOOKID") ? lines["CSBOOKID"].AsInteger() : 0;
        if (book > 0 &&
            (lines["CSNO"].AsString().trimmed().isEmpty() || lines["BANKCHEQUENO"].AsString().trimmed().isEmpty())) {
            takeChequeBookLeaf(book, lines, LeafTaking::WhereEmpty);
            if (const QString number = lines["CSNO"].AsString(); !number.trimmed().isEmpty())
                db().execute("UPDATE CSBOOK SET CSBOOKNO = :NO WHERE" + CompanyCond() + " AND CSBOOKID = :ID", number,
                             book);
        }
        // A paper in the company's own money is at the rate of 1, its amount its face.
        if (lines.has("CURREXC") && isLocalCurrency(lines["CURRCODE"].AsString()) && lines["CURREXC"].AsFloat() != 1) {
            lines["CURREXC"] = 1;
            lines["CURRTOTAL"] = lines["TOTAL"].value();
        }
        if (lines["CSNO"].AsString().trimmed().isEmpty())
            lines["CSNO"] = KartNoDuzenle("CSNO_" + QString::number(kind.cardKind));
        if (!ownsCard(kind.root, id, lines))
            lines["CSID"] = GetMaxId("CS", "CSID");
        lines.Post();
    });
    sumChequeLines(header, lines, AverageDays::Cut);
}

/// Refuses what the slip may not hold, before anything is locked.
void checkEntry(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    const EntryKind& kind = kindOf(draft.kind);
    const bool byBank = QString(kind.party) == "BANK";
    if (draft.header[byBank ? "BANKID" : "CASHID"].toInt() < 1)
        findings.push_back({.text = byBank ? "Banka Seçmek Zorundasınız" : "Kasa Seçiniz"});
    // A line that gives its amount in its currency alone has its amount once its rate is known (`completeLine`).
    for (const Record& line : draft.lines)
        if (!givenInCurrencyAlone(line) && RoundTo(line["TOTAL"].toDouble(), -2) <= 0)
            findings.push_back({.text = amountRefusal(kind, line["CSNO"].toString())});
    std::vector<CarriedPaper> carried;
    for (const Record& line : draft.lines)
        carried.push_back({line["CSID"].toInt(), line["CSNO"].toString(), line["TOTAL"].toDouble(),
                           line["CURRTOTAL"].toDouble(), line["DUEDATE"].toDateTime()});
    if (const QString why = whyEntryMayNotLeaveMovedPapers(kind, draft.id, carried); !why.isEmpty())
        findings.push_back({.text = why});
    else if (const QString late = whyPapersCannotComeInOn(kind, draft.id, draft.header["TRANSDATE"].toDateTime());
             !late.isEmpty())
        findings.push_back({.text = late});
    if (kind.root == customerCheques.root) {
        QStringList drawers;
        for (const Record& line : draft.lines)
            drawers << line["KESIDECI"].toString();
        std::ranges::move(blacklistedDrawers(drawers), std::back_inserter(findings));
    }
    std::ranges::move(slipCreditRisk(draft, "CSRECEIPT"), std::back_inserter(findings));
}

/// The header's name of the account, or its card's.
QString accountName(const DataSet& header) {
    if (header.has("ACTNAME"))
        return header["ACTNAME"].AsString();
    return db()
        .scalar("SELECT ACTNAME FROM ACT WHERE" + CompanyCond() + " AND ACTID = :ID", header["ACTID"].AsInteger())
        .toString();
}

/// The paper's due date in the scheduler, when the kind and the scheduler are switched on: its amount as the slip's
/// screen shows an amount.
void remind(const EntryKind& kind, DataSet& header, const DataSet& line) {
    if (!documentCalendar || !isSwitchOn("YESNO_SCHEDULER_" + QString::number(kind.root)) ||
        !isSwitchOn("YESNO_SCHEDULERENABLED"))
        return;
    static const std::map<int, QString> captions{
        {503, "Müşteri Çek : "}, {507, "Firma Çek : "}, {511, "Müşteri Senet : "}, {515, "Firma Senet : "}};
    const QString caption = captions.at(kind.root) + header["RECEIPTNO"].AsString() + " " +
                            formatNumber(line["CURRTOTAL"].AsFloat(), "###,##0.00") + " " +
                            line["CURRCODE"].AsString() + " " + accountName(header);
    documentCalendar->SaveDocSchedulerEvent(
        header, {.root = kind.root,
                 .rootId = header["RECEIPTID"].AsInteger(),
                 .itemNo = line["ITEMNO"].AsInteger(),
                 .date = line["DUEDATE"].AsDateTime(),
                 .caption = caption,
                 .message = caption,
                 .employeeId = header.has("EMPLOYEEID") ? header["EMPLOYEEID"].AsInteger() : 0});
}

/// With the books held and the lines written: a new paper's number is its kind's once, the papers that the slip no
/// longer carries go, and each line's card is made or brought up to date with it.
void writeCards(const WrittenDocument& written, const DocumentInSave& document) {
    const EntryKind& kind = kindOf(written.kind);
    DataSet &header = written.header, &lines = written.lines;
    QStringList taken, carried{"0"}, numbers;
    std::vector<CarriedPaper> papers;
    for (const DataRow line : lines.rows()) {
        carried << QString::number(line["CSID"].AsInteger());
        papers.push_back({line["CSID"].AsInteger(), line["CSNO"].AsString(), line["TOTAL"].AsFloat(),
                          line["CURRTOTAL"].AsFloat(), line["DUEDATE"].AsDateTime()});
        numbers << line["CSNO"].AsString();
        if (db().scalar("SELECT COUNT(*) FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", line["CSID"].AsInteger())
                .toInt() > 0)
            continue;
        // A new paper's number is its kind's once: another paper of the kind has it, or an earlier line of the slip.
        if (numbers.count(line["CSNO"].AsString()) > 1 ||
            db().scalar("SELECT COUNT(*) FROM CS WHERE" + CompanyCond() + " AND CSTYPE = :KIND AND CSNO = :NO",
                        kind.cardKind, line["CSNO"].AsString())
                    .toInt() > 0)
            taken << line["CSNO"].AsString();
    }
    taken.removeDuplicates();
    if (!taken.isEmpty())
        throw SaveRefused(taken.join(", ") + "\r\nNolu Evrak(lar) Var. Tekrar Giriniz.");
    // Another workstation may have moved a paper on since the draft was checked.
    if (const QString why = whyEntryMayNotLeaveMovedPapers(kind, written.id, papers); !why.isEmpty())
        throw SaveRefused(why);
    if (const QString why = whyPapersCannotComeInOn(kind, written.id, header["TRANSDATE"].AsDateTime()); !why.isEmpty())
        throw SaveRefused(why);
    if (document.draft.id > 0) {
        db().execute("DELETE FROM CS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID AND CSID NOT IN (" +
                         carried.join(",") + ")",
                     kind.root, written.id);
        if (documentCalendar)
            documentCalendar->DeleteDocSchedulerEvents(kind.root, written.id, 0);
    }
    lines.forEach([&] {
        TupQuery card("SELECT * FROM CS WHERE" + CompanyCond() + " AND CSID = :CSID", lines["CSID"].AsInteger());
        const bool isNew = card.IsEmpty();
        if (isNew) {
            card.Append();
            card["COMPANYID"] = session().CompanyId;
        } else {
            card.Edit();
        }
        KarsilikliAlanYaz(lines, card);
        if (isNew)
            card["LASTPOSITION"] = kind.position;
        for (const char* holder : {"ACTID", "CASHID", "BANKID"})
            card[holder] = header[holder].AsInteger();
        card["ROOT"] = kind.root;
        card["ROOTID"] = written.id;
        card["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
        card["ROOTRECEIPTITEMNO"] = lines["ITEMNO"].value();
        card["TRANSDATE"] = header["TRANSDATE"].value();
        card["STATUS"] = StatusOpen;
        card["CSTYPE"] = kind.cardKind;
        DNTableBeforePostEvent(card);
        card.Post();
        remind(kind, header, lines);
    });
    keepLastNumbers(lines);
}

/// The first row of each paper's history; the posting has taken the former ones away.
void writeHistory(const EntryKind& kind, DataSet& header, DataSet& lines, const std::map<int, int>& numbers) {
    TupQuery history("SELECT * FROM CSTRANS WHERE 0 = 1");
    lines.forEach([&] {
        const int cheque = lines["CSID"].AsInteger();
        history.Append();
        KarsilikliAlanYaz(lines, history);
        history["COMPANYID"] = session().CompanyId;
        history["CSID"] = cheque;
        const auto kept = numbers.find(cheque);
        history["ITEMNO"] = kept != numbers.end() ? kept->second
                                                  : db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM CSTRANS WHERE" +
                                                                    CompanyCond() + " AND CSID = :ID",
                                                                cheque)
                                                        .toInt();
        history["ROOT"] = kind.root;
        history["ROOTID"] = header["RECEIPTID"].value();
        history["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
        history["ROOTRECEIPTITEMNO"] = lines["ITEMNO"].value();
        history["TRANSDATE"] = header["TRANSDATE"].value();
        history["LASTPOSITION"] = kind.position;
        for (const char* holder : {"ACTID", "CASHID", "BANKID"})
            history[holder] = header[holder].AsInteger();
        DNTableBeforePostEvent(history);
        history.Post();
    });
}

/// Each paper is one instalment of the account's plan, due on its date. A plan keeps its payments.
void writePlans(const EntryKind& kind, DataSet& header, DataSet& lines) {
    const int id = header["RECEIPTID"].AsInteger();
    QStringList kept{"0"};
    lines.forEach([&] {
        TupQuery plan("SELECT * FROM DCPLAN WHERE" + ofSlipInPeriod() + " AND CSID = :CSID", kind.root, id,
                      lines["CSID"].AsInteger());
        if (!plan.IsEmpty()) {
            plan.Edit();
        } else {
            plan.Append();
            plan["COMPANYID"] = session().CompanyId;
            plan["CPERIODID"] = session().CPeriodId;
            plan["ITEMNO"] = 1;
        }
        plan["TRANSDATE"] = lines["DUEDATE"].value();
        for (const char* column : {"TOTAL", "CSID", "CURRDATE", "CURRCODE", "CURREXC", "CURRTOTAL"})
            plan[column] = lines[column].value();
        plan["DESCRIPTION"] = "Çek No : " + lines["CSNO"].AsString() + "-" + lines["DESCRIPTION"].AsString();
        PrepareDCPlanRecord(plan, header, kind.root);
        plan.Post();
        kept << plan["DCPLANID"].AsString();
    });
    db().execute("DELETE FROM DCPLAN WHERE" + ofSlipInPeriod() + " AND DCPLANID NOT IN (" + kept.join(",") + ")",
                 kind.root, id);
}

void addDrawers(DataSet& lines) {
    for (const DataRow line : lines.rows()) {
        const QString drawer = line["KESIDECI"].AsString().trimmed();
        if (!drawer.isEmpty() &&
            db().scalar("SELECT COUNT(*) FROM CSKESIDE WHERE" + CompanyCond() + " AND KESIDECI = :DRAWER", drawer)
                    .toInt() == 0)
            db().execute("INSERT INTO CSKESIDE (COMPANYID, KESIDECI, BLACKLIST, INSERTUSERID, INSERTDATE) "
                         "VALUES (:CI, :DRAWER, 0, :USER, GETDATE())",
                         session().CompanyId, drawer, session().UserId);
    }
}

/// A slip is deleted or cancelled only while none of its papers has moved on, unless the user may change those; its
/// papers, their history and their plan go with it. A change keeps its papers (`writeCards`).
void withdrawEntry(const StoredDocument& stored) {
    const EntryKind& kind = kindOf(stored.kind);
    if (stored.why == Withdrawal::Change)
        return;
    if (!session().glbCSAccess)
        for (const DataRow line : stored.lines.rows())
            if (hasMoved(line["CSID"].AsInteger()))
                throw SaveRefused(
                    QString("%1 Nolu %2 Hareket Görmüş Değiştiremezsiniz!").arg(line["CSNO"].AsString(), kind.word));
    EntegreGeriAl(stored.kind, stored.id, {"CSTRANS"});
    db().execute("DELETE FROM DCPLAN WHERE" + ofSlipInPeriod(), stored.kind, stored.id);
    db().execute("DELETE FROM CS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID", stored.kind, stored.id);
    if (documentCalendar)
        documentCalendar->DeleteDocSchedulerEvents(stored.kind, stored.id, 0);
}

/// The slip's current-account, cash and bank movements, each paper's first row of history, its plan and, of a
/// customer's cheque, its drawer.
void postEntry(const TRootRecord& document, const DocumentInSave&) {
    const EntryKind& kind = kindOf(document.Root);
    DataSet &header = *document.TableMaster, &lines = *document.TableDetail;
    TRootRecord slip{.Root = document.Root};
    describeChequeSlip(slip, document.RootId, header, lines);
    // The number of each paper's row of history that the slip wrote, which the paper keeps: the movements replace
    // the rows.
    std::map<int, int> historyNumbers;
    for (const Values& row :
         db().select("SELECT CSID, ITEMNO FROM CSTRANS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                     document.Root, document.RootId)
             .rows)
        historyNumbers[row.at(0).toInt()] = row.at(1).toInt();
    if (std::optional<DocumentMovements> movements = movementsFor(slip))
        movements->write();
    writeHistory(kind, header, lines, historyNumbers);
    writePlans(kind, header, lines);
    if (kind.root == customerCheques.root)
        addDrawers(lines);
}

const KindRulesRegistration entrySlips{{.kinds = entryRoots,
                                        .writesRowsOf = {"DCPLAN"},
                                        .checksNoStock = true,
                                        .documentNoFromNumber = true,
                                        .makesVoucher = noVoucherOfCarryOver,
                                        .check = checkEntry,
                                        .completeLines = completeEntryLines,
                                        .complete = completeEntry,
                                        .withdraw = withdrawEntry,
                                        .beforeHeader = takeNumberAsDocumentNo,
                                        .afterLines = writeCards,
                                        .posts = postEntry}};

} // namespace
} // namespace kavrel
