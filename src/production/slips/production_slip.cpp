// The production slip: a quantity of one product is made in a warehouse out of the components of its recipe.
#include "core/barcodes/weighed_barcodes.h"
#include "core/data/conditions.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/pickers/order_picker.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/voucher_writing.h"
#include "forms/base/record_names.h"
#include "platform/data/database.h"
#include "posting/vouchers/document_vouchers.h"
#include "production/slips/production_rules.h"
#include "stock/library/line_rows.h"
#include "stock/library/stock_facts.h"
#include "stock/serials/serial_dialogs.h"
#include "stock/serials/serial_numbers.h"
#include "stock/units/unit_conversion.h"

#include <cmath>
#include <optional>

namespace kavrel {
namespace {

constexpr int ProductionSlip = 306;
enum MovementType { Produced = 3557, Loss = 3541 };

/// One component of the recipe that a product's slip is filled from.
struct RecipeRow {
    int stockId = 0, depotId = 0, gradeId = 0;
    QString stockNo, stockName;
    double quantity = 0, recipeQuantity = 0;
    bool graded = false; ///< from a graded recipe, which carries losses
    Value stockIdLoss, depotIdLoss, gradeIdLoss, lossPercent;
};

class TfrmImalat final : public TfrmFISCLASS {
    const int costType = GetSysParamInt("MALIYETTIPI_306");
    TupFlatButton& btnSiparis = add<TupFlatButton>("btnSiparis");
    TupCurrencyEdit& edtOkutulan = add<TupCurrencyEdit>("edtOkutulan"); ///< the quantity weighed into the barcodes
    TupFlatButton& btnLotAktar = add<TupFlatButton>("btnLotAktar");
    double scannedQuantity = 0;
    bool enteringSerials = false;
    int expandedProduct = -1; ///< the product whose recipe the lines were filled from
    bool settingAmounts = false, settingLoss = false;

    void define() override {
        Root.DetayCard = "STOCK";
        master({.table = "VE_WORKPRO", .key = "RECEIPTID", .lines = "VE_WORKPROITEM"});
        TfrmFISCLASS::define();
        Caption = "Ürün İmalat Fişleri";
        MasterNoField = "RECEIPTNO";
        DefTransType = ProductionSlip;
        group(documentGroup, Edit{"DOCUMENTNO", "Döküman No"});
        group("Üretilen Ürün", Lookup{"STOCKNO", "Stok No"}.named("EDTSTOCKNO"),
              Lookup{"STOCKNAME", "Stok Adı"}.width(30), Choice{"GRADEID", "Nitelik"}, Number{"QUANTITY", "Miktar"},
              Choice{"DEPOTID", "Depo"}.named("EDTDEPOTID"), Edit{"LOTNO", "Lot No"}.named("EDTLOTNO"),
              Edit{"BARCODE", "Barkod"}, Number{edtOkutulan, "Okutulan Miktar"}.readOnly().noTabStop(),
              Button{btnLotAktar, "Aktar", [this] { btnLotAktarClick(); }}.icon("import"));
        group("Maliyet ve Fire", Number{"PRICE", "Birim Maliyet"}.readOnly().noTabStop(),
              Number{"TOTAL", "Toplam Maliyet"}.readOnly().noTabStop(), Lookup{"STOCKNOLOSS", "Fire Stok No"},
              Choice{"DEPOTIDLOSS", "Fire Depo"}, Number{"LOSSQUANTITY", "Fire Miktar"},
              Number{"LOSSPERCENT", "Fire Oranı %"});
        group("Sipariş", Lookup{"ACTNO", "Cari No"}, Lookup{"ACTNAME", "Cari Adı"},
              Number{"ORDERITEMNO", "Sipariş Satırı"}.readOnly().noTabStop());
        list({{"DOCUMENTNO", "Döküman No"},
              {"STOCKNO", "Stok No"},
              Column{"STOCKNAME", "Stok Adı"}.width(30),
              {"QUANTITY", "Miktar"},
              {"PRICE", "Birim Maliyet"},
              {"TOTAL", "Toplam Maliyet", Footer::Sum},
              {"LOTNO", "Lot No"}});
        lines({Column{"DEPOTID", "Depo"}.choice().width(12),
               {"QUANTITY", "Miktar"},
               Column{"UNITID", "Birim"}.choice().width(8),
               Column{"QUANTITY2", "Miktar 2"}.hidden(),
               Column{"QUANTITY3", "Miktar 3"}.hidden(),
               Column{"NOTCONVERTUNIT", "Birim Çevrim Yapma"}.hidden(),
               {"PRICE", "Fiyat"},
               {"TOTAL", "Tutar", Footer::Sum},
               Column{"LOSSQUANTITY", "Fire Miktar"},
               Column{"LOSSPERCENT", "Fire Oranı %"},
               Column{"DEPOTIDLOSS", "Fire Depo"}.choice().hidden(),
               Column{"BARCODE", "Barkod"}.hidden()},
              "DESCRIPTION");
        for (DataSet* data : std::initializer_list<DataSet*>{&qryMaster, &tmpDetail})
            declareLookup(*data, "DEPOTIDLOSS", {}, "DEPOTID");
        toolbar(Button{btnSiparis, "Sipariş Seçim", [this] { btnSiparisClick(); }}.icon("cart"));
        pmIslemler.item("miLotBilgisi", "Lot Bilgisi", [this] { askForLots(true); });
    }

