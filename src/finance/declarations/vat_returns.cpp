#include "core/data/queries.h"
#include "core/session/session.h"
#include "finance/declarations/declaration_form.h"
#include "finance/declarations/declaration_values.h"
#include "finance/declarations/vat_rates.h"

namespace kavrel {
namespace {

const ChoiceItems periodTypes{{"1", "Aylık"}, {"2", "3 Aylık"}};

Column amount(const QString& field, const QString& caption) {
    return Column{field, caption, Footer::Sum}.format("#,##0.00");
}

ChoiceItems rateItems() {
    ChoiceItems items;
    for (const VatRateAccounts& rate : declarationVatRates)
        items.push_back({rate.rate, QString::number(rate.rate)});
    return items;
}

/// The kinds of a delivery registered for export, as invoices name them.
ChoiceItems exportKinds() {
    ChoiceItems items{{"", ""}};
    for (DataSet& row : TupQuery("SELECT CODE, DESCRIPTION FROM GLBSPECDEF WHERE COMPANYID = 0 AND ROOT = 'VE_INVOICE' "
                                 "AND ROOTFIELD = 'IHRACATREASON' ORDER BY ITEMNO, CODE"))
        items.push_back({row["CODE"].value(), row["CODE"].AsString() + " - " + row["DESCRIPTION"].AsString()});
    return items;
}

/// The codes of a kind of the company's code lists, as a column offers them.
ChoiceItems codeItems(int kind) {
    ChoiceItems items;
    const TupQuery codes(R"(
        SELECT KOD, ACIKLAMA FROM VE_EBEYANKDV1COMBO WHERE COMPANYID = :CI AND TIP = :TIP
        ORDER BY KOD, CPERIODID, EBEYANKDV1COMBOID)",
                         session().CompanyId, kind);
    QStringList seen;
    for (DataRow code : codes.rows()) {
        const QString text = code["KOD"].AsString().trimmed();
        if (text.isEmpty() || seen.contains(text))
            continue;
        seen << text;
        items.push_back({text.toInt(), text + " - " + code["ACIKLAMA"].AsString().trimmed()});
    }
    return items;
}

/// The lines without and with partial withholding that both VAT returns take from the books per rate.
class VatReturn : public DeclarationForm {
protected:
    using DeclarationForm::DeclarationForm;

    TupMemoryData& tmpTUI = declarationLines("TUI", kind_.table + "TUI");
    TupMemoryData& tmpKTUI = declarationLines("KTUI", kind_.table + "KTUI");

    Item withholdingLists() {
        tmpTUI["MATRAH"].OnChange += [this](Field&) { computeTax(); };
        tmpTUI["ORAN"].OnChange += [this](Field&) { computeTax(); };
        return Columns{
            Group{"TEVKİFAT UYGULANMAYAN İŞLEMLER",
                  Grid{tmpTUI,
                       {amount("MATRAH", "Matrah"), Column{"ORAN", "KDV Oranı"}.choice(rateItems()).width(10),
                        amount("VERGI", "Vergi")}}
                      .named("grdTUI")
                      .height(5)},
            Group{"KISMİ TEVKİFAT UYGULANAN İŞLEMLER",
                  Grid{tmpKTUI,
                       {amount("MATRAH", "Matrah"), Column{"KDVORAN", "KDV Oranı"}.choice(rateItems()).width(10),
                        Column{"TORAN", "Tevkifat Oranı"}.format("0.##"), amount("VERGI", "Vergi")}}
                      .named("grdKTUI")
                      .height(5)}};
    }

    Item totalEdits() {
        return Columns{Fields{Number{"TOPLAMMATRAH", "TOPLAM MATRAH"}.readOnly(),
                              Number{"HESAPKDV", "Hesaplanan Katma Değer Vergisi"}.readOnly()},
                       Fields{Number{"ILAVEKDV", "İlave Edilecek KDV"},
                              Number{"TOPLAMKDV", "Toplam Katma Değer Vergisi"}.readOnly()}};
    }

    void computeTax() {
        if (OnLoadTmp || !tmpTUI.editing())
            return;
        tmpTUI["VERGI"] = tmpTUI["ORAN"].AsFloat() / 100 * tmpTUI["MATRAH"].AsFloat();
    }

