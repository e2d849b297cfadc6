#include "finance/cheques/movement_postings.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/lookups/definitions.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "platform/data/memory_data.h"
#include "posting/cheques/booked_value.h"
#include "posting/cheques/last_place.h"
#include "posting/engine/card_payments.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/posting_rules.h"

namespace kavrel {
namespace {

using namespace movement_kind;

const QString Position = "POZİSYON";

bool among(int value, std::initializer_list<int> values) { return std::ranges::find(values, value) != values.end(); }

bool historyDriven(int kind) {
    return among(kind, {ChequeBounced, ChequeBackToPortfolio, NoteBackToPortfolio, NoteProtested, OwnChequePaidInCash,
                        OwnChequePaidByBank});
}

constexpr int Endorsed = 1502, OwnChequeBounced = 3103;

bool atBank(int position) { return among(position, {1503, 1504, 3303, 3304}); }
bool inPortfolio(int position) { return among(position, {1500, 3300}); }

const std::vector<FieldDef> settledColumns{
    {"LEDGER", ftString, 6},  {"SIDE", ftString, 1},   {"ACTID", ftInteger},      {"CASHID", ftInteger},
    {"BANKID", ftInteger},    {"TOTAL", ftFloat},      {"CURRCODE", ftString, 5}, {"CURREXC", ftFloat},
    {"CURRDATE", ftDateTime}, {"CURRAMOUNT", ftFloat}, {"TRANSTYPE", ftInteger},  {"DESCRIPTION", ftString, 100},
    {"ITEMNO", ftInteger},    {"DUEDATE", ftDateTime}, {"CUTTOTAL", ftFloat}};

QString currencyOfAccount(int accountId) {
    return db().scalar("SELECT CURRCODE FROM ACT WHERE" + CompanyCond() + " AND ACTID = :ID", accountId).toString();
}

} // namespace

bool countsAsPaid(int position) { return among(position, {1501, 1502, 1508, 3101, 3301, 3302, 3308, 3401}); }

MovementPostings::MovementPostings(DataSet& header, DataSet& lines, int root, const QString& cardWord)
    : header(header), lines(lines), root(root), receiptId(header["RECEIPTID"].AsInteger()),
      kind(header["TRANSTYPE"].AsInteger()), cardWord(cardWord), rule(chequeRuleOf(kind)), settled(settledColumns) {}

int MovementPostings::lastPlace(int chequeId, const QString& column, int& actItemNo, int& bankItemNo) {
    return GetCSTransLastPlace(header, root, chequeId, column, actItemNo, bankItemNo,
                               ExcludedDocument{root, receiptId});
}

int MovementPostings::lastPlace(int chequeId, const QString& column) {
    int actItemNo = 0, bankItemNo = 0;
    return lastPlace(chequeId, column, actItemNo, bankItemNo);
}

bool MovementPostings::Iademi(int movementKind) {
    if (among(movementKind, {ChequeBackToCustomer, NoteBackToCustomer}))
        return true;
    if (!among(movementKind, {ChequeBackToPortfolio, NoteBackToPortfolio}))
        return false;
    const int own =
        db().scalar("SELECT ACTID FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", lines["CSID"]).toInt();
    return lines["ACTID"].AsInteger() != own;
}

bool MovementPostings::ParcaliSenetOdeme() const {
    return kind == NoteCollectedInCash && RoundTo(lines["CSCURRTOTAL"].AsFloat() * lines["CURREXC"].AsFloat(), -2) !=
                                              RoundTo(lines["TOTAL"].AsFloat(), -2);
}

double MovementPostings::partialPayments(int chequeId, int excludedRoot, int excludedId) {
    return db()
        .scalar("SELECT ISNULL(SUM(TOTAL), 0) FROM CSTRANS WHERE" + CompanyCond() +
                    " AND CSID = :ID AND ISNULL(PARTPAY, 0) = 1 AND NOT (ROOT = :ROOT AND ROOTID = :RID)",
                chequeId, excludedRoot, excludedId)
        .toDouble();
}

QString MovementPostings::lineText() const {
    QString number = lines["BANKCHEQUENO"].AsString().trimmed();
    if (number.isEmpty())
        number = lines["CSNO"].AsString();
    const QString kindName =
        db().scalar("SELECT DESCRIPTION FROM UPSYSSPECTYPE WHERE UPSYSSPECTYPEID = :ID", kind).toString();
    QString text = number + " Nolu " + cardWord + " - " + kindName;
    if (const QString own = lines["DESCRIPTION"].AsString().trimmed(); !own.isEmpty())
        text += "-" + own;
    return text;
}

void MovementPostings::appendMovement(const char* ledger, const char* side, int cardId, double amount,
                                      double currAmount, const QString& currency, double rate, const Value& rateDate,
                                      int type) {
    if (cardId <= 0)
        return;
    settled.Append();
    settled["LEDGER"] = QString(ledger);
    settled["SIDE"] = QString(side);
    settled["ACTID"] = header["ACTID"].AsInteger();
    settled["CASHID"] = header["CASHID"].AsInteger();
    settled["BANKID"] = header["BANKID"].AsInteger();
    settled[QString(ledger) + "ID"] = cardId;
    settled["TOTAL"] = RoundTo(amount, -2);
    settled["CURRAMOUNT"] = RoundTo(currAmount, -2);
    settled["CURRCODE"] = currency;
    settled["CURREXC"] = rate;
    settled["CURRDATE"] = rateDate;
    settled["TRANSTYPE"] = type;
    settled["DESCRIPTION"] = lineText();
    settled["ITEMNO"] = lines["ITEMNO"];
    settled["DUEDATE"] = lines["DUEDATE"];
    settled["CUTTOTAL"] = 0;
    settled.Post();
}

QString MovementPostings::portfolioSide() const { return root == 508 || root == 516 ? "B" : "A"; }

std::optional<BookedValue> MovementPostings::portfolioValue() const {
    if (!postsChequeExchangeDifferences())
        return {};
    return bookedValueOf(header, lines, root);
}

// Current accounts

void MovementPostings::currentAccountRows() {
    QString sides = rule.CariBA;
    if (among(kind, {OwnChequePaidInCash, OwnChequePaidByBank}))
        sides = "B";
    if (header["ERA"].AsBoolean() || sides.isEmpty())
        return;
    const double headerRate = header["CURREXC"].AsFloat();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const int cheque = lines["CSID"].AsInteger();
        const double total = lines["TOTAL"].AsFloat();
        int credit = 0, debit = 0, actItemNo = 0, bankItemNo = 0, before = 0;
        QString creditPlace = rule.AACTYer;
        bool keeps = true;
        if (historyDriven(kind)) {
            const int last = lastPlace(cheque, {});
            before = lastPlace(cheque, Position);
            creditPlace = "LP";
            credit = lastPlace(cheque, "ACTID", actItemNo, bankItemNo);
            debit = lastPlace(cheque, "BANKID", actItemNo, bankItemNo);
            const auto returnCheck = [&] { keeps = Iademi(kind) && lines["ACTID"].AsInteger() != credit; };
            if (kind == OwnChequePaidInCash || (kind == OwnChequePaidByBank && before != OwnChequeBounced) ||
                (!among(kind, {OwnChequePaidInCash, OwnChequePaidByBank}) && atBank(last)))
                returnCheck();
            if (kind == OwnChequePaidByBank && before == OwnChequeBounced)
                debit = credit;
            if (last == Endorsed) {
                debit = 0;
                bankItemNo = 0;
            }
            // A bank place newer than the account place means that a bank still holds the paper, unless the paper has
            // come back to the portfolio since: then it is the customer's again, and a bounce charges the customer.
            if (bankItemNo > actItemNo && !inPortfolio(before))
                returnCheck();
            if (!keeps)
                continue;
        }
        const auto placed = [&](const QString& place, int candidate) {
            if (place == "M")
                return header["ACTID"].AsInteger();
            return place == "LP" ? lastPlace(cheque, "ACTID") : candidate;
        };
        credit = placed(creditPlace, credit);
        debit = placed(rule.BACTYer, debit);
        const bool returns = Iademi(kind);
        const int own = lines["ACTID"].AsInteger();

        if (sides.contains('A')) {
            const int account = returns && own > 0 ? own : credit;
            QString currency = header["CURRCODE"].AsString();
            double rate = headerRate;
            Value rateDate = header["CURRDATE"].value();
            double curr = headerRate > 0 ? total / headerRate : 0;
            if (returns || among(kind, {ChequeBackToPortfolio, NoteBackToPortfolio})) {
                currency = currencyOfAccount(account);
                rateDate = header["CURRDATE"].value();
                rate = 0;
                if (kind != ChequeBackToPortfolio) {
                    // Valued as the account was when the paper came from it.
                    const int source = kind == ChequeBackToCustomer ? 503 : 512;
                    const sql::Result entry =
                        db().select("SELECT TOP 1 ROOTID, ROOTRECEIPTITEMNO FROM CSTRANS WHERE" + CompanyCond() +
                                        " AND ROOT = :ROOT AND CSID = :ID ORDER BY TRANSDATE, ITEMNO",
                                    source, cheque);
                    if (!entry.rows.empty()) {
                        const sql::Result row = db().select(
                            "SELECT CURRCODE, CURRDATE, CURREXC, CURRDEBIT FROM ACTTRANS WHERE" + CompanyPeriodCond() +
                                " AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEM",
                            source, entry.rows[0][0], entry.rows[0][1]);
                        if (!row.rows.empty() && row.rows[0][2].toDouble() > 0) {
                            currency = row.rows[0][0].toString();
                            rateDate = row.rows[0][1];
                            rate = row.rows[0][2].toDouble();
                            curr = row.rows[0][3].toDouble();
                        }
                    }
                }
                if (rate == 0) {
                    const sql::Result card = db().select("SELECT CURRCODE, CURRDATE, CURREXC, CURRTOTAL FROM CS WHERE" +
                                                             CompanyCond() + " AND CSID = :ID",
                                                         cheque);
                    const Values& paper = card.rows.at(0);
                    if (kind != ChequeBackToPortfolio && paper[2].toDouble() > 0 && paper[0].toString() == currency) {
                        rateDate = paper[1];
                        rate = paper[2].toDouble();
                        curr = paper[3].toDouble();
                    } else {
                        if (kind != ChequeBackToPortfolio)
                            rateDate = paper[1];
                        rate = isLocalCurrency(currency) ? 1.0 : storedRate(rateDate.toDateTime(), currency);
                        curr = rate > 0 ? total / rate : 0;
                    }
                }
            }
            appendMovement("ACT", "A", account, total, curr, currency, rate, rateDate, rule.ACTTRANSTYPE);
        }
        if (sides.contains('B')) {
            const int account = returns && own > 0 ? own : debit;
            QString currency = header["CURRCODE"].AsString();
            double rate = headerRate, amount = total;
            Value rateDate = header["CURRDATE"].value();
            double curr = headerRate > 0 ? RoundTo(total / headerRate, -2) : 0;
            if (kind == ChequeBackToCustomer) {
                const sql::Result entry =
                    db().select("SELECT TOP 1 ROOTID, ROOTRECEIPTITEMNO FROM CSTRANS WHERE" + CompanyCond() +
                                    " AND ROOT = 503 AND CSID = :ID ORDER BY TRANSDATE, ITEMNO",
                                cheque);
                sql::Result row;
                if (!entry.rows.empty())
                    row = db().select(
                        "SELECT CURRCODE, CURRDATE, CURREXC, CURRCREDIT FROM ACTTRANS WHERE" + CompanyPeriodCond() +
                            " AND ROOT = 503 AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEM AND ACTID = :ACT",
                        entry.rows[0][0], entry.rows[0][1], account);
                if (!row.rows.empty() && row.rows[0][2].toDouble() != 0) {
                    currency = row.rows[0][0].toString();
                    rateDate = row.rows[0][1];
                    rate = row.rows[0][2].toDouble();
                    curr = RoundTo(lines["CSTOTAL"].AsFloat() / rate, -2);
                } else {
                    rateDate = header["CURRDATE"].value();
                    currency = currencyOfAccount(account);
                    if (currency != lines["CSCURRCODE"].AsString()) {
                        rate = isLocalCurrency(currency) ? 1.0 : storedRate(rateDate.toDateTime(), currency);
                        if (rate > 0) {
                            curr = RoundTo(total / rate, -2);
                            amount = rate * curr;
                        }
                    } else {
                        rate = lines["CURREXC"].AsFloat();
                        curr = lines["CSCURRTOTAL"].AsFloat();
                        amount = rate * curr;
                    }
                }
            }
            const int type = kind == OwnChequePaidByBank && before == OwnChequeBounced ? 3512 : rule.ACTTRANSTYPE;
            appendMovement("ACT", "B", account, amount, curr, currency, rate, rateDate, type);
        }
    }
}

