#include "documents/slips/slip_lots.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/id_parameter.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_tables.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"
#include "platform/data/change_log.h"
#include "stock/library/stock_facts.h"
#include "stock/lots/entry_lots.h"
#include "stock/lots/lot_dialogs.h"
#include "stock/serials/serial_numbers.h"

namespace kavrel {
namespace {

using enum StockSide;

const QString lotRows = R"(
    SELECT A.*, A.QUANTITY QUANTITYENT, A.QUANTITY2 QUANTITY2ENT, A.QUANTITY3 QUANTITY3ENT, CAST(0 AS BIT) FASON,
           B.LOTNO, B.STOCKID, B.GRADEID, B.OPPLOTNO, B.BATCHNO, B.QUALITYDOCNO, B.OPPQUALITYDOCNO, B.WARRANTYSTART,
           B.WARRANTYEND, B.ENTRYDATE, B.ACTID, B.DESCRIPTION, B.LASTUSEDATE, B.LOTBLOCKED, B.ROOTPORDERSID,
           B.PROJECTID, B.MANUFACTUREDATE
    FROM STOCKLOTSTRANS A JOIN STOCKLOTS B ON B.COMPANYID = A.COMPANYID AND B.STOCKLOTSID = A.STOCKLOTSID
    WHERE A.ROOT IN (%1) AND A.ROOTID = :ID)";

QString lotNumberOfLine(const DataSet& header, int itemNo) {
    return header["RECEIPTNO"].AsString() + "-" + QString::number(itemNo);
}

double quantityOf(const DataSet& line) { return line["QUANTITY"].AsFloat(); }

/// A movement is stamped by the save with the user and the time of the save, as the screen's save stamps it.
Record withoutStamps(Record row) {
    for (const char* stamp : {"INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"})
        row.remove(stamp);
    return row;
}

} // namespace

SlipLots::SlipLots(TfrmFISCLASS& form) : LineAttachments(form, form.tmpStockLots, lotRows) {
    rows.with(lotRowFields());
    rows.AfterInsert += [this] { startRow(); };
    rows.BeforePost += [this] { checkRow(); };
    rows["MANUFACTUREDATE"].OnChange += [this](Field& made) {
        if (!slip.OnLoadTmp && !made.IsNull())
            deriveLastUseDate(rows, rows["STOCKID"].AsInteger(), made.AsDateTime());
    };
    slip.qryStockLotsTrans.BatchUpdates = true;
    slip.qryStockLotsTrans.SQL = R"(
        SELECT * FROM STOCKLOTSTRANS
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ROOT = :QROOT AND ROOTID = :RECEIPTID)";
}

void SlipLots::load(bool keepsRows) { loadStored(keepsRows); }

Values SlipLots::storedParameters() const {
    return {session().CompanyId, session().CPeriodId, slip.Root.Root, slip.documentId()};
}

TupQuery& SlipLots::storedMovements() { return slip.qryStockLotsTrans.openWith(storedParameters()); }

// A row

void SlipLots::startRow() {
    if (slip.OnLoadTmp)
        return;
    // A document that only issues lots overwrites the number, and must not use one up.
    rows["LOTNO"] = slip.LotNoFisNoDan ? lotNumberOfLine(slip.qryMaster, itemNo())
                                       : KartNoDuzenle("STOCKLOTNO", {}, {}, slip.kindHas(KindTrait::EntersLots));
    rows["ROOTRECEIPTITEMNO"] = itemNo();
    rows["ENTRYEXIT"] = Entry;
    for (const char* key : {"STOCKID", "GRADEID"})
        rows[key] = integerIn(slip.tmpDetail, key);
}

