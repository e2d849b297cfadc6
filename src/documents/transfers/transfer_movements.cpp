#include "documents/transfers/transfer_movements.h"

#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/posting_engine.h"

namespace kavrel {
namespace {

constexpr int TransferKind = 304, TransferMovement = 3539;
constexpr int EntryLot = 1, ExitLot = 2;

enum class Side { Entry, Exit };

struct LotRow {
    int lotId;
    Value quantity, quantity2, quantity3;
};

std::vector<LotRow> lotsOfLine(const DataSet& lots, int itemNo, Side side, TransferLots how) {
    std::vector<LotRow> found;
    const Field &line = lots["ROOTRECEIPTITEMNO"], &entryExit = lots["ENTRYEXIT"];
    for (DataRow row : lots.rows()) {
        if (row[line].AsInteger() != itemNo)
            continue;
        const int rowSide = row[entryExit].AsInteger();
        if (how.entriesOfTheirOwn && rowSide == (side == Side::Entry ? ExitLot : EntryLot))
            continue;
        found.push_back({row["STOCKLOTSID"].AsInteger(), row["QUANTITY"].value(), row["QUANTITY2"].value(),
                         row["QUANTITY3"].value()});
    }
    return found;
}

/// The part that every row of a line has, whatever its side and lot.
void beginRow(MovementRows& rows, const DataSet& header, DataRow line) {
    rows.Append();
    for (const Field* field : line.dataSet().Fields())
        if (Field* same = rows.FindField(field->FieldName()); same && field->FieldKind != fkCalculated)
            *same = line[*field].value();
    for (const char* name :
         {"RECEIPTTYPE", "TRANSDATE", "ACTID", "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"})
        if (const Field* field = header.FindField(name))
            rows[name] = field->value();
    rows["ROOT"] = TransferKind;
    rows["ROOTID"] = header["RECEIPTID"].value();
    rows["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
    rows["ROOTRECEIPTITEMNO"] = line["ITEMNO"].value();
    rows["ITEMNO"] = Value();
    rows["COMPANYID"] = session().CompanyId;
    rows["CPERIODID"] = session().CPeriodId;
    rows["TRANSTYPE"] = TransferMovement;
    rows["STOCKLOTSID"] = Value();
    if (line.dataSet().has("ORDERSID") && line["ORDERSID"].AsInteger() > 0)
        rows["DESCRIPTION"] = line["DESCRIPTION"].AsString() + " - Sip. Fiş Ref. : " + line["ORDERSID"].AsString() +
                              "-" + line["ORDERSITEMNO"].AsString();
}

void appendSide(MovementRows& rows, const DataSet& header, DataRow line, const DataSet& lots, Side side,
                TransferLots how, int (*accountOfLot)(int)) {
    const char* quantity = side == Side::Entry ? "QENTRY" : "QEXIT";
    const char* other = side == Side::Entry ? "QEXIT" : "QENTRY";
    const Value depot = line[side == Side::Entry ? "DEPOTIDENTRY" : "DEPOTIDEXIT"].value();
    const std::vector<LotRow> ofLine = lotsOfLine(lots, line["ITEMNO"].AsInteger(), side, how);
    if (ofLine.empty()) {
        beginRow(rows, header, line);
        rows[quantity] = line["QUANTITY"].value();
        rows[other] = 0;
        rows["DEPOTID"] = depot;
        rows.Post();
        return;
    }
    for (const LotRow& lot : ofLine) {
        beginRow(rows, header, line);
        rows[quantity] = lot.quantity;
        rows[other] = 0;
        rows["QUANTITY2"] = lot.quantity2;
        rows["QUANTITY3"] = lot.quantity3;
        rows["STOCKLOTSID"] = lot.lotId;
        rows["DEPOTID"] = depot;
        if (accountOfLot && lot.lotId > 0) {
            const bool toHeader = side == Side::Entry && how.toHeaderAccount && header["ACTID"].AsInteger() > 0;
            rows["ACTID"] = toHeader ? header["ACTID"].AsInteger() : accountOfLot(lot.lotId);
        }
        rows.Post();
    }
}

} // namespace

void appendTransferMovements(MovementRows& rows, const DataSet& header, const DataSet& lines, const DataSet& lots,
                             bool entriesToo, TransferLots how, int (*accountOfLot)(int)) {
    for (DataRow line : lines.rows()) {
        if (line["STOCKID"].AsInteger() < 1)
            continue;
        if (entriesToo)
            appendSide(rows, header, line, lots, Side::Entry, how, accountOfLot);
        appendSide(rows, header, line, lots, Side::Exit, how, accountOfLot);
    }
}

void postTransfer(const TRootRecord& slip, bool entriesToo, TransferLots how, int (*accountOfLot)(int)) {
    const DataSet& header = *slip.TableMaster;
    const int id = header["RECEIPTID"].AsInteger();
    MovementRows rows("STOCK");
    const TupQuery lots("SELECT * FROM STOCKLOTSTRANS WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = 304 AND "
                        "ROOTID = :ID",
                        session().CompanyId, session().CPeriodId, id);
    appendTransferMovements(rows, header, *slip.TableDetail, lots, entriesToo, how, accountOfLot);
    if (how.toHeaderAccount && header["ACTID"].AsInteger() > 0)
        db().execute("UPDATE STOCKLOTS SET ACTID = :ACT WHERE COMPANYID = :CI AND STOCKLOTSID IN (SELECT STOCKLOTSID "
                     "FROM STOCKLOTSTRANS WHERE COMPANYID = :CI AND ROOT = 304 AND ROOTID = :ID AND ENTRYEXIT = 1)",
                     header["ACTID"].value(), session().CompanyId, id);
    StockEntegreUygula(slip, rows);
}

namespace {

constexpr int StockToStock = 305;
enum StockToStockSide { StockEntered = 3549, StockLeft = 3550 };

} // namespace

std::vector<Record> lotsOfLineAsWritten(const DataSet& lots, int itemNo, int side, const Value& date,
                                        const Value& entryDepot) {
    std::vector<Record> written;
    for (int row = 0; row < lots.rowCount(); ++row) {
        if (lots.valueAt(row, lots["ROOTRECEIPTITEMNO"]).toInt() != itemNo ||
            lots.valueAt(row, lots["ENTRYEXIT"]).toInt() != side)
            continue;
        Record lot;
        for (const Field* field : lots.Fields())
            if (field->FieldKind == fkData)
                lot.set(field->FieldName().toUpper(), lots.valueAt(row, *field));
        for (const char* stamp : {"INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"})
            lot.remove(stamp);
        lot.set("TRANSDATE", date);
        if (side == EntryLot) {
            lot.remove("STOCKLOTSID");
            if (!entryDepot.isNull())
                lot.set("DEPOTID", entryDepot);
        }
        written.push_back(std::move(lot));
    }
    return written;
}

void postStockToStock(const TRootRecord& slip) {
    const DataSet &header = *slip.TableMaster, &lines = *slip.TableDetail;
    const int id = header["RECEIPTID"].AsInteger();
    const TupQuery lots("SELECT * FROM STOCKLOTSTRANS WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = 305 AND "
                        "ROOTID = :ID",
                        session().CompanyId, session().CPeriodId, id);
    MovementRows rows("STOCK");
    for (DataRow line : lines.rows()) {
        const int side = line["TRANSTYPE"].AsInteger();
        if (line["STOCKID"].AsInteger() < 1 || (side != StockEntered && side != StockLeft))
            continue;
        const auto append = [&](const Value& quantity, const Value& depot, const Value& lot) {
            rows.Append();
            for (const Field* field : lines.Fields())
                if (Field* same = rows.FindField(field->FieldName()); same && field->FieldKind != fkCalculated)
                    *same = line[*field].value();
            for (const char* name : {"ROOTRECEIPTITEMNO", "ITEMNO"})
                rows[name] = Value();
            rows["ROOT"] = StockToStock;
            rows["ROOTID"] = id;
            rows["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
            rows["TRANSDATE"] = rows["CURRDATE"] = header["TRANSDATE"].value();
            rows["ACTID"] = header["ACTID"].value();
            rows["RECEIPTTYPE"] = header["RECEIPTTYPE"].value();
            rows[side == StockEntered ? "QENTRY" : "QEXIT"] = quantity;
            rows[side == StockEntered ? "QEXIT" : "QENTRY"] = 0;
            rows["DEPOTID"] = depot;
            rows["STOCKLOTSID"] = lot;
            rows.Post();
        };
        bool byLot = false;
        for (DataRow lot : lots.rows()) {
            if (lot["ROOTRECEIPTITEMNO"].AsInteger() != line["ITEMNO"].AsInteger())
                continue;
            byLot = true;
            const Value depot =
                side == StockLeft && lot["DEPOTID"].AsInteger() > 0 ? lot["DEPOTID"].value() : line["DEPOTID"].value();
            append(lot["QUANTITY"].value(), depot, lot["STOCKLOTSID"].value());
        }
        if (!byLot)
            append(line["QUANTITY"].value(), line["DEPOTID"].value(), Value());
    }
    StockEntegreUygula(slip, rows);
}

} // namespace kavrel
