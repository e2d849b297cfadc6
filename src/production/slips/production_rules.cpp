#include "production/slips/production_rules.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/defaults/new_documents.h"
#include "documents/prices/cost_type_prices.h"
#include "documents/rules/draft_currency.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/document_type.h"
#include "documents/slips/slip_line_defaults.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/posting_engine.h"
#include "stock/library/stock_facts.h"
#include "stock/prices/line_price.h"
#include "stock/serials/serial_numbers.h"
#include "stock/units/unit_conversion.h"

#include <cmath>
#include <numeric>
#include <optional>

namespace kavrel::production {

double lossOf(double quantity, double percent) { return quantity * percent / 100; }

double percentOf(double quantity, double loss) { return quantity == 0 ? 0 : loss * 100 / quantity; }

double bookedLoss(double quantity, double loss) { return loss > quantity || quantity < 0 ? 0 : loss; }

double componentQuantity(double perRecipe, double produced, double recipeQuantity) {
    return recipeQuantity > 0 ? perRecipe * produced / recipeQuantity : perRecipe * produced;
}

namespace {

double kurus(double amount) { return std::round(amount * 100) / 100; }

constexpr int ProductionSlip = 306;

/// The rate of the line's currency: 1 for the company's money.
double rateOfItsCurrency(const DataSet& line) {
    return isLocalCurrency(line["CURRCODE"].AsString()) || line["CURRCODE"].AsString().isEmpty()
               ? 1
               : line["CURREXC"].AsFloat();
}

/// Under no cost method, the stock's price lookup prices the line in the currency of its price, which the line then
/// keeps, at that currency's rate on its day.
void lookUpPrice(const DataSet& header, DataSet& line, int priceType, const RateOfDay& rateOf) {
    const QString before = line["CURRCODE"].AsString();
    FiyatBul(header["TRANSDATE"].AsDateTime(), line, 0, line["STOCKID"].AsInteger(), line["GRADEID"].AsInteger(),
             priceType, ProductionSlip);
    QString currency = line["CURRCODE"].AsString();
    if (currency.isEmpty())
        line["CURRCODE"] = currency = session().SystemDoviz;
    if (isLocalCurrency(currency)) {
        line["CURREXC"] = 1;
    } else if (currency != before || line["CURREXC"].AsFloat() <= 0) {
        if (line["CURRDATE"].IsNull())
            line["CURRDATE"] = header["TRANSDATE"].value();
        line["CURREXC"] = rateOf(currency, line["CURRDATE"].value());
    }
    followComponentAmounts(line, "CURRPRICE");
}

} // namespace

int componentPriceType(const DataSet& header) {
    const TupQuery type("SELECT * FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID",
                        header.has("RECEIPTTYPE") ? header["RECEIPTTYPE"].AsInteger() : 0);
    return priceTypeOf(ProductionSlip, type.IsEmpty() ? DocumentType{} : DocumentType::of(type));
}

void priceComponent(const DataSet& header, DataSet& line, int costType, int priceType, const RateOfDay& rateOf) {
    if (line["STOCKID"].AsInteger() < 1)
        return;
    if (costType == 0)
        return lookUpPrice(header, line, priceType, rateOf);
    if (costType >= Fifo && costType <= MovingAverage)
        line["PRICE"] = priceByCostType(costType, {.stockId = line["STOCKID"].AsInteger(),
                                                   .gradeId = line["GRADEID"].AsInteger(),
                                                   .depotId = line["DEPOTID"].AsInteger(),
                                                   .root = ProductionSlip,
                                                   .rootId = header["RECEIPTID"].AsInteger(),
                                                   .rootItemNo = line["ITEMNO"].AsInteger(),
                                                   .date = header["TRANSDATE"].AsDateTime().date(),
                                                   .inserted = header["INSERTDATE"].AsDateTime()});
    followComponentAmounts(line, "PRICE");
}

void followComponentAmounts(DataSet& line, const QString& changed) {
    const double quantity = line["QUANTITY"].AsFloat(), rate = rateOfItsCurrency(line);
    if (changed == "CURRPRICE")
        line["PRICE"] = line["CURRPRICE"].AsFloat() * rate;
    else if (changed == "TOTAL" && quantity != 0)
        line["PRICE"] = line["TOTAL"].AsFloat() / quantity;
    if (changed != "CURRPRICE" && rate > 0)
        line["CURRPRICE"] = line["PRICE"].AsFloat() / rate;
    line["TOTAL"] = MyRound(line["PRICE"].AsFloat() * quantity, RoundToKurus);
    line["CURRTOTAL"] = line["CURRPRICE"].AsFloat() * quantity;
}

std::vector<LotShare> shareAmongLots(const std::vector<double>& lotQuantities, double total, double loss) {
    std::vector<LotShare> shares;
    const double whole = std::accumulate(lotQuantities.begin(), lotQuantities.end(), 0.0);
    double totalLeft = total, lossLeft = loss;
    for (size_t lot = 0; lot < lotQuantities.size(); ++lot) {
        const double quantity = lotQuantities[lot];
        const bool last = lot + 1 == lotQuantities.size();
        const double part = whole == 0 ? 1.0 / lotQuantities.size() : quantity / whole;
        LotShare share{quantity, last ? kurus(totalLeft) : kurus(total * part), last ? lossLeft : loss * part};
        totalLeft -= share.total;
        lossLeft -= share.loss;
        shares.push_back(share);
    }
    return shares;
}

namespace {

enum MovementType { Produced = 3557, Loss = 3541 };

class ProductionMovements {
public:
    ProductionMovements(const DataSet& header, const DataSet& lines) : header(header), lines(lines) {}