void SlipLots::checkRow() {
    if (rows.State() == dsInsert)
        rows["FASON"] = false;
    if (slip.OnLoadTmp)
        return;
    if (slip.kindHas(KindTrait::EntryLotsTakeLineStock) && rows["ENTRYEXIT"].value() != Exit &&
        rows["ROOTRECEIPTITEMNO"].AsInteger() == itemNo()) {
        for (const char* key : {"STOCKID", "GRADEID"})
            rows[key] = integerIn(slip.tmpDetail, key);
    }
    if (KarsiLotKontrol() && (rows["LASTUSEDATE"].IsNull() || rows["MANUFACTUREDATE"].IsNull()) &&
        StokBilgi(rows["STOCKID"].AsInteger())["SHELFLIFE"].AsInteger() > 0) {
        MsgUyar("Üretim Tarihi ve Son Kullanma Tarihi Alanları Boş Geçilemez");
        if (!slip.OnIslemSecim)
            throw Abort();
    }
    rows["ROOT"] = slip.Root.Root;
    rows["ROOTID"] = slip.documentId();
    DNTableBeforePostEvent(rows);
}

void SlipLots::followLine(int row, std::initializer_list<const char*> quantities) {
    rows.moveTo(row);
    rows.Edit();
    for (const char* quantity : quantities)
        rows[quantity] = FieldValueOrDefault(slip.tmpDetail, quantity, 0);
    rows.Post();
}

void SlipLots::noteCopiedLine() { copiedItemNo = slip.InKayitYapistir && !slip.tmpDetail.IsEmpty() ? itemNo() : 0; }

void SlipLots::copyLotOfCopiedLine() {
    if (copiedItemNo == 0 || !rows.Locate("ROOTRECEIPTITEMNO", copiedItemNo))
        return;
    const Override copying(slip.OnLoadTmp, true);
    const Values lot = rows.snapshot();
    slip.DetayEskiMiktar = quantityOf(rows);
    rows.Append();
    rows.restore(lot);
    rows["ROOTRECEIPTITEMNO"] = itemNo();
    rows.Post();
}

// The dialogs

void SlipLots::askForEntries(bool fromMenu) {
    DataSet& line = slip.tmpDetail;
    if (!slip.PLotEnabled || slip.BarkodluGiris)
        return;
    if (isFromDispatch(itemNo())) {
        if (TupMemoryData shown(lotRowFields()); fromMenu) {
            loadFromDispatch(shown, Entry);
            enterLots(slip, {.line = line, .lots = shown, .editable = false});
        }
        return;
    }
    const bool editable = slip.qryMaster.editing();
    if (editable && slip.LotNoFisNoDan && slip.qryMaster["RECEIPTNO"].AsString().isEmpty())
        MessageAbort(QString("Lot No Fiş No dan alacak girmemişsiniz. \r %1 Alanına Değer Giriniz")
                         .arg(slip.qryMaster["RECEIPTNO"].DisplayLabel));
    if (slip.MasterKurChange || integerIn(line, "STOCKID") == 0)
        return;

    if (editable)
        line.Edit();
    const std::vector<int> entered = rowsOfLine(rows, itemNo(), Entry);
    if (editable && !entered.empty() && quantityOf(line) == slip.DetayEskiMiktar) {
        if (rows.valueAt(entered.front(), rows["QUANTITY"]).toDouble() == quantityOf(line))
            followLine(entered.front(), {"QUANTITY2", "QUANTITY3"});
        if (!fromMenu)
            return;
    }
    if (!enterLots(slip, {.line = line,
                          .lots = rows,
                          .editable = editable,
                          .LotNoFisNoDan = slip.LotNoFisNoDan,
                          .orderLinks = slip.orderLinks(),
                          .requestLinks = slip.requestLinks()})) {
        if (editable)
            throw Abort();
    } else if (editable) {
        slip.DetayEskiMiktar = quantityOf(line); // so that posting the line does not ask again
    }
}

