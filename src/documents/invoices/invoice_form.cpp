// The look of an invoice, and what follows while it is typed.

#include "documents/invoices/invoice_form.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/typed_codes.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/invoices/export_details.h"
#include "documents/invoices/instalment_lines.h"
#include "documents/invoices/invoice_payments.h"
#include "documents/invoices/invoice_ports.h"
#include "documents/invoices/price_difference_rules.h"
#include "documents/invoices/sales_prices.h"
#include "documents/items/item_ports.h"
#include "documents/links/line_links.h"
#include "documents/links/source_links.h"
#include "documents/slips/money_slip_requests.h"
#include "documents/slips/slip_ports.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

using kind::PurchaseInvoice;
using kind::SalesInvoice;

ChoiceItems salesTypes() {
    return {{PlainSale, "Satış Faturası"},  {RetailSale, "Perakende Satış"}, {InstalmentSale, "Taksitli Satış"},
            {RestaurantBill, "Restaurant"}, {EInvoiceSale, "e-Fatura"},      {EArchiveSale, "e-Arşiv Fatura"}};
}

/// The group codes of the company's accounts.
ChoiceItems accountGroups() {
    ChoiceItems groups{{"", ""}};
    for (DataSet& row : TupQuery("SELECT CODE FROM GLBSPECDEF WHERE " + CompanyCond() +
                                 " AND ROOT = 'VE_ACT' AND ROOTFIELD = 'GROUPCODE' ORDER BY CODE"))
        groups.push_back({row["CODE"].value(), row["CODE"].AsString()});
    return groups;
}

ChoiceItems paymentBanks() {
    ChoiceItems banks{{0, ""}};
    for (DataSet& row : TupQuery("SELECT BANKID, BANKNAME FROM BANK WHERE " + CompanyCond() +
                                 " AND BILLTYPE IN (1400, 1401) ORDER BY BANKNAME"))
        banks.push_back({row["BANKID"].value(), row["BANKNAME"].AsString()});
    return banks;
}

bool hasOpenDispatch(int accountId, int dispatchKind, const QDateTime& date) {
    return TableHasRecord("DELIVERY", CompanyPeriodCond() + R"(
        AND ACTID = :ACTID AND TRANSTYPE = :KIND AND TRANSDATE <= :DATE AND STATUS = 2
        AND NOT EXISTS (SELECT 1 FROM DOCUMENTTYPE D WHERE D.COMPANYID = DELIVERY.COMPANYID
                        AND D.DOCUMENTTYPEID = DELIVERY.RECEIPTTYPE AND D.NOTINVOICE = 1))",
                          {accountId, dispatchKind, date});
}

} // namespace

TfrmFaturalar::TfrmFaturalar() = default;
TfrmFaturalar::~TfrmFaturalar() = default;

void TfrmFaturalar::define() {
    TfrmFISPARAMIKTARCLASS::define();
    defineInvoicePage();
    payments_ = std::make_unique<InvoicePayments>(*this, page(sells() ? "Tahsilat Planı" : "Ödeme Planı"),
                                                  page("Kredi Kartları"));
    defineInvoiceLines();
    if (sells())
        export_ = std::make_unique<ExportDetails>(*this, page("eİHracat"), page("Ödeme Yapacak Kurum"));
    for (const char* last : {"Not", "Bağlı Evrak Detayı"})
        pcAyrinti.place(page(last));
    qrySPRICEDIFF.sql(R"(
        SELECT SP.SPRICEDIFFID, M.TRANSDATE, M.RECEIPTNO, M.RECEIPTID, S.STOCKNAME, D.NETTOTAL, SP.PRICE, SP.ITEMNO
        FROM SPRICEDIFF SP
        JOIN INVOICE M ON M.RECEIPTID = SP.RECEIPTID
        JOIN INVOICEITEM D ON D.RECEIPTID = SP.RECEIPTID AND D.ITEMNO = SP.ITEMNO
        LEFT JOIN STOCK S ON S.COMPANYID = D.COMPANYID AND S.STOCKID = D.STOCKID
        WHERE SP.MRECEIPTID = :QRECEIPTID
        ORDER BY M.TRANSDATE, M.RECEIPTNO, SP.ITEMNO)");
    page("Bağlı Evrak Detayı",
         Group{"Fiyat Farkı Detayı", Grid{qrySPRICEDIFF,
                                          {{"TRANSDATE", "Tarih"},
                                           {"RECEIPTNO", "Fiş No"},
                                           {"STOCKNAME", "Stok Adı"},
                                           Column{"NETTOTAL", "Net Toplam"}.format("#,##0.00"),
                                           Column{"PRICE", "F.Farkı", Footer::Sum}.format("#,##0.00")}}
                                         .readOnly()
                                         .named("grdSPRICEDIFF")}
             .named("gbFiyatFarkiDetay")
             .hidden());
    defineInvoiceMenus();
    wireInvoiceHeader();
    if (incomingInvoiceViewer && !sells())
        incomingInvoiceViewer->attach(*this, qryMaster);
}