    MovementRows rows{"STOCK"};

    void writeOutput() {
        const double quantity = header["QUANTITY"].AsFloat();
        const double loss = bookedLoss(quantity, header["LOSSQUANTITY"].AsFloat());
        const double total = header["TOTAL"].AsFloat(), good = quantity - loss;
        append(std::nullopt, 1, Produced, " Nolu imalat fişi.");
        rows["QENTRY"] = good;
        rows["TOTAL"] = total;
        rows["PRICE"] = good != 0 ? total / good : 0; // a loss of the whole quantity leaves nothing to cost
        rows.Post();
        if (loss <= 0)
            return;
        append(std::nullopt, 2, Loss, " Nolu imalat fişi.");
        const int lossStock = header["STOCKIDLOSS"].AsInteger();
        rows["STOCKID"] = lossStock > 0 ? lossStock : header["STOCKID"].AsInteger();
        rows["GRADEID"] = header["GRADEIDLOSS"].value();
        rows["DEPOTID"] = header["DEPOTIDLOSS"].value();
        rows["QENTRY"] = loss;
        for (const char* amount : {"PRICE", "TOTAL", "CURRPRICE", "CURRTOTAL"})
            rows[amount] = 0;
        rows.Post();
    }

    void writeConsumption() {
        const TupQuery lots("SELECT * FROM STOCKLOTSTRANS WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = 306 AND "
                            "ROOTID = :ID ORDER BY ROOTRECEIPTITEMNO",
                            session().CompanyId, session().CPeriodId, header["RECEIPTID"].value());
        for (DataRow line : lines.rows()) {
            if (line["STOCKID"].AsInteger() < 1)
                continue;
            const int item = line["ITEMNO"].AsInteger();
            const double quantity = line["QUANTITY"].AsFloat();
            std::vector<double> lotQuantities;
            std::vector<Value> lotIds;
            for (DataRow lot : lots.rows())
                if (lot["ROOTRECEIPTITEMNO"].AsInteger() == item) {
                    lotQuantities.push_back(lot["QUANTITY"].AsFloat());
                    lotIds.push_back(lot["STOCKLOTSID"].value());
                }
            if (lotQuantities.empty()) {
                lotQuantities.push_back(quantity);
                lotIds.push_back(0);
            }
            const auto shares = shareAmongLots(lotQuantities, line["TOTAL"].AsFloat(),
                                               bookedLoss(quantity, line["LOSSQUANTITY"].AsFloat()));
            double loss = 0;
            for (size_t lot = 0; lot < shares.size(); ++lot) {
                append(line, item, Produced, " Nolu imalat fişinde Kullanıldı.");
                rows["QEXIT"] = shares[lot].quantity;
                rows["TOTAL"] = shares[lot].total;
                rows["STOCKLOTSID"] = lotIds[lot];
                rows.Post();
                loss += shares[lot].loss;
            }
            if (loss <= 0)
                continue;
            append(line, item * 10 + 1, Loss, " Nolu imalat fişinde oluştu.");
            const int lossStock = line["STOCKIDLOSS"].AsInteger();
            rows["STOCKID"] = lossStock > 0 ? lossStock : line["STOCKID"].AsInteger();
            rows["GRADEID"] = line["GRADEIDLOSS"].value();
            rows["DEPOTID"] = line["DEPOTIDLOSS"].value();
            rows["STOCKLOTSID"] = 0;
            rows["QENTRY"] = loss;
            for (const char* amount : {"PRICE", "TOTAL", "CURRPRICE", "CURRTOTAL"})
                rows[amount] = 0;
            rows.Post();
        }
    }

private:
    const DataSet &header, &lines;