    void upFormAfterCreate() override {
        TfrmFISCLASS::upFormAfterCreate();
        // The header is line 1 of itself: the serials of the product are entered and written against it.
        if (!qryMaster.has("ITEMNO"))
            qryMaster.calculated("ITEMNO", ftInteger);
        qryMaster.OnCalcFields += [](DataSet& header) { header["ITEMNO"] = 1; };
        tmpDetail["STOCKID"].Required = false;
        qryMaster["STOCKID"].OnChange += [this] { productChanged(); };
        for (const char* amount : {"QUANTITY", "PRICE", "TOTAL"})
            qryMaster[amount].OnChange += [this](Field& field) { headerAmountChanged(field.FieldName()); };
        for (const char* loss : {"LOSSQUANTITY", "LOSSPERCENT"}) {
            qryMaster[loss].OnChange += [this](Field& field) { lossChanged(qryMaster, field.FieldName()); };
            tmpDetail[loss].OnChange += [this](Field& field) {
                if (!OnLoadTmp)
                    lossChanged(tmpDetail, field.FieldName());
            };
        }
        qryMaster["BARCODE"].OnChange += [this] { barcodeScanned(); };
        showScannedQuantity(false);
        qryMaster["DEPOTID"].OnChange += [this] {
            if (!OnLoadTmp && qryMaster.editing() && !tmpDetail.IsEmpty())
                DetaydakiAlaniDegistir("DEPOTID", "Fiş detayındaki depolar değiştirilsin mi?");
        };
    }

    bool editing() const { return qryMaster.editing(); }

    // Entering

    void qryMasterAfterInsert() override {
        TfrmFISCLASS::qryMasterAfterInsert();
        const Override<bool> quiet(settingAmounts, true);
        qryMaster["QUANTITY"] = 1;
        qryMaster["INSERTDATE"] = ServerNow();
    }

    void BTNYeniClick() override {
        TfrmFISCLASS::BTNYeniClick();
        get<Control>("EDTLOTNO").Enabled = true;
        clearScannedQuantity();
        expandedProduct = -1;
    }

    void BTNDuzeltClick() override {
        TfrmFISCLASS::BTNDuzeltClick();
        get<Control>("EDTLOTNO").Enabled = false; // the lot was made with the slip, and keeps its number
        clearScannedQuantity();
        expandedProduct = qryMaster["STOCKID"].AsInteger();
    }

    // Weighed barcodes: each one scanned adds the quantity inside it, until "Aktar" makes that the produced one.

    void showScannedQuantity(bool shown) { edtOkutulan.Visible = btnLotAktar.Visible = shown; }

    void clearScannedQuantity() {
        scannedQuantity = 0;
        edtOkutulan.setEditValue(0);
    }

    void barcodeScanned() {
        if (OnLoadTmp || !editing())
            return;
        const QString barcode = qryMaster["BARCODE"].AsString().trimmed();
        const bool weighed = MiktarliBarkodmu(barcode);
        showScannedQuantity(weighed);
        if (!weighed)
            return;
        bool isNumber = false;
        const double inside = barcode.mid(7, 5).toDouble(&isNumber);
        const int divisor = BarkodBolenDegeri(barcode);
        scannedQuantity += isNumber ? inside / (divisor == 0 ? 1 : divisor) : 0;
        edtOkutulan.setEditValue(scannedQuantity);
    }

    void btnLotAktarClick() {
        if (editing())
            qryMaster["QUANTITY"] = scannedQuantity;
    }

