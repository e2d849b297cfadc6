#include "documents/instalments/note_collections.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/instalments/instalment_plan.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "posting/cheques/note_payments.h"
#include "posting/engine/card_payments.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/undo.h"

namespace kavrel {
namespace {

constexpr int CashCollection = 3519, CardOrTransferCollection = 3551, NoteEntry = 3533;
constexpr int CustomerNote = 510, InPortfolio = 3300, Collected = 3301;
constexpr int OwnNote = 3200, LowestRisk = 1900, Open = 2;

/// Writes the rows of one collection, each of the collection's kind and id, dated on its day.
class CollectionWriter {
public:
    explicit CollectionWriter(const NoteCollection& collection) : collection(collection) {}

    void book() {
        double paid = 0;
        for (const CollectionPayment& payment : collection.payments)
            if (payment.amount > 0) {
                moneyIn(payment);
                paid += payment.amount;
            }
        // The notes take the whole collection at once, as its window showed it: paid row by row, a note that an
        // earlier row closed for its due difference would pass the next row's money on to the note after it.
        double left = payNotes(paid);
        // What the notes did not take goes to the account, from the rows that were paid last.
        for (auto payment = collection.payments.rbegin(); payment != collection.payments.rend() && left > 0;
             ++payment) {
            const double share = std::min(left, std::max(0.0, payment->amount));
            if (share <= 0)
                continue;
            left -= share;
            movement(accounts, "ACTID", collection.actId,
                     payment->kind == CollectionPayment::Cash ? CashCollection : CardOrTransferCollection, "CREDIT",
                     share, session().SystemDoviz, 1);
        }
        // The due difference is charged once for the whole collection, however many ways it was paid.
        if (collection.dueDifference && collection.newNoteTotal > 0)
            issueNote();
        for (MovementRows* rows : {&cash, &banks, &accounts})
            rows->write();
    }

private:
    const NoteCollection& collection;
    MovementRows cash{"CASH"}, banks{"BANK"}, accounts{"ACT"};

    QString description() const {
        return (" TS-Senet Tah.-RefNo:" + QString::number(collection.id) + " " + collection.actName).left(50);
    }

    void movement(MovementRows& rows, const char* cardColumn, int card, int type, const char* side, double amount,
                  const QString& currency, double rate) {
        rows.Append();
        rows[cardColumn] = card;
        if (QString(cardColumn) != "ACTID")
            rows["ACTID"] = collection.actId;
        rows["TRANSTYPE"] = type;
        rows["ROOT"] = InstalmentCollection;
        rows["ROOTID"] = collection.id;
        rows["ROOTRECEIPTNO"] = QString();
        rows["ROOTRECEIPTITEMNO"] = 1;
        rows["TRANSDATE"] = rows["CURRDATE"] = collection.date;
        rows["CURRCODE"] = currency.isEmpty() ? session().SystemDoviz : currency;
        rows["CURREXC"] = rate > 0 ? rate : 1;
        rows["DESCRIPTION"] = description();
        rows["EMPLOYEEID"] = session().UserId;
        const double inCurrency = rate > 0 ? amount / rate : amount;
        const bool debit = QString(side) == "DEBIT";
        rows["DEBIT"] = debit ? amount : 0;
        rows["CREDIT"] = debit ? 0 : amount;
        rows["CURRDEBIT"] = debit ? inCurrency : 0;
        rows["CURRCREDIT"] = debit ? 0 : inCurrency;
        for (const char* other : {"BANKID", "CASHID", "EXPREVID"})
            if (QString(other) != cardColumn && rows.has(other) && rows[other].IsNull())
                rows[other] = 0;
        rows["INSERTUSERID"] = session().UserId;
        rows["INSERTDATE"] = ServerNow();
        rows.Post();
    }

    void moneyIn(const CollectionPayment& payment) {
        const double left = payment.amount;
        switch (payment.kind) {
        case CollectionPayment::Cash:
            movement(cash, "CASHID", payment.cardId, CashCollection, "DEBIT", left, payment.currency, payment.rate);
            break;
        case CollectionPayment::Transfer:
            movement(banks, "BANKID", payment.cardId, CardOrTransferCollection, "DEBIT", left, payment.currency,
                     payment.rate);
            banks.Edit();
            banks["DUEDATE"] = collection.date;
            banks["CUTTOTAL"] = 0;
            banks.Post();
            break;
        case CollectionPayment::Card:
            // The bank passes the payment on in its instalments, and keeps its cut of each.
            for (const CardInstalment& part :
                 reviewedPlan({payment.cardId, payment.instalments, left}, collection.date).instalments) {
                movement(banks, "BANKID", payment.cardId, CardOrTransferCollection, "DEBIT", part.TOTAL,
                         payment.currency, payment.rate);
                banks.Edit();
                banks["DUEDATE"] = part.TRANSDATE;
                banks["CUTTOTAL"] = part.CUTTOTAL;
                banks.Post();
            }
            break;
        }
    }

    /// Pays the customer's open notes in the order they fall due; answers what none of them took.
    double payNotes(double amount) {
        TupQuery open(R"(SELECT CSID, TOTAL, ISNULL(PAYMENTTOTAL, 0) AS PAID, CASHID, DUEDATE, CURRCODE, CURREXC FROM CS
                         WHERE COMPANYID = :CI AND ACTID = :ACTID AND CSTYPE = 510 AND LASTPOSITION = 3300
                         AND TOTAL > ISNULL(PAYMENTTOTAL, 0) ORDER BY DUEDATE, TOTAL)",
                      session().CompanyId, collection.actId);
        const QDate today = ServerDate();
        for (DataSet& note : open) {
            if (amount <= 0)
                break;
            const double unpaid = note["TOTAL"].AsFloat() - note["PAID"].AsFloat();
            const double owed = unpaid + (collection.dueDifference ? noteDueDifference(unpaid, note["DUEDATE"].AsDate(),
                                                                                       today, collection.monthlyRate)
                                                                   : 0);
            // Charged a due difference, a note that receives money is closed, and a new note takes what it kept open.
            const double paid = collection.dueDifference ? unpaid : std::min(owed, amount);
            const bool settled = collection.dueDifference || owed <= amount;
            amount = owed <= amount ? amount - owed : 0;
            notePayment(note, paid, settled ? Collected : InPortfolio);
        }
        return amount;
    }

