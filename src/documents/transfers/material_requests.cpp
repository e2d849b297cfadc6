// Material requests: what a warehouse asks of another, and the transfers that deliver it.
#include "documents/transfers/material_requests.h"

#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/pickers/quantity_picker.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/document_slip.h"
#include "documents/transfers/production_transfers.h"
#include "forms/library/card_facts.h"
#include "platform/data/database.h"
#include "stock/lots/lot_dialogs.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

constexpr int MaterialRequest = 315, RequestPickerCode = 900006;

class TfrmStokTalep final : public TfrmFISCLASS {
    int EskiStatus = 2; ///< the header's status as the change began

    void define() override {
        Root.DetayCard = "STOCK";
        master({.table = "VE_STOCKREQ", .key = "RECEIPTID", .lines = "VE_STOCKREQITEM"});
        TfrmFISCLASS::define();
        Caption = "Malzeme Talepleri";
        MasterNoField = "RECEIPTNO";
        DefTransType = MaterialRequest;
        declareLookup(qryMaster, "DEPOTIDREQ", {}, "DEPOTID");
        declareLookup(tmpDetail, "DEPOTIDREQ", {}, "DEPOTID");
        group(documentGroup, Edit{"DOCUMENTNO", "Evrak No"});
        group("Talep Bilgileri", Choice{"DEPOTIDREQ", "İsteyen Depo"}.named("EDTDEPOTIDREQ"),
              Edit{"PORDERSID", "Ürt.Sip.Ref."}.readOnly(), Lookup{"PORDERSNO", "Ürt.Sip.No"}.readOnly(),
              Lookup{"STOCKNO", "Stok No"}.named("EDTSTOCKNO"), Lookup{"STOCKNAME", "Stok Adı"}.named("EDTSTOCKNAME"));
        // Each level with the employee who gave it.
        group("Onay",
              Columns{Fields{Check{"APPROVE2", "I. Onay"}, Check{"APPROVE3", "II. Onay"}, Check{"APPROVE", "Son Onay"}},
                      Fields{Choice{"APPROVEEMPLOYEE2", "Onay Per."}.readOnly(),
                             Choice{"APPROVEEMPLOYEE3", "Onay Per."}.readOnly(),
                             Choice{"APPROVEEMPLOYEE", "Onay Per."}.readOnly()}});
        for (const char* employee : {"APPROVEEMPLOYEE", "APPROVEEMPLOYEE2", "APPROVEEMPLOYEE3"})
            declareLookup(qryMaster, employee, {}, "EMPLOYEEID");
        list({{"DOCUMENTNO", "Evrak No"}, Column{"DEPOTIDREQ", "İsteyen Depo"}.choice(), {"APPROVE", "Son Onay"}});
        lines({{"QUANTITY", "Miktar", Footer::Sum},
               Column{"UNITID", "Birim"}.choice().width(8),
               Column{"QUANTITY2", "Miktar 2"}.hidden(),
               Column{"UNIT2NAME", "Birim 2"}.readOnly().hidden(),
               Column{"QUANTITY3", "Miktar 3"}.hidden(),
               Column{"UNIT3NAME", "Birim 3"}.readOnly().hidden(),
               Column{"QTRANS", "Hareket Miktar"}.hidden(),
               {"REQUIREDDATE", "İstenen Tarih"},
               Column{"DEPOTIDREQ", "İsteyen Depo"}.choice().width(12),
               Column{"DEPOTID", "İstenen Depo"}.choice().width(12),
               Column{"DQUANTITY", "Teslim Edilen Miktar"}.readOnly(),
               Column{"DQUANTITYTRANS", "Teslim Edilen Har. Miktar"}.readOnly().hidden(),
               Column{"STATUS", "Durum"}.choice().width(9),
               Column{"PJOBORDERID", "İşemri Ref."}.hidden()},
              "DESCRIPTION");
        for (const char* level : {"APPROVE", "APPROVE2", "APPROVE3"})
            qryMaster[level].OnChange += [this, level] {
                if (!OnLoadTmp && qryMaster.editing())
                    OnayKontrol(qryMaster[level]);
            };
        qryMaster["STATUS"].OnChange += [this] { qryMasterSTATUSChange(); };
        tmpDetail.with({{"UNIT2NAME", ftWideString, 20}, {"UNIT3NAME", ftWideString, 20}});
        pmIslemler.item("miLotBilgisi", "Lot Bilgisi", [this] { LotBilgisi1Click(); });
    }

