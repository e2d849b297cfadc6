#include "posting/vouchers/voucher_window.h"

#include "core/components/db_routines.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/numbers/rounding.h"
#include "core/screens/dispatcher.h"
#include "core/screens/shortcuts.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/base/data_form.h"
#include "forms/base/form_ports.h"
#include "forms/library/card_facts.h"
#include "platform/data/memory_data.h"
#include "platform/ui/forms/kept_forms.h"
#include "platform/ui/forms/painting_behind.h"
#include "posting/vouchers/voucher_builder.h"
#include "posting/vouchers/voucher_checks.h"
#include "posting/vouchers/voucher_store.h"

#include <map>
#include <optional>
#include <set>

namespace kavrel {
namespace {

constexpr int FormCode = 900016;
const QString Money = "#,##0.00";

/// A voucher before it is saved, for the user to check and correct.
class TfrmMuhFisTmp final : public TfrmupDBForm {
public:
    bool review(VoucherBuilder& reviewed) {
        voucher = &reviewed;
        session().topluMesajGosterilsin = false;
        load();
        return ShowModal() == mrOk;
    }

private:
    // clang-format off
    TupMemoryData& tmpMaster = add<TupMemoryData>("tmpMaster").with({
        {"RECEIPTID", ftInteger}, {"RECEIPTNO", ftWideString, 20}, {"TRANSDATE", ftDateTime}, {"TRANSTYPE", ftSmallint},
        {"DESCRIPTION", ftWideString, 50}, {"GROUPCODE", ftWideString, 20}, {"SPECCODE1", ftWideString, 20},
        {"SPECCODE2", ftWideString, 20}, {"EMPLOYEEID", ftInteger}, {"EMPLOYEENAME", ftWideString, 100},
        {"PROJECTID", ftInteger}, {"DOCUMENTNO", ftWideString, 20}, {"STATUS", ftSmallint}, {"CASHID", ftInteger},
        {"NEWFIS", ftBoolean}, {"DEBIT", ftFloat}, {"CREDIT", ftFloat}, {"REMAINDER", ftFloat},
        {"REMAINDERNAME", ftWideString, 8}});
    TupMemoryData& tmpDetail = add<TupMemoryData>("tmpDetail").with({
        {"ITEMNO", ftSmallint}, {"ACCID", ftInteger}, {"ACCNO", ftWideString, 50}, {"ACCNAME", ftWideString, 100},
        {"DESCRIPTION", ftWideString, 50}, {"GROUPCODE", ftWideString, 20}, {"SPECCODE1", ftWideString, 20},
        {"SPECCODE2", ftWideString, 20}, {"ACCCODE1", ftWideString, 50}, {"PROJECTID", ftInteger},
        {"DEBIT", ftFloat}, {"CREDIT", ftFloat}, {"CURRDEBIT", ftFloat}, {"CURRCREDIT", ftFloat},
        {"CURRCODE", ftWideString, 5}, {"CURRDATE", ftDateTime}, {"CURREXC", ftFloat}, {"QENTRY", ftFloat},
        {"QEXIT", ftFloat}, {"ROOTRECEIPTITEMNO", ftInteger}, {"COSTCENTREID", ftInteger},
        {"ACCCOSTCENTERID", ftInteger}, {"ACCCOSTCENTERNO", ftWideString, 30}, {"ACCCOSTCENTERNAME", ftWideString, 100},
        {"ACTID", ftInteger}, {"ACTNO", ftWideString, 50}, {"ACTNAME", ftWideString, 100},
        {"EDEFTEROT", ftWideString, 12}, {"FISREF", ftInteger}});
    // clang-format on

    VoucherBuilder* voucher = nullptr;
    bool quietSinceReuse = false;
    const bool eLedger = session().edefterSirketi;
    const bool usesAccountCurrency = isSwitchOn("YESNO_MUHFISHESAPDOVIZKULLAN");

