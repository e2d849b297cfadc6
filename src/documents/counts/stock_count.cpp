// The stock count: what was counted of each stock in each warehouse, grade, lot and serial number, beside what the
// books held on the count's day. Its evaluation brings the books to the counted figures.
#include "core/costs/cost_prices.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/dispatcher.h"
#include "core/screens/unattended.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/counts/count_entry.h"
#include "documents/counts/count_evaluation.h"
#include "documents/counts/count_filter.h"
#include "documents/counts/count_merge.h"
#include "documents/prices/cost_type_prices.h"
#include "documents/prices/line_changes.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

constexpr int CountKind = 325;

ChoiceItems costTypes() {
    ChoiceItems items;
    for (const Values& row :
         db().select("SELECT UPSYSSPECTYPEID, DESCRIPTION FROM VE_UPSYSSPECTYPE WHERE GROUPID=3601").rows)
        items.push_back({row[0], row[1].toString()});
    return items;
}

class TfrmStokSayim final : public TfrmupFisForm {
    int missingFrom = 0, missingDepot = 0;

    void define() override {
        Caption = "Stok Sayim";
        master({.table = "VE_STOCKCOUNT", .key = "STOCKCOUNTID", .lines = "VE_STOCKCOUNTITEM", .order = "TRANSDATE"});
        list({{"STOCKCOUNTID", "Sayim Ref."},
              {"TRANSDATE", "Tarih"},
              Column{"DESCRIPTION", "Açıklama"}.width(40),
              Column{"DEPOTID", "Depo"}.choice(),
              {"APPROVE", "Entegre"},
              {"GC", "Stok GC Fisi Olustur"},
              {"ENTRYRECEIPTID", "Stok Giris Fis Ref."},
              {"EXITRECEIPTID", "Stok Çikis Fis Ref."}});
        group("Sayım Bilgileri", Edit{"STOCKCOUNTID", "Sayim Ref."}.readOnly(),
              DateEdit{"TRANSDATE", "Tarih"}.required(), Edit{"DESCRIPTION", "Açıklama"},
              Choice{"DEPOTID", "Depo"}.named("EDTDEPOTID"));
        group("Değerleme", Choice{"COSTTYPE", "Maliyet Tipi", costTypes()}.named("cbCostType"),
              Choice{"STOCKPRICETYPEID", "Fiyat Tipi"}.named("cbPriceType"),
              Check{"GC", "Stok Giriş / Çıkış Fişi Oluştur"},
              Check{"APPROVE", "Entegre"}.readOnly().named("chkAPPROVE"));
        group("Özel Kodlar", Choice{"GROUPCODE", "Grup Kodu"}, Choice{"SPECCODE1", "Özel Kod 1"},
              Choice{"SPECCODE2", "Özel Kod 2"}, Edit{"ENTRYRECEIPTID", "Stok Giris Fis Ref."}.readOnly(),
              Edit{"EXITRECEIPTID", "Stok Çikis Fis Ref."}.readOnly());
        declareLookup(tmpDetail, "ACTID", {"ACTNO", "ACTNAME"});
        declareLookup(qryMaster, "STOCKPRICETYPEID", {}, "STOCKPRICETYPE");
        for (const char* name : {"QBAKIYE", "QBAKIYE2", "QBAKIYE3", "QUANTITY"})
            tmpDetail.calculated(name, ftFloat);
        lines({Column{"ITEMNO", "Sira No"}.width(8),
               Column{"STOCKNO", "Stok No"}.lookup(),
               Column{"STOCKNAME", "Stok Adi"}.lookup().width(28),
               {"BARCODE", "Barkod"},
               Column{"GRADENAME", "Nitelik Adi"}.lookup().hidden(),
               Column{"DEPOTID", "Depo"}.choice().width(12),
               Column{"LOTNO", "Lot No"}.lookup(),
               Column{"OPPLOTNO", "Karsi Lot No"}.readOnly().hidden(),
               Column{"SERIESNO", "Seri No"}.lookup().hidden(),
               {"QUANTITYCOUNT", "Sayim Miktari", Footer::Sum},
               Column{"UNITID", "Ana Birim"}.choice().readOnly().width(8),
               Column{"QREM", "Eldeki Miktar", Footer::Sum}.readOnly(),
               Column{"QBAKIYE", "Giris/Çikis Miktar", Footer::Sum}.readOnly(),
               Column{"QUANTITYCOUNT2", "Sayim Miktari 2"}.hidden(),
               Column{"QREM2", "Eldeki Miktar 2"}.readOnly().hidden(),
               Column{"QBAKIYE2", "Giris/Çikis Miktar 2"}.readOnly().hidden(),
               Column{"QUANTITYCOUNT3", "Sayim Miktari 3"}.hidden(),
               Column{"QREM3", "Eldeki Miktar 3"}.readOnly().hidden(),
               Column{"QBAKIYE3", "Giris/Çikis Miktar 3"}.readOnly().hidden(),
               Column{"NOTCONVERTUNIT", "Birim Çevrim Yapma"}.hidden(),
               {"PRICE", "Fiyat"},
               Column{"CURRPRICE", "Döviz Fiyati"}.hidden(),
               {"TOTAL", "Tutar", Footer::Sum},
               Column{"ACTNO", "Cari No"}.lookup().hidden(),
               Column{"ACTNAME", "Cari Adi"}.lookup().hidden(),
               Column{"DESCRIPTION", "Açiklama"}.width(24),
               Column{"GLBALERTID", "Alert Ref."}.readOnly().hidden()});
        toolbar(Button{"btnFisOlustur", "Entegrasyonu Yap", [this] { btnFisOlusturClick(); }}.icon("check"));
        toolbar(Button{"btnFisSil", "Entegrasyonu Geri Al", [this] { btnFisSilClick(); }}.icon("undo"));
        toolbar(Button{"upFlatButton1", "Maliyetlendir", [this] { upFlatButton1Click(); }}.icon("calculator"));
        insertBefore(
            DBGDetail,
            Inline{Button{"btnSifirla", "Stok Sıfırla", [this] { btnSifirlaClick(); }},
                   Button{"btnYenidenGetir", "Eldeki Miktarları Tekrar Hesapla", [this] { btnYenidenGetirClick(); }},
                   Button{"btnSayimGir", "Alternatif Sayım Girişi", [this] { btnSayimGirClick(); }},
                   Button{"btnTopluSil", "Tüm Stokları Sil", [this] { btnTopluSilClick(); }}, Stretch{}});
        pmIslemler.item("miBirlestir", "Sayım Fişi Birleştir", [this] { mergeCounts(); });
        pmIslemler.item("miEksikStoklar", "Fişin Deposunda Olup Fişte Olmayan Stoklardan Sayım Fişi Oluştur",
                        [this] { countMissingStocks(); });
        pmIslemler.item("miDepoKaldir", "Basliktaki Depo Disindaki Tüm Depolari Kaldir", [this] { dropOtherDepots(); });
        pmIslemler.item("miAktifSeriler", "Listede Olmayan Aktif Serileri Getir", [this] { addMissingSerials(); });
        wireLines();
    }

