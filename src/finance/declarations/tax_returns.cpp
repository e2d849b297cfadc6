#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/session/session.h"
#include "finance/declarations/declaration_form.h"
#include "finance/declarations/return_figures.h"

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

    /// The figures that the return works out, shown beside what it declares.
    TupMemoryData& tmpHesap = add<TupMemoryData>("tmpHesap")
                                  .with({{"KIT", ftFloat},
                                         {"ZIT", ftFloat},
                                         {"TZ", ftFloat},
                                         {"TK", ftFloat},
                                         {"IET", ftFloat},
                                         {"DZ", ftFloat},
                                         {"GVM", ftFloat},
                                         {"GVM_I", ftFloat},
                                         {"GECICIVERGIORANI", ftFloat},
                                         {"HGV", ftFloat},
                                         {"ISHGV", ftFloat},
                                         {"OGGV", ftFloat},
                                         {"MEGVYUOVTTT", ftFloat},
                                         {"OGV", ftFloat},
                                         {"DV", ftFloat}});

    static constexpr int BalanceSheetMethod = 1, UniformChart = 703;

    /// A figure that the return works out.
    EditItem figure(const QString& field, const QString& caption) {
        return Number{field, caption}.readOnly().format("#,##0.00").on(tmpHesap);
    }

    void definePages() override {
        page("Genel Bilgiler", Group{"Dönem", Choice{"M_DONEM", "Dönemi", quarters}});
        page("Matrah",
             Columns{Fields{Number{"TICARIKAR", "Ticari Bilanço Karı veya Zararı (Kar)"},
                            Number{"TICARIZARAR", "Ticari Bilanço Karı veya Zararı (Zarar)"},
                            Number{"GIDER", "Kanunen Kabul Edilmeyen Giderler"},
                            figure("KIT", "Kar ve İlaveler Toplamı"), figure("ZIT", "Zarar ve İlaveler Toplamı"),
                            figure("TZ", "Zarar"), figure("TK", "Kar"),
                            Number{"INDIRIM", "Zarar olsa dahi İndirilecek İstisna ve İndirimler"},
                            figure("IET", "İndirime Esas Tutar"),
                            Number{"GYZARAR", "Mahsup Edilecek Geçmiş Yıl Zararları"}},
                     Rows{Group{"İNDİRİMLER", Grid{tmpIndirim,
                                                   {Column{"INDIRIMTURU", "Türü"}.choice(deductionKinds()).width(40),
                                                    amount("VERGI", "Vergi")}}
                                                  .named("grdIndirim")
                                                  .height(6)},
                          Fields{figure("DZ", "Dönem Zararı"), figure("GVM", "Geçici Vergi Matrahı")}}});
        page("Vergi Bildirimi",
             Columns{Fields{figure("GVM_I", "Gelir Vergi Matrahı"),
                            Number{"GECICIVERGIORANI", "Geçici Vergi Oranı (%)"}.readOnly().format("0.##").on(tmpHesap),
                            figure("HGV", "Hesaplanan Geçici Vergi"),
                            Number{"IGV", "4325 Sayılı Kanun Kapsamında İndirilecek Geçici Vergi"},
                            figure("ISHGV", "İndirim Sonrası Hesaplanan Geçici Vergi"),
                            Number{"ODHGV", "Önceki Dönemlerde Hesaplanan Geçici Vergi"},
                            figure("OGGV", "Ödenmesi Gereken Geçici Vergi"),
                            Number{"MEYUOVT", "Mahsup Edilecek Yabancı Ülkelerde Ödenen Vergi Tutarı"},
                            Number{"MEYTT", "Mahsup Edilecek Tevkifat Tutarı"},
                            figure("MEGVYUOVTTT",
                                   "Mahsup Edilecek Geçici Vergi, Yabancı Ülkelerde Ödenen Vergi ve Tevkifat Tutarı "
                                   "Toplam"),
                            figure("OGV", "Ödenecek Geçici Vergi"),
                            Number{"SDDYUOVT", "Sonraki Döneme Devreden Yabancı Ülkelerde Ödenen Vergi Tutarı"},
                            Number{"SDDTT", "Sonraki Döneme Devreden Tevkifat Tutarı"}, figure("DV", "Damga Vergisi")}
                         .weight(3),
                     Fields{Choice{"KAZANCTESPITYONTEMI",
                                   "Kazancın Tespit Yöntemi",
                                   {{BalanceSheetMethod, "Bilanço"},
                                    {2, "İşletme Hesabı Özeti"},
                                    {3, "Dar Mükellef Ulaştırma Kurumu Hasılat Defteri"}}},
                            Choice{"BILANCOTIPI", "Bilanço Tipi", {{UniformChart, "Tek Düzen Hesap Planı"}}}}
                         .weight(2)});
        for (const auto& [declared, account] : figures)
            qryMaster.declare(declared).OnChange += [this](Field&) { showFigures(); };
        for (Event<DataSet&>* changed : {&tmpIndirim.AfterPost, &tmpIndirim.AfterDelete})
            *changed += [this] { showFigures(); };
    }

    void qryMasterAfterInsert() override {
        DeclarationForm::qryMasterAfterInsert();
        qryMaster["KAZANCTESPITYONTEMI"] = BalanceSheetMethod;
        qryMaster["BILANCOTIPI"] = UniformChart;
        showFigures();
    }

    void OnAfterScroll(DataSet& data) override {
        DeclarationForm::OnAfterScroll(data);
        showFigures();
    }

    void prepare(const DataSet& settings) override {
        for (const auto& [figure, account] : figures)
            qryMaster[figure] = accountValue(settings, account);
    }

    void SetCalcFields() override { showFigures(); }

    /// The year's rate and stamp duty, from the settings of the declaration's period.
    std::pair<double, double> rateAndStampDuty() const {
        const TupQuery settings("SELECT TOP 1 GECICIVERGIORANI, DAMGAVERGISI FROM EBEYANKGECICIAYAR WHERE COMPANYID = "
                                ":CI AND CPERIODID = :CPI ORDER BY EBEYANKGECICIAYARID",
                                session().CompanyId, FieldValueOrDefault(qryMaster, "CPERIODID", session().CPeriodId));
        if (settings.IsEmpty())
            return {0, 0};
        return {settings["GECICIVERGIORANI"].AsFloat(), settings["DAMGAVERGISI"].AsFloat()};
    }

    returns::ProvisionalTaxDeclared declared() const {
        const auto value = [this](const char* field) { return qryMaster[field].AsFloat(); };
        const auto [rate, stampDuty] = rateAndStampDuty();
        return {.commercialProfit = value("TICARIKAR"),
                .commercialLoss = value("TICARIZARAR"),
                .nonDeductibleExpenses = value("GIDER"),
                .exemptionsEvenAtALoss = value("INDIRIM"),
                .previousYearsLosses = value("GYZARAR"),
                .deductionsOfAProfit = sumOf(tmpIndirim, "VERGI"),
                .rate = rate,
                .reductionOfTax = value("IGV"),
                .computedInEarlierQuarters = value("ODHGV"),
                .foreignTaxes = value("MEYUOVT"),
                .withheldTaxes = value("MEYTT"),
                .stampDuty = stampDuty};
    }

    void showFigures() {
        if (!qryMaster.Active())
            return;
        const returns::ProvisionalTaxDeclared what = declared();
        const returns::ProvisionalTax tax = returns::calculateProvisionalTax(what);
        display(tmpHesap, {{"KIT", tax.profitAndAdditions},
                           {"ZIT", tax.lossAndAdditions},
                           {"TZ", tax.loss},
                           {"TK", tax.profit},
                           {"IET", tax.baseOfDeductions},
                           {"DZ", tax.periodLoss},
                           {"GVM", tax.base},
                           {"GVM_I", tax.taxedBase},
                           {"GECICIVERGIORANI", what.rate},
                           {"HGV", tax.computed},
                           {"ISHGV", tax.afterReduction},
                           {"OGGV", tax.due},
                           {"MEGVYUOVTTT", tax.setOff},
                           {"OGV", tax.payable},
                           {"DV", tax.stampDuty}});
    }

    QString periodTag() const override { return {}; }
    QString filerTag() const override { return qryMaster["BV_TIP"].AsInteger() == 2 ? "temsilci" : "kendisi"; }

    void writeParticulars(DeclarationXml& xml) override {
        const auto chosen = [this](const char* field, int otherwise) {
            const int value = qryMaster[field].AsInteger();
            return QString::number(value != 0 ? value : otherwise);
        };
        xml.element("bilancoTip", chosen("BILANCOTIPI", UniformChart))
            .element("kazancinTespitYontemi", chosen("KAZANCTESPITYONTEMI", BalanceSheetMethod));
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
                        {Column{"OTKODU", "Ödemelerin Tür Kodu"}.width(20),
                         amount("GSTUTAR", "Ödemelerin Gayrisafi Tutarı"), amount("VKTUTAR", "Vergi Kesinti Tutarı")}}
                       .named("grdMMVB")
                       .height(7)},
             Columns{Fields{figure("VTIC1", "Ücret Ödemeleri Üzerinden Yapılan Tevkifatın 5084.Say. Kanun Gereği "
                                            "Terkin Edilen Tutarı"),
                            figure("VTIC2", "Terkin Sonrası Kalan Gelir Vergisi Tutarı"),
                            Number{"VTI1", "K.V.K 34/8. Maddesi Uyarınca K.V.K. 15/3 Maddesine Göre Yapılan Vergi "
                                           "Kesintisinden"},
                            Number{"VTI2", "Menkul Kıy.Yat.Fonları (BYF ile Konut Finansman Fonları ve Varlık "
                                           "Finansman Fonları Dahil) ile"},
                            Number{"VTI3", "Vergi İndiriminden Doğan Mahsup Edilecek Vergi"},
                            Number{"VTIC3", "Mahsup Edilecek Toplam Vergi"}.readOnly(),
                            Number{"VTI4", "Tevkifata İlişkin Damga Vergisi"}}
                         .weight(3),
                     Group{"TAHAKKUKA ESAS İCMAL CETVELİ",
                           Fields{figure("VBMATRAH", "Matrah"), figure("VBTAHAKKUK", "Tahakkuk Eden"),
                                  figure("VBMAHSUP", "Mahsup"), figure("VBODENECEKVERGI", "Ödenecek Vergi"),
                                  figure("VBIADEEDILECEK", "İade Edilecek"),
                                  figure("VBODENECEKDV", "Ödenecek Damga Vergisi")}}
                         .weight(2)});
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
        wireFigures();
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

    /// The payment type of wages, on whose withholding the write-off of Law 5084 falls.
    static constexpr char WagePayments[] = "011";

    /// The figures that the return works out from its lines of bases and its taxes to set off.
    TupMemoryData& tmpIcmal = add<TupMemoryData>("tmpIcmal")
                                  .with({{"VTIC1", ftFloat},
                                         {"VTIC2", ftFloat},
                                         {"VBMATRAH", ftFloat},
                                         {"VBTAHAKKUK", ftFloat},
                                         {"VBMAHSUP", ftFloat},
                                         {"VBODENECEKVERGI", ftFloat},
                                         {"VBIADEEDILECEK", ftFloat},
                                         {"VBODENECEKDV", ftFloat}});

    EditItem figure(const QString& field, const QString& caption) {
        return Number{field, caption}.readOnly().format("#,##0.00").on(tmpIcmal);
    }

    void wireFigures() {
        for (const char* field : {"VTI1", "VTI2", "VTI3", "VTI4", "VBTT"})
            qryMaster.declare(field).OnChange += [this](Field&) { showFigures(); };
        for (Event<DataSet&>* changed : {&tmpMMVB.AfterPost, &tmpMMVB.AfterDelete})
            *changed += [this] { showFigures(); };
    }

    void qryMasterAfterInsert() override {
        DeclarationForm::qryMasterAfterInsert();
        showFigures();
    }

    void OnAfterScroll(DataSet& data) override {
        DeclarationForm::OnAfterScroll(data);
        showFigures();
    }

    void SetCalcFields() override { showFigures(); }

    void showFigures() {
        if (!qryMaster.Active())
            return;
        const auto value = [this](const char* field) { return qryMaster[field].AsFloat(); };
        double wages = 0;
        for (DataRow line : tmpMMVB.rows())
            if (line["OTKODU"].AsString().trimmed() == WagePayments)
                wages += line["VKTUTAR"].AsFloat();
        const returns::WithholdingSummary summary =
            returns::summariseWithholding({.grossPayments = sumOf(tmpMMVB, "GSTUTAR"),
                                           .withheld = sumOf(tmpMMVB, "VKTUTAR"),
                                           .withheldOnWages = wages,
                                           .wageIncentive = qryMaster["VBTT"].AsInteger() != 0,
                                           .setOff = value("VTI1") + value("VTI2") + value("VTI3"),
                                           .stampDuty = value("VTI4")});
        display(tmpIcmal, {{"VTIC1", summary.writtenOff},
                           {"VTIC2", summary.remaining},
                           {"VBMATRAH", summary.base},
                           {"VBTAHAKKUK", summary.accrued},
                           {"VBMAHSUP", summary.setOff},
                           {"VBODENECEKVERGI", summary.payable},
                           {"VBIADEEDILECEK", summary.refundable},
                           {"VBODENECEKDV", summary.stampDuty}});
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
