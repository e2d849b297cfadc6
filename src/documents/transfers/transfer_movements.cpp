#include "documents/transfers/transfer_movements.h"

#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "posting/engine/movement_rows.h"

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

} // namespace kavrel