    void wireLines() {
        tmpDetail.OnCalcFields += [this] {
            for (const auto& [difference, counted, book] : {std::tuple{"QBAKIYE", "QUANTITYCOUNT", "QREM"},
                                                            {"QBAKIYE2", "QUANTITYCOUNT2", "QREM2"},
                                                            {"QBAKIYE3", "QUANTITYCOUNT3", "QREM3"}})
                tmpDetail[difference] = tmpDetail[counted].AsFloat() - tmpDetail[book].AsFloat();
            tmpDetail["QUANTITY"] = tmpDetail["QUANTITYCOUNT"].value();
        };
        tmpDetail["STOCKID"].OnChange += [this] {
            if (!OnLoadTmp && tmpDetail.editing())
                takeBookQuantities();
        };
        for (int unit = 1; unit <= 3; ++unit) {
            const QString name = unit == 1 ? QString("QUANTITYCOUNT") : "QUANTITYCOUNT" + QString::number(unit);
            tmpDetail[name].OnChange += [this, unit] {
                if (OnLoadTmp || converting || !tmpDetail.editing())
                    return;
                if (!tmpDetail["NOTCONVERTUNIT"].AsBoolean() && tmpDetail["STOCKID"].AsInteger() > 0) {
                    const Override once(converting, true);
                    BirimCevrimleri3(tmpDetail, "QUANTITYCOUNT", unit);
                }
                // A serial number is there once or not at all.
                if (unit == 1 && tmpDetail["STOCKSERIESID"].AsInteger() >= 1 &&
                    tmpDetail["QUANTITYCOUNT"].AsFloat() > 1)
                    tmpDetail["QUANTITYCOUNT"] = 0;
            };
        }
        tmpDetail["SERIESNO"].OnChange += [this] {
            if (OnLoadTmp || !tmpDetail.editing() || tmpDetail["STOCKID"].AsInteger() > 0)
                return;
            const Value stock = db().scalar("SELECT STOCKID FROM STOCKSERIES WHERE COMPANYID = :CI AND SERIESNO = :NO",
                                            session().CompanyId, tmpDetail["SERIESNO"].AsString());
            if (!stock.isNull())
                tmpDetail["STOCKID"] = stock;
            else if (OnDisVeriAl)
                tmpDetail["DESCRIPTION"] = tmpDetail["SERIESNO"].AsString() + " Nolu Seri Bulunamadı.";
        };
        qryMaster["DEPOTID"].OnChange += [this] {
            if (OnLoadTmp || OnInsert || !qryMaster.editing() || tmpDetail.IsEmpty() ||
                !MsgSor("Detaydaki Depolar Değişsin mi?"))
                return;
            const Value depot = qryMaster["DEPOTID"].value();
            const Quiet frozen(tmpDetail);
            tmpDetail.forEach([&] {
                tmpDetail.Edit();
                tmpDetail["DEPOTID"] = depot;
                tmpDetail.Post();
            });
        };
        qryMaster["COSTTYPE"].OnChange += [this] { showPriceType(); };
    }
    bool converting = false;

