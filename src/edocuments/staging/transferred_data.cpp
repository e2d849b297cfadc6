// Documents, slips and cards that other programs leave in the staging tables, shown for review and written into the
// books through the entry forms of their kinds.
#include "core/lookups/lookup_fields.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "edocuments/staging/staged_tables.h"
#include "forms/base/data_form.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr auto AmountFormat = "#,##.######";
constexpr int CashBoxType = 700, BankAccountType = 602, Active = 2;

ChoiceItems employeesOfTheCompany() {
    ChoiceItems items{{0, ""}};
    const TupQuery employees("SELECT EMPLOYEEID, EMPLOYEENAME FROM EMPLOYEE WHERE COMPANYID = :COMPANYID"
                             " ORDER BY EMPLOYEEID",
                             session().CompanyId);
    for (const DataRow employee : employees.rows())
        items.push_back({employee["EMPLOYEEID"].AsInteger(), employee["EMPLOYEENAME"].AsString()});
    return items;
}

ChoiceItems paymentMethods() {
    ChoiceItems items{{0, ""}, {PayInCash, "Nakit"}};
    const TupQuery banks("SELECT BANKID, BANKNAME FROM BANK WHERE COMPANYID = :COMPANYID AND STATUS = :STATUS"
                         " AND BANKTYPE = :TYPE ORDER BY BANKNAME",
                         session().CompanyId, Active, BankAccountType);
    for (const DataRow bank : banks.rows())
        items.push_back({bank["BANKID"].AsInteger(), bank["BANKNAME"].AsString()});
    return items;
}

ChoiceItems depotsOfTheCompany() {
    ChoiceItems items{{0, ""}};
    const TupQuery depots("SELECT DEPOTID, DEPOTNAME FROM DEPOT WHERE COMPANYID = :COMPANYID ORDER BY DEPOTNO",
                          session().CompanyId);
    for (const DataRow depot : depots.rows())
        items.push_back({depot["DEPOTID"].AsInteger(), depot["DEPOTNAME"].AsString()});
    return items;
}

/// The company's cash box in its own currency, into which cash payments of documents go.
int defaultCashBox() {
    const TupQuery cash("SELECT TOP 1 CASHID FROM CASH WHERE COMPANYID = :COMPANYID AND CASHTYPE = :TYPE"
                        " AND CURRCODE = :CURRCODE AND STATUS = :STATUS ORDER BY CASHID",
                        session().CompanyId, CashBoxType, session().CompanyCurrCode, Active);
    return cash.IsEmpty() ? 0 : cash["CASHID"].AsInteger();
}

Column amount(const char* field, const QString& caption) {
    return Column{field, caption}.format(AmountFormat).readOnly();
}

