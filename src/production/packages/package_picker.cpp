// The two small windows that other screens open: the package picker of the deliveries and the production crates
// that go out with a document.
#include "production/packages/package_picker.h"

#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "documents/slips/slip_ports.h"
#include "forms/base/data_form.h"
#include "forms/selections/tick_list_form.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int PickerWindowCode = 900037;

/// One row for each stock, grade, lot and production order of a package, with the quantities of its lines.
const char* openPackages = R"(
    SELECT A.PPACKAGEID, A.PPACKAGENO, A.TRANSDATE, B.STOCKID, B.STOCKNO, B.STOCKNAME, B.GRADEID, B.GRADENAME,
        B.STOCKLOTSID, B.LOTNO, A.PORDERSID, A.PORDERSNO, SUM(B.QUANTITY) AS QUANTITY, SUM(B.QUANTITY2) AS QUANTITY2,
        SUM(B.QUANTITY3) AS QUANTITY3, A.DESCRIPTION
    FROM VE_PPACKAGE A
    JOIN VE_PPACKAGEITEM B ON B.COMPANYID = A.COMPANYID AND B.PPACKAGEID = A.PPACKAGEID
    WHERE A.COMPANYID = :QCID AND A.CPERIODID = :QCPID AND A.ACTID = :QACTID AND A.STATUS = 2
        AND A.DEPOTIDENTRY = :DEPOTID AND A.TRANSDATE <= :QTD
    GROUP BY A.PPACKAGEID, A.PPACKAGENO, A.TRANSDATE, B.STOCKID, B.STOCKNO, B.STOCKNAME, B.GRADEID, B.GRADENAME,
        B.STOCKLOTSID, B.LOTNO, A.PORDERSID, A.PORDERSNO, A.DESCRIPTION
    ORDER BY A.PPACKAGENO, B.STOCKNO, B.LOTNO)";

class TfrmPaketSec final : public TfrmUpSecimClass {
public:
    int depotId = 0;

    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) override {
        qrySecilen.sql(openPackages);
        qrySecilen.ParamByName("DEPOTID") = depotId;
        TfrmUpSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
    }

protected:
    void define() override {
        Caption = "Paket Seç";
        candidates({.sql = openPackages,
                    .byId = "SELECT * FROM VE_PPACKAGE WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND "
                            "PPACKAGEID = :PPACKAGEID",
                    .key = "PPACKAGEID",
                    .number = "PPACKAGENO"});
        list({{"PPACKAGEID", "Ref. No"},
              {"PPACKAGENO", "Paket No"},
              {"TRANSDATE", "Tarih"},
              {"STOCKNO", "Stok No"},
              Column{"STOCKNAME", "Stok Adı"}.width(30),
              {"LOTNO", "Lot No"},
              Column{"QUANTITY", "Miktar"}.format("###,##0.###"),
              Column{"QUANTITY2", "Miktar 2"}.format("###,##0.###"),
              Column{"QUANTITY3", "Miktar 3"}.format("###,##0.###"),
              Column{"DESCRIPTION", "Açıklama"}.width(30),
              Column{"GRADEID"}.hidden(),
              Column{"GRADENAME", "Nitelik"}.hidden(),
              Column{"STOCKLOTSID"}.hidden(),
              Column{"PORDERSID"}.hidden(),
              Column{"PORDERSNO", "Ürt.Sip.No"}.hidden()});
        dbgSecilenBand.MultiSelect = true;
    }
};

const RegisterForm<TfrmPaketSec> packagePicker{"TfrmPaketSec"};

/// "Üretim Kasaları": which returnable crates, and how many, go out with the document.
class TfrmPStrongBoxExit final : public TfrmupDBForm {
public:
    DataSet* crates = nullptr;

private:
    TupDataSource& dsCrates = add<TupDataSource>("dsCrates");
    TupLabel &lblCikilan = add<TupLabel>("lblCikilan"), &lblKalan = add<TupLabel>("lblKalan");