// Cash

void MovementPostings::cashRows() {
    const QString sides = rule.KasaBA;
    if (sides.isEmpty())
        return;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const int cheque = lines["CSID"].AsInteger();
        const auto placed = [&](const QString& place) {
            if (place == "M")
                return header["CASHID"].AsInteger();
            return place == "LP" ? lastPlace(cheque, "CASHID") : 0;
        };
        const double total = lines["TOTAL"].AsFloat(), rate = lines["CURREXC"].AsFloat();
        const double curr = ParcaliSenetOdeme() && rate > 0 ? total / rate : lines["CSCURRTOTAL"].AsFloat();
        const QString currency = lines["CSCURRCODE"].AsString();
        const std::optional<BookedValue> booked = portfolioValue();
        for (const char* side : {"A", "B"}) {
            if (!sides.contains(side))
                continue;
            const bool restated = booked && QString(side) == portfolioSide();
            appendMovement("CASH", side, placed(QString(side) == "A" ? rule.ACashYer : rule.BCashYer),
                           restated ? booked->amount : total, curr, currency, restated ? booked->rate : rate,
                           lines["CURRDATE"].value(), rule.CASHTRANSTYPE);
        }
    }
}

// Banks

void MovementPostings::bankRows() {
    const QString sides = rule.BankBA;
    if (header["ERA"].AsBoolean() || kind == ChequeBounced || sides.isEmpty())
        return;
    const bool byCard = among(kind, {ChequeByCard, NoteByCard}) && header["PARTCOUNT"].AsInteger() >= 1;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const int cheque = lines["CSID"].AsInteger();
        int credit = 0, debit = 0;
        // A paper comes back from a bank only when a bank holds it: one that comes back endorsed, bounced or protested
        // leaves the bank it stood at before alone.
        const bool fromBank = atBank(lastPlace(cheque, {}));
        if (kind == ChequeBackToPortfolio) {
            if (!fromBank)
                continue;
            credit = lastPlace(cheque, "BANKID");
        }
        const auto placed = [&](const QString& place, int candidate) {
            if (place == "M")
                return header["BANKID"].AsInteger();
            if (place == "LP")
                return kind == NoteBackToPortfolio && !fromBank ? 0 : lastPlace(cheque, "BANKID");
            if (place == "P")
                return db()
                    .scalar("SELECT PARENTBILLID FROM BANK WHERE" + CompanyCond() + " AND BANKID = :ID",
                            lastPlace(cheque, "BANKID"))
                    .toInt();
            return candidate;
        };
        debit = placed(rule.BBankYer, debit);
        credit = placed(rule.ABankYer, credit);
        // A bounced own cheque went back to the bank it was drawn on when it bounced: paid later, it takes the money
        // from the paying bank alone, and the supplier is paid instead.
        if (kind == OwnChequePaidByBank && lastPlace(cheque, Position) == OwnChequeBounced)
            debit = 0;
        const double total = lines["TOTAL"].AsFloat();
        const double share = total != 0 ? lines["CSCURRTOTAL"].AsFloat() / total : 0;
        const QString currency = lines["CSCURRCODE"].AsString();
        const std::optional<BookedValue> booked = byCard ? std::nullopt : portfolioValue();
        for (const char* side : {"A", "B"}) {
            if (!sides.contains(side))
                continue;
            const int bank = QString(side) == "A" ? credit : debit;
            if (!byCard) {
                const bool restated = booked && QString(side) == portfolioSide();
                appendMovement("BANK", side, bank, restated ? booked->amount : total, total * share, currency,
                               restated ? booked->rate : lines["CURREXC"].AsFloat(), lines["CURRDATE"].value(),
                               rule.BANKTRANSTYPE);
                continue;
            }
            const CardPaymentPlan plan =
                cardPaymentPlan({bank, header["PARTCOUNT"].AsInteger(), total}, header["TRANSDATE"].AsDateTime());
            for (const CardInstalment& instalment : plan.instalments) {
                appendMovement("BANK", side, bank, instalment.TOTAL, instalment.TOTAL * share, currency,
                               lines["CURREXC"].AsFloat(), lines["CURRDATE"].value(), rule.BANKTRANSTYPE);
                if (settled.RecordCount() > 0 && settled["BANKID"].AsInteger() == bank) {
                    settled.Edit();
                    settled["DUEDATE"] = instalment.TRANSDATE;
                    settled["CUTTOTAL"] = instalment.CUTTOTAL;
                    settled.Post();
                }
            }
        }
    }
}