bool SlipLots::askForExits(bool fromMenu) {
    DataSet& line = slip.tmpDetail;
    if (!slip.PLotEnabled || slip.documentType().priceDifference)
        return false;
    if (isFromDispatch(itemNo())) {
        if (TupMemoryData shown(lotRowFields()); fromMenu) {
            loadFromDispatch(shown, Exit);
            chooseExitLots(slip, {.line = line,
                                  .lots = shown,
                                  .Tarih = slip.qryMaster["TRANSDATE"].AsDateTime(),
                                  .SenderTag = slip.kindHas(KindTrait::InvoicesReturnDispatches)
                                                   ? kind::PurchaseReturnDispatch
                                                   : kind::SalesDispatch,
                                  .SenderActID = integerIn(slip.qryMaster, "ACTID"),
                                  .editable = false,
                                  .IrsaliyeToFatura = true,
                                  .orderLinks = slip.orderLinks()});
        }
        return true;
    }
    if (slip.MasterKurChange)
        return false;
    if ((!fromMenu && exitsAreSettled()) || chooseExits())
        return true;

    if (!slip.qryMaster.editing() || SameFloat(sumOfLine(rows, itemNo(), Exit), quantityOf(line)) ||
        (fromMenu && rowsOfLine(rows, itemNo(), Exit).empty()))
        return false;
    MsgUyar("Satır Miktarı Kadar Lot Çıkışı Yapmalısınız. ");
    if (slip.kindHas(KindTrait::ReservesLots))
        return false;
    line.Cancel();
    throw Abort();
}

/// Without asking: the line's lots still suit it, or it was scanned by the label of one of them.
bool SlipLots::exitsAreSettled() {
    const DataSet& line = slip.tmpDetail;
    const std::vector<int> exits = rowsOfLine(rows, itemNo(), Exit);
    if (exits.empty())
        return false;
    const bool sameGoods = std::ranges::all_of(QStringList{"STOCKID", "DEPOTID", "GRADEID"}, [&](const QString& key) {
        return rows.valueAt(exits.front(), rows[key]).toInt() == integerIn(line, key);
    });
    if (sameGoods && SameFloat(sumOfLine(rows, itemNo(), Exit), quantityOf(line))) {
        if (exits.size() == 1)
            followLine(exits.front(), {"QUANTITY2", "QUANTITY3"});
        return true;
    }
    const int scanned = FieldValueOrDefault(line, "BARCODE", "").toString().toInt();
    if (exits.size() > 1 || scanned == 0 || rows.valueAt(exits.front(), rows["STOCKLOTSID"]).toInt() != scanned)
        return false;
    followLine(exits.front(), {"QUANTITY", "QUANTITY2", "QUANTITY3"});
    return true;
}

bool SlipLots::chooseExits() {
    const DataSet& header = slip.qryMaster;
    if (header.editing())
        slip.tmpDetail.Edit();
    return chooseExitLots(slip, {.line = slip.tmpDetail,
                                 .lots = rows,
                                 .Tarih = header["TRANSDATE"].AsDateTime(),
                                 .SenderTag = slip.Tag,
                                 .SenderRootId = slip.documentId(),
                                 .SenderActID = integerIn(header, "ACTID"),
                                 .editable = header.editing(),
                                 .newDocument = header.State() == dsInsert,
                                 .FasonSevk = slip.CutingType,
                                 .FasonDepotId = slip.FasonDepotID,
                                 .orderLinks = slip.orderLinks()}) &&
           header.editing();
}

// Writing

namespace {

/// The lines' stocks that follow lots, and those that follow free serials, which a save of a document that issues them
/// asks at the same moment: one statement, so that the server starts one.
sql::Connection::Batch trackedStocksOf(const DataSet& lines) {
    return {"SELECT STOCKID, CASE WHEN FOLLOWLOT = 1 THEN 1 ELSE 0 END AS FOLLOWLOT, "
            "CASE WHEN FOLLOWSERIALFREE = 1 THEN 1 ELSE 0 END AS FOLLOWSERIALFREE FROM STOCK WHERE " +
                CompanyCond() + " AND (FOLLOWLOT = 1 OR FOLLOWSERIALFREE = 1) AND STOCKID IN " + idsFrom(":STOCKS"),
            {stockIdsOf(lines)}};
}

} // namespace

std::optional<sql::Connection::Batch> SlipLots::followingLotsReading() const {
    if (!slip.tmpDetail.has("STOCKID") || slip.tmpDetail.IsEmpty() || slip.documentType().priceDifference)
        return std::nullopt;
    return trackedStocksOf(slip.tmpDetail);
}

