// The general slip: one voucher whose lines each debit or credit a card of any money ledger, or a ledger account.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/root_record.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/screens/abort.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/drafted_slip.h"
#include "documents/slips/voucher_writing.h"
#include "finance/closing/balance_closing.h"
#include "forms/base/form_ports.h"
#include "platform/data/formats.h"
#include "platform/data/memory_data.h"
#include "platform/ui/application.h"
#include "posting/engine/movement_types.h"
#include "posting/engine/posting_engine.h"
#include "posting/vouchers/document_vouchers.h"

namespace kavrel {
namespace {

constexpr int CreditBalance = 551, DebitBalance = 552;
constexpr auto AmountFormat = "###,###.00";

/// The ledgers that a line may name, as `TRANSCODE` holds them; each is also the name of its card table.
const ChoiceItems ledgerKinds{{"ACT", "Cari"},          {"BANK", "Banka"},
                              {"CASH", "Kasa"},         {"EXPREV", "Gelir / Gider"},
                              {"ACC", "Muhasebe Fişi"}, {"WORKER", "Personel İşl."}};
const QStringList ledgerCodes{"ACT", "BANK", "CASH", "EXPREV", "ACC", "WORKER"};
const QStringList movementTables{"ACTTRANS", "CASHTRANS", "EXPREVTRANS", "BANKTRANS", "WORKERTRANS"};

class TfrmGenelFis final : public DraftedSlip {
public:
    TfrmGenelFis() { ARoot = kind::GeneralSlip; }

    TRootRecord Root{.Root = kind::GeneralSlip};
    QString TransCode = "ACT"; ///< the ledger of the line posted last: that of the next new line
    QDateTime OldDate;

private:
    TupMemoryData& tmpBakiye = add<TupMemoryData>("tmpBakiye").with({{"REMAINDER", ftFloat}});
    TupLabel& lbHesapBakiye = add<TupLabel>("lbHesapBakiye");
    TupLabel& lbHesapTaraf = add<TupLabel>("lbHesapTaraf");
    bool following = false;
    int accountShown = -1;

    void define() override {
        Caption = "Genel Fiş İşlemleri";
        Root.Root = Tag > 0 ? Tag : kind::GeneralSlip;
        master({.table = "VE_PUBLICRECEIPT", .key = "RECEIPTID", .lines = "VE_PUBLICRECEIPTITEM"});
        list({Column{"RECEIPTID", "Fiş Ref."}.hidden(),
              {"RECEIPTNO", "Fiş No"},
              {"TRANSDATE", "Tarih"},
              {"DOCUMENTNO", "Evrak No"},
              {"DEBIT", "Borç Toplam", Footer::Sum},
              {"CREDIT", "Alacak Toplam", Footer::Sum},
              {"DESCRIPTION", "Açıklama"},
              {"ACCCHECK", "Muh. Kayıt"},
              Column{"ACCRECEIPTID", "Muh.Fiş Ref."}.hidden()});
        group(" Fiş Bilgileri ", DateEdit{"TRANSDATE", "Tarih"}.required().named("EDTTRANSDATE"),
              Edit{"RECEIPTNO", "Fiş No"}.named("EDTNO"), Edit{"DOCUMENTNO", "Evrak No"},
              Edit{"RECEIPTID", "Fiş Ref."}.readOnly(), Lookup{"EMPLOYEENAME", "Personel"},
              Edit{"DESCRIPTION", "Açıklama"}, Check{"ACCCHECK", "Muh. Kayıt"}.readOnly(),
              Edit{"ACCRECEIPTID", "Muh.Fiş Ref."}.readOnly());
        group(" Özel Kodlar ", Lookup{"GROUPCODE", "Grup Kodu"}, Lookup{"SPECCODE1", "Özel Kod 1"},
              Lookup{"SPECCODE2", "Özel Kod 2"});
        const auto sum = [](const char* field, const char* caption) {
            return Number{field, caption}.format(AmountFormat).readOnly().noTabStop().bold();
        };
        totals(Fields{Label{lbHesapBakiye}, Label{lbHesapTaraf},
                      Label{"Not : [Alt + K] Hesap Bakiyesi Kapatır"}.style(TextStyle::Muted)}
                   .width(60));
        totals(Fields{sum("DEBIT", "Borç Toplam"), sum("CREDIT", "Alacak Toplam"),
                      Number{"REMAINDER", "Bakiye"}.format(AmountFormat).readOnly().noTabStop().on(tmpBakiye),
                      Label{"Not : F9 Bakiye Kapatır"}.style(TextStyle::Muted)}
                   .width(34));
        tmpBakiye.Open();
        tmpBakiye.Append();
        defineLines();
        btnMuhKayitAt.OnClick += [this] { btnMuhKayitAtClick(); };
        btnMuhKayitSil.OnClick += [this] { btnMuhKayitSilClick(); };
        btnMuhFisBul.OnClick += [this] { btnMuhFisBulClick(); };
        get<MenuItem>("miBakiyeKapama").OnClick += [this] { miBakiyeKapamaClick(); };
        qryMaster["TRANSDATE"].OnChange += [this] { headerDateChanged(); };
    }