    void fillWithholdingLists(const DataSet& settings) {
        empty(tmpTUI);
        empty(tmpKTUI);
        if (settings.IsEmpty())
            return;
        for (const VatRateAccounts& rate : declarationVatRates) {
            if (settings[rate.noWithholding].AsInteger() == 0)
                continue;
            const double base = accountValue(settings, rate.noWithholding);
            tmpTUI.Append();
            tmpTUI["MATRAH"] = base;
            tmpTUI["ORAN"] = rate.rate;
            tmpTUI["VERGI"] = base * rate.rate / 100;
            tmpTUI.Post();
        }
        for (const VatRateAccounts& rate : declarationVatRates) {
            if (settings[rate.partial].AsInteger() == 0)
                continue;
            tmpKTUI.Append();
            tmpKTUI["MATRAH"] = accountValue(settings, rate.partial);
            tmpKTUI["KDVORAN"] = rate.rate;
            tmpKTUI.Post();
        }
    }

    void setAmount(const QString& field, double value) {
        if (qryMaster[field].AsFloat() != value || qryMaster[field].IsNull())
            qryMaster[field] = value;
    }

    void writeWithholdingLists(DeclarationXml& xml, const QString& partialList, const QString& partialLine) {
        xml.open("tevkifatUygulanmayanlar");
        const auto none = savedLines(kind_.table + "TUI");
        for (DataRow line : none->rows())
            xml.open("tevkifatUygulanmayan")
                .amount("matrah", line["MATRAH"].AsFloat())
                .integer("oran", line["ORAN"].AsInteger())
                .close();
        xml.close().open(partialList);
        const auto partial = savedLines(kind_.table + "KTUI");
        for (DataRow line : partial->rows())
            xml.open(partialLine)
                .amount("matrah", line["MATRAH"].AsFloat())
                .integer("oran", line["KDVORAN"].AsInteger())
                .amount("tevkifatOrani", line["TORAN"].AsFloat())
                .close();
        xml.close();
    }
};

/// The monthly or quarterly VAT return.
class TfrmEBeyanKdv1 final : public VatReturn {
public:
    TfrmEBeyanKdv1()
        : VatReturn({.caption = "E-Beyanname Kdv1",
                     .table = "EBEYANKDV1",
                     .schema = "KDV1_22",
                     .fileName = "EKDV1_22.xml",
                     .periodTypes = periodTypes,
                     .filerKinds = {{1, "Mükellef"}, {2, "Mirasçısı"}, {3, "Kanuni Temsilcisi (Veli, Vasi, Kayyum)"}},
                     .filerGroup = "Beyannameyi Verenin",
                     .companyAreaCode = true}) {}

private:
    TupMemoryData& tmpDI = declarationLines("DI", "EBEYANKDV1DI");
    TupMemoryData& tmpIndirim = declarationLines("Indirim", "EBEYANKDV1INDIRIM");
    TupMemoryData& tmpIKTAB = declarationLines("IKTAB", "EBEYANKDV1IKTAB");
    TupMemoryData& tmpIstisna1 = exemptions(1);
    TupMemoryData& tmpIstisna2 = exemptions(2);
    TupMemoryData& tmpIstisna3 = exemptions(3);

    /// The three lists of exemptions are one table, told apart by TIP; their lines are numbered across all three.
    TupMemoryData& exemptions(int kind) {
        TupMemoryData& lines = declarationLines("Istisna" + QString::number(kind), "EBEYANKDV1ISTISNA",
                                                " AND TIP = " + QString::number(kind));
        stored(lines).BeforePost += [kind](DataSet& row) { row["TIP"] = kind; };
        return lines;
    }

    /// A list whose lines carry a code of the company's code lists and that code's value.
    struct CodeList {
        TupMemoryData* lines;
        int kind;
        const char* codeField;
        const char* valueField;
    };
    std::vector<CodeList> codeLists() {
        return {{&tmpDI, 1, "ISLEMTURU", "MATRAH"},
                {&tmpIndirim, 2, "INDIRIMTURU", "VERGI"},
                {&tmpIstisna1, 3, "ISTISNATURU", "MATRAH"},
                {&tmpIstisna2, 4, "ISTISNATURU", "MATRAH"},
                {&tmpIstisna3, 5, "ISTISNATURU", "MATRAH"}};
    }

