// What documents realise of budgets: by item and period in the period of a document, and as a whole over the
// budget's dates. Everything is worked out again from the stored documents, so that it follows saves, edits and
// deletes alike, inside the transaction of the document that changed.
#include "finance/budget/budget_realisation.h"

#include "core/data/conditions.h"
#include "core/data/kept_select.h"
#include "core/data/queries.h"
#include "core/lists/list_menu.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "forms/base/form_ports.h"
#include "platform/data/query.h"

#include <map>
#include <optional>

namespace kavrel {
namespace {

constexpr int NoDocument = -1;

const QList<int> budgetKinds{101, 104, 201, 204, 103, 203, 322, 611, 613, 705, 709, 802, 803, 804, 806, 809, 811, 852};
/// Income and expense slips, whose header names the country.
const QList<int> expenseSlips{611, 613, 705, 709, 802, 803, 804, 806};

QString quotedDate(const QDateTime& date) { return "'" + date.toString("yyyy-MM-dd") + "'"; }

/// How many general periods hold a date. The periods are definitions: the count is kept for each company and date
/// until the rows of GLBPERIOD change, since every save of a document asks it.
int periodsOver(const QString& enclosing) {
    const QString statement = "SELECT COUNT(GLBPERIODID) RS " + enclosing;
    thread_local std::map<QString, KeptSelect> kept;
    if (kept.size() >= 100)
        kept.clear();
    const sql::Result& count = kept.try_emplace(statement, QStringList{"GLBPERIOD"}, statement).first->second.rows({});
    return count.rows.empty() || count.rows.front().empty() ? 0 : count.rows.front().front().toInt();
}

/// Two general periods over one date make the period of a document ambiguous: the user is sent to mend them.
void refuseOverlappingPeriods(const QDateTime& date) {
    const QString enclosing = "FROM GLBPERIOD WHERE CONVERT(DATE,STARTDATE,104) <= " + quotedDate(date) +
                              " AND CONVERT(DATE,FINISHDATE,104) >= " + quotedDate(date) + " AND " + CompanyCond();
    if (periodsOver(enclosing) < 2)
        return;
    QStringList ids;
    for (DataSet& period : TupQuery("SELECT GLBPERIODID GP " + enclosing + " ORDER BY GLBPERIODID"))
        ids << period["GP"].AsString();
    MsgUyar("Birden fazla dönem <font color=red><b>aynı tarih</b></font> aralığında tanımlanmış.<br>\""
            "<b>Genel</b><b>→<font color=green>Tanımlar</b></font><b>→</b><font color=red><b>Dönem "
            "Tanımları</b></font>\" sekmesinden dönem tanımlamalarını kontrol edin.<br> Mükerrer dönem tanımları "
            "ref.no'ları (<b>" +
            ids.join(',') + "</b>) şeklindedir.");
    RollbackAndAbort();
}

/// The country and the kind of institution of the document's delivery address; for an income or expense slip, the
/// country that its header names.
std::pair<QString, QString> placeOf(int kind, DataSet* header) {
    QString country, institution;
    if (!header)
        return {country, institution};
    if (header->has("ACTID")) {
        const int address = header->has("DELIVERYADDRESSID") ? (*header)["DELIVERYADDRESSID"].AsInteger() : 0;
        TupQuery place("SELECT COUNTRY, SPECCODE1 FROM GLBADDRESS WHERE GLBADDRESSID = :ID AND CARDID = :CARD AND " +
                           CompanyCond(),
                       address, (*header)["ACTID"].AsString());
        if (!place.IsEmpty()) {
            country = place["COUNTRY"].AsString();
            institution = place["SPECCODE1"].AsString();
        }
    }
    if (expenseSlips.contains(kind) && header->has("COUNTRY"))
        country = (*header)["COUNTRY"].AsString();
    return {country, institution};
}

/// The country and the kind of institution under which a document's lines register their budget items: its delivery
/// address's, which an income or expense slip of 802 to 806 does not read; where that gives neither, the country that
/// the header of an income or expense slip names. The slips realise their items under that country alone, so an
/// address's kind of institution would leave their items unrealised.
std::pair<QString, QString> itemPlaceOf(int kind, DataSet& header, const DataSet& lines) {
    static const QList<int> readNoAddress{802, 803, 804, 806};
    std::pair<QString, QString> place;
    if (!readNoAddress.contains(kind))
        place = placeOf(NoDocument, &header);
    if (place.first.isEmpty() && place.second.isEmpty() && expenseSlips.contains(kind) && lines.has("EXPREVID") &&
        header.has("COUNTRY"))
        place.first = header["COUNTRY"].AsString();
    return place;
}

/// The realisation of one budget. Amounts are net price times quantity, signed by kind, and count by the line's
/// multiplier; currency amounts are in the budget's currency at each line's rate date.
const char* realisation = R"(
DECLARE @CURRCODE NVARCHAR(6), @PSTART SMALLDATETIME, @PFINISH SMALLDATETIME, @PERIOD INT
SELECT @CURRCODE = CURRCODE FROM BUDGET WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID
SELECT @PSTART = STARTDATE, @PFINISH = FINISHDATE, @PERIOD = GLBPERIODID FROM GLBPERIOD
    WHERE COMPANYID = :COMPANYID AND STARTDATE <= :TRANSDATE AND FINISHDATE >= :TRANSDATE

-- The lines of the document's period: invoices by the country and institution of their delivery addresses, when
-- their account has an address of the document's; income and expense slips by the country of their header.
SELECT ISNULL(A.COUNTRY, '') COUNTRY, ISNULL(A.SPECCODE1, '') SPECCODE1, ISNULL(I.STOCKID, 0) STOCKID,
    ISNULL(I.EXPREVID, 0) EXPREVID, I.CURRDATE,
    ISNULL(I.MULTIPLIER, 1) * CASE WHEN H.TRANSTYPE IN (101, 201) THEN ISNULL(I.QUANTITY, 0) ELSE -ISNULL(I.QUANTITY, 0) END QUANTITY,
    ISNULL(I.MULTIPLIER, 1) * CASE WHEN H.TRANSTYPE IN (101, 201) THEN ISNULL(I.NETPRICE, 0) * ISNULL(I.QUANTITY, 0)
        ELSE -ISNULL(I.NETPRICE, 0) * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0)) END TOTAL
