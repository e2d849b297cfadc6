// Expense and revenue receipts with quantities: each line an income or expense card with quantity, price, VAT and
// discounts, on account, in cash or through a bank, spread over the goods of earlier invoices where it belongs to them.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/session/system_parameters.h"
#include "documents/invoices/invoice_pickers.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/plans/payment_plan.h"
#include "documents/receipts/expense_spreading.h"
#include "documents/receipts/itemised_receipts.h"
#include "documents/saving/document_draft.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int GuaranteeLetterPicker = 61615;

bool among(int kind, std::initializer_list<int> kinds) { return std::ranges::find(kinds, kind) != kinds.end(); }

class TfrmExprevReceiptMiktar final : public TfrmFISPARAMIKTARCLASS {
    TupMemoryData& tmpDCPlan = withRole(DataRole::PaymentPlan, detail("DCPlan", R"(
        SELECT * FROM DCPLAN
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ROOT = :TRANSTYPE AND ROOTID = :RECEIPTID
        ORDER BY TRANSDATE)"));
    TupQuery& qryDCPlan = stored(tmpDCPlan);

    int kind() const { return Root.Root; }
    bool earns() const { return among(kind(), {613, 709, 802, 806}); }
    bool byBank() const { return among(kind(), {611, 613}); }
    bool inCash() const { return among(kind(), {705, 709}); }
    bool onAccount() const { return among(kind(), {802, 803, 804, 806}); }

    void define() override {
        // The lines name no stock; the item document's rules look for one and find none.
        qryDetail.declare("STOCKID", ftInteger);
        TfrmFISPARAMIKTARCLASS::define();
        page(headerPage, Group{"Sözleşme", DateEdit{"CONTSTARTDATE", "Sözleşme Baş. Tarihi"},
                               DateEdit{"CONTFINISHDATE", "Sözleşme Bitiş Tarihi"}, Lookup{"COUNTRY", "Ülke"}});
        if (onAccount())
            page("Ödeme Planı",
                 Grid{tmpDCPlan,
                      {Column{"TRANSDATE", "Tarih"}, Column{"DESCRIPTION", "Açıklama"}.width(30),
                       Column{"CURRCODE", "Döviz"}, Column{"CURRTOTAL", "Döviz Tutar", Footer::Sum},
                       Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00"),
                       Column{"PAYMENTTOTAL", "Ödenen Tutar"}.readOnly(), Column{"STATUS", "Kapalı"}.readOnly()}}
                     .named("grdDCPlan"));
        qryDCPlan.BeforePost += [this] { PrepareDCPlanRecord(qryDCPlan, qryMaster, kind()); };
        miIslemler.item("miTeminatMektuplari", "Teminat Mektupları", [this] { miTeminatMektuplariClick(); });
        miIslemler.item("miFaturaSec", "Satınalma Faturası Seç", [this] { miFaturaSecClick(kind::PurchaseInvoice); })
            .tag(kind::PurchaseInvoice);
        miIslemler.item("miSatisFaturasiSec", "Satış Faturası Seç", [this] { miFaturaSecClick(kind::SalesInvoice); })
            .tag(kind::SalesInvoice);
    }

    void FormShow() override {
        TfrmFISPARAMIKTARCLASS::FormShow();
        PaymentTypeAyarla();
    }

    /// Only income cards on a revenue receipt, only expense cards on an expense one; both kinds of card on either.
    void IslemKartiniDuzenle() override {
        TfrmFISPARAMIKTARCLASS::IslemKartiniDuzenle();
        declareLookup(tmpDetail, lineCard().FieldName(),
                      {{lineCardNo().FieldName(), "EXPREVNO"}, {lineCardName().FieldName(), "EXPREVNAME"}},
                      earns() ? "EXPREVIDS" : "EXPREVIDB");
    }

    /// The cash box serves a receipt paid at once; a cash or bank receipt has its card in the header.
    void PaymentTypeAyarla() {
        const bool atOnce = qryMaster["PAYMENTTYPE"].AsInteger() == PaymentAtOnce;
        slot(Slot::Cash).Enabled = atOnce;
        if (qryMaster.editing() && !atOnce && qryMaster.has("CASHID") && !inCash())
            qryMaster["CASHID"] = 0;
        if (byBank() || inCash()) {
            for (Slot place :
                 {Slot::CardAccount, Slot::CardAmount, Slot::CardInstalments, Slot::Cash, Slot::PaymentType})
                slot(place).Visible = false;
        }
    }

    void qryMasterRECEIPTTYPEChange() override {
        TfrmFISPARAMIKTARCLASS::qryMasterRECEIPTTYPEChange();
        PaymentTypeAyarla();
    }

    void OnAfterScroll(DataSet& data) override {
        if (!isDetailPageShown())
            return;
        TfrmFISPARAMIKTARCLASS::OnAfterScroll(data);
        PaymentTypeAyarla();
    }

    void qryMasterTRANSDATEChange() override {
        TfrmFISPARAMIKTARCLASS::qryMasterTRANSDATEChange();
        if (!qryMaster.editing() || OnLoadTmp)
            return;
        const QDateTime date = qryMaster["TRANSDATE"].AsDateTime();
        qryMaster["CONTSTARTDATE"] = date;
        qryMaster["CONTFINISHDATE"] = date.addMonths(12);
    }

    void MainPopupMenuOnPopup() override {
        TfrmFISPARAMIKTARCLASS::MainPopupMenuOnPopup();
        showMenuItem("miFaturaSec", among(kind(), {802, 803}));
        showMenuItem("miSatisFaturasiSec", among(kind(), {803, 806}));
        showMenuItem("miTeminatMektuplari", currentView() == &DBGDetailBand && kind() == 611);
        for (const char* name : {"miFaturaSec", "miSatisFaturasiSec", "miTeminatMektuplari"})
            enableMenuItem(name, qryMaster.editing());
    }

    /// A line takes the VAT of its card, and whether the card's prices include it.
    void tmpDetailCARDIDChange(Field& Sender) override {
        TfrmFISPARAMIKTARCLASS::tmpDetailCARDIDChange(Sender);
        if (OnLoadTmp || !tmpDetail.editing() || lineCard().AsInteger() < 1)
            return;
        TupQuery card("SELECT VAT, VATINOUT FROM EXPREV WHERE " + CompanyCond() + " AND EXPREVID = :ID",
                      lineCard().AsInteger());
        if (card.IsEmpty())
            return;
        tmpDetail["VAT"] = card["VAT"].AsFloat();
        tmpDetail["VATINOUT"] = card["VATINOUT"].AsBoolean();
    }

    /// An empty line goes without a word.
    void tmpDetailBeforePost() override {
        if (!OnLoadTmp && lineCard().AsInteger() == 0 && tmpDetail["TOTAL"].AsFloat() == 0) {
            tmpDetail.Cancel();
            throw Abort();
        }
        TfrmFISPARAMIKTARCLASS::tmpDetailBeforePost();
    }

    /// An empty line still being typed is dropped as it is posted, and ends the save that posts it with nothing
    /// written; the next save stores the receipt without it.
    void Kaydet(DataSet& Dosya) override {
        if (&Dosya == &tmpDetail && tmpDetail.editing() && lineCard().AsInteger() == 0 &&
            tmpDetail["TOTAL"].AsFloat() == 0) {
            tmpDetail.Cancel();
            throw Abort();
        }
        TfrmFISPARAMIKTARCLASS::Kaydet(Dosya);
    }

    void prepareSave() override {
        if (const char* refusal = missingHeaderCard(kind(), Record::of(qryMaster)))
            MessageAbort(refusal);
        TfrmFISPARAMIKTARCLASS::prepareSave();
        if (onAccount() && !BuildPaymentPlan(qryMaster, tmpDCPlan))
            throw Abort();
    }

    /// A receipt on account goes with its plan, and its money is posted from the header. What a bank's receipt pays of
    /// the guarantee letters whose commissions are its lines is its kind's (`payGuaranteesOfReceipt`).
    DocumentDraft draft() override {
        DocumentDraft document = TfrmFISPARAMIKTARCLASS::draft();
        addRows(document, tmpDCPlan, {.table = "DCPLAN"});
        document.plan = std::move(document.rows.back().rows);
        document.rows.pop_back();
        completePlanRows(document.header, kind(), document.plan);
        document.header["TRANSCODE"] = ItemisedReceiptCode; // its money is posted from the header
        return document;
    }

    /// The commission of each letter that the user picks becomes a line.
    void miTeminatMektuplariClick() {
        const Owned<> form = makeFormWithCode("TfrmBankaTeminatSecim", GuaranteeLetterPicker, this);
        auto& picker = roleOf<TfrmUpSecimClass>(*form);
        picker.DosyaHazirla(headerCard().AsInteger(), 0, qryMaster["TRANSDATE"].AsDateTime());
        if (picker.ShowModal() != mrOk)
            return;
        const Override taking(OnIslemSecim, true), summing(OnBaslikHesapla, true);
        const auto closing = qScopeGuard([this] {
            OnIslemSecim = false;
            OnBaslikHesapla = false;
            BaslikHesapla();
            DBGDetail.SetFocus();
        });
        DataSet& letter = picker.tmpSecilen;
        for (int row = 0; row < letter.rowCount(); ++row) {
            letter.moveTo(row);
            Vazgec(tmpDetail);
            tmpDetail.Append();
            const Value itemNo = tmpDetail["ITEMNO"].value();
            for (const char* name : {"EXPREVID", "EXPREVNO", "EXPREVNAME", "DESCRIPTION"}) {
                if (tmpDetail.has(name) && letter.has(name))
                    tmpDetail[name] = letter[name].value();
            }
            if (!lineCard().FieldName().startsWith("EXPREV"))
                lineCard() = letter["EXPREVID"].value();
            tmpDetail["QUANTITY"] = 1;
            tmpDetail["TOTAL"] = letter["ODENECEK"].AsFloat();
            tmpDetail["ITEMNO"] = itemNo;
            tmpDetail["GLBALERTID"] = letter["BANKGUARANTEEID"].value();
            TmpDetailSatirAlanDegisti(tmpDetail["TOTAL"]);
            tmpDetail.Post();
        }
    }

    /// The goods of the invoices that the user picks take a share of the current line, by their quantities.
    void miFaturaSecClick(int invoiceKind) {
        if (!qryMaster.editing())
            return;
        Kaydet(tmpDetail);
        if (tmpDetail.IsEmpty()) {
            MsgUyar("Kayıt Ayrıntısı Girilmemiş. (DETAYTABLO)");
            return;
        }
        const Owned<> form = makeFormWithCode("TfrmFaturaSec", InvoicePickerCode, this);
        auto& picker = roleOf<TfrmFaturaSec>(*form);
        picker.FaturaTag = invoiceKind;
        picker.tmpTrans = &tmpInvoiceTrans;
        picker.DosyaHazirla(accountId(), invoiceKind, qryMaster["TRANSDATE"].AsDateTime());
        if (picker.ShowModal() != mrOk)
            return;
        const Override taking(OnIslemSecim, true), summing(OnBaslikHesapla, true);
        const auto closing = qScopeGuard([this] {
            OnIslemSecim = false;
            OnBaslikHesapla = false;
            BaslikHesapla();
            DBGDetail.SetFocus();
        });
        QList<int> invoices;
        for (DataRow invoice : picker.tmpSecilen.rows())
            invoices << invoice["RECEIPTID"].AsInteger();
        linkInvoiceLines(*this, invoices, kind());
        Gelir_veya_GiderDagit(invoiceKind);
    }

    void Gelir_veya_GiderDagit(int invoiceKind) { spreadOverLinkedLines(*this, invoiceKind); }
};

const RegisterForm<TfrmExprevReceiptMiktar> registration{"TfrmExprevReceiptMiktar"};

} // namespace
} // namespace kavrel