void TfrmFaturalar::defineInvoicePage() {
    page("Fatura Bilgileri",
         Columns{
             Group{"Fatura", Choice{"SALESTYPE", "Fatura Tipi", salesTypes()}.named("cbFatTipi").hidden(!sells()),
                   Choice{"ACTGROUPCODE", "Cari Grup Kodu", accountGroups()},
                   Choice{"PAYMENTBANKID", "Banka Hesap", paymentBanks()},
                   Check{"ISFREEINVOICE", "Bedelsiz Faturadır"}.named("cbIsFreeInvoice")}
                 .named("gbFatura")
                 .weight(3),
             Group{"Ek Tutarlar", Choice{"CURRCODESHIPPING", "Nakliye Döviz Kodu"},
                   Number{"CURRSHIPPING", "Nakliye Döviz Tutarı"}, Number{"SHIPPING", "Nakliye"},
                   Number{"INTEREST", "Vade Farkı"}, Number{"ROTATECURRTOTAL", "Doviz Toplam Yuvarla (+-)"},
                   Number{"BONUS", "Bonus"}}
                 .named("gbEkTutarlar")
                 .weight(3),
             Group{"e-Belge", Edit{"EINVGUID", "E-Fatura GUID"}.readOnly(),
                   Edit{"EARCHGUID", "E-Arşiv GUID"}.readOnly(), Edit{"EINVSTATUS", "E-Fatura Durum"}.readOnly(),
                   Edit{"EINVSTATUSDESC", "E-Fatura Durum Açıklaması"}.readOnly()}
                 // A GUID of 36 characters is shown whole.
                 .weight(5),
         });
    declareLookup(qryMaster, "CURRCODESHIPPING", {}, "CURRCODE");
    if (sells()) {
        slot(Slot::PaymentTerms).Caption = "Tahsilat Tipi";
        list({{"SALESTYPE", "Fatura Tipi"}, Column{"EXCLUDEREASON", "Muafiyet Sebebi"}.hidden()});
    }
    const bool electronic = session().iseDocCompany;
    list({{"TRANSCODE", "Hareket Kodu"},
          Column{"EINVGUID"}.hidden(!electronic),
          Column{"EARCHGUID"}.hidden(!electronic || !sells()),
          Column{"IHRACATREASON", "İhraç Kayıt Şekli"}.hidden(!sells()),
          Column{"EINVSTATUS"}.hidden(),
          Column{"EINVSTATUSDESC"}.hidden()});
    // Under the e-ledger a payment is a document of its own.
    slot(Slot::PaymentType).Enabled = !session().edefterSirketi;
}

void TfrmFaturalar::defineInvoiceLines() {
    tmpDetail.declare("isEfaturaLine", ftBoolean);
    lines({Column{"DIFFPRICEPER", "FF %"}.hidden(), Column{"DIFFPRICEUNIT", "FF Fiyat"}.hidden(),
           Column{"DIFFPRICETOTAL", "FF Tutar", Footer::Sum}.hidden(), Column{"MINUSCOST", "Mal Fazlası"}.hidden(),
           Column{"INTERESTRATE", "Vade Farkı"}.hidden()});
    if (!sells()) {
        tmpDetail.with({{"TMPSALESPRICE", ftFloat, 0, "Satış Fiyatı"}, {"TMPKAR", ftFloat, 0, "Kar Oranı"}});
        lines({Column{"TMPSALESPRICE"}.width(10), Column{"TMPKAR"}.width(8), Column{"DESCRIPTION"}.hidden()});
        for (const char* name : {"TMPSALESPRICE", "TMPKAR"})
            DBGDetailBand.column(name).Focusing = false;
    }

    tmpRootTrans.OnNewRecord += [this] { tmpRootTrans["ROOT"] = kind::InstalmentSale; };
    qryRootTrans.BeforePost += [this] {
        qryRootTrans["TRANSDATE"] = qryMaster["TRANSDATE"];
        qryRootTrans["TROOTID"] = documentId();
        TableMaxValue(qryRootTrans, "ROOTTRANS", "TRANSITEMNO;ROOT;ROOTID");
    };
    qryRootTrans.BeforeDelete += [this] { UpdateRootItemStatus(qryRootTrans, true); };
}

