// Freelance receipts: a fee for professional services, received from a freelancer or issued by the company, with its
// stoppage and VAT. It has no lines; the save writes its own movements.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/documents/receipt_types.h"
#include "core/documents/root_record.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/receipts/freelance_amounts.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/voucher_writing.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_form.h"
#include "platform/ui/screen.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/stored_documents.h"

namespace kavrel {
namespace {

using namespace freelance;

// Movement types
constexpr int FreelanceSale = 3574, FreelancePurchase = 3565, CashCollection = 3519, CashPayment = 3518, Income = 3543,
              Expense = 3542;

const QStringList movementTables{"ACTTRANS", "CASHTRANS", "EXPREVTRANS"};

class TfrmSMM final : public TfrmUpKartForm {
public:
    TRootRecord Root, MuhGeriRoot;

private:
    bool buys() const { return Tag == PurchaseKind; }
    QString param() const { return QString::number(Tag); }
    bool DefOtoAcc = false;
    bool calculating_ = false;
    int budgetBefore_ = 0;

    void define() override {
        Caption = buys() ? "Serbest Meslek Makbuzu Satınalma" : "Serbest Meslek Makbuzu Satış";
        for (const char* field : {"TRIBUTETOTAL", "NETTOTAL", "GRANDTOTAL"})
            qryMaster.calculated(field, ftFloat);
        master({.table = buys() ? "VE_SMM" : "VE_SMMSALES", .key = "SMMID"});
        declareLookup(qryMaster, "EXPREVID", {"EXPREVNO", "EXPREVNAME"}, buys() ? "EXPREVIDB" : "EXPREVIDS");
        const auto offersTypes = [this](CustomEdit& edit) { LoadReceiptType(edit.Properties, Tag); };
        const auto amount = [](const char* field, const char* caption) {
            return Number{field, caption}.format("#,##0.00");
        };
        const auto shown = [&](const char* field, const char* caption) {
            return amount(field, caption).readOnly().noTabStop();
        };
        const QString card = buys() ? "Gider No" : "Gelir No";
        header(Columns{
            Group{"Makbuz", Choice{"RECEIPTTYPE", "Evrak Türü"}.named("EDTRECEIPTTYPE").with(offersTypes),
                  Edit{"RECEIPTNO", "Fiş No"}.named("EDTNO"), DateEdit{"TRANSDATE", "Tarih"}.required(),
                  DateEdit{"DUEDATE", "Vade"}, Edit{"DOCUMENTNO", "Evrak No"}},
            Group{"Cari ve Kasa", Inline{Lookup{"ACTNO", "Cari No"}.width(12), Lookup{"ACTNAME"}},
                  Inline{Lookup{"EXPREVNO", card}.width(12), Lookup{"EXPREVNAME"}},
                  Inline{Lookup{"CASHNO", "Kasa No"}.width(12), Lookup{"CASHNAME"}},
                  Inline{Lookup{"BUDGETNO", "Bütçe"}.width(12), Lookup{"BUDGETNAME"}}, Choice{"EMPLOYEEID", "Personel"}}
                .weight(2),
            Group{"Tutarlar", amount("TOTAL", "Tutar").bold(), Number{"TRIBUTE", "Stopaj"},
                  shown("TRIBUTETOTAL", "Stopaj Tutar"), shown("NETTOTAL", "Ara Tutar"), Number{"VAT", "Kdv"},
                  shown("VATTOTAL", "Kdv Tutar"), shown("GRANDTOTAL", "Genel Tutar").bold()},
            Group{"Döviz ve Diğer", Choice{"CURRCODE", "Döviz"}.required(), DateEdit{"CURRDATE", "Döviz Tarih"},
                  Number{"CURREXC", "Döviz Kur"}.required(), Edit{"DESCRIPTION", "Açıklama"},
                  Edit{"DESCRIPTION2", "Açıklama 2"}, Lookup{"GROUPCODE", "Grup Kodu"},
                  Check{"ACCCHECK", "Muh.Kayıt"}.readOnly()},
        });
        if (buys())
            header(Group{"e-SMM", Columns{Fields{Check{"EVOUCHER", "e-SMM"}, Edit{"EVOUCHERGUID", "e-SMM GUID"}},
                                          Fields{Edit{"EVOUCHERSTATUS", "e-SMM Durum"}.readOnly(),
                                                 Edit{"EVOUCHERSTATUSDESC", "e-SMM Durum Açıklaması"}.readOnly()}}});
        list({{"RECEIPTNO", "Fiş No"},
              {"TRANSDATE", "Tarih"},
              {"DOCUMENTNO", "Evrak No"},
              {"ACTNAME", "Cari Adı"},
              {"EXPREVNAME", buys() ? "Gider Adı" : "Gelir Adı"},
              Column{"TOTAL", "Tutar", Footer::Sum},
              {"CURRCODE", "Döviz"},
              {"ACCCHECK", "Muh.Kayıt"}});
        for (const char* field : {"TOTAL", "TRIBUTE", "VAT"})
            qryMaster[field].OnChange += [this] { qryMasterVATChange(); };
        btnMuhKayitAt.Caption = "Muhasebe Fişi Oluştur";
        btnMuhKayitSil.Caption = "Muhasebe Fişi Sil";
        btnMuhFisBul.Caption = "Muhasebe Fişi";
        btnMuhKayitAt.OnClick += [this] { btnMuhKayitAtClick(); };
        btnMuhKayitSil.OnClick += [this] { btnMuhKayitSilClick(); };
        btnMuhFisBul.OnClick += [this] { btnMuhFisBulClick(); };
    }

