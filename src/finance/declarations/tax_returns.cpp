#include "core/data/queries.h"
#include "core/session/session.h"
#include "finance/declarations/declaration_form.h"

namespace kavrel {
namespace {

const ChoiceItems quarters{{"1", "1. Dönem"}, {"2", "2. Dönem"}, {"3", "3. Dönem"}, {"4", "4. Dönem"}};

Column amount(const QString& field, const QString& caption) {
    return Column{field, caption, Footer::Sum}.format("#,##0.00");
}

/// A quarter's corporate provisional tax: the commercial result, its additions and deductions, from the books.
class TfrmEBeyanKGecici final : public DeclarationForm {
public:
    TfrmEBeyanKGecici()
        : DeclarationForm({.caption = "E-Beyanname Kurum Geçici",
                           .table = "EBEYANKGECICI",
                           .schema = "KGECICI_19",
                           .fileName = "KGECICI_19.xml",
                           .periodTypes = {{"gecici", "Geçici Vergi Dönemi (Normal Dönem)"},
                                           {"2", "Geçici Vergi Özel Hesap Dönemi"}},
                           .filerKinds = {{1, "Mükellef"}, {2, "Kanuni Temsilcisi (Veli, Vasi, Kayyum)"}},
                           .filerGroup = "Beyannameyi Verenin",
                           .periodTypeCaption = "Dönem Tipi"}) {}

private:
    TupMemoryData& tmpIndirim = declarationLines("Indirim", "EBEYANKGECICIIND");

    /// The figures of the header and the settings account of each.
    static constexpr std::pair<const char*, const char*> figures[] = {
        {"TICARIKAR", "TKAR_ACCID"},    {"TICARIZARAR", "TZARAR_ACCID"}, {"GIDER", "GIDER_ACCID"},
        {"INDIRIM", "IND_ACCID"},       {"GYZARAR", "GYZARAR_ACCID"},    {"IGV", "IGV_ACCID"},
        {"ODHGV", "ODHGV_ACCID"},       {"MEYUOVT", "MEYUOVT_ACCID"},    {"MEYTT", "MEYTT_ACCID"},
        {"SDDYUOVT", "SDDYUOVT_ACCID"}, {"SDDTT", "SDDTT_ACCID"}};

    static ChoiceItems deductionKinds() {
        ChoiceItems items;
        const TupQuery codes(
            "SELECT KOD, ACIKLAMA FROM VE_EBEYANKDV1COMBO WHERE COMPANYID = :CI AND TIP = 6 ORDER BY KOD",
            session().CompanyId);
        for (DataRow code : codes.rows())
            items.push_back({code["KOD"].AsString().trimmed().toInt(),
                             code["KOD"].AsString().trimmed() + " - " + code["ACIKLAMA"].AsString().trimmed()});
        return items;
    }

    void definePages() override {
        page("Genel Bilgiler", Group{"Dönem", Choice{"M_DONEM", "Dönemi", quarters}});
        page("Matrah",
             Columns{Fields{Number{"TICARIKAR", "Ticari Bilanço Karı veya Zararı (Kar)"},
                            Number{"TICARIZARAR", "Ticari Bilanço Karı veya Zararı (Zarar)"},
                            Number{"GIDER", "Kanunen Kabul Edilmeyen Giderler"},
                            Number{"INDIRIM", "Zarar olsa dahi İndirilecek İstisna ve İndirimler"},
                            Number{"GYZARAR", "Mahsup Edilecek Geçmiş Yıl Zararları"}},
                     Group{"İNDİRİMLER", Grid{tmpIndirim,
                                              {Column{"INDIRIMTURU", "Türü"}.choice(deductionKinds()).width(40),
                                               amount("VERGI", "Vergi")}}
                                             .named("grdIndirim")
                                             .height(6)}});
        page("Vergi Bildirimi",
             Fields{Number{"IGV", "4325 Sayılı Kanun Kapsamında İndirilecek Geçici Vergi"},
                    Number{"ODHGV", "Önceki Dönemlerde Hesaplanan Geçici Vergi"},
                    Number{"MEYUOVT", "Mahsup Edilecek Yabancı Ülkelerde Ödenen Vergi Tutarı"},
                    Number{"MEYTT", "Mahsup Edilecek Tevkifat Tutarı"},
                    Number{"SDDYUOVT", "Sonraki Döneme Devreden Yabancı Ülkelerde Ödenen Vergi Tutarı"},
                    Number{"SDDTT", "Sonraki Döneme Devreden Tevkifat Tutarı"}});
    }

    void prepare(const DataSet& settings) override {
        for (const auto& [figure, account] : figures)
            qryMaster[figure] = accountValue(settings, account);
    }

    QString periodTag() const override { return {}; }
    QString filerTag() const override { return qryMaster["BV_TIP"].AsInteger() == 2 ? "temsilci" : "kendisi"; }

