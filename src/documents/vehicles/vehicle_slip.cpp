// The vehicle usage slips: meter readings, fuel, costs and consumed stock by vehicle.
#include "core/documents/document_kinds.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/document_slip.h"

namespace kavrel {
namespace {

constexpr int OwnSlip = 892; ///< the source of a slip entered on this form

/// The kinds that keep vehicle slips: this form, and the sales dispatches whose lines name a vehicle.
ChoiceItems sources() { return {{OwnSlip, "Araç İşlemleri"}, {kind::SalesDispatch, "Satış İrsaliyesi"}}; }

/// A slip entered here belongs to the form; one that a document wrote follows that document and is only shown.
class TfrmVehicleTr final : public TfrmFISCLASS {
    void define() override {
        master({.table = "VE_VEHICLETR", .key = "RECEIPTID", .lines = "VE_VEHICLETRITEM", .order = "TRANSDATE"});
        TfrmFISCLASS::define();
        lineCardStem = "VEHICLE"; // a line is the use of a vehicle
        Caption = "Araç Hareket İşlemleri";
        MasterNoField = "RECEIPTNO";
        group(documentGroup, Edit{"DOCUMENTNO", "Evrak No"});
        group("Kaynak Bilgileri", Choice{"ROOT", "Kaynak", sources()}.readOnly(),
              Edit{"ROOTRECEIPTNO", "Kaynak No"}.readOnly());
        list({"DOCUMENTNO", Column{"ROOT", "Kaynak"}.choice(sources()), {"ROOTRECEIPTNO", "Kaynak No"}});
        lines({Column{"STOCKNAME"}.hidden(),
               Column{"VEHICLENO", "Araç No"}.lookup(),
               Column{"VEHICLENAME", "Araç Adı"}.lookup().width(24),
               {"COUNTERSTART", "Sayaç Başlangıç"},
               {"COUNTEREND", "Sayaç Bitiş"},
               Column{"COUNTERTOTAL", "Sayaç Total", Footer::Sum}.readOnly(),
               {"FUELCOUNTER", "Yakıt Sayaç"},
               {"FUELTOTAL", "Yakıt Toplam", Footer::Sum},
               {"QUANTITY", "Miktar", Footer::Sum},
               Column{"EXPREVNO", "Gelir/Gider No"}.lookup().hidden(),
               Column{"STOCKNO", "Stok No"}.lookup().hidden(),
               Column{"ACTNO", "Cari No"}.lookup().hidden(),
               {"DESCRIPTION", "Açıklama"}});
    }

    void upFormAfterCreate() override {
        TfrmFISCLASS::upFormAfterCreate();
        lineCardStem = "VEHICLE"; // a line is the use of a vehicle
        tmpDetail["STOCKID"].Required = false;
    }

    void FormShow() override {
        TfrmFISCLASS::FormShow();
        slot(Slot::ReceiptType).Visible = false;
    }

    void BTNYeniClick() override {
        TfrmFISCLASS::BTNYeniClick();
        qryMaster["ROOT"] = OwnSlip;
    }

    void BTNDuzeltClick() override {
        refuseOthersSlip(" Değiştiremezsiniz.");
        TfrmFISCLASS::BTNDuzeltClick();
    }

    void BTNSilClick() override {
        refuseOthersSlip(" Silemezsiniz.");
        TfrmFISCLASS::BTNSilClick();
    }

    void refuseOthersSlip(const QString& ending) {
        if (!isDetailPageShown())
            DetayKayitAc();
        const int root = qryMaster["ROOT"].AsInteger();
        if (qryMaster.IsEmpty() || root == OwnSlip)
            return;
        MsgUyar("Bu Fişin Kaynağı " + get<TupTextEdit>("edtROOT").Text() + ending, mtWarning);
        throw Abort();
    }

    void tmpDetailBeforePost() override {
        TfrmFISCLASS::tmpDetailBeforePost();
        if (OnLoadTmp)
            return;
        const double start = tmpDetail["COUNTERSTART"].AsFloat(), end = tmpDetail["COUNTEREND"].AsFloat();
        if (start > end)
            MessageAbort("Bitiş Sayacı Başlangıç Sayacından Küçük Olamaz", mtWarning);
        tmpDetail["COUNTERTOTAL"] = end - start;
    }

    QString tableOfNoKind() const override { return "VEHICLETR"; }

    /// A slip moves nothing. One left without a number takes the next of the slips' numbers (`numberVehicleSlip`).
    DocumentDraft draft() override {
        DocumentDraft document = TfrmFISCLASS::draft();
        document.table = tableOfNoKind();
        return document;
    }
};

const RegisterForm<TfrmVehicleTr> vehicleSlip{"TfrmVehicleTr"};

} // namespace
} // namespace kavrel
