#include "documents/slips/slip_serials.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "documents/barcodes/barcode_lines.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"
#include "stock/serials/serial_dialogs.h"
#include "stock/serials/serial_numbers.h"

namespace kavrel {
namespace {

using enum StockSide;

constexpr int defaultWarrantyLength = 2;

/// A transfer's entry movements only mirror its exits.
const QString serialRows = R"(
    SELECT A.*, B.SERIESNO, B.DESCRIPTION1, B.DESCRIPTION2, B.DESCRIPTION3, B.DESCRIPTION4, B.STATUS
    FROM STOCKSERIESTRANS A
    JOIN STOCKSERIES B ON B.COMPANYID = A.COMPANYID AND B.STOCKID = A.STOCKID AND B.STOCKSERIESID = A.STOCKSERIESID
    WHERE A.ROOT IN (%1) AND A.ROOTID = :ID AND NOT (A.ROOT = 304 AND A.ENTRYEXIT = 1))";

QString serialsOfStock(const QString& condition) {
    return "SELECT * FROM STOCKSERIES WHERE " + CompanyCond() + " AND STOCKID = :STOCKID AND " + condition;
}

} // namespace

SlipSerials::SlipSerials(TfrmFISCLASS& form) : LineAttachments(form, form.tmpStockSeries, serialRows) {
    rows.with(serialRowFields());
    rows.AfterInsert += [this] { startRow(); };
    rows.BeforeDelete += [this] { refuseDeletingUsed(); };
}

void SlipSerials::load(bool keepsRows) { loadStored(keepsRows); }

// A row

void SlipSerials::startRow() {
    const QDateTime start = slip.qryMaster["TRANSDATE"].AsDateTime();
    if (slip.OnLoadTmp || !start.isValid())
        return;
    const int stockId = integerIn(slip.tmpDetail, "STOCKID");
    slip.GetStockBilgi(stockId);
    const int unit = slip.qryStock["WARRANTYTYPE"].AsInteger();
    const int length = slip.qryStock["WARRANTY"].AsInteger();
    rows["WARRANTYSTART"] = start;
    rows["WARRANTYEND"] =
        GarantiSureHesapla(start, unit ? unit : WarrantyYears, length ? length : defaultWarrantyLength);
    rows["ROOTRECEIPTITEMNO"] = itemNo();
    rows["STOCKID"] = stockId;
    rows["ENTRYEXIT"] = Entry;
    rows["STATUS"] = SerialInStock;
}

void SlipSerials::refuseDeletingUsed() const {
    if (slip.OnLoadTmp || slip.documentId() == 0 || !slip.kindHas(KindTrait::RefusesDeletingUsedSerials))
        return;
    const int elsewhere = db().scalar("SELECT COUNT(*) FROM STOCKSERIESTRANS WHERE " + CompanyPeriodCond() +
                                          " AND STOCKSERIESID = :SERIAL AND NOT (ROOT = :ROOT AND ROOTID = :ID)",
                                      rows["STOCKSERIESID"].AsInteger(), slip.Root.Root, slip.documentId())
                              .toInt();
    // Exits and returns pair up; one left over means that it is out.
    if (elsewhere % 2 == 1) {
        rows.Cancel();
        MessageAbort("Bu Seri Kullanılmış Silemezsiniz.");
    }
}

void SlipSerials::SeriKullanilmismi(int SiraNo) const {
    if (slip.documentId() > 0 &&
        TableHasRecord(
            "STOCKSERIESTRANS A JOIN STOCKSERIES B ON B.COMPANYID = A.COMPANYID AND B.STOCKSERIESID = A.STOCKSERIESID",
            AliasCompanyPeriodCond("A") + " AND A.ROOT = :ROOT AND A.ROOTID = :ID AND "
                                          ":ITEMNO IN (0, A.ROOTRECEIPTITEMNO) AND B.STATUS = :GONE",
            {slip.Root.Root, slip.documentId(), SiraNo, SerialGone}))
        MessageAbort("Kullanılan Seriler Var. Silemezsiniz");
}

// The dialogs

void SlipSerials::askForLine() {
    const bool issues = slip.kindHas(KindTrait::IssuesSerials);
    if (!issues && !slip.kindHas(KindTrait::EntersSerials))
        return;
    if (!bulunanStokSeriNo.isEmpty())
        takeScanned(std::exchange(bulunanStokSeriNo, {}));
    else if (issues)
        slip.StokSeriCikForm();
    else
        slip.StokSeriGirForm();
}