void TfrmFaturalar::defineInvoiceMenus() {
    miIslemler.item("miTaksitliSatis", "Taksitli Satış Seç", [this] { takeInstalmentSaleLines(*this); }).Visible =
        sells() && isSwitchOn("YESNO_TAKSITSATISNOSTOCKTRANS");
    pmIslemler.item("actfrmFISPARACLASS_406", sells() ? "Tahsilat Kasa" : "Ödeme Kasa", [this] { openMoneySlip(true); })
        .icon("money");
    pmIslemler
        .item("actfrmFISPARACLASS_605", sells() ? "Tahsilat Kredi Kartı" : "Ödeme Banka",
              [this] { openMoneySlip(false); })
        .icon("card");

    MenuItem& prices = pmIslemler.item("miSatFiyatIslemleri", "Satış Fiyat İşlemleri");
    prices.item("miSatFiyatHesapla", "Satış Fiyatlarını Hesapla", [this] { calculateSalesPrices(*this); });
    prices.item("miSatFiyatGuncelle", "Satış Fiyatlarını Güncelle", [this] { storeSalesPrices(tmpDetail); });
    prices.item("miSatFiyatlariniGetir", "Satış Fiyatlarını Tekrar Getir",
                [this] { changeEachLine([this] { GetSatisFiyati(*this); }); });
    pmIslemler.item("miMalFazlasi", "Mal Fazlası", [this] { purchaseAnalyses->spreadGoodsSurplus(tmpDetail); });
    pmIslemler.item("miKarZararAnalizi", "Kar Zarar Analizi",
                    [this] { purchaseAnalyses->showProfitAndLoss(asRecord()); });
}

void TfrmFaturalar::MainPopupMenuOnPopup() {
    TfrmFISPARAMIKTARCLASS::MainPopupMenuOnPopup();
    for (const char* name : {"miSatFiyatIslemleri", "miMalFazlasi", "miKarZararAnalizi"})
        showMenuItem(name, !sells() && currentView() == &DBGDetailBand);
    enableMenuItem("miTaksitliSatis", qryMaster.editing());
    for (const char* name : {"actfrmFISPARACLASS_406", "actfrmFISPARACLASS_605"})
        enableMenuItem(name, !qryMaster.editing());
}

void TfrmFaturalar::FormShow() {
    TfrmFISPARAMIKTARCLASS::FormShow();
    offerNamedDispatches();
}

void TfrmFaturalar::qryMasterCARDIDChange(Field& Sender) {
    TfrmFISPARAMIKTARCLASS::qryMasterCARDIDChange(Sender);
    offerNamedDispatches();
}

/// An incoming e-invoice has named its dispatches: they are offered once, when the shown invoice has its account.
void TfrmFaturalar::offerNamedDispatches() {
    if (namedDispatchesOffered_ || sells() || eInvWithDespatches.empty() || !Showing() || accountId() < 1)
        return;
    namedDispatchesOffered_ = true;
    // Not while the form is still being shown, or the account's edit is still storing its value.
    later([form = Watched(this)] {
        if (!form || !form->Showing())
            return;
        form->DBGDetail.SetFocus();
        sourceLinePicker->pickDispatchLines(form->asSlipRecord());
    });
}

void TfrmFaturalar::OnAfterScroll(DataSet& data) {
    TfrmFISPARAMIKTARCLASS::OnAfterScroll(data);
    if (export_ && isDetailPageShown())
        export_->IhracatAyarla();
}

// The header