    void FormShow() override {
        TfrmUpKartForm::FormShow();
        DefOtoAcc = isSwitchOn("YESNO_AUTOACC_" + param());
        // A fee received spends an expense budget; one issued earns an income budget.
        for (const char* field : {"BUDGETNO", "BUDGETNAME"})
            if (Field* budget = qryMaster.FindField(field))
                budget->Origin = buys() ? "(BUDGETTYPE IN (6401,6403))" : "(BUDGETTYPE IN (6402,6404)) ";
    }

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        qryMaster["TRANSTYPE"] = Tag;
        qryMaster["VAT"] = GetSysParam("VAT_" + param()).toDouble();
        qryMaster["TRIBUTE"] = GetSysParam("STOPAJ_" + param()).toDouble();
        qryMaster["EMPLOYEEID"] = GetSysParamInt("EMPLOYEEID_" + param());
        qryMaster["EXPREVID"] = GetSysParamInt("EXPREVID_" + param());
        qryMaster["CASHID"] = GetSysParamInt("CASHID_" + param());
        qryMaster["TRANSDATE"] = ServerDate();
        qryMaster["CURRDATE"] = ServerDate();
        qryMaster["CURRCODE"] = session().SystemDoviz;
        qryMaster["CURREXC"] = 1;
        budgetBefore_ = 0;
    }

    void qryMasterAfterEdit() override {
        TfrmUpKartForm::qryMasterAfterEdit();
        budgetBefore_ = qryMaster["BUDGETID"].AsInteger();
    }

    void qryMasterCalcFields(DataSet& data) override {
        TfrmUpKartForm::qryMasterCalcFields(data);
        if (!data.has("GRANDTOTAL"))
            return;
        const Amounts amounts = amountsOf(data["TOTAL"].AsFloat(), data["TRIBUTE"].AsFloat(), data["VAT"].AsFloat());
        data["TRIBUTETOTAL"] = amounts.tribute;
        data["NETTOTAL"] = amounts.net;
        data["GRANDTOTAL"] = amounts.payable;
    }

    /// The stored VAT amount follows the fee and the rate.
    void qryMasterVATChange() {
        if (calculating_ || !qryMaster.editing())
            return;
        const Override calculating(calculating_, true);
        qryMaster["VATTOTAL"] =
            amountsOf(qryMaster["TOTAL"].AsFloat(), qryMaster["TRIBUTE"].AsFloat(), qryMaster["VAT"].AsFloat()).vat;
    }

    void prepareSave() override {
        qryMaster["TRANSTYPE"] = Tag;
        qryMasterVATChange();
        if (qryMaster["EXPREVID"].AsInteger() < 1)
            MessageAbort(QString(buys() ? "Gider" : "Gelir") + " Kartı Seçiniz.");
        TfrmUpKartForm::prepareSave();
    }

    /// A receipt that does not say how it is paid is on account.
    void completeRecord() override {
        TfrmUpKartForm::completeRecord();
        giveOpenPayment(qryMaster);
    }

    void StartTrans(const QString& FormName) override {
        if (qryMaster.State() == dsInsert && qryMaster["RECEIPTNO"].AsString().trimmed().isEmpty())
            qryMaster["RECEIPTNO"] = KartNoDuzenle("RECEIPTNO_" + param());
        TfrmUpKartForm::StartTrans(FormName);
    }

    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        describe();
        EntegreGeriAl(Tag, Root.RootId, movementTables);
        SMMEnt();
    }

    void afterSaveCommitted() override {
        TfrmUpKartForm::afterSaveCommitted();
        refreshBudgets(false);
        if (DefOtoAcc && !qryMaster["ACCCHECK"].AsBoolean())
            writeVoucher(*this, [this] { freelanceVouchers->SMMMuhasebe(Root, TopluIslem); });
    }