    Item exemptionGrid(TupMemoryData& lines, int kind, const QString& caption, const QString& taxCaption) {
        return Group{caption, Grid{lines,
                                   {Column{"ISTISNATURU", "İstisna Türü"}.choice(codeItems(kind + 2)).width(40),
                                    amount("MATRAH", "Teslim ve Hizmet Tutarı"), amount("VERGI", taxCaption)}}
                                  .named("grdIstisna" + QString::number(kind))
                                  .height(5)};
    }

    void definePages() override {
        page("Matrah", withholdingLists(),
             Group{"DİĞER İŞLEMLER", Grid{tmpDI,
                                          {Column{"ISLEMTURU", "İşlem Türü"}.choice(codeItems(1)).width(40),
                                           amount("MATRAH", "Matrah"), amount("VERGI", "Vergi")}}
                                         .named("grdDI")
                                         .height(6)},
             totalEdits());
        page(
            "İndirim ve İhraç Kaydıyla Teslimler",
            Group{"İNDİRİMLER",
                  Grid{tmpIndirim,
                       {Column{"INDIRIMTURU", "İndirim Türü"}.choice(codeItems(2)).width(50), amount("VERGI", "Vergi")}}
                      .named("grdIndirim")
                      .height(5)},
            Group{"İHRAÇ KAYDIYLA TESLİMLERE AİT BİLDİRİM",
                  Grid{tmpIKTAB,
                       {Column{"ISLEMTURU", "İşlem Türü"}.choice(exportKinds()).width(66),
                        amount("TESLIMBEDELI", "Teslim Bedeli"), Column{"ORAN", "Oran"}.choice(rateItems()).width(10),
                        amount("HKDV", "Hesaplanan KDV"), amount("YKDV", "Yüklenen KDV")}}
                      .named("grdIKTAB")
                      .height(6)},
            Group{"İndirimli Orana Tabi Malların İhraç Kaydıyla Teslimlerinde",
                  Columns{Number{"TECILOLURKDV", "Tecil Edilebilir KDV"}.readOnly(),
                          Number{"TECILOLAMAZKDV", "İhracatın Gerçekleştiği Dönemde İade Edilecek Tecil Edilemeyen KDV"}
                              .readOnly(),
                          Number{"VERGIFARKI", "İhracatın Gerçekleştiği Dönemde İade Edilecek Yüklenilen Vergi Farkı"}
                              .readOnly()}});
        page(
            "İstisnalar", exemptionGrid(tmpIstisna1, 1, "KISMİ İSTİSNA KAPSAMINA GİREN İŞLEMLER", "Yüklenen KDV"),
            exemptionGrid(tmpIstisna2, 2, "TAM İSTİSNA KAPSAMINA GİREN İŞLEMLER", "Yüklenen KDV"),
            exemptionGrid(tmpIstisna3, 3, "DİĞER İADE HAKKI DOĞURAN İŞLEMLER", "İadeye Konu Olan KDV"),
            Number{"TOPLAMISTISNA", "İstisna Kapsamına Giren İşlemlere Ait Toplam Teslim ve Hizmet Tutarı"}.readOnly());
        page("Sonuç Hesapları",
             Columns{
                 Fields{Number{"SONUCCALC1", "Tecil Edilecek Katma Değer Vergisi"}.readOnly(),
                        Number{"SONUCCALC2", "Ödenmesi Gereken Katma Değer Vergisi"}.readOnly(),
                        Number{"SONUCCALC3", "İade Edilmesi Gereken Katma Değer Vergisi"}.readOnly(),
                        Number{"SONUCCALC4", "Sonraki Döneme Devreden Katma Değer Vergisi"}.readOnly(),
                        Number{"SONUCCALC5", "Teslim ve Hizmetlerin Karşılığını Teşkil Eden Bedel (Aylık)"}.readOnly()},
                 Group{"DİĞER BİLGİLER",
                       Fields{Number{"SONUCHESAP1", "Özel Matrah Şekline Tabi İşlemlerde Matraha Dahil Olmayan Bedel"},
                              Number{"SONUCHESAP2", "Teslim ve Hizmetlerin Karşılığını Teşkil Eden Bedel (Kümülatif)"},
                              Number{"SONUCHESAP3",
                                     "Kredi Kartı İle Ödenen Teslim ve Hizmetlerin Karşılığını Teşkil Eden Bedel"}}}});
    }

