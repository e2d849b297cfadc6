#include "core/data/conditions.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/screen_roles.h"
#include "finance/banks/credit_instalments.h"
#include "finance/banks/pos_closing_port.h"
#include "finance/cards/card_pieces.h"
#include "finance/slips/bank_slip_requests.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

/// `BANKTYPE`
enum Level { BankLevel = 600, BranchLevel = 601, AccountLevel = 602 };
/// `BILLTYPE`. Those from `CreditAccount` on hang under another account.
enum AccountKind { CreditAccount = 1404, PosAccount = 1410, CompanyCard = 12001 };

/// In the order in which they are checked.
constexpr std::pair<const char*, const char*> requiredWhenEnabled[] = {
    {"EDTBANKALAR", "Banka Tanımlamak Zorundasınız"},     {"EDTSUBELER", "Şube Tanımlamak Zorundasınız"},
    {"edtBRANCHCODE", "Şube No Tanımlamak Zorundasınız"}, {"EDTBILLTYPE", "Hesap Tipip Tanımlamak Zorundasınız"},
    {"edtBILLNO", "Hesap No Tanımlamak Zorundasınız"},    {"EDTBAGLIHESAP", "Hesap Tanımlamak Zorundasınız"},
};

/// What to make first when a list to choose from is empty: an account hangs under a branch, a branch under a bank.
constexpr std::pair<const char*, const char*> makeFirstWhenEmpty[] = {
    {"EDTBANKALAR", "Bankalar bu ekranda açılır: önce \"Tip\" alanı Banka olan bir kart kaydediniz, sonra onun \"Tip\" "
                    "alanı Şube olan bir kartını; hesap o bankanın şubesine açılır."},
    {"EDTSUBELER", "Şubeler bu ekranda açılır: \"Tip\" alanı Şube olan, \"Banka\" alanında bu banka seçili bir kart "
                   "kaydediniz; hesap o şubeye açılır."},
};

/// Banks, their branches, and the accounts held there. Only accounts carry money.
class TfrmBanka final : public TfrmCardParaClass {
    TupMemoryData& tmpBankPosInfo =
        detail("BankPosInfo", "SELECT * FROM BANKPOSINFO WHERE COMPANYID = :COMPANYID AND BANKID = :BANKID");
    TupMemoryData& tmpBankCreditPer =
        detail("BankCreditPer", "SELECT * FROM VE_BANKCREDITPER WHERE COMPANYID = :COMPANYID AND BANKID = :BANKID");

    int level() { return qryMasterTYPE().AsInteger(); }
    /// 0 for a bank or a branch.
    int accountKind() { return level() == AccountLevel ? qryMaster["BILLTYPE"].AsInteger() : 0; }

    void define() override {
        Caption = "Banka Kartları";
        card({.table = "VE_BANK", .key = "BANKID", .noun = "Banka"});
        list({Column{"DESCRIPTION"}.hidden(), Column{"GROUPCODE"}.hidden(), Column{"BANKNAME"}.width(28),
              Column{"BILLTYPE", "Hesap Tipi"}.choice()});
        list(balanceColumns());
        ShowMasterFields = "BILLTYPE";
        nameOwnColumns();
        totals(balanceLine());
        toolbar(statementButton(*this, "BANK"));
        page("Ayrıntılar",
             Columns{placeGroup(), accountGroup(),
                     contactGroup(*this, " İletişim Bilgileri ", "İlgili").named("grpIletisim"), posGroup()});
        page("Kredi Takip", Columns{creditGroup(), instalments()});

        pmIslemler.item("miPOSDetayTanmlari", "POS Detay Tanımları", [this] { miPOSDetayTanmlariClick(); });
        pmIslemler.item("miPosBankaOtoVirman", "POS Hesabından Virman",
                        [this] { posClosingWindow->transferCollections(*this, masterKey().AsInteger()); });
        pmIslemler.item("miKrediKapat", "Kredi Kapat", [this] { miKrediKapatClick(); });
        followChoices();
    }

    /// Columns that the bank card calls otherwise than the other cards do.
    void nameOwnColumns() {
        for (const auto& [field, caption] : {std::pair{"PARENTID", "Parent Ref."},
                                             {"BANKIDOPPOSITE", "Virman Banka Ref."},
                                             {"EXPREVID", "POS Gider Ref."},
                                             {"POSKEYNO", "Pos Kredi Tuş No"},
                                             {"POSINTERESTRATE", "Pos Faiz"},
                                             {"POSINTERESTTYPE", "Pos Faiz Uyg. Tipi"},
                                             {"GLBPAYMENTID", "Ödeme Tipi"}})
            if (Field* column = qryMaster.FindField(field))
                column->DisplayLabel = caption;
    }

