// Job orders, subcontract job orders and the production receipts that report what was made: a product, a lot and a
// quantity entering a warehouse. Packages are filled from these lots and receipts.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "posting/engine/undo.h"

namespace kavrel {
namespace {

constexpr int ProductionReceipt = 8023;
constexpr int ProducedMovement = 3557;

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

    void prepareSave() override {
        if (qryMaster["QUANTITY"].AsFloat() <= 0)
            MessageAbort("Miktar Giriniz");
        TfrmUpKartForm::prepareSave();
    }

    // In the save's transaction: the lot that the receipt makes, and the product entering its warehouse by it.
    void beforeWriting() override {
        if (qryMaster["STOCKLOTSID"].AsInteger() == 0)
            qryMaster["STOCKLOTSID"] = newLot();
        TfrmUpKartForm::beforeWriting();
    }

    int newLot() {
        const int lot = db().scalar(R"(
            DECLARE @MAXLOTSID INT
            EXEC @MAXLOTSID = TRSP_GETLOT :CI, 0, 0, '0', 0, 0, :STOCKID, 0, 0, 1, 0, '0', 0, :ERPTYPE
            SELECT @MAXLOTSID)",
                                    session().CompanyId, qryMaster["STOCKID"].AsInteger(), GetSysParamInt("ERPTYPE"))
                            .toInt();
        const QString typed = qryMaster["LOTNO"].AsString().trimmed();
        db().execute("UPDATE STOCKLOTS SET LOTNO = :LOTNO, GRADEID = :GRADE WHERE STOCKLOTSID = :ID AND " +
                         CompanyCond(),
                     typed.isEmpty() ? QString::number(lot) : typed, qryMaster["GRADEID"].AsInteger(), lot);
        return lot;
    }

    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        const int receipt = masterKey().AsInteger();
        EntegreGeriAl(ProductionReceipt, receipt, {"STOCKTRANS"});
        db().execute(R"(
            INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, TRANSTYPE, DESCRIPTION, ROOT,
                ROOTID, ROOTRECEIPTNO, ROOTRECEIPTITEMNO, DEPOTID, GRADEID, STOCKLOTSID, UNITID, QENTRY, QEXIT,
                QUANTITY2, INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE)
            SELECT R.COMPANYID, R.CPERIODID, R.STOCKID, R.TRANSDATE,
                ISNULL((SELECT MAX(T.ITEMNO) FROM STOCKTRANS T WHERE T.COMPANYID = R.COMPANYID
                        AND T.CPERIODID = R.CPERIODID AND T.STOCKID = R.STOCKID AND T.TRANSDATE = R.TRANSDATE), 0) + 1,
                :TYPE, R.DESCRIPTION, :ROOT, R.RECEIPTID, R.RECEIPTNO, 1, R.DEPOTID, ISNULL(R.GRADEID, 0),
                R.STOCKLOTSID, S.UNITID, R.QUANTITY, 0, ISNULL(R.QUANTITY2, 0), :USER, GETDATE(), :USER, GETDATE()
            FROM PRECEIPTOT R JOIN STOCK S ON S.COMPANYID = R.COMPANYID AND S.STOCKID = R.STOCKID
            WHERE R.COMPANYID = :CI AND R.CPERIODID = :CPI AND R.RECEIPTID = :ID)",
                     ProducedMovement, ProductionReceipt, session().UserId, session().CompanyId, session().CPeriodId,
                     receipt);
    }

    bool mayDelete() override {
        if (TableHasRecord("PPACKAGEITEM", CompanyCond() + " AND PJOBENTRYID = :ID", {masterKey().value()})) {
            MsgUyar("Bu Üretim Fişinden Paket Yapılmış. Silemezsiniz");
            return false;
        }
        return TfrmUpKartForm::mayDelete();
    }

    void qryMasterBeforeDelete() override {
        TfrmUpKartForm::qryMasterBeforeDelete();
        EntegreGeriAl(ProductionReceipt, masterKey().AsInteger(), {"STOCKTRANS"});
    }
};

const RegisterForm<TfrmPJobOrderO> jobOrders{"TfrmPJobOrderO"};
const RegisterForm<TfrmPJobOrderOE> subcontractJobOrders{"TfrmPJobOrderOE"};
const RegisterForm<TfrmPReceiptO> productionReceipts{"TfrmPReceiptO"};

} // namespace
} // namespace kavrel
