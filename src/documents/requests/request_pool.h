#pragma once

#include "documents/slips/document_requests.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/edits/edits.h"

namespace kavrel {

class TupPageControl;

/// The purchasing desk's list of open purchase request lines, with the suppliers, contracts and last purchases of the
/// line at hand, from which the ticked lines become purchase orders and offers.
class TfrmSatinalmaTalepHavuzu final : public TfrmupDBForm {
public:
    TfrmSatinalmaTalepHavuzu();
    ~TfrmSatinalmaTalepHavuzu() override;

    TupQuery& qrySatinalmaTalepleri = add<TupQuery>("qrySatinalmaTalepleri");
    TupMemoryData& tmpSatinalmaTalepleri = add<TupMemoryData>("tmpSatinalmaTalepleri");
    TupMemoryData& tmpCari = add<TupMemoryData>("tmpCari");             ///< the suppliers, to tick
    TupQuery& qryActStock = add<TupQuery>("qryActStock");               ///< the contracts of the line's stock
    TupMemoryData& tmpSonAlim = add<TupMemoryData>("tmpSonAlim");       ///< its last purchases
    TupCheckBox& edtTumunuGoster = add<TupCheckBox>("edtTumunuGoster"); ///< closed and covered lines too
    TupCheckBox& edtTarihleriBirlestir = add<TupCheckBox>("edtTarihleriBirlestir");
    TupCheckBox& cbTeklifStoklari = add<TupCheckBox>("cbTeklifStoklari"); ///< offered lines stay until ordered
    TupCheckBox& cbSozlesmeBitenler = add<TupCheckBox>("cbSozlesmeBitenler");
    TupTextEdit& edtVadeGun = add<TupTextEdit>("edtVadeGun");
    TupImageComboBox& edtIslemTipi = add<TupImageComboBox>("edtIslemTipi");
    TupImageComboBox& edKayitFiltre = add<TupImageComboBox>("edKayitFiltre");
    TupPageControl& pcCari = add<TupPageControl>("pcCari");

    bool InIslemYapiliyor = false; ///< an order or offer run is under way
    double MinFiyat = 0;           ///< the lowest net price of the contracts shown
    QString VTeklifAciklamasi;
    QString Alanlar; ///< the merge key of the line at hand
    QString AcilisSorgusu;

    /// Reads the lines again from the database.
    void ReLoad();
    void btnSorgulaClick();
    void btnIslemSiparisClick(bool order);
    /// One order, or one offer, of the ticked lines for the supplier of the active tab.
    void btnSiparisOlusturClick();
    /// For `supplier`, or for the supplier of the tab in front when none is named.
    void btnTeklifOlusturClick(int supplier = 0);
    /// The supplier of the cheapest contract of the line at hand, after discounts; its contracted supplier without one.
    int EnUcuzVerenCariyiBul();
    /// Ticks the lines of the first supplier named in that column; 0 when none is.
    int IlkCariyiBulveTumunuSec(const QString& column);
    void pcCariChange();

protected:
    void define() override;
    void FormCreate() override;
    void FormKeyDown(KeyEvent& key) override;
    void MainPopupMenuOnPopup() override;

private:
    /// The company's own fields of request lines become columns of the pool.
    void KullaniciTanimliAlanlar();
    void defineLayout();
    void defineMenus();
    void prepareList();
    void setParameters();
    void loadLines(bool cheapest);
    void lineBeforePost();
    void tick(bool ticked);
    void tickAll(bool ticked);
    void tickRequest();
    void readSuppliers();
    void readLastPurchases();
    void openContracts();
    void contractPrices(DataSet& contract);
    void chooseSavedFilter();
    void openSearch();
    void goToRequest();
    void linkByDescription();
    /// The merge key's field list for the line at hand.
    void SetKonumBilgileri();
    int supplierOfActiveTab() const;
    DocumentRequest requestOf(bool order, int supplier);
    Record lineOf(bool order);
    /// The link of the pool's line at hand to the document's line `lineNo`, its place among the document's lines.
    void TransDosyasinaYaz(TableRows& links, int lineNo, double quantity);

    QString listSql_; ///< the list statement before the opening condition and the order
    QString listOrder_ = " ORDER BY A.TRANSDATE, A.RECEIPTNO, B.STOCKNO";
    bool loading_ = false;
    bool mergesLines_ = false; ///< YESNO_STHAVUZBIRLESTIRACIK_322
    QString userTable_;        ///< of the company's fields of request lines; empty without them
};

} // namespace kavrel