    Item placeGroup() {
        // Their items depend on each other, and are none of a lookup's.
        const auto among = [](const char* field, const char* caption, const char* name) {
            return Choice{field, caption}.named(name).tag(TagNoLookup);
        };
        return Group{"Banka ve Şube",
                     among("PARENTBANK", "Banka", "EDTBANKALAR"),
                     among("PARENTBRANCH", "Şube", "EDTSUBELER"),
                     Edit{"BRANCHCODE", "Şube No"},
                     Choice{"BILLTYPE", "Hesap Tipi"}.named("EDTBILLTYPE"),
                     among("PARENTBILLID", "Hesap", "EDTBAGLIHESAP")};
    }

    static Item accountGroup() {
        return Group{"Hesap",
                     Edit{"BILLNO", "Hesap No"},
                     Edit{"IBANNO", "IBAN NO"},
                     Edit{"SWIFTCODE", "Swift Kod"},
                     Lookup{"ACCNO", "Muh.Hesap No"},
                     Lookup{"ACCNAME", "Muh.Hesap Adı"},
                     Number{"BSMV", "BSMV %"}};
    }

    Item posGroup() {
        declareLookup(qryMaster, "BANKIDOPPOSITE", {{"BANKNOOPPOSITE", "BANKNO"}, {"BANKNAMEOPPOSITE", "BANKNAME"}},
                      "BANKID");
        tmpBankPosInfo.calculated("SUMRATE", ftFloat);
        tmpBankPosInfo.OnCalcFields +=
            [](DataSet& row) { row["SUMRATE"] = row["RATE"].AsFloat() + row["OTHERRATE"].AsFloat(); };
        return Group{" Pos Tanımları  ",
                     Inline{Lookup{"BANKNOOPPOSITE", "Virman Banka No"}.width(12),
                            Lookup{"BANKNAMEOPPOSITE"}.hint("Virman Banka Adı")},
                     Inline{Lookup{"EXPREVNO", "POS Gider No"}.width(12), Lookup{"EXPREVNAME"}.hint("POS Gider Adı")},
                     Inline{Number{"POSPAYMENTDAY", "İlk Ödeme Günü"}.width(4),
                            Number{"POSOTHERPAYDAY", "Diğer Ödeme Günleri"}.width(4),
                            Check{"PARTPAYMENT", "Vadesinde Virman"}},
                     Grid{tmpBankPosInfo,
                          {Column{"MONTH", "Taksit Sayısı"}.required(),
                           {"RATE", "Kesinti Oranı"},
                           {"OTHERRATE", "Diğer Kesinti Oranları"},
                           Column{"SUMRATE", "Toplam Kesinti"}.readOnly(),
                           {"DESCRIPTION", "Açıklama"}}}
                         .named("grdPos")
                         .view("grdPosTv")}
            .named("grpPos")
            .weight(2);
    }

    Item creditGroup() {
        return Group{"Kredi Bilgisi ",
                     DateEdit{"CREDITDATE", "Tarih"},
                     Number{"CREDITRATE", "Oran %"},
                     Number{"CREDITAMOUNT", "Kredi Tutarı"},
                     Number{"INSTCOUNT", "Taksit Sayısı"},
                     Number{"REFOUNDPERIOD", "Periyot (Gün)"},
                     Number{"RATEKKDF", "KKDF %"},
                     Number{"RATEBSMV", "BSMV %"},
                     Buttons{Button{"btnHesapla", "Hesapla", [this] { btnHesaplaClick(); }}.icon("calculator")}};
    }

    Item instalments() {
        const auto amount = [](const char* field, const char* caption, Footer footer = Footer::Sum) {
            return Column{field, caption, footer}.format("#,##0.00").readOnly();
        };
        return Grid{tmpBankCreditPer,
                    {Column{"ITEMNO", "Taksit No"}.readOnly(), Column{"PAYMENTDATE", "Ödeme Vadesi"}.readOnly(),
                     amount("CURRTOTAL", "Döviz Taksit Tutarı"), Column{"CURRCODE", "Para Birimi"}.readOnly(),
                     amount("INTERESTTOTAL", "Faiz"), amount("TOTALKKDF", "KKDF Tutarı"),
                     amount("TOTALBSMV", "BSMV Tutarı"), amount("REMCURRTOTAL", "Doviz Kalan", Footer::None),
                     Column{"DESCRIPTION", "Açıklama"}.width(24), Column{"STATUS", "Durum"}.choice().readOnly()}}
            .named("grdKredi")
            .view("grdKrediTv")
            .weight(3);
    }

