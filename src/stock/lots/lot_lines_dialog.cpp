#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/lookups/quick_search.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/screens/window_services.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/formats.h"
#include "platform/os/error.h"
#include "stock/library/dialog_making.h"
#include "stock/library/line_rows_dialog.h"
#include "stock/library/quantities.h"
#include "stock/library/stock_facts.h"
#include "stock/lots/lot_list.h"
#include "stock/units/unit_conversion.h"

#include <map>
#include <optional>
#include <tuple>

namespace kavrel {
namespace {

constexpr int lotExitCode = -5;
/// The STOCKTYPE of which the oldest lot must go first, when the company asks for that.
constexpr int fifoStockType = 902;
/// Balances at or below these are dust: not offered, and not kept unless a line uses them.
constexpr double noBalance = 0.000001, dust = 0.001;

constexpr auto lotIsBlocked = "Lot Blokajlı Seçemezsiniz.";
/// Oldest first; of one day, in the order in which the balances list them.
constexpr auto lotOrder = "ENTRYDATE;STOCKLOTSID;DEPOTID";
/// The lines show their quantities without trailing zeros.
constexpr auto lineQuantityFormat = "###,###.###";

QString lineField(size_t unit) { return "LINEQUANTITY" + UnitSuffixes[unit]; }

Column quantity(const QString& field, Footer footer = Footer::None) {
    return Column{field, {}, footer}.format(QuantityFormat);
}

Column day(const QString& field) { return Column{field}.kind(EditKind::Date); }

double divided(double a, double b) { return a == 0 || b == 0 ? 0 : a / b; }

std::vector<FieldDef> lineFields() {
    return {{"ITEMNO", ftInteger, 0, "Sıra No"},
            {"STOCKID", ftInteger},
            {"STOCKNO", ftString, 100, "Stok No"},
            {"STOCKNAME", ftString, 100, "Stok Adı"},
            {"DESCRIPTION", ftString, 50, "Açıklama"},
            {"UNITID", ftInteger, 0, "Birim"},
            {"QUANTITY", ftFloat, 0, "Miktar"},
            {"QUANTITY2", ftFloat, 0, "Miktar 2"},
            {"QUANTITY3", ftFloat, 0, "Miktar 3"},
            {"GRADEID", ftInteger},
            {"GRADENAME", ftString, 150, "Nitelik"},
            {"DEPOTID", ftInteger, 0, "Depo"},
            {"LASTUSEDATE", ftDateTime},
            {"WIDTH", ftFloat, 0, "En"},
            {"GRAMS", ftFloat, 0, "Gramaj"}};
}

std::vector<FieldDef> lotFields() {
    std::vector<FieldDef> fields = lotListFields();
    fields.insert(fields.begin() + 1, {"ITEMNO", ftInteger, 0, "Sıra No"});
    fields.push_back({"QREMQUA", ftBoolean, 0, "Bakiyeyi At"});
    return fields;
}

} // namespace

/// The exit lots of all lines of a document: the lines above, the lots of the current line below.
class TfrmStockLotCikNew final : public TfrmupDBForm {
public:
    explicit TfrmStockLotCikNew(const LotLinesRequest& request) : request(request) {
        tmpDetailSrc.AfterScroll += [this] {
            if (!OnLotHazirla && !OnButtonOk)
                showLotsOfLine();
        };
        tmpStockLotRem.OnNewRecord += [this] {
            for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
                tmpStockLotRem[lineField(unit)] = 0;
            tmpStockLotRem["SELECT"] = false;
        };
        tmpStockLotRem["SELECT"].OnChange += [this](Field& tick) {
            if (tick.editedByUser() && !OnLotHazirla)
                tickChanged();
        };
        tmpStockLotRem["QREMQUA"].OnChange += [this](Field& field) {
            if (field.editedByUser() && !OnLotHazirla)
                tmpStockLotRem["LINEQUANTITY"] = tmpStockLotRem["QREM"].AsFloat();
        };
        for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
            tmpStockLotRem[lineField(unit)].OnChange += [this, unit](Field& field) {
                if (field.editedByUser() && !OnLotHazirla)
                    quantityTyped(unit);
            };
        tmpStockLotRem.BeforePost += [this] {
            if (!PStockLotRemKilitli && ShowOldum)
                checkRow();
        };
        tmpStockLotRem.AfterPost += [this] { takenOfLot[keyOfRow()] = tmpStockLotRem["LINEQUANTITY"].AsFloat(); };
    }

