#include "documents/barcodes/barcode_lines.h"

#include "core/barcodes/weighed_barcodes.h"
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/barcodes/code_lookup.h"
#include "documents/slips/money_slip.h"
#include "documents/slips/record_fields.h"
#include "forms/base/form_rules.h"
#include "forms/slips/slip_ports.h"
#include "stock/library/stock_facts.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

enum LotSide { LotEntry = 1, LotExit = 2 };

bool screenHas(const DataSet& lines, FormRule rule) { return lines.Owner() && hasRule(lines.Owner()->Tag, rule); }

QString quantityFieldOf(const DataSet& lines) {
    return screenHas(lines, FormRule::ScansIntoCountedQuantity) ? "QUANTITYCOUNT" : "QUANTITY";
}

[[noreturn]] void refuseUnknownCode(DataSet& lines) {
    if (lines.editing())
        assignIfPresent(lines, "BARCODE", "");
    MessageAbort("Stok Bulunamadı");
}

/// True, after telling the user, when it is.
bool isLotBlocked(int lotId) {
    const TupQuery block("SELECT TOP 1 STOCKLOTSBLOCKID, DESCRIPTION FROM STOCKLOTSBLOCK WHERE" + CompanyCond() +
                             " AND STOCKLOTSID = :LOT AND STATUS = 2",
                         lotId);
    if (!block.IsEmpty())
        MsgUyar(QString("Seçtiğiniz Lot%1 ref nolu Blokaj Fişi ile\r\"%2\" nedeniyle Bloke edilmiştir")
                    .arg(block["STOCKLOTSBLOCKID"].AsString(), block["DESCRIPTION"].AsString()));
    return !block.IsEmpty();
}

/// Nothing when the lot has never moved in that warehouse. Material requests (315) move nothing.
std::optional<Quantities> lotBalance(const ResolvedCode& lot, int depotId) {
    const TupQuery balance(R"(
        SELECT SUM(CASE WHEN QENTRY > 0 THEN QENTRY ELSE -QEXIT END) AS BASE,
               SUM(CASE WHEN QENTRY > 0 THEN QUANTITY2 ELSE -QUANTITY2 END) AS SECONDUNIT,
               SUM(CASE WHEN QENTRY > 0 THEN QUANTITY3 ELSE -QUANTITY3 END) AS THIRDUNIT
        FROM STOCKTRANS WHERE STOCKID = :STOCKID AND STOCKLOTSID = :LOT AND DEPOTID = :DEPOT AND ROOT <> 315 AND)" +
                               CompanyPeriodCond(),
                           lot.stockId, lot.lotId, depotId);
    if (balance["BASE"].IsNull())
        return {};
    return Quantities{balance["BASE"].AsFloat(), balance["SECONDUNIT"].AsFloat(), balance["THIRDUNIT"].AsFloat()};
}

int firstWarehouseOf(int lotId) {
    return db()
        .scalar("SELECT TOP 1 DEPOTID FROM STOCKLOTSTRANS WHERE" + CompanyCond() +
                    " AND STOCKLOTSID = :LOT ORDER BY TRANSDATE, ROOTID",
                lotId)
        .toInt();
}

/// Puts one resolved code on the lines.
class Scan {
public:
    Scan(DataSet& lines, const BarcodeEntry& entry, const ResolvedCode& found)
        : lines(lines), entry(entry), found(found) {}

    void run() {
        if (found.serialId != 0)
            acceptSerial();
        if (found.lotId != 0 && !acceptLot())
            return;
        added.base /= divisor();
        settlePendingLine();
        if (!(findLine() ? editLine() : appendLine()))
            return;

        assignIfPresent(lines, "GRADEID", found.gradeId);
        takeWeight();
        storeQuantity();
        if (found.lotId != 0 && added.base > 0)
            placeLot();
        storeOtherQuantities();
        if (earlier.base > 0)
            raiseLotRow();
        post();
    }

private:
    Value lineValue(const QString& name) const { return FieldValueOrDefault(lines, name, Null); }

    /// A lot that is scanned on the slip itself gets a line of its own.
    bool takesWholeLot() const { return found.lotId != 0 && !entry.fromWindow; }