    void followChoices() {
        for (const char* field : {"BANKTYPE", "BILLTYPE"})
            qryMaster[field].OnChange += [this] { ApplyTypeRules(); };
        qryMaster["PARENTBANK"].OnChange += [this] { offerAgain("EDTSUBELER"); };
        qryMaster["PARENTBRANCH"].OnChange += [this] { offerAgain("EDTBAGLIHESAP"); };
    }

    /// What was chosen under the former bank or branch does not belong to the new one.
    void offerAgain(const char* name) {
        OpenLinkedAccounts();
        if (auto& edit = get<CustomEdit>(name); edit.field()->AsInteger() != 0 && edit.ItemIndex() < 0)
            *edit.field() = 0;
    }

    void ApplyTypeRules() {
        const int kind = accountKind();
        const bool takesCards = kind == PosAccount || kind == CompanyCard;
        for (const char* edit : {"EDTBILLTYPE", "edtCURRCODE", "edtSWIFTCODE", "edtIBANNO", "edtBILLNO", "EDTSUBELER",
                                 "edtACCNO", "edtACCNAME"})
            get<Control>(edit).Enabled = level() == AccountLevel;
        get<Control>("edtBRANCHCODE").Enabled = level() == BranchLevel;
        get<Control>("EDTBANKALAR").Enabled = level() == BranchLevel || level() == AccountLevel;
        get<Control>("EDTBAGLIHESAP").Enabled = kind >= CreditAccount && !takesCards;

        get<Control>("grpPos").Visible = takesCards;
        get<Control>("grpIletisim").Visible = group(codesGroup).Visible = !takesCards;
        ShowCreditPage();
    }

    void ShowCreditPage() { page("Kredi Takip").TabVisible = accountKind() == CreditAccount; }
    bool isCreditPageActive() {
        return isDetailPageShown() && pcAyrinti.ActivePage() == &page("Kredi Takip") && accountKind() == CreditAccount;
    }

    /// Offers the banks, the branches of the chosen one, and the accounts there that may pay for this one.
    void OpenLinkedAccounts() {
        const auto offer = [this](const char* name, const QString& condition) {
            auto& edit = get<CustomEdit>(name);
            LoadComboValues(edit.Properties, edit.field(),
                            QString("SELECT BANKID, BANKNAME FROM BANK WHERE %1 AND BANKID <> %2 AND %3 ORDER BY 2")
                                .arg(CompanyCond(), QString::number(masterKey().AsInteger()), condition));
        };
        const int bank = qryMaster["PARENTBANK"].AsInteger(), branch = qryMaster["PARENTBRANCH"].AsInteger();
        offer("EDTBANKALAR", QString("BANKTYPE = %1").arg(BankLevel));
        offer("EDTSUBELER", QString("BANKTYPE = %1 AND PARENTID = %2").arg(BranchLevel).arg(bank));
        offer("EDTBAGLIHESAP", QString("PARENTBANK = %1 AND PARENTBRANCH = %2 AND BILLTYPE IN (1400, 1401, 1402, 1404)")
                                   .arg(bank)
                                   .arg(branch));
    }

    void OnAfterScroll(DataSet& data) override {
        TfrmCardParaClass::OnAfterScroll(data);
        if (!isDetailPageShown())
            return;
        ApplyTypeRules();
        OpenLinkedAccounts();
    }

    void qryMasterAfterInsert() override {
        constexpr int kkdfRate = 15, bsmvRate = 5;
        TfrmCardParaClass::qryMasterAfterInsert();
        qryMaster["RATEKKDF"] = kkdfRate;
        qryMaster["RATEBSMV"] = bsmvRate;
        OpenLinkedAccounts();
    }

    void prepareSave() override {
        CheckRequiredFields();
        TfrmCardParaClass::prepareSave();
    }

    static QString howToMakeFirst(const QString& name, CustomEdit& edit) {
        const ChoiceItems& items = edit.Properties.Items();
        if (std::ranges::any_of(items, [](const ChoiceItem& item) { return item.value.toInt() != 0; }))
            return {};
        for (const auto& [list, text] : makeFirstWhenEmpty)
            if (name == list)
                return QString("\r\n") + text;
        return {};
    }

    void CheckRequiredFields() {
        for (const auto& [name, message] : requiredWhenEnabled) {
            auto& edit = get<CustomEdit>(name);
            const Field& field = *edit.field();
            if (edit.Enabled && (field.isNumber() ? field.AsInteger() == 0 : field.AsString().trimmed().isEmpty())) {
                edit.SetFocus();
                MessageAbort(message + howToMakeFirst(name, edit));
            }
        }
    }