    /// Lists the lots of every line as of `TransDate`, and shows those of the line `RootReceiptItemNo`.
    void StokLotHazirla(int RootReceiptItemNo) {
        Tarih = request.Tarih;
        SenderRootItemNo = RootReceiptItemNo;
        LotFifo = isSwitchOn("YESNO_LOTNOFIFO");
        gradeFree = isSwitchOn("YESNO_GRADELOTNO");
        const Override preparing(OnLotHazirla, true);
        try {
            const Quiet quietLines(tmpDetailSrc), quietLots(tmpStockLotRem);
            tmpStockLotRem.filterBy(nullptr);
            tmpStockLotRem.EmptyTable();
            tmpDetailSrc.EmptyTable();
            takenOfLot.clear();
            const DataSet& lines = request.lines;
            for (int row = 0; row < lines.rowCount(); ++row)
                prepareLine(row);
            removeDust();
        } catch (const Abort&) {
            throw;
        } catch (const std::exception& error) {
            MsgUyar(QString("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n") + error.what(),
                    mtWarning);
        }
        tmpDetailSrc.Locate("ITEMNO", SenderRootItemNo);
        showLotsOfLine();
        for (DataRow lot : request.lots.rows())
            if (lot["ROOTRECEIPTITEMNO"].AsInteger() == SenderRootItemNo && lot["ENTRYEXIT"].AsInteger() != 1 &&
                tmpStockLotRem.Locate("STOCKLOTSID", lot["STOCKLOTSID"].value()))
                break;
    }

private:
    const LotLinesRequest& request;
    TupMemoryData& tmpDetailSrc = add<TupMemoryData>("tmpDetailSrc", lineFields());
    TupMemoryData& tmpStockLotRem = add<TupMemoryData>("tmpStockLotRem", lotFields());
    /// One line's lots while they are read.
    TupMemoryData& tmpLineLots = add<TupMemoryData>("tmpLineLots", lotListFields());
    TupCheckBox& edtTumDepolar = add<TupCheckBox>("edtTumDepolar");
    PopupMenu& pmLots = add<PopupMenu>("pmLots");

    QDateTime Tarih;
    int SenderRootItemNo = 0;
    bool LotFifo = false, gradeFree = false;
    bool OnLotHazirla = false;
    bool ShowOldum = false;           ///< the rows are the user's to check from now on
    bool PStockLotRemKilitli = false; ///< the rows are being written by the dialog's own rules
    bool OnButtonOk = false;
    /// OK warns of lots past their last day of use.
    const bool SonKullanimTarihiKontrol = isSwitchOn("YESNO_STOCKLOTLASTUSEDATE");
    /// What each line takes of each lot in each warehouse, by lot, warehouse and line.
    std::map<std::tuple<int, int, int>, double> takenOfLot;

    std::tuple<int, int, int> keyOfRow() const {
        return {tmpStockLotRem["STOCKLOTSID"].AsInteger(), tmpStockLotRem["DEPOTID"].AsInteger(),
                tmpStockLotRem["ITEMNO"].AsInteger()};
    }

    void define() override {
        Caption = "Stok Lot Seçim";
        WindowSize = {1180, 640};
        const bool viewing = !request.editable;
        layout(
            {SplitRows{
                 Grid{tmpDetailSrc,
                      {Column{"ITEMNO"}.width(6), Column{"STOCKNO"}.width(16), Column{"DESCRIPTION"},
                       Column{"GRADENAME"}.width(14), Column{"DEPOTID"}.lookup().width(14),
                       Column{"QUANTITY"}.format(lineQuantityFormat), Column{"UNITID"}.lookup().width(10)}}
                     .readOnly()
                     .view("dbgDetailSrcTv")
                     .named("dbgDetailSrc"),
                 Rows{Check{edtTumDepolar, "Tüm Depoları Göster"}.onChange([this] { allDepotsChanged(); }), lotGrid()}},
             Buttons{Button{"btnFifoAyarla", "Fifo Ayarla", [this] { FifoAyarla(); }}.icon("clock").disabled(viewing),
                     Button{"btnYeniLot", "Yeni Lot No", [this] { renameLot(); }}.icon("edit").hidden(viewing),
                     OkButton{[this] { BTNOKClick(); }}.shortcut("F7").disabled(viewing),
                     CancelButton{}.shortcut("F8")}});
        if (viewing)
            return;
        MainPopupMenu.item("miTumunuSec", "Tümünü Seç", [this] { tickAll(true); }).icon("check");
        MainPopupMenu.item("miSecimiIptal", "Seçimi İptal Et", [this] { tickAll(false); }).icon("clear");
    }

