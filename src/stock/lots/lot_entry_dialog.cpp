#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/lookups/quick_search.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "stock/library/dialog_making.h"
#include "stock/library/line_rows_dialog.h"
#include "stock/library/quantities.h"
#include "stock/lots/lot_dialogs.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

constexpr int lotEntryCode = 900046;

bool userEntersLots = false;

bool isBlank(const Field& field) { return field.AsString().trimmed().isEmpty(); }

/// Splits the current lot row into itself and `more` rows of equal shares.
void splitLot(DataSet& lots, int more, bool numberAfterIt) {
    lots.Edit();
    for (const QString& unit : UnitSuffixes)
        lots["QUANTITY" + unit] = lots["QUANTITY" + unit].AsFloat() / (more + 1);
    lots.Post();

    QStringList copied{"OPPLOTNO", "BATCHNO", "QUANTITY", "QUANTITY2", "QUANTITY3"};
    if (!lots["LASTUSEDATE"].IsNull())
        copied << "MANUFACTUREDATE"
               << "LASTUSEDATE";
    std::vector<std::pair<QString, Value>> values;
    for (const QString& name : copied)
        values.emplace_back(name, lots[name].value());
    const QString lotNo = lots["LOTNO"].AsString();

    for (int ordinal = 1; ordinal <= more; ++ordinal) {
        lots.Append();
        for (const auto& [name, value] : values)
            lots[name] = value;
        if (numberAfterIt)
            lots["LOTNO"] = lotNo + ' ' + QString::number(ordinal);
        BirimCevrimleri(lots, "QUANTITY");
        lots.Post();
    }
}

} // namespace

/// Into which lots the quantity of an incoming line goes.
class TfrmStockLotGir final : public LineRowsDialog {
public:
    explicit TfrmStockLotGir(const LotEntryRequest& request)
        : LineRowsDialog(request.line, request.lots, request.editable), LotNoFisNoDan(request.LotNoFisNoDan) {}

    void beginFirstLot() {
        if (rows.IsEmpty()) {
            rows.Append();
            takeLineQuantities();
            rows.Post();
        } else if (rows.RecordCount() == 1 && rows["QUANTITY"].AsFloat() == 0) {
            takeLineQuantities();
            rows.Post();
        }
    }

private:
    const bool LotNoFisNoDan;
    const bool OppLotNoReq = isSwitchOn("YESNO_OPPLOTNOREQ");
    const QString batchCaption = IsErpTypeIn("D") ? "Kazan No" : "Ana Parti No";
    TupPageControl& pcLots = add<TupPageControl>("pcLots");
    TupFlatButton& btnLotCogalt = add<TupFlatButton>("btnLotCogalt");

    void define() override {
        Caption = "Stok Lot Girişi";
        WindowSize = {980, 440};
        layout({stockOfLine(line),
                Pages{Page{"Lot Girişi", singleLot()}, Page{"Çoklu Lot Girişi", lotGrid()}}.as(pcLots),
                Buttons{Button{btnLotCogalt, "Lot Çoğalt", [this] { askAndSplit(); }}.icon("copy").hidden(),
                        OkButton{[this] { confirm(); }}.shortcut("F7").disabled(!editable), CancelButton{}}});
        pcLots.OnChange += [this] { btnLotCogalt.Visible = editable && pcLots.ActivePageIndex() == 1; };
        for (const QString& unit : UnitSuffixes)
            listen(rows["QUANTITY" + unit].OnChange, [this](Field& quantity) {
                if (quantity.editedByUser())
                    BirimCevrimleri(rows, quantity.FieldName());
            });
    }

    Item singleLot() {
        return Columns{Fields{Edit{"LOTNO", "Lot No"}, Edit{"OPPLOTNO", "Karşı Lot No"}, Edit{"BATCHNO", batchCaption},
                              Edit{"QUALITYDOCNO", "Kalite Belge No"}, Edit{"OPPQUALITYDOCNO", "Karşı Kalite Belge No"},
                              Edit{"DESCRIPTION", "Açıklama"}},
                       Fields{DateEdit{"MANUFACTUREDATE", "Üretim Tarihi"},
                              DateEdit{"LASTUSEDATE", "Son Kullanma Tarihi"},
                              DateEdit{"WARRANTYSTART", "Garanti Başlangıç"}, DateEdit{"WARRANTYEND", "Garanti Bitiş"},
                              Choice{"PROJECTID", "Proje No"}, Edit{"ROOTPORDERSNO", "Ürt.Sipariş"}.disabled()}}
            .on(source);
    }

