// Sales offers made to customers and purchase offers received from suppliers. An offer posts nothing and keeps no
// payment terms; orders and invoices take its lines over, and a purchase offer that orders came from stays.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/links/line_links.h"
#include "documents/offers/offer_interviews.h"
#include "documents/offers/offer_withdraw.h"
#include "documents/orders/order_rules.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmTeklifler final : public TfrmFISPARAMIKTARCLASS {
    int EskiStatus = StatusOpen;
    bool inBatches_ = false;

    bool sells() const { return kindHas(KindTrait::Sale); }

    void define() override {
        TfrmFISPARAMIKTARCLASS::define();
        if (!sells()) {
            offerRejection(*this);
            offerRejectedStatus(dbgSorgulaTv.column("STATUS").Properties);
        }
        // An offer may go to a contact of the CRM that is no account yet.
        declareLookup(qryMaster, "CRMCONTACTSID", {"CRMCONTACTSFULLNAME"});
        page("Teklif Bilgileri",
             Columns{
                 Group{"Teklif", DateEdit{"VALIDDATE", "Geçerlilik Tarihi"}, Number{"PARTYSIZE", "Parti Büyüklüğü"},
                       Edit{"REJECTREASON", "Red Gerekçe"}.readOnly()}
                     .named("gbTeklif"),
                 Group{"Onay", Check{"APPROVE2", "I.Onay"}, Check{"APPROVE3", "II.Onay"}, Check{"APPROVE", "Son Onay"}}
                     .named("gbOnay"),
                 Stretch{}});
        // The contact stands where an account's tax office would, and the tax number is not asked.
        Container::insertAfter(get<Control>("edtTAXOFFICE"), Lookup{"CRMCONTACTSFULLNAME", "CRM Müşterisi"}.width(28));
        for (const char* name : {"edtTAXOFFICE", "edtTAXNO", "edtGROUPCODE", "edtSPECCODE1"})
            get<Control>(name).Visible = false;
        // An offer is paid by nothing.
        for (const Slot place :
             {Slot::PaymentType, Slot::PaymentTerms, Slot::Cash, Slot::CardAccount, Slot::CardAmount})
            slot(place).Visible = false;
        qryMaster["REJECTREASON"].DisplayLabel = "Red Gerekçe";
        qryMaster["CRMCONTACTSID"].DisplayLabel = "CRM Müşteri Ref.";
        qryMaster["CRMINTERVIEWID"].DisplayLabel = "Görüşme Formu";
        tmpDetail["REFUSECAUSE"].DisplayLabel = "Red Sebebi";
        lines({Column{"DELIVERYDATE", "Teslim Tarihi"}.width(10),
               Column{"DQUANTITY", "İşlem Yapılan Miktar", Footer::Sum}.readOnly().width(9),
               Column{"PARTYCOUNT", "Parti Adet"}.hidden(), Column{"STATUS", "Durum"}.choice().width(7),
               Column{"REFUSECAUSE", "Red Sebebi"}.choice().hidden(sells())},
              "DESCRIPTION");
        list({{"VALIDDATE", "Geçerlilik Tarihi"}, Column{"CRMCONTACTSFULLNAME", "CRM Müşterisi"}.hidden()});
        defineOfferMenus();
        wireOffer();
    }

    void wireOffer() {
        // Only a new date moves the delivery: the account's rule runs the date's rule again, and must keep what was
        // typed.
        whenEdited("TRANSDATE", [this] { qryMaster["DELIVERYDATE"] = qryMaster["TRANSDATE"]; });
        whenEdited("DELIVERYDATE", [this] { offerDeliveryDateToLines(*this); });
        whenEdited("STATUS", [this] { ApplyStatusToLines(qryMaster, tmpDetail, EskiStatus, "Teklifler"); });
        whenEdited("PARTYSIZE", [this] {
            if (qryMaster["PARTYSIZE"].AsFloat() > 0)
                changeEachLine([this] { batchesChanged(tmpDetail["PARTYCOUNT"]); });
        });
        whenEdited("CRMCONTACTSID", [this] { requireAccount(); });
        for (const char* name : {"APPROVE", "APPROVE2", "APPROVE3"}) {
            qryMaster[name].OnChange += [this](Field& approval) {
                if (qryMaster.editing() && !OnLoadTmp)
                    OnayKontrol(approval);
            };
        }
        const auto whenTyped = [this](const char* name, std::function<void(Field&)> handler) {
            tmpDetail[name].OnChange += [this, handler](Field& field) {
                if (!OnLoadTmp && !inBatches_)
                    handler(field);
            };
        };
        whenTyped("STATUS", [this](Field&) { settleLineRejection(*this); });
        whenTyped("PARTYCOUNT", [this](Field& field) { batchesChanged(field); });
        whenTyped("QUANTITY", [this](Field& field) { batchesChanged(field); });
    }

    /// Batches of the header's size: a count gives the quantity, a quantity the count.
    void batchesChanged(Field& changed) {
        const Override once(inBatches_, true);
        const double size = qryMaster["PARTYSIZE"].AsFloat();
        if (changed.FieldName() == "PARTYCOUNT") {
            if (size > 0)
                tmpDetail["QUANTITY"] = tmpDetail["PARTYCOUNT"].AsFloat() * size;
        } else {
            const double quantity = tmpDetail["QUANTITY"].AsFloat();
            tmpDetail["PARTYCOUNT"] = size == 0 || quantity == 0 ? 0.0 : quantity / size;
        }
    }

    void qryMasterAfterInsert() override {
        TfrmFISPARAMIKTARCLASS::qryMasterAfterInsert();
        qryMaster["STATUS"] = StatusOpen;
        qryMaster["PARTYSIZE"] = 0;
        qryMaster["PAYMENTTYPE"].Clear();
        if (qryMaster["DELIVERYDATE"].IsNull())
            qryMaster["DELIVERYDATE"] = qryMaster["TRANSDATE"];
    }

    /// The base offers the header the open and closed statuses; a purchase offer may be rejected too.
    void pcMainChange() override {
        TfrmFISPARAMIKTARCLASS::pcMainChange();
        if (!sells())
            offerRejectedStatus(slot<CustomEdit>(Slot::Status).Properties);
    }

    void tmpDetailAfterInsert() override {
        TfrmFISPARAMIKTARCLASS::tmpDetailAfterInsert();
        if (OnLoadTmp)
            return;
        tmpDetail["DELIVERYDATE"] = qryMaster["DELIVERYDATE"];
        tmpDetail["STATUS"] = StatusOpen;
        tmpDetail["DQUANTITY"] = 0;
    }

    void BTNYeniClick() override {
        TfrmFISPARAMIKTARCLASS::BTNYeniClick();
        EskiStatus = StatusOpen;
        requireAccount();
    }

    void BTNDuzeltClick() override {
        TfrmFISPARAMIKTARCLASS::BTNDuzeltClick();
        EskiStatus = qryMaster["STATUS"].AsInteger();
        requireAccount();
    }

    void BTNSilClick() override {
        if (Root.Root == kind::PurchaseOffer && ordersMadeFrom(documentId()))
            MessageAbort(OrderedOfferStays);
        TfrmFISPARAMIKTARCLASS::BTNSilClick();
    }

    void prepareSave() override {
        completeEntry();
        requireAccount();
        TfrmFISPARAMIKTARCLASS::prepareSave();
    }

    /// A deleted offer's interview awaits one again.
    void withdrawDocument() override {
        interviewAwaitsOffer(qryMaster["CRMINTERVIEWID"].AsInteger());
        TfrmFISPARAMIKTARCLASS::withdrawDocument();
    }

    void MainPopupMenuOnPopup() override {
        TfrmFISPARAMIKTARCLASS::MainPopupMenuOnPopup();
        const bool editing = qryMaster.editing();
        showMenuItem("miIskontoUygulaTumSatira", editing && currentView() == &DBGDetailBand);
        showMenuItem("miResetPrice", editing);
    }

    void defineOfferMenus() {
        pmIslemler.item("miIskontoUygulaTumSatira", "Satırdaki İskontoyu Tüm Satırlara Uygula", [this] {
            Values discounts;
            for (const char* name : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3"})
                discounts.push_back(tmpDetail[name].value());
            changeEachLine([&] {
                int index = 0;
                for (const char* name : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3"})
                    tmpDetail[name] = discounts[index++];
            });
        });
        pmIslemler.item("miResetPrice", "Fiyatları Sıfırla", [this] {
            changeEachLine([this] {
                tmpDetail["PRICE"] = 0;
                DetayTutarIslemleri(tmpDetail["PRICE"]);
            });
        });
    }

    /// The account is needed unless the offer goes to a contact of the CRM.
    void requireAccount() {
        const bool required = qryMaster["CRMCONTACTSID"].AsInteger() == 0;
        slot<CustomEdit>(Slot::CardNo).Required = required;
        for (Field* field : {&headerCard(), &headerCardNo()})
            field->Required = required;
    }
};

const RegisterForm<TfrmTeklifler> registration{"TfrmTeklifler"};

} // namespace
} // namespace kavrel
