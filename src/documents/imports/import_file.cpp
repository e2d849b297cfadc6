// Import declarations: the goods of a customs file with their foreign value and the costs of bringing them in, and
// what each line has cost once it is in.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/numbers/currency.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "documents/imports/landed_costs.h"
#include "documents/prices/line_amounts.h"
#include "documents/slips/money_slip.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using namespace imports;

/// The captions of the costs window, in the order of `costColumns`, with the rates that stand beside some of them.
struct CostEdit {
    const char* caption;
    const char* amount;
    const char* rate = nullptr;
};
constexpr CostEdit costEdits[] = {
    {"Gümrük Vergisi Oran / Tutar", "GUMRUKVERGISI", "GUMRUKVERGISIORAN"},
    {"Kdv Oran / Tutar", "VATTOTAL", "VAT"},
    {"Damga Vergisi", "DAMGAVERGISI"},
    {"3 % KKDF", "KKDF"},
    {"1 % Banka Komisyonu", "BANKAKOMISYON"},
    {"Antidamping Oran / Tutar", "ANTIDAMPING", "ANTIDAMPINGORAN"},
    {"Ötv Oran / Tutar", "OTV", "OTVORAN"},
    {"Navlun", "NAVLUN"},
    {"Navlun Sigorta", "NAVLUNSIGORTA"},
    {"Ordino", "ORDINO"},
    {"Tahmil Tahliye", "TAHMILTAHLIYE"},
    {"Geçici Kabul", "GECICIKABUL"},
    {"Liman Ardiye", "LIMANARDIYE"},
    {"İç Nakliye", "ICNAKLIYE"},
    {"Antrepo", "ANTREPO"},
    {"Antrepo İç Nakliye", "ANTREPOICNAKLIYE"},
    {"Demuraj", "DEMURAJ"},
    {"Kimyahane", "KIMYAHANE"},
    {"Kayıt Belgesi", "KAYITBELGESI"},
    {"İthalat Beyanname Komisyonu", "ITHALATBEYKOM"},
    {"Aktarma Beyanname Komisyonu", "AKTARMABEYKOM"},
    {"Aktarma Damga Vergisi", "AKTARMADAMGA"},
    {"Antrepo Beyanname Komisyonu", "ANTREPOBEYKOM"},
    {"Antrepo Damga Vergisi", "ANTREPODAMGA"},
    {"Ceza Makbuzları", "CEKMAKBUZ"},
    {"Yolluk + Mesai Makbuzları", "YOLLUK"},
    {"TSE Makbuzu", "TSEMAKBUZ"},
    {"Teminat Çözüm Komisyonu", "TEMINATCOZUMKOM"},
    {"İhr. Bir. Fiyat Farkı", "IHRBIRFIYATFARKI"},
    {"Diğer", "DIGER"},
};

/// The costs of one line, every one typed.
class TfrmFImportDiger final : public TfrmupDBForm {
public:
    explicit TfrmFImportDiger(DataSet& line) : line_(line) {}

private:
    DataSet& line_;

    void define() override {
        Caption = "Masraflar";
        WindowSize = {760, 600};
        Fields left, right;
        int index = 0;
        for (const CostEdit& cost : costEdits) {
            Fields& column = index++ < 15 ? left : right;
            if (cost.rate)
                column.add(Inline{Number{cost.rate, cost.caption}.width(6).on(line_),
                                  Number{cost.amount}.format("#,##0.00").on(line_).noLabel()});
            else
                column.add(Number{cost.amount, cost.caption}.format("#,##0.00").on(line_));
        }
        layout({Columns{left, right},
                Buttons{OkButton{[this] { line_.CheckBrowseMode(); }}.named("BtnTamam"), CancelButton{}}});
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        Tag = 0;
    }

    void FormKeyDown(KeyEvent& key) override {
        TfrmupDBForm::FormKeyDown(key);
        if (key.is("Enter")) {
            key.swallow();
            SelectNext();
        }
    }
};