    void productChanged() {
        const int product = qryMaster["STOCKID"].AsInteger();
        if (OnLoadTmp || !editing() || product == expandedProduct)
            return;
        expandedProduct = product;
        if (product > 0 && StokBilgi(product)["FOLLOWLOT"].AsBoolean() && qryMaster["QUANTITY"].AsFloat() == 1) {
            const Override<bool> quiet(settingAmounts, true);
            qryMaster["QUANTITY"] = 0; // a lot's quantity is typed, or weighed
        }
        InsertRecete(true);
    }

    void headerAmountChanged(const QString& name) {
        if (settingAmounts || OnLoadTmp || !editing())
            return;
        const Override<bool> guard(settingAmounts, true);
        const double quantity = qryMaster["QUANTITY"].AsFloat();
        if (name == "QUANTITY") {
            InsertRecete(false);
            followLoss(qryMaster);
        }
        sumLines();
        if (quantity > 0)
            qryMaster["PRICE"] = qryMaster["TOTAL"].AsFloat() / quantity;
    }

    /// A loss quantity and its percentage of the record's quantity follow each other.
    void lossChanged(DataSet& record, const QString& name) {
        if (settingLoss || !record.editing())
            return;
        const Override<bool> guard(settingLoss, true);
        const double quantity = record["QUANTITY"].AsFloat();
        if (name == "LOSSQUANTITY")
            record["LOSSPERCENT"] = production::percentOf(quantity, record["LOSSQUANTITY"].AsFloat());
        else
            record["LOSSQUANTITY"] = production::lossOf(quantity, record["LOSSPERCENT"].AsFloat());
    }

    void followLoss(DataSet& record) { lossChanged(record, "LOSSPERCENT"); }

    // The recipe

    std::vector<RecipeRow> recipe() {
        std::vector<RecipeRow> rows;
        const int product = qryMaster["STOCKID"].AsInteger(), grade = qryMaster["GRADEID"].AsInteger();
        for (DataSet& row : TupQuery(R"(
                SELECT SM.QTYTREE, SMI.STOCKIDOTHER, SMI.STOCKNO, SMI.STOCKNAME, SMI.QUANTITY, SMI.DEPOTID, SMI.GRADEID,
                       SMI.STOCKIDLOSS, SMI.DEPOTIDLOSS, SMI.GRADEIDLOSS, SMI.LOSSPERCENT
                FROM VE_STOCKMIXED SM JOIN VE_STOCKMIXEDITEM SMI ON SMI.COMPANYID = SM.COMPANYID
                     AND SMI.CPERIODID = SM.CPERIODID AND SMI.RECEIPTID = SM.RECEIPTID
                WHERE SM.COMPANYID = :CI AND SM.CPERIODID = :PI AND SM.STOCKID = :STOCK AND ISNULL(SM.GRADEID, 0) = :GRADE
                ORDER BY SMI.ITEMNO)",
                                     session().CompanyId, session().CPeriodId, product, grade))
            rows.push_back({row["STOCKIDOTHER"].AsInteger(), row["DEPOTID"].AsInteger(), row["GRADEID"].AsInteger(),
                            row["STOCKNO"].AsString(), row["STOCKNAME"].AsString(), row["QUANTITY"].AsFloat(),
                            row["QTYTREE"].AsFloat(), true, row["STOCKIDLOSS"].value(), row["DEPOTIDLOSS"].value(),
                            row["GRADEIDLOSS"].value(), row["LOSSPERCENT"].value()});
        if (!rows.empty())
            return rows;
        for (DataSet& row : TupQuery(R"(
                SELECT S.QTYTREE, P.STOCKIDOTHER, dbo.GETSTOCKSTOCKNO(P.COMPANYID, P.STOCKIDOTHER) AS STOCKNO,
                       dbo.GETSTOCKSTOCKNAME(P.COMPANYID, P.STOCKIDOTHER) AS STOCKNAME, P.QUANTITY, P.DEPOTID
                FROM STOCK S JOIN STOCKMIXEDPACKAGE P ON P.COMPANYID = S.COMPANYID AND P.STOCKID = S.STOCKID
                WHERE S.COMPANYID = :CI AND S.STOCKID = :STOCK
                ORDER BY P.ITEMNO)",
                                     session().CompanyId, product))
            rows.push_back({row["STOCKIDOTHER"].AsInteger(), row["DEPOTID"].AsInteger(), 0, row["STOCKNO"].AsString(),
                            row["STOCKNAME"].AsString(), row["QUANTITY"].AsFloat(), row["QTYTREE"].AsFloat()});
        return rows;
    }

