// The carriers that e-dispatches name: the account that moves the goods, its drivers and its plates.
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The carriers of the company. Drivers, vehicle plates and trailer plates are three lists over one table of lines,
/// whose numbers are unique across the three, since delivery records refer to them.
class TfrmTasiyiciBilgisi final : public TfrmUpKartForm {
    static constexpr auto lines =
        "SELECT * FROM VE_CARRIERITEM WHERE COMPANYID = :COMPANYID AND CARRIERID = :CARRIERID";

    TupMemoryData& tmpSurucu = detail("Surucu", QString(lines) + R"(
        AND ISNULL(LTRIM(RTRIM(SURUCUTCNO)), '') <> '' AND ISNULL(LTRIM(RTRIM(SURUCUADI)), '') <> ''
        AND ISNULL(LTRIM(RTRIM(SURUCUSOYADI)), '') <> '' ORDER BY ITEMNO)");
    TupMemoryData& tmpArac = detail("Arac", QString(lines) + R"(
        AND ISNULL(LTRIM(RTRIM(PLATENUMBER)), '') <> '' AND KTIP = 'A' ORDER BY ITEMNO)");
    TupMemoryData& tmpDorse = detail("Dorse", QString(lines) + R"(
        AND ISNULL(LTRIM(RTRIM(PLATENUMBER)), '') <> '' AND KTIP = 'D' ORDER BY ITEMNO)");

    int lastItemNo_ = 0; ///< the highest line number of the carrier, stored or given since editing began

    void define() override {
        Caption = "Taşıyıcı Bilgisi";
        master({.table = "VE_CARRIER", .key = "CARRIERID", .order = "CARRIERID"});
        list({{"CARRIERID", "Ref."},
              {"ACTID", "Cari Ref."},
              {"ACTNO", "Kart No"},
              Column{"ACTNAME", "Kart Adı"}.width(40)});
        group("Taşıyıcı", Lookup{"ACTNO", "Kart No"}, Lookup{"ACTNAME", "Kart Adı"});
        TsTabAyrinti1.Caption = "Şoför Tanımları";
        TsTabAyrinti1.append(
            Grid{tmpSurucu,
                 {Column{"ITEMNO", "Satır No"}.readOnly(), Column{"SURUCUTCNO", "Sürücü TC No"}.width(14),
                  Column{"SURUCUADI", "Sürücü Adı"}.width(18), Column{"SURUCUSOYADI", "Sürücü Soyadı"}.width(18)}}
                .named("grdSurucu"));
        page("Araç Plakaları",
             Grid{tmpArac, {Column{"ITEMNO", "Satır No"}.readOnly(), Column{"PLATENUMBER", "Araç Plaka No"}.width(20)}}
                 .named("grdArac"));
        page(
            "Dorse Plakaları",
            Grid{tmpDorse, {Column{"ITEMNO", "Satır No"}.readOnly(), Column{"PLATENUMBER", "Dorse Plaka No"}.width(20)}}
                .named("grdDorse"));

        tmpSurucu.BeforePost += [this] { checkDriver(); };
        tmpArac.BeforePost += [this] { checkPlate(tmpArac, "Araç"); };
        tmpDorse.BeforePost += [this] { checkPlate(tmpDorse, "Dorse"); };
        stored(tmpArac).BeforePost += [](DataSet& line) { line["KTIP"] = "A"; };
        stored(tmpDorse).BeforePost += [](DataSet& line) { line["KTIP"] = "D"; };
        stored(tmpSurucu).BeforePost += [](DataSet& line) { line["KTIP"] = Null; };
    }

    void BTNYeniClick() override {
        lastItemNo_ = 0;
        TfrmUpKartForm::BTNYeniClick();
    }

    void BTNDuzeltClick() override {
        lastItemNo_ = highestStoredLine();
        TfrmUpKartForm::BTNDuzeltClick();
    }

    void prepareSave() override {
        if (qryMaster["ACTID"].AsInteger() <= 0)
            MessageAbort("Taşıyıcının cari kartını seçiniz.", mtWarning);
        TfrmUpKartForm::prepareSave();
    }

    int highestStoredLine() {
        const int carrier = masterKey().AsInteger();
        if (carrier <= 0)
            return 0;
        return db()
            .scalar("SELECT ISNULL(MAX(ITEMNO), 0) FROM CARRIERITEM WHERE COMPANYID = :CI AND CARRIERID = :ID",
                    session().CompanyId, carrier)
            .toInt();
    }

    static void refuseLine(const QString& what, const QString& missing) {
        ShowCustomMessageDlg(
            QString("%1 <font color=red><b><u>%2</u></b></font> bilgisi girilmesi zorunludur.").arg(what, missing),
            mtWarning, {mrOk}, mrOk, {"Anladım!"});
        throw Abort();
    }

    void checkDriver() {
        for (const char* name : {"SURUCUTCNO", "SURUCUADI", "SURUCUSOYADI"}) {
            if (tmpSurucu[name].AsString().trimmed().isEmpty())
                refuseLine("Sürücü", "TC No, Adı, Soyadı");
        }
        numberLine(tmpSurucu);
    }

    void checkPlate(TupMemoryData& plates, const QString& what) {
        if (plates["PLATENUMBER"].AsString().trimmed().isEmpty())
            refuseLine(what, "Plaka");
        numberLine(plates);
    }

    /// A new line takes the number after the highest of the carrier; a stored one keeps its own.
    void numberLine(TupMemoryData& table) {
        if (table["ITEMNO"].AsInteger() > 0)
            return;
        for (TupMemoryData* list : {&tmpSurucu, &tmpArac, &tmpDorse})
            lastItemNo_ = std::max(lastItemNo_, DetailMaxNoFromGrid(*list, "ITEMNO") - 1);
        table["ITEMNO"] = std::max(lastItemNo_, highestStoredLine()) + 1;
        lastItemNo_ = table["ITEMNO"].AsInteger();
    }
};

const RegisterForm<TfrmTasiyiciBilgisi> carrierCard{"TfrmTasiyiciBilgisi"};

} // namespace
} // namespace kavrel