    Grid lotGrid() {
        return Grid{tmpStockLotRem,
                    {Column{"SELECT"}.editable().fixed(),
                     Column{"ITEMNO"}.fixed(),
                     Column{"LOTNO"}.fixed(),
                     quantity("LINEQUANTITY", Footer::Sum).editable(),
                     quantity("LINEQUANTITY2", Footer::Sum).editable(),
                     quantity("LINEQUANTITY3", Footer::Sum).editable(),
                     quantity("QREM"),
                     quantity("QREM2"),
                     quantity("QREM3"),
                     Column{"QREMQUA"}.editable(),
                     "DEPOTNO",
                     day("ENTRYDATE").sorted(),
                     day("LASTUSEDATE"),
                     "LOTBLOCKED",
                     quantity("QRESERVETOTAL"),
                     quantity("QRESERVE"),
                     "OPPLOTNO",
                     "BATCHNO",
                     quantity("LATERTDEXIT"),
                     day("MANUFACTUREDATE"),
                     "ACTNO",
                     "ACTNAME",
                     "PROJECTNO",
                     "ROOTPORDERSNO",
                     "DESCRIPTION"}}
            .readOnly()
            .view("dbgStockLotRemTv")
            .named("dbgStockLotRem");
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(request.editable);
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        Tag = lotExitCode;
        ShowOldum = true;
    }

    void MainPopupMenuOnPopup() override {
        TfrmupDBForm::MainPopupMenuOnPopup();
        for (const char* name : {"miTumunuSec", "miSecimiIptal"})
            showMenuItem(name, currentViewIs("dbgStockLotRemTv"));
    }

    // Preparing

    const Value& lineValue(int row, const QString& name) const {
        return request.lines.has(name) ? request.lines.valueAt(row, request.lines[name]) : Null;
    }

    QString balanceCondition(int stock, int grade, int depot) const {
        QStringList conditions{AliasCompanyPeriodInCond("T")};
        if (request.editable && request.SenderRootId > 0)
            conditions << QString("(ISNULL(T.ROOT, 0) <> %1 OR ISNULL(T.ROOTID, 0) <> %2)")
                              .arg(request.SenderTag)
                              .arg(request.SenderRootId);
        if (!edtTumDepolar.Checked())
            conditions << "ISNULL(T.DEPOTID, 0) = " + QString::number(depot);
        if (!gradeFree)
            conditions << "ISNULL(T.GRADEID, 0) = " + QString::number(grade);
        (void)stock;
        return conditions.join(" AND ");
    }

    void prepareLine(int row) {
        DataSet& lines = request.lines;
        if (request.editable && lines.has("LOTQUANTITY") && lineValue(row, "LOTQUANTITY").toDouble() != 0) {
            const Bookmark current = lines.GetBookmark();
            lines.moveTo(row);
            lines.Edit();
            lines["LOTQUANTITY"] = 0;
            lines.Post();
            lines.GotoBookmark(current);
        }
        tmpDetailSrc.Append();
        for (Field* field : tmpDetailSrc.Fields())
            if (lines.has(field->FieldName()))
                *field = lineValue(row, field->FieldName());
        const int stock = tmpDetailSrc["STOCKID"].AsInteger();
        if (stock > 0 && tmpDetailSrc["STOCKNO"].AsString().isEmpty())
            tmpDetailSrc["STOCKNO"] = StokBilgi(stock)["STOCKNO"].value();
        if (stock > 0 && tmpDetailSrc["STOCKNAME"].AsString().isEmpty())
            tmpDetailSrc["STOCKNAME"] = StokBilgi(stock)["STOCKNAME"].value();
        tmpDetailSrc["DESCRIPTION"] = tmpDetailSrc["STOCKNAME"].AsString().left(50);
        for (const QString& unit : UnitSuffixes)
            if (lines.has("QUANTITY" + unit + "SUM"))
                tmpDetailSrc["QUANTITY" + unit] = lineValue(row, "QUANTITY" + unit + "SUM");
        if (lines.has("DEPOTIDEXIT"))
            tmpDetailSrc["DEPOTID"] = lineValue(row, "DEPOTIDEXIT");
        if (stock > 0) {
            tmpDetailSrc["UNITID"] = StokBilgi(stock)["UNITID"].value();
            if (IsErpTypeIn("B"))
                takeWidthAndGrams(stock);
        }
        tmpDetailSrc.Post();
        if (stock > 0)
            listLotsOfLine();
    }

