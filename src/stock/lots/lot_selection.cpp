#include "stock/lots/lot_selection.h"

#include "core/data/field_copy.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "stock/library/quantities.h"
#include "stock/library/stock_facts.h"
#include "stock/lots/lot_list.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

/// The STOCKTYPE of which the oldest lot must go first, when the company asks for that.
constexpr int fifoStockType = 902;

constexpr auto lotIsBlocked = "Lot Blokajlı Seçemezsiniz.";

QString lineField(size_t unit) { return "LINEQUANTITY" + UnitSuffixes[unit]; }

/// The balance of a row, less what is reserved for others.
double freeQuantity(const DataSet& list, int row) {
    const auto quantity = [&](QAnyStringView name) { return valueIn(list, row, name).toDouble(); };
    return quantity("QREM") - quantity("QRESERVETOTAL") + quantity("QRESERVE");
}

bool canGive(const DataSet& list, int row) {
    return !valueIn(list, row, "LOTBLOCKED").toBool() && exceeds(freeQuantity(list, row), 0);
}

bool isChosen(const DataSet& list, int row) { return valueIn(list, row, "LINEQUANTITY").toDouble() > 0; }

void emptyRow(DataSet& list) {
    for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
        list[lineField(unit)] = 0;
    list["SELECT"] = false;
}

bool warn(const QString& message) {
    MsgUyar(message);
    return false;
}

} // namespace

LotSelection::LotSelection(TupMemoryData& list, const LotExitRequest& request, const DataSet* orderLinks)
    : list(list), request(request), orderLinks(orderLinks),
      enforcesFifo(isSwitchOn("YESNO_LOTNOFIFO") &&
                   StokBilgi(request.line["STOCKID"].AsInteger())["STOCKTYPE"].AsInteger() == fifoStockType) {
    list["SELECT"].OnChange += [this](Field& tick) {
        if (tick.editedByUser())
            tickChanged();
    };
    for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
        list[lineField(unit)].OnChange += [&list, unit](Field& quantity) {
            if (quantity.editedByUser())
                BirimCevrimleri3(list, "LINEQUANTITY", unit + 1);
        };
    list.BeforePost += [this] {
        if (!OnLotHazirla)
            checkRow();
    };
}

void LotSelection::StokLotHazirla(bool allDepots) {
    const Override preparing(OnLotHazirla, true);
    for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
        SenderQUANTITY[unit] = FieldValueOrDefault(request.line, "QUANTITY" + UnitSuffixes[unit], 0).toDouble();
    lineFollowsLots = false;
    fillLotList(list, request, orderLinks, allDepots);
    if (request.editable && request.lots.IsEmpty())
        spreadFromTheTop(true);
}

void LotSelection::spreadFromTheTop(bool ticking) {
    const Quiet quiet(list);
    std::optional<int> depot;
    for (list.First(); !list.Eof() && exceeds(wanted(), taken()); list.Next()) {
        const int rowDepot = list["DEPOTID"].AsInteger();
        if (!canGive(list, list.currentRow()) || depot.value_or(rowDepot) != rowDepot)
            continue;
        depot = rowDepot;
        list.Edit();
        fillRow();
        leaveReservedQuantities();
        if (ticking)
            list["SELECT"] = true;
        else
            BirimCevrimleri3(list, "LINEQUANTITY", 1);
        list.Post();
    }
    list.First();
}

/// Gives the row being edited as much of what the line still needs as its lot has.
void LotSelection::fillRow() {
    for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit) {
        Field& quantity = list[lineField(unit)];
        const double needed = SenderQUANTITY[unit] - (list.sum(lineField(unit)) - quantity.AsFloat());
        const double share = std::min(needed, list["QREM" + UnitSuffixes[unit]].AsFloat());
        quantity = exceeds(share, 0) ? withoutBinaryNoise(share) : 0;
    }
}

/// Takes from the row being edited no more than others have left unreserved, in the same measure in every unit.
void LotSelection::leaveReservedQuantities() {
    const double share = list["LINEQUANTITY"].AsFloat(), free = freeQuantity(list, list.currentRow());
    if (!exceeds(share, free))
        return;
    for (size_t unit = 1; unit < UnitSuffixes.size(); ++unit) {
        Field& quantity = list[lineField(unit)];
        quantity = withoutBinaryNoise(quantity.AsFloat() * free / share);
    }
    list["LINEQUANTITY"] = free;
}