void TfrmFaturalar::wireInvoiceHeader() {
    for (const char* name : {"INTEREST", "ROTATECURRTOTAL"})
        whenEdited(name, [this] { BaslikHesapla(); });
    for (const char* name : {"SHIPPING", "CURRSHIPPING", "CURRCODESHIPPING"})
        whenEdited(name, [this, name] { shippingChanged(name); });
    whenEdited("CURRDATE", [this] {
        if (qryMaster["CURRSHIPPING"].AsFloat() != 0)
            shippingChanged("CURRSHIPPING");
    });
    slot<CustomEdit>(Slot::CurrencyCode).Properties.OnEditValueChanged += [this] { noteCurrency(); };
    slot<CustomEdit>(Slot::Number).Properties.OnEditValueChanged += [this] { offerEarlierInvoice("RECEIPTNO", "fiş"); };
    slot<CustomEdit>(Slot::DocumentNumber).Properties.OnEditValueChanged +=
        [this] { offerEarlierInvoice("DOCUMENTNO", "evrak"); };
}

void TfrmFaturalar::qryMasterAfterInsert() {
    BaslikDuzenlenebilir(true);
    TfrmFISPARAMIKTARCLASS::qryMasterAfterInsert();
    if (session().edefterSirketi)
        qryMaster["PAYMENTTYPE"] = PaymentOnAccount;
    qryMaster["SALESTYPE"] = PlainSale;
}

/// The plan that the save builds mostly has one row, whose key is then drawn already.
void TfrmFaturalar::drawKeysOfNewSlip() { drawKeysAhead("DCPLAN", "DCPLANID", 1); }

void TfrmFaturalar::qryMasterAfterEdit() {
    TfrmFISPARAMIKTARCLASS::qryMasterAfterEdit();
    const bool wasSent = qryMaster["EINVGUID"].AsString().isEmpty() != qryMaster["EARCHGUID"].AsString().isEmpty() &&
                         qryMaster["EINVSTATUS"].AsString() != "OFFL";
    BaslikDuzenlenebilir(!sells() || !wasSent || session().EInvoiceAuth);
}

void TfrmFaturalar::BaslikDuzenlenebilir(bool Enabled) {
    for (const Slot place : {Slot::CurrencyGroup, Slot::DocumentNumber})
        slot(place).Enabled = Enabled;
    for (const char* name : {"gbCari", "gbIndirimler", "gbToplamlar", "gbEkTutarlar", "edtGROUPCODE", "edtTAKEUPMULT",
                             "edtTAKEUPDIV", "cbFatTipi"})
        get<Control>(name).Enabled = Enabled;
    if (export_) // a sale
        export_->enableHeader(Enabled);
    DBGDetailBand.Editing = Enabled;
    DBGDetailBand.Inserting = Enabled;
    DBGDetailBand.Deleting = Enabled;
}

void TfrmFaturalar::qryMasterRECEIPTTYPEChange() {
    TfrmFISPARAMIKTARCLASS::qryMasterRECEIPTTYPEChange();
    if (!qryMaster.editing() || OnLoadTmp)
        return;
    if (session().edefterSirketi)
        qryMaster["PAYMENTTYPE"] = PaymentOnAccount;
    if (export_ && !OnIslemSecim)
        export_->takeDocumentType();
}

void TfrmFaturalar::shippingChanged(const QString& fieldName) {
    if (NakliyeHesapla || InToplamlariHesapla)
        return;
    const Override following(NakliyeHesapla, true);
    const QString currency = qryMaster["CURRCODESHIPPING"].AsString();
    if (currency.isEmpty() || isLocalCurrency(currency)) {
        if (fieldName == "CURRSHIPPING")
            qryMaster["SHIPPING"] = qryMaster["CURRSHIPPING"];
        else
            qryMaster["CURRSHIPPING"] = qryMaster["SHIPPING"];
    } else {
        const double rate = currency == qryMaster["CURRCODE"].AsString() ? qryMaster["CURREXC"].AsFloat()
                                                                         : DovizKur(qryMaster["TRANSDATE"], currency);
        if (fieldName == "SHIPPING")
            qryMaster["CURRSHIPPING"] = SafeDivide(qryMaster["SHIPPING"].AsFloat(), rate);
        else
            qryMaster["SHIPPING"] = qryMaster["CURRSHIPPING"].AsFloat() * rate;
    }
    BaslikHesapla();
}