    void prepare(const DataSet& settings) override {
        fillWithholdingLists(settings);
        qryMaster["ILAVEKDV"] = listedAccountsTotal("EBEYANKDV1ILAVEKDV", firstDay(), lastDay());
        for (const CodeList& list : codeLists())
            fillCodeList(list);
    }

    /// An empty list takes every code that has a value; then each line gets the value of its code.
    void fillCodeList(const CodeList& list) {
        DataSet& lines = *list.lines;
        if (lines.IsEmpty()) {
            const TupQuery codes("SELECT DISTINCT KOD FROM VE_EBEYANKDV1COMBO WHERE COMPANYID = :CI AND TIP = :TIP "
                                 "ORDER BY KOD",
                                 session().CompanyId, list.kind);
            for (DataRow code : codes.rows()) {
                const QString text = code["KOD"].AsString().trimmed();
                const double value = declarationCodeValue(list.kind, text, firstDay(), lastDay());
                if (value <= 0)
                    continue;
                lines.Append();
                lines[list.codeField] = text.toInt();
                lines[list.valueField] = value;
                lines.Post();
            }
        }
        for (DataSet& line : lines) {
            line.Edit();
            line[list.valueField] =
                declarationCodeValue(list.kind, line[list.codeField].AsString().trimmed(), firstDay(), lastDay());
            line.Post();
        }
    }

    void SetCalcFields() override {
        const double bases = sumOf(tmpTUI, "MATRAH") + sumOf(tmpKTUI, "MATRAH") + sumOf(tmpDI, "MATRAH");
        const double taxes = sumOf(tmpTUI, "VERGI") + sumOf(tmpKTUI, "VERGI") + sumOf(tmpDI, "VERGI");
        setAmount("TOPLAMMATRAH", bases);
        setAmount("HESAPKDV", taxes);
        setAmount("TOPLAMKDV", taxes + qryMaster["ILAVEKDV"].AsFloat());
        setAmount("TOPLAMISTISNA", sumOf(tmpIstisna1, "MATRAH") + sumOf(tmpIstisna2, "MATRAH"));
    }

    void writeParticulars(DeclarationXml& xml) override {
        writeWithholdingLists(xml, "kismiTevkifatUygulananlar", "kismiTevkifatUygulanan");
        xml.amount("ilaveEdilecekKDV", qryMaster["ILAVEKDV"].AsFloat());
        xml.open("digerIslemler");
        const auto others = savedLines("EBEYANKDV1DI");
        for (DataRow line : others->rows())
            xml.open("digerIslem")
                .integer("islemTuru", line["ISLEMTURU"].AsInteger())
                .amount("matrah", line["MATRAH"].AsFloat())
                .amount("vergi", line["VERGI"].AsFloat())
                .close();
        xml.close().open("indirimler");
        const auto deductions = savedLines("EBEYANKDV1INDIRIM");
        for (DataRow line : deductions->rows())
            xml.open("indirim")
                .integer("indirimTuru", line["INDIRIMTURU"].AsInteger())
                .amount("vergi", line["VERGI"].AsFloat())
                .close();
        xml.close().open("ihracKaydiylaTeslimler");
        const auto exported = savedLines("EBEYANKDV1IKTAB");
        for (DataRow line : exported->rows())
            xml.open("ihracKaydiylaTeslim")
                .amount("teslimBedeli", line["TESLIMBEDELI"].AsFloat())
                .integer("oran", line["ORAN"].AsInteger())
                .amount("hesaplananKDV", line["HKDV"].AsFloat())
                .element("ihracKayitliTeslimlerIslemTuru", line["ISLEMTURU"].AsString().trimmed())
                .close();
        xml.close();
        writeExemptions(xml, 1, "kismiIstisnalar", "kismiIstisna", "kod", "yuklenilenKDV");
        writeExemptions(xml, 2, "tamIstisnalar", "tamIstisna", "islemTuru", "yuklenilenKDV");
        writeExemptions(xml, 3, "digerIadeler", "digerIade", "islemTuru", "iadeyeKonuOlanKDV");
        xml.amount("matrahaDahilOlmayanBedel", qryMaster["SONUCHESAP1"].AsFloat())
            .amount("teslimVeHizmetleriTeskilEdenBedelKumulatif", qryMaster["SONUCHESAP2"].AsFloat())
            .amount("krediKarti", qryMaster["SONUCHESAP3"].AsFloat());
    }