INTO #LINES
FROM INVOICEITEM I
    JOIN INVOICE H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
    LEFT JOIN GLBADDRESS A ON A.COMPANYID = H.COMPANYID AND A.GLBADDRESSID = H.DELIVERYADDRESSID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID AND (I.STOCKID > 0 OR I.EXPREVID > 0)
    AND H.STATUS IN (2, 3, 4) AND H.TRANSTYPE IN (101, 201, 104, 204) AND H.TRANSDATE >= @PSTART AND H.TRANSDATE <= @PFINISH
    AND EXISTS (SELECT 1 FROM GLBADDRESS C WHERE C.COMPANYID = H.COMPANYID AND C.CARDID = CAST(H.ACTID AS NVARCHAR(20))
        AND ISNULL(C.COUNTRY, '') = :COUNTRY AND ISNULL(C.SPECCODE1, '') = :KURUMTIPI)
INSERT INTO #LINES
SELECT ISNULL(H.COUNTRY, ''), '', 0, I.EXPREVID, I.CURRDATE,
    ISNULL(I.MULTIPLIER, 1) * CASE WHEN H.TRANSTYPE IN (804, 806) THEN -ISNULL(I.QUANTITY, 0) ELSE ISNULL(I.QUANTITY, 0) END,
    ISNULL(I.MULTIPLIER, 1) * CASE WHEN H.TRANSTYPE IN (804, 806) THEN -1 ELSE 1 END
        * ISNULL(I.NETPRICE, 0) * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0))
FROM EXPREVRECEIPTITEM I
    JOIN EXPREVRECEIPT H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID AND I.EXPREVID > 0 AND H.STATUS IN (2, 3)
    AND H.TRANSTYPE IN (804, 806, 705, 611, 803, 613, 802, 709) AND H.TRANSDATE >= @PSTART AND H.TRANSDATE <= @PFINISH