    void define() override {
        Caption = "Geçici Muhasebe Fişi";
        MasterTblName = "VE_ACCRECEIPT";
        RoutesCommandKeys = true;
        WindowSize = {1260, 640};
        layout({
            Toolbar{Button{"BTNKaydet", "Kaydet", [this] { btnKaydetClick(); }}.icon("save"),
                    Button{"BTNYaz", "Kaydet Yazdır", [this] { BTNYazClick(); }}.icon("print").tag(RightPrint),
                    closeButton(Button{"BTNKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Columns{
                Fields{Edit{"RECEIPTNO", "No"}.named("EDTNO").disabled(eLedger).placeholder("Kayıtta verilir"),
                       DateEdit{"TRANSDATE", "Tarih"}, Choice{"TRANSTYPE", "Tip"},
                       Check{"NEWFIS", "Yeni Muhasebe Fişi"}.named("cbYeniFis").disabled(eLedger)},
                Fields{Edit{"DESCRIPTION", "Açıklama"}, Edit{"DOCUMENTNO", "Karşı Evrak No"},
                       Lookup{"EMPLOYEENAME", "Personel"}, Choice{"STATUS", "Durum"}},
                Fields{Choice{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"},
                       Edit{"SPECCODE2", "Özel Kod 2"}},
            }
                .on(tmpMaster),
            rowGrid(),
            Inline{Number{"DEBIT", "Borç"}.format(Money).readOnly(),
                   Number{"CREDIT", "Alacak"}.format(Money).readOnly(),
                   Number{"REMAINDER", "Bakiye"}.format(Money).readOnly(), Edit{"REMAINDERNAME"}.readOnly().width(8)}
                .on(tmpMaster),
        });
        declareLookup(tmpMaster, "TRANSTYPE", {}, "ACCRECEIPTTRANSTYPE");
        if (usesAccountCurrency)
            declareLookup(tmpDetail, "ACCID", {"ACCNO", "ACCNAME", "CURRCODE"});
        defineRules();
    }

    Grid rowGrid() {
        Column group = Column{"FISREF", "EDefter Fiş Id"}.hidden();
        return Grid{tmpDetail,
                    {Column{"ITEMNO", "Sıra No"}.readOnly().width(6), Column{"ACCNO", "Hesap Kodu"}.lookup().width(12),
                     Column{"ACCNAME", "Hesap Adı"}.lookup().width(20), Column{"DESCRIPTION", "Açıklama"}.width(28),
                     Column{"DEBIT", "Borç", Footer::Sum}.format(Money).width(14).sorted(SortOrder::Descending),
                     Column{"CREDIT", "Alacak", Footer::Sum}.format(Money).width(14),
                     Column{"ACCCOSTCENTERNO", "Masraf Merkezi"}.lookup().width(13),
                     Column{"CURRCODE", "Döviz"}.choice().width(6), Column{"CURREXC", "Döviz Kur"}.format("#,##0.0000"),
                     Column{"CURRDEBIT", "Döviz Borç"}.format(Money),
                     Column{"CURRCREDIT", "Döviz Alacak"}.format(Money),
                     Column{"EDEFTEROT", "Belge Tipi"}.hidden(!eLedger), Column{"ACTNO", "Cari Kodu"}.lookup().hidden(),
                     Column{"ACTNAME", "Cari Adı"}.lookup().hidden(), Column{"QENTRY", "Giren Miktar"}.hidden(),
                     Column{"QEXIT", "Çıkan Miktar"}.hidden(), Column{"SPECCODE1", "Özel Kod 1"}.hidden(),
                     Column{"SPECCODE2", "Özel Kod 2"}.hidden(), eLedger ? group.grouped() : group}}
            .named("DBGDetail")
            .view("DBGDetailTV")
            .withView([this](GridView& view) { view.GroupByBox = view.GroupFooters = eLedger; });
    }

    void defineRules() {
        tmpMaster["GROUPCODE"].OnChange += [this] { describeByGroupCode(); };
        tmpDetail.AfterInsert += [this] { startRow(); };
        tmpDetail.OnFieldChange += [this](Field& changed) { TutarHesapla(changed); };
        tmpDetail.BeforePost += [this] { checkRow(); };
        tmpDetail.AfterPost += [this] { BaslikTopla(); };
        tmpDetail.AfterDelete += [this] { BaslikTopla(); };
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        TablesAutoEdit(true);
        if (eLedger)
            WindowState = wsMaximized;
    }

    void FormReuse() override {
        // Putting the window back cancels and empties what it showed of the voucher before. Its controls hear of
        // that only with the next voucher, once loaded, so that each edit shows a new value once and an equal one
        // not at all, and no row is laid out in between.
        if (!std::exchange(quietSinceReuse, true)) {
            tmpMaster.DisableControls();
            tmpDetail.DisableControls();
        }
        TfrmupDBForm::FormReuse();
        const Override emptying(OnLoadTmp, true);
        tmpDetail.EmptyTable();
        tmpMaster.EmptyTable();
        voucher = nullptr;
    }

    void FormKeyDown(KeyEvent& key) override {
        TfrmupDBForm::FormKeyDown(key);
        auto* button = find<TupFlatButton>("BTN" + commandOfKey(key));
        if (key.is("Esc") && !controlWantsEscape())
            button = &get<TupFlatButton>("BTNKapat");
        if (button) {
            key.swallow();
            MyButtonClick(button);
        }
    }

    // Between the builder and the datasets

    void load() {
        const Quiet quietHeader(tmpMaster), quietRows(tmpDetail);
        if (std::exchange(quietSinceReuse, false)) {
            tmpDetail.EnableControls();
            tmpMaster.EnableControls();
        }
        const Override loading(OnLoadTmp, true);
        tmpMaster.append(voucher->header.columns());
        tmpMaster.Edit();
        tmpMaster["NEWFIS"] = voucher->NewSlip;
        tmpMaster["DESCRIPTION"].Required = eLedger && needsVoucherDescription(voucher->Root.Root);

        // The rows' accounts and the numbers and names of their cards do not depend on each other: one exchange.
        std::vector<sql::Connection::Batch> questions{accountsQuestion(*voucher)};
        std::set<std::pair<QString, int>> cards;
        for (const VoucherRow& row : voucher->rows)
            for (const auto& card : {std::pair<QString, int>("ACCCOSTCENTER", row.ACCCOSTCENTERID), {"ACT", row.ACTID}})
                if (card.second > 0 && cards.insert(card).second)
                    questions.push_back(cardQuestion(card.first, card.second));
        if (questions.size() > 1)
            db().readAhead(questions);
        voucher->accountsSeen = accountsOn(*voucher);
        const VoucherAccounts& accounts = voucher->accountsSeen;
        std::map<std::pair<QString, int>, Values> found;
        for (const VoucherRow& row : voucher->rows) {
            auto values = row.columns();
            if (const auto account = accounts.find(row.ACCID); account != accounts.end())
                values.insert(values.end(), {{"ACCNO", account->second.number}, {"ACCNAME", account->second.name}});
            addCardOf(values, "ACCCOSTCENTER", row.ACCCOSTCENTERID, found);
            addCardOf(values, "ACT", row.ACTID, found);
            tmpDetail.append(values);
        }
        tmpDetail.First();
        showTotals();
    }

    static sql::Connection::Batch cardQuestion(const QString& card, int id) {
        return {QString("SELECT TOP 1 %1NO, %1NAME FROM %1 WHERE COMPANYID = :P0 AND %1ID = :P1").arg(card),
                {session().CompanyId, id}};
    }

    /// The card's number and name, read once for all rows.
    static void addCardOf(std::vector<std::pair<QString, Value>>& values, const QString& card, int id,
                          std::map<std::pair<QString, int>, Values>& found) {
        if (id <= 0)
            return;
        auto [known, isNew] = found.try_emplace({card, id});
        if (isNew) {
            const auto [text, parameters] = cardQuestion(card, id);
            const sql::Outcome outcome = db().run(text, parameters);
            const bool none = outcome.results.empty() || outcome.results.front().rows.empty();
            known->second = none ? Values(2) : outcome.results.front().rows.front();
        }
        values.insert(values.end(),
                      {{card + "NO", known->second.at(0).toString()}, {card + "NAME", known->second.at(1).toString()}});
    }

    void store() {
        voucher->header.readFrom(tmpMaster);
        voucher->NewSlip = eLedger || tmpMaster["NEWFIS"].AsBoolean();
        voucher->rows.clear();
        tmpDetail.forEach([this] { voucher->rows.emplace_back().readFrom(tmpDetail); });
        std::ranges::stable_sort(voucher->rows, {}, &VoucherRow::ITEMNO);
    }

    // Editing

    void describeByGroupCode() {
        const QString code = tmpMaster["GROUPCODE"].AsString();
        if (OnLoadTmp || code.isEmpty())
            return;
        for (const ChoiceItem& item : get<CustomEdit>("edtGROUPCODE").Properties.Items())
            if (item.value.toString() == code)
                tmpMaster["DESCRIPTION"] = item.description.mid(code.size() + 1).left(tmpMaster["DESCRIPTION"].Size);
    }

    void startRow() {
        if (OnLoadTmp)
            return;
        int last = 0;
        for (int row = 0; row < tmpDetail.rowCount(); ++row)
            last = std::max(last, tmpDetail.valueAt(row, tmpDetail["ITEMNO"]).toInt());
        tmpDetail["ITEMNO"] = last + 1;
        tmpDetail["ROOTRECEIPTITEMNO"] = 1;
        tmpDetail["EDEFTEROT"] = eLedgerKindOf(voucher->Root.Root);
        tmpDetail["FISREF"] = voucher->FisRefId;
        tmpDetail["CURRDATE"] = tmpMaster["TRANSDATE"];
        tmpDetail.markUnchanged();
    }

    /// A foreign amount gives the local one; where the accounts keep their own currency, it gives the rate instead.
    void TutarHesapla(const Field& changed) {
        if (OnLoadTmp || !CanChange)
            return;
        const Override calculating(CanChange, false);
        const QString& name = changed.FieldName();
        for (const QString side : {"DEBIT", "CREDIT"}) {
            Field &local = tmpDetail[side], &foreign = tmpDetail["CURR" + side], &rate = tmpDetail["CURREXC"];
            if (name == side || (name == "CURREXC" && usesAccountCurrency))
                foreign = rate.AsFloat() > 0 ? local.AsFloat() / rate.AsFloat() : 0;
            else if (&changed == &foreign && usesAccountCurrency && foreign.AsFloat() > 0 && local.AsFloat() > 0)
                rate = local.AsFloat() / foreign.AsFloat();
            else if (&changed == &foreign)
                local = foreign.AsFloat() * rate.AsFloat();
        }
    }

    void checkRow() {
        if (OnLoadTmp)
            return;
        if (voucher->Root.Root > 0 && tmpDetail["ACCCOSTCENTERID"].AsInteger() == 0 &&
            AccCostCenterReq(tmpDetail["ACCID"].AsInteger())) {
            MsgUyar(CostCentreIsRequired);
            tmpDetail.Cancel();
            throw Abort();
        }
        const Override rounding(CanChange, false);
        const double rate = tmpDetail["CURREXC"].AsFloat();
        for (const QString side : {"DEBIT", "CREDIT"}) {
            if (tmpDetail["CURR" + side].AsFloat() == 0 && rate > 0)
                tmpDetail["CURR" + side] = tmpDetail[side].AsFloat() / rate;
            tmpDetail[side] = MyRound(tmpDetail[side].AsFloat(), RoundToKurus);
        }
    }

    void BaslikTopla() {
        if (!OnLoadTmp)
            showTotals();
    }

    void showTotals() {
        const double debit = SimpleRoundTo(tmpDetail.sum("DEBIT")), credit = SimpleRoundTo(tmpDetail.sum("CREDIT"));
        tmpMaster.Edit();
        tmpMaster["DEBIT"] = debit;
        tmpMaster["CREDIT"] = credit;
        tmpMaster["REMAINDER"] = SimpleRoundTo(std::abs(debit - credit));
        tmpMaster["REMAINDERNAME"] = debit > credit ? "Borç" : credit > debit ? "Alacak" : "";
    }

    // Saving

    /// `closing`: the window goes once the voucher is saved, with nothing to do after that.
    bool btnKaydetClick(bool closing = true) {
        if (OnKaydet)
            return false;
        const Override saving(OnKaydet, true);
        tmpDetail.CheckBrowseMode();
        tmpMaster.UpdateRecord();
        if (eLedger && !BosKontrol(tmpMaster))
            return false;
        store();
        // What this window hides of the document behind it, and what the document's save changed there, is painted
        // while the server makes the voucher durable, rather than once this window goes.
        const WhileVoucherCommits painting([this](int) { paintBehindNow(*widget()); });
        // Then the window leaves the screen, as it would once the voucher is durable: a commit that fails brings it
        // back, as it was, before its failure is told.
        std::optional<WhileVoucherCommits> leaving;
        if (closing)
            leaving.emplace([this](int) { widget()->hide(); }, [this] { showAgain(); });
        const bool saved = voucher->save();
        HideBusyStatus();
        if (saved || voucher->reversesBalance)
            ModalResult = saved ? mrOk : mrCancel;
        return saved;
    }

    /// Where its leaving was put back: the window keeps its place, its size and the control that had the focus.
    void showAgain() {
        QWidget& window = *widget();
        window.show();
        window.raise();
        window.activateWindow();
    }

    void BTNYazClick() {
        // The window stays in sight until the voucher is printed.
        if (!btnKaydetClick(false))
            return;
        requireRight(Tag, RightPrint);
        TupQuery qryMasterPrint("SELECT * FROM ACCRECEIPT WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                                voucher->savedId);
        const QString formula = QString("{ACCRECEIPT.COMPANYID} =%1 AND {ACCRECEIPT.RECEIPTID} =%2")
                                    .arg(session().CompanyId)
                                    .arg(voucher->savedId);
        recordPrinter->printAtOnce({.formCode = kind::Voucher,
                                    .MasterTblName = GetTableShortName("ACCRECEIPT"),
                                    .DetailTblName = GetTableShortName("ACCRECEIPTITEM"),
                                    .MasterAutoIncName = "RECEIPTID",
                                    .MasterDataSet = &qryMasterPrint,
                                    .Formula = formula,
                                    .EkranTipi = "F"},
                                   {}, false);
    }
};

/// Everything that making the window read: a window kept from a save before serves while all of it stays.
QString madeFrom() {
    // The choices, the translated captions, the saved layout of the rows and their colour rules.
    static const QStringList tables{"GLBCURR",      "GLBSPECDEF",   "UPSYSSPECTYPE",
                                    "LANGUAGEFILE", "FIELDDISPLAY", "GLBSCRCONDITION"};
    const quint64 mark = db().rowsChangeMark(tables);
    if (mark == 0)
        return {};
    const TfrmFinansLib& state = session();
    return QStringList{QString::number(mark),
                       QString::number(state.UserId),
                       QString::number(state.CompanyId),
                       QString::number(state.CPeriodId),
                       QString::number(state.LangId),
                       QString::number(state.AdminMode),
                       QString::number(state.edefterSirketi),
                       state.FormAcilisTipi,
                       QString::number(isSwitchOn("YESNO_MUHFISHESAPDOVIZKULLAN"))}
        .join('|');
}

} // namespace

bool reviewVoucher(VoucherBuilder& voucher) {
    const auto make = [] {
        const Override opening(dispatcher().OnExecuteFormTag, FormCode);
        return makeForm<TfrmMuhFisTmp>();
    };
    const QString made = madeFrom();
    const auto window = made.isEmpty() ? make() : keptForm<TfrmMuhFisTmp>(made, make);
    return window->review(voucher);
}

bool addRowsToVoucher(DataSet& voucherHeader) {
    VoucherBuilder voucher({.TableMaster = &voucherHeader}, false);
    voucher.header.readFrom(voucherHeader);
    voucher.NewSlip = session().edefterSirketi;
    return voucher.finish();
}

} // namespace kavrel
