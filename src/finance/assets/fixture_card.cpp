#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "finance/assets/asset_accounts.h"
#include "finance/assets/fixture_plan.h"
#include "forms/base/record_checks.h"
#include "platform/data/data_source.h"
#include "platform/pivot/pivot_grid.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

constexpr int FixtureRoot = 941;

/// A fixed asset: what it cost, how it is depreciated and to which accounts, who holds it, and its plan.
class TfrmFixture final : public TfrmCardParaClass {
    TupMemoryData& tmpZimmet = detail("Zimmet", R"(
        SELECT * FROM VE_FIXTUREDEBIT WHERE COMPANYID = :COMPANYID AND FIXTUREID = :FIXTUREID ORDER BY ITEMNO)");
    TupMemoryData& tmpPicture = detail("Picture", R"(
        SELECT * FROM GLBPICTURES WHERE COMPANYID = :COMPANYID AND ROOT = 941 AND ROOTID = :FIXTUREID ORDER BY ITEMNO)");
    TupMemoryData& tmpFixtureStok = detail("FixtureStok", R"(
        SELECT * FROM VE_FIXTURESTOCK WHERE COMPANYID = :COMPANYID AND FIXTUREID = :FIXTUREID ORDER BY STOCKNO)");
    TupQuery& qryMovements = add<TupQuery>("qryMovements").detailOf(qryMaster).sql(R"(
        SELECT I.TRANSTYPENAME, I.RECEIPTTYPE, I.RECEIPTNO, I.TRANSDATE, I.DOCUMENTNO, I.DUEDATE, I.DEPOTNAME,
               I.ACTNAME, D.ITEMNO, D.PRICE, D.CURRPRICE, D.TOTAL, D.CURRCODE, D.CURRTOTAL, D.QUANTITY, D.NETPRICE,
               D.VAT, D.VATINOUT, D.VATTOTAL
        FROM VE_INVOICE I
        JOIN INVOICEITEM D ON D.COMPANYID = I.COMPANYID AND D.CPERIODID = I.CPERIODID AND D.RECEIPTID = I.RECEIPTID
        WHERE I.COMPANYID = :COMPANYID AND I.STATUS = 2 AND D.FIXTUREID = :FIXTUREID
        ORDER BY I.TRANSDATE, I.RECEIPTID, D.ITEMNO)");
    TupQuery& qryPlan = add<TupQuery>("qryPlan").detailOf(qryMaster).sql(R"(
        SELECT ITEMNO, YEAR, PERIOD, CALCVALUE FROM FIXTURECALC
        WHERE COMPANYID = :COMPANYID AND FIXTUREID = :FIXTUREID ORDER BY ITEMNO)");
    TupDataSource& dsPlan = add<TupDataSource>("dsPlan", qryPlan);
    PivotGrid& pvtPlan = add<PivotGrid>("pvtPlan");
    TupFlatButton& btnDemirbasHesapla = add<TupFlatButton>("btnDemirbasHesapla");

    static constexpr auto purchaseGroup = "Alış Bilgileri", saleGroup = "Satış Bilgileri",
                          depreciationGroup = "Amortisman";

    bool rebuildPlan = false;
    bool cancellingChange = false;

