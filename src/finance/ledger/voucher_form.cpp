#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/ledger/account_rules.h"
#include "core/ledger/voucher_backup.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/special_codes.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/text/text.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/document_slip.h"
#include "finance/ledger/amount_column.h"
#include "finance/ledger/deleted_vouchers.h"
#include "finance/ledger/ledger_ports.h"
#include "finance/ledger/voucher_lines.h"
#include "forms/library/card_facts.h"
#include "platform/data/formats.h"
#include "posting/vouchers/voucher.h"
#include "posting/vouchers/voucher_checks.h"
#include "posting/vouchers/voucher_locks.h"

namespace kavrel {
namespace {

constexpr int RightDeletedVouchers = 100013;

ChoiceItems eLedgerKinds() {
    ChoiceItems kinds;
    for (const char* kind : {"Nakit", "Çek", "Senet", "Banka", "Fatura", "Navlun", "Makbuz", "Diğer", "Kredi Kartı"})
        kinds.push_back({QString(kind).left(10), kind}); // the column holds ten characters
    return kinds;
}

/// The accounting voucher. Its lines are typed here, or come from documents and can then only be undone there.
class TfrmMuhFis final : public TfrmFISCLASS {
    TupLabel& lbHesapBakiye = add<TupLabel>("lbHesapBakiye");
    int journalNumber = 0; ///< Only the journal's numbering changes it.
    int accountShown = 0;

    void define() override {
        master({.table = "VE_ACCRECEIPT",
                .key = "RECEIPTID",
                .lines = "VE_ACCRECEIPTITEM",
                .order = "TRANSDATE, TRANSTYPE"});
        qryMaster.calculated("REMAINDER", ftFloat);
        qryMaster.calculated("REMAINDERNAME", ftWideString, 8);
        TfrmFISCLASS::define();
        declareLookup(qryMaster, "TRANSTYPE", {}, "ACCRECEIPTTRANSTYPE");
        group(documentGroup, Choice{"TRANSTYPE", "Fiş Tipi"}.required());
        group("Özel Kodlar", Edit{"DOCUMENTNO", "Evrak No"});
        group(otherGroup, Number{"ACCBOOKNO", "Yev. No"}.format("0;0;").readOnly());
        list({Column{"TRANSTYPE"}.choice().hidden(false), amountColumn("DEBIT", "Borç", Footer::Sum).width(16),
              amountColumn("CREDIT", "Alacak", Footer::Sum).width(16), "ACCBOOKNO",
              Column{"ACCRECID", "Kayıt Ref."}.hidden()});
        defineLines();
        defineFoot();
        defineMenu();
        qryMaster["GROUPCODE"].OnChange += [this] { qryMasterGROUPCODEChange(); };
    }

    void defineLines() {
        lines({Column{"ACCNO", "Hesap Kodu"}.width(13), Column{"ACCNAME", "Hesap Adı"}.width(22),
               Column{"DESCRIPTION"}.width(24), amountColumn("DEBIT", "Borç").width(14),
               amountColumn("CREDIT", "Alacak").width(14),
               Column{"ACCCOSTCENTERNO", "Masraf Merkezi"}.hidden(false).width(13),
               Column{"CURRCODE", "Döviz"}.choice().width(6), Column{"CURREXC", "Döviz Kur"}.format("#,##0.0000"),
               amountColumn("CURRDEBIT", "Döviz Borç"), amountColumn("CURRCREDIT", "Döviz Alacak"),
               Column{"EDEFTEROT", "Belge Tipi"}.choice(eLedgerKinds()).hidden(!session().edefterSirketi),
               Column{"QENTRY", "Giren Miktar"}.hidden(), Column{"QEXIT", "Çıkan Miktar"}.hidden(),
               Column{"ACTNO", "Cari Kodu"}.lookup().hidden(), Column{"ACTNAME", "Cari Adı"}.lookup().hidden(),
               Column{"MAINCODE1", "Kebir Kodu"}.readOnly().hidden(),
               Column{"ROOTRECEIPTNO", "Kaynak Fiş No"}.readOnly().hidden()});
        DBGDetailBand.column("ACCCOSTCENTERNO").setIndex(DBGDetailBand.column("CURRCODE").Index() - 1);
        for (const char* amount : {"DEBIT", "CREDIT", "CURRDEBIT", "CURRCREDIT", "CURREXC"})
            tmpDetail[amount].OnValidate += [this](Field& changed) { tmpDetailDEBITValidate(changed); };
        tmpDetail.AfterScroll += [this] { HesapBakiyeYaz(); };
        DBGDetailBand.OnFocusedColumnChanged += [this] { HesapBakiyeYaz(); };
    }