    void showPriceType() { get<Control>("cbPriceType").Visible = qryMaster["COSTTYPE"].AsInteger() == StockPriceType; }

    // Lines

    void tmpDetailAfterInsert() override {
        TfrmupFisForm::tmpDetailAfterInsert();
        if (!OnLoadTmp)
            tmpDetail["DEPOTID"] = qryMaster["DEPOTID"].value();
    }

    void tmpDetailBeforePost() override {
        if (!OnLoadTmp)
            refuseDuplicateLine();
        TfrmupFisForm::tmpDetailBeforePost();
    }

    /// One stock, grade, warehouse, lot and serial number is counted on one line.
    void refuseDuplicateLine() {
        static const QStringList key = {"STOCKID", "GRADEID", "DEPOTID", "STOCKLOTSID", "STOCKSERIESID"};
        for (const QString& name : key)
            if (tmpDetail[name].IsNull())
                tmpDetail[name] = 0;
        // The line being posted is among the rows, a new one too.
        const Bookmark self = tmpDetail.GetBookmark();
        for (DataRow row : tmpDetail.rows()) {
            if (row.bookmark() == self)
                continue;
            if (std::ranges::all_of(
                    key, [&](const QString& name) { return row[name].AsInteger() == tmpDetail[name].AsInteger(); })) {
                QString text = "Bu Stok  Eklenmiş.\r\n";
                for (const QString& name : key)
                    text += " " + name + " :" + tmpDetail[name].AsString();
                MsgUyar(text, mtWarning);
                tmpDetail.Cancel();
                throw Abort();
            }
        }
    }

