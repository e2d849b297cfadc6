#include "finance/closing/balance_matcher.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/messages/translation.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "finance/closing/closing_records.h"

namespace kavrel {
namespace {

/// A column of an open item, and where a closing keeps it for its source side; "T" in front gives the closing side.
struct SideColumn {
    const char* ofItem;
    const char* ofClosing;
};
constexpr SideColumn sideColumns[] = {
    {"ROOT", "ROOT"},           {"ROOTID", "ROOTID"},       {"RECEIPTID", "ROOTID"},
    {"RECEIPTNO", "ROOTNO"},    {"ITEMNO", "ROOTITEMNO"},   {"TRANSITEMNO", "TRANSIN"},
    {"TRANSDATE", "TRANSDATE"}, {"DUEDATE", "DUEDATE"},     {"TRANSTYPENAME", "ISLEMADI"},
    {"CURRCODE", "CURRCODE"},   {"CURREXC", "CURREXC"},     {"GROUPCODE", "GROUPCODE"},
    {"SPECCODE1", "SPECCODE1"}, {"SPECCODE2", "SPECCODE2"}, {"ROOTDOCUMENTNO", "ROOTDOCUMENTNO"},
};

/// The columns that an item and a side of a closing name alike.
const std::vector<FieldDef> sharedFields{
    {"ROOT", ftInteger, 0, "Kaynak"},
    {"ROOTID", ftInteger, 0, "Kaynak Ref."},
    {"TRANSDATE", ftDateTime, 0, "Tarih"},
    {"DUEDATE", ftDateTime, 0, "Vade"},
    {"ROOTDOCUMENTNO", ftWideString, 0, "Evrak No"},
    {"TOTAL", ftFloat, 0, "Tutar"},
    {"CURRCODE", ftWideString, 5, "Döviz"},
    {"CURREXC", ftFloat, 0, "Döviz Kuru"},
    {"CURRTOTAL", ftFloat, 0, "Döviz Tutar"},
    {"GROUPCODE", ftWideString, 20, "Grup Kodu"},
    {"SPECCODE1", ftWideString, 20, "Özel 1"},
    {"SPECCODE2", ftWideString, 20, "Özel 2"},
};

TupMemoryData& withItemFields(TupMemoryData& items) {
    return items.with(sharedFields)
        .with({{"RECEIPTID", ftInteger, 0, "Fiş Ref."},
               {"RECEIPTNO", ftWideString, 0, "Fiş No"},
               {"ITEMNO", ftInteger, 0, "Satır No"},
               {"TRANSITEMNO", ftInteger, 0, "Hareket No"},
               {"TRANSTYPENAME", ftWideString, 0, "İşlem"},
               {"ACTNAME", ftWideString, 0, "Cari Adı"},
               {"DESCRIPTION", ftWideString, 0, "Açıklama"}});
}

TupMemoryData& withClosingFields(TupMemoryData& closings) {
    std::vector<FieldDef> fields = sharedFields;
    fields.insert(fields.end(), {{"ROOTNO", ftWideString, 0, "Fiş No"},
                                 {"ROOTITEMNO", ftInteger, 0, "Satır No"},
                                 {"TRANSIN", ftInteger, 0, "Hareket No"},
                                 {"ISLEMADI", ftWideString, 0, "İşlem"}});
    closings.with(fields);
    for (FieldDef& field : fields)
        field.name.prepend('T');
    closings.with(fields).with(
        {{"ACTID", ftInteger}, {"TRANSITEMNO", ftInteger}, {"OTOCLOSE", ftBoolean, 0, "Otomatik"}});
    closings.Open();
    return closings;
}

/// The printed number of the invoice on one side of the row `R`. Other kinds of document have ids of their own.
QString invoiceNumber(const QString& side) {
    return QString(R"(
        (SELECT I.DOCUMENTNO FROM INVOICE I WHERE I.COMPANYID = R.COMPANYID AND I.CPERIODID = R.CPERIODID
           AND I.RECEIPTID = R.%1ROOTID AND R.%1ROOT IN (101, 104, 105, 201, 204)) %1ROOTDOCUMENTNO)")
        .arg(side);
}

struct Amounts {
    double local = 0, inCurrency = 0;
};

Amounts amountsOf(const DataSet& record, const QString& side = {}) {
    return {record[side + "TOTAL"].AsFloat(), record[side + "CURRTOTAL"].AsFloat()};
}

void setAmounts(DataSet& record, const Amounts& amounts, const QString& side = {}) {
    record[side + "TOTAL"] = SimpleRoundTo(amounts.local);
    record[side + "CURRTOTAL"] = SimpleRoundTo(amounts.inCurrency);
}

/// An item without a rate has the one that its amounts imply.
double rateOf(const DataSet& item) {
    const double rate = item["CURREXC"].AsFloat();
    return rate > 0 ? rate : SafeDivide(item["TOTAL"].AsFloat(), item["CURRTOTAL"].AsFloat());
}

/// Takes `amount` off the current item, in its own currency or in the local one, and answers both amounts taken.
/// The last closing of an item takes exactly what is left, so that no kuruş of rounding stays open.
Amounts takeFrom(DataSet& items, double amount, bool inOwnCurrency) {
    const Amounts open = amountsOf(items);
    if (amount >= (inOwnCurrency ? open.inCurrency : open.local)) {
        items.Delete();
        return open;
    }
    const Amounts taken = inOwnCurrency ? Amounts{SimpleRoundTo(amount * rateOf(items)), amount}
                                        : Amounts{amount, SimpleRoundTo(SafeDivide(amount, rateOf(items)))};
    items.Edit();
    setAmounts(items, {open.local - taken.local, open.inCurrency - taken.inCurrency});
    items.Post();
    return taken;
}

} // namespace

BalanceMatcher::BalanceMatcher(Component& owner, int accountId)
    : ActId(accountId), debits(withItemFields(owner.add<TupMemoryData>("tmpKapanacak"))),
      credits(withItemFields(owner.add<TupMemoryData>("tmpKapatacak"))),
      closings(withClosingFields(owner.add<TupMemoryData>("tmpKapanan"))) {
    withClosingFields(cancelled);
    loadItems(debits, "ISNULL(R.CURRDEBIT, 0)");
    loadItems(credits, "R.CREDIT > 0 AND ISNULL(R.CURRDEBIT, 0) + ISNULL(R.CURRCREDIT, 0)");
}

// Reading

QString BalanceMatcher::GetIslemAdi(int VRoot) {
    if (kindNames.empty()) {
        for (DataSet& kind : TupQuery("SELECT ROOT, DESCRIPTION FROM TRANSROOT"))
            kindNames[kind["ROOT"].AsInteger()] = kind["DESCRIPTION"].AsString();
    }
    return TranslateText(kindNames[VRoot], "TfrmBakiyeKapama", VRoot, -1, "BakiyeKapamaIslemAdi");
}

/// `condition` ends in the amount, in its currency, of a movement that belongs in the list.
void BalanceMatcher::loadItems(TupMemoryData& items, const QString& condition) {
    TupQuery open(QString(R"(
        SELECT R.TRANSDATE, R.DUEDATE, R.ROOT, R.ROOTID, R.ROOTID RECEIPTID, R.ROOTRECEIPTNO RECEIPTNO,
               R.ROOTRECEIPTITEMNO ITEMNO, R.ITEMNO TRANSITEMNO, R.CURRCODE, R.CURREXC, R.GROUPCODE, R.SPECCODE1,
               R.SPECCODE2, R.DESCRIPTION, A.ACTNAME, %1,
               ISNULL(R.DEBIT, 0) + ISNULL(R.CREDIT, 0) - ISNULL(R.PAYMENTTOTAL, 0) TOTAL,
               ISNULL(R.CURRDEBIT, 0) + ISNULL(R.CURRCREDIT, 0) - ISNULL(R.PAYMENTCURRTOTAL, 0) CURRTOTAL
        FROM ACTTRANS R JOIN ACT A ON A.COMPANYID = R.COMPANYID AND A.ACTID = R.ACTID
        WHERE %2 AND R.ACTID = :ACTID AND %3 - ISNULL(R.PAYMENTCURRTOTAL, 0) > %4
        ORDER BY R.TRANSDATE, R.ITEMNO)")
                      .arg(invoiceNumber(""), AliasCompanyPeriodCond("R"), condition)
                      .arg(NegligibleOpenAmount),
                  ActId);
    items.LoadFromDataSet(open);
    items.forEach([&] {
        items.Edit();
        items["TRANSTYPENAME"] = GetIslemAdi(items["ROOT"].AsInteger());
        items.Post();
    });
}

void BalanceMatcher::loadClosings(QDate from, int root, int rootId) {
    readClosings(" AND R.TROOT = :ROOT AND R.TROOTID = :ID", {ActId, from, root, rootId});
}

void BalanceMatcher::loadClosings(QDate from) { readClosings({}, {ActId, from}); }

void BalanceMatcher::readClosings(const QString& condition, const Values& values) {
    TupQuery stored;
    stored.SQL = QString(R"(
        SELECT R.*, %1, %2 FROM ACTREMTRANS R WHERE %3 AND R.ACTID = :ACTID AND R.TRANSDATE >= :TRANSDATE %4
        ORDER BY R.TRANSDATE, R.ROOTID, R.TRANSITEMNO)")
                     .arg(invoiceNumber(""), invoiceNumber("T"), AliasCompanyPeriodCond("R"), condition);
    closings.LoadFromDataSet(stored.openWith(values));
    closings.forEach([this] {
        closings.Edit();
        closings["ISLEMADI"] = GetIslemAdi(closings["ROOT"].AsInteger());
        closings["TISLEMADI"] = GetIslemAdi(closings["TROOT"].AsInteger());
        closings.Post();
    });
}

// Matching

void BalanceMatcher::closePair(bool automatic) {
    closings.Append();
    for (const auto& [ofItem, ofClosing] : sideColumns) {
        closings[ofClosing] = debits[ofItem];
        closings[QString("T") + ofClosing] = credits[ofItem];
    }
    closings["ACTID"] = ActId;
    closings["OTOCLOSE"] = automatic;

    // In one currency, the two local amounts differ by the exchange difference.
    const bool sameCurrency = debits["CURRCODE"].AsString() == credits["CURRCODE"].AsString();
    const char* measure = sameCurrency ? "CURRTOTAL" : "TOTAL";
    const double closed = std::min(debits[measure].AsFloat(), credits[measure].AsFloat());
    setAmounts(closings, takeFrom(debits, closed, sameCurrency));
    setAmounts(closings, takeFrom(credits, closed, sameCurrency), "T");
    closings.Post();
}

void BalanceMatcher::reopen(DataSet& items, const QString& side) {
    const Values movement{closings[side + "ROOT"], closings[side + "ROOTID"], closings[side + "ROOTITEMNO"],
                          closings[side + "TRANSIN"]};
    if (items.Locate("ROOT;ROOTID;ITEMNO;TRANSITEMNO", movement)) {
        items.Edit();
    } else {
        items.Append();
        for (const auto& [ofItem, ofClosing] : sideColumns)
            items[ofItem] = closings[side + ofClosing];
    }
    const Amounts open = amountsOf(items), back = amountsOf(closings, side);
    setAmounts(items, {open.local + back.local, open.inCurrency + back.inCurrency});
    items.Post();
    items.setSort("TRANSDATE;TRANSITEMNO");
}

void BalanceMatcher::cancelClosing() {
    if (closings["TRANSITEMNO"].AsInteger() > 0) {
        cancelled.Append();
        cancelled.copyRecordFrom(closings);
        cancelled.Post();
    }
    reopen(debits, "");
    reopen(credits, "T");
    closings.Delete();
}

void BalanceMatcher::save() {
    std::vector<std::pair<Bookmark, int>> numbers;
    inTransaction([&] {
        lockBooks();
        for (DataSet& closing : cancelled)
            deleteClosing(closing);
        closings.forEach([&] {
            if (closings["TRANSITEMNO"].AsInteger() == 0)
                numbers.emplace_back(closings.GetBookmark(), storeClosing(closings));
        });
    });
    // Only now: after a failure they must still count as new.
    cancelled.EmptyTable();
    const KeepPosition position(closings);
    for (const auto& [closing, number] : numbers) {
        closings.GotoBookmark(closing);
        closings.Edit();
        closings["TRANSITEMNO"] = number;
        closings.Post();
    }
}

} // namespace kavrel
