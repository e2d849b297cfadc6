// What the line entry of a document's screen gives the money of a line, given to the lines of a document that code
// writes.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/line_card_kinds.h"
#include "documents/prices/line_amounts.h"
#include "documents/rules/draft_currency.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/document_type.h"
#include "forms/base/form_rules.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"

#include <map>

namespace kavrel {
namespace {

/// The VAT and whether prices include it, as a line takes them from its card.
struct CardVat {
    Value rate;
    Value included;
};

class LineMoney {
public:
    LineMoney(const DocumentDraft& draft, DataSet& header, DataSet& lines)
        : kind(draft.kind), formCode(draft.formCode > 0 ? draft.formCode : draft.kind),
          asScreen(asItsScreen(draft.origin)), given(draft.lines), header(header), lines(lines), type(typeOf(header)) {}

    void give() {
        giveDueDate();
        Field* vat = lines.FindField("VAT");
        Field* included = lines.FindField("VATINOUT");
        const bool priced = lines.has("QUANTITY") && lines.has("PRICE") && lines.has("CURRPRICE") &&
                            lines.has("CURREXC") && lines.has("TOTAL");
        const bool inCurrencies = lines.has("CURRCODE") && lines.has("CURREXC");
        lines.forEach([&] {
            if (inCurrencies)
                giveCardsCurrency();
            const bool lacksVat = vat && vat->IsNull(), lacksIncluded = included && included->IsNull();
            const bool lacksAmounts = priced && lacksAmountsInOneMoney();
            if (!lacksVat && !lacksIncluded && !lacksAmounts)
                return;
            lines.Edit();
            if (lacksVat || lacksIncluded) {
                const CardVat card = vatOfCard();
                if (lacksVat && !card.rate.isNull())
                    *vat = card.rate;
                if (lacksIncluded)
                    *included = card.included.isNull() ? Value(includesVatOf(kind, type)) : card.included;
            }
            if (lacksAmounts)
                giveAmounts();
            lines.Post();
        });
    }

private:
    /// A header of goods that code saves as its screen would and that gives no due date takes it from its account's
    /// days, as the item documents' screen gives it when the account is chosen; the lines then take it with the
    /// header's other defaults. Other writers' documents keep theirs as given (a restaurant's delivery order is due
    /// once it is sent out).
    void giveDueDate() {
        Field* due = header.FindField("DUEDATE");
        if (!asScreen || !due || !due->IsNull() || !header.has("TRANSDATE") || !lines.has("STOCKID"))
            return;
        Record completed = Record::of(header);
        completeDueDate(kind, completed);
        for (const char* column : {"DUEDAY", "DUEDATE", "DUEOPSDATE"})
            if (Field* field = header.FindField(column); field && field->IsNull())
                *field = completed[column];
    }

    /// A line of an income or expense card or of an asset that leaves out its currency is in its card's, where the
    /// card is kept in another money than the company's, as the screen's line takes it once its card is chosen; at
    /// the day's rate that the screen then reads, where the line gives none either.
    void giveCardsCurrency() {
        const int row = lines.currentRow();
        if (row >= std::ssize(given))
            return;
        const QString card = cardKindOfLine(lines, row);
        if (card != "EXPREV" && card != "FIXTURE")
            return;
        giveLineItsCardsCurrency(
            given[row], lines, card, cardOf(qPrintable(card + "ID")), [&](const QString& currency) {
                const Field* date = lines.FindField("CURRDATE");
                return rateOfLine(formCode, header, currency,
                                  date && !date->IsNull() ? date->value() : header["TRANSDATE"].value());
            });
    }

    static DocumentType typeOf(const DataSet& header) {
        const Field* id = header.FindField("RECEIPTTYPE");
        if (!id || id->AsInteger() == 0)
            return {};
        const TupQuery row("SELECT * FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID",
                           id->AsInteger());
        return row.IsEmpty() ? DocumentType{} : DocumentType::of(row);
    }

    int cardOf(const char* column) const {
        const Field* field = lines.FindField(column);
        return field ? field->AsInteger() : 0;
    }

    /// As the screen's line takes them when its card is chosen: a stock's rate by the kind (the purchase rate on a
    /// wholesale type where the screen says so, else none on an export sale), an income or expense card's rate and
    /// inclusion, an asset's rate of a sale or a purchase and its inclusion. Null where the line has no such card.
    CardVat vatOfCard() {
        const QString card = cardKindOfLine(lines, lines.currentRow());
        if (card == "STOCK" && cardOf("STOCKID") > 0) {
            const DataSet& stock = stockRow(cardOf("STOCKID"));
            if (stock.IsEmpty())
                return {};
            if (type.wholesale && hasRule(formCode, FormRule::WholesaleTakesPurchaseVat))
                return {.rate = stock["VATPURCHASE"].value()};
            return {.rate = vatOfStock(kind, stock,
                                       type.exportInvoice && hasRule(formCode, FormRule::ExportSaleWithoutVat))};
        }
        if (card == "EXPREV" && cardOf("EXPREVID") > 0)
            return cardRow("SELECT VAT, VATINOUT FROM EXPREV WHERE" + CompanyCond() + " AND EXPREVID = :ID",
                           cardOf("EXPREVID"));
        if (card == "FIXTURE" && cardOf("FIXTUREID") > 0)
            return cardRow(QString("SELECT %1 AS VAT, VATINOUT FROM FIXTURE WHERE").arg(vatColumnOfAsset(formCode)) +
                               CompanyCond() + " AND FIXTUREID = :ID",
                           cardOf("FIXTUREID"));
        return {};
    }

