// "Sevk İşlemleri": a sales invoice, dispatch or stock exit takes the lines of open production deliveries of its
// account, with the lots and serial numbers that were packed, each line tied to the delivery line that it ships.
#include "documents/pickers/delivery_take_over.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/lookups/quick_search.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/pickers/line_card.h"
#include "documents/pickers/order_match.h"
#include "forms/selections/tick_list_form.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"

#include <QScopeGuard>

#include <cmath>

namespace kavrel {
namespace {

constexpr int DeliveryPickerCode = 900039;

/// What was packed of a delivery line's stock and grade, per lot or per serial number.
const QString packedOfLine = R"(
    SELECT %1, SUM(B.QUANTITY) QUANTITY
    FROM PDELIVERYPACK P
    JOIN PDELIVERYITEM D ON D.COMPANYID = P.COMPANYID AND D.CPERIODID = P.CPERIODID AND D.PDELIVERYID = P.PDELIVERYID
    JOIN VE_PPACKAGEITEM B ON B.COMPANYID = P.COMPANYID AND B.PPACKAGEID = P.PPACKAGEID AND B.STOCKID = D.STOCKID
        AND ISNULL(B.GRADEID, 0) = ISNULL(D.GRADEID, 0)
    WHERE P.COMPANYID = :CI AND P.CPERIODID = :PI AND P.PDELIVERYID = :ID AND D.STOCKID = :STOCK
      AND ISNULL(D.GRADEID, 0) = :GRADE %2
    GROUP BY %1)";

/// The end of a warranty that starts on a date: days, months or years by the stock's warranty type, else two years.
QDateTime warrantyEnd(const QDateTime& start, int type, int length) {
    switch (type) {
    case 1300:
        return start.addSecs(qint64(length) * 24 * 3600);
    case 1301:
        return start.addMonths(length);
    case 1302:
        return start.addMonths(length * 12);
    default:
        return start.addMonths(24);
    }
}

class DeliveryTakeOver {
public:
    explicit DeliveryTakeOver(TfrmFISPARAMIKTARCLASS& document) : document(document) {}

    void run() {
        const Owned<> form = makeFormWithCode("TfrmPSevkSecim", DeliveryPickerCode, &document);
        auto& picker = dynamic_cast<TfrmUpSecimClass&>(*form);
        picker.tmpTrans = &document.tmpPDeliveryTrans;
        picker.DosyaHazirla(document.accountId(), 0, document.qryMaster["TRANSDATE"].AsDateTime());
        if (picker.ShowModal() != mrOk)
            return;
        bool stopped = false;
        {
            const Override taking(document.OnIslemSecim, true);
            const Override notYet(document.OnBaslikHesapla, true);
            document.tmpDetail.DisableControls();
            const auto closing = qScopeGuard([&] { document.tmpDetail.EnableControls(); });
            dropEarlierTakeOver();
            for (DataRow delivery : picker.tmpSecilen.rows()) {
                if (!takeDelivery(delivery["RECEIPTID"].AsInteger(), delivery["DEPOTIDEXIT"].AsInteger())) {
                    stopped = true;
                    break;
                }
                lastLineQuantityChanged();
            }
        }
        document.BaslikHesapla();
        if (document.DBGDetail.usable())
            document.DBGDetail.SetFocus();
        if (!warnings.isEmpty())
            MsgUyar(warnings, mtWarning);
        if (!stopped && IsErpTypeIn("DBE") && !isSwitchOn("YESNO_SIPARISESLEKAPAT"))
            matchOrderLinks(document);
    }

private:
    /// The line that a delivery touched last has its quantity changed, as if it had been typed.
    void lastLineQuantityChanged() {
        DataSet& lines = document.tmpDetail;
        if (lines.IsEmpty())
            return;
        const bool negative = lines["QUANTITY"].AsFloat() < 0;
        if (negative)
            lines.Edit();
        document.tmpDetailQUANTITYChange();
        if (negative)
            lines.Post();
    }

    /// A repeated take-over replaces the lines of the one before.
    void dropEarlierTakeOver() {
        DataSet& links = document.tmpPDeliveryTrans;
        DataSet& lines = document.tmpDetail;
        for (int row = links.rowCount() - 1; row >= 0; --row) {
            links.moveTo(row);
            if (lines.Locate("ITEMNO", links["ROOTRECEIPTITEMNO"].value())) {
                dropLotsAndSerialsOf(lines["ITEMNO"].AsInteger());
                lines.Delete();
            }
            links.Delete();
        }
    }