SELECT COUNTRY, SPECCODE1, STOCKID, EXPREVID, SUM(QUANTITY) QUANTITY, SUM(TOTAL) TOTAL,
    SUM(CASE WHEN :LOCAL = 1 THEN TOTAL ELSE ISNULL(dbo.GETCURRCONVERTSELL(TOTAL, @CURRCODE, CURRDATE), 0) END) CURRTOTAL
INTO #GROUPS FROM #LINES GROUP BY COUNTRY, SPECCODE1, STOCKID, EXPREVID

-- A stock item takes what its groups add up to; the income and expense items start again from nothing.
UPDATE BUDGETITEM SET TOTALACTUAL = 0, CURRTOTALACTUAL = 0, QUANTITYACTUAL = 0
WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID AND GLBPERIODID = @PERIOD AND EXPREVID > 0
UPDATE BUDGETITEM SET TOTALACTUAL = G.TOTAL, CURRTOTALACTUAL = G.CURRTOTAL, QUANTITYACTUAL = G.QUANTITY
FROM #GROUPS G
WHERE BUDGETITEM.COMPANYID = :COMPANYID AND BUDGETITEM.BUDGETID = :BUDGETID AND BUDGETITEM.GLBPERIODID = @PERIOD
    AND ((G.STOCKID > 0 AND BUDGETITEM.STOCKID = G.STOCKID) OR (G.STOCKID = 0 AND BUDGETITEM.EXPREVID = G.EXPREVID))
    AND ISNULL(BUDGETITEM.COUNTRY, '') = G.COUNTRY AND ISNULL(BUDGETITEM.SPECCODE1, '') = G.SPECCODE1
DELETE FROM BUDGETITEM WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID AND (STOCKID > 0 OR EXPREVID > 0)
    AND ISNULL(QUANTITY, 0) = 0 AND ISNULL(CURRTOTAL, 0) = 0 AND ISNULL(TOTALACTUAL, 0) = 0 AND ISNULL(TOTAL, 0) = 0
    AND ISNULL(QUANTITYACTUAL, 0) = 0 AND ISNULL(CURRTOTALACTUAL, 0) = 0
DROP TABLE #GROUPS
DROP TABLE #LINES
)";

/// The budget's realised and reserved totals over its own dates, its remainder, and the realisation of each of its
/// periods. A period counts the documents of its dates that carry the budget, by what is left of their lines and
/// whatever their multipliers: invoices and slips net price times the quantity not yet delivered.
const char* totals = R"(
DECLARE @CURRCODE NVARCHAR(6), @STARTDATE SMALLDATETIME, @ENDDATE SMALLDATETIME
SELECT @CURRCODE = CURRCODE, @STARTDATE = STARTDATE, @ENDDATE = ENDDATE FROM BUDGET
    WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID

SELECT H.TRANSDATE, ISNULL(I.MULTIPLIER, 1) * CASE WHEN H.TRANSTYPE IN (101, 201) THEN ISNULL(I.NETPRICE, 0) * ISNULL(I.QUANTITY, 0)
        ELSE -ISNULL(I.NETPRICE, 0) * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0)) END TOTAL,
    I.CURRDATE, CAST(0 AS BIT) INCURRENCY, CAST(1 AS BIT) COUNTED
INTO #REALISED
FROM INVOICEITEM I JOIN INVOICE H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID AND H.STATUS IN (2, 3) AND H.TRANSTYPE IN (101, 201, 104, 204)
INSERT INTO #REALISED
SELECT H.TRANSDATE, ISNULL(I.MULTIPLIER, 1) * CASE WHEN H.TRANSTYPE IN (804, 806) THEN -1 ELSE 1 END
        * ISNULL(I.NETPRICE, 0) * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0)), I.CURRDATE, 0, 1
FROM EXPREVRECEIPTITEM I JOIN EXPREVRECEIPT H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID AND H.STATUS IN (2, 3)
    AND H.TRANSTYPE IN (802, 803, 611, 613, 705, 709, 804, 806)