    void qryMasterBeforePost() override {
        TfrmCardParaClass::qryMasterBeforePost();
        if (level() == BranchLevel)
            qryMaster["PARENTID"] = qryMaster["PARENTBANK"];
        else if (level() == AccountLevel)
            qryMaster["PARENTID"] = qryMaster[accountKind() < CreditAccount ? "PARENTBRANCH" : "PARENTBILLID"];
    }

    void qryMasterBeforeDelete() override {
        TfrmCardParaClass::qryMasterBeforeDelete();
        db().execute("DELETE FROM BANKCREDITPER WHERE " + CompanyCond() + " AND BANKID = :ID", masterKey().value());
    }

    void MainPopupMenuOnPopup() override {
        TfrmCardParaClass::MainPopupMenuOnPopup();
        showMenuItem("miPosBankaOtoVirman", currentView() == &dbgSorgulaTv && accountKind() == PosAccount);
        showMenuItem("miPOSDetayTanmlari", currentViewIs("grdPosTv"));
        enableMenuItem("miPOSDetayTanmlari", !qryMaster.editing());
        showMenuItem("miKrediKapat", isCreditPageActive() && currentInstalmentIsOpen(tmpBankCreditPer));
    }

    // The credit

    /// Refuses terms that give no plan, at the edit to mend.
    void checkCreditTerms(const CreditTerms& terms) {
        const auto refuse = [this](const char* edit, const char* message) {
            get<Control>(edit).SetFocus();
            MessageAbort(message);
        };
        if (!terms.drawn.isValid())
            refuse("edtCREDITDATE", "Kredi tarihini giriniz.");
        if (terms.principal <= 0 || terms.instalments <= 0)
            refuse(terms.principal <= 0 ? "edtCREDITAMOUNT" : "edtINSTCOUNT",
                   "Kredi tutarı ve taksit sayısı sıfırdan büyük olmalıdır.");
        if (periodicRate(terms) <= 0)
            refuse(terms.periodDays < 30 ? "edtREFOUNDPERIOD" : "edtCREDITRATE",
                   "Oran sıfırdan büyük, periyot en az 30 gün olmalıdır.");
    }

    void btnHesaplaClick() {
        if (!qryMaster.editing())
            BTNDuzelt.Click();
        commit();
        const CreditTerms terms = creditTermsOf(qryMaster);
        checkCreditTerms(terms);
        if (!tmpBankCreditPer.IsEmpty() &&
            !MsgSor(
                "Kredi taksitleri yeniden hesaplanırken, önceki kayıtlar silecektir.\r\nKredi taksidi hesaplamasına "
                "devam edilsin mi?"))
            return;
        if (hasClosedInstalment(tmpBankCreditPer) &&
            !MsgSor("Kredi taksitleri kapatma hareketi görmüş.\r\nYine de kredi taksidi "
                    "hesaplamasına devam etmek istiyor musunuz?"))
            return;
        fillCreditPlan(tmpBankCreditPer, qryMaster, terms);
        tmpBankCreditPer.First();
    }

    /// Pays the focused instalment by a transfer from the linked account, which the user sees and saves.
    void miKrediKapatClick() {
        if (!currentInstalmentIsOpen(tmpBankCreditPer))
            return;
        const int itemNo = tmpBankCreditPer["ITEMNO"].AsInteger();
        const int receiptId = startInstalmentTransfer(*this, qryMaster, tmpBankCreditPer);
        if (receiptId == 0)
            return;
        BTNDuzelt.Click();
        closeInstalment(tmpBankCreditPer, itemNo, receiptId);
        BTNKaydet.Click();
        tmpBankCreditPer.Locate("ITEMNO", itemNo);
    }

    /// Opens the instalment definition for the focused number of instalments, or starts one.
    void miPOSDetayTanmlariClick() {
        const Owned<> form = OpenCardFormByKey(this, "frmBankaPosInfo", "BANKID", false, masterKey().value());
        if (roleOf<CardScreen>(*form).recordList().Locate("MONTH", tmpBankPosInfo["MONTH"].value()))
            editRecord(*form);
        else
            startRecord(*form, {{"DESCRIPTION", tmpBankPosInfo["DESCRIPTION"].value()},
                                {"BANKID", masterKey().value()},
                                {"MONTH", tmpBankPosInfo["MONTH"].value()}});
        form->ShowModal();
    }
};

const RegisterForm<TfrmBanka> bankCard{"TfrmBanka"};

} // namespace
} // namespace kavrel