    void defineFoot() {
        const auto total = [](const char* field, const char* caption) {
            return Number{field, caption}.format(AmountFormat).readOnly();
        };
        totals(Fields{Label{lbHesapBakiye}, Label{"Not : [Alt + K] Hesap Bakiyesi Kapatır"}.style(TextStyle::Muted),
                      Label{"Not : F9 Bakiye Kapatma"}.style(TextStyle::Muted)}
                   .width(70));
        totals(Fields{total("DEBIT", "Borç"), total("CREDIT", "Alacak"),
                      Inline{total("REMAINDER", "Bakiye"), Edit{"REMAINDERNAME"}.readOnly().width(7)}});
    }

    void defineMenu() {
        pmIslemler.item("miSilinenFisler", "Silinen Fişler", [this] { miSilinenFislerClick(); });
        pmIslemler
            .item("miYansitma", "Yansıtma Fiş Şablonu Seç",
                  [this] { reflectionTemplates->reflectInto(qryMaster, tmpDetail); })
            .Enabled = bool(reflectionTemplates);
        pmIslemler.item("miFistekiMiktarlariSifirla", "Fişteki Miktarları Sıfırla", [this] { zeroQuantities(); });
    }

    /// In an e-ledger company only an administrator types vouchers.
    static bool mayType() { return !session().edefterSirketi || session().AdminMode; }

    void FormShow() override {
        TfrmFISCLASS::FormShow();
        BTNYeni.Visible = mayType();
        collectingWarnings(CheckNullTransTypeTransDate);
    }

    void MainPopupMenuOnPopup() override {
        TfrmFISCLASS::MainPopupMenuOnPopup();
        if (!mayType())
            showMenuItem("miGridKayitKopyala", false);
        enableMenuItem("miSilinenFisler", currentView() == &DBGDetailBand && GetYetki(Tag, RightDeletedVouchers));
        enableMenuItem("miYansitma", qryMaster.editing() && reflectionTemplates);
        enableMenuItem("miFistekiMiktarlariSifirla", qryMaster.editing());
    }

    // The header

    bool isClosing() { return qryMaster["TRANSTYPE"].AsInteger() == ClosingVoucher; }
    double excessOf(const DataSet& header) {
        return SimpleRoundTo(header["DEBIT"].AsFloat() - header["CREDIT"].AsFloat());
    }

    void qryMasterCalcFields(DataSet& data) override {
        TfrmFISCLASS::qryMasterCalcFields(data);
        if (!data.has("REMAINDER") || !data.has("REMAINDERNAME") || !data.has("DEBIT") || !data.has("CREDIT"))
            return;
        const double excess = excessOf(data);
        data["REMAINDER"] = std::abs(excess);
        data["REMAINDERNAME"] = excess > 0 ? "Borç" : excess < 0 ? "Alacak" : "";
    }

    void qryMasterAfterInsert() override {
        TfrmFISCLASS::qryMasterAfterInsert();
        qryMaster["TRANSTYPE"] = OffsetVoucher;
        // The totals of no lines, until the first line sums them.
        qryMaster["DEBIT"] = qryMaster["CREDIT"] = 0;
        startEditing();
    }

    void qryMasterAfterEdit() override {
        TfrmFISCLASS::qryMasterAfterEdit();
        startEditing();
    }

    void startEditing() {
        journalNumber = qryMaster["ACCBOOKNO"].AsInteger();
        accountShown = 0;
        slot(Slot::Status).Enabled = qryMaster["ACCRECID"].AsInteger() != 1;
    }

    void qryMasterGROUPCODEChange() {
        const Field& code = qryMaster["GROUPCODE"];
        if (OnLoadTmp || InKayitYapistir || code.AsString().isEmpty())
            return;
        const SpecialCodeList codes = specialCodeListOf(code);
        qryMaster["DESCRIPTION"] = GetSpecCodeDescription(codes.root, codes.rootField, code.AsString());
    }

    // The lines

    bool isFromDocument() { return !OnLoadTmp && !InKayitYapistir && tmpDetail["ROOT"].AsInteger() > 0; }

    void tmpDetailAfterInsert() override {
        TfrmFISCLASS::tmpDetailAfterInsert();
        if (OnLoadTmp || !tmpDetail.editing())
            return;
        tmpDetail["EDEFTEROT"] = "Diğer";
        tmpDetail["CURRCODE"] = session().SystemDoviz;
        tmpDetail["CURREXC"] = 1;
    }

