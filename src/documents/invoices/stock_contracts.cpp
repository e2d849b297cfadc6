// Contracts with a customer or supplier: per stock a price, its discounts and a profit rate for a period. Each saved
// line is also an account-stock price row, which documents, cards and the price-difference documents read.

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/prices/contract_line_prices.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "stock/library/shelf_labels.h"
#include "stock/prices/line_menus.h"
#include "stock/prices/price_list.h"
#include "stock/stock_card/stock_card_ports.h"

namespace kavrel {
namespace {

constexpr int PurchaseContract = 1701, SalesContract = 1700;
constexpr int AllStocks = 1, ChangedStocks = 2;
constexpr int BarcodeEan8 = 1, BarcodeEan13 = 2;

/// The fields of a line that its prices follow.
const QStringList pricedBy{"AMOUNT",    "DISCOUNT1", "DISCOUNT2", "DISCOUNT3",  "DISCOUNT4",
                           "DISCOUNT5", "DISCOUNT6", "CURRCODE",  "PROFITRATE", "VAT"};

class TfrmCariStokSozlesmeleri final : public TfrmupFisForm {
    PopupMenu& pmPrice = add<PopupMenu>("pmPrice");
    TupDBRadioGroup& rgUrunler = add<TupDBRadioGroup>("rgUrunler");
    TupDateEdit& edtLabelStart = add<TupDateEdit>("edtLabelStart");
    TupDateEdit& edtLabelEnd = add<TupDateEdit>("edtLabelEnd");
    int defaultPriceType = 0;
    bool recalculating_ = false;

    void define() override {
        Caption = "Cari Stok Sözleşmeleri";
        master({.table = "VE_STOCKACTCONTRACT", .key = "STOCKACTCONTRACTID", .lines = "VE_STOCKACTCONTRACTITEM"});
        qryDetail.sql("SELECT * FROM VE_STOCKACTCONTRACTITEM WHERE COMPANYID = :COMPANYID AND "
                      "STOCKACTCONTRACTID = :STOCKACTCONTRACTID");
        DetailUniqeField = "STOCKID";
        const ChoiceItems types{{PurchaseContract, "ALIŞ"}, {SalesContract, "SATIŞ"}};
        group("Sözleşme", Edit{"STOCKACTCONTRACTID", "Ref. No"}.readOnly(), Lookup{"ACTNO", "Cari No"}.required(),
              Lookup{"ACTNAME", "Cari Adı"}, Edit{"DEFINITION", "Açıklama"});
        group("Geçerlilik", DateEdit{"SDATE", "Başlangıç Tarihi"}.required().named("edtSDATE"),
              DateEdit{"LDATE", "Bitiş Tarihi"}.named("edtLDATE"),
              Choice{"STOCKPRICETYPETYPE", "Tip", types}.required().named("cmbTip"),
              Number{"PROFITRATE", "Kar Oranı"}.format("#,##0.00"));
        group("Raf Etiketi",
              Radio{rgUrunler, "Ürünler", {{AllStocks, "Tümü"}, {ChangedStocks, "Değişenler"}}, 2}
                  .value(AllStocks)
                  .onChange([this] { rgUrunlerPropertiesEditValueChanged(); }),
              DateEdit{edtLabelStart, "Baş. Tarih"}.kind(EditKind::DateTime),
              DateEdit{edtLabelEnd, "Bit. Tarih"}.kind(EditKind::DateTime),
              Button{"BTNBarkodYazdir", "Barkod Yaz", [this] { BTNBarkodYazdirClick(); }}.icon("barcode"));
        list({{"STOCKACTCONTRACTID", "Ref. No"},
              {"ACTNO", "Cari No"},
              Column{"ACTNAME", "Cari Adı"}.width(30),
              Column{"DEFINITION", "Açıklama"}.width(30),
              {"SDATE", "Başlangıç Tarihi"},
              {"LDATE", "Bitiş Tarihi"},
              Column{"STOCKPRICETYPETYPE", "Tip"}.choice(types),
              {"PROFITRATE", "Kar Oranı"}});
        std::vector<Column> columns{
            Column{"ITEMNO", "Sıra No"}.readOnly().width(8), Column{"STOCKNO", "Stok No"}.lookup().width(12),
            Column{"STOCKNAME", "Stok Adı"}.lookup().width(22), Column{"AMOUNT", "Fiyat"}.format("#,##0.00###"),
            Column{"CURRCODE", "Döviz"}.choice().width(6)};
        for (int i = 1; i <= 6; ++i)
            columns.push_back(Column{QString("DISCOUNT%1").arg(i), QString("İsk% %1").arg(i)}.width(6).hidden(i > 2));
        columns.insert(columns.end(), {Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice().width(12),
                                       Column{"PROFITRATE", "Kar Oranı"}.width(8), Column{"VAT", "Kdv"}.width(5),
                                       Column{"COSTPRICEVATOUT", "Maliyet Kdvsiz"}.readOnly().format("#,##0.00"),
                                       Column{"COSTPRICEVATIN", "Maliyet Kdvli"}.readOnly().format("#,##0.00"),
                                       Column{"SPRICE", "Satış Fiyatı"}.readOnly().format("#,##0.00###")});
        lines(columns);
        pmIslemler.item("SatFiyatlarnGncelle1", "Satış Fiyatlarını Güncelle", [this] { SatFiyatlarnGncelle1Click(); });

        if (const QString type = GetSysParam("STOCKPRICETYPE_101").trimmed(); !type.isEmpty())
            defaultPriceType = type.toInt();
        tmpDetail["STOCKID"].OnChange += [this](Field&) { tmpDetailSTOCKIDChange(); };
        for (const QString& field : pricedBy)
            tmpDetail[field].OnChange += [this](Field&) { tmpDetailAMOUNT_Changed(); };
        qryMaster["PROFITRATE"].OnChange += [this](Field&) { qryMasterPROFITRATEValidate(); };
        DBGDetailBand.OnFocusedColumnChanged += [this] { DBGDetailBandFocusedItemChanged(); };
        pmPrice.OnPopup += [this] { pmPricePopup(); };
    }

