#include "admin/companies/starting_cards.h"

#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "forms/base/record_names.h"

namespace kavrel {
namespace {

enum PriceKind { SalesPrice = 1700, PurchasePrice = 1701 };
constexpr int OpenAccountPayment = 5000;
enum Module { Sales = 100, Purchasing = 200, Stock = 300, CurrentAccounts = 400 };

/// The ledger accounts of the VAT of each kind of movement, and of the part of it that is withheld.
struct VatAccounts {
    std::vector<int> kinds;
    const char* account;
    const char* withheld;
};
const VatAccounts vatAccounts[] = {
    {{5500, 5503, 5505, 5508, 5510, 5512}, "191", "360"},
    {{5501, 5502, 5507, 5509, 5511, 5513}, "391", "391"},
    {{5504, 5506}, "192", "192"},
};

struct Cards {
    int depot;
    int salesPrices;
    int purchasePrices;
};

/// The company's first card that meets the condition; a new one when it has none.
int firstCard(int companyId, const QString& table, const QString& condition, const QString& number, const QString& name,
              std::vector<std::pair<QString, Value>> cells) {
    TupQuery cards("SELECT * FROM " + table + " WHERE COMPANYID = :CI AND " + condition, companyId);
    if (cards.IsEmpty()) {
        cells.insert(cells.end(), {{"COMPANYID", companyId},
                                   {table + "ID", GetMaxId(table, table + "ID")},
                                   {table + "NO", number},
                                   {table + "NAME", name},
                                   {"STATUS", StatusOpen}});
        cards.append(cells);
    }
    return cards[table + "ID"].AsInteger();
}

Cards addCards(int companyId) {
    const Value currency = db().scalar("SELECT CURRCODE FROM COMPANY WHERE COMPANYID = :CI", companyId);
    const auto priceType = [&](PriceKind kind, const QString& number, const QString& name) {
        return firstCard(companyId, "STOCKPRICETYPE", QString("STOCKPRICETYPETYPE = %1").arg(kind), number, name,
                         {{"STOCKPRICETYPETYPE", kind}, {"CURRCODE", currency}, {"VATINOUT", false}});
    };
    return {firstCard(companyId, "DEPOT", "ISDEPOT = 1", "MERKEZ", "Merkez Depo", {{"ISDEPOT", true}}),
            priceType(SalesPrice, "SATIS", "Satış Fiyatı"), priceType(PurchasePrice, "ALIS", "Alış Fiyatı")};
}

void addDocumentTypes(int companyId, const Cards& cards) {
    // Copied types keep their ids, so the new ones follow the company's highest.
    int id = db().scalar("SELECT MAX(DOCUMENTTYPEID) FROM DOCUMENTTYPE WHERE COMPANYID = :CI", companyId).toInt();
    std::vector<Values> rows;
    // The kinds that the posting rules know, the accounting voucher among the ledger's, and the debit and credit
    // note, which posts its movements itself and so has no rule.
    for (DataSet& kind : TupQuery(QString(R"(
            SELECT KAYNAK, MODULID, ACCNAME FROM (
                SELECT KAYNAK, MODULID, ACCNAME FROM ISLEMLER WHERE KAYNAK < 900 OR KAYNAK = %1
                UNION ALL
                SELECT ROOT, %2, DESCRIPTION FROM TRANSROOT WHERE ROOT = %3) KINDS
            WHERE KAYNAK NOT IN (SELECT ROOT FROM DOCUMENTTYPE WHERE COMPANYID = :CI))")
                                      .arg(kind::Voucher)
                                      .arg(CurrentAccounts)
                                      .arg(kind::DebitNote),
                                  companyId)) {
        const int module = kind["MODULID"].AsInteger();
        // A purchase with a price type warns of every stock that has no price of it yet.
        const int prices = module == Sales ? cards.salesPrices : 0;
        rows.push_back({companyId, kind["KAYNAK"], ++id, kind["ACCNAME"], kind["ACCNAME"], true, OpenAccountPayment,
                        module <= Stock ? cards.depot : 0, prices});
    }
    db().insertRows("DOCUMENTTYPE",
                    {"COMPANYID", "ROOT", "DOCUMENTTYPEID", "DOCUMENTTYPE", "DESCRIPTION", "DEFAULTDOCUMENTTYPE",
                     "PAYMENTTYPE", "DEPOTID", "STOCKPRICETYPE"},
                    rows);
}

/// Document types that were copied from another company still name that company's cards.
void repointDocumentTypes(int companyId, const Cards& cards) {
    const auto repoint = [&](const QString& column, const QString& table, const QString& newValue) {
        db().execute(QString("UPDATE DOCUMENTTYPE SET %1 = %3 WHERE COMPANYID = :CI AND %1 > 0 "
                             "AND %1 NOT IN (SELECT %2ID FROM %2 WHERE COMPANYID = :CI)")
                         .arg(column, table, newValue),
                     companyId);
    };
    repoint("DEPOTID", "DEPOT", QString::number(cards.depot));
    repoint("STOCKPRICETYPE", "STOCKPRICETYPE",
            QString("CASE WHEN ROOT < %1 THEN %2 ELSE %3 END")
                .arg(Purchasing)
                .arg(cards.salesPrices)
                .arg(cards.purchasePrices));
    for (const QString table : {"ACT", "CASH", "BANK", "PROJECT"})
        repoint(table + "ID", table, "0");
    // The entry depot of a transfer, and the cash desks of the collections and payments, are chosen again.
    repoint("DEPOTIDENTRY", "DEPOT", "0");
    for (const QString column : {"CASHIDC", "CASHIDS", "CURRCASHID"})
        repoint(column, "CASH", "0");
}

void addVatAccounts(PeriodKey period) {
    const Values key{period.companyId, period.periodId};
    if (TableHasRecord("ACCVAT", "COMPANYID = :CI AND CPERIODID = :CPI", key))
        return;
    const auto account = [&](const char* number) {
        return SqlLookupInt("ACC", "ACCID", "COMPANYID;CPERIODID;ACCNO", {period.companyId, period.periodId, number});
    };
    const sql::Result rates =
        db().select("SELECT RATE FROM GLBVAT WHERE COMPANYID = :CI AND RATE > 0", period.companyId);
    std::vector<Values> rows;
    for (const VatAccounts& accounts : vatAccounts) {
        const int id = account(accounts.account), withheld = account(accounts.withheld);
        for (const int kind : accounts.kinds) {
            for (const Values& rate : rates.rows)
                rows.push_back({period.companyId, period.periodId, rate[0], kind, id, id, withheld});
        }
    }
    db().insertRows("ACCVAT", {"COMPANYID", "CPERIODID", "RATE", "TRANSTYPE", "ACCID", "DIFFACCID", "TAKEACCID"}, rows);
}

} // namespace

void addStartingCards(PeriodKey period) {
    const Cards cards = addCards(period.companyId);
    repointDocumentTypes(period.companyId, cards);
    addDocumentTypes(period.companyId, cards);
    addVatAccounts(period);
}

} // namespace kavrel