class TfrmFImport final : public TfrmFISPARACLASS {
    void define() override {
        trMasterCaption = "Satıcı";
        trDetayCaption = "Stok";
        tmpDetail.calculated("TOPLAMMASRAF", ftFloat);
        TfrmFISPARACLASS::define();
        Caption = "İthalat İşlemleri";
        group(cardGroup(), Choice{"IMPORTTYPE",
                                  "Beyanname Türü",
                                  {{"Kati", "Kati"}, {"Geçici", "Geçici"}, {"DIIB", "DIIB"}, {"YTB", "YTB"}}});
        page(headerPage,
             Columns{Group{" Banka Bilgileri ", Inline{Lookup{"BANKNO", "Banka No"}.width(12), Lookup{"BANKNAME"}},
                           Edit{"REFERANS", "Referans"}, Lookup{"BANKODEMESEKLI", "B.Ödeme Şekli"},
                           DateEdit{"DUEDATE", "Vade"}, DateEdit{"KAMBIYOTAKIP", "Kambiyo Takip Süresi"}},
                     Group{"Gümrük", DateEdit{"DELIVDATE", "Geliş Tarihi"}, Lookup{"GUMRUK", "Gümrük"},
                           Edit{"MENSEII", "Menşei"}}});
        lines({Column{"MALTIPI", "Mal Tipi"}.lookup(), Column{"MALCINSI", "Mal Cinsi"}.lookup(),
               Column{"MAMUL", "Mal Açıklaması"}.width(20), Column{"QUANTITY", "Miktar", Footer::Sum},
               Column{"CURRCODE", "Döviz"}.choice(), Column{"CURREXC", "Kur"},
               Column{"CURRPRICE", "Döviz Fiyatı"}.format("#,##0.00###"),
               Column{"CURRTOTAL", "Döviz Tutar", Footer::Sum}.format("#,##0.00"),
               Column{"PRICE", "Fiyat"}.format("#,##0.00###"), Column{"GTYPENO", "GTip No"}.lookup(),
               Column{"GTYPERATE", "GTip Oranı"}.readOnly(),
               Column{"TOPLAMMASRAF", "Masraflar", Footer::Sum}.format("#,##0.00").onButton([this] {
                   DBGDetailBandDBBandedColumn1PropertiesButtonClick();
               }),
               Column{"KDVLIMALIYET", "Kdv'li Maliyet", Footer::Sum}.readOnly().format("#,##0.00"),
               Column{"KDVSIZMALIYET", "Kdv'siz Maliyet", Footer::Sum}.readOnly().format("#,##0.00")},
              "TOTAL");
        totalsBefore(Fields{Number{"KDVLICOST", "KDV li Maliyet"}.readOnly().format("#,##0.00"),
                            Number{"KDVSIZCOST", "KDV Siz Maliyet"}.readOnly().format("#,##0.00")});
        list({Column{"IMPORTTYPE", "Beyanname Türü"}, Column{"GUMRUK", "Gümrük"},
              Column{"KDVLICOST", "KDV li Maliyet", Footer::Sum},
              Column{"KDVSIZCOST", "KDV Siz Maliyet", Footer::Sum}});
        tmpDetail.OnCalcFields += [](DataSet& line) { tmpDetailCalcFields(line); };
        tmpDetail["GTYPEID"].OnChange += [this] { tmpDetailGTYPEIDChange(); };
        qryMaster["DUEDATE"].OnChange += [this] { qryMasterDUEDATEChange(); };
    }

    static void tmpDetailCalcFields(DataSet& line) {
        if (!line.has("TOPLAMMASRAF"))
            return;
        double costs = 0;
        for (const char* column : costColumns)
            costs += line[column].AsFloat();
        line["TOPLAMMASRAF"] = costs;
    }

    void TmpDetailSatirTopla() override {
        if (!OnIslemSecim && !OnBaslikHesapla && qryMaster.editing())
            BaslikHesapla();
    }

    /// The header keeps the sums of the lines.
    void BaslikHesapla() override {
        if (OnAfScrl || OnLoadTmp || OnBaslikHesapla)
            return;
        const Override computing(OnBaslikHesapla, true);
        sumImportFile(qryMaster, tmpDetail);
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        if (!qryMaster.editing() || !tmpDetail.editing())
            return;
        const QString name = field.FieldName();
        DataSet& line = tmpDetail;
        const auto currencyTotal = [&](Field& changed) {
            Iliskili3Alan(changed, changed.value(), line["CURRTOTAL"], line["QUANTITY"], line["CURRPRICE"]);
        };
        const auto price = [&](Field& changed) {
            Iliskili3Alan(changed, changed.value(), line["PRICE"], line["CURRPRICE"], line["CURREXC"]);
        };
        const auto total = [&](Field& changed) {
            Iliskili3Alan(changed, changed.value(), line["TOTAL"], line["QUANTITY"], line["PRICE"]);
        };
        if (name == "PRICE" || name == "TOTAL") {
            RecalcLineAmounts(field);
        } else if (name == "CURRPRICE" || name == "CURRTOTAL") {
            currencyTotal(field);
            if (name == "CURRPRICE")
                price(field);
            total(line["PRICE"]);
            currencyTotal(field);
        } else if (name.startsWith("QUANTITY")) {
            RecalcLineAmounts(line["QUANTITY"]);
        } else if (name == "CURREXC" || name == "CURRCODE") {
            price(line["CURREXC"]);
            currencyTotal(line["CURRPRICE"]);
            total(line["PRICE"]);
            currencyTotal(line["CURRPRICE"]);
        }
    }

    /// What the line has cost once in, with and without its VAT.
    void tmpDetailBeforePost() override {
        TfrmFISPARACLASS::tmpDetailBeforePost();
        DataSet& line = tmpDetail;
        if (const auto cost = landedCostOf(line["CURRTOTAL"].AsFloat(), line["TOPLAMMASRAF"].AsFloat(),
                                           line["VATTOTAL"].AsFloat(), line["CURREXC"].AsFloat())) {
            line["KDVLIMALIYET"] = cost->withVat;
            line["KDVSIZMALIYET"] = cost->withoutVat;
        }
    }

    void tmpDetailGTYPEIDChange() {
        if (OnLoadTmp || !tmpDetail.editing())
            return;
        tmpDetail["GTYPERATE"] = db().scalar("SELECT RATE FROM GTYPE WHERE " + CompanyCond() + " AND GTYPEID = :ID",
                                             tmpDetail["GTYPEID"].AsInteger())
                                     .toDouble();
    }

    void qryMasterDUEDATEChange() {
        if (!qryMaster.editing() || OnLoadTmp || qryMaster["DUEDATE"].IsNull())
            return;
        qryMaster["KAMBIYOTAKIP"] = qryMaster["DUEDATE"].AsDateTime().addDays(180);
    }

    void DBGDetailBandDBBandedColumn1PropertiesButtonClick() {
        if (tmpDetail.IsEmpty())
            return;
        const Owned<TfrmFImportDiger> window = makeForm<TfrmFImportDiger>(this, tmpDetail);
        if (qryMaster.editing())
            tmpDetail.Edit();
        window->ShowModal();
    }
};

const RegisterForm<TfrmFImport> registration{"TfrmFImport"};

} // namespace
} // namespace kavrel