    void writeParticulars(DeclarationXml& xml) override {
        xml.element("bilancoTip", "703").element("kazancinTespitYontemi", "1");
        xml.open("matrahBildirimi").element("ticariKazancZarar", "0").close();
    }
};

/// The taxes withheld on payments, the payments themselves and the head counts of the staff.
class TfrmEBeyanMuhtasar final : public DeclarationForm {
public:
    TfrmEBeyanMuhtasar()
        : DeclarationForm({.caption = "E-Beyanname Muhtasar",
                           .table = "EBEYANMUHTASAR",
                           .schema = "MUH_29",
                           .fileName = "EMUH_29.xml",
                           .periodTypes = {{"1", "Aylık"}, {"2", "3 Aylık"}},
                           .filerKinds = {{1, "Vergi Sorumlusu"}, {2, "Diğer"}},
                           .filerGroup = "Vergi Sorumlusunun",
                           .periodTypeCaption = "Dönem Tipi"}) {}

private:
    TupMemoryData& tmpMMVB = declarationLines("MMVB", "EBEYANMMVB");
    TupMemoryData& tmpOdemeler = declarationLines("Odemeler", "EBEYANMODEMELER");
    TupMemoryData& tmpYTKV = declarationLines("YTKV", "EBEYANYTKV");

    /// The header's figures and the settings account of each; the head counts of other staff have their own stem.
    static constexpr std::pair<const char*, const char*> figures[] = {
        {"VTI1", "VTI1_ACCID"},   {"VTI2", "VTI2_ACCID"},   {"VTI3", "VTI3_ACCID"},   {"VTI4", "VTI4_ACCID"},
        {"VBAU1", "VBAU1_ACCID"}, {"VBAU2", "VBAU2_ACCID"}, {"VBAU3", "VBAU3_ACCID"}, {"VBAU4", "VBAU4_ACCID"},
        {"VBDU1", "VBDI1_ACCID"}, {"VBDU2", "VBDI2_ACCID"}, {"VBDU3", "VBDI3_ACCID"}, {"VBDU4", "VBDI4_ACCID"}};

    void definePages() override {
        qryMaster.calculated("VTIC3", ftFloat);
        for (int month = 1; month <= 4; ++month)
            qryMaster.calculated("VBT" + QString::number(month), ftFloat);
        page("Genel Bilgiler", Group{"Dönem", Choice{"M_DONEM", "Dönemi", quarters}});
        page("Vergiye Tabi İşlemler",
             Group{"MATRAH VE VERGİ BİLDİRİMİ",
                   Grid{tmpMMVB,
                        {Column{"OTKODU", "Ödemelerin Tür Kodu"}.width(10),
                         amount("GSTUTAR", "Ödemelerin Gayrisafi Tutarı"), amount("VKTUTAR", "Vergi Kesinti Tutarı")}}
                       .named("grdMMVB")
                       .height(5)},
             Columns{Fields{Number{"VTI1", "K.V.K 34/8. Maddesi Uyarınca K.V.K. 15/3 Maddesine Göre Yapılan Vergi "
                                           "Kesintisinden"},
                            Number{"VTI2", "Menkul Kıy.Yat.Fonları (BYF ile Konut Finansman Fonları ve Varlık "
                                           "Finansman Fonları Dahil) ile"},
                            Number{"VTI3", "Vergi İndiriminden Doğan Mahsup Edilecek Vergi"},
                            Number{"VTIC3", "Mahsup Edilecek Toplam Vergi"}.readOnly(),
                            Number{"VTI4", "Tevkifata İlişkin Damga Vergisi"}}});
        page("Ödemeler",
             Group{"ÜCRET VE ÜCRET SAYILAN ÖDEMELER İLE MENKUL SERMAYE İRATLARI DIŞINDA KALAN ÖDEMELERE AİT BİLDİRİM",
                   Grid{tmpOdemeler,
                        {Column{"SOYADI", "Soyadı (Ünvanı)"}.width(20), Column{"ADI", "Adı"}.width(16),
                         Column{"ADRESI", "Adresi"}.width(24), Column{"TCKIMLIK", "TC Kimlik No"}.width(12),
                         Column{"VERGINO", "Vergi No"}.width(11), Column{"TURKODU", "Tür Kodu"}.width(8),
                         amount("GSTUTAR", "Gayri Safi Tutar"), amount("KGVTUTAR", "Kesilen Gelir Vergisi Tutarı")}}
                       .named("grdOdemeler")});
        const auto month = [](const QString& caption, int n) {
            const QString number = QString::number(n);
            return Inline{Number{"VBAU" + number, caption}.format("0"), Number{"VBDU" + number}.noLabel().format("0"),
                          Number{"VBT" + number, "Toplam"}.readOnly().format("0")};
        };
        page("Vergi Bildirimi",
             Columns{Group{"Çalışan Sayısı (Asgari Ücretli / Diğer Ücretli)",
                           Fields{month("Aylık", 1), month("1. Ay", 2), month("2. Ay", 3), month("3. Ay", 4),
                                  Choice{"VBTT",
                                         "Gelir Vergisi Stopajı Teşvikine İlişkin Bildirim Tebliğ Tipi",
                                         {{0, "Yok"},
                                          {1, "I Seri No'lu Tebliğ Kapsamında Teşvik"},
                                          {4, "IV Seri No'lu Tebliğ Kapsamında Teşvik"}}}}},
                     Group{"TAHSİLATI YAPILMIŞ KALDIRILAN VERGİLER",
                           Grid{tmpYTKV,
                                {Column{"TURKODU", "Tür Kodu"}
                                     .choice({{"4003", "Ek Ücret Gelir Vergisi"},
                                              {"1042", "066 Eğitime Katkı Payı"},
                                              {"1043", "301 Özel İşlem Vergisi"},
                                              {"4006", "401 Faiz Vergisi"},
                                              {"4007", "501 Ek Emlak Vergisi"}})
                                     .width(30),
                                 amount("GVKTUTAR", "Gelir Vergisi Kesinti Tutarı")}}
                               .named("grdYTKV")
                               .height(5)}});
    }