class TfrmOzelXMLAL final : public TfrmupDBForm {
    TupMemoryData& tmpFaturalar = add<TupMemoryData>("tmpFaturalar")
                                      .with({{"ID", ftInteger},
                                             {"ROOT", ftInteger, 0, "Kaynak"},
                                             {"ACTID", ftInteger, 0, "Cari Ref."},
                                             {"ACTNO", ftWideString, 50, "Cari No"},
                                             {"ACTNAME", ftWideString, 100, "Cari Adı"},
                                             {"GELENBRUTTOPLAM", ftFloat, 0, "Brüt Toplam"},
                                             {"GELENARATOPLAM", ftFloat, 0, "Ara Toplam"},
                                             {"GELENKDVTUTAR", ftFloat, 0, "Kdv Toplam"},
                                             {"GELENGENELTOPLAM", ftFloat, 0, "Genel Toplam"},
                                             {"GELENBASLIKID", ftInteger, 0, "Başlık Ref."},
                                             {"AKTARIM_", ftBoolean, 0, "Aktarıldı"},
                                             {"SEC_", ftBoolean, 0, "Seç"},
                                             {"ROOTID", ftInteger},
                                             {"KAYNAKGENELTOPLAM", ftFloat, 0, "Aktarilan Toplam"},
                                             {"TRANSDATE", ftDateTime, 0, "Tarih"},
                                             {"DOCUMENTNO", ftWideString, 50, "Evrak No"},
                                             {"DUEDATE", ftDateTime, 0, "Vade"},
                                             {"EMPLOYEEID", ftInteger, 0, "Personel"},
                                             {"EMPLOYEENO", ftWideString, 50, "Personel no"},
                                             {"DESCRIPTION", ftWideString, 200, "Açıklama"},
                                             {"ODEMESEKLI", ftInteger, 0, "Ödeme Şekli"},
                                             {"DISCOUNT1", ftFloat, 0, "İsk.Oran"},
                                             {"DISCOUNT2", ftFloat, 0, "İsk.Oran2"},
                                             {"DISCOUNTTOTAL1", ftFloat, 0, "İsk.Tutar"},
                                             {"DISCOUNTTOTAL2", ftFloat, 0, "İsk.Tutar2"},
                                             {"PAYMENTTYPE", ftInteger, 0, "Açık/Kapalı"},
                                             {"CASHID", ftInteger},
                                             {"RECEIPTTYPE", ftInteger, 0, "Evrak Türü"},
                                             {"RECEIPTNO", ftWideString, 20, "Fiş No"}});
    TupMemoryData& tmpFaturalarDetay = add<TupMemoryData>("tmpFaturalarDetay")
                                           .with({{"ROOT", ftInteger},
                                                  {"GELENBASLIKID", ftInteger},
                                                  {"STOCKID", ftInteger},
                                                  {"STOCKNO", ftWideString, 50, "Stok No"},
                                                  {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                                                  {"QUANTITY", ftFloat, 0, "Miktar"},
                                                  {"CURRPRICE", ftFloat, 0, "Döviz Fiyat"},
                                                  {"DISCOUNT1", ftFloat, 0, "İsk.% 1"},
                                                  {"DISCOUNT2", ftFloat, 0, "İsk.% 2"},
                                                  {"DISCOUNT3", ftFloat, 0, "İsk.% 3"},
                                                  {"GELENINDIRIMTUTAR1", ftFloat, 0, "İndirim 1"},
                                                  {"GELENINDIRIMTUTAR2", ftFloat, 0, "İndirim 2"},
                                                  {"GELENTOPLAMTUTAR", ftFloat, 0, "Toplam Tutar"},
                                                  {"GELENKDVTUTAR", ftFloat, 0, "Kdv Tutar"},
                                                  {"GELENARATUTAR", ftFloat, 0, "Ara Tutar"},
                                                  {"GENELBRUTTUTAR", ftFloat, 0, "Brüt Tutar"},
                                                  {"DEPOTIDEXIT", ftInteger, 0, "Çıkış Depo"},
                                                  {"DEPOTIDENTRY", ftInteger, 0, "Depo Giriş"},
                                                  {"VAT", ftInteger, 0, "Kdv"},
                                                  {"VATINOUT", ftBoolean, 0, "D/H"}});
    TupMemoryData& tmpCariFis = add<TupMemoryData>("tmpCariFis")
                                    .with({{"ID", ftInteger},
                                           {"ROOT", ftInteger, 0, "Kaynak"},
                                           {"CURRTOTAL", ftFloat, 0, "Döviz Tutar"},
                                           {"ACTID", ftInteger},
                                           {"ACTNO", ftWideString, 50, "Cari No"},
                                           {"ACTNAME", ftWideString, 100, "Cari Adı"},
                                           {"BANKID", ftInteger},
                                           {"BANKNO", ftWideString, 30, "Banka No"},
                                           {"BANKNAME", ftWideString, 100, "Banka Adı"},
                                           {"CASHID", ftInteger},
                                           {"CASHNO", ftWideString, 30, "Kasa No"},
                                           {"CASHNAME", ftWideString, 50, "Kasa Adı"},
                                           {"ROOTID", ftInteger, 0, "Kaynak Ref."},
                                           {"AKTARIM_", ftBoolean, 0, "Aktarıldı"},
                                           {"SEC_", ftBoolean, 0, "Seç"},
                                           {"TRANSDATE", ftDateTime, 0, "Tarih"},
                                           {"DOCUMENTNO", ftWideString, 30, "Evrak No"},
                                           {"CSNO", ftWideString, 20, "Çek No"},
                                           {"DUEDATE", ftDateTime, 0, "Vade"},
                                           {"BANKCHEQUENO", ftWideString, 20, "Banka Çek No"},
                                           {"CSBANKNAME", ftWideString, 50, "Çek Banka"},
                                           {"BANKBRANCH", ftWideString, 20, "Çek Şube"},
                                           {"BANKCITY", ftWideString, 30, "Çek Şehir"},
                                           {"BANKBILLNO", ftWideString, 50, "Banka Hesap No"},
                                           {"FGELENBASLIKID", ftInteger},
                                           {"FGELENROOT", ftInteger},
                                           {"EMPLOYEEID", ftInteger, 0, "Personel"},
                                           {"RECEIPTTYPE", ftInteger, 0, "Evrak Türü"}});
    TupMemoryData& tmpImportDataCard = add<TupMemoryData>("tmpImportDataCard")
                                           .with({{"ID", ftInteger},
                                                  {"COMPANYID", ftInteger},
                                                  {"ROOT", ftInteger, 0, "Kaynak"},
                                                  {"CARDNO", ftWideString, 50, "Kart No"},
                                                  {"CARDNAME", ftWideString, 100, "Kart Adı"},
                                                  {"ADDRESS1", ftWideString, 100, "Adres 1"},
                                                  {"ADDRESS2", ftWideString, 100, "Adres 2"},
                                                  {"ADDRESS3", ftWideString, 100, "Adres 3"},
                                                  {"CITY", ftWideString, 100, "Şehir"},
                                                  {"TAXOFFICE", ftWideString, 100, "Vergi Dairesi"},
                                                  {"TAXNO", ftWideString, 100, "Vergi No"},
                                                  {"USERID", ftInteger, 0, "Kullanıcı"},
                                                  {"SEC_", ftBoolean, 0, "Seç"},
                                                  {"AKTARIM_", ftBoolean, 0, "Aktarıldı"}});
    TupTextEdit& edtOzelKod1 = add<TupTextEdit>("edtOzelKod1");
    TupTextEdit& edtOzelKod2 = add<TupTextEdit>("edtOzelKod2");
    TupImageComboBox& cbPersonel = add<TupImageComboBox>("cbPersonel");
    TupTextEdit& edtCariOzelKod1 = add<TupTextEdit>("edtCariOzelKod1");
    TupTextEdit& edtCariOzelKod2 = add<TupTextEdit>("edtCariOzelKod2");
    TupImageComboBox& cbCariPersonel = add<TupImageComboBox>("cbCariPersonel");
    TupDBMemo& mmLog = add<TupDBMemo>("mmLog");
    StagedTables tables{tmpFaturalar, tmpFaturalarDetay, tmpCariFis, tmpImportDataCard};
    int PCashId = 0;

    void define() override {
        Caption = "Aktarılmış Verileri Al";
        for (TupMemoryData* table : {&tmpFaturalar, &tmpFaturalarDetay, &tmpCariFis, &tmpImportDataCard})
            table->Tag = ManagedByScreen;
        const ChoiceItems employees = employeesOfTheCompany();
        const ChoiceItems depots = depotsOfTheCompany();
        const auto ticks = [this](const QString& page, TupMemoryData& table) {
            return Inline{
                Button{"btnTumunuSec" + page, "Tümünü Seç", [this, &table] { TumunuSec(table, true); }}.icon("check"),
                Button{"btnTumunuKaldir" + page, "Tümünü Kaldır", [this, &table] { TumunuSec(table, false); }}.icon(
                    "remove")};
        };
        layout({
            Toolbar{Button{"btnEkranaGoster", "Ekrana Göster", [this] { TablodanAktarClick(); }}.icon("refresh"),
                    Button{"btnSistemeAktar", "Sisteme Aktar", [this] { btnSistemeAktarClick(); }}.icon("import"),
                    Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Pages{
                Page{"Fiş İşlemleri",
                     Inline{Edit{edtOzelKod1, "Özel Kod 1"}.width(12), Edit{edtOzelKod2, "Özel Kod 2"}.width(12),
                            Choice{cbPersonel, "Personel", employees}.width(20), Stretch{}, ticks("Fis", tmpFaturalar)},
                     SplitRows{
                         Grid{tmpFaturalar,
                              {Column{"SEC_", "Seç"}.width(4),
                               Column{"AKTARIM_", "Aktarıldı"}.width(9),
                               Column{"ROOT", "Kaynak"}.readOnly().width(18),
                               Column{"GELENBASLIKID", "Başlık Ref."}.readOnly().width(10),
                               Column{"TRANSDATE", "Tarih"}.readOnly().width(10),
                               Column{"DOCUMENTNO", "Evrak No"}.width(12),
                               Column{"RECEIPTNO", "Fiş No"}.width(12),
                               Column{"ACTID", "Cari Ref."}.readOnly().hidden(),
                               Column{"ACTNO", "Cari No"}.readOnly().width(12),
                               Column{"ACTNAME", "Cari Adı"}.readOnly().width(20),
                               amount("GELENBRUTTOPLAM", "Brüt Toplam"),
                               amount("GELENARATOPLAM", "Ara Toplam"),
                               amount("GELENKDVTUTAR", "Kdv Toplam"),
                               amount("GELENGENELTOPLAM", "Genel Toplam"),
                               amount("KAYNAKGENELTOPLAM", "Aktarilan Toplam"),
                               Column{"ODEMESEKLI", "Ödeme Şekli"}.choice(paymentMethods()).width(12),
                               Column{"PAYMENTTYPE", "Açık/Kapalı"}
                                   .choice({{PaymentOpen, "Açık"}, {PaymentClosed, "Kapalı"}})
                                   .width(8),
                               Column{"DUEDATE", "Vade"}.width(10),
                               Column{"EMPLOYEEID", "Personel"}.choice(employees).width(14),
                               Column{"EMPLOYEENO", "Personel no"}.hidden(),
                               Column{"DESCRIPTION", "Açıklama"}.width(20),
                               Column{"DISCOUNT1", "İsk.Oran"}.format(AmountFormat).hidden(),
                               Column{"DISCOUNT2", "İsk.Oran2"}.format(AmountFormat).hidden(),
                               amount("DISCOUNTTOTAL1", "İsk.Tutar").hidden(),
                               Column{"DISCOUNTTOTAL2", "İsk.Tutar2"}.format(AmountFormat).hidden(),
                               Column{"RECEIPTTYPE", "Evrak Türü"}.hidden()}}
                             .fixedRows()
                             .named("grdFaturalar"),
                         Group{"  Detaylar  ",
                               Grid{tmpFaturalarDetay,
                                    {Column{"STOCKNO", "Stok No"}.readOnly().width(12),
                                     Column{"STOCKNAME", "Stok Adı"}.readOnly().width(22), amount("QUANTITY", "Miktar"),
                                     amount("CURRPRICE", "Döviz Fiyat"), Column{"DISCOUNT1", "İsk.% 1"}.readOnly(),
                                     Column{"DISCOUNT2", "İsk.% 2"}.readOnly(), Column{"DISCOUNT3", "İsk.% 3"},
                                     amount("GELENINDIRIMTUTAR1", "İndirim 1").hidden(),
                                     amount("GELENINDIRIMTUTAR2", "İndirim 2").hidden(),
                                     amount("GELENTOPLAMTUTAR", "Toplam Tutar"), amount("GELENKDVTUTAR", "Kdv Tutar"),
                                     amount("GELENARATUTAR", "Ara Tutar").hidden(),
                                     amount("GENELBRUTTUTAR", "Brüt Tutar").hidden(),
                                     Column{"DEPOTIDEXIT", "Çıkış Depo"}.choice(depots).width(12),
                                     Column{"DEPOTIDENTRY", "Depo Giriş"}.choice(depots).width(12),
                                     Column{"VAT", "Kdv"}.width(5),
                                     Column{"VATINOUT", "D/H"}.choice({{true, "Dahil"}, {false, "Hariç"}}).width(6)}}
                                   .fixedRows()
                                   .named("grdFaturalarDetay")}}},
                Page{"Cari İşlemler",
                     Inline{
                         Edit{edtCariOzelKod1, "Özel Kod 1"}.width(12), Edit{edtCariOzelKod2, "Özel Kod 2"}.width(12),
                         Choice{cbCariPersonel, "Personel", employees}.width(20), Stretch{}, ticks("Cari", tmpCariFis)},
                     Grid{tmpCariFis,
                          {Column{"SEC_", "Seç"}.width(4),
                           Column{"AKTARIM_", "Aktarıldı"}.width(9),
                           Column{"ROOT", "Kaynak"}.readOnly().width(20),
                           Column{"ROOTID", "Kaynak Ref."}.width(10),
                           Column{"TRANSDATE", "Tarih"}.width(10),
                           Column{"DOCUMENTNO", "Evrak No"}.width(12),
                           Column{"ACTNO", "Cari No"}.width(12),
                           Column{"ACTNAME", "Cari Adı"}.width(18),
                           Column{"CASHNO", "Kasa No"}.width(10),
                           Column{"CASHNAME", "Kasa Adı"}.hidden(),
                           Column{"BANKNO", "Banka No"}.width(10),
                           Column{"BANKNAME", "Banka Adı"}.hidden(),
                           Column{"CURRTOTAL", "Döviz Tutar"}.format(AmountFormat),
                           Column{"DUEDATE", "Vade"}.width(10),
                           Column{"CSNO", "Çek No"},
                           Column{"BANKCHEQUENO", "Banka Çek No"},
                           Column{"CSBANKNAME", "Çek Banka"},
                           Column{"BANKBRANCH", "Çek Şube"}.hidden(),
                           Column{"BANKCITY", "Çek Şehir"}.hidden(),
                           Column{"BANKBILLNO", "Banka Hesap No"}.hidden(),
                           Column{"EMPLOYEEID", "Personel"}.choice(employees).width(14),
                           Column{"RECEIPTTYPE", "Evrak Türü"}.hidden()}}
                         .fixedRows()
                         .named("grdCariFis")},
                Page{"Aktarılacak Kartlar", Inline{Stretch{}, ticks("Kart", tmpImportDataCard)},
                     Grid{tmpImportDataCard,
                          {Column{"SEC_", "Seç"}.width(4), Column{"AKTARIM_", "Aktarıldı"}.width(9),
                           Column{"ROOT", "Kaynak"}.readOnly().width(12), Column{"CARDNO", "Kart No"}.width(14),
                           Column{"CARDNAME", "Kart Adı"}.width(24), Column{"ADDRESS1", "Adres 1"}.width(16),
                           Column{"ADDRESS2", "Adres 2"}.hidden(), Column{"ADDRESS3", "Adres 3"}.hidden(),
                           Column{"CITY", "Şehir"}.width(10), Column{"TAXOFFICE", "Vergi Dairesi"}.width(12),
                           Column{"TAXNO", "Vergi No"}.width(12), Column{"USERID", "Kullanıcı"}.readOnly().hidden()}}
                         .fixedRows()
                         .named("grdKartlar")}
                    .named("tsKartlar"),
                Page{"Log", Memo{mmLog}.noLabel()}.named("tsLog"),
            }
                .named("pcAktarim"),
        });
        declareLookup(tmpFaturalar, "ACTID", {"ACTNO", "ACTNAME"});
        declareLookup(tmpCariFis, "ACTID", {"ACTNO", "ACTNAME"});
        declareLookup(tmpCariFis, "BANKID", {"BANKNO", "BANKNAME"});
        declareLookup(tmpCariFis, "CASHID", {"CASHNO", "CASHNAME"});
        declareLookup(tmpFaturalarDetay, "STOCKID", {"STOCKNO", "STOCKNAME"});
        // The lines below are those of the document above.
        tmpFaturalar.AfterScroll += [this](DataSet&) { filterLines(); };
    }

    void FormCreate() override {
        PCashId = defaultCashBox();
        TfrmupDBForm::FormCreate();
        for (TupMemoryData* table : {&tmpFaturalar, &tmpFaturalarDetay, &tmpCariFis, &tmpImportDataCard})
            table->Open();
        TablesAutoEdit(true);
        filterLines();
        get<TupPageControl>("pcAktarim").setActivePageIndex(0);
    }

    void filterLines() {
        tmpFaturalarDetay.filterBy([this] {
            return tmpFaturalarDetay["GELENBASLIKID"].value() == tmpFaturalar["GELENBASLIKID"].value() &&
                   tmpFaturalarDetay["ROOT"].value() == tmpFaturalar["ROOT"].value();
        });
    }

    void TumunuSec(TupMemoryData& table, bool ticked) {
        table.CheckBrowseMode();
        const Quiet quiet(table);
        for (DataSet& row : table) {
            row.Edit();
            row["SEC_"] = ticked;
            row.Post();
        }
        table.First();
    }

    void TablodanAktarClick() {
        const HoldControls hold(*this);
        TablodanAktar(tables);
        filterLines();
        if (!mmLog.EditValue().toString().isEmpty())
            get<TupPageControl>("pcAktarim").setActivePage(get<TabSheet>("tsLog"));
    }

    void btnSistemeAktarClick() {
        for (TupMemoryData* table : {&tmpFaturalar, &tmpFaturalarDetay, &tmpCariFis, &tmpImportDataCard})
            table->CheckBrowseMode();
        const PostingChoices choices{edtOzelKod1.EditValue().toString(),
                                     edtOzelKod2.EditValue().toString(),
                                     cbPersonel.EditValue().toInt(),
                                     edtCariOzelKod1.EditValue().toString(),
                                     edtCariOzelKod2.EditValue().toString(),
                                     cbCariPersonel.EditValue().toInt(),
                                     PCashId};
        const auto refiltered = qScopeGuard([this] { filterLines(); });
        SistemeAktar(*this, tables, choices);
    }
};

const RegisterForm<TfrmOzelXMLAL> registration{"TfrmOzelXMLAL"};

} // namespace
} // namespace kavrel