INSERT INTO #REALISED SELECT TRANSDATE, ISNULL(TOTAL, 0), CURRDATE, 1, 1 FROM SMMSALES
    WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID AND STATUS IN (2, 3)
INSERT INTO #REALISED SELECT TRANSDATE, ISNULL(TOTAL, 0), CURRDATE, 1, 1 FROM SMM
    WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID AND STATUS IN (2, 3)
INSERT INTO #REALISED
SELECT I.TRANSDATE, ISNULL(I.MULTIPLIER, 1) * (ISNULL(I.DEBIT, 0) + ISNULL(I.CREDIT, 0)), I.CURRDATE, 1,
    CASE WHEN H.STATUS IN (2, 3) THEN 1 ELSE 0 END
FROM PUBLICRECEIPTITEM I JOIN PUBLICRECEIPT H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID

SELECT H.TRANSDATE, ISNULL(I.NETPRICE, 0) * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0)) TOTAL, I.CURRDATE
INTO #RESERVED
FROM REQUESTITEM I JOIN REQUEST H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID AND I.STATUS = 2
INSERT INTO #RESERVED
SELECT H.TRANSDATE, ISNULL(I.NETPRICE, 0) * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0)), I.CURRDATE
FROM ORDERSITEM I JOIN ORDERS H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID AND I.STATUS = 2 AND H.TRANSTYPE IN (103, 203)

UPDATE BUDGET SET
    TOTALACTUAL = ISNULL((SELECT SUM(TOTAL) FROM #REALISED
        WHERE COUNTED = 1 AND TRANSDATE >= @STARTDATE AND TRANSDATE <= @ENDDATE), 0),
    CURRTOTALACTUAL = ISNULL((SELECT SUM(CASE WHEN INCURRENCY = 1 THEN TOTAL
        WHEN :LOCAL = 1 THEN TOTAL ELSE ISNULL(dbo.GETCURRCONVERTSELL(TOTAL, @CURRCODE, CURRDATE), 0) END) FROM #REALISED
        WHERE COUNTED = 1 AND TRANSDATE >= @STARTDATE AND TRANSDATE <= @ENDDATE), 0),
    TOTALREZERVE = ISNULL((SELECT SUM(TOTAL) FROM #RESERVED WHERE TRANSDATE >= @STARTDATE AND TRANSDATE <= @ENDDATE), 0),
    CURRTOTALREZERVE = ISNULL((SELECT SUM(CASE WHEN :LOCAL = 1 THEN TOTAL ELSE ISNULL(dbo.GETCURRCONVERTSELL(TOTAL, @CURRCODE, CURRDATE), 0) END) FROM #RESERVED
        WHERE TRANSDATE >= @STARTDATE AND TRANSDATE <= @ENDDATE), 0)
WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID
UPDATE BUDGET SET
    REMTOTAL = ISNULL(TOTAL, 0) + ISNULL(ADDITIONTOTAL, 0) - ISNULL(TOTALACTUAL, 0) - ISNULL(TOTALREZERVE, 0),
    REMCURRTOTAL = ISNULL(CURRTOTAL, 0) + ISNULL(ADDITIONCURRTOTAL, 0) - ISNULL(CURRTOTALACTUAL, 0) - ISNULL(CURRTOTALREZERVE, 0)
WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID

SELECT H.TRANSDATE, CASE WHEN H.TRANSTYPE IN (101, 201) THEN 1 ELSE -1 END
        * ISNULL(I.NETPRICE, 0) * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0)) TOTAL, I.CURRDATE, CAST(0 AS BIT) INCURRENCY
INTO #BYPERIOD
FROM INVOICEITEM I JOIN INVOICE H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID AND H.STATUS IN (2, 3) AND H.TRANSTYPE IN (101, 201, 104, 204)
INSERT INTO #BYPERIOD
SELECT H.TRANSDATE, CASE WHEN H.TRANSTYPE IN (804, 806) THEN -1 ELSE 1 END
        * ISNULL(I.NETPRICE, 0) * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0)), I.CURRDATE, 0