    void defineLines() {
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().hidden(),
               Column{"TRANSCODE", "İşlem"}.choice(ledgerKinds).width(13).fixed(),
               Column{"CARDID", "Kart Ref."}.readOnly().hidden(),
               Column{"CARDNO", "Kart No"}.width(14).fixed(),
               Column{"CARDNAME", "Kart Adı"}.width(24).fixed(),
               Column{"DEBIT", "Borç", Footer::Sum}.width(13),
               Column{"CREDIT", "Alacak", Footer::Sum}.width(13),
               Column{"DESCRIPTION", "Açıklama"}.width(22),
               Column{"DOCUMENTNO", "Evrak No"}.width(12),
               Column{"TRANSDATE", "Tarih"}.width(11),
               Column{"DUEDATE", "Vade"}.width(11),
               Column{"DUEDAY", "Vade Gün"}.width(8),
               Column{"CURRCODE", "Döviz"}.choice().width(7),
               Column{"CURRDATE", "Döviz Tarihi"}.hidden(),
               Column{"CURREXC", "Döviz Kur"}.format("#,##0.0000").width(10),
               Column{"CURRDEBIT", "Döviz Borç"}.width(12),
               Column{"CURRCREDIT", "Döviz Alacak"}.width(12),
               Column{"QUANTITY", "Miktar"}.hidden(),
               Column{"TRANSTYPE"}.hidden(),
               Column{"PROJECTNO", "Proje No"}.lookup().hidden(),
               Column{"PROJECTNAME", "Proje Adı"}.lookup().hidden(),
               Column{"BUDGETNO", "Bütçe No"}.lookup().hidden(),
               Column{"BUDGETNAME", "Bütçe Adı"}.lookup().hidden(),
               Column{"GROUPCODE", "Grup Kodu"}.lookup().hidden(),
               Column{"SPECCODE1", "Özel Kod 1"}.lookup().hidden(),
               Column{"SPECCODE2", "Özel Kod 2"}.lookup().hidden()});
        tmpDetail["TRANSCODE"].OnChange += [this] { lineKindChanged(); };
        for (const char* field : {"CARDID", "CARDNO", "CARDNAME"})
            tmpDetail[field].OnChange += [this](Field& changed) { cardEntered(changed); };
        for (const char* amount : {"DEBIT", "CREDIT", "CURREXC", "CURRDEBIT", "CURRCREDIT"})
            tmpDetail[amount].OnChange += [this](Field& changed) { amountChanged(changed); };
        tmpDetail["TRANSDATE"].OnChange += [this] {
            if (linesAreTyped())
                tmpDetail["CURRDATE"] = tmpDetail["TRANSDATE"];
        };
        tmpDetail["DUEDATE"].OnChange += [this] { dueChanged(true); };
        tmpDetail["DUEDAY"].OnChange += [this] { dueChanged(false); };
        tmpDetail.AfterScroll += [this] {
            tieCardLookup();
            HesapBakiyeYaz();
        };
        DBGDetailBand.OnFocusedColumnChanged += [this] { HesapBakiyeYaz(); };
    }

    bool linesAreTyped() const { return qryMaster.editing() && !OnLoadTmp && !InKayitYapistir; }