    void takeWidthAndGrams(int stock) {
        QStringList kept;
        for (const char* name : {"WIDTH", "GRAMS"})
            if (tableHasColumn("STOCKTECPARAM", name))
                kept << name;
        if (kept.isEmpty())
            return;
        const TupQuery parameters("SELECT " + kept.join(", ") + " FROM STOCKTECPARAM WHERE STOCKID = :ID", stock);
        for (const QString& name : kept)
            if (!parameters.IsEmpty())
                tmpDetailSrc[name] = parameters[name].value();
    }

    /// The lots of the current line: its balances, the exit rows that it has, and the reservations on them.
    void listLotsOfLine() {
        const int stock = tmpDetailSrc["STOCKID"].AsInteger(), itemNo = tmpDetailSrc["ITEMNO"].AsInteger();
        const int grade = tmpDetailSrc["GRADEID"].AsInteger(), depot = tmpDetailSrc["DEPOTID"].AsInteger();
        tmpLineLots.EmptyTable();
        TupQuery balances = lotBalances(stock, Tarih, balanceCondition(stock, grade, depot));
        for (DataSet& lot : balances) {
            if (lot["QREM"].AsFloat() <= noBalance)
                continue;
            beginRow(lot);
            tmpLineLots.Post();
        }
        for (DataRow held : request.lots.rows()) {
            if (held["ROOTRECEIPTITEMNO"].AsInteger() != itemNo || held["ENTRYEXIT"].AsInteger() == 1)
                continue;
            const int lot = held["STOCKLOTSID"].AsInteger();
            const int lotDepot = held["DEPOTID"].AsInteger() != 0 ? held["DEPOTID"].AsInteger() : depot;
            if (tmpLineLots.Locate("STOCKLOTSID;DEPOTID", {lot, lotDepot}))
                tmpLineLots.Edit();
            else
                appendUnlisted(stock, grade, lot, lotDepot);
            for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
                tmpLineLots[lineField(unit)] = held["QUANTITY" + UnitSuffixes[unit]].AsFloat();
            tmpLineLots["SELECT"] = held["QUANTITY"].AsFloat() > 0;
            tmpLineLots.Post();
        }
        const LotExitRequest ofLine{.line = tmpDetailSrc,
                                    .lots = request.lots,
                                    .Tarih = Tarih,
                                    .SenderTag = request.SenderTag,
                                    .SenderRootId = request.SenderRootId};
        // The documents that choose the lots of all their lines at once, the transfers, deliver no orders.
        addReservations(tmpLineLots, ofLine, nullptr);
        for (DataSet& lot : tmpLineLots) {
            tmpStockLotRem.Append();
            tmpStockLotRem.copyRecordFrom(lot);
            tmpStockLotRem["ITEMNO"] = itemNo;
            tmpStockLotRem["STOCKID"] = stock;
            tmpStockLotRem["QREMQUA"] = false;
            tmpStockLotRem.Post();
        }
    }

    void beginRow(const DataSet& lot) {
        tmpLineLots.Append();
        for (Field* field : tmpLineLots.Fields())
            if (field->isFraction())
                *field = 0;
        tmpLineLots.copyRecordFrom(lot);
        tmpLineLots["DEPOTID"] = tmpLineLots["DEPOTID"].AsInteger();
        tmpLineLots["LOTBLOCKED"] = lot["LOTBLOCKED"].AsBoolean();
        tmpLineLots["SELECT"] = false;
    }