    void writeExemptions(DeclarationXml& xml, int kind, const QString& list, const QString& line, const QString& code,
                         const QString& tax) {
        xml.open(list);
        const auto saved = savedLines("EBEYANKDV1ISTISNA", " AND TIP = " + QString::number(kind));
        for (DataRow row : saved->rows())
            xml.open(line)
                .integer(code, row["ISTISNATURU"].AsInteger())
                .amount("teslimVeHizmetTutari", row["MATRAH"].AsFloat())
                .amount(tax, row["VERGI"].AsFloat())
                .close();
        xml.close();
    }
};

/// The return of the VAT withheld from suppliers.
class TfrmEBeyanKdv2 final : public VatReturn {
public:
    TfrmEBeyanKdv2()
        : VatReturn({.caption = "E-Beyanname KDV2",
                     .table = "EBEYANKDV2",
                     .schema = "KDV2_3",
                     .fileName = "EKDV2_3.xml",
                     .periodTypes = periodTypes,
                     .filerKinds = {{1, "Mükellef"}, {2, "Mirasçısı"}, {3, "Kanuni Temsilcisi (Veli, Vasi, Kayyum)"}},
                     .filerGroup = "Beyannameyi Verenin"}) {}

private:
    TupMemoryData& tmpKDVMAB = declarationLines("KDVMAB", "EBEYANKDV2KDVMAB");

    void definePages() override {
        page("Matrah", withholdingLists(), totalEdits());
        page("Kesinti Yapılan Mükellefler",
             Group{"KATMA DEĞER VERGİSİ KESİNTİSİ YAPILAN MÜKELLEFLERE AİT BİLDİRİM",
                   Grid{tmpKDVMAB,
                        {Column{"SOYADI", "Soyadı (Ünvanı)"}.width(24), Column{"ADI", "Adı (Ünvanın Devamı)"}.width(20),
                         Column{"ADRESI", "Adresi"}.width(30), Column{"TCKIMLIKNO", "Tc. Kimlik No"}.width(12),
                         Column{"VERGINO", "Vergi No"}.width(12), amount("MATRAH", "Vergiye Tabi Matrah"),
                         amount("TUTAR", "Tutar")}}
                       .named("grdKDVMAB")});
    }

    void prepare(const DataSet& settings) override {
        fillWithholdingLists(settings);
        qryMaster["ILAVEKDV"] = listedAccountsTotal("EBEYANKDV2ILAVEKDV", firstDay(), lastDay());
    }

    void SetCalcFields() override {
        const double taxes = sumOf(tmpTUI, "VERGI") + sumOf(tmpKTUI, "VERGI");
        setAmount("TOPLAMMATRAH", sumOf(tmpTUI, "MATRAH") + sumOf(tmpKTUI, "MATRAH"));
        setAmount("HESAPKDV", taxes);
        setAmount("TOPLAMKDV", taxes + qryMaster["ILAVEKDV"].AsFloat());
    }

    void writeParticulars(DeclarationXml& xml) override {
        writeWithholdingLists(xml, "tevkifatUygulananlar", "tevkifatUygulanan");
        xml.amount("fazlaVeYersizHesaplanan", qryMaster["ILAVEKDV"].AsFloat());
        xml.open("kesintiler");
        const auto saved = savedLines("EBEYANKDV2KDVMAB");
        for (DataRow line : saved->rows())
            xml.open("kesinti")
                .element("soyadi", line["SOYADI"].AsString())
                .element("adi", line["ADI"].AsString())
                .element("tcKimlikNo", line["TCKIMLIKNO"].AsString())
                .element("vergiNo", line["VERGINO"].AsString())
                .amount("vergiyeTabiMatrah", line["MATRAH"].AsFloat())
                .amount("tutar", line["TUTAR"].AsFloat())
                .close();
        xml.close();
    }
};

const RegisterForm<TfrmEBeyanKdv1> vatReturn{"TfrmEBeyanKdv1"};
const RegisterForm<TfrmEBeyanKdv2> vatWithholdingReturn{"TfrmEBeyanKdv2"};

} // namespace
} // namespace kavrel