    // The header

    void qryMasterAfterInsert() override {
        DraftedSlip::qryMasterAfterInsert();
        OldDate = QDateTime(ServerDate(), QTime());
        UpdateBudgetList.clear();
        qryMaster["DEBIT"] = qryMaster["CREDIT"] = 0;
        qryMaster["ACCCHECK"] = false;
        showRemainder();
    }

    void qryMasterAfterEdit() override {
        DraftedSlip::qryMasterAfterEdit();
        OldDate = qryMaster["TRANSDATE"].AsDateTime();
        // The budgets that the stored lines count in, so that a line moved to another budget leaves the old one.
        UpdateBudgetList.clear();
        if (budgetUpdater)
            budgetUpdater->collectBudgets(Root.Root, UpdateBudgetList, qryMaster, &qryDetail);
    }

    void OnAfterScroll(DataSet& data) override {
        DraftedSlip::OnAfterScroll(data);
        if (&data == &qryMaster)
            showRemainder();
    }

    /// The lines that fell on the header's old date move with it.
    void headerDateChanged() {
        if (!qryMaster.editing() || OnLoadTmp)
            return;
        const QDateTime date = qryMaster["TRANSDATE"].AsDateTime();
        if (OldDate.isValid() && OldDate != date && !tmpDetail.IsEmpty()) {
            const KeepPosition position(tmpDetail);
            tmpDetail.forEach([&] {
                if (tmpDetail["TRANSDATE"].AsDateTime() == OldDate) {
                    tmpDetail.Edit();
                    tmpDetail["TRANSDATE"] = date;
                    tmpDetail.Post();
                }
            });
        }
        OldDate = date;
    }

    void HizliToplam() {
        if (qryMaster.editing() && !session().pastingFromExcel)
            HizliToplamDataSet(qryMaster, tmpDetail, "DEBIT;CREDIT", "DEBIT;CREDIT");
        showRemainder();
    }

    double remainder() const {
        return std::abs(MyRound(qryMaster["DEBIT"].AsFloat() - qryMaster["CREDIT"].AsFloat(), RoundToKurus));
    }

    void showRemainder() {
        if (!tmpBakiye.Active() || !qryMaster.Active())
            return;
        tmpBakiye.Edit();
        tmpBakiye["REMAINDER"] = remainder();
        tmpBakiye.Post();
    }

    // The lines

    void tmpDetailAfterInsert() override {
        DraftedSlip::tmpDetailAfterInsert();
        if (OnLoadTmp || !tmpDetail.editing())
            return;
        tmpDetail["TRANSDATE"] = qryMaster["TRANSDATE"];
        tmpDetail["DUEDATE"] = qryMaster["TRANSDATE"];
        tmpDetail["CURRDATE"] = qryMaster["TRANSDATE"];
        tmpDetail["DUEDAY"] = 0;
        for (const char* amount : {"DEBIT", "CREDIT", "CURRDEBIT", "CURRCREDIT"})
            tmpDetail[amount] = 0;
        tmpDetail["TRANSTYPE"] = movement::GeneralSlip;
        tmpDetail["TRANSCODE"] = TransCode;
        tieCardLookup();
    }

    void lineKindChanged() {
        if (!linesAreTyped())
            return;
        if (tmpDetail["TRANSCODE"].AsString() != TransCode)
            for (const char* field : {"CARDID", "CARDNO", "CARDNAME"})
                tmpDetail[field].Clear();
        tieCardLookup();
        accountShown = -1;
        HesapBakiyeYaz();
    }

    QString lineKind() const {
        const QString kind = tmpDetail["TRANSCODE"].AsString().trimmed();
        return ledgerCodes.contains(kind) ? kind : QString();
    }