    void FormShow() override {
        TfrmupFisForm::FormShow();
        rgUrunlerPropertiesEditValueChanged();
    }

    // The header

    void datesAndTypeEnabled(bool newContract) {
        for (const char* edit : {"edtSDATE", "edtLDATE", "cmbTip"}) {
            const QString field = edit == QString("cmbTip") ? "STOCKPRICETYPETYPE" : QString(edit).mid(3);
            get<Control>(edit).Enabled = newContract || qryMaster[field].IsNull();
        }
    }

    void BTNYeniClick() override {
        TfrmupFisForm::BTNYeniClick();
        datesAndTypeEnabled(true);
    }

    void BTNDuzeltClick() override {
        TfrmupFisForm::BTNDuzeltClick();
        datesAndTypeEnabled(false);
    }

    void qryMasterAfterInsert() override {
        TfrmupFisForm::qryMasterAfterInsert();
        qryMaster["STOCKPRICETYPETYPE"] = PurchaseContract;
    }

    void qryMasterPROFITRATEValidate() {
        if (OnLoadTmp || !qryMaster.editing() || tmpDetail.IsEmpty() || !isDetailPageShown() ||
            !MsgSor("Listenin Kâr Oranları Değiştirilsin mi?"))
            return;
        const double rate = qryMaster["PROFITRATE"].AsFloat();
        for (DataSet& line : tmpDetail) {
            line.Edit();
            line["PROFITRATE"] = rate;
            line.Post();
        }
        tmpDetail.First();
    }

    // The lines

    void tmpDetailAfterInsert() override {
        TfrmupFisForm::tmpDetailAfterInsert();
        if (qryMaster["PROFITRATE"].AsFloat() > 0)
            tmpDetail["PROFITRATE"] = qryMaster["PROFITRATE"].value();
    }