    void define() override {
        Caption = "Demirbaş Kartları";
        card({.table = "VE_FIXTURE", .key = "FIXTUREID", .noun = "Demirbaş"});
        group(cardGroup, Choice{"FIXTURETYPE", "Demirbaş Tipi"}.required().named("EDTTYPE").width(18));
        group(purchaseGroup, DateEdit{"PURDATE", "Alış Tarihi"}, Edit{"PURNO", "Fatura No"}.disabled(),
              Lookup{"ACTNO", "Satıcı"}, Lookup{"ACTNAME", "Satıcı Adı"}, Number{"PURPRICE", "Alış Fiyatı"},
              Number{"VATPURCHASE", "Alış KDV"});
        group(saleGroup, DateEdit{"SALDATE", "Satış Tarihi"}, Edit{"SALNO", "Fatura No"}, Lookup{"SALACTNO", "Alıcı"},
              Lookup{"SALACTNAME", "Alıcı Adı"}, Number{"SALPRICE", "Satış Fiyatı"}, Number{"VATSALES", "Satış KDV"});
        declareLookup(qryMaster, "PURACTID", {"ACTNO", "ACTNAME"}, "ACTID");
        declareLookup(qryMaster, "SALACTID", {{"SALACTNO", "ACTNO"}, {"SALACTNAME", "ACTNAME"}}, "ACTID");
        group(depreciationGroup, Number{"ENDYEAR", "Faydalı Ömür"}.format("0"),
              Number{"AMORTRATE", "Oran"}.onButton([this] { btnfindAmortismanClick(); }),
              Check{"CALCSTATUS", "Hesap Durum"}.readOnly(), Number{"LASTCUMULATIVE", "Birikmiş Amort."}.readOnly(),
              Number{"LASTNETTOTAL", "Net Defter"}.readOnly(), Number{"LASTCUMULATIVETRANS", "Birikmiş Amort.Devir"},
              Choice{"REVALUATION", "Yeniden Değerleme"}.items({{"0", "Yok"}, {"1", "Var"}}),
              Choice{"DEPVALUATION", "Değerleme Amortismanı"}.items({{"0", "Yok"}, {"1", "Var"}}));
        group(otherGroup, Edit{"MARKA", "Marka"}, Edit{"MODEL", "Model"}, Edit{"SERINO", "Seri No"},
              Edit{"PLATE", "Plaka"}, Lookup{"PROJECTNO", "Proje No"}, Lookup{"PROJECTNAME", "Proje Adı"});
        list({{"PURDATE", "Alış Tarihi"},
              {"PURPRICE", "Alış Fiyatı"},
              {"LASTCUMULATIVE", "Birikmiş Amort."},
              {"LASTNETTOTAL", "Net Defter"},
              {"CALCSTATUS", "Hesap Durum"}});
        page("Muhasebe Kodları", assetAccountEdits(qryMaster));
        page("Zimmet Bilgileri",
             Grid{tmpZimmet,
                  {Column{"EMPLOYEENAME", "Personel"}.lookup().width(30), Column{"STARTDATE", "Baş. Tarihi"}.width(12),
                   Column{"DESCRIPTION", "Açıklama"}.width(50)}}
                 .named("grdZimmet"));
        page("Resim", Columns{Grid{tmpPicture, {{"ITEMNO", "Sıra"}, {"STRETCH", "Sığdır"}}}.named("grdPicture"),
                              Picture{"PICTURE"}.on(tmpPicture).height(12)});
        page("Eklentiler", Grid{tmpFixtureStok,
                                {Column{"STOCKNO", "Stok No"}.lookup().required().width(20),
                                 Column{"STOCKNAME", "Stok Adı"}.lookup().width(40),
                                 Column{"QUANTITY", "Adet", Footer::Sum}.format("0")}}
                               .named("grdFixtureStok"));
        page("Demirbaş Hareketleri", Grid{qryMovements,
                                          {{"TRANSTYPENAME", "İşlem"},
                                           {"RECEIPTNO", "Fiş No"},
                                           {"TRANSDATE", "Tarih"},
                                           {"DOCUMENTNO", "Belge No"},
                                           {"DUEDATE", "Vade"},
                                           {"DEPOTNAME", "Depo"},
                                           {"ACTNAME", "Cari"},
                                           {"ITEMNO", "Sıra"},
                                           {"QUANTITY", "Miktar"},
                                           {"PRICE", "Fiyat"},
                                           {"NETPRICE", "Net Fiyat"},
                                           {"TOTAL", "Tutar", Footer::Sum},
                                           {"CURRCODE", "Döviz"},
                                           {"CURRTOTAL", "Döviz Tutar"},
                                           {"VAT", "KDV"},
                                           {"VATINOUT", "KDV Dahil"},
                                           {"VATTOTAL", "KDV Tutar", Footer::Sum}}}
                                         .readOnly()
                                         .named("grdMovements"));
        page("Amortisman Tablosu", pvtPlan);
        // The plan as a table of years and their quarters, read again with the card's.
        dsPlan.OnDataChange += [this](const Field* field) {
            if (!field)
                pvtPlan.load(qryPlan, {{"YEAR", "Yıl", PivotArea::Row},
                                       {"PERIOD", "Dönem", PivotArea::Column},
                                       {"CALCVALUE", "Değer", PivotArea::Data}});
        };
        toolbar(
            Button{btnDemirbasHesapla, "Demirbaş Dönem Amortisman Hesapla", [this] { btnDemirbasHesaplaClick(); }}.icon(
                "calculator"));

        for (const char* field : {"FIXTURETYPE", "PURDATE", "PURPRICE", "ENDYEAR", "AMORTRATE"})
            qryMaster[field].OnChange += [this](Field&) { qryMasterTYPEChange(); };
        stored(tmpPicture).BeforePost += [](DataSet& picture) { qryPictureBeforePost(picture); };
        stored(tmpZimmet).BeforePost += [](DataSet& row) { qryZimmetBeforePost(row); };
        tmpFixtureStok.BeforePost += [this](DataSet&) { tmpFixtureStokBeforePost(); };
        stored(tmpFixtureStok).BeforePost += [](DataSet& row) {
            // Attached stock belongs to the card, not to a document of a period.
            row["CPERIODID"] = 0;
            row["RECEIPTID"] = 0;
        };
    }