    /// Reads the card of the line's ledger by the field that was typed, and writes its id, number and name back.
    void cardEntered(Field& changed) {
        const QString table = lineKind();
        if (following || InKayitYapistir || table.isEmpty() || !tmpDetail.editing())
            return;
        const Override nested(following, true);
        const QString part = changed.FieldName().mid(4); // ID, NO or NAME
        if (changed.IsNull() || changed.AsString().trimmed().isEmpty()) {
            for (const char* field : {"CARDID", "CARDNO", "CARDNAME"})
                if (&tmpDetail[field] != &changed)
                    tmpDetail[field].Clear();
            return;
        }
        const QString condition = table == "ACC" ? CompanyPeriodCond() : CompanyCond();
        const TupQuery card("SELECT " + table + "ID, " + table + "NO, " + table + "NAME, CURRCODE FROM " + table +
                                " WHERE" + condition + " AND " + table + part + " = :VALUE",
                            part == "ID" ? Value(changed.AsInteger()) : Value(changed.AsString().trimmed()));
        if (card.IsEmpty()) {
            for (const char* field : {"CARDID", "CARDNO", "CARDNAME"})
                if (&tmpDetail[field] != &changed)
                    tmpDetail[field].Clear();
            if (part != "ID")
                MsgUyar("Kart Bulunamadı.");
            return;
        }
        tmpDetail["CARDID"] = card[table + "ID"];
        tmpDetail["CARDNO"] = card[table + "NO"];
        tmpDetail["CARDNAME"] = card[table + "NAME"];
        if (!OnLoadTmp && !card["CURRCODE"].AsString().trimmed().isEmpty())
            tmpDetail["CURRCODE"] = card["CURRCODE"];
        if (table == "ACC")
            HesapBakiyeYaz();
    }

    /// The card cells look up the cards of the line's ledger.
    void tieCardLookup() {
        if (const QString table = lineKind(); !table.isEmpty())
            declareLookup(tmpDetail, "CARDID", {{"CARDNO", table + "NO"}, {"CARDNAME", table + "NAME"}}, table + "ID");
    }

    void amountChanged(Field& changed) {
        if (OnLoadTmp || following || !tmpDetail.editing())
            return;
        const Override nested(following, true);
        const QString name = changed.FieldName();
        const double rate = tmpDetail["CURREXC"].AsFloat();
        if (name == "DEBIT" && changed.AsFloat() > 0) {
            tmpDetail["CREDIT"] = 0;
            budgetChoice(true);
        }
        if (name == "CREDIT" && changed.AsFloat() > 0) {
            tmpDetail["DEBIT"] = 0;
            budgetChoice(false);
        }
        if (name == "CURREXC" || name == "DEBIT" || name == "CREDIT") {
            tmpDetail["CURRDEBIT"] = tmpDetail["CURRCREDIT"] = 0;
            if (rate > 0 && tmpDetail["DEBIT"].AsFloat() > 0)
                tmpDetail["CURRDEBIT"] = MyRound(tmpDetail["DEBIT"].AsFloat() / rate, RoundToKurus);
            else if (rate > 0 && tmpDetail["CREDIT"].AsFloat() > 0)
                tmpDetail["CURRCREDIT"] = MyRound(tmpDetail["CREDIT"].AsFloat() / rate, RoundToKurus);
        }
        if (name == "CURRDEBIT")
            tmpDetail["DEBIT"] = MyRound(tmpDetail["CURRDEBIT"].AsFloat() * rate, RoundToKurus);
        if (name == "CURRCREDIT")
            tmpDetail["CREDIT"] = MyRound(tmpDetail["CURRCREDIT"].AsFloat() * rate, RoundToKurus);
    }

    /// A debit line takes an income budget, a credit line an expense budget.
    void budgetChoice(bool debit) {
        for (const char* field : {"BUDGETNO", "BUDGETNAME"})
            if (Field* budget = tmpDetail.FindField(field))
                budget->Origin = debit ? "BUDGETTYPE IN (6402, 6404)" : "BUDGETTYPE IN (6401, 6403)";
    }

    void dueChanged(bool byDate) {
        if (!linesAreTyped() || following || tmpDetail["TRANSDATE"].IsNull())
            return;
        const Override nested(following, true);
        const QDate date = tmpDetail["TRANSDATE"].AsDateTime().date();
        if (byDate && !tmpDetail["DUEDATE"].IsNull())
            tmpDetail["DUEDAY"] = int(date.daysTo(tmpDetail["DUEDATE"].AsDateTime().date()));
        else if (!byDate)
            tmpDetail["DUEDATE"] = QDateTime(date.addDays(tmpDetail["DUEDAY"].AsInteger()), QTime());
    }