    void qryDetailBeforePost() override {
        qryDetail["STOCKCOUNTID"] = qryMaster["STOCKCOUNTID"].value();
        TfrmupFisForm::qryDetailBeforePost();
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        if (field.FieldKind == fkCalculated || !qryMaster.editing() || !tmpDetail.editing())
            return;
        TfrmupFisForm::TmpDetailSatirAlanDegisti(field);
        SetLineCurrencyForCard(qryMaster, tmpDetail, field, tmpDetail["STOCKNO"].AsString(),
                               "DBGDetailTV" + field.FieldName(), "STOCK");
        int priceType = 0;
        SetLinePriceForStock(qryMaster, tmpDetail, field, priceType, "DBGDetailTV" + field.FieldName(), "STOCKID",
                             "STOCK");
        if (field.FieldName() == "BARCODE")
            scanned(field.AsString());
    }

    void scanned(const QString& barcode) {
        if (InKayitYapistir || barcode.trimmed().isEmpty())
            return;
        if (tmpDetail.State() == dsEdit) {
            tmpDetail.Cancel();
            tmpDetail.Append();
            tmpDetail["BARCODE"] = barcode;
        }
        if (tmpDetail["QUANTITYCOUNT"].AsFloat() == 0)
            tmpDetail["QUANTITYCOUNT"] = 1;
        BarcodeDegisimi(barcode);
    }

    void takeBookQuantities() {
        const std::array<double, 3> book = bookQuantities(
            tmpDetail["STOCKID"].AsInteger(), tmpDetail["GRADEID"].AsInteger(), tmpDetail["STOCKLOTSID"].AsInteger(),
            tmpDetail["DEPOTID"].AsInteger(), qryMaster["TRANSDATE"].AsDateTime().date());
        tmpDetail["QREM"] = book[0];
        tmpDetail["QREM2"] = book[1];
        tmpDetail["QREM3"] = book[2];
    }

    // The record

    void SetButtons() override {
        TfrmupFisForm::SetButtons();
        if (!qryMaster.Active() || TopluIslem)
            return;
        const bool editing = qryMaster.editing();
        for (const char* name : {"btnSifirla", "btnYenidenGetir", "btnSayimGir", "btnTopluSil"})
            get<Control>(name).Enabled = editing;
        const bool evaluated = isDetailPageShown() ? qryMaster["APPROVE"].AsBoolean()
                                                   : qryMasterList.Active() && !qryMasterList.IsEmpty() &&
                                                         qryMasterList["APPROVE"].AsBoolean();
        get<Control>("btnFisOlustur").Enabled = !editing && !evaluated;
        get<Control>("btnFisSil").Enabled = !editing && evaluated;
    }

    void MainPopupMenuOnPopup() override {
        TfrmupFisForm::MainPopupMenuOnPopup();
        const bool onLines = currentView() == &DBGDetailBand, onList = currentView() == &dbgSorgulaTv;
        showMenuItem("miDepoKaldir", onLines);
        showMenuItem("miAktifSeriler", onLines);
        showMenuItem("miBirlestir", onList);
        enableMenuItem("miDepoKaldir", qryMaster.editing());
        enableMenuItem("miAktifSeriler", qryMaster.editing());
    }

    void refuseWhenEvaluated() {
        DetayKayitAc();
        if (!qryMaster.IsEmpty() && qryMaster["APPROVE"].AsBoolean())
            MessageAbort("Önce Entegrasyonu Geri Alın.", mtWarning);
    }

    void BTNDuzeltClick() override {
        refuseWhenEvaluated();
        TfrmupFisForm::BTNDuzeltClick();
        showPriceType();
    }

    void BTNSilClick() override {
        refuseWhenEvaluated();
        TfrmupFisForm::BTNSilClick();
    }