    // Entering

    void qryMasterAfterInsert() override {
        TfrmCardParaClass::qryMasterAfterInsert();
        qryMaster["FIXTURETYPE"] = int(DepreciationMethod::StraightLine);
        qryMaster["VATPURCHASE"] = 18;
        qryMaster["VATSALES"] = 18;
        qryMaster["CALCSTATUS"] = false;
        const TupQuery codes("SELECT * FROM FIXTURECODES WHERE" + CompanyCond());
        if (!codes.IsEmpty())
            for (const QString column : {"ACCID", "ACCID1", "ACCID2", "ACCID3", "ACCID4", "ACCID5", "ACCID6", "ACCID7"})
                qryMaster[column] = codes[column].value();
        rebuildPlan = false;
    }

    void qryMasterListAfterScroll() override {
        TfrmCardParaClass::qryMasterListAfterScroll();
        enablePurchaseEdits(FieldValueOrDefault(qryMasterList, "PURNO", QString()).toString().trimmed().isEmpty());
        SetButtons();
    }

    void SetButtons() override {
        TfrmCardParaClass::SetButtons();
        // A card being typed is saved by the button first; a card that cannot be read leaves the button to decide.
        const DataSet& record = qryMaster.editing() || isDetailPageShown() ? qryMaster : qryMasterList;
        btnDemirbasHesapla.Enabled = !FieldValueOrDefault(record, "CALCSTATUS", false).toBool();
    }

    void BTNYeniClick() override {
        TfrmCardParaClass::BTNYeniClick();
        enablePurchaseEdits(true);
    }

    /// A card whose purchase invoice is known keeps the purchase data of that invoice.
    void enablePurchaseEdits(bool enabled) {
        for (const char* name : {"edtPURDATE", "edtPURPRICE", "edtACTNO", "edtACTNAME", "edtSTATUS"})
            get<Control>(name).Enabled = enabled;
        for (const char* name : {"edtPURNO", "edtEMPLOYEEID"})
            get<Control>(name).Enabled = false;
    }