    void notePayment(DataSet& note, double amount, int position) {
        const int csId = note["CSID"].AsInteger();
        const QString currency = note["CURRCODE"].AsString();
        const double rate = note["CURREXC"].AsFloat();
        TupQuery history("SELECT * FROM CSTRANS WHERE 0 = 1");
        history.Append();
        history["CSID"] = csId;
        history["TRANSDATE"] = history["CURRDATE"] = collection.date;
        history["LASTPOSITION"] = position;
        history["TOTAL"] = amount;
        history["CURRCODE"] = currency;
        history["CURREXC"] = rate;
        history["CURRTOTAL"] = rate > 0 ? amount / rate : amount;
        history["PARTPAY"] = true;
        history["ROOT"] = InstalmentCollection;
        history["ROOTID"] = collection.id;
        history["ROOTRECEIPTNO"] = QString();
        history["ROOTRECEIPTITEMNO"] = 1;
        history["ACTID"] = collection.actId;
        history["CASHID"] = note["CASHID"].AsInteger();
        TableMaxValue(history, "CSTRANS", "ITEMNO");
        DNTableBeforePostEvent(history);
        history.Post();
        // The note's portfolio gives it up.
        if (note["CASHID"].AsInteger() >= 1)
            movement(cash, "CASHID", note["CASHID"].AsInteger(), CashCollection, "CREDIT", amount, currency, rate);
        SetSenetPaymentTotal(csId);
    }

    void issueNote() {
        const double total = collection.newNoteTotal;
        TupQuery card("SELECT * FROM CS WHERE 0 = 1");
        card.Append();
        card["CSTYPE"] = CustomerNote;
        card["ACTID"] = collection.actId;
        card["TOTAL"] = card["CURRTOTAL"] = total;
        card["CURRCODE"] = session().SystemDoviz;
        card["CURREXC"] = 1;
        card["TRANSDATE"] = card["CURRDATE"] = collection.date;
        card["DUEDATE"] = card["DUEOPSDATE"] = QDateTime(ServerDate(), QTime());
        card["CASHID"] = collection.noteCashId;
        card["LASTPOSITION"] = InPortfolio;
        card["SELFENDORSE"] = OwnNote;
        card["REVRISK"] = LowestRisk;
        card["STATUS"] = Open;
        card["ROOT"] = InstalmentCollection;
        card["ROOTID"] = collection.id;
        card["ROOTRECEIPTITEMNO"] = 1;
        card["DESCRIPTION"] = QString("Vade Farkı İle Oluşan Senet");
        TableMaxValue(card, "CS", "CSID");
        card["CSNO"] = KartNoDuzenle("CSNO_510");
        DNTableBeforePostEvent(card);
        card.Post();

        for (const char* side : {"DEBIT", "CREDIT"}) {
            movement(accounts, "ACTID", collection.actId, NoteEntry, side, total, session().SystemDoviz, 1);
            accounts.Edit();
            accounts["DESCRIPTION"] = QString("Vade Farkı İle Oluşan Senet");
            accounts.Post();
        }
        TupQuery position("SELECT * FROM CSTRANS WHERE 0 = 1");
        position.Append();
        position["CSID"] = card["CSID"].value();
        position["TRANSDATE"] = position["CURRDATE"] = collection.date;
        position["LASTPOSITION"] = InPortfolio;
        position["TOTAL"] = position["CURRTOTAL"] = total;
        position["CURRCODE"] = session().SystemDoviz;
        position["CURREXC"] = 1;
        position["ROOT"] = InstalmentCollection;
        position["ROOTID"] = collection.id;
        position["ROOTRECEIPTITEMNO"] = 1;
        position["ACTID"] = collection.actId;
        position["CASHID"] = collection.noteCashId;
        TableMaxValue(position, "CSTRANS", "ITEMNO");
        DNTableBeforePostEvent(position);
        position.Post();
        // As a note that a sale takes, the new one enters its portfolio.
        if (collection.noteCashId > 0)
            movement(cash, "CASHID", collection.noteCashId, NoteEntry, "DEBIT", total, session().SystemDoviz, 1);
    }
};

} // namespace

void bookNoteCollection(const NoteCollection& collection) { CollectionWriter(collection).book(); }

void deleteNoteCollection(int id) {
    EntegreGeriAl(InstalmentCollection, id,
                  {"STOCKTRANS", "ACTTRANS", "CASHTRANS", "EXPREVTRANS", "BANKTRANS", "WORKERTRANS"});
    const sql::Result paid =
        db().select("SELECT DISTINCT CSID FROM CSTRANS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                    InstalmentCollection, id);
    db().execute("DELETE FROM CSTRANS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                 InstalmentCollection, id);
    for (const Values& note : paid.rows)
        SetSenetPaymentTotal(note.at(0).toInt());
    for (const char* table : {"INVOICEPAYSNTBANK", "INVOICEPAYSNT"})
        db().execute(QString("DELETE FROM %1 WHERE").arg(table) + CompanyCond() + " AND RECEIPTID = :ID", id);
    db().execute("DELETE FROM CS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID", InstalmentCollection,
                 id);
}

} // namespace kavrel