    void tmpDetailDEBITValidate(const Field& amount) {
        if (!isFromDocument() || tmpDetail.State() != dsEdit || amount.AsFloat() == amount.OldValue().toDouble())
            return;
        MsgUyar("Bu Satırın Kaynağı Burası Değil. Değiştiremezsiniz");
        throw Abort();
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        TfrmFISCLASS::TmpDetailSatirAlanDegisti(field);
        if (qryMaster.editing() && tmpDetail.editing() && !OnLoadTmp && !OnDisVeriAl)
            followTypedAmount(tmpDetail, field);
    }

    void tmpDetailBeforePost() override {
        TfrmFISCLASS::tmpDetailBeforePost();
        if (OnLoadTmp || !tmpDetail.editing())
            return;
        if (tmpDetail["ACCCOSTCENTERID"].AsInteger() == 0 && AccCostCenterReq(tmpDetail["ACCID"].AsInteger())) {
            MsgUyar(CostCentreIsRequired);
            tmpDetail.Cancel();
            throw Abort();
        }
        tmpDetail["MAINCODE1"] = tmpDetail["ACCNO"].AsString().left(3);
        // The copy of a document's line is a typed one.
        if (tmpDetail.State() == dsInsert)
            for (const char* source : {"ROOT", "ROOTID", "ROOTRECEIPTNO", "ROOTRECEIPTITEMNO"})
                tmpDetail[source].Clear();
    }

    void tmpDetailBeforeDelete() override {
        if (isFromDocument())
            MessageAbort("Bu Satırın Kaynağı Burası Değil Silemezsiniz?");
        TfrmFISCLASS::tmpDetailBeforeDelete();
    }

    void TmpDetailSatirTopla() override { HizliToplam("DEBIT;CREDIT", "DEBIT;CREDIT"); }

    /// The debit and credit of the current line's account, without what this voucher has yet to save.
    std::pair<double, double> storedTotalsOfAccount() {
        const TupQuery account("SELECT DEBIT, CREDIT FROM ACC WHERE" + CompanyPeriodCond() + " AND ACCID = :ACCID",
                               tmpDetail["ACCID"].AsInteger());
        return {account["DEBIT"].AsFloat(), account["CREDIT"].AsFloat()};
    }

    void HesapBakiyeYaz() {
        const int account = tmpDetail["ACCID"].AsInteger();
        if (OnLoadTmp || tmpDetail.ControlsDisabled() || std::exchange(accountShown, account) == account)
            return;
        const auto [debit, credit] = storedTotalsOfAccount();
        lbHesapBakiye.Caption =
            account == 0
                ? QString()
                : QString("%1  :  Borç %2    Alacak %3    Bakiye %4 %5")
                      .arg(tmpDetail["ACCNO"].AsString(), formatNumber(debit, AmountFormat),
                           formatNumber(credit, AmountFormat), formatNumber(std::abs(debit - credit), AmountFormat),
                           debit > credit   ? "B"
                           : credit > debit ? "A"
                                            : "");
    }

    void FormKeyDown(KeyEvent& key) override {
        const bool closesVoucher = key.is("F9");
        if (!qryMaster.editing() || (!closesVoucher && !key.is("Alt+K")))
            return TfrmFISCLASS::FormKeyDown(key);
        key.swallow();
        commit();
        tmpDetail.Edit();
        if (closesVoucher) {
            closeDifference(tmpDetail, tmpDetail.sum("DEBIT") - tmpDetail.sum("CREDIT"));
        } else {
            const auto [debit, credit] = storedTotalsOfAccount();
            closeAccountBalance(tmpDetail, debit - credit);
        }
    }

    void zeroQuantities() {
        if (!MsgSor(" Eminmisiniz?"))
            return;
        const BusyCursor busy;
        const Override totalsStay(OnBaslikHesapla, true);
        tmpDetail.forEach([this] {
            tmpDetail.Edit();
            tmpDetail["QENTRY"] = tmpDetail["QEXIT"] = 0;
            tmpDetail.Post();
        });
    }

    void miSilinenFislerClick() {
        if (!qryMaster.editing())
            return showDeletedVouchers({});
        if (hasLineWith(tmpDetail, "ROOT"))
            MessageAbort("Bu Satırın Kaynağı Burası Değil Silemezsiniz?");
        showDeletedVouchers([this](DataSet& header, DataSet& lines) {
            const Override loading(OnLoadTmp, true);
            qryMaster.copyRecordFrom(header, {"RECEIPTID", "EDITDATE"});
            qryMaster["STATUS"] = StatusOpen;
            tmpDetail.Cancel();
            tmpDetail.LoadFromDataSet(lines);
            DetailItemNo = DetailMaxNoFromGrid(tmpDetail, "ITEMNO") - 1;
        });
    }

