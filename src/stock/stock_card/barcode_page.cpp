// The barcodes of the stock card.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/text/text.h"
#include "forms/base/record_checks.h"
#include "stock/library/barcodes.h"
#include "stock/library/shelf_labels.h"
#include "stock/stock_card/stock_card.h"
#include "stock/stock_card/stock_card_ports.h"

namespace kavrel {
namespace {

constexpr int BarcodePlu = 3, BarcodeScale = 4, BarcodeScaleByPiece = 6;
constexpr int longestBarcode = 16;

const ChoiceItems barcodeTypes{{BarcodeEan8, "EAN 8"},  {BarcodeEan13, "EAN 13"},
                               {BarcodePlu, "PLU"},     {BarcodeScale, "TERAZİ"},
                               {BarcodeOther, "DİĞER"}, {BarcodeScaleByPiece, "TERAZİ (Adetli)"}};

/// A weighed article's barcode ends in its quantity; only the part before that names the stock.
QString withoutQuantity(const QString& barcode) {
    const qint64 length = GetSysParamInt("BARKODSTOKNOUZUNLUGU");
    const bool isWeighed = barcode.size() > 1 && GetSysParam("BARKODBASLANGICIMIKTARLI").contains(barcode.left(2));
    return isWeighed && length > 0 ? barcode.left(length) : barcode;
}

} // namespace

void TfrmStokKart::addBarcodePage() {
    DataSet& row = tmpStockBarcodes;
    const auto complete = [this, &row] {
        const QString typed = get<GridView>("grd2TStockBarcodes").column("BARCODE").Text();
        if (typed.size() != 7 && typed.size() != 12)
            return;
        get<GridView>("grd2TStockBarcodes").column("BARCODE").setEditValue(withCheckDigit(typed));
        row.Post();
    };
    page("Barkodlar", Grid{row,
                           {Column{"BARCODETYPE", "Barkod Tipi"}.choice(barcodeTypes).width(14),
                            Column{"BARCODE", "Barkod"}.width(18).onButton(complete).with(
                                [](GridColumn& it) { it.Properties.MaxLength = longestBarcode; }),
                            Column{"UNITID", "Birim"}.choice(),
                            {"QUANTITY", "Miktar"},
                            Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice(),
                            {"PRICE", "Fiyat"},
                            Column{"GRADENAME", "Nitelik Adı"}.lookup(),
                            Column{"ACTNO", "Müşteri No"}.lookup(),
                            Column{"ACTNAME", "Müşteri Adı"}.lookup().hidden(),
                            {"TERAZITUSNO", "Terazi Tuş No"},
                            {"OUTPRODUCT", "Dış Stok"},
                            {"DESCRIPTION", "Açıklama"},
                            Column{"ITEMNO", "İtem No"}.readOnly().hidden()}}
                          .view("grd2TStockBarcodes")
                          .named("grdStockBarcodes"));
    row.OnNewRecord += [this, &row] {
        if (!isTyping())
            return;
        row["BARCODETYPE"] = BarcodeEan13;
        row["UNITID"] = qryMaster["UNITID"];
        row["STOCKID"] = masterKey();
    };
    row.BeforePost += [this] { checkBarcode(); };
    get<Control>("grdStockBarcodes").OnExit += [&row] {
        if (row.State() == dsInsert && row["BARCODE"].AsString().isEmpty())
            row.Cancel();
    };
    stored(tmpStockBarcodes).BeforePost += [this](DataSet& written) {
        if (written["UNITID"].AsInteger() == 0)
            written["UNITID"] = qryMaster["UNITID"];
        TableMaxValue(written, "STOCKBARCODES", "ITEMNO;STOCKID");
    };

    pmIslemler.item("miSonBarkodNoGetir", "Son Terazi Barkod No Getir",
                    [this] { takeNextNumber(BarcodeScale, "Önce Barkod bilgisini silin."); });
    pmIslemler.item("miSonPluNoGetir", "Son PluNo Getir",
                    [this] { takeNextNumber(BarcodePlu, "Önce Barkod bilgisini silin veya yeni kayıt ekleyin"); });
    pmIslemler.item("miCheckDigit", "Check Digit Hesapla", [this, &row] {
        commit();
        BarkodUret(row["BARCODE"].AsString());
    });
}

void TfrmStokKart::checkBarcode() {
    DataSet& row = tmpStockBarcodes;
    if (!isTyping())
        return;
    const QString barcode = withoutQuantity(row["BARCODE"].AsString().trimmed());
    if (barcode.isEmpty()) {
        row.Cancel();
        throw Abort();
    }
    const int type = row["BARCODETYPE"].AsInteger();
    if ((type == BarcodeEan8 && barcode.size() != 8) || (type == BarcodeEan13 && barcode.size() != 13))
        MessageAbort("Barkod Uzunluğunu Hatalı.");
    if (type != BarcodeOther && DigitsOnly(barcode) != barcode)
        MessageAbort("Yanlış Karakter Kullandınız.");
    row["BARCODE"] = barcode;

    Value user = db().scalar("SELECT STOCKNO FROM VE_STOCKBARCODES WHERE BARCODE = :BARCODE AND STOCKID <> :ID AND " +
                                 CompanyCond(),
                             barcode, stockId());
    // The table holds each barcode once, also within one stock.
    if (!IsUniqueGridRow("BARCODE", row))
        user = qryMaster["STOCKNO"].AsString();
    if (!user.isNull())
        MessageAbort("Bu Barkod " + user.toString() + " Nolu Stokta Kullanılmış.");
}

void TfrmStokKart::takeNextNumber(int type, const QString& refusal) {
    DataSet& row = tmpStockBarcodes;
    commit();
    if (!row["BARCODE"].AsString().isEmpty())
        MessageAbort(refusal);
    qint64 highest =
        db().scalar("SELECT MAX(TRY_CAST(BARCODE AS BIGINT)) FROM STOCKBARCODES WHERE BARCODETYPE = :TYPE AND " +
                        CompanyCond(),
                    type)
            .toInt64();
    for (int record = 0; record < row.rowCount(); ++record) {
        if (row.valueAt(record, row["BARCODETYPE"]).toInt() == type)
            highest = std::max(highest, row.valueAt(record, row["BARCODE"]).toString().toLongLong());
    }
    row.Edit();
    row["BARCODETYPE"] = type;
    row["BARCODE"] = highest > 0 ? QString::number(highest + 1) : QString();
}

/// Completes the typed barcode; without one, gives a stock that has no barcode the next of the company's series.
void TfrmStokKart::BarkodUret(const QString& typed) {
    DataSet& row = tmpStockBarcodes;
    const QString body = !typed.isEmpty() || row.RecordCount() > 0 ? typed : KartNoDuzenle("BARKODBASLANGICNO");
    if (body.isEmpty())
        return;
    const QString barcode = withCheckDigit(body);
    if (qryMaster["STOCKNO"].AsString().isEmpty())
        qryMaster["STOCKNO"] = barcode;
    row.Edit();
    row["BARCODE"] = barcode;
    if (typed.isEmpty()) {
        row["BARCODETYPE"] = barcodeTypeOf(barcode);
        row.Post();
    }
}

void TfrmStokKart::printLabel() {
    TupQuery label(GetPosEtiketMasterSql({}, {}) + " WHERE A.STOCKID = :ID AND " + AliasCompanyCond("A"),
                   listedStockId());
    const TupQuery branch("SELECT * FROM SUBE WHERE SUBEID = :ID AND " + CompanyCond(), session().SUBEID);
    const int type = FieldValueOrDefault(label, "BARCODETYPE", 0).toInt();
    int labelNo = type == BarcodeEan8    ? branch["EAN8LABELNO"].AsInteger()
                  : type == BarcodeEan13 ? branch["EAN13LABELNO"].AsInteger()
                                         : 0;
    if (labelNo == 0)
        labelNo = branch["DIGERLABELNO"].AsInteger();
    if (labelNo == 0)
        MessageAbort("Etiket Tanımı bulunamadı.");
    labelPrinter->BarkodPrint(label, labelNo, branch["BARKODYAZICIYOLU"].AsString(), "BARCODE");
}

} // namespace kavrel
