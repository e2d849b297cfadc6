// Return invoices and return dispatches, of sales and of purchases.

#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/bonus/bonus_points.h"
#include "documents/invoices/invoice_pickers.h"
#include "documents/invoices/returned_discounts.h"
#include "documents/items/item_document.h"
#include "documents/links/line_links.h"
#include "documents/links/source_links.h"
#include "documents/pickers/taken_lines.h"
#include "documents/saving/document_save.h"
#include "documents/slips/slip_kinds.h"
#include "platform/ui/screen.h"
#include "stock/library/line_rows.h"

namespace kavrel {
namespace {

using namespace kind;

/// A return is usually made of lines of the party's invoices, whose returned quantity it keeps up to date.
class TfrmFatIrsIade final : public TfrmFISPARAMIKTARCLASS {
    bool takesGoodsBack() const { return kindHas(KindTrait::Sale); }

    // The lines stand by their quantities, the smallest first, in place of their numbers.
    void FormCreate() override {
        TfrmFISPARAMIKTARCLASS::FormCreate();
        DBGDetailBand.sortBy("QUANTITY");
    }

    void define() override {
        TfrmFISPARAMIKTARCLASS::define();
        if (!isInvoice(Root.Root))
            return;
        const ChoiceItems types{
            {PlainSale, "İade Faturası"}, {EInvoiceSale, "İade e-Fatura"}, {EArchiveSale, "İade e-Arşiv Fatura"}};
        if (Root.Root == SalesReturn)
            slot<Container>(Slot::Movements).append(Choice{"SALESTYPE", "Fatura Tipi", types}.named("cbSalesType"));
        const bool onPaper = !session().iseDocCompany;
        list({Column{"SALESTYPE", "Fatura Tipi"}.choice(types).hidden(onPaper),
              Column{"EINVGUID", "E-Fatura GUID"}.hidden(), Column{"EARCHGUID", "E-Arşiv GUID"}.hidden(onPaper),
              Column{"EINVSTATUS", "E-Fatura Durum"}.hidden(onPaper),
              Column{"EINVSTATUSDESC", "E-Fatura Durum Açıklaması"}.hidden(onPaper),
              Column{"EINVTYPE", "E-Fatura Tipi"}.choice({{1, "TEMEL"}, {2, "TİCARİ"}}).hidden(onPaper)});
        tmpDetail.calculated("REMQUANTITY", ftFloat);
        lines({Column{"DQUANTITY", "Teslim Edilen Miktar"}.readOnly().hidden(),
               Column{"REMQUANTITY", "Bakiye"}.hidden()});
    }

    // Its lines may come from several invoices.
    QString invoiceLinksSource() const override { return "Faturalardan"; }

    void tmpDetailCalcFields() override {
        TfrmFISPARAMIKTARCLASS::tmpDetailCalcFields();
        if (Field* remainder = tmpDetail.FindField("REMQUANTITY"))
            *remainder = tmpDetail["QUANTITY"].AsFloat() - tmpDetail["DQUANTITY"].AsFloat();
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        if (field.FieldName() == "QUANTITY" && !OnIslemSecim && qryMaster.editing() && tmpDetail.editing())
            CheckSourceLinkedEdit(qryMaster, tmpDetail, tmpInvoiceTrans, Root.Root, "-Fatura");
        TfrmFISPARAMIKTARCLASS::TmpDetailSatirAlanDegisti(field);
    }

    // Taking invoice lines over

    /// The company may take back only what it has sold.
    void DBGDetailEnter() override {
        TfrmFISPARAMIKTARCLASS::DBGDetailEnter();
        if (Root.Root != SalesReturn || !isSwitchOn("YESNO_SATISFATIADEKONT"))
            return;
        DBGDetailBand.Editing = false;
        DBGDetailBand.Inserting = false;
        if (qryMaster.editing() && tmpDetail.RecordCount() == 0 && accountId() != 0)
            miFaturaClick();
    }

    void miFaturaClick() override {
        const Owned<> form = makeFormWithCode("TfrmFaturaSelect", InvoicePickerCode, this);
        auto& picker = roleOf<TfrmFaturaSelect>(*form);
        picker.tmpTrans = &tmpInvoiceTrans;
        picker.DosyaHazirla(accountId(), takesGoodsBack() ? SalesInvoice : PurchaseInvoice,
                            qryMaster["TRANSDATE"].AsDateTime());
        if (picker.ShowModal() != mrOk)
            return;

        takeTermsOfSource(*this, picker.tmpSecilen, "INVOICE");
        if (const std::optional<int> invoice = onlySource(picker.tmpSecilen))
            takeShareOfFixedDiscounts(*invoice, picker.tmpSecilen);
        takeChosenLines(*this, picker,
                        {.joinsEqualLines = DefMergeSameStockOrd,
                         .keepsSourceRate = isSwitchOn("YESNO_KURLARBAGLIEVRAK_104"),
                         .lineMissing = "Faturanın Detayına Ait Satır Bulunamadı İşlemleri yeniden yapınız",
                         .beforeNewLine = [&] { takePaymentOf(picker.tmpSecilen); }});
        askForLots();
    }

    /// The invoice's discount rates hold for a part of it as they stand; its fixed amounts go by the part.
    void takeShareOfFixedDiscounts(int invoiceId, const DataSet& chosen) {
        const FixedDiscounts share = returnedFixedDiscounts(invoiceId, chosen, Root.Root, documentId());
        const Override taking(OnIslemSecim, true);
        const Override notYet(OnBaslikHesapla, true);
        for (const auto& [name, amount] :
             {std::pair{"DISCOUNTTOTAL1", share.first}, {"DISCOUNTTOTAL2", share.second}}) {
            if (qryMaster[name].AsFloat() != amount)
                qryMaster[name] = amount;
        }
    }

    void takePaymentOf(const DataSet& invoiceLine) {
        qryMaster["PAYMENTTYPE"] = invoiceLine["PAYMENTTYPE"];
        qryMaster["DEPOTID"] = invoiceLine["BDEPOTID"];
        if (const qint64 days = qryMaster["TRANSDATE"].AsDate().daysTo(invoiceLine["BDUEDATE"].AsDate()); days > 0)
            qryMaster["DUEDAY"] = days;
    }

    void askForLots() {
        tmpDetail.forEach([this] {
            GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
            if (!LotluTakip())
                return;
            const Override askedHere(OnBaslikHesapla, true);
            if (takesGoodsBack())
                StokLotGirisForm();
            else
                StokLotCikisForm();
            tmpDetail.CheckBrowseMode();
        });
        BaslikHesapla();
    }

    // Deleting

    void BTNSilClick() override {
        DetayKayitAc();
        if (qryInvoiceTrans.IsEmpty() || MsgSor("Faturalardan Gelen Satırlar var\rSilmek istediğinize Eminmisiniz?"))
            TfrmFISPARAMIKTARCLASS::BTNSilClick();
    }

    void withdrawDocument() override {
        TfrmFISPARAMIKTARCLASS::withdrawDocument();
        DeleteDocBonusTrans(accountId(), Root.Root, documentId());
    }
};

const RegisterForm<TfrmFatIrsIade> registration{"TfrmFatIrsIade"};

} // namespace
} // namespace kavrel