    void qryMasterBeforeDelete() override {
        db().execute("DELETE FROM STOCKCOUNTBARCODE WHERE COMPANYID = :CI AND STOCKCOUNTID = :ID", session().CompanyId,
                     qryMaster["STOCKCOUNTID"].value());
        TfrmupFisForm::qryMasterBeforeDelete();
    }

    /// A new count is made of the stocks that the filter takes in, with what the books hold of them.
    void BTNYeniClick() override {
        // A program that writes counts unattended starts an empty one, without the warning and the filter.
        if (OtomatikAktarim)
            return TfrmupFisForm::BTNYeniClick();
        MsgUyar("Sayım Fişi Tarihinden önce kaydı yapılmamış \nFatura, İrsaliye ve Üretim Girişi vs.. \nvarsa önce "
                "ilgili kayıtlarınızı tamamlayınız.",
                mtWarning);
        std::optional<CountFilter> filter = askCountFilter(*this, missingFrom > 0);
        if (!filter)
            return;
        filter->missingFrom = missingFrom;
        filter->missingDepot = missingDepot;
        TfrmupFisForm::BTNYeniClick();
        qryMaster["DESCRIPTION"] = filter->description;
        qryMaster["DEPOTID"] = 0;
        qryMaster["TRANSDATE"] = QDateTime(filter->date, QTime());
        if (filter->selection != CountFilter::Empty)
            fillLines(*filter);
    }

    void fillLines(const CountFilter& filter) {
        TupQuery candidates;
        readCountCandidates(filter, candidates);
        const Override loading(OnLoadTmp, true);
        const Quiet frozen(tmpDetail);
        const bool supplier = candidates.has("ACTID");
        int itemNo = 0;
        for (DataRow row : candidates.rows()) {
            tmpDetail.Append();
            for (const char* name : {"CURRCODE", "STOCKID", "STOCKNO", "STOCKNAME", "DEPOTID", "GRADEID", "STOCKLOTSID",
                                     "LOTNO", "OPPLOTNO", "GRADENAME"})
                tmpDetail[name] = row[name].value();
            if (supplier)
                for (const char* name : {"ACTID", "ACTNO", "ACTNAME"})
                    tmpDetail[name] = row[name].value();
            const double book[3] = {row["BAKIYE"].AsFloat(), row["BAKIYE2"].AsFloat(), row["BAKIYE3"].AsFloat()};
            tmpDetail["QREM"] = book[0];
            tmpDetail["QREM2"] = book[1];
            tmpDetail["QREM3"] = book[2];
            // What the books hold is the count until somebody counts otherwise, in every unit: a count that took
            // only the first would bring the other two to nothing when it is evaluated untouched.
            if (book[0] > 0) {
                tmpDetail["QUANTITYCOUNT"] = book[0];
                tmpDetail["QUANTITYCOUNT2"] = book[1];
                tmpDetail["QUANTITYCOUNT3"] = book[2];
            }
            if (Field* shelf = tmpDetail.FindField("USR_STOREHOUSEID"))
                *shelf = row["STOREHOUSEID"].value();
            tmpDetail["ITEMNO"] = ++itemNo;
            tmpDetail.Post();
        }
        DetailItemNo = itemNo;
        tmpDetail.First();
    }

    void countMissingStocks() {
        DetayKayitAc();
        if (qryMaster.IsEmpty())
            return;
        const Override missing(missingFrom, qryMaster["STOCKCOUNTID"].AsInteger());
        const Override depot(missingDepot, qryMaster["DEPOTID"].AsInteger());
        BTNYeniClick();
    }

    // The buttons