    void dropLotsAndSerialsOf(int itemNo) {
        for (TupMemoryData* rows : {&document.tmpStockLots, &document.tmpStockSeries})
            for (int row = rows->rowCount() - 1; row >= 0; --row)
                if (rows->valueAt(row, (*rows)["ROOTRECEIPTITEMNO"]).toInt() == itemNo) {
                    rows->moveTo(row);
                    rows->Delete();
                }
    }

    /// False when a lot's shortfall stops the take-over.
    bool takeDelivery(int deliveryId, int exitDepot) {
        TupQuery planLines("SELECT * FROM PDELIVERYITEM WHERE " + CompanyPeriodCond() +
                               " AND PDELIVERYID = :QRI ORDER BY ITEMNO",
                           deliveryId);
        DataSet& lines = document.tmpDetail;
        for (DataSet& planLine : planLines) {
            if (lines.editing())
                lines.Cancel();
            const int itemNo = mergeOrAdd(planLine, exitDepot);
            document.tmpPDeliveryTrans.append({{"RECEIPTID", deliveryId},
                                               {"ITEMNO", planLine["ITEMNO"].value()},
                                               {"QUANTITY", planLine["QUANTITY"].value()},
                                               {"ROOT", document.Root.Root},
                                               {"ROOTID", document.documentId()},
                                               {"ROOTRECEIPTITEMNO", itemNo}});
            lines.Locate("ITEMNO", itemNo);
            if (!takeLots(deliveryId, planLine)) {
                dropLineAsTheUserWould();
                return false;
            }
            takeSerials(deliveryId, planLine);
        }
        return true;
    }

    /// The line that a lot's shortfall stopped goes as a deleted one does, with its links, lots and serial numbers,
    /// so that no delivery is marked as shipped by a line that is not there. The user may still keep it.
    void dropLineAsTheUserWould() {
        const Override byUser(document.OnIslemSecim, false);
        try {
            document.tmpDetail.Delete();
        } catch (const Abort&) {
        }
    }

    int mergeOrAdd(DataSet& planLine, int exitDepot) {
        DataSet& lines = document.tmpDetail;
        if (document.DefMergeSameStockDel &&
            lines.Locate("STOCKID;GRADEID", {planLine["STOCKID"].value(), planLine["GRADEID"].value()})) {
            lines.Edit();
            for (const char* quantity : {"QUANTITY", "QUANTITY2", "QUANTITY3"})
                lines[quantity] = lines[quantity].AsFloat() + planLine[quantity].AsFloat();
            lines["TOTAL"] = lines["PRICE"].AsFloat() * lines["QUANTITY"].AsFloat();
            takeOverLineCard(lines, planLine);
            lines.Post();
            return lines["ITEMNO"].AsInteger();
        }
        lines.Append();
        const Value itemNo = lines["ITEMNO"].value();
        for (const Field* field : planLine.Fields())
            if (Field* same = lines.FindField(field->FieldName());
                same && same->FieldKind == fkData && !same->ReadOnly && field->FieldName() != "ITEMNO")
                *same = field->value();
        // A delivery carries no price: its line is priced as if its stock had been typed.
        if (lines["PRICE"].AsFloat() == 0 && lines["STOCKID"].AsInteger() > 0 &&
            std::llround(lines["TOTAL"].AsFloat()) == 0) {
            const Override typed(document.OnIslemSecim, false);
            document.TmpDetailSatirAlanDegisti(lines["STOCKNO"]);
        }
        if (planLine.has("DESCRIPTION") && lines.has("DESCRIPTION"))
            lines["DESCRIPTION"] = planLine["DESCRIPTION"].value();
        lines["ITEMNO"] = itemNo;
        if (exitDepot > 0)
            lines["DEPOTID"] = exitDepot;
        takeOverLineCard(lines, planLine);
        lines.Post();
        return itemNo.toInt();
    }