    void qryMasterBeforeDelete() override {
        describe();
        MuhGeriRoot = Root;
        if (qryMaster["ACCCHECK"].AsBoolean() && !MuhasebeGeriYeni(MuhGeriRoot))
            throw Abort();
        // What the receipt posted goes with it.
        EntegreGeriAl(Tag, Root.RootId, movementTables);
        budgetBefore_ = qryMaster["BUDGETID"].AsInteger();
        TfrmUpKartForm::qryMasterBeforeDelete();
    }

    void qryMasterAfterDelete() override {
        TfrmUpKartForm::qryMasterAfterDelete();
        refreshBudgets(true);
    }

    void refreshBudgets(bool deleted) {
        QStringList budgets;
        for (const int budget : {budgetBefore_, deleted ? 0 : qryMaster["BUDGETID"].AsInteger()}) {
            if (budget > 0 && !budgets.contains(QString::number(budget)))
                budgets << QString::number(budget);
        }
        if (budgetUpdater && !budgets.isEmpty())
            budgetUpdater->recalculate(Tag, budgets, deleted ? nullptr : &qryMaster, deleted);
    }

    void describe() {
        Root = {};
        Root.Root = Tag;
        Root.BaslikCard = "ACT";
        Root.RootId = qryMaster["SMMID"].AsInteger();
        Root.RootNo = qryMaster["RECEIPTNO"].AsString();
        Root.TransDate = qryMaster["TRANSDATE"].AsDateTime();
        Root.TransType = Tag;
        Root.TableMaster = &qryMaster;
        Root.TableDetail = &qryMaster;
        Root.SystemCurrCode = session().SystemDoviz;
        Root.AUTOACC = DefOtoAcc;
    }

    /// The current account, the cash box and the income or expense card, each one row.
    void SMMEnt() {
        const Amounts amounts =
            amountsOf(qryMaster["TOTAL"].AsFloat(), qryMaster["TRIBUTE"].AsFloat(), qryMaster["VAT"].AsFloat());
        const bool sale = !buys();
        const QString text =
            qryMaster["ACTNAME"].AsString().left(20) + "-" + qryMaster["DOCUMENTNO"].AsString() + "- Nolu S.M.M.";
        const auto post = [&](const QString& card, bool debit, int type, double amount) {
            MovementRows rows(card);
            rows.Append();
            KarsilikliAlanYaz(qryMaster, rows);
            const double rate = qryMaster["CURREXC"].AsFloat() > 0 ? qryMaster["CURREXC"].AsFloat() : 1;
            rows["ROOT"] = Tag;
            rows["ROOTID"] = Root.RootId;
            rows["ROOTRECEIPTNO"] = qryMaster["DOCUMENTNO"].AsString();
            rows["TRANSTYPE"] = type;
            rows[debit ? "DEBIT" : "CREDIT"] = amount;
            rows[debit ? "CURRDEBIT" : "CURRCREDIT"] = amount / rate;
            rows[debit ? "CREDIT" : "DEBIT"] = 0;
            rows["DESCRIPTION"] = text;
            DNTableBeforePostEvent(rows);
            rows.Post();
            rows.write();
        };
        const bool ofAnAccount = qryMaster["ACTID"].AsInteger() > 0;
        const bool paidInCash = qryMaster["CASHID"].AsInteger() > 0;
        if (ofAnAccount)
            post("ACT", sale, sale ? FreelanceSale : FreelancePurchase, amounts.payable);
        // Paid at once, the account is closed by the cash movement; a receipt of no account moves the cash box alone.
        if (paidInCash && ofAnAccount)
            post("ACT", !sale, sale ? CashCollection : CashPayment, amounts.payable);
        if (paidInCash)
            post("CASH", sale, sale ? CashCollection : CashPayment, amounts.payable);
        post("EXPREV", !sale, sale ? Income : Expense, qryMaster["TOTAL"].AsFloat());
    }

    void btnMuhKayitAtClick() {
        writeVoucherByButton(
            *this, [this] { describe(); }, [this] { freelanceVouchers->SMMMuhasebe(Root, TopluIslem); });
    }
    void btnMuhKayitSilClick() {
        takeVoucherBackByButton(*this, Root, [this] { describe(); });
    }
    void btnMuhFisBulClick() {
        showVoucherByButton(*this, Root, [this] { describe(); });
    }
};

const RegisterForm<TfrmSMM> registration{"TfrmSMM"};

} // namespace
} // namespace kavrel