FROM EXPREVRECEIPTITEM I JOIN EXPREVRECEIPT H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
WHERE I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID AND H.STATUS IN (2, 3)
    AND H.TRANSTYPE IN (802, 803, 611, 613, 705, 709, 804, 806)
-- Freelance receipts count as the budget counts them; general vouchers by their lines' dates, whatever their status.
INSERT INTO #BYPERIOD SELECT TRANSDATE, TOTAL, CURRDATE, 1 FROM #REALISED WHERE INCURRENCY = 1

UPDATE BUDGETPERIOD SET
    TOTALACTUAL = ISNULL((SELECT SUM(R.TOTAL) FROM #BYPERIOD R WHERE R.TRANSDATE >= P.STARTDATE AND R.TRANSDATE <= P.FINISHDATE), 0),
    CURRTOTALACTUAL = ISNULL((SELECT SUM(CASE WHEN R.INCURRENCY = 1 THEN R.TOTAL
        WHEN :LOCAL = 1 THEN R.TOTAL ELSE ISNULL(dbo.GETCURRCONVERTSELL(R.TOTAL, @CURRCODE, R.CURRDATE), 0) END) FROM #BYPERIOD R
        WHERE R.TRANSDATE >= P.STARTDATE AND R.TRANSDATE <= P.FINISHDATE), 0)
FROM GLBPERIOD P
WHERE BUDGETPERIOD.COMPANYID = :COMPANYID AND BUDGETPERIOD.BUDGETID = :BUDGETID
    AND P.COMPANYID = BUDGETPERIOD.COMPANYID AND P.GLBPERIODID = BUDGETPERIOD.GLBPERIODID
DROP TABLE #BYPERIOD
DROP TABLE #REALISED
DROP TABLE #RESERVED
)";

/// A budget in the system currency counts its currency amounts as they are.
void realise(int budgetId, const QString& country, const QString& institution, const QDateTime& date) {
    const QString currency =
        db().scalar("SELECT CURRCODE FROM BUDGET WHERE " + CompanyCond() + " AND BUDGETID = :ID", budgetId)
            .toString()
            .trimmed();
    const int local = currency.isEmpty() || isLocalCurrency(currency) ? 1 : 0;
    db().run(realisation, {session().CompanyId, budgetId, date, country, institution, local});
    db().run(totals, {session().CompanyId, budgetId, local});
}

/// The general period of the current company period that holds the date.
Value periodOf(const QDateTime& date) {
    return db().scalar("SELECT GLBPERIODID FROM VE_GLBPERIOD WHERE STARTDATE <= :D AND FINISHDATE >= :D AND " +
                           CompanyPeriodCond(),
                       date);
}

/// A stock card is meant for budgets by its special code 6, an income or expense card by its special code 2.
void registerItem(const QString& kind, int cardId, int budgetId, const Value& period, const QString& country,
                  const QString& institution) {
    const QString flag = kind == "STOCK" ? "SPECCODE6" : "SPECCODE2";
    if (!TableHasRecord(kind, CompanyCond() + " AND " + kind + "ID = :ID AND " + flag + " = 'BÜTÇE'", {cardId}))
        return;
    const QString item = CompanyCond() + " AND BUDGETID = :B AND " + kind +
                         "ID = :ID AND ISNULL(GLBPERIODID, 0) = ISNULL(:P, 0) AND ISNULL(COUNTRY, '') = :C AND "
                         "ISNULL(SPECCODE1, '') = :S";
    if (TableHasRecord("BUDGETITEM", item, {budgetId, cardId, period, country, institution}))
        return;
    db().lockUntilCommit("BUDGETITEM");
    const int itemNo =
        db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM BUDGETITEM WHERE " + CompanyCond() + " AND BUDGETID = :B",
                    budgetId)
            .toInt();
    db().execute("INSERT INTO BUDGETITEM (COMPANYID, GLBPERIODID, BUDGETID, " + kind +
                     "ID, ITEMNO, COUNTRY, SPECCODE1) VALUES (:CI, :P, :B, :ID, :ITEMNO, :C, :S)",
                 session().CompanyId, period, budgetId, cardId, itemNo, country, institution);
}