    /// Fills the lines from the recipe for a new product, or rescales the recipe's lines for a new quantity; lines
    /// added by hand keep their quantities, and a component removed from the slip does not come back.
    void InsertRecete(bool newProduct) {
        const double produced = qryMaster["QUANTITY"].AsFloat();
        if (qryMaster["STOCKID"].AsInteger() < 1 || enteringSerials)
            return;
        newProduct = newProduct || tmpDetail.IsEmpty();
        if (newProduct) {
            // The lines of the former product go, and the lots chosen for them with them.
            while (!tmpStockLots.IsEmpty())
                tmpStockLots.Delete();
            while (!tmpDetail.IsEmpty())
                tmpDetail.Delete();
        }
        if (produced == 0)
            return;
        const std::vector<RecipeRow> rows = recipe();
        bool headerTaken = false;
        for (const RecipeRow& row : rows) {
            if (newProduct) {
                tmpDetail.Append();
            } else if (tmpDetail.Locate("STOCKID", row.stockId)) {
                tmpDetail.Edit();
            } else {
                continue;
            }
            tmpDetail["STOCKID"] = row.stockId; // which brings its number and name
            if (tmpDetail["STOCKNO"].AsString().isEmpty()) {
                // Not while the product's own lookup is being settled: the recipe has them.
                const Override<bool> quiet(OnLoadTmp, true);
                tmpDetail["STOCKNO"] = row.stockNo;
                tmpDetail["STOCKNAME"] = row.stockName;
            }
            BirimIdSet(tmpDetail);
            if (row.depotId > 0)
                tmpDetail["DEPOTID"] = row.depotId;
            if (row.graded) {
                tmpDetail["STOCKIDLOSS"] = row.stockIdLoss;
                tmpDetail["DEPOTIDLOSS"] = row.depotIdLoss;
                tmpDetail["GRADEID"] = row.gradeId;
                tmpDetail["GRADEIDLOSS"] = row.gradeIdLoss;
                tmpDetail["LOSSPERCENT"] = row.lossPercent;
            }
            tmpDetail["QUANTITY"] = production::componentQuantity(row.quantity, produced, row.recipeQuantity);
            if (!tmpDetail["NOTCONVERTUNIT"].AsBoolean())
                BirimCevrimleri(tmpDetail, "QUANTITY");
            followLoss(tmpDetail);
            priceLine();
            tmpDetail.Post();
            if (row.graded && !headerTaken && newProduct) {
                headerTaken = true;
                takeRecipeHeader();
            }
        }
        askForProductSerials();
    }

    /// A product that follows serial numbers enters with one for each piece made.
    void askForProductSerials(bool whenMissing = false) {
        const int product = qryMaster["STOCKID"].AsInteger();
        if (product < 1 || !StokBilgi(product)["FOLLOWSERIAL"].AsBoolean() || enteringSerials)
            return;
        if (whenMissing && productSerials() == qryMaster["QUANTITY"].AsFloat())
            return;
        const Override<bool> entering(enteringSerials, true);
        enterSerials(*this, {.line = qryMaster, .serials = tmpStockSeries, .Root = ProductionSlip});
    }