    void qryMasterCalcFields(DataSet& data) override {
        DeclarationForm::qryMasterCalcFields(data);
        if (!data.has("VTIC3"))
            return;
        data["VTIC3"] = data["VTI1"].AsFloat() + data["VTI2"].AsFloat() + data["VTI3"].AsFloat();
        for (int month = 1; month <= 4; ++month) {
            const QString n = QString::number(month);
            data["VBT" + n] = data["VBAU" + n].AsFloat() + data["VBDU" + n].AsFloat();
        }
    }

    void prepare(const DataSet& settings) override {
        empty(tmpMMVB);
        empty(tmpOdemeler);
        empty(tmpYTKV);
        for (const auto& [figure, account] : figures)
            qryMaster[figure] = accountValue(settings, account);
    }

    QString filerTag() const override { return qryMaster["BV_TIP"].AsInteger() == 2 ? "diger" : "kendisi"; }

    void writeParticulars(DeclarationXml& xml) override {
        const auto figure = [this](const char* field) { return qryMaster[field].AsFloat(); };
        xml.open("matrahBildirimleri");
        const auto bases = savedLines("EBEYANMMVB");
        for (DataRow line : bases->rows())
            xml.open("matrahBildirimi")
                .element("turKodu", line["OTKODU"].AsString())
                .amount("gayrisafiTutar", line["GSTUTAR"].AsFloat())
                .amount("kesintiTutari", line["VKTUTAR"].AsFloat())
                .close();
        xml.close()
            .amount("toplamKesintiTutari", figure("VTI1"))
            .amount("matrah", figure("VTI3"))
            .amount("tahakkukEden", figure("VTI4"))
            .amount("odenecekDamgaVergisi", figure("VTI4"));
        xml.open("odemeBildirimleri");
        const auto payments = savedLines("EBEYANMODEMELER");
        for (DataRow line : payments->rows())
            xml.open("odemeBildirimi")
                .element("soyadi", line["SOYADI"].AsString())
                .element("adi", line["ADI"].AsString())
                .element("adres", line["ADRESI"].AsString())
                .element("tcKimlikNo", line["TCKIMLIK"].AsString())
                .element("vkno", line["VERGINO"].AsString())
                .element("turKodu", line["TURKODU"].AsString())
                .amount("gayrisafiTutar", line["GSTUTAR"].AsFloat())
                .amount("kesintiTutari", line["KGVTUTAR"].AsFloat())
                .close();
        xml.close().open("calisanIsciler");
        for (const auto& [element, field] :
             std::initializer_list<std::pair<const char*, const char*>>{{"asgariUcretli", "VBAU1"},
                                                                        {"digerUcretli", "VBDU1"},
                                                                        {"asgariUcAylikAy1", "VBAU2"},
                                                                        {"digerUcAylikAy1", "VBDU2"},
                                                                        {"asgariUcAylikAy2", "VBAU3"},
                                                                        {"digerUcAylikAy2", "VBDU3"},
                                                                        {"asgariUcAylikAy3", "VBAU4"},
                                                                        {"digerUcAylikAy3", "VBDU4"}})
            xml.integer(element, qint64(figure(field)));
        xml.close().open("damgaVergileri").amount("tevkifatDamgaVergisi", figure("VTI2")).close();
    }
};

const RegisterForm<TfrmEBeyanKGecici> provisionalTaxReturn{"TfrmEBeyanKGecici"};
const RegisterForm<TfrmEBeyanMuhtasar> withholdingReturn{"TfrmEBeyanMuhtasar"};

} // namespace
} // namespace kavrel