    /// A lot that the line holds although it is not on offer: used up, or of another warehouse or grade.
    void appendUnlisted(int stock, int grade, int lot, int depot) {
        QStringList conditions{AliasCompanyCond("T"),
                               QString("T.STOCKLOTSID = %1 AND ISNULL(T.DEPOTID, 0) = %2").arg(lot).arg(depot)};
        if (!gradeFree)
            conditions << "ISNULL(T.GRADEID, 0) = " + QString::number(grade);
        if (request.editable && request.SenderRootId > 0)
            conditions << QString("(ISNULL(T.ROOT, 0) <> %1 OR ISNULL(T.ROOTID, 0) <> %2)")
                              .arg(request.SenderTag)
                              .arg(request.SenderRootId);
        const TupQuery balance = lotBalances(stock, Tarih, conditions.join(" AND "));
        if (!balance.IsEmpty())
            return beginRow(balance);
        beginRow(GetLotBilgi(lot));
        tmpLineLots["STOCKLOTSID"] = lot;
        tmpLineLots["DEPOTID"] = depot;
        tmpLineLots["DEPOTNO"] = GetCardNoById("DEPOT", depot);
    }

    void removeDust() {
        for (int row = tmpStockLotRem.rowCount() - 1; row >= 0; --row) {
            const auto value = [&](const char* name) { return valueIn(tmpStockLotRem, row, name).toDouble(); };
            if (value("LINEQUANTITY") == 0 && value("QREM") <= dust) {
                tmpStockLotRem.moveTo(row);
                tmpStockLotRem.Delete();
            }
        }
    }

    /// The lot list shows the rows of the current line, of its warehouse unless all are asked for.
    void showLotsOfLine() {
        const int itemNo = tmpDetailSrc["ITEMNO"].AsInteger(), depot = tmpDetailSrc["DEPOTID"].AsInteger();
        const bool allDepots = edtTumDepolar.Checked();
        tmpStockLotRem.CheckBrowseMode();
        tmpStockLotRem.filterBy([this, itemNo, depot, allDepots] {
            return tmpStockLotRem["ITEMNO"].AsInteger() == itemNo &&
                   (allDepots || tmpStockLotRem["DEPOTID"].AsInteger() == depot);
        });
        tmpStockLotRem.setSort(lotOrder);
        tmpStockLotRem.First();
    }

    void allDepotsChanged() {
        if (edtTumDepolar.Checked())
            StokLotHazirla(tmpDetailSrc["ITEMNO"].AsInteger());
        showLotsOfLine();
    }

    // The rules of a row

    /// The line of the lot row being edited, which is the current line.
    bool byWidthAndGrams() const {
        return IsErpTypeIn("B") && tmpDetailSrc["WIDTH"].AsFloat() > 0 && tmpDetailSrc["GRAMS"].AsFloat() > 0;
    }

    double secondUnitByArea(double quantity) const {
        return divided(divided(quantity, divided(tmpDetailSrc["WIDTH"].AsFloat(), 100)),
                       divided(tmpDetailSrc["GRAMS"].AsFloat(), 1000));
    }

    /// What the other rows shown take of a unit.
    double takenByOthers(size_t unit) const {
        const Field& field = tmpStockLotRem[lineField(unit)];
        return tmpStockLotRem.sum(field.FieldName()) - field.AsFloat();
    }

    /// What the other lines of the document take of the row's lot in its warehouse.
    double takenByOtherLines() const {
        const auto [lot, depot, itemNo] = keyOfRow();
        double taken = 0;
        for (auto entry = takenOfLot.lower_bound({lot, depot, std::numeric_limits<int>::min()});
             entry != takenOfLot.end() && std::get<0>(entry->first) == lot && std::get<1>(entry->first) == depot;
             ++entry)
            if (std::get<2>(entry->first) != itemNo)
                taken += entry->second;
        return taken;
    }

    /// The lot's balance, less what is reserved for others and what the other lines take of it.
    double freeQuantity() const {
        return tmpStockLotRem["QREM"].AsFloat() - tmpStockLotRem["QRESERVETOTAL"].AsFloat() +
               tmpStockLotRem["QRESERVE"].AsFloat() - takenByOtherLines();
    }