    /// A movement that takes the same-named fields of the record: a line, or the header for none.
    void append(std::optional<DataRow> line, int itemNo, int type, const QString& description) {
        rows.Append();
        const DataSet& from = line ? lines : header;
        for (const Field* field : from.Fields())
            if (Field* same = rows.FindField(field->FieldName()); same && field->FieldKind != fkCalculated)
                *same = line ? (*line)[*field].value() : field->value();
        rows["ITEMNO"] = Value();
        rows["ROOT"] = ProductionSlip;
        rows["ROOTID"] = header["RECEIPTID"].value();
        rows["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
        rows["ROOTRECEIPTITEMNO"] = itemNo;
        rows["TRANSDATE"] = header["TRANSDATE"].value();
        rows["TRANSTYPE"] = type;
        rows["DESCRIPTION"] = header["RECEIPTNO"].AsString() + description;
        rows["QENTRY"] = rows["QEXIT"] = 0;
    }
};

} // namespace

void storeOutputLot(DataSet& header) {
    const int product = header["STOCKID"].AsInteger();
    if (product < 1 || !StokBilgi(product)["FOLLOWLOT"].AsBoolean())
        return;
    int lot = header["STOCKLOTSID"].AsInteger();
    const bool exists = lot > 0 && db().scalar("SELECT COUNT(*) FROM STOCKLOTS WHERE COMPANYID = :CI AND "
                                               "STOCKLOTSID = :ID",
                                               session().CompanyId, lot)
                                           .toInt() > 0;
    QString lotNo = header["LOTNO"].AsString().trimmed();
    const Value account = header["ACTID"].IsNull() ? Value(0) : header["ACTID"].value(); // as the table stores none
    if (exists) {
        db().execute("UPDATE STOCKLOTS SET STOCKID = :STOCK, GRADEID = 0, ENTRYDATE = :DATE, ACTID = :ACT, "
                     "EDITUSERID = :USER, EDITDATE = :NOW WHERE COMPANYID = :CI AND STOCKLOTSID = :ID",
                     product, header["TRANSDATE"].value(), account, session().UserId, ServerNow(), session().CompanyId,
                     lot);
        lotNo = db().scalar("SELECT LOTNO FROM STOCKLOTS WHERE COMPANYID = :CI AND STOCKLOTSID = :ID",
                            session().CompanyId, lot)
                    .toString();
    } else {
        lot = GetMaxId("STOCKLOTS", "STOCKLOTSID");
        if (lotNo.isEmpty())
            lotNo = KartNoDuzenle("STOCKLOTNO");
        const DataSet& stock = StokBilgi(product);
        Value lastUse;
        if (const int life = stock["SHELFLIFE"].AsInteger(); life > 0)
            lastUse = GarantiSureHesapla(header["TRANSDATE"].AsDateTime(), stock["SHELFLIFETYPE"].AsInteger(), life);
        db().execute(R"(
            INSERT INTO STOCKLOTS (COMPANYID, STOCKLOTSID, STOCKID, GRADEID, LOTNO, DESCRIPTION, ENTRYDATE, ACTID,
                                   LASTUSEDATE, INSERTUSERID, INSERTDATE)
            VALUES (:CI, :ID, :STOCK, 0, :NO, :DESCRIPTION, :DATE, :ACT, :LASTUSE, :USER, :NOW))",
                     session().CompanyId, lot, product, lotNo,
                     header["RECEIPTNO"].AsString() + " Fiş Nolu İmalat Fişi İle Üretilmiş",
                     header["TRANSDATE"].value(), account, lastUse, session().UserId, ServerNow());
    }
    header["STOCKLOTSID"] = lot;
    header["LOTNO"] = lotNo;
}

void postProduction(const TRootRecord& slip) {
    const DataSet& header = *slip.TableMaster;
    ProductionMovements movements(header, *slip.TableDetail);
    if (header["STATUS"].AsInteger() != StatusCancelled && header["STOCKID"].AsInteger() > 0) {
        movements.writeOutput();
        movements.writeConsumption();
    }
    StockEntegreUygula(slip, movements.rows);
}

namespace {

/// Where the company has it so, the product's price of the document type's price type (else the kind's) is what the
/// slip made it at.
void passProductPriceOn(const WrittenDocument& written, const DocumentInSave&) {
    const DataSet& header = written.header;
    if (!isSwitchOn("YESNO_UPDATEPURCHPRICE") || header["STATUS"].AsInteger() == StatusCancelled)
        return;
    db().execute("UPDATE STOCKPRICE SET PRICE = :PRICE WHERE COMPANYID = :CI AND STOCKID = :STOCK AND "
                 "STOCKPRICETYPEID = :TYPE",
                 header["PRICE"].value(), session().CompanyId, header["STOCKID"].AsInteger(),
                 componentPriceType(header));
}

/// What a new line of the screen and its stock give a line that code writes without it: the slip's warehouse, the
/// stock's units and the line's quantity in them, and the price that the company's cost method gives it as its stock
/// is entered (`priceComponent`), which its amounts then follow. A rate that the day lacks refuses the save.
void completeLine(DataSet& header, DataSet& line, int costType, int priceType) {
    if (line["DEPOTID"].IsNull())
        line["DEPOTID"] = header["DEPOTID"];
    if (line["STOCKID"].AsInteger() < 1)
        return;
    if (line["UNITID"].IsNull())
        BirimIdSet(line);
    if (!line["NOTCONVERTUNIT"].AsBoolean() && (line["QUANTITY2"].IsNull() || line["QUANTITY3"].IsNull())) {
        const Value second = line["QUANTITY2"].value(), third = line["QUANTITY3"].value();
        BirimCevrimleri(line, "QUANTITY");
        if (!second.isNull())
            line["QUANTITY2"] = second;
        if (!third.isNull())
            line["QUANTITY3"] = third;
    }
    if (line["PRICE"].IsNull() && line["CURRPRICE"].IsNull())
        priceComponent(header, line, costType, priceType, [&](const QString& currency, const Value& day) {
            return rateOfLine(ProductionSlip, header, currency, day, line["STOCKID"].AsInteger());
        });
}

/// A line that code writes gets what the slip base gives a new line and what the screen gives a line
/// (`completeLine`).
void completeLines(const DocumentInSave& slip) {
    giveLinesTheHeadersCodeAndProject(slip.header, slip.lines);
    const int costType = GetSysParamInt("MALIYETTIPI_306");
    const int priceType = costType == 0 ? componentPriceType(slip.header) : 0;
    slip.lines.forEach([&] {
        slip.lines.Edit();
        completeLine(slip.header, slip.lines, costType, priceType);
        slip.lines.Post();
    });
}

/// The slip's cost is the sum of its lines' and its unit cost that over the quantity made, as the screen works them
/// out, whatever the draft brings.
void sumTheLines(const DocumentInSave& slip) {
    DataSet &header = slip.header, &lines = slip.lines;
    header["TOTAL"] = lines.sum("TOTAL");
    if (const double quantity = header["QUANTITY"].AsFloat(); quantity > 0)
        header["PRICE"] = header["TOTAL"].AsFloat() / quantity;
}

const KindRulesRegistration productionSlips{
    {.kinds = {ProductionSlip},
     .documentNoFromNumber = true,
     .makesVoucher = makesNoVoucher, // none as it is saved
     .completeLines = completeLines,
     .complete = sumTheLines,
     .beforeHeader = [](const DocumentInSave& document) { storeOutputLot(document.header); },
     .posts = [](const TRootRecord& slip, const DocumentInSave&) { postProduction(slip); },
     .afterPosting = passProductPriceOn}};

} // namespace

} // namespace kavrel::production
