// What a stock had on hand when the period began. Saving the card replaces these movements as a whole.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/lookups/lookup_fields.h"
#include "core/numbers/rounding.h"
#include "core/screens/form_codes.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "stock/status/stock_figures.h"
#include "stock/stock_card/stock_card.h"

namespace kavrel {
namespace {

/// A lot without a typed number is known by its id.
int createLot(int stockId, const QString& number) {
    const int lot = db().scalar(R"(
        DECLARE @MAXLOTSID INT
        EXEC @MAXLOTSID = TRSP_GETLOT :CI, 0, 0, '0', 0, 0, :STOCKID, 0, 0, 1, 0, '0', 0, :ERPTYPE
        SELECT @MAXLOTSID)",
                                session().CompanyId, stockId, GetSysParamInt("ERPTYPE"))
                        .toInt();
    db().execute("UPDATE STOCKLOTS SET LOTNO = :LOTNO WHERE STOCKLOTSID = :ID AND " + CompanyCond(),
                 number.isEmpty() ? QString::number(lot) : number, lot);
    return lot;
}

} // namespace

QString TfrmStokKart::openingRowsSql() {
    return QString("SELECT * FROM VE_STOCKTRANS WHERE COMPANYID = :COMPANYID AND CPERIODID = %1 AND ROOT = %2"
                   " AND ROOTID = :STOCKID ORDER BY TRANSDATE, ITEMNO")
        .arg(session().CPeriodId)
        .arg(formcode::StockCard);
}

void TfrmStokKart::addOpeningPage() {
    DataSet& row = tmpStockDevir;
    declareLookup(row, "SID", {}, "SUBEID");
    openingPage_ = &page(
        "Devir", Grid{row,
                      {Column{"TRANSDATE", "Tarih"}.required(), Column{"DEPOTID", "Depo"}.choice().required().width(22),
                       Column{"QENTRY", "Miktar", Footer::Sum}.format(quantityFormat).width(12),
                       Column{"PRICE", "Fiyat"}.format(priceFormat).width(12), Column{"LOTNO", "Lot No"}.width(16),
                       Column{"SID", "Şube"}.choice(), Column{"DESCRIPTION", "Açıklama"}.width(36)}}
                     .named("grdStockDevir"));
    row.OnNewRecord += [this, &row] {
        if (!isTyping())
            return;
        row["DEPOTID"] = qryMaster["DEPOTID"];
        row["TRANSDATE"] = ServerDate();
    };
    checkRequired(row);
    stored(tmpStockDevir).BeforePost += [this](DataSet& written) { completeOpeningRow(written); };
}

void TfrmStokKart::dropEmptyOpeningRows() {
    for (int row = tmpStockDevir.rowCount() - 1; row >= 0; --row) {
        tmpStockDevir.moveTo(row);
        if (tmpStockDevir["QENTRY"].AsFloat() <= 0)
            tmpStockDevir.Delete();
    }
}

void TfrmStokKart::completeOpeningRow(DataSet& row) {
    row["STOCKID"] = row["ROOTID"] = stockId();
    row["ROOT"] = formcode::StockCard;
    row["TRANSTYPE"] = OpeningMovement;
    row["UNITID"] = qryMaster["UNITID"];
    row["CURRPRICE"] = row["PRICE"];
    row["TOTAL"] = row["CURRTOTAL"] = SimpleRoundTo(row["QENTRY"].AsFloat() * row["PRICE"].AsFloat());
    row["CURREXC"] = 1;
    row["CURRCODE"] = session().SystemDoviz;
    if (row["TRANSDATE"].IsNull())
        row["TRANSDATE"] = ServerDate();
    TableMaxValue(row, "STOCKTRANS", "ITEMNO;COMPANYID;CPERIODID;TRANSDATE;STOCKID");
    if (qryMaster["FOLLOWLOT"].AsBoolean() && row["STOCKLOTSID"].AsInteger() == 0)
        row["STOCKLOTSID"] = createLot(stockId(), row["LOTNO"].AsString().trimmed());
}

} // namespace kavrel