    /// A graded recipe also names where the product's own loss goes.
    void takeRecipeHeader() {
        const TupQuery header(R"(
            SELECT * FROM STOCKMIXED WHERE COMPANYID = :CI AND CPERIODID = :PI AND STOCKID = :STOCK
                 AND ISNULL(GRADEID, 0) = :GRADE ORDER BY RECEIPTID)",
                              session().CompanyId, session().CPeriodId, qryMaster["STOCKID"].AsInteger(),
                              qryMaster["GRADEID"].AsInteger());
        if (header.IsEmpty())
            return;
        for (const char* name : {"GRADEIDLOSS", "STOCKIDLOSS", "DEPOTIDLOSS", "LOSSPERCENT"})
            qryMaster[name] = header[name].value();
        followLoss(qryMaster);
    }

    // Lines

    void tmpDetailAfterInsert() override {
        if (!OnLoadTmp) {
            tmpDetail["QUANTITY"] = 1;
            tmpDetail["DEPOTID"] = qryMaster["DEPOTID"].value();
        }
        TfrmFISCLASS::tmpDetailAfterInsert();
    }

    void tmpDetailBeforePost() override {
        if (!OnLoadTmp && tmpDetail["STOCKID"].AsInteger() < 1) {
            tmpDetail.Cancel();
            throw Abort();
        }
        TfrmFISCLASS::tmpDetailBeforePost();
        if (!OnLoadTmp && !lotsChosen())
            askForLots(false);
    }

    /// Whether the line's lots make up its quantity.
    bool lotsChosen() {
        double sum = 0;
        for (DataRow lot : tmpStockLots.rows())
            if (lot["ROOTRECEIPTITEMNO"].AsInteger() == tmpDetail["ITEMNO"].AsInteger())
                sum += lot["QUANTITY"].AsFloat();
        return std::abs(sum - tmpDetail["QUANTITY"].AsFloat()) < 1e-9;
    }

    void TmpDetailSatirTopla() override {
        if (!OnLoadTmp && editing())
            sumLines();
    }

    void sumLines() {
        double total = 0;
        for (DataRow line : tmpDetail.rows())
            total += line["TOTAL"].AsFloat();
        const Override<bool> guard(settingAmounts, true);
        qryMaster["TOTAL"] = total;
        const double quantity = qryMaster["QUANTITY"].AsFloat();
        if (quantity > 0)
            qryMaster["PRICE"] = total / quantity;
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        TfrmFISCLASS::TmpDetailSatirAlanDegisti(field);
        const QString& name = field.FieldName();
        if (OnLoadTmp || !editing() || !tmpDetail.editing())
            return;
        if (name == "BARCODE")
            return BarcodeDegisimi(field.AsString());
        if (name.startsWith("QUANTITY") && !tmpDetail["NOTCONVERTUNIT"].AsBoolean())
            BirimCevrimleri(tmpDetail, name);
        if (name.startsWith("QUANTITY"))
            followLoss(tmpDetail);
        const bool card = name == "STOCKID" || name == "STOCKNO" || name == "STOCKNAME";
        if ((card || name == "QUANTITY") && tmpDetail["STOCKID"].AsInteger() > 0)
            priceLine();
        else if (name == "PRICE" || name == "TOTAL")
            lineAmounts(name);
    }

    /// The component's price by the company's cost method, as its save would give a line of code without one. A
    /// currency that the day has no rate for is asked for as the line's currency is.
    void priceLine() {
        const int priceType = GetDefaultPriceType();
        // The rate is read here once, not again by the line's currency fields as they change.
        const Override byCode(tmpDetail.Tag, TagFilledByCode);
        production::priceComponent(qryMaster, tmpDetail, costType, priceType,
                                   [](const QString& currency, const Value& day) { return DovizKur(day, currency); });
    }

    void lineAmounts(const QString& changed) { production::followComponentAmounts(tmpDetail, changed); }

    void askForLots(bool fromMenu) {
        GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
        if (!LotluTakip())
            return;
        StokLotCikisForm(fromMenu);
    }

    // The order line

    void btnSiparisClick() {
        if (!editing())
            return;
        if (qryMaster["ACTID"].AsInteger() < 1)
            return (void)MsgUyar("Cari Seçiniz");
        const Owned<> form = makeFormWithCode("TfrmOrderSelection", OrderPickerCode, this);
        auto& picker = roleOf<TfrmOrderSelection>(*form);
        TupQuery taken("SELECT * FROM ORDERSTRANS WHERE 1 = 0");
        TupMemoryData none;
        none.LoadFromDataSet(taken);
        picker.PRoot = ProductionSlip;
        picker.tmpTrans = &none;
        picker.narrow(R"(I.QUANTITY > ISNULL((SELECT SUM(W.QUANTITY) FROM WORKPRO W WHERE W.COMPANYID = I.COMPANYID
                         AND W.CPERIODID = I.CPERIODID AND W.ORDERRECEIPTID = I.RECEIPTID
                         AND W.ORDERITEMNO = I.ITEMNO), 0))");
        picker.DosyaHazirla(qryMaster["ACTID"].AsInteger(), 103, qryMaster["TRANSDATE"].AsDateTime());
        if (picker.ShowModal() != mrOk || picker.tmpSecilen.IsEmpty())
            return;
        if (picker.tmpSecilen.RecordCount() > 1)
            return (void)MsgUyar("Birden Fazla Sipariş Satırı Seçemezsiniz");
        takeOrderLine(picker.tmpSecilen["RECEIPTID"].AsInteger(), picker.tmpSecilen["ITEMNO"].AsInteger());
    }

    /// The slip makes what earlier slips left of the order line.
    void takeOrderLine(int order, int item) {
        const TupQuery line("SELECT STOCKID, QUANTITY FROM ORDERSITEM WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                            "RECEIPTID = :ID AND ITEMNO = :ITEM",
                            session().CompanyId, session().CPeriodId, order, item);
        const double made =
            db().scalar("SELECT ISNULL(SUM(QUANTITY), 0) FROM WORKPRO WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                        "ORDERRECEIPTID = :ID AND ORDERITEMNO = :ITEM AND RECEIPTID <> :SELF",
                        session().CompanyId, session().CPeriodId, order, item, documentId())
                .toDouble();
        const double ordered = line["QUANTITY"].AsFloat();
        if (ordered <= made)
            return (void)MsgUyar("Bu Siparişin Tamamına İmalat Fişi Oluşmuş");
        qryMaster["ORDERRECEIPTID"] = order;
        qryMaster["ORDERITEMNO"] = item;
        {
            const Override<bool> quiet(settingAmounts, true);
            qryMaster["QUANTITY"] = made > 0 ? ordered - made : ordered;
        }
        qryMaster["STOCKID"] = line["STOCKID"].value();
        if (qryMaster["STOCKID"].AsInteger() == line["STOCKID"].AsInteger())
            InsertRecete(true);
    }

    double productSerials() {
        double entered = 0;
        for (DataRow serial : tmpStockSeries.rows())
            if (serial["ROOTRECEIPTITEMNO"].AsInteger() == 1 &&
                serial["ENTRYEXIT"].AsInteger() == int(StockSide::Entry))
                ++entered;
        return entered;
    }

    // Saving

    void prepareSave() override {
        if (qryMaster["STOCKID"].AsInteger() < 1)
            MessageAbort("Stok Seçiniz", mtWarning);
        askForProductSerials(true);
        TfrmFISCLASS::prepareSave();
    }

    /// The slip's kind makes its product's lot before its header, its own movements after and passes its price on
    /// (`production::productionSlips`); the serial numbers of the product enter with it, and it makes no voucher as
    /// it is saved.
    DocumentDraft draft() override {
        DocumentDraft document = TfrmFISCLASS::draft();
        if (!cancelled())
            draftProductSerials(document);
        return document;
    }

    /// The header is line 1 of itself: the product's serial numbers enter under it, in its warehouse.
    void draftProductSerials(DocumentDraft& document) {
        const KeepPosition keep(tmpStockSeries);
        for (int row = 0; row < tmpStockSeries.rowCount(); ++row) {
            tmpStockSeries.moveTo(row);
            if (tmpStockSeries["ROOTRECEIPTITEMNO"].AsInteger() != 1 ||
                tmpStockSeries["ENTRYEXIT"].AsInteger() != int(StockSide::Entry))
                continue;
            Record serial = Record::of(tmpStockSeries);
            serial.remove("STOCKSERIESID"); // stored by its number
            for (const char* stamp : {"INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"})
                serial.remove(stamp);
            const Value account = document.header["ACTID"];
            document.serials.push_back(serial.set("STOCKID", document.header["STOCKID"])
                                           .set("DEPOTID", document.header["DEPOTID"])
                                           .set("ACTID", account.isNull() ? serial["ACTID"] : account)
                                           .set("TRANSDATE", document.header["TRANSDATE"]));
        }
    }

    bool cancelled() const { return qryMaster["STATUS"].AsInteger() == StatusCancelled; }

    void afterSaveCommitted() override {
        TfrmFISCLASS::afterSaveCommitted();
        qryMasterReOpen(documentId());
    }

    void btnMuhKayitAtClick() override {
        if (qryMaster["ACCCHECK"].AsBoolean())
            return (void)MsgUyar("Muhasebe Kaydı Var.");
        TfrmFISCLASS::btnMuhKayitAtClick();
        writeVoucher(*this, [this] {
            Root.RootId = documentId();
            Root.RootNo = qryMaster["RECEIPTNO"].AsString().left(30);
            Root.TransDate = qryMaster["TRANSDATE"].AsDateTime();
            Root.TransType = qryMaster["TRANSTYPE"].AsInteger();
            Root.TableMaster = &qryMaster;
            Root.TableDetail = &qryDetail;
            Root.SystemCurrCode = session().SystemDoviz;
            Root.FiyatFarki =
                db().scalar("SELECT PRICEDIFF FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID",
                            qryMaster["RECEIPTTYPE"].AsInteger())
                    .toBool();
            GenelFisMuhasebe(Root, false);
        });
    }
};

const RegisterForm<TfrmImalat> productionSlip{"TfrmImalat"};

} // namespace
} // namespace kavrel
