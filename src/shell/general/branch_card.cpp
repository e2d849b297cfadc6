#include "core/documents/document_kinds.h"
#include "core/documents/receipt_types.h"
#include "core/lookups/lookup_fields.h"
#include "forms/slips/slip_form.h"
#include "shell/general/branch_document_types.h"

namespace kavrel {
namespace {

/// The company's branches, with their users and the settings of their tills.
class TfrmSubeTanimlari final : public TfrmupFisForm {
    TupMemoryData& rowsOf(const QString& name, const QString& table) {
        return detail(name, "SELECT * FROM " + table + " WHERE COMPANYID = :COMPANYID AND SUBEID = :SUBEID");
    }

    void define() override {
        Caption = "Şube Tanımları";
        master({.table = "VE_SUBE", .key = "SUBEID", .lines = "VE_SUBEUSERS"});
        list({{"SUBENO", "Şube No"},
              {"SUBEADI", "Şube Adı"},
              {"DEPOTID", "Depo"},
              {"CASHNO", "Kasa No"},
              {"ACTNO", "Cari No"}});
        defineHeader();
        TsTabAyrinti1.Caption = "Kullanıcılar";
        lines({{"ITEMNO", "Sıra No"}, Column{"USERID", "Kullanıcı"}.choice().required().width(32)});
        DetailUniqeField = "USERID";
        definePoints();
        defineTillKeys();
    }

    void defineHeader() {
        const auto invoiceTypes = [](CustomEdit& edit) { LoadReceiptType(edit.Properties, kind::SalesInvoice); };
        group("Şube", Edit{"SUBENO", "Şube No"}.required(), Edit{"SUBEADI", "Şube Adı"}, Choice{"DEPOTID", "Depo"},
              Inline{Lookup{"CASHNO", "Kasa No"}, Lookup{"CASHNAME"}},
              Inline{Lookup{"CURRCASHNO", "Döviz Kasa "}, Lookup{"CURRCASHNAME"}},
              Inline{Lookup{"ACTNO", "Cari No"}, Lookup{"ACTNAME"}});
        group("Fiyat ve Evrak", Choice{"STOCKPRICETYPEID", "Fiyat Tipi"}, Choice{"TSTOCKPRICETYPEID", "Toptan Fiyat"},
              Choice{"RECEIPTTYPEEFA", "EFatura Evrak Türü"}.with(invoiceTypes),
              Choice{"RECEIPTTYPEEAR", "EArşiv Evrak Türü"}.with(invoiceTypes), Edit{"COMPMINID", "Başlangıç Kart Id"},
              Edit{"COMPMAXID", "Bitiş Kart Id"});
        group("Etiket", Choice{"EAN8LABELNO", "Ean 8"}, Choice{"EAN13LABELNO", "Ean 13"},
              Choice{"DIGERLABELNO", "Diğer"}, Edit{"BARKODYAZICIYOLU", "Barkod Yz.Yolu"},
              Lookup{"GROUPCODE", "Grup Kodu"});

        declareLookup(qryMaster, "CURRCASHID", {{"CURRCASHNO", "CASHNO"}, {"CURRCASHNAME", "CASHNAME"}}, "CASHID");
        declareLookup(qryMaster, "TSTOCKPRICETYPEID", {}, "STOCKPRICETYPEID");
        for (const char* label : {"EAN8LABELNO", "EAN13LABELNO", "DIGERLABELNO"})
            declareLookup(qryMaster, label, {}, "LABELID");
    }

    void definePoints() {
        page("Puan Tanımları", Grid{rowsOf("PuanTanim", "PUANTANIM"),
                                    {{"GS", "Gün Sayısı"},
                                     Column{"BASTARIH", "Başlangıç"}.kind(EditKind::Date),
                                     Column{"BITTARIH", "Bitiş"}.kind(EditKind::Date),
                                     {"PUANDILIM", "Puan Dilimi"},
                                     {"VERILECEKPUAN", "Verilecek Puan"},
                                     {"PUANODEMETUTAR", "Ödeme Tutarı"},
                                     {"PUANODEMEPUAN", "Ödeme Puanı"},
                                     {"PUANODEMEMINTUTAR", "En Az Tutar"},
                                     {"CARIKOSUL", "Cari Koşulu"}}}
                                   .named("grdPuan"));

        Fields firstLines, lastLines;
        for (int line = 1; line <= 6; ++line)
            (line <= 4 ? firstLines : lastLines)
                .add(Edit{QString("FISLOGO%1").arg(line), QString("%1. Satır").arg(line)});
        lastLines.add(Edit{"VERGIDAIRESI", "Vergi Dairesi"}).add(Edit{"VERGINO", "Vergi No"});
        page("Fiş Logo Tanımları", Columns{firstLines, lastLines}.on(rowsOf("FisLogo", "VE_POSAYARFISLOGO")));
    }

    void defineTillKeys() {
        const auto card = [](const QString& prefix, const QString& noun) {
            return std::vector{Column{"TUSNO", "Tuş No"}.required(), Column{prefix + "NO", noun + " No"}.lookup(),
                               Column{prefix + "NAME", noun + " Adı"}.lookup().width(32)};
        };
        page("Taksit Tanımları", Grid{rowsOf("Taksit", "VE_POSTAKSITTUS"),
                                      {{"TAKSITNO", "Taksit No"},
                                       {"ACIKLAMA", "Açıklama"},
                                       {"PESINORAN", "Peşin Oranı"},
                                       {"TAKSITADET", "Taksit Adedi"},
                                       {"GUN", "Gün"},
                                       Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice()}}
                                     .named("grdTaksit"));

        std::vector<Column> mealKeys = card("ACT", "Cari"), creditKeys = card("BANK", "Banka");
        mealKeys.emplace_back("ISLEM", "İşlem");
        creditKeys.emplace_back("POINT", "Puan");
        page("Yemek Çeki Tanımları", Grid{rowsOf("YemekCek", "VE_POSYEMEKCEKTUS"), mealKeys}.named("grdYemekCek"),
             Label{" Not : Yemek tuşları 7 den başla 19 'da biter"}.style(TextStyle::Muted));
        page("Kredi Tuş Tanım", Grid{rowsOf("KrediTus", "VE_POSKREDITUS"), creditKeys}.named("grdKrediTus"));
        page("Etiket Tuşları",
             Grid{rowsOf("EtiketTus", "VE_POSETIKETTUS"), card("STOCK", "Stok")}.named("grdEtiketTus"));

        std::vector<Column> currencyBoxes = card("CASH", "Kasa");
        currencyBoxes.front() = Column{"CURRCODE", "Döviz"}.choice().required();
        page("Döviz Kasa Tanımları", Grid{rowsOf("DovizKasa", "VE_POSDOVIZKASA"), currencyBoxes}.named("grdDovizKasa"));
    }

    void dsMasterStateChange() override {
        TfrmupFisForm::dsMasterStateChange();
        get<Control>("edtSUBENO").Enabled = qryMaster.State() != dsEdit;
    }

    void writeWithRecord() override {
        TfrmupFisForm::writeWithRecord();
        buildBranchDocumentTypes(qryMaster);
    }
};

const RegisterForm<TfrmSubeTanimlari> registration{"TfrmSubeTanimlari"};

} // namespace
} // namespace kavrel