    void tmpDetailBeforePost() override {
        DraftedSlip::tmpDetailBeforePost();
        if (OnLoadTmp)
            return;
        if (tmpDetail["CARDID"].AsInteger() == 0) {
            tmpDetail.Cancel();
            throw Abort();
        }
        TransCode = tmpDetail["TRANSCODE"].AsString();
    }

    void tmpDetailAfterPost() override {
        DraftedSlip::tmpDetailAfterPost();
        if (!OnLoadTmp)
            HizliToplam();
    }

    void tmpDetailAfterDelete() override {
        DraftedSlip::tmpDetailAfterDelete();
        if (!OnLoadTmp)
            HizliToplam();
    }

    // F9 closes the voucher's balance on the current line.
    void FormKeyDown(KeyEvent& key) override {
        if (key.is("F9") && qryMaster.editing()) {
            commit();
            HizliToplam();
            const double rest = remainder();
            const bool toDebit = qryMaster["CREDIT"].AsFloat() >= qryMaster["DEBIT"].AsFloat();
            tmpDetail.Edit();
            if (rest > 0) {
                Field& side = tmpDetail[toDebit ? "DEBIT" : "CREDIT"];
                side = MyRound(side.AsFloat() + rest, RoundToKurus);
            }
            const double debit = tmpDetail["DEBIT"].AsFloat(), credit = tmpDetail["CREDIT"].AsFloat();
            if (debit > 0 && credit > 0) {
                const Override nested(following, true);
                tmpDetail[debit >= credit ? "DEBIT" : "CREDIT"] = MyRound(std::abs(debit - credit), RoundToKurus);
                tmpDetail[debit >= credit ? "CREDIT" : "DEBIT"] = 0;
            }
        }
        if (key.is("Alt+K") && qryMaster.editing() && lineKind() == "ACC" && tmpDetail["CARDID"].AsInteger() > 0) {
            key.swallow();
            closeAccountBalance();
            return;
        }
        DraftedSlip::FormKeyDown(key);
    }

    /// The line takes the stored balance of its account on the other side, so that the account closes.
    void closeAccountBalance() {
        commit();
        const TupQuery account("SELECT DEBIT, CREDIT FROM ACC WHERE" + CompanyPeriodCond() + " AND ACCID = :ACCID",
                               tmpDetail["CARDID"].AsInteger());
        const double balance = MyRound(account["DEBIT"].AsFloat() - account["CREDIT"].AsFloat(), RoundToKurus);
        tmpDetail.Edit();
        tmpDetail[balance > 0 ? "CREDIT" : "DEBIT"] = std::abs(balance);
        if (balance == 0)
            tmpDetail["CREDIT"] = 0;
    }

    // The account of a line on the ledger

    void HesapBakiyeYaz() {
        if (OnLoadTmp)
            return;
        const bool onAccount = lineKind() == "ACC";
        lbHesapBakiye.Visible = lbHesapTaraf.Visible = onAccount;
        const int account = onAccount ? tmpDetail["CARDID"].AsInteger() : 0;
        if (std::exchange(accountShown, account) == account)
            return;
        if (account == 0) {
            lbHesapBakiye.Caption = lbHesapTaraf.Caption = QString();
            return;
        }
        const TupQuery row("SELECT DEBIT, CREDIT, REMTOTAL, REMTYPE FROM ACC WHERE" + CompanyPeriodCond() +
                               " AND ACCID = :ACCID",
                           account);
        const double debit = row["DEBIT"].AsFloat(), credit = row["CREDIT"].AsFloat();
        const int side = row["REMTYPE"].AsInteger();
        lbHesapBakiye.Caption =
            QString("%1  :  %2    %3    %4")
                .arg(tmpDetail["CARDNO"].AsString(), formatNumber(debit, AmountFormat),
                     formatNumber(credit, AmountFormat), formatNumber(std::abs(debit - credit), AmountFormat));
        lbHesapTaraf.Caption = side == CreditBalance ? "A" : side == DebitBalance ? "B" : "";
    }

    // Saving