    void tmpDetailSTOCKIDChange() {
        if (OnLoadTmp || tmpDetail["STOCKID"].AsInteger() <= 0)
            return;
        const TupQuery stock("SELECT CURRCODE, VATSALES FROM STOCK WHERE " + CompanyCond() + " AND STOCKID = :ID",
                             tmpDetail["STOCKID"].value());
        tmpDetail["CURRCODE"] = stock["CURRCODE"].value();
        tmpDetail["VAT"] = stock["VATSALES"].value();
        tmpDetail["STOCKPRICETYPEID"] = defaultPriceType;
    }

    /// The price changes with any of its terms; a typed price too, so that what is stored never lags behind it.
    void tmpDetailAMOUNT_Changed() {
        if (OnLoadTmp || recalculating_ || !tmpDetail.editing())
            return;
        const Override running(recalculating_, true);
        std::array<double, 6> discounts{};
        for (int i = 0; i < 6; ++i)
            discounts[i] = tmpDetail[QString("DISCOUNT%1").arg(i + 1)].AsFloat();
        const ContractLinePrices prices = contractLinePrices(
            tmpDetail["AMOUNT"].AsFloat(), discounts, tmpDetail["VAT"].AsFloat(), tmpDetail["PROFITRATE"].AsFloat());
        tmpDetail["COSTPRICEVATOUT"] = prices.costWithoutVat;
        tmpDetail["COSTPRICEVATIN"] = prices.costWithVat;
        tmpDetail["SPRICE"] = prices.salesPrice;
    }

    /// A stock stands in one contract of the account for each start date.
    void tmpDetailBeforePost() override {
        if (!OnLoadTmp && qryMaster.editing() && tmpDetail["STOCKID"].AsInteger() > 0) {
            QString sql = "SELECT B.STOCKACTCONTRACTID FROM VE_STOCKACTCONTRACT B, VE_STOCKACTCONTRACTITEM D"
                          " WHERE B.COMPANYID = D.COMPANYID AND B.STOCKACTCONTRACTID = D.STOCKACTCONTRACTID"
                          " AND B.COMPANYID = :CID AND B.ACTID = :ACTID AND B.SDATE = :SD AND D.STOCKID = :STOCKID";
            if (qryMaster.State() == dsEdit)
                sql += " AND B.STOCKACTCONTRACTID <> :THIS";
            const TupQuery other(sql, session().CompanyId, qryMaster["ACTID"].value(), qryMaster["SDATE"].value(),
                                 tmpDetail["STOCKID"].value(), masterKey().value());
            if (!other.IsEmpty()) {
                const QString warning = qryMaster["ACTNAME"].AsString() + " - \r\n" +
                                        qryMaster["SDATE"].AsDate().toString("dd.MM.yyyy") + " - \r\n" +
                                        tmpDetail["STOCKID"].AsString() + " kaydı mevcut!";
                tmpDetail.Cancel();
                MessageAbort(warning);
            }
        }
        TfrmupFisForm::tmpDetailBeforePost();
    }

    // The price menu of the price columns

    void DBGDetailBandFocusedItemChanged() {
        static const QStringList priceFields{"AMOUNT", "CURRCODE", "CURRPRICE"};
        const GridColumn* column = DBGDetailBand.FocusedColumn();
        DBGDetail.Menu = column && priceFields.contains(column->FieldName()) ? &pmPrice : &MainPopupMenu;
    }

    void pmPricePopup() {
        try {
            StockFiyatPopupDoldur(Tag, qryMaster["ACTID"].AsInteger(), tmpDetail["STOCKID"].AsInteger(), 0, pmPrice,
                                  [this](const ListPrice& price) { pmPriceItemClick(price); });
        } catch (const Error&) {
            // A menu that cannot be filled offers nothing.
        }
    }