    // Saving, changing and deleting

    static bool hasLineWith(const DataSet& lines, const char* column) {
        for (int row = 0; row < lines.rowCount(); ++row)
            if (lines.valueAt(row, lines[column]).toInt() > 0)
                return true;
        return false;
    }

    bool hasLineWithoutAmount() {
        for (int row = 0; row < tmpDetail.rowCount(); ++row)
            if (tmpDetail.valueAt(row, tmpDetail["DEBIT"]).toDouble() == 0 &&
                tmpDetail.valueAt(row, tmpDetail["CREDIT"]).toDouble() == 0)
                return true;
        return false;
    }

    bool EDefterKontrol() {
        const bool locked = TableHasRecord(
            "ACCRECEIPT", CompanyPeriodCond() + " AND RECEIPTID = :ID AND EDEFTERLOCKED = 1", {documentId()});
        if (locked)
            MsgUyar("Bu kayıt için E-Defter oluşturulmuş. İşlem Yapamazsınız!");
        return !locked;
    }

    bool dateIsOpen() { return MuhFisindeIslemYap(qryMaster["TRANSDATE"].AsDateTime(), isClosing()); }

    bool earlierMonthIsAllowed() {
        const QString rule = GetSysParam("STOKMIKTARKONTROL_OAK"),
                      text = "Önceki Döneme İşlem Yapamazsınız. Eminmisiniz?";
        if (qryMaster["TRANSDATE"].AsDate().month() >= ServerDate().month())
            return true;
        if (rule == "921")
            MsgUyar(text);
        return rule == "920" ? MsgSor(text) : rule != "921";
    }

    /// Tells the user all that is wrong.
    bool maySave() {
        bool sound = true;
        const auto refuseIf = [&](bool fault, const char* warning) {
            if (fault)
                MsgUyar(warning);
            sound = sound && !fault;
        };
        TmpDetailSatirTopla();
        refuseIf(excessOf(qryMaster) != 0, "Fiş Bakiyesi Eşit Değil.");
        sound = earlierMonthIsAllowed() && sound;
        refuseIf(tmpDetail.IsEmpty(), "Boş Fiş Kaydedemezsiniz!");
        refuseIf(hasLineWithoutAmount(), "Fişte Borç ve Alacağı 0 satır var!");
        sound = EDefterKontrol() && dateIsOpen() && sound;
        refuseIf(isClosing() && hasLineWith(tmpDetail, "ROOTID"),
                 "Fişte Kaynağı Muhasebe Olmayan Kayıtlar var!\n    Fiş Türü Kapanış Olamaz!          ");
        return sound;
    }

    void prepareSave() override {
        commit();
        if (tmpDetail.State() == dsInsert && tmpDetail["ACCID"].AsInteger() == 0)
            tmpDetail.Cancel();
        tmpDetail.CheckBrowseMode();
        if (!maySave())
            throw Abort();
        TfrmFISCLASS::prepareSave();
    }

    void aroundSave(const std::function<void()>& save) override {
        try {
            TfrmFISCLASS::aroundSave(save);
        } catch (const Error& error) {
            MsgUyar(" Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
            throw ReportedFailure(error);
        }
    }

    void afterSave() override {
        TfrmFISCLASS::afterSave();
        accountShown = 0;
    }

    /// The voucher moves nothing but its own lines, keeps its journal number, and is numbered by its kind's rule
    /// (`voucherNumber`).
    DocumentDraft draft() override {
        DocumentDraft document = TfrmFISCLASS::draft();
        document.header["ACCBOOKNO"] = journalNumber;
        if (document.id == 0)
            document.header["EDEFTERLOCKED"] = false; // a copy would bring it along
        return document;
    }

    void BTNDuzeltClick() override {
        DetayKayitAc();
        if (qryMaster.editing() || qryMaster.IsEmpty() || (EDefterKontrol() && dateIsOpen()))
            TfrmFISCLASS::BTNDuzeltClick();
    }

    bool mayDelete() override {
        if ((!isClosing() && !EDefterKontrol()) || !dateIsOpen())
            return false;
        if (!TableHasRecord("ACCRECEIPTITEM", CompanyPeriodCond() + " AND RECEIPTID = :ID AND ROOT > 0",
                            {documentId()}))
            return true;
        MsgUyar("Muhasebe Fişinde Kaynağı Muhasebe Olmayan Kayıtlar var. Kayıtları Kaynaklarından Muhasebelerini Geri "
                "Alınız.");
        return false;
    }
};

const RegisterForm<TfrmMuhFis> voucherForm{"TfrmMuhFis"};

} // namespace
} // namespace kavrel