    void btnFisOlusturClick() {
        DetayKayitAc();
        if (qryMaster.editing())
            MessageAbort("Önce Fişi Kaydediniz.", mtWarning);
        if (qryMaster.IsEmpty() ||
            !MsgSor("Girdiğiniz bilgiler stoklara sayım fazlası ve sayım eksiği olarak atılacak\rEminmisiniz?"))
            return;
        const int id = qryMaster["STOCKCOUNTID"].AsInteger();
        ShowBusyStatus(qryMaster["GC"].AsBoolean() ? "Giriş Çıkış Fişleri Oluşturuyor" : "Entegrasyon Yapılıyor");
        const auto done = qScopeGuard([] { HideBusyStatus(); });
        try {
            evaluateCount(id);
        } catch (const Error& error) {
            // Nothing of the evaluation stays; the user learns why.
            ShowOneError("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \rHata : \r" +
                         QString::fromUtf8(error.what()));
            return;
        }
        showAgain(id);
    }

    void btnFisSilClick() {
        DetayKayitAc();
        if (qryMaster.IsEmpty() || qryMaster.editing())
            return;
        const int id = qryMaster["STOCKCOUNTID"].AsInteger();
        undoCountEvaluation(id);
        showAgain(id);
    }

    void showAgain(int id) {
        qryMasterListReOpen(id);
        qryMasterReOpen(-1); // read again what the evaluation wrote
        qryMasterReOpen(id);
        TableLoadAllTemp();
        SetButtons();
    }

    void btnSifirlaClick() {
        if (!qryMaster.editing())
            return;
        const Override quiet(converting, true);
        const bool filtered = !DBGDetailBand.filter().empty();
        const std::vector<int> shown = DBGDetailBand.records();
        const KeepPosition kept(tmpDetail);
        for (const int row : shown) {
            tmpDetail.moveTo(row);
            if (filtered && tmpDetail["QUANTITYCOUNT"].AsFloat() == 0)
                continue;
            tmpDetail.Edit();
            tmpDetail["QUANTITYCOUNT"] = 0;
            if (!filtered)
                tmpDetail["QUANTITYCOUNT2"] = tmpDetail["QUANTITYCOUNT3"] = 0;
            tmpDetail.Post();
        }
    }

    void btnYenidenGetirClick() {
        if (!qryMaster.editing())
            return;
        ProgressShow("Eldeki Miktarlar Hesaplanıyor...", tmpDetail.RecordCount());
        const auto closed = qScopeGuard([] { ProgressClose(); });
        const KeepPosition kept(tmpDetail);
        int position = 0;
        tmpDetail.forEach([&] {
            ProgressStep("Eldeki Miktarlar Hesaplanıyor...", ++position);
            tmpDetail.Edit();
            if (tmpDetail["STOCKSERIESID"].AsInteger() < 1) {
                takeBookQuantities();
            } else {
                const int status =
                    db().scalar("SELECT STATUS FROM STOCKSERIES WHERE COMPANYID = :CI AND STOCKID = :S "
                                "AND SERIESNO = :NO",
                                session().CompanyId, tmpDetail["STOCKID"].value(), tmpDetail["SERIESNO"].AsString())
                        .toInt();
                tmpDetail["QREM"] = status == 2 ? 1 : 0;
                tmpDetail["QREM2"] = tmpDetail["QREM3"] = 0;
            }
            tmpDetail.Post();
        });
    }

    void btnSayimGirClick() {
        if (qryMaster.editing())
            enterCountsByLot(*this, tmpDetail);
    }

    void btnTopluSilClick() {
        if (!qryMaster.editing() || !MsgSor("Tüm Kayıtlar Silinecek Eminmisiniz?"))
            return;
        tmpDetail.EmptyTable();
        DetailItemNo = 0;
    }

    void dropOtherDepots() {
        if (!qryMaster.editing() || !MsgSor("Tüm Kayıtlar Silinecek Eminmisiniz?"))
            return;
        const int depot = qryMaster["DEPOTID"].AsInteger();
        for (int row = tmpDetail.RecordCount() - 1; row >= 0; --row) {
            tmpDetail.moveTo(row);
            if (tmpDetail["DEPOTID"].AsInteger() != depot)
                tmpDetail.Delete();
        }
    }