    bool takeLots(int deliveryId, const DataSet& planLine) {
        DataSet& line = document.tmpDetail;
        const TupQuery packed(QString(packedOfLine).arg("B.STOCKLOTSID, B.LOTNO, B.OPPLOTNO", QString()),
                              planLine["COMPANYID"].value(), planLine["CPERIODID"].value(), deliveryId,
                              planLine["STOCKID"].value(), planLine["GRADEID"].AsInteger());
        for (DataRow lot : packed.rows()) {
            if (lot["STOCKLOTSID"].AsInteger() == 0)
                continue;
            const double balance =
                db().scalar("SELECT ISNULL(SUM(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0)), 0) FROM STOCKTRANS WHERE "
                            "COMPANYID = :CI AND STOCKID = :STOCK AND ISNULL(GRADEID, 0) = :GRADE AND STOCKLOTSID = "
                            ":LOT AND DEPOTID = :DEPOT",
                            session().CompanyId, line["STOCKID"].value(), line["GRADEID"].AsInteger(),
                            lot["STOCKLOTSID"].value(), line["DEPOTID"].value())
                    .toDouble();
            const double excess = lot["QUANTITY"].AsFloat() - balance;
            if (excess > 0.0001) {
                warnings +=
                    QString("%1 Nolu Stoğun %2 Nolu Lotu %3 Birim - Bakiye'ye düşüyor.\r")
                        .arg(line["STOCKNO"].AsString(), lot["LOTNO"].AsString(), formatNumber(excess, "###,###.####"));
                if (GetSysParam("STOKMIKTARKONTROL_SMK") == "921")
                    return false;
            }
            DataSet& lots = document.tmpStockLots;
            if (lots.Locate("ROOTRECEIPTITEMNO;STOCKLOTSID", {line["ITEMNO"].value(), lot["STOCKLOTSID"].value()})) {
                lots.Edit();
                lots["QUANTITY"] = lots["QUANTITY"].AsFloat() + lot["QUANTITY"].AsFloat();
                lots.Post();
                continue;
            }
            lots.append({{"STOCKLOTSID", lot["STOCKLOTSID"].value()},
                         {"LOTNO", lot["LOTNO"].value()},
                         {"OPPLOTNO", lot["OPPLOTNO"].value()},
                         {"ROOTRECEIPTITEMNO", line["ITEMNO"].value()},
                         {"ROOT", document.Root.Root},
                         {"ROOTID", document.documentId()},
                         {"STOCKID", line["STOCKID"].value()},
                         {"GRADEID", line["GRADEID"].value()},
                         {"ENTRYEXIT", 2},
                         {"DEPOTID", line["DEPOTID"].value()},
                         {"QUANTITY", lot["QUANTITY"].value()}});
        }
        return true;
    }

    void takeSerials(int deliveryId, const DataSet& planLine) {
        DataSet& line = document.tmpDetail;
        const TupQuery packed(
            QString(packedOfLine).arg("B.STOCKSERIESID, B.SERIESNO", "AND ISNULL(B.STOCKSERIESID, 0) > 0"),
            planLine["COMPANYID"].value(), planLine["CPERIODID"].value(), deliveryId, planLine["STOCKID"].value(),
            planLine["GRADEID"].AsInteger());
        if (packed.IsEmpty())
            return;
        const TupQuery warranty("SELECT WARRANTY, WARRANTYTYPE FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                                session().CompanyId, line["STOCKID"].value());
        const QDateTime start = document.qryMaster["TRANSDATE"].AsDateTime();
        for (DataRow serial : packed.rows())
            document.tmpStockSeries.append({{"STOCKSERIESID", serial["STOCKSERIESID"].value()},
                                            {"STOCKID", planLine["STOCKID"].value()},
                                            {"SERIESNO", serial["SERIESNO"].value()},
                                            {"WARRANTYSTART", start},
                                            {"WARRANTYEND", warrantyEnd(start, warranty["WARRANTYTYPE"].AsInteger(),
                                                                        warranty["WARRANTY"].AsInteger())},
                                            {"ACTID", document.qryMaster["CARDID"].value()},
                                            {"ENTRYEXIT", 2},
                                            {"ROOT", document.Root.Root},
                                            {"ROOTRECEIPTITEMNO", line["ITEMNO"].value()}});
    }

    TfrmFISPARAMIKTARCLASS& document;
    QString warnings;
};

} // namespace

void takeDeliveryLines(TfrmFISPARAMIKTARCLASS& document) { DeliveryTakeOver(document).run(); }

} // namespace kavrel