void SlipSerials::takeScanned(const QString& number) {
    TupQuery serial(serialsOfStock("SERIESNO = :NO AND STATUS = :STATUS"), slip.tmpDetail["STOCKID"], number,
                    SerialInStock);
    if (serial.IsEmpty())
        return;
    rows.Append();
    rows.copyRecordFrom(serial);
    rows["ROOTRECEIPTITEMNO"] = itemNo();
    rows["ENTRYEXIT"] = Exit;
    rows.Post();
}

void SlipSerials::askForEntries(bool fromMenu) {
    DataSet& line = slip.tmpDetail;
    if (isFromDispatch(itemNo())) {
        if (TupMemoryData shown(serialRowFields()); fromMenu) {
            loadFromDispatch(shown, Entry);
            enterSerials(slip,
                         {.line = line, .serials = shown, .Root = slip.Root.Root, .editable = false, .fromMenu = true});
        }
        return;
    }
    const auto entered = std::ssize(rowsOfLine(rows, itemNo(), Entry));
    if (fromMenu || entered == 0 || double(entered) != line["QUANTITY"].AsFloat())
        giveLineQuantity(enterSerials(slip, {.line = line,
                                             .serials = rows,
                                             .Root = slip.Root.Root,
                                             .editable = slip.qryMaster.editing(),
                                             .fromMenu = fromMenu}));
}

void SlipSerials::askForExits(bool fromMenu) {
    const bool ofDispatch = isFromDispatch(itemNo());
    if (ofDispatch && !fromMenu)
        return;
    TupMemoryData shown(serialRowFields());
    if (ofDispatch)
        loadFromDispatch(shown, Exit);
    chooseExitSerials(slip, {.line = slip.tmpDetail,
                             .serials = ofDispatch ? shown : rows,
                             .Tarih = slip.qryMaster["TRANSDATE"].AsDateTime(),
                             .Root = slip.Tag,
                             .RootId = slip.documentId(),
                             .ActId = integerIn(slip.qryMaster, "ACTID"),
                             .editable = slip.qryMaster.editing() && !ofDispatch,
                             .fromMenu = fromMenu});
    // Also after a cancel: no more may leave than have been named.
    if (!ofDispatch)
        giveLineQuantity(int(rowsOfLine(rows, itemNo(), Exit).size()));
}

void SlipSerials::giveLineQuantity(std::optional<int> count) {
    DataSet& line = slip.tmpDetail;
    if (!count || !slip.qryMaster.editing() || line["QUANTITY"].AsFloat() == *count)
        return;
    line.Edit();
    line["QUANTITY"] = *count;
    slip.TmpDetailSatirAlanDegisti(line["QUANTITY"]);
}

// Writing

std::vector<Record> SlipSerials::drafted(const Record& header, const std::vector<Record>& lines) const {
    std::vector<Record> serials;
    if (rows.IsEmpty())
        return serials; // no line has any
    const KeepPosition keep(rows);
    const bool enters = slip.kindHas(KindTrait::EntersSerials), issues = slip.kindHas(KindTrait::IssuesSerials);
    for (const Record& line : lines) {
        const int number = line["ITEMNO"].toInt();
        const auto movementsOf = [&](StockSide side) {
            for (const int row : rowsOfLine(rows, number, side)) {
                rows.moveTo(row);
                Record serial = Record::of(rows);
                // An entry stores its serial number by its number, which the save looks up or makes.
                if (side == Entry)
                    serial.remove("STOCKSERIESID");
                for (const char* stamp : {"INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"})
                    serial.remove(stamp); // the save's
                serial.set("STOCKID", line["STOCKID"])
                    .set("DEPOTID", line["DEPOTID"])
                    .set("ACTID", header.has("ACTID") ? header["ACTID"] : serial["ACTID"])
                    .set("TRANSDATE", header["TRANSDATE"])
                    .set("ENTRYEXIT", static_cast<int>(side));
                serials.push_back(std::move(serial));
            }
        };
        if (enters)
            movementsOf(Entry);
        if (issues && line["QUANTITY"].toDouble() > 0)
            movementsOf(Exit);
    }
    return serials;
}

} // namespace kavrel