    void addMissingSerials() {
        if (!qryMaster.editing())
            return;
        const sql::Result serials = db().select(R"(
            SELECT S.STOCKID, S.STOCKSERIESID, S.SERIESNO,
                   (SELECT TOP 1 T.DEPOTID FROM STOCKSERIESTRANS T WHERE T.COMPANYID = S.COMPANYID
                    AND T.STOCKSERIESID = S.STOCKSERIESID ORDER BY T.TRANSDATE DESC, T.INSERTDATE DESC) DEPOTID
            FROM STOCKSERIES S WHERE S.COMPANYID = :CI AND S.STATUS = 2 ORDER BY S.INSERTDATE DESC)",
                                                session().CompanyId);
        const int headerDepot = qryMaster["DEPOTID"].AsInteger();
        for (const Values& serial : serials.rows) {
            if (headerDepot > 0 && serial[3].toInt() != headerDepot)
                continue;
            if (tmpDetail.findRow("STOCKID;STOCKSERIESID", {serial[0], serial[1]}) >= 0)
                continue;
            tmpDetail.Append();
            tmpDetail["STOCKID"] = serial[0];
            tmpDetail["STOCKSERIESID"] = serial[1];
            tmpDetail["SERIESNO"] = serial[2];
            tmpDetail["DEPOTID"] = serial[3];
            tmpDetail["QUANTITYCOUNT"] = 0;
            // The serial is in stock: the books hold it once, as they do when the book quantities are read again,
            // not what the stock holds in the warehouse that the line had before the serial's own.
            tmpDetail["QREM"] = 1;
            tmpDetail["QREM2"] = tmpDetail["QREM3"] = 0;
            tmpDetail["DESCRIPTION"] = "Sayımda Bulunamayan Seri";
            tmpDetail.Post();
        }
    }

    void mergeCounts() {
        chooseAndMergeCounts(*this);
        qryMasterListReOpen();
    }

    /// Prices every line by the count's cost type.
    void upFlatButton1Click() {
        if (!qryMaster.editing())
            BTNDuzeltClick();
        if (!qryMaster.editing())
            return;
        const int costType = qryMaster["COSTTYPE"].AsInteger();
        if (costType == StockPriceType && qryMaster["STOCKPRICETYPEID"].AsInteger() == 0) {
            MsgUyar("Lütfen bir fiyat tipi belirleyiniz.", mtWarning);
            get<Control>("cbPriceType").SetFocus();
            return;
        }
        const QDate date = qryMaster["TRANSDATE"].AsDateTime().date();
        const QDateTime inserted =
            qryMaster["INSERTDATE"].IsNull() ? ServerNow() : qryMaster["INSERTDATE"].AsDateTime();
        tmpDetail.forEach([&] {
            const int stock = tmpDetail["STOCKID"].AsInteger();
            const double price = priceByCostType(costType, {.stockId = stock,
                                                            .gradeId = tmpDetail["GRADEID"].AsInteger(),
                                                            .depotId = tmpDetail["DEPOTID"].AsInteger(),
                                                            .root = CountKind,
                                                            .date = date,
                                                            .inserted = inserted,
                                                            .priceTypeId = qryMaster["STOCKPRICETYPEID"].AsInteger()});
            tmpDetail.Edit();
            tmpDetail["PRICE"] = price;
            tmpDetail["CURRPRICE"] = price;
            tmpDetail["CURREXC"] = 1;
            tmpDetail["TOTAL"] = price * tmpDetail["QUANTITYCOUNT"].AsFloat();
            TmpDetailSatirAlanDegisti(tmpDetail["PRICE"]);
            tmpDetail.Post();
        });
    }
};

const RegisterForm<TfrmStokSayim> stockCount{"TfrmStokSayim"};

} // namespace
} // namespace kavrel