    void acceptSerial() {
        if (const DataSet* serials = slip ? slip->serialRows() : nullptr;
            serials && serials->findRow("STOCKSERIESID", {found.serialId}) >= 0) {
            lines.Cancel();
            MessageAbort("Seri eklenmiş");
        }
    }

    bool acceptLot() {
        if (isLotBlocked(found.lotId))
            return false;
        if (!lotRows)
            refuseUnknownCode(lines);
        const int wanted = lineValue(lines.has("DEPOTIDEXIT") ? "DEPOTIDEXIT" : "DEPOTID").toInt();
        const std::optional<Quantities> balance = lotBalance(found, wanted);
        depotId = balance ? wanted : 0;
        onHand = balance.value_or(Quantities());
        if (takesWholeLot() && lines.has(quantityField)) {
            if (const double typed = lines[quantityField].AsFloat(); typed != 0 && typed != 1)
                added.base = typed;
            else
                added = onHand;
        }
        return true;
    }

    double divisor() const {
        const bool byPrefix = !takesWholeLot() && found.divisor <= 1 && MiktarliBarkodmu(found.code);
        const double value = byPrefix ? BarkodBolenDegeri(found.code) : found.divisor;
        return value != 0 ? value : 1;
    }

    /// The line that the code was typed into stays only when the code is a barcode of its stock.
    void settlePendingLine() {
        if (!lines.editing())
            return;
        if (found.isBarcode && session().pastingFromExcel && lineValue("ACTIONCODE").toString() == "STOCK")
            lines["STOCKID"] = found.stockId;
        if (found.isBarcode && lines["STOCKID"].AsInteger() == found.stockId)
            postLine();
        else
            lines.Cancel();
    }

    bool findLine() {
        for (int row = 0; !takesWholeLot() && !entry.newLine && row < lines.rowCount(); ++row) {
            if (lines.valueAt(row, lines["STOCKID"]).toInt() == found.stockId &&
                (!lines.has("BARCODE") ||
                 compareText(lines.valueAt(row, lines["BARCODE"]).toString(), found.code) == 0))
                return lines.GotoBookmark(lines.bookmarkAt(row));
        }
        return false;
    }

    bool editLine() {
        earlier = {lines[quantityField].AsFloat(), lineValue(quantityField + '2').toDouble()};
        if (found.lotId != 0 && onHand.base < earlier.base + added.base)
            MessageAbort("Lot Miktarı yetersiz!");
        lines.Edit();
        bulunanStokSeriNo = found.serialNo;
        return lines.editing();
    }

    bool appendLine() {
        if (takesWholeLot() && added.base <= 0) {
            MsgUyar("Lota ait bakiye olmadığından satır silindi!");
            return false;
        }
        lines.Append();
        bulunanStokSeriNo = found.serialNo;
        lines["STOCKID"] = found.stockId;
        assignIfPresent(lines, "BARCODE", found.code);
        if (screenHas(lines, FormRule::ScanFillsLineKeepingSide)) {
            const Value side = lines["TRANSTYPE"];
            tellForm("STOCKNO");
            lines["TRANSTYPE"] = side;
        } else if (isMoneySlip || screenHas(lines, FormRule::ScanFillsLine)) {
            tellForm("STOCKNO");
        }
        return lines.editing();
    }

    void tellForm(const QString& changedField) { form->TmpDetailSatirAlanDegisti(lines[changedField]); }

    void takeWeight() {
        if (entry.weight <= 0 || !lines.has("QTYSELECT"))
            return;
        if (const QString unit = lines["QTYSELECT"].AsString(); unit.isEmpty())
            added.base = entry.weight;
        else if (unit == "2")
            added.second = entry.weight;
    }

    /// A line whose quantity the form's checks refuse counts one piece, rather than none.
    void storeQuantity() {
        Field& quantity = lines[quantityField];
        for (const double more : {added.base, added.base, 1.0}) {
            try {
                quantity = earlier.base + more;
                return;
            } catch (const std::exception&) {
                if (!lines.editing())
                    throw;
                if (quantity.AsFloat() != 0)
                    return;
            }
        }
    }