class Budgets final : public BudgetUpdater, public BudgetRealisations {
    void collectBudgets(int root, QStringList& budgets, TupQuery& master, DataSet* lines) override {
        dnUpdateBudgetImport(root, budgets, lines, false, &master);
    }

    void recalculate(int root, const QStringList& budgets, TupQuery* master, bool forDelete) override {
        kavrel::dnUpdateBudget(root, budgets, master, forDelete);
    }

    void dnUpdateBudget(int budgetId) override {
        kavrel::dnUpdateBudget(NoDocument, {QString::number(budgetId)}, nullptr, false);
    }
};

} // namespace

bool countsInBudgets(int kind) { return budgetKinds.contains(kind); }

void dnUpdateBudget(int kind, const QStringList& budgets, DataSet* header, bool deleting) {
    const bool dated = header && header->has("TRANSDATE") && !header->IsEmpty();
    const QDateTime date = dated                ? (*header)["TRANSDATE"].AsDateTime()
                           : kind == NoDocument ? QDateTime::currentDateTime()
                                                : QDateTime();
    refuseOverlappingPeriods(date);
    if ((kind != NoDocument && !countsInBudgets(kind)) || budgets.isEmpty())
        return;
    if (deleting && dated) {
        const QString lines = expenseSlips.contains(kind)                     ? "EXPREVRECEIPTITEM"
                              : kind == 852                                   ? "PUBLICRECEIPTITEM"
                              : QList<int>{101, 104, 201, 204}.contains(kind) ? "INVOICEITEM"
                                                                              : QString();
        // Whether a line counts is a mark of the document: a cancelled one keeps its lines, which count no more.
        if (!lines.isEmpty())
            markDocument(lines, (*header)["RECEIPTID"].AsInteger(), {{"MULTIPLIER", 0}});
    }
    // The place is read for the first budget that it counts in: a document whose lines carry none reads nothing.
    std::optional<std::pair<QString, QString>> place;
    for (const QString& budget : budgets) {
        if (budget.isEmpty() || budget == "0")
            continue;
        if (!place)
            place = dated ? placeOf(kind, header) : std::pair<QString, QString>{};
        realise(budget.toInt(), place->first, place->second, date);
    }
}

void dnUpdateBudgetImport(int kind, QStringList& budgets, DataSet* lines, bool clear, DataSet* header) {
    if (!lines || !lines->has("BUDGETID"))
        return;
    if (clear)
        budgets.clear();
    if (!countsInBudgets(kind) || !header || header->IsEmpty())
        return;
    const QDateTime date = (*header)["TRANSDATE"].AsDateTime();
    const bool registers = header->has("ACTID") || expenseSlips.contains(kind);
    // The place and the period are read for the first line that registers an item, in that order.
    bool periodRead = false;
    std::pair<QString, QString> place;
    Value period;
    for (const auto& line : lines->rows()) {
        const QString budget = line["BUDGETID"].AsString().isEmpty() ? "0" : line["BUDGETID"].AsString();
        if (!budgets.contains(budget))
            budgets << budget;
        if (!registers || budget == "0")
            continue;
        const QString cardKind = lines->has("ACTIONCODE") && !expenseSlips.contains(kind)
                                     ? line["ACTIONCODE"].AsString()
                                     : QString("EXPREV");
        if ((cardKind != "STOCK" && cardKind != "EXPREV") || !lines->has(cardKind + "ID"))
            continue;
        const int card = line[cardKind + "ID"].AsInteger();
        if (card <= 0)
            continue;
        if (!periodRead) {
            place = itemPlaceOf(kind, *header, *lines);
            refuseOverlappingPeriods(date);
            period = periodOf(date);
            periodRead = true;
        }
        registerItem(cardKind, card, budget.toInt(), period, place.first, place.second);
    }
}

[[maybe_unused]] const auto& updating = budgetUpdater.connect<Budgets>();
[[maybe_unused]] const auto& realising = budgetRealisations.connect<Budgets>();

} // namespace kavrel