    bool hasPeriodicLines() const {
        return TableHasRecord("VE_FIXTURERECEIPTITEM", CompanyPeriodCond() + " AND FIXTUREID = :ID",
                              {qryMaster["FIXTUREID"].value()});
    }

    void qryMasterTYPEChange() {
        if (OnLoadTmp || cancellingChange || !qryMaster.editing() || (qryMaster.State() == dsInsert))
            return;
        if (hasPeriodicLines()) {
            const Override cancelling(cancellingChange, true);
            qryMaster.Cancel();
            qryMaster.Edit();
            MessageAbort("Bu demirbaş kartına ait dönemsel işlem fişleri oluşturulmuş!\rBu alanı değiştirmenize izin "
                         "verilmedi");
        }
        rebuildPlan = true;
    }

    void btnfindAmortismanClick() {
        if (!qryMaster.editing())
            return;
        const QString picked = ExecuteModalFormParam({.FormName = "frmFixAmortisman", .ResultField = "AMORTID"});
        if (picked.isEmpty())
            return;
        const TupQuery rate("SELECT USEFULLIFE, RATE FROM FIXAMORTISMAN WHERE" + CompanyCond() + " AND AMORTID = :ID",
                            picked.toInt());
        if (rate.IsEmpty())
            return;
        qryMaster["ENDYEAR"] = rate["USEFULLIFE"].value();
        qryMaster["AMORTRATE"] = rate["RATE"].value();
    }

    // Rows of the card

    static void qryPictureBeforePost(DataSet& picture) {
        picture["COMPANYID"] = session().CompanyId;
        picture["ROOT"] = FixtureRoot;
        if ((picture.State() == dsInsert))
            TableMaxValueForEdit(picture, "GLBPICTURES", "ITEMNO;ROOTID;ROOT");
    }

    static void qryZimmetBeforePost(DataSet& row) {
        row["COMPANYID"] = session().CompanyId;
        if ((row.State() == dsInsert))
            TableMaxValueForEdit(row, "FIXTUREDEBIT", "ITEMNO;FIXTUREID");
    }

    void tmpFixtureStokBeforePost() {
        if (OnLoadTmp)
            return;
        StokKontroluYap();
    }

    /// An attached stock must be on hand, and not attached to other assets already.
    void StokKontroluYap() {
        if (tmpFixtureStok["QUANTITY"].IsNull())
            MessageAbort("Miktar giriniz.");
        if (tmpFixtureStok["STOCKID"].AsInteger() <= 0)
            MessageAbort("Stok numarasını giriniz.");
        const Value stock = tmpFixtureStok["STOCKID"].value();
        if (!IsUniqueGridRow("STOCKNO", tmpFixtureStok)) {
            const QString name = tmpFixtureStok["STOCKNAME"].AsString();
            tmpFixtureStok.Cancel();
            MessageAbort("'" + name + "' listeye " + " Eklenmiş.");
        }
        const double onHand = StokMiktariBul(stock.toInt());
        if (onHand <= 0)
            MessageAbort("Stokkartında ki stok miktarı sıfırdan büyük olmalı.");
        const double attached = db().scalar("SELECT ISNULL(SUM(QUANTITY), 0) FROM FIXTURESTOCK WHERE" + CompanyCond() +
                                                " AND STOCKID = :STOCKID AND FIXTUREID <> :FIXTUREID",
                                            stock, qryMaster["FIXTUREID"].AsInteger())
                                    .toDouble();
        if (onHand - attached < tmpFixtureStok["QUANTITY"].AsFloat())
            MessageAbort("Girilen miktar stok miktarından fazla olamaz.");
    }

    static double StokMiktariBul(int stockId) {
        return db()
            .scalar("SELECT ISNULL(QDEPOT, 0) FROM STOCK WHERE" + CompanyCond() + " AND STOCKID = :ID", stockId)
            .toDouble();
    }

    // Saving and deleting