    /// Describes the stored voucher in `Root`, for its movements and its accounting voucher.
    void RootAta() {
        Root.RootId = qryMaster["RECEIPTID"].AsInteger();
        Root.RootNo = qryMaster["RECEIPTNO"].AsString().left(30);
        Root.TransDate = qryMaster["TRANSDATE"].AsDateTime();
        Root.TransType = Root.Root;
        Root.TableMaster = &qryMaster;
        Root.TableDetail = &qryDetail;
        Root.SystemCurrCode = session().SystemDoviz;
        Root.AUTOACC = isSwitchOn("YESNO_AUTOACC_" + QString::number(kind::GeneralSlip));
    }

    void prepareSave() override {
        commit();
        if (tmpDetail.editing() && tmpDetail["CARDID"].AsInteger() == 0)
            tmpDetail.Cancel();
        Kaydet(tmpDetail);
        if (qryMaster["DOCUMENTNO"].AsString().trimmed().isEmpty())
            qryMaster["DOCUMENTNO"] = qryMaster["RECEIPTNO"];
        HizliToplamDataSet(qryMaster, tmpDetail, "DEBIT;CREDIT", "DEBIT;CREDIT");
        showRemainder();
        const auto cut = [](double amount) { return std::trunc(amount * 100) / 100; };
        if (cut(qryMaster["DEBIT"].AsFloat()) != cut(qryMaster["CREDIT"].AsFloat()) &&
            !MsgSor("Fiş Bakiyesi Eşit Değil Eminmisiniz?"))
            throw Abort();
        DraftedSlip::prepareSave();
    }

    /// What goes wrong while the voucher is written is told, and the voucher stays in edit as it was typed.
    void aroundSave(const std::function<void()>& save) override {
        try {
            save();
        } catch (const Abort&) {
            throw;
        } catch (const Error& error) {
            MsgUyar("Kayıt Sırasında Hata Oluştu. Fişi Tekrar Düzelt/Kaydet yapınız.\r" + error.message(), mtError);
            throw Abort();
        }
    }

    int draftKind() const override { return Root.Root; }

    void afterSaveCommitted() override {
        DraftedSlip::afterSaveCommitted();
        RootAta();
        if (Root.AUTOACC && btnMuhKayitAt.Visible && !OnDelete)
            guarded([this] { btnMuhKayitAtClick(); });
        showRemainder();
    }

    // Editing and deleting

    bool isFreeOfClosings() {
        DetayKayitAc();
        return BakiyeKapamaKontrol(Root.Root);
    }

    void BTNDuzeltClick() override {
        if (isFreeOfClosings())
            DraftedSlip::BTNDuzeltClick();
    }

    void BTNSilClick() override {
        if (isFreeOfClosings())
            DraftedSlip::BTNSilClick();
    }

    void qryMasterBeforeDelete() override {
        RootAta();
        if (MuhasebeFisiVar(false))
            postingUndo->deleteVoucher(Root, Root.RootId, qryMaster);
        postingUndo->EntegreGeriAl(Root.Root, Root.RootId, movementTables);
        DraftedSlip::qryMasterBeforeDelete();
    }

    // The accounting voucher

    void btnMuhKayitAtClick() {
        writeVoucherByButton(
            *this, [this] { RootAta(); }, [this] { GenelFisMuhasebe(Root, TopluIslem); });
    }
    void btnMuhKayitSilClick() {
        takeVoucherBackByButton(*this, Root, [this] { RootAta(); });
    }
    void btnMuhFisBulClick() {
        showVoucherByButton(*this, Root, [this] { RootAta(); });
    }

    // Balance closing of a current account's line

    void MainPopupMenuOnPopup() override {
        DraftedSlip::MainPopupMenuOnPopup();
        MenuItem& closing = get<MenuItem>("miBakiyeKapama");
        closing.Visible = lineKind() == "ACT";
        closing.Enabled = !qryMaster.editing();
    }

    void miBakiyeKapamaClick() {
        requireBalanceClosingRight();
        BakiyeKapat(kind::GeneralSlip, 0, tmpDetail["CARDID"].AsInteger(), false);
    }
};

const RegisterForm<TfrmGenelFis> generalSlip{"TfrmGenelFis"};

} // namespace
} // namespace kavrel