    /// A price in a foreign currency gives the line only its currency.
    void pmPriceItemClick(const ListPrice& price) {
        if (!qryMaster.editing())
            return;
        tmpDetail.Edit();
        if (!price.CURRCODE.isEmpty() && price.CURRCODE != tmpDetail["CURRCODE"].AsString().trimmed())
            tmpDetail["CURRCODE"] = price.CURRCODE;
        if (price.CURRCODE.isEmpty() || isLocalCurrency(price.CURRCODE))
            tmpDetail["AMOUNT"] = price.PRICE;
    }

    // The account-stock price rows, written with the contract

    /// The rows of the contract as it was stored, before this save replaces them.
    void beforeWriting() override {
        removeAccountStockRows();
        TfrmupFisForm::beforeWriting();
    }

    void removeAccountStockRows() {
        if (masterKey().AsInteger() <= 0)
            return;
        const TupQuery stored("SELECT ACTID, SDATE, LDATE FROM STOCKACTCONTRACT WHERE COMPANYID = :CID"
                              " AND STOCKACTCONTRACTID = :ID",
                              session().CompanyId, masterKey().value());
        if (stored.IsEmpty())
            return;
        db().execute(R"(
            DELETE FROM ACTSTOCKCONT WHERE COMPANYID = :CID AND ACTID = :ACTID AND CONTSTARTDATE = :SDATE
              AND (CONTFINISHDATE = :LDATE OR (CONTFINISHDATE IS NULL AND :LDATE2 IS NULL))
              AND STOCKID IN (SELECT STOCKID FROM STOCKACTCONTRACTITEM WHERE COMPANYID = :CID2
                                AND STOCKACTCONTRACTID = :ID))",
                     session().CompanyId, stored["ACTID"].value(), stored["SDATE"].value(), stored["LDATE"].value(),
                     stored["LDATE"].value(), session().CompanyId, masterKey().value());
    }

    void writeWithRecord() override {
        TfrmupFisForm::writeWithRecord();
        db().execute(R"(
            INSERT INTO ACTSTOCKCONT (COMPANYID, ACTID, STOCKID, GRADEID, CONTSTARTDATE, CONTFINISHDATE, CURRCODE,
                DISCOUNT1, DISCOUNT2, DISCOUNT3, DISCOUNT4, DISCOUNT5, DISCOUNT6, PRICE, CURRPRICE, STOCKPRICETYPEID,
                INSERTUSERID, INSERTDATE)
            SELECT I.COMPANYID, C.ACTID, I.STOCKID, 0, C.SDATE, C.LDATE, I.CURRCODE, I.DISCOUNT1, I.DISCOUNT2,
                   I.DISCOUNT3, I.DISCOUNT4, I.DISCOUNT5, I.DISCOUNT6, I.AMOUNT, I.SPRICE, 0, :USERID, GETDATE()
            FROM STOCKACTCONTRACTITEM I
            INNER JOIN STOCKACTCONTRACT C ON C.COMPANYID = I.COMPANYID AND C.STOCKACTCONTRACTID = I.STOCKACTCONTRACTID
            WHERE I.COMPANYID = :CID AND I.STOCKACTCONTRACTID = :ID AND I.STOCKID > 0
              AND NOT EXISTS (SELECT 1 FROM ACTSTOCKCONT A WHERE A.COMPANYID = I.COMPANYID AND A.ACTID = C.ACTID
                                AND A.STOCKID = I.STOCKID AND A.GRADEID = 0 AND A.CONTSTARTDATE = C.SDATE))",
                     session().UserId, session().CompanyId, masterKey().value());
    }

    void qryMasterBeforeDelete() override {
        removeAccountStockRows();
        TfrmupFisForm::qryMasterBeforeDelete();
    }

    // "Satış Fiyatlarını Güncelle"