bool SlipLots::askFollowingStocksAhead() {
    stocksFollowingLots = std::pair<QString, std::set<int>>{};
    bool freeSerials = false;
    followingStocksOf(slip.tmpDetail, &freeSerials);
    askedAheadAt = db().statementCount();
    return freeSerials;
}

void SlipLots::askFollowingStocksOnce(bool readAhead) {
    // What was asked ahead holds while nothing else has gone to the server, as a reading ahead would.
    if (const qint64 asked = std::exchange(askedAheadAt, -1); asked >= 0 && asked == db().statementCount())
        return;
    stocksFollowingLots = std::pair<QString, std::set<int>>{};
    if (readAhead && followingLotsReading())
        followingStocksOf(slip.tmpDetail);
}

std::set<int> SlipLots::followingStocksOf(const DataSet& lines, bool* freeSerials) const {
    const auto [text, stocks] = trackedStocksOf(lines);
    const QString asking = stocks.front().toString();
    if (stocksFollowingLots && stocksFollowingLots->first == asking && !freeSerials)
        return stocksFollowingLots->second;
    std::set<int> following;
    TupQuery tracked;
    tracked.sql(text).openWith(stocks);
    for (DataSet& stock : tracked) {
        if (stock["FOLLOWLOT"].AsInteger() == 1)
            following.insert(stock["STOCKID"].AsInteger());
        if (freeSerials && stock["FOLLOWSERIALFREE"].AsInteger() == 1)
            *freeSerials = true;
    }
    if (stocksFollowingLots)
        *stocksFollowingLots = {asking, following};
    return following;
}

std::set<int> SlipLots::linesWeighingExits() const {
    std::set<int> weighed;
    const DataSet& lines = slip.tmpDetail;
    if (!lines.has("STOCKID") || lines.IsEmpty() || slip.documentType().priceDifference)
        return weighed;
    const bool issues = slip.kindHas(KindTrait::IssuesLots) || slip.kindHas(KindTrait::RequestsLots);
    const bool mayUseUp = slip.kindHas(KindTrait::MayUseUpOurLots) || slip.CutingType;
    const std::set<int> tracked = issues ? followingStocksOf(lines) : std::set<int>{};
    for (int row = 0; row < lines.rowCount(); ++row) {
        const int number = lines.valueAt(row, lines["ITEMNO"]).toInt();
        const bool needsLots =
            tracked.contains(lines.valueAt(row, lines["STOCKID"]).toInt()) && !isFromDispatch(number);
        if ((issues && needsLots) || ((issues || mayUseUp) && !rowsOfLine(rows, number, Exit).empty()))
            weighed.insert(number);
    }
    return weighed;
}

std::set<int> TfrmFISCLASS::linesWeighingExitLots() const { return lots_->linesWeighingExits(); }

std::vector<Record> SlipLots::drafted(const Record& header, const std::vector<Record>& lines) const {
    std::vector<Record> lots;
    if (!slip.tmpDetail.has("STOCKID") || slip.documentType().priceDifference)
        return lots;
    // Without lots on the screen no line has any.
    if (rows.IsEmpty())
        return lots;
    const KeepPosition keep(rows);
    const Value date = header["TRANSDATE"];
    const std::set<int> issuing = linesWeighingExits();
    for (const Record& line : lines) {
        const int number = line["ITEMNO"].toInt();
        if (slip.kindHas(KindTrait::EntersLots))
            for (const int row : rowsOfLine(rows, number, Entry)) {
                rows.moveTo(row);
                Record lot = withoutStamps(Record::of(rows));
                // The lot is stored by its number, as the entry describes it; its movement is in the line's warehouse.
                lot.remove("STOCKLOTSID");
                lot.set("DEPOTID", line["DEPOTID"]).set("TRANSDATE", date);
                lots.push_back(std::move(lot));
            }
        if (issuing.contains(number))
            for (const int row : rowsOfLine(rows, number, Exit)) {
                rows.moveTo(row);
                lots.push_back(withoutStamps(Record::of(rows)).set("TRANSDATE", date));
            }
    }
    return lots;
}

} // namespace kavrel