    /// Gives the row what its line still needs, as far as the lot has it.
    void fillRow() {
        const double needed = tmpDetailSrc["QUANTITY"].AsFloat() - takenByOthers(0);
        const double share = std::min(needed, freeQuantity());
        tmpStockLotRem["LINEQUANTITY"] = exceeds(share, 0) ? withoutBinaryNoise(share) : 0;
        if (byWidthAndGrams()) {
            tmpStockLotRem["LINEQUANTITY2"] =
                withoutBinaryNoise(secondUnitByArea(tmpStockLotRem["LINEQUANTITY"].AsFloat()));
            return;
        }
        // The other units take no larger a part of the lot's balance than the main unit does.
        const double balance = tmpStockLotRem["QREM"].AsFloat();
        const double measure = balance > 0 ? std::min(1.0, tmpStockLotRem["LINEQUANTITY"].AsFloat() / balance) : 1;
        for (const size_t unit : {1, 2}) {
            const double rest = tmpDetailSrc["QUANTITY" + UnitSuffixes[unit]].AsFloat() - takenByOthers(unit);
            const double part = std::min(rest, tmpStockLotRem["QREM" + UnitSuffixes[unit]].AsFloat() * measure);
            tmpStockLotRem[lineField(unit)] = exceeds(part, 0) ? withoutBinaryNoise(part) : 0;
        }
    }

    void tickChanged() {
        if (tmpStockLotRem["SELECT"].AsBoolean()) {
            if (tmpStockLotRem["LOTBLOCKED"].AsBoolean()) {
                MsgUyar(lotIsBlocked, mtWarning);
                tmpStockLotRem["LINEQUANTITY"] = 0;
            } else {
                fillRow();
            }
        } else {
            tmpStockLotRem["LINEQUANTITY"] = 0;
        }
        if (tmpStockLotRem["LINEQUANTITY"].AsFloat() <= 0)
            tmpStockLotRem["SELECT"] = false;
        tmpStockLotRem.Post();
    }

    void quantityTyped(size_t unit) {
        if (!byWidthAndGrams()) {
            BirimCevrimleri3(tmpStockLotRem, "LINEQUANTITY", unit + 1);
            return;
        }
        const double width = divided(tmpDetailSrc["WIDTH"].AsFloat(), 100);
        const double grams = divided(tmpDetailSrc["GRAMS"].AsFloat(), 1000);
        if (unit == 0)
            tmpStockLotRem["LINEQUANTITY2"] =
                withoutBinaryNoise(secondUnitByArea(tmpStockLotRem["LINEQUANTITY"].AsFloat()));
        else if (unit == 1)
            tmpStockLotRem["LINEQUANTITY"] =
                withoutBinaryNoise(width * tmpStockLotRem["LINEQUANTITY2"].AsFloat() * grams);
    }

    void refuse(const QString& message) {
        MsgUyar(message, mtWarning);
        for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
            tmpStockLotRem[lineField(unit)] = 0;
        tmpStockLotRem["SELECT"] = false;
    }

    bool above(double quantity, double limit) const { return quantity > limit && !SameFloat(quantity, limit); }

    /// Refuses, with a warning and a quantity of 0, what the lot cannot give or the line must not take.
    void checkRow() {
        Field& taken = tmpStockLotRem["LINEQUANTITY"];
        const QString lotNo = tmpStockLotRem["LOTNO"].AsString();
        const auto tooMuch = [&](const Field& field) {
            return field.DisplayLabel + " :" + lotNo + " Nolu Lot ile " + "Bakiyeden Fazla Çıkamazsınız";
        };
        if (tmpStockLotRem["QREM"].AsFloat() < 0 && taken.AsFloat() == 0)
            return;
        if (above(taken.AsFloat(), freeQuantity()))
            return refuse(tooMuch(taken));
        for (const size_t unit : {1, 2}) {
            const Field& field = tmpStockLotRem[lineField(unit)];
            if ((unit == 1 || field.AsFloat() > 0) &&
                above(field.AsFloat(), tmpStockLotRem["QREM" + UnitSuffixes[unit]].AsFloat()))
                return refuse(tooMuch(field));
        }
        const double later = tmpStockLotRem["LATERTDEXIT"].AsFloat();
        if (later > 0 && above(taken.AsFloat(), tmpStockLotRem["QREM"].AsFloat() - later))
            return refuse("Bu Lotun Bu Fiş Tarihinden sonra Çıkışları Var Kalan Miktar Kadar Çıkış Yapınız");
        if (taken.AsFloat() <= 0) {
            tmpStockLotRem["SELECT"] = false;
            return;
        }
        if (const QString objection = objectionToRow(); !objection.isEmpty())
            refuse(objection);
    }

