// The POS closing: the card collections that the bank has paid go on from the POS account to the bank account.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "finance/banks/pos_closing_port.h"
#include "finance/slips/pos_transfers.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "posting/vouchers/stored_documents.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int BankTransfer = 604, BankExpense = 611;
constexpr int RightSave = 100006;

const std::vector<FieldDef> collectionFields{{"COMPANYID", ftInteger},
                                             {"SENDVIRMAN", ftBoolean, 0, "Virman"},
                                             {"ROOT", ftInteger},
                                             {"ROOTID", ftInteger},
                                             {"ROOTRECEIPTITEMNO", ftInteger},
                                             {"TRANSITEMNO", ftInteger},
                                             {"BANKID", ftInteger},
                                             {"DUEDATE", ftDate, 0, "Vade Tarihi"},
                                             {"TRANSDATE", ftDate, 0, "Tarih"},
                                             {"BANKNO", ftWideString, 30, "Banka No"},
                                             {"BANKNAME", ftWideString, 100, "Banka Adı"},
                                             {"ACTNO", ftWideString, 30, "Cari No"},
                                             {"ACTNAME", ftWideString, 100, "Cari Adı"},
                                             {"TOTAL", ftFloat, 0, "Toplam"},
                                             {"KESINTI", ftFloat, 0, "Kesinti"}};

/// A voucher follows the slip when the switch of its kind says so, or its document type where it has one.
bool accountsAutomatically(int kind, int receiptType) {
    const QString rule = GetSysParam("YESNO_AUTOACC_" + QString::number(kind));
    if (rule.isEmpty())
        return false;
    return receiptType > 0 ? GetDocumentTypeValue(receiptType, "AUTOACC").toBool() : IsParamYes(rule);
}

/// Lists a POS account's collections that are still on it, and moves those that the user picks.
class TfrmPosIslemKapama final : public TfrmupDBForm {
public:
    int BankId = 0;

    void SorgulariHazirla() {
        TupQuery open(R"(
            SELECT COMPANYID, SENDVIRMAN, ROOT, ROOTID, ROOTRECEIPTITEMNO, ITEMNO TRANSITEMNO, BANKID, DUEDATE, TRANSDATE,
                   DBO.GETBANKBANKNO(COMPANYID, BANKID) BANKNO, DBO.GETBANKBANKNAME(COMPANYID, BANKID) BANKNAME,
                   DBO.GETACTACTNO(COMPANYID, ACTID) ACTNO, DBO.GETACTACTNAME(COMPANYID, ACTID) ACTNAME,
                   ROUND(ISNULL(DEBIT, 0) + ISNULL(CREDIT, 0), 2) AS TOTAL, ROUND(ISNULL(CUTTOTAL, 0), 2) AS KESINTI
            FROM BANKTRANS WHERE COMPANYID = :CIM AND CPERIODID = :CPI AND BANKID = :BANKID
              AND ROOT IN (101, 605, 612, 7040, 303) AND ISNULL(SENDVIRMAN, 0) = 0
            ORDER BY DUEDATE, ACTNAME)",
                      session().CompanyId, session().CPeriodId, BankId);
        tmpVirmanOlusacak.LoadFromDataSet(open);
        tmpAktarimYapilacak.EmptyTable();
        tmpVirmanOlusacak.First();
    }