    static CardVat cardRow(const QString& sql, int id) {
        const TupQuery row(sql, id);
        return row.IsEmpty() ? CardVat{} : CardVat{row["VAT"].value(), row["VATINOUT"].value()};
    }

    const DataSet& stockRow(int id) {
        auto found = stocks.find(id);
        if (found == stocks.end())
            found = stocks
                        .emplace(id, std::make_unique<TupQuery>(
                                         "SELECT * FROM STOCK WHERE" + CompanyCond() + " AND STOCKID = :ID", id))
                        .first;
        return *found->second;
    }

    /// A price given in one money and not in the other, or a currency total left out.
    /// Of a price in its currency, one of nothing gives no price: another rule may price the line (at its cost).
    bool lacksAmountsInOneMoney() const {
        const bool lacksPrice = lines["PRICE"].IsNull(), lacksCurrencyPrice = lines["CURRPRICE"].IsNull();
        const Field* currencyTotal = lines.FindField("CURRTOTAL");
        if (lacksPrice)
            return !lacksCurrencyPrice && lines["CURRPRICE"].AsFloat() != 0;
        return lacksCurrencyPrice || (currencyTotal && currencyTotal->IsNull());
    }

    /// As the screen's line works them out from the price typed (`RecalcLineAmounts`): from the price in local money
    /// the price in the line's currency at its rate, or from the price in its currency the local price, the currency's
    /// total rounded to the kuruş being what is owed.
    void giveAmounts() {
        const Field& quantity = pricedQuantity(lines);
        const double units = quantity.AsFloat() != 0 ? quantity.AsFloat() : 1;
        const double rate = lines["CURREXC"].AsFloat();
        Field &price = lines["PRICE"], &currencyPrice = lines["CURRPRICE"], &total = lines["TOTAL"];
        Field* currencyTotal = lines.FindField("CURRTOTAL");
        if (price.IsNull()) {
            const double amount = units * currencyPrice.AsFloat();
            const Field* headerCurrency = header.FindField("CURRCODE");
            const bool headerInLocalMoney = headerCurrency && isInLocalMoney(headerCurrency->AsString());
            const double local =
                headerInLocalMoney ? units * rate * currencyPrice.AsFloat() : MyRound(amount, RoundToKurus) * rate;
            price = headerInLocalMoney ? rate * currencyPrice.AsFloat() : CutRound(CutRound(local / units, 6), 5);
            if (total.IsNull())
                total = MyRound(local, RoundToKurus);
            if (currencyTotal && currencyTotal->IsNull())
                *currencyTotal = amount;
            return;
        }
        if (currencyPrice.IsNull() && rate > 0)
            currencyPrice = price.AsFloat() / rate;
        if (currencyTotal && currencyTotal->IsNull())
            *currencyTotal = units * currencyPrice.AsFloat();
    }

    const int kind, formCode;
    const bool asScreen;
    const std::vector<Record>& given; ///< the draft's lines, as its writer gave them
    DataSet& header;
    DataSet& lines;
    const DocumentType type;
    std::map<int, std::unique_ptr<TupQuery>> stocks;
};

/// Gives the lines of a document that code writes, being saved, the money that its screen's line entry gives a line
/// where the writer gives none, before the totals are worked out: a line whose VAT is null takes the rate of its card,
/// as the screen takes it when the card is chosen (a stock's by the kind, an income or expense card's, a fixed asset's
/// of a sale or a purchase), and a line whose price in its currency (CURRPRICE) or currency total (CURRTOTAL) is null
/// takes them from its price at its rate, or a line that gives its price only in its currency the price and total in
/// local money; a document of goods saved as its screen would (an import, an integration, a conversion) that gives no
/// due date falls due after its account's days. A value that the writer gives, 0 among them, is kept. The screen gives
/// its own lines these as they are typed; a text file's lines are stored as the file gives them, and a stock count's
/// receipts at what the count found, valued at its lines' prices.
void giveLineMoney(const DocumentInSave& document) {
    const DraftOrigin origin = document.draft.origin;
    if (origin == DraftOrigin::Screen || origin == DraftOrigin::TextFile || origin == DraftOrigin::StockCount)
        return;
    LineMoney(document.draft, document.header, document.lines).give();
}

const KindRulesRegistration lineMoney{{.completeLines = giveLineMoney}};

} // namespace
} // namespace kavrel