// History

void MovementPostings::writeHistory(const std::map<int, int>& itemNumbers) {
    TupQuery history("SELECT * FROM CSTRANS WHERE 0 = 1");
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const int cheque = lines["CSID"].AsInteger();
        const bool partial = ParcaliSenetOdeme();
        history.Append();
        KarsilikliAlanYaz(lines, history);
        history["COMPANYID"] = session().CompanyId;
        history["CSID"] = cheque;
        const auto kept = itemNumbers.find(cheque);
        history["ITEMNO"] = kept != itemNumbers.end()
                                ? kept->second
                                : db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM CSTRANS WHERE" + CompanyCond() +
                                                  " AND CSID = :ID",
                                              cheque)
                                      .toInt();
        history["ROOT"] = root;
        history["ROOTID"] = receiptId;
        history["ROOTRECEIPTNO"] = header["RECEIPTNO"];
        history["ROOTRECEIPTITEMNO"] = lines["ITEMNO"];
        history["TRANSDATE"] = header["TRANSDATE"];
        history["CURRCODE"] = lines["CSCURRCODE"];
        history["TOTAL"] = lines["TOTAL"];
        history["CURREXC"] = lines["CURREXC"];
        history["CURRDATE"] = lines["CURRDATE"];
        if (const double rate = lines["CURREXC"].AsFloat(); rate > 0)
            history["CURRTOTAL"] = RoundTo(lines["TOTAL"].AsFloat() / rate, -2);
        history["PARTPAY"] = partial;
        history["LASTPOSITION"] = rule.LastPosition;
        const QString holder = rule.CSTRANSYER;
        const std::pair<const char*, QString> holders[] = {{"CASHID", "K"}, {"ACTID", "C"}, {"BANKID", "B"}};
        if (!holder.isEmpty())
            for (const auto& [column, code] : holders)
                history[column] = holder == code ? header[column].AsInteger() : 0;
        // A note paid in part stays where it was until it is paid in full,
        // with whoever held it, so that its last place is still the portfolio's.
        // To the kuruş: the parts' sum carries the binary noise of its addition.
        if (partial && RoundTo(partialPayments(cheque, root, receiptId) + lines["TOTAL"].AsFloat(), -2) <
                           RoundTo(lines["CURREXC"].AsFloat() * lines["CSCURRTOTAL"].AsFloat(), -2)) {
            for (const char* column : {"CASHID", "ACTID", "BANKID"})
                history[column] = lastPlace(cheque, column);
            history["LASTPOSITION"] = lastPlace(cheque, Position);
        }
        DNTableBeforePostEvent(history);
        history.Post();

        const int latest = db().scalar("SELECT TOP 1 LASTPOSITION FROM CSTRANS WHERE" + CompanyCond() +
                                           " AND CSID = :ID ORDER BY TRANSDATE DESC, ROOT DESC, ROOTID DESC",
                                       cheque)
                               .toInt();
        db().execute("UPDATE CS SET LASTPOSITION = :P WHERE" + CompanyCond() + " AND CSID = :ID", latest, cheque);
        if (partial) {
            const double paid = partialPayments(cheque);
            db().execute("UPDATE CS SET PAYMENTTOTAL = :PAID, LASTPOSITION = CASE WHEN :PAID >= TOTAL THEN 3301 ELSE "
                         "3300 END WHERE" +
                             CompanyCond() + " AND CSID = :ID",
                         paid, cheque);
        }
    }
}

