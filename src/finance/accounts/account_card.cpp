// The look of the current-account card.

#include "finance/accounts/account_card.h"

#include "core/edocuments/registered_users_port.h"
#include "core/lookups/value_lists.h"
#include "finance/cards/card_pieces.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int EventKinds = 301;

ChoiceItems numbered(int first, const QStringList& texts) {
    ChoiceItems items;
    for (const QString& text : texts)
        items.push_back({first++, text});
    return items;
}

/// Reads as one sentence; the numbers are those of `CalcPaymentDays`.
Item paymentRule() {
    const auto part = [](const char* field, const char* hint, const ChoiceItems& items) {
        return Choice{field, hint, items}.noLabel().hint(hint).width(10);
    };
    return Inline{
        Number{"PAYMENTPERIOD", "İşlem tarihinden sonraki"}.width(4),
        Label{"inci"},
        part("PAYMENTPERIODTYPE", "Ödeme Aralığı", numbered(0, {"", "Haftanın", "Ayın"})),
        part("PAYMENTPERIODITEM", "Ayın Ödeme Haftası", numbered(0, {"İlk", "İkinci", "Üçüncü", "Son"})),
        part("PAYMENTPERIODDAY", "Haftanın Ödeme Günü",
             numbered(0, {"", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Günü"})),
        Stretch{},
    };
}

ChoiceItems weekdays() {
    ChoiceItems days;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        const QString name = QLocale(QLocale::Turkish).dayName(day);
        days.push_back({name, name});
    }
    return days;
}

} // namespace

void TfrmCariKart::define() {
    Caption = "Cari Kartlar";
    card({.table = "VE_ACT", .key = "ACTID", .noun = "Cari"});
    list({Column{"DESCRIPTION"}.hidden(), Column{"GROUPCODE"}.hidden(), Column{"ACTNAME"}.width(36), {"CITY", "İl"}});
    list(balanceColumns());
    list({Column{"ACTID", "Cari Ref."}.hidden(), Column{"EARSIV", "E-Arşiv"}.hidden()});
    group(codesGroup, Inline{Choice{"SPECCODE3", "Özel Kod 3"}, Choice{"SPECCODE4", "Özel Kod 4"}});
    totals(balanceLine());
    toolbar(statementButton(*this, "ACT"));

    addDetailsPage();
    addFinancePage();
    addBankAndAddressPages();
    addContractsPage();
    addContactPages();
    addEDocumentPage();
    addOtherPages();
    addOperations();
    wireDetailRows();
}

void TfrmCariKart::addDetailsPage() {
    const auto identity = [this](const QString& field, const QString& caption) {
        return Edit{field, caption}.hint("Düğme, e-belge kaydını sorgular").onButton([this, field] {
            auto& edit = get<CustomEdit>("edt" + field);
            registeredUserLookup->getGIBkayit(qryMaster, edit.Text(), edit);
        });
    };
    page("Ayrıntılar",
         Columns{
             Group{"Adres", addressFields()},
             contactGroup(*this, "İletişim", "Şirket Yetkilisi"),
             Group{"Vergi ve Muhasebe", Edit{"ACTNAME2", "Cari Adı 2"}, Edit{"TAXOFFICE", "Vergi Dairesi"},
                   identity("TAXNO", "Vergi No"), Edit{"TAXCITY", "Vergi İli"}, identity("TCNO", "TC Kimlik No"),
                   Lookup{"ACCNO", "Muh.Hesap No"}, Lookup{"ACCNAME", "Muh.Hesap Adı"},
                   Edit{"ACCGROUPCODE", "Muh.Grup Kodu"}},
         });
    offerUsedValues("CITY");
    offerUsedValues("TOWN");
}

void TfrmCariKart::addFinancePage() {
    qryMaster["PSTOCKPRICETYPEID"].LookupKeyFields = "STOCKPRICETYPEID";
    qryMaster["SCURREXCTYPE"].LookupKeyFields = qryMaster["PCURREXCTYPE"].LookupKeyFields = "CURREXCTYPE";
    page(
        "Finans",
        Columns{
            Group{"İskontolar (%)", Number{"SALESDISCRATE", "Fatura İskontosu 1"},
                  Number{"INVOICEDISCRATE2", "Fatura İskontosu 2"}, Number{"INVOICEITEMDISCRATE1", "Satır İskontosu 1"},
                  Number{"INVOICEITEMDISCRATE2", "Satır İskontosu 2"},
                  Number{"INVOICEITEMDISCRATE3", "Satır İskontosu 3"}, Number{"PURCHASEDISCRATE", "Alış İskontosu"},
                  Check{"CASHDISCOUNT", "Nakite Yap"}},
            Group{"Fiyat ve Vade", Choice{"STOCKPRICETYPEID", "Satış Fiyat Tipi"},
                  Choice{"PSTOCKPRICETYPEID", "Alış Fiyat Tipi"}, Choice{"SCURREXCTYPE", "Satış Kur Tipi"},
                  Choice{"PCURREXCTYPE", "Alış Kur Tipi"}, Number{"PAYMENTDAY", "Ödeme Günü"},
                  Number{"PAYMENTOPSDAY", "Ödeme Ops. Gün"}, Number{"DUERATE", "Vade Farkı"}},
            Group{"Limit ve Risk", Number{"CREDITLIMIT", "Kredi Limiti"}, Number{"DAILYLIMIT", "Günlük Limit"},
                  Number{"DEBITRISK", "Borç Riski"}, Number{"CREDITRISK", "Alacak Riski"},
                  DateEdit{"AGREEDATE", "Mutabakat Tarihi"}, Check{"RISKACTCURR", "Limit ve riskler cari dövizinde"},
                  Check{"BLACKLIST", "Kara Liste"}},
        },
        paymentRule());
}

void TfrmCariKart::addBankAndAddressPages() {
    page("Bankalar", Grid{tmpActBank,
                          {Column{"ITEMNO", "Sıra No"}.readOnly(),
                           Column{"ACTBANKNAME", "Banka Adı"}.width(22),
                           Column{"BANKCODE", "Banka Kodu"}.width(10),
                           {"BRANCHNO", "Şube No"},
                           Column{"BRANCHDESC", "Şube Adı"}.width(14),
                           Column{"BANKBILLNO", "Hesap No"}.width(14),
                           Column{"IBANNO", "IBAN"}.width(30),
                           Column{"CURRCODE", "Döviz"}.choice(),
                           singleChoice(tmpActBank, "DEFAULTBANK", "Öncelikli"),
                           Column{"BANKID", "Banka Ref."}.hidden(),
                           Column{"NOTESID", "Not Ref."}.hidden()}}
                         .named("grdActBank"));
    page("Adresler", Grid{tmpActAdres,
                          {Column{"GLBADDRESSTYPE", "Adres Tipi"}.choice().width(14),
                           {"GLBADDRESSNO", "Adres No"},
                           Column{"GLBADDRESSNAME", "Adres Adı"}.width(16),
                           singleChoice(tmpActAdres, "DELIVERY", "Sevk Adresi"),
                           singleChoice(tmpActAdres, "INVOICE", "Fatura Adresi"),
                           Column{"ADDRESS1"}.width(28),
                           "ADDRESS2",
                           "ADDRESS3",
                           "TOWN",
                           "CITY",
                           "POSTALCODE",
                           "COUNTRY",
                           "STATE",
                           "REGION",
                           "CONTACTNAME",
                           "PHONE1",
                           "PHONE2",
                           "FAX",
                           "GSM",
                           "EMAIL",
                           "WEB",
                           "DESCRIPTION",
                           Column{"GROUPCODE"}.choice(),
                           "SPECCODE1",
                           "SPECCODE2",
                           Column{"EMPLOYEEID", "Personel"}.choice(),
                           Column{"STATUS"}.choice(),
                           "CANCELDATE"}}
                         .named("grdActAdres"));
}

void TfrmCariKart::addContactPages() {
    const Column employee = Column{"EMPLOYEEID", "Personel"}.choice().width(20);
    page("İlgili Kişiler", Grid{tmpActContacts,
                                {Column{"NAME", "Adı"}.width(14),
                                 Column{"SURNAME", "Soyadı"}.width(14),
                                 Column{"MISSION", "Görevi"}.width(14),
                                 "PHONE1",
                                 "PHONE2",
                                 {"PHONE3", "Telefon 3"},
                                 Column{"EMAIL"}.width(22),
                                 "WEB",
                                 {"SEND_BABS", "BABS Gönder"},
                                 {"SEND_EXTRE", "Extre Gönder"},
                                 {"TCNO", "TC Kimlik No"},
                                 {"DESPATCHDRIVER", "e-İrsaliye Sürücü Bilgisi"}}}
                               .named("grdActContacts"));
    const auto offerKinds = [](GridColumn& column) { FillSpecTypeCombo(column.Properties, {EventKinds}); };
    page("Olaylar", Grid{tmpActEvents,
                         {{"TRANSDATE", "Kayıt Tarihi"},
                          Column{"PROCESS", "Olay Türü"}.choice().with(offerKinds).width(12),
                          Column{"EVENT", "Olay"}.width(32),
                          {"EVENTDATE", "Olay Tarihi"},
                          Column{"ALERTDATE", "Uyarı Zamanı"}.kind(EditKind::DateTime),
                          employee,
                          {"DESCRIPTION1", "Açıklama 1"},
                          {"DESCRIPTION2", "Açıklama 2"},
                          {"DESCRIPTION3", "Açıklama 3"}}}
                        .named("grdActEvents"));
    page("Ziyaret", Grid{tmpActVisit,
                         {Column{"DAY", "Gün"}.choice(weekdays()).width(14),
                          {"ORDBY", "Ziyaret Sırası"},
                          employee,
                          Column{"DESCRIPTION", "Açıklama"}.width(40)}}
                        .named("grdActVisit"));
}

void TfrmCariKart::addEDocumentPage() {
    const auto folder = [this](const QString& field) {
        return Edit{field, "Veri Yolu"}.hint("Yolu Bul").onButton([this, field] { chooseFolder(field); });
    };
    page("E-Belge",
         Columns{
             Group{"E-Fatura", Check{"EFATURA", "E-Fatura Cari"}, Number{"EFATURATYPE", "E-Fatura Tipi"},
                   DateEdit{"EFATURAREGISTERDATE", "Kayıt Tarihi"}, Edit{"GIBETIKET", "GİB Etiketi"},
                   Check{"EINVOICE", "Elektronik Fatura"}, folder("EINVOICEPATH")},
             Group{"E-İrsaliye", Check{"EIRSALIYE", "E-İrsaliye Cari"}, Number{"EIRSALIYETYPE", "E-İrsaliye Tipi"},
                   DateEdit{"EIRSALIYEREGISTERDATE", "Kayıt Tarihi"}, Edit{"EIRSGIBETIKET", "GİB Etiketi"},
                   Check{"EDELIVERY", "Elektronik İrsaliye"}, folder("EDELIVERYPATH")},
             Group{"EDI", Edit{"EDICODE", "EDI Kodu"}, Edit{"EDISRVLINK", "EDI Adresi"},
                   Edit{"CUSTOMERCODE", "Müşteri Kodu"}, Edit{"SUPPLIERCODE", "Tedarikçi Kodu"},
                   Edit{"FACTORYCODE", "Fabrika Kodu"},
                   Inline{Edit{"ESPECCODE1", "EDI Özel 1"}, Edit{"ESPECCODE2", "Özel 2"}},
                   Inline{Edit{"ESPECCODE3", "EDI Özel 3"}, Edit{"ESPECCODE4", "Özel 4"}}},
         });
}

void TfrmCariKart::addOtherPages() {
    page("Diğer",
         Columns{
             Group{"Satış", Check{"MYACT", "Müşterim"}, Number{"ACTPOINT", "Cari Puanı"}, Number{"BONUS", "Bonus"},
                   Check{"NOBONUS", "Bonusta Kullanma"}, Choice{"STOCKPACKAGEID", "Paket Tipi"},
                   Inline{Number{"TRANSPORTTIME", "Yol Süresi"}, Choice{"TRANSPORTTIMETYPE"}}},
             Group{"Kalite", Check{"APPSUPPLIER", "Onaylı Tedarikçi"}, Choice{"PQSAMPLELEVELID", "Numune Seviye"},
                   Check{"QUALITYCERTIFICATE", "Kalite Belgesi"}, DateEdit{"QUALITYCERTIFICATEDATE", "Belge Tarihi"}},
             Group{"Web", Check{"WEBACT", "Web Cari"}, Check{"WEBCONTSTOCK", "Web Sadece Sözleşmeli Stoklar"},
                   Edit{"WEBPASS", "Web Şifresi"}.password()},
         },
         Edit{"MSG", "İşlem Yaparken Bu Mesajı Ver"});
    page("Performans", Grid{tmpActDeliveryPer,
                            {{"DELIVERYPERFMONTH", "Aylık Hedef"},
                             {"DELIVERYPERFQUARTER", "3 Aylık Hedef"},
                             {"DELIVERYPERFHALF", "6 Aylık Hedef"},
                             {"DELIVERYPERFYEAR", "Yıllık Hedef"},
                             Column{"PPMDESC", "PPM Açıklaması"}.width(40)}}
                           .named("grdActDeliveryPer"));
    const Button mono{"btnMono", "Siyah-Beyaz", [this] { btnMonoClick(); }};
    page("Resimler", Columns{Rows{pictureList(*this, tmpActPicture, "ACTPICTURE", {mono})}.weight(1),
                             Picture{"ACTPICTURE"}.on(tmpActPicture).weight(2)});
}

const RegisterForm<TfrmCariKart> accountCard{"TfrmCariKart"};

} // namespace kavrel