    /// A line takes from one warehouse, and of a stock that must go first in first out, from its oldest lot.
    QString objectionToRow() const {
        const int itemNo = tmpStockLotRem["ITEMNO"].AsInteger(), depot = tmpStockLotRem["DEPOTID"].AsInteger();
        const int lineDepot = tmpDetailSrc["DEPOTID"].AsInteger();
        const QDateTime entered = tmpStockLotRem["ENTRYDATE"].AsDateTime();
        const bool enforcesFifo =
            LotFifo && StokBilgi(tmpDetailSrc["STOCKID"].AsInteger())["STOCKTYPE"].AsInteger() == fifoStockType;
        const int current = tmpStockLotRem.currentRow();
        bool twoDepots = false;
        for (DataRow lot : tmpStockLotRem.rows()) {
            if (lot["ITEMNO"].AsInteger() != itemNo || lot.index() == current)
                continue;
            if (lot["LINEQUANTITY"].AsFloat() > 0) {
                twoDepots |= lot["DEPOTID"].AsInteger() != depot;
                continue;
            }
            const bool passedOver = lot["QREM"].AsFloat() <= noBalance ||
                                    (!edtTumDepolar.Checked() && lot["DEPOTID"].AsInteger() != lineDepot);
            if (enforcesFifo && !passedOver && !lot["LOTBLOCKED"].AsBoolean() &&
                lot["ENTRYDATE"].AsDateTime() < entered)
                return lot["LOTNO"].AsString() + " Nolu Lot Daha Önce Girmiş Onu Seçiniz";
        }
        return twoDepots ? "Farklı İki Depodan Çıkış Yapamazsınız.Aynı Depoları Seçiniz" : QString();
    }

    // Commands

    void tickAll(bool ticked) {
        tmpStockLotRem.CheckBrowseMode();
        for (int row = 0; row < tmpStockLotRem.rowCount(); ++row) {
            tmpStockLotRem.moveTo(row);
            tmpStockLotRem.Edit();
            tmpStockLotRem["SELECT"] = ticked;
            tickChanged();
        }
        tmpStockLotRem.First();
    }

    /// Spreads every line over its lots anew, oldest first, from one warehouse.
    void FifoAyarla() {
        tmpStockLotRem.CheckBrowseMode();
        const Override writing(PStockLotRemKilitli, true);
        const Bookmark line = tmpDetailSrc.GetBookmark();
        {
            const Quiet quiet(tmpStockLotRem);
            tmpStockLotRem.filterBy(nullptr);
            tmpStockLotRem.setSort(lotOrder);
            tmpStockLotRem.forEach([this] {
                tmpStockLotRem.Edit();
                for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
                    tmpStockLotRem[lineField(unit)] = 0;
                tmpStockLotRem["SELECT"] = false;
                tmpStockLotRem.Post();
            });
        }
        const Override moving(OnButtonOk, true);
        for (tmpDetailSrc.First(); !tmpDetailSrc.Eof(); tmpDetailSrc.Next()) {
            showLotsOfLine();
            spreadLine();
        }
        tmpDetailSrc.GotoBookmark(line);
        OnButtonOk = false;
        showLotsOfLine();
    }

    /// Over the lots shown, which are those of the current line in ENTRYDATE order.
    void spreadLine() {
        const double wanted = tmpDetailSrc["QUANTITY"].AsFloat();
        std::optional<int> depot;
        for (tmpStockLotRem.First(); !tmpStockLotRem.Eof() && exceeds(wanted, tmpStockLotRem.sum("LINEQUANTITY"));
             tmpStockLotRem.Next()) {
            const int rowDepot = tmpStockLotRem["DEPOTID"].AsInteger();
            if (tmpStockLotRem["QREM"].AsFloat() <= noBalance || tmpStockLotRem["LOTBLOCKED"].AsBoolean() ||
                !exceeds(freeQuantity(), 0) || depot.value_or(rowDepot) != rowDepot)
                continue;
            depot = rowDepot;
            tmpStockLotRem.Edit();
            fillRow();
            tmpStockLotRem.Post();
        }
    }

    void renameLot() {
        if (tmpStockLotRem.IsEmpty())
            return;
        const int lotId = tmpStockLotRem["STOCKLOTSID"].AsInteger();
        if (!editLotNumbers(*this, lotId, LotNumbers::WithBatch))
            return;
        const TupQuery& lot = GetLotBilgi(lotId);
        const Override writing(PStockLotRemKilitli, true);
        tmpStockLotRem.Edit();
        for (const QString name : {"LOTNO", "OPPLOTNO", "LASTUSEDATE", "BATCHNO"})
            tmpStockLotRem[name] = lot[name];
        tmpStockLotRem.Post();
    }