    /// The lots of every line; those chosen are stored with the request, and its quantities stay as they are.
    void LotBilgisi1Click() {
        if (tmpDetail.IsEmpty() || tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        if (!qryMaster.editing())
            tmpStockLotsDoldur();
        const Override quiet(OnLoadTmp, true);
        if (tmpDetail.editing())
            tmpDetail.Post();
        chooseExitLotsOfLines(*this, {.lines = tmpDetail,
                                      .lots = tmpStockLots,
                                      .Tarih = qryMaster["TRANSDATE"].AsDateTime(),
                                      .SenderTag = Tag,
                                      .SenderRootId = documentId(),
                                      .editable = qryMaster.editing()});
    }

    void upFormAfterCreate() override {
        TfrmFISCLASS::upFormAfterCreate();
        tmpDetail["STOCKID"].Required = false;
        tmpDetail["STOCKNO"].Required = false;
    }

    void MainPopupMenuOnPopup() override {
        TfrmFISCLASS::MainPopupMenuOnPopup();
        miIslemler.Visible = true;
    }

    void BTNYeniClick() override {
        TfrmFISCLASS::BTNYeniClick();
        EskiStatus = 2;
        if (qryMaster.editing())
            qryMaster["PROJECTID"] = 0;
    }

    void BTNDuzeltClick() override {
        TfrmFISCLASS::BTNDuzeltClick();
        EskiStatus = qryMaster["STATUS"].AsInteger();
    }

    void qryMasterSTATUSChange() {
        const int status = qryMaster["STATUS"].AsInteger();
        if (OnLoadTmp || qryMaster.State() != dsEdit || status == EskiStatus)
            return;
        const bool opens = status == 2;
        if (MsgSor(opens ? "Satırlardaki Talepler Açılsın mı?" : "Satırlardaki Talepler Kapatılsın mı?")) {
            const Override quiet(OnLoadTmp, true);
            tmpDetail.forEach([&] {
                tmpDetail.Edit();
                tmpDetail["STATUS"] = status;
                tmpDetail.Post();
            });
        }
        EskiStatus = status;
    }

    void tmpDetailAfterInsert() override {
        TfrmFISCLASS::tmpDetailAfterInsert();
        if (!OnLoadTmp) {
            tmpDetail["DEPOTIDREQ"] = qryMaster["DEPOTIDREQ"].value();
            tmpDetail["STATUS"] = 2;
        }
    }

    void tmpDetailCARDIDChange(Field& Sender) override {
        TfrmFISCLASS::tmpDetailCARDIDChange(Sender);
        if (OnLoadTmp || !tmpDetail.editing())
            return;
        BirimIdSet(tmpDetail);
        namesOfFurtherUnits();
        tmpDetail["DESCRIPTION"] = Value();
        if (qryMaster["DEPOTIDREQ"].AsInteger() == 0 && tmpDetail["STOCKID"].AsInteger() > 0)
            tmpDetail["DEPOTID"] = db().scalar("SELECT DEPOTID FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                                               session().CompanyId, tmpDetail["STOCKID"].value());
    }

    void namesOfFurtherUnits() {
        const int stock = tmpDetail["STOCKID"].AsInteger();
        tmpDetail["UNIT2NAME"] = stock > 0 ? GetStokUnitName(stock, 1) : QString();
        tmpDetail["UNIT3NAME"] = stock > 0 ? GetStokUnitName(stock, 2) : QString();
    }

    void tmpDetailBeforePost() override {
        TfrmFISCLASS::tmpDetailBeforePost();
        if (!OnLoadTmp)
            namesOfFurtherUnits();
    }

    /// A quantity typed in one unit gives the other two.
    void DBGDetailBandEditValueChanged(GridColumn& column) override {
        TfrmFISCLASS::DBGDetailBandEditValueChanged(column);
        const QString name = column.FieldName();
        if (OnLoadTmp || !tmpDetail.editing() || !name.startsWith("QUANTITY") || tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        const int unit = name == "QUANTITY2" ? 2 : name == "QUANTITY3" ? 3 : 1;
        BirimCevrimleri3(tmpDetail, "QUANTITY", unit);
    }

    /// The lots chosen for its lines, stamped with the user who saves them as the request's other rows are.
    void draftLots(DocumentDraft& document) override {
        TfrmFISCLASS::draftLots(document);
        for (Record& lot : document.lots) {
            for (const char* stamp : {"INSERTUSERID", "EDITUSERID"})
                if (std::as_const(lot)[stamp].toInt() == 0)
                    lot.remove(stamp);
            for (const char* stamp : {"INSERTDATE", "EDITDATE"})
                if (std::as_const(lot)[stamp].isNull())
                    lot.remove(stamp);
        }
    }
};

const RegisterForm<TfrmStokTalep> materialRequests{"TfrmStokTalep"};

void linkRequestLine(TfrmFISCLASS& slip, const DataSet& request, const Value& line, double quantity) {
    DataSet& links = slip.tmpStokTalepTrans;
    links.Append();
    links["RECEIPTID"] = request["RECEIPTID"].value();
    links["ITEMNO"] = request["ITEMNO"].value();
    links["ROOT"] = slip.Root.Root;
    links["ROOTID"] = slip.documentId();
    links["ROOTRECEIPTITEMNO"] = line;
    links["QUANTITY"] = quantity;
    links["TRANSDATE"] = slip.qryMaster["TRANSDATE"].value(); // the day the request was delivered
    links["MANUELCLOSE"] = request["MANUELCLOSE"].AsBoolean();
    links.Post();
}

/// The lines that came from requests before go, with their links: the picker offers their requests again.
void dropEarlierRequestLines(TfrmFISCLASS& slip) {
    DataSet& links = slip.tmpStokTalepTrans;
    DataSet& lines = slip.tmpDetail;
    lines.Cancel();
    while (!links.IsEmpty()) {
        links.First();
        if (lines.Locate("ITEMNO", {links["ROOTRECEIPTITEMNO"].value()}))
            lines.Delete();
        links.Delete();
    }
}

} // namespace

void takeMaterialRequestsIntoTransfer(TfrmFISCLASS& slip) {
    const Owned<> form = makeFormWithCode("TfrmStokTalepSelect", RequestPickerCode, &slip);
    auto& picker = roleOf<TfrmUpMiktarSecimClass>(*form);
    picker.tmpTrans = &slip.tmpStokTalepTrans;
    picker.DosyaHazirla(0, 0, slip.qryMaster["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk)
        return;
    const DataSet& scannedLots = picker.get<DataSet>("tmpStockLotsSec");
    // Each job order may keep lines of its own, so that what production returns can be told apart.
    const bool byJobOrder = isSwitchOn("YESNO_ISEMRIAYRISATIR_304");
    DataSet& lines = slip.tmpDetail;
    std::vector<int> taken;
    {
        const Override taking(slip.OnIslemSecim, true);
        dropEarlierRequestLines(slip);
        // A line ticked with nothing to deliver is taken too: its link of nothing closes it, or closes it by hand.
        for (DataSet& request : picker.tmpSecilen) {
            const double quantity = request["SQUANTITY"].AsFloat();
            const int jobOrder = byJobOrder ? request["PJOBORDERID"].AsInteger() : 0;
            Values same{request["STOCKID"].value(), request["GRADEID"].AsInteger(), request["DEPOTID"].AsInteger(),
                        request["DEPOTIDREQ"].AsInteger(), request["PROJECTID"].AsInteger()};
            QString keys = "STOCKID;GRADEID;DEPOTIDEXIT;DEPOTIDENTRY;PROJECTID";
            if (byJobOrder) {
                same.push_back(jobOrder);
                keys += ";PJOBORDERID";
            }
            if (lines.Locate(keys, same)) {
                lines.Edit();
                lines["QUANTITY"] = lines["QUANTITY"].AsFloat() + quantity;
            } else {
                lines.Append();
                for (const char* name : {"STOCKID", "GRADEID", "PROJECTID", "UNITID", "DESCRIPTION"})
                    lines[name] = request[name].value();
                lines["DEPOTIDEXIT"] = request["DEPOTID"].value();
                lines["DEPOTIDENTRY"] = request["DEPOTIDREQ"].value();
                if (byJobOrder)
                    lines["PJOBORDERID"] = jobOrder;
                lines["QUANTITY"] = quantity;
            }
            lines.Post();
            linkRequestLine(slip, request, lines["ITEMNO"].value(), quantity);
            for (DataRow lot : scannedLots.rows())
                if (lot["RECEIPTID"].value() == request["RECEIPTID"].value() &&
                    lot["ITEMNO"].value() == request["ITEMNO"].value())
                    appendExitLot(slip, lot["STOCKLOTSID"].AsInteger(), lot["QUANTITY"].AsFloat());
            taken.push_back(lines["ITEMNO"].AsInteger());
        }
    }
    // A lot-tracked line that no lot was scanned for asks for its exit lots, as a line typed in does.
    for (const int itemNo : taken) {
        if (slip.tmpStockLots.findRow("ROOTRECEIPTITEMNO;ENTRYEXIT", {itemNo, 2}) >= 0 ||
            !lines.Locate("ITEMNO", {itemNo}))
            continue;
        lines.Edit();
        lines.Post();
    }
}

} // namespace kavrel