void LotSelection::clearQuantities() {
    list.forEach([this] {
        list.Edit();
        for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
            list[lineField(unit)] = 0;
        list.Post();
    });
}

void LotSelection::allocateFifo() {
    list.CheckBrowseMode();
    const Override preparing(OnLotHazirla, true);
    list.setSort("ENTRYDATE");
    clearQuantities();
    spreadFromTheTop(false);
    list.forEach([this] {
        if (isChosen(list, list.currentRow()))
            return;
        list.Edit();
        emptyRow(list);
        list.Post();
    });
}

void LotSelection::takeAllOfRow() {
    if (list["LOTBLOCKED"].AsBoolean()) {
        MsgUyar(lotIsBlocked);
        return;
    }
    const double unlimited = std::numeric_limits<float>::max();
    const Override anyQuantity(SenderQUANTITY, {unlimited, unlimited, unlimited});
    list.Edit();
    fillRow();
    list["SELECT"] = true;
    list.Post();
}

void LotSelection::followLots() {
    for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
        SenderQUANTITY[unit] = withoutBinaryNoise(list.sum(lineField(unit)));
    lineFollowsLots = true;
}

void LotSelection::takeWholeBalance() {
    if (list.IsEmpty())
        return;
    takeAllOfRow();
    if (isChosen(list, list.currentRow()))
        followLots();
}

void LotSelection::takeLots(const std::vector<int>& lotIds) {
    list.CheckBrowseMode();
    if (std::ranges::none_of(lotIds, [this](int lot) { return list.findRow("STOCKLOTSID", {lot}) >= 0; }))
        return;
    clearQuantities();
    for (const int lot : lotIds) {
        if (list.Locate("STOCKLOTSID", lot))
            takeAllOfRow();
    }
    followLots();
}

void LotSelection::tickChanged() {
    const bool ticked = list["SELECT"].AsBoolean();
    if (ticked && list["LOTBLOCKED"].AsBoolean()) {
        MsgUyar(lotIsBlocked);
        emptyRow(list);
    } else {
        ticked ? fillRow() : emptyRow(list);
    }
    list.Post();
}

void LotSelection::checkRow() {
    if (!isChosen(list, list.currentRow()))
        return emptyRow(list);

    bool overdrawn = exceeds(list["LINEQUANTITY"].AsFloat(), freeQuantity(list, list.currentRow()));
    for (const size_t unit : {1, 2}) {
        const Field& quantity = list[lineField(unit)];
        const double limit = std::max(list["QREM" + UnitSuffixes[unit]].AsFloat(), quantity.OldValue().toDouble());
        overdrawn |= quantity.AsFloat() > 0 && exceeds(quantity.AsFloat(), limit);
    }
    if (overdrawn) {
        MsgUyar("Lot Bakiyesinden Fazla Çıkış Yapamazsınız");
        list.Cancel();
        throw Abort();
    }

    // Lowering a row is a step in the right direction, also while the lots still cover too much.
    const bool raised = list["LINEQUANTITY"].AsFloat() > list["LINEQUANTITY"].OldValue().toDouble();
    if (raised && exceeds(taken(), wanted())) {
        for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
            list[lineField(unit)] = list[lineField(unit)].OldValue();
        list["SELECT"] = list["SELECT"].OldValue();
    } else if (const QString objection = objectionToRow(); !objection.isEmpty()) {
        MsgUyar(objection);
        emptyRow(list);
    }
}

QString LotSelection::objectionToRow() const {
    const QDateTime entered = list["ENTRYDATE"].AsDateTime();
    bool twoDepots = false;
    for (int row = 0; row < list.rowCount(); ++row) {
        const bool sameDepot = valueIn(list, row, "DEPOTID") == list["DEPOTID"].value();
        if (isChosen(list, row))
            twoDepots |= !sameDepot;
        else if (enforcesFifo && sameDepot && canGive(list, row) &&
                 valueIn(list, row, "ENTRYDATE").toDateTime() < entered)
            return valueIn(list, row, "LOTNO").toString() + " Nolu Lot Daha Önce Girmiş Onu Seçiniz";
    }
    return twoDepots ? "Farklı İki Depodan Çıkış Yapamazsınız.Aynı Depoları Seçiniz" : QString();
}