    Grid lotGrid() {
        const auto quantity = [](const QString& field, const QString& caption) {
            return Column{field, caption, Footer::Sum}.format(QuantityFormat).width(10);
        };
        return Grid{source,
                    {Column{"LOTNO", "Lot No"}.width(16),
                     {"OPPLOTNO", "Karşı Lot No"},
                     quantity("QUANTITY", "Miktar"),
                     quantity("QUANTITY2", "Miktar 2"),
                     quantity("QUANTITY3", "Miktar 3"),
                     Column{"MANUFACTUREDATE", "Üretim Tarihi"}.kind(EditKind::Date),
                     Column{"LASTUSEDATE", "Son Kullanma Tarihi"}.kind(EditKind::Date),
                     {"BATCHNO", batchCaption},
                     {"QUALITYDOCNO", "Kalite Döküman No"},
                     {"OPPQUALITYDOCNO", "Karşı Kalite Döküman No"},
                     Column{"WARRANTYSTART", "Garanti Başlangıç"}.kind(EditKind::Date),
                     Column{"WARRANTYEND", "Garanti Bitiş"}.kind(EditKind::Date),
                     {"DESCRIPTION", "Açıklama"},
                     Column{"PROJECTID", "Proje No"}.choice(),
                     Column{"ROOTPORDERSNO", "Ürt.Sipariş"}.readOnly()}}
            .view("dbgStockLotsTv")
            .navigator()
            .named("dbgStockLots");
    }

    void FormShow() override {
        LineRowsDialog::FormShow();
        rows.First();
        if (rows.RecordCount() > 1) {
            pcLots.setActivePageIndex(1);
            btnLotCogalt.Visible = editable;
        } else {
            focus(&get<Control>("edtOPPLOTNO"));
        }
    }

    double quantityOfLine(const QString& unit) const {
        return FieldValueOrDefault(line, "QUANTITY" + unit, 0).toDouble();
    }

    void takeLineQuantities() {
        rows.Edit();
        for (const QString& unit : UnitSuffixes)
            rows["QUANTITY" + unit] = quantityOfLine(unit);
    }

    void askAndSplit() {
        viewOf(rows)->finishRecord();
        const QString answer = ShowInputBox("Lot Çoğalt", "Satır Sayısı", "0").value_or("0");
        if (const int more = Value(answer).toInt(); more > 0)
            splitLot(rows, more, LotNoFisNoDan);
    }

    /// Keeps the dialog open, with the focus where the user has to type.
    [[noreturn]] void refuse(const QString& message, const QString& field) {
        MsgUyar(message);
        const bool isSingle = pcLots.ActivePageIndex() == 0;
        if (auto* control = find<Control>(isSingle ? "edt" + field : "dbgStockLots"))
            focus(control);
        if (!isSingle)
            viewOf(rows)->setFocusedColumn(viewOf(rows)->column(field));
        throw Abort();
    }

    void keepNumberedLots() {
        viewOf(rows)->finishRecord();
        if (isBlank(rows["LOTNO"]))
            refuse("Lot No Boş Geçilemez.", "LOTNO");
        for (rows.First(); !rows.Eof();)
            isBlank(rows["LOTNO"]) ? rows.Delete() : rows.Next();
    }

    void requireLineQuantities() {
        for (const QString& unit : UnitSuffixes) {
            if (!SameFloat(rows.sum("QUANTITY" + unit), quantityOfLine(unit)))
                refuse("Evrak da Girdiğini Miktar Kadar Lot Girişi Yapmalısınız", "QUANTITY" + unit);
        }
    }

    void confirm() {
        keepNumberedLots();
        for (DataSet& lot : rows) {
            if (OppLotNoReq && isBlank(lot["OPPLOTNO"]))
                refuse("Karşı Lot Numarasını Giriniz", "OPPLOTNO");
            // Posting has the document check the row, even one that the user has not touched.
            rows.RecordCount() == 1 ? takeLineQuantities() : lot.Edit();
            lot.Post();
        }
        requireLineQuantities();
    }

    void FormCloseQuery(bool& canClose) override {
        LineRowsDialog::FormCloseQuery(canClose);
        if (ModalResult == mrOk || !editable)
            return;
        const Override unchecked(userEntersLots, false);
        keepNumberedLots();
        requireLineQuantities();
    }
};