    void prepareSave() override {
        if (qryMaster.editing()) {
            const TupQuery other("SELECT FIXTURENO FROM FIXTURE WHERE" + CompanyCond() +
                                     " AND FIXTURENAME = :NAME AND FIXTUREID <> :ID",
                                 qryMaster["FIXTURENAME"].value(), qryMaster["FIXTUREID"].AsInteger());
            if (!other.IsEmpty() && !MsgSor("Bu Demirbaş Adında Başka Kayıt Var. Eminminisniz? \rDemirbaş No\t: " +
                                            other["FIXTURENO"].AsString()))
                throw Abort();
        }
        if (qryMaster["FIXTURENO"].AsString().contains('\'') || qryMaster["FIXTURENAME"].AsString().contains('\''))
            MessageAbort("', # Gibi Harfleri Stok No ve Adında Kullanamazsınız");
        TfrmCardParaClass::prepareSave();
    }

    void afterSave() override {
        TfrmCardParaClass::afterSave();
        if (!rebuildPlan)
            return;
        rebuildPlan = false;
        if (!qryMaster["CALCSTATUS"].AsBoolean())
            return;
        MsgUyar("Faydalı Ömür veya Tip değiştiği için Amortisman hesabı tekrar yapılacak!");
        inTransaction([this] { writeFixturePlan(masterKey().AsInteger()); });
        showPlan();
    }

    /// The card and its plan as they are stored now.
    void showPlan() {
        qryMaster.Requery();
        qryPlan.Requery();
        SetButtons();
    }

    bool mayDelete() override {
        if (hasPeriodicLines()) {
            MsgUyar("Bu demirbaş kartına ait dönemsel işlem fişleri oluşturulmuş!\rBu kartı silmenize izin verilmedi!");
            return false;
        }
        return true;
    }

    void qryMasterBeforeDelete() override {
        TfrmCardParaClass::qryMasterBeforeDelete();
        ExecuteTempSQL("DELETE FROM FIXTURECALC WHERE" + CompanyCond() + " AND FIXTUREID = :ID", {masterKey().value()});
        ExecuteTempSQL("DELETE FROM GLBPICTURES WHERE" + CompanyCond() + " AND ROOT = 941 AND ROOTID = :ID",
                       {masterKey().value()});
    }

    void KayitYapistir(int count, bool print) override {
        TfrmCardParaClass::KayitYapistir(count, print);
        if (!(qryMaster.State() == dsInsert))
            return;
        qryMaster["LASTCUMULATIVE"] = 0;
        qryMaster["LASTNETTOTAL"] = 0;
        qryMaster["CALCSTATUS"] = false;
        for (const char* date : {"PURDATE", "SALDATE"})
            qryMaster[date].Clear();
        for (const char* text : {"PURNO", "SALNO", "ACTNO", "ACTNAME", "SALACTNO", "SALACTNAME"})
            qryMaster[text] = QString();
        for (const char* amount : {"PURPRICE", "SALPRICE", "PURACTID", "SALACTID"})
            qryMaster[amount] = 0;
    }

    // The plan

    void btnDemirbasHesaplaClick() {
        if (qryMaster.editing())
            btnKaydetClick();
        if (qryMaster.IsEmpty())
            return;
        const auto missing = [this](const char* field) {
            return qryMaster[field].IsNull() || qryMaster[field].AsFloat() == 0;
        };
        if (missing("AMORTRATE") || missing("ENDYEAR"))
            MessageAbort("Amortisman oranı veya Faydalı Ömür girilmemiş!");
        if (missing("PURDATE") || missing("PURPRICE"))
            MessageAbort("Alış Tarihi veya Aliş Fiyatı girilmemiş!");
        const int id = masterKey().AsInteger();
        inTransaction([id] { writeFixturePlan(id); });
        qryMasterListReOpen(id);
        showPlan();
    }
};

const RegisterForm<TfrmFixture> fixtureCard{"TfrmFixture"};

} // namespace
} // namespace kavrel