void MovementPostings::write() {
    std::map<int, int> itemNumbers;
    for (const Values& row :
         db().select("SELECT CSID, ITEMNO FROM CSTRANS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                     root, receiptId)
             .rows)
        itemNumbers[row.at(0).toInt()] = row.at(1).toInt();

    currentAccountRows();
    cashRows();
    bankRows();

    TRootRecord document{.Root = root, .RootId = receiptId, .RootNo = header["RECEIPTNO"].AsString().left(30)};
    document.TransDate = header["TRANSDATE"].AsDateTime();
    document.TransType = kind;
    document.TableMaster = &header;
    document.TableDetail = &settled;
    document.SystemCurrCode = session().SystemDoviz;
    document.SettledMovements = true;
    PostingRules rules{
        .ACTTRANSTYPE = rule.ACTTRANSTYPE, .CASHTRANSTYPE = rule.CASHTRANSTYPE, .BANKTRANSTYPE = rule.BANKTRANSTYPE};
    rules.ACTBA = among(kind, {OwnChequePaidInCash, OwnChequePaidByBank}) ? QString("B") : rule.CariBA;
    rules.CASHBA = rule.KasaBA;
    rules.BANKBA = rule.BankBA;
    // Posting replaces all that the slip wrote before, its history rows too.
    if (std::optional<DocumentMovements> movements = movementsFor(document, rules))
        movements->write();
    writeHistory(itemNumbers);
}

} // namespace kavrel