bool KarsiLotKontrol() { return userEntersLots; }

void UretimSiparisiBul(const DataSet* orderLinks, const DataSet* requestLinks, DataSet& lots, int ItemNo) {
    const auto linksOfLine = [&](const DataSet* rows) {
        std::vector<Values> links;
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            if (valueIn(*rows, row, "ROOTRECEIPTITEMNO") == ItemNo)
                links.push_back({session().CompanyId, session().CPeriodId, valueIn(*rows, row, "RECEIPTID"),
                                 valueIn(*rows, row, "ITEMNO")});
        }
        return links;
    };
    const std::vector<Values> ofRequests = linksOfLine(requestLinks);
    const QString requestLine = !ofRequests.empty() ? "R.RECEIPTID = :RECEIPTID AND R.ITEMNO = :ITEMNO" : R"(
        EXISTS (SELECT 1 FROM REQUESTTRANS T
                WHERE T.COMPANYID = R.COMPANYID AND T.CPERIODID = R.CPERIODID AND T.RECEIPTID = R.RECEIPTID
                  AND T.ITEMNO = R.ITEMNO AND T.ROOT = 203 AND T.ROOTID = :RECEIPTID AND T.ROOTRECEIPTITEMNO = :ITEMNO))";
    TupQuery order;
    order.SQL = R"(
        SELECT TOP 1 R.ROOTID AS PORDERSID, P.PORDERSNO FROM REQUESTITEM R
        LEFT JOIN PORDERS P ON P.COMPANYID = R.COMPANYID AND P.PORDERSID = R.ROOTID
        WHERE R.COMPANYID = :COMPANYID AND R.CPERIODID = :CPERIODID AND R.ROOTID > 0 AND )" +
                requestLine;

    for (const Values& link : ofRequests.empty() ? linksOfLine(orderLinks) : ofRequests) {
        if (!order.openWith(link).IsEmpty())
            lots.append({{"ROOTRECEIPTITEMNO", ItemNo},
                         {"ENTRYEXIT", StockSide::Entry},
                         {"ROOTPORDERSID", order["PORDERSID"]},
                         {"ROOTPORDERSNO", order["PORDERSNO"]}});
    }
}

bool enterLots(Component& owner, const LotEntryRequest& request) {
    const auto dialog = makeDialog<TfrmStockLotGir>(lotEntryCode, &owner, request);
    if (request.editable) {
        if (request.lots.IsEmpty())
            UretimSiparisiBul(request.orderLinks, request.requestLinks, request.lots,
                              request.line["ITEMNO"].AsInteger());
        dialog->beginFirstLot();
    }
    const Override armed(userEntersLots, true);
    return dialog->ShowModal() == mrOk;
}

bool editLotNumbers(Component& owner, int lotId, LotNumbers numbers) {
    TupQuery stored("SELECT * FROM STOCKLOTS WHERE COMPANYID = :COMPANYID AND STOCKLOTSID = :STOCKLOTSID",
                    session().CompanyId, lotId);
    if (stored.IsEmpty())
        return false;
    TupMemoryData line({{"ITEMNO", ftInteger}, {"STOCKID", ftInteger}, {"GRADEID", ftInteger}});
    line.append({{"ITEMNO", 0}, {"STOCKID", stored["STOCKID"]}, {"GRADEID", stored["GRADEID"]}});
    TupMemoryData lot(lotRowFields());
    lot.Append();
    lot.copyRecordFrom(stored);
    lot["ROOTRECEIPTITEMNO"] = 0;
    lot["ENTRYEXIT"] = StockSide::Entry;
    lot.Post();
    if (makeDialog<TfrmStockLotGir>(lotEntryCode, &owner, LotEntryRequest{line, lot})->ShowModal() != mrOk)
        return false;

    stored.Edit();
    for (const QString name : {"LOTNO", "OPPLOTNO", "QUALITYDOCNO", "OPPQUALITYDOCNO"})
        stored[name] = lot[name];
    if (!lot["LASTUSEDATE"].IsNull())
        stored["LASTUSEDATE"] = lot["LASTUSEDATE"];
    if (numbers == LotNumbers::WithBatch)
        stored["BATCHNO"] = lot["BATCHNO"];
    DNTableBeforePostEvent(stored);
    stored.Post();
    return true;
}

} // namespace kavrel