/// The note of an invoice in a foreign currency states its rate. The save writes it; here it follows a change.
void TfrmFaturalar::noteCurrency() {
    const QString currency = qryMaster["CURRCODE"].AsString(), lira = session().SystemDoviz;
    if (qryMaster.State() != dsEdit || currency == lira)
        return;
    const QString statement = currency + " DÖVİZ KURU : " + formatNumber(qryMaster["CURREXC"].AsFloat()) + " " + lira;
    const QRegularExpression former(R"(\S+ DÖVİZ KURU : \S+ )" + QRegularExpression::escape(lira));
    QString note = tmpNotes["NOTES"].AsString();
    tmpNotes.Edit();
    tmpNotes["NOTES"] = note.contains(former) ? note.replace(former, statement) : statement + "\r\n" + note;
    tmpNotes.Post();
}

void TfrmFaturalar::offerEarlierInvoice(const QString& fieldName, const QString& noun) {
    const QString number = qryMaster[fieldName].AsString();
    if (sells() || qryMaster.State() != dsInsert || number.isEmpty())
        return;
    const int earlier = db().scalar("SELECT RECEIPTID FROM INVOICE WHERE " + CompanyPeriodCond() +
                                        " AND TRANSTYPE = :KIND AND ACTID = :ACTID AND " + fieldName + " = :NUMBER",
                                    Root.Root, accountId(), number)
                            .toInt();
    if (earlier == 0 || !MsgSor("Girmek istediğiniz " + number + " " + noun +
                                " numarası  daha önceden kayıt edilmiş.\rKaydı incelemek ister misiniz?"))
        return;
    // Not while the edit is still storing its value.
    later([form = Watched(this), earlier] {
        if (!form)
            return;
        form->btnVazgecClick();
        if (form->qryMaster.editing())
            return;
        form->qryMasterListReOpen(earlier);
        form->showDetailPage();
        form->qryMasterReOpen(earlier);
    });
}

/// Starts the collection, or the payment, of this invoice.
void TfrmFaturalar::openMoneySlip(bool inCash) {
    DetayKayitAc();
    if (qryMaster.IsEmpty())
        return;
    const int cashBox = qryMaster["CASHID"].AsInteger() > 0 ? qryMaster["CASHID"].AsInteger() : documentType().cashId;
    startMoneySlip({.kind = !sells() ? (inCash ? kind::CashPayment : kind::AccountBankPayment)
                                     : (inCash ? kind::AccountCashReceipt : kind::CardCollection),
                    .accountId = accountId(),
                    .cashBoxId = cashBox,
                    .description = qryMaster["DOCUMENTNO"].AsString() + " Nolu Fatura",
                    .total = qryMaster["TOTAL"].value()});
}

double TfrmFaturalar::GetBankTotal() { return TfrmFISPARAMIKTARCLASS::GetBankTotal() + tmpInvPayBanka.sum("TOTAL"); }

// The lines

void TfrmFaturalar::DBGDetailEnter() {
    TfrmFISPARAMIKTARCLASS::DBGDetailEnter();
    if (qryMaster.editing() && tmpDetail.RecordCount() == 0 && accountId() > 0 &&
        isSwitchOn(QString("YESNO_SHOWDELIVERY_%1").arg(Root.Root)) &&
        hasOpenDispatch(accountId(), sells() ? kind::SalesDispatch : kind::PurchaseDispatch,
                        qryMaster["TRANSDATE"].AsDateTime()))
        sourceLinePicker->pickDispatchLines(asSlipRecord());
}

void TfrmFaturalar::TmpDetailSatirAlanDegisti(Field& field) {
    const QString name = IslemTipineGoreAlanDegistir(field).FieldName();
    const bool namesStock = name == "STOCKNO" || name == "STOCKNAME";
    const bool keepsPrices = DontAskAgain.DontAsk && !DontAskAgain.Result;
    if (keepsPrices && namesStock)
        return;
    TfrmFISPARAMIKTARCLASS::TmpDetailSatirAlanDegisti(field);
    if (!tmpDetail.editing())
        return;

    if (name == "DIFFPRICEPER" || name == "DIFFPRICEUNIT" || name == "DIFFPRICETOTAL")
        FFHesapla(name.mid(9));

    if (!OnIslemSecim && (namesStock || name.startsWith("QUANTITY")))
        CheckTargetLinkedEdit(qryMaster, tmpDetail, tmpRootTrans, Root.Root, kind::InstalmentSale,
                              "-Taksitli Satıştan");
    if (sells())
        return;
    if (namesStock || name == "PRICE" || name == "CURRPRICE")
        GetSatisFiyati(*this);
}