    void placeLot() {
        if (depotId < 1)
            depotId = firstWarehouseOf(found.lotId);
        if (depotId > 0) {
            assignIfPresent(lines, "DEPOTID", depotId);
            assignIfPresent(lines, "DEPOTIDEXIT", depotId);
        }
        if (earlier.base != 0)
            return;
        using namespace kind;
        const int root = formCodeOf(lines);
        const bool leaves = among(
            root, {SalesInvoice, SalesDispatch, PurchaseReturn, PurchaseReturnDispatch, StockExit, StockTransfer});
        DataSet& row = *lotRows;
        row.Append();
        KarsilikliAlanYaz(GetLotBilgi(found.lotId), row);
        row["ENTRYEXIT"] = leaves ? LotExit : LotEntry;
        row["STOCKID"] = found.stockId;
        row["DEPOTID"] = depotId;
        row["QUANTITY"] = added.base;
        row["QUANTITY2"] = added.second;
        row["QUANTITY3"] = added.third;
        row["ROOT"] = root;
        row["ROOTRECEIPTITEMNO"] = lines["ITEMNO"];
        row.Post();
    }

    void storeOtherQuantities() {
        if (added.third != 0)
            assignIfPresent(lines, quantityField + '3', added.third);
        if (added.second != 0) {
            assignIfPresent(lines, quantityField + '2', earlier.second + added.second);
            assignIfPresent(lines, "NOTCONVERTUNIT", true);
        }
        if (!isMoneySlip)
            return;
        tellForm("QUANTITY");
        if (const QString priced = "QUANTITY" + lineValue("QTYSELECT").toString();
            priced != "QUANTITY" && lines.has(priced))
            tellForm(priced);
    }

    void raiseLotRow() {
        if (!lotRows || lotRows->IsEmpty())
            return;
        // On a receipt, the row of a scanned lot is an entry.
        const Value itemNo = lines["ITEMNO"];
        const auto locate = [&](LotSide side) {
            return lotRows->Locate("ROOTRECEIPTITEMNO;ENTRYEXIT", {itemNo, side});
        };
        if (!(found.lotId != 0 && locate(LotExit)) && !locate(LotEntry))
            return;
        lotRows->Edit();
        (*lotRows)["QUANTITY"] = earlier.base + added.base;
        (*lotRows)["QUANTITY2"] = earlier.second + added.second;
        lotRows->Post();
    }

    void post() {
        if (form)
            form->BarkodluGiris = earlier.base > 0;
        if (lines.editing())
            postLine();
    }

    /// So that the header is recalculated.
    void postLine() {
        std::optional<Override<bool>> recalculating;
        if (form)
            recalculating.emplace(form->OnBaslikHesapla, false);
        lines.Post();
    }

    DataSet& lines;
    const BarcodeEntry& entry;
    const ResolvedCode& found;
    TfrmupFisForm* const form = screenOf<TfrmupFisForm>(lines);
    SlipScreen* const slip = screenOf<SlipScreen>(lines);
    const bool isMoneySlip = screenOf<TfrmFISPARACLASS>(lines) != nullptr;
    DataSet* const lotRows = slip ? slip->lotRows() : nullptr;
    const QString quantityField = quantityFieldOf(lines);
    Quantities added{found.quantity.value_or(entry.quantity), entry.quantity2};
    Quantities earlier; ///< what the line had
    Quantities onHand;  ///< of the lot, in its warehouse
    int depotId = 0;
};

class SlipBarcodeResolver final : public BarcodeResolver {
    void fillLine(const QString& barcode, DataSet& line, double quantity2) override {
        FillLineFromBarcode(line, {.code = barcode, .quantity2 = quantity2});
    }
};

[[maybe_unused]] const auto& connected = barcodeResolver.connect<SlipBarcodeResolver>();

} // namespace

bool FillLineFromBarcode(DataSet& lines, const BarcodeEntry& entry) {
    bulunanStokSeriNo.clear();
    if (entry.code.isEmpty()) {
        lines.Edit();
        lines[quantityFieldOf(lines)] = entry.quantity;
        assignIfPresent(lines, quantityFieldOf(lines) + '2', entry.quantity2);
    }
    if (entry.code.trimmed().isEmpty())
        return false;
    const std::optional<ResolvedCode> found = resolveCode(entry.code);
    if (!found)
        refuseUnknownCode(lines);
    Scan(lines, entry, *found).run();
    return true;
}

} // namespace kavrel