    /// Checks every chosen row first, so that a refusal leaves the document as it was.
    void BTNOKClick() {
        tmpStockLotRem.CheckBrowseMode();
        const Override confirming(OnButtonOk, true);
        const Quiet quiet(tmpStockLotRem);
        tmpStockLotRem.filterBy(nullptr);
        for (DataRow lot : tmpStockLotRem.rows()) {
            if (lot["LINEQUANTITY"].AsFloat() <= 0)
                continue;
            if (lot["LOTBLOCKED"].AsBoolean()) {
                showLotsOfLineOf(lot["ITEMNO"].AsInteger());
                MessageAbort("Seçili Blokajlı Lotlar var.Blokajı Kaldırın.");
            }
            if (SonKullanimTarihiKontrol && !lot["LASTUSEDATE"].IsNull() && lot["LASTUSEDATE"].AsDate() < ServerDate())
                MsgUyar(lot["LOTNO"].AsString() + "Nolu Lotun Son Kullanım Tarihi Dolmuştur", mtWarning);
        }
        writeExitRows();
    }

    void showLotsOfLineOf(int itemNo) {
        tmpDetailSrc.Locate("ITEMNO", itemNo);
        showLotsOfLine();
    }

    void writeExitRows() {
        DataSet& lots = request.lots;
        DataSet& lines = request.lines;
        const QString lineDepot = lines.has("DEPOTIDEXIT") ? "DEPOTIDEXIT" : "DEPOTID";
        const Bookmark currentLine = lines.GetBookmark();
        for (int row = lots.rowCount() - 1; row >= 0; --row)
            if (valueIn(lots, row, "ENTRYEXIT").toInt() == static_cast<int>(StockSide::Exit)) {
                lots.moveTo(row);
                lots.Delete();
            }
        // The table's defaults are those of a new lot, and would use up a lot number.
        const auto noDefaults = lots.AfterInsert.suspend();
        std::vector<DataRow> chosen;
        for (DataRow line : tmpDetailSrc.rows())
            for (DataRow lot : tmpStockLotRem.rows())
                if (lot["ITEMNO"].AsInteger() == line["ITEMNO"].AsInteger() && lot["LINEQUANTITY"].AsFloat() > 0)
                    chosen.push_back(lot);
        for (const DataRow& lot : chosen) {
            const int itemNo = lot["ITEMNO"].AsInteger(), depot = lot["DEPOTID"].AsInteger();
            if (tmpDetailSrc.Locate("ITEMNO", itemNo) && tmpDetailSrc["DEPOTID"].AsInteger() != depot &&
                lines.Locate("ITEMNO", itemNo) && lines.has(lineDepot)) {
                lines.Edit();
                lines[lineDepot] = depot;
                lines.Post();
                tmpDetailSrc.Edit();
                tmpDetailSrc["DEPOTID"] = depot;
                tmpDetailSrc.Post();
            }
            lots.Append();
            for (const QString name : {"STOCKID", "STOCKLOTSID", "DEPOTID", "OPPLOTNO", "LOTNO", "BATCHNO"})
                if (lots.has(name))
                    lots[name] = lot[name].value();
            lots["ROOTRECEIPTITEMNO"] = itemNo;
            lots["ENTRYEXIT"] = StockSide::Exit;
            if (lots.has("GRADEID"))
                lots["GRADEID"] = tmpDetailSrc["GRADEID"].AsInteger();
            for (size_t unit = 0; unit < UnitSuffixes.size(); ++unit)
                lots["QUANTITY" + UnitSuffixes[unit]] = lot[lineField(unit)].AsFloat();
            lots.Post();
        }
        lines.GotoBookmark(currentLine);
    }
};

bool chooseExitLotsOfLines(Component& owner, const LotLinesRequest& request) {
    const auto dialog = makeDialog<TfrmStockLotCikNew>(lotExitCode, &owner, request);
    dialog->StokLotHazirla(FieldValueOrDefault(request.lines, "ITEMNO", 0).toInt());
    return dialog->ShowModal() == mrOk;
}

} // namespace kavrel