    void define() override { Caption = "Üretim Kasaları"; }

    /// The crate list: the number alone when it is also the name.
    static ChoiceItems crateChoices() {
        ChoiceItems items;
        for (const Values& crate :
             db().select("SELECT PSTRONGBOXID, PSTRONGBOXNO, PSTRONGBOXNAME FROM PSTRONGBOX WHERE " + CompanyCond() +
                         " ORDER BY PSTRONGBOXNO")
                 .rows) {
            const QString number = crate[1].toString().trimmed(), name = crate[2].toString().trimmed();
            items.push_back({crate[0], number == name ? number : number + " - " + name});
        }
        return items;
    }

public:
    void showFor(DataSet& list) {
        crates = &list;
        dsCrates.setDataSet(&list);
        std::vector<Column> columns{Column{"PSTRONGBOXID", "Ürt.Kasa"}.choice(crateChoices()).width(30),
                                    Column{"QUANTITY", "Miktar", Footer::Sum}.format("###,##0.00##"),
                                    Column{"DESCRIPTION", "Açıklama"}.width(30)};
        for (const auto& [line, caption] : {std::pair{"LINEQUANTITY", "Satır Miktarı"},
                                            {"LINEQUANTITY2", "Satır Miktarı 2"},
                                            {"LINEQUANTITY3", "Satır Miktarı 3"}}) {
            if (list.has(line))
                columns.push_back(Column{line, caption, Footer::Sum}.readOnly().format("###,##0.00##"));
        }
        layout({Grid{dsCrates, columns}.named("dbgCrates"),
                Inline{Label{lblCikilan, "Çıkılan :"}, Label{lblKalan, "Kalan :"}, Stretch{},
                       OkButton{[this] { crates->CheckBrowseMode(); }}}});
        // Only while the dialog is shown: the document's crates outlive it.
        const auto watching = list.AfterPost += [this] { showTotals(); };
        const auto unwatch = qScopeGuard([&] { list.AfterPost -= watching; });
        showTotals();
        ShowModal();
    }

private:
    void showTotals() {
        const double out = crates->sum("QUANTITY");
        lblCikilan.Caption = "Çıkılan : " + formatNumber(out, "###,##0.##");
        lblKalan.Caption = crates->has("LINEQUANTITY")
                               ? "Kalan : " + formatNumber(crates->sum("LINEQUANTITY") - out, "###,##0.##")
                               : QString("Kalan :");
    }
};

const RegisterForm<TfrmPStrongBoxExit> cratesDialog{"TfrmPStrongBoxExit"};

class CratesDialog final : public CrateEntry {
public:
    void enterCrates(DataSet& crates) override {
        const Owned<TfrmPStrongBoxExit> dialog = makeForm<TfrmPStrongBoxExit>();
        dialog->showFor(crates);
    }
};

[[maybe_unused]] const auto& crates = crateEntry.connect<CratesDialog>();

} // namespace

std::vector<PickedPackage> pickPackages(Component* owner, int actId, int depotId, QDate date) {
    const Owned<> form = makeFormWithCode("TfrmPaketSec", PickerWindowCode, owner);
    auto& picker = static_cast<TfrmPaketSec&>(*form);
    picker.depotId = depotId;
    picker.DosyaHazirla(actId, 0, QDateTime(date.isValid() ? date : ServerDate(), QTime()));
    if (picker.ShowModal() != mrOk)
        return {};
    std::vector<PickedPackage> picked;
    for (const auto& row : picker.tmpSecilen.rows())
        picked.push_back({row["PPACKAGEID"].AsInteger(), row["STOCKID"].AsInteger(), row["QUANTITY"].AsFloat(),
                          row["QUANTITY2"].AsFloat(), row["QUANTITY3"].AsFloat()});
    return picked;
}

} // namespace kavrel