    void SatFiyatlarnGncelle1Click() {
        if (qryMaster.IsEmpty() || qryMaster.editing())
            return;
        inTransaction([&] {
            const TupQuery lines("SELECT STOCKID, SPRICE, CURRCODE FROM STOCKACTCONTRACTITEM WHERE COMPANYID = :CID"
                                 " AND STOCKACTCONTRACTID = :ID AND STOCKID > 0",
                                 session().CompanyId, masterKey().value());
            for (DataRow line : lines.rows()) {
                db().execute(R"(
                    UPDATE STOCKPRICE SET PRICE = :PRICE WHERE COMPANYID = :CID AND STOCKID = :STOCKID
                      AND CURRCODE = :CURRCODE AND STOCKPRICETYPEID IN (SELECT STOCKPRICETYPEID FROM STOCKPRICETYPE
                          WHERE COMPANYID = :CID2 AND STOCKPRICETYPETYPE = :KIND))",
                             line["SPRICE"].value(), session().CompanyId, line["STOCKID"].value(),
                             line["CURRCODE"].value(), session().CompanyId, SalesContract);
                db().execute(R"(
                    UPDATE STOCK SET EDITDATE = GETDATE() WHERE COMPANYID = :CID AND STOCKID = :STOCKID
                      AND EXISTS (SELECT 1 FROM STOCKPRICE P INNER JOIN STOCKPRICETYPE T
                                      ON T.COMPANYID = P.COMPANYID AND T.STOCKPRICETYPEID = P.STOCKPRICETYPEID
                                  WHERE P.COMPANYID = :CID2 AND P.STOCKID = :STOCKID2
                                    AND T.STOCKPRICETYPETYPE = :KIND))",
                             session().CompanyId, line["STOCKID"].value(), session().CompanyId, line["STOCKID"].value(),
                             PurchaseContract);
                InsertStockPriceLog(line["STOCKID"].AsInteger(), 0, 0, line["CURRCODE"].AsString(),
                                    line["SPRICE"].AsFloat());
            }
        });
        MsgUyar("İşlem Başarıyla Tamamlandı");
    }

    // "Barkod Yaz": shelf labels of the contract's stocks

    void rgUrunlerPropertiesEditValueChanged() {
        const bool changed = rgUrunler.EditValue().toInt() == ChangedStocks;
        edtLabelStart.Enabled = changed;
        edtLabelEnd.Enabled = changed;
        if (changed) {
            const QDateTime now = ServerNow();
            edtLabelStart.setEditValue(now);
            edtLabelEnd.setEditValue(QDateTime(now.date(), QTime(23, 59, 59)));
        }
    }

    void BTNBarkodYazdirClick() {
        if (qryMaster.IsEmpty())
            return;
        const bool changedOnly = rgUrunler.EditValue().toInt() == ChangedStocks;
        const TupQuery branch("SELECT EAN8LABELNO EAN8, EAN13LABELNO EAN13, DIGERLABELNO DIGER, BARKODYAZICIYOLU"
                              " FROM SUBE WHERE " +
                                  CompanyCond() + " AND SUBEID = :ID",
                              session().SUBEID);
        for (DataRow line : tmpDetail.rows()) {
            const QString sql = GetPosEtiketMasterSql({}, {}) + " WHERE " + AliasCompanyCond("A") +
                                " AND A.STOCKID = :ID AND (:ALL = 1 OR A.EDITDATE BETWEEN :START AND :END)";
            TupQuery label(sql, line["STOCKID"].value(), changedOnly ? 0 : 1, edtLabelStart.EditValue(),
                           edtLabelEnd.EditValue());
            if (label.IsEmpty() || branch.IsEmpty())
                continue;
            const int type = label["BARCODETYPE"].AsInteger();
            const int labelNo = type == BarcodeEan8 && branch["EAN8"].AsInteger() > 0     ? branch["EAN8"].AsInteger()
                                : type == BarcodeEan13 && branch["EAN13"].AsInteger() > 0 ? branch["EAN13"].AsInteger()
                                                                                          : branch["DIGER"].AsInteger();
            if (labelNo >= 1)
                labelPrinter->BarkodPrint(label, labelNo, branch["BARKODYAZICIYOLU"].AsString(), "BARCODE");
        }
    }
};

const RegisterForm<TfrmCariStokSozlesmeleri> registration{"TfrmCariStokSozlesmeleri"};

} // namespace
} // namespace kavrel
