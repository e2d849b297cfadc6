// Job orders, subcontract job orders and the production receipts that report what was made: a product, a lot and a
// quantity entering a warehouse. Packages are filled from these lots and receipts.
#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/slips/drafted_slip.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "production/jobs/receipt_saving.h"
#include "production/jobs/receipt_withdraw.h"

namespace kavrel {
namespace {

/// A job order: what is to be made, how much and for whom. A subcontract job order has it made by a subcontractor,
/// from the materials that a dispatch sends out to him.
class JobOrderCard : public TfrmUpKartForm {
protected:
    void defineJobOrder(const QString& caption, const QString& table, const QString& account) {
        Caption = caption;
        master({.table = table, .key = "RECEIPTID"});
        MasterNoField = "RECEIPTNO";
        list({{"RECEIPTNO", "İşemri No"},
              {"TRANSDATE", "Tarih"},
              {"STOCKNO", "Stok No"},
              Column{"STOCKNAME", "Stok Adı"}.width(30),
              Column{"QUANTITY", "Miktar"}.format("###,##0.###"),
              Column{"ACTNAME", account + " Adı"}.width(30),
              Column{"STATUS", "Durum"}.choice()});
        group("İşemri", Edit{"RECEIPTNO", "İşemri No"}.required(), DateEdit{"TRANSDATE", "Tarih"},
              Lookup{"ACTNO", account + " No"}, Lookup{"ACTNAME", account + " Adı"}.width(30),
              Choice{"STATUS", "Durum"});
        group("Üretilecek Ürün", Lookup{"STOCKNO", "Stok No"}.required(), Lookup{"STOCKNAME", "Stok Adı"}.width(30),
              Choice{"GRADEID", "Nitelik"}, Number{"QUANTITY", "Miktar"}, Number{"QUANTITY2", "Miktar 2"},
              Choice{"DEPOTID", "Depo"});
        page("Açıklama", Memo{"DESCRIPTION", "Açıklama"}.height(4));
    }

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        qryMaster["TRANSDATE"] = ServerDate();
    }
};

/// "Üretim İşemirleri".
class TfrmPJobOrderO final : public JobOrderCard {
    void define() override { defineJobOrder("Üretim İşemirleri", "VE_PJOBORDERPROT", "Müşteri"); }
};

/// "Fason İşemirleri".
class TfrmPJobOrderOE final : public JobOrderCard {
    void define() override { defineJobOrder("Fason İşemirleri", "VE_PJOBORDERPROTE", "Fasoncu"); }
};

/// "Üretim Fişleri": a quantity of a product made under a job order as one lot, entering its warehouse.
class TfrmPReceiptO final : public TfrmUpKartForm {
    void define() override {
        Caption = "Üretim Fişleri";
        master({.table = "VE_PRECEIPTOT", .key = "RECEIPTID"});
        MasterNoField = "RECEIPTNO";
        declareLookup(qryMaster, "PJOBORDERID", {{"PJOBORDERRECEIPTNO", "RECEIPTNO"}}, "PJOBORDERIDO");
        list({{"RECEIPTNO", "Fiş No"},
              {"TRANSDATE", "Tarih"},
              {"PJOBORDERRECEIPTNO", "İşemri No"},
              {"STOCKNO", "Stok No"},
              Column{"STOCKNAME", "Stok Adı"}.width(30),
              {"LOTNO", "Lot No"},
              Column{"QUANTITY", "Miktar"}.format("###,##0.###"),
              Column{"DEPOTNAME", "Depo"}.width(20)});
        group("Üretim Fişi", Edit{"RECEIPTNO", "Fiş No"}.required(), DateEdit{"TRANSDATE", "Tarih"},
              Lookup{"PJOBORDERRECEIPTNO", "İşemri No"}.required(), Choice{"DEPOTID", "Depo"}.required());
        group("Üretilen Ürün", Lookup{"STOCKNO", "Stok No"}.required(), Lookup{"STOCKNAME", "Stok Adı"}.width(30),
              Choice{"GRADEID", "Nitelik"}, Edit{"LOTNO", "Lot No"}.named("edtLOTNO"),
              Number{"QUANTITY", "Miktar"}.required(), Number{"QUANTITY2", "Miktar 2"});
        page("Açıklama", Memo{"DESCRIPTION", "Açıklama"}.height(4));
        qryMaster["PJOBORDERID"].OnChange += [this] { jobOrderChosen(); };
    }

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        qryMaster["TRANSDATE"] = ServerDate();
        qryMaster["STATUS"] = StatusOpen;
    }

    /// The receipt makes what its job order is for.
    void jobOrderChosen() {
        if (OnLoadTmp || !qryMaster.editing())
            return;
        const auto order = db().select("SELECT STOCKID, GRADEID, DEPOTID FROM PJOBORDERPROT WHERE " + CompanyCond() +
                                           " AND RECEIPTID = :ID",
                                       qryMaster["PJOBORDERID"].AsInteger());
        if (order.rows.empty())
            return;
        qryMaster["STOCKID"] = order.rows[0][0];
        qryMaster["GRADEID"] = order.rows[0][1];
        if (order.rows[0][2].toInt() > 0)
            qryMaster["DEPOTID"] = order.rows[0][2];
    }

    void BTNDuzeltClick() override {
        TfrmUpKartForm::BTNDuzeltClick();
        get<Control>("edtLOTNO").Enabled = false; // packages and serials may name the lot already
    }

    void BTNYeniClick() override {
        TfrmUpKartForm::BTNYeniClick();
        get<Control>("edtLOTNO").Enabled = true;
    }

    // The receipt is saved as a document: its header is a draft given to the save of documents, whose rules for the
    // kind make its lot and its movement and refuse what may not be saved.
    void store() override {
        QStringList notices;
        try {
            storeThrough([&] {
                const bool changing = qryMaster.State() == dsEdit && masterKey().AsInteger() > 0;
                DocumentDraft document{.id = changing ? masterKey().AsInteger() : 0,
                                       .newKey = changing ? 0 : drawnKeyOfNewRecord(),
                                       .formCode = Tag};
                draftHeaderOf(*this, document);
                production::draftAsReceipt(document);
                const SavedDocument saved = saveDocument(document);
                notices = saved.notices;
                writeWithStoredKey(saved.id, saved.number);
                return StoredRecord{.key = saved.id, .header = saved.header.columns()};
            });
        } catch (const SaveRefused& refusal) {
            MessageAbort(refusal.message());
        }
        for (const QString& notice : notices)
            MsgUyar(notice);
    }

    bool mayDelete() override {
        if (const QString refusal = production::refusalToWithdrawReceipt(masterKey().AsInteger()); !refusal.isEmpty()) {
            MsgUyar(refusal);
            return false;
        }
        return TfrmUpKartForm::mayDelete();
    }

    // In the delete's transaction, once the user has confirmed it: the receipt goes by the withdraw of documents.
    void deleteRecord() override {
        try {
            withdrawDocument({.kind = production::ReceiptKind,
                              .id = masterKey().AsInteger(),
                              .table = "PRECEIPTOT",
                              .formCode = Tag,
                              .deleteProcedure = deleteProcedure()});
        } catch (const SaveRefused& refusal) {
            throw Error(refusal.message());
        }
        recordWithdrawn();
    }
};

const RegisterForm<TfrmPJobOrderO> jobOrders{"TfrmPJobOrderO"};
const RegisterForm<TfrmPJobOrderOE> subcontractJobOrders{"TfrmPJobOrderOE"};
const RegisterForm<TfrmPReceiptO> productionReceipts{"TfrmPReceiptO"};

} // namespace
} // namespace kavrel