bool LotSelection::editsOppositeLotNumbers() const {
    return request.FasonSevk && kind::among(request.SenderTag, {kind::PurchaseDispatch, kind::PurchaseOrder});
}

bool LotSelection::confirm() {
    list.CheckBrowseMode();
    if (!isAcceptable())
        return false;
    if (request.FasonSevk && request.SenderTag == kind::PurchaseOrder)
        storeOppositeLotNumbers();
    writeLine();
    writeExitRows();
    return true;
}

bool LotSelection::isAcceptable() {
    if (list.findRow("SELECT", {true}) < 0)
        return warn("Hiç Seçim Yapmadınız!");
    const bool needsOppositeNumbers = request.FasonSevk && request.SenderTag == kind::PurchaseOrder;
    const bool warnsOfExpiry = isSwitchOn("YESNO_STOCKLOTLASTUSEDATE");
    for (int row = 0; row < list.rowCount(); ++row) {
        const auto field = [&](QAnyStringView name) { return valueIn(list, row, name); };
        if (needsOppositeNumbers && field("OPPLOTNO").toString().trimmed().isEmpty())
            return warn(field("LOTNO").toString() + " Nolu Lotun Karşı Lot Nosunu Giriniz");
        if (!isChosen(list, row))
            continue;
        if (field("LOTBLOCKED").toBool())
            return warn("Seçili Blokajlı Lotlar var.Blokajı Kaldırın.");
        if (warnsOfExpiry && !field("LASTUSEDATE").isNull() && field("LASTUSEDATE").toDate() < ServerDate())
            warn(field("LOTNO").toString() + "Nolu Lotun Son Kullanım Tarihi Dolmuştur");
    }
    if (!SameFloat(taken(), wanted()))
        return warn(taken() > wanted() ? "Fazla Lot Çıkışı Yapıyorsunuz." : "Eksik Lot Çıkışı Yapıyorsunuz.");
    return true;
}

void LotSelection::storeOppositeLotNumbers() {
    inTransaction([this] {
        list.forEach([this] {
            db().execute(R"(
                UPDATE STOCKLOTS SET OPPLOTNO = :OPPLOTNO
                WHERE COMPANYID = :COMPANYID AND STOCKLOTSID = :STOCKLOTSID AND ISNULL(OPPLOTNO, '') <> :OPPLOTNO)",
                         list["OPPLOTNO"], session().CompanyId, list["STOCKLOTSID"]);
        });
    });
}

void LotSelection::writeLine() {
    DataSet& line = request.line;
    const auto set = [&line](const QString& name, const Value& value) {
        if (!line.has(name) || line[name].value() == value)
            return;
        if (!line.editing())
            line.Edit();
        line[name] = value;
    };
    if (lineFollowsLots) {
        for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
            set("QUANTITY" + UnitSuffixes[unit], SenderQUANTITY[unit]);
    }
    const bool receivesFromSubcontractor = request.FasonSevk && request.SenderTag == kind::PurchaseDispatch;
    if (!receivesFromSubcontractor)
        set("DEPOTID", valueIn(list, list.findRow("SELECT", {true}), "DEPOTID"));
}

void LotSelection::writeExitRows() {
    DataSet& lots = request.lots;
    const int itemNo = request.line["ITEMNO"].AsInteger();
    deleteRowsOfLine(lots, itemNo, StockSide::Exit);
    // The table's defaults are those of a new lot, and would use up a lot number.
    const auto noDefaults = lots.AfterInsert.suspend();
    list.forEach([&] {
        if (!isChosen(list, list.currentRow()))
            return;
        lots.Append();
        lots.copyRecordFrom(list, {"DESCRIPTION"});
        lots["ROOTRECEIPTITEMNO"] = itemNo;
        lots["ENTRYEXIT"] = StockSide::Exit;
        lots["GRADEID"] = FieldValueOrDefault(request.line, "GRADEID", 0).toInt();
        for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
            lots["QUANTITY" + UnitSuffixes[unit]] = list[lineField(unit)];
        lots.Post();
    });
}

} // namespace kavrel