private:
    TupMemoryData& tmpVirmanOlusacak = add<TupMemoryData>("tmpVirmanOlusacak").with(collectionFields);
    TupMemoryData& tmpAktarimYapilacak = add<TupMemoryData>("tmpAktarimYapilacak").with(collectionFields);
    TupLabel& lblBanka = add<TupLabel>("lblBanka");

    static Grid collections(TupMemoryData& rows, const char* name) {
        return Grid{rows,
                    {Column{"DUEDATE"}, Column{"TRANSDATE"}.hidden(), Column{"ACTNO"}.hidden(),
                     Column{"ACTNAME"}.width(24), Column{"TOTAL", {}, Footer::Sum}.format("#,##0.00"),
                     Column{"KESINTI", {}, Footer::Sum}.format("#,##0.00"), Column{"SENDVIRMAN"}}}
            .named(name)
            .fitColumns()
            .readOnly();
    }

    void define() override {
        Caption = "POS > Otomatik Virman";
        WindowSize = {1100, 560};
        layout({
            Label{lblBanka, ""}.style(TextStyle::Heading),
            Columns{Group{" Günlük Tahsilatlar ", collections(tmpVirmanOlusacak, "grdVirmanOlusacak")}.weight(5),
                    Rows{Stretch{}, Button{"btnEkle", ">", [this] { move(tmpVirmanOlusacak, tmpAktarimYapilacak); }},
                         Button{"btnSil", "<", [this] { move(tmpAktarimYapilacak, tmpVirmanOlusacak); }}, Stretch{}},
                    Group{" Yapılan Virmanlar ", collections(tmpAktarimYapilacak, "grdAktarimYapilacak")}.weight(5)},
            Buttons{Button{"BitBtn1", "Virman Yapılmış", [this] { BitBtn1Click(); }}.icon("check"),
                    Button{"btnKaydet", "Kaydet", [this] { btnKaydetClick(); }}.icon("save").tag(RightSave),
                    CancelButton{"Kapat"}},
        });
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        const TupQuery bank("SELECT BANKNO, BANKNAME FROM BANK WHERE" + CompanyCond() + " AND BANKID = :ID", BankId);
        lblBanka.Caption = bank["BANKNO"].AsString() + "  " + bank["BANKNAME"].AsString();
    }

    static void move(TupMemoryData& from, TupMemoryData& to) {
        if (from.IsEmpty())
            return;
        to.Append();
        KarsilikliAlanYaz(from, to);
        to.Post();
        from.Delete();
    }

    /// The bank has paid it, and somebody has moved it on by hand.
    void BitBtn1Click() {
        if (tmpVirmanOlusacak.IsEmpty())
            return;
        db().execute(
            "UPDATE BANKTRANS SET SENDVIRMAN = 1 WHERE" + CompanyPeriodCond() +
                " AND BANKID = :BANK AND TRANSDATE = :DAY AND ITEMNO = :ITEMNO AND ROOT = :ROOT AND ROOTID = :ID",
            BankId, tmpVirmanOlusacak["TRANSDATE"], tmpVirmanOlusacak["TRANSITEMNO"], tmpVirmanOlusacak["ROOT"],
            tmpVirmanOlusacak["ROOTID"]);
        tmpVirmanOlusacak.Edit();
        tmpVirmanOlusacak["SENDVIRMAN"] = true;
        tmpVirmanOlusacak.Post();
    }

    std::vector<Collection> picked() {
        std::vector<Collection> rows;
        for (DataRow row : tmpAktarimYapilacak.rows())
            rows.push_back({.root = row["ROOT"].AsInteger(),
                            .rootId = row["ROOTID"].AsInteger(),
                            .rootItemNo = row["ROOTRECEIPTITEMNO"].AsInteger(),
                            .itemNo = row["TRANSITEMNO"].AsInteger(),
                            .due = row["DUEDATE"].AsDate(),
                            .total = row["TOTAL"].AsFloat(),
                            .commission = row["KESINTI"].AsFloat()});
        return rows;
    }

    void btnKaydetClick() {
        commit();
        if (tmpAktarimYapilacak.IsEmpty())
            MessageAbort("Virman yapılacak tahsilat seçiniz.");
        // The transfer takes the day of the collection that was picked last.
        const QDate transferDate = tmpAktarimYapilacak["DUEDATE"].AsDate();
        const std::vector<Collection> collections = picked();
        CollectionsMoved moved;
        {
            // Whatever happens, the user picks again from what is still on the account.
            const auto refresh = qScopeGuard([this] { SorgulariHazirla(); });
            try {
                transact(Name, [&] { moved = moveOnCollections(BankId, collections, transferDate); });
            } catch (const Error& error) {
                MsgUyar(" Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
                return;
            }
        }
        account(BankTransfer, "BANKRECEIPT", moved.transferId);
        account(BankExpense, "EXPREVRECEIPT", moved.expenseId);
    }

    static void account(int kind, const QString& table, int receiptId) {
        if (receiptId == 0)
            return;
        const int type =
            db().scalar("SELECT RECEIPTTYPE FROM " + table + " WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                        receiptId)
                .toInt();
        if (accountsAutomatically(kind, type))
            PostableDocument(kind, receiptId).makeVoucher(true);
    }
};

class Window final : public PosClosingWindow {
    void transferCollections(Form& owner, int bankId) override {
        const Override code(dispatcher().OnExecuteFormTag, FormCode);
        Owned<TfrmPosIslemKapama> form = makeForm<TfrmPosIslemKapama>(&owner);
        form->Tag = FormCode;
        form->BankId = bankId;
        form->SorgulariHazirla();
        form->ShowModal();
    }
};

[[maybe_unused]] const auto& windowConnected = posClosingWindow.connect<Window>();

} // namespace
} // namespace kavrel