/// The price-difference columns follow the one typed: "PER", "UNIT" or "TOTAL".
void TfrmFaturalar::FFHesapla(const QString& Islem) {
    if (OnLoadTmp || FFHesaplaniyor)
        return;
    const Override calculating(FFHesaplaniyor, true);
    using namespace price_differences;
    const Changed changed = Islem == "PER" ? Changed::Percent : Islem == "UNIT" ? Changed::Unit : Changed::Total;
    const Difference typed{.percent = tmpDetail["DIFFPRICEPER"].AsFloat(),
                           .unit = tmpDetail["DIFFPRICEUNIT"].AsFloat(),
                           .total = tmpDetail["DIFFPRICETOTAL"].AsFloat()};
    const Difference result =
        recalculate(typed, changed, tmpDetail["PRICE"].AsFloat(), tmpDetail["QUANTITY"].AsFloat());
    tmpDetail["DIFFPRICEPER"] = result.percent;
    tmpDetail["DIFFPRICEUNIT"] = result.unit;
    tmpDetail["DIFFPRICETOTAL"] = result.total;
}

/// Of a price-difference invoice: the purchase lines that its amount was spread over.
void TfrmFaturalar::pcAyrintiChange() {
    TfrmFISPARAMIKTARCLASS::pcAyrintiChange();
    const bool spreads = sells() && documentType().priceDifference;
    get<Control>("gbFiyatFarkiDetay").Visible = spreads;
    if (spreads)
        qrySPRICEDIFFBeforeOpen();
}

void TfrmFaturalar::qrySPRICEDIFFBeforeOpen() {
    qrySPRICEDIFF.ParamByName("QRECEIPTID") = documentId();
    qrySPRICEDIFF.Requery();
}

void TfrmFaturalar::tmpDetailBeforePost() {
    if (!OnLoadTmp && !OnBaslikHesapla)
        checkStockUnit();
    TfrmFISPARAMIKTARCLASS::tmpDetailBeforePost();
}

void TfrmFaturalar::checkStockUnit() {
    if (tmpDetail["STOCKID"].AsInteger() < 1 || tmpDetail["UNITID"].AsInteger() > 0)
        return;
    GetACTBilgi(accountId());
    const bool iseArchive =
        IsEDocCompany() && accountId() > 0 && !qryACT["EFATURA"].AsBoolean() && sells() && eArchiveRegistrations() > 0;
    if (iseArchive) {
        tmpDetail.Cancel();
        MessageAbort("Stoğun Ana Birimi tanımlanmamış.\r\neArşiv Fatura gönderiminde tanımlamalak zorunludur.");
    }
    if (sells())
        MsgUyar("Stoğun Ana Birimi tanımlanmamış.\r\neArşiv veya eFatura kesilecekse ana birimin mutlaka tanımlanması "
                "gerekir.");
    else // a purchase issues nothing, but its line lacks the unit in which the stock counts what comes in
        MsgUyar("Satırın birimi yok: stoğun ana birimi tanımlanmamış ya da faturadaki birim stok birimleri arasında "
                "bulunamadı.\r\nSatır birimsiz kaydedilir; alınan miktar stoğun birimine göre izlenemez.");
}

void TfrmFaturalar::tmpDetailBeforeCancel() {
    TfrmFISPARAMIKTARCLASS::tmpDetailBeforeCancel();
    if (!OnLoadTmp && tmpDetail.State() == dsInsert)
        DeleteTargetLinksOfLine(qryMaster, tmpDetail, tmpRootTrans, Root.Root, kind::InstalmentSale, {});
}

void TfrmFaturalar::TransTableBeforeDelete() {
    TfrmFISPARAMIKTARCLASS::TransTableBeforeDelete();
    DeleteTargetLinksOfLine(qryMaster, tmpDetail, tmpRootTrans, Root.Root, kind::InstalmentSale,
                            "Bu Satır Taksitli Satıştan Oluşturulmuş.");
}

namespace {
const RegisterForm<TfrmFaturalar> registration{"TfrmFaturalar"};
}

} // namespace kavrel
