#include "documents/invoices/instalment_lines.h"

#include "core/documents/document_kinds.h"
#include "core/screens/dispatcher.h"
#include "documents/invoices/invoice_form.h"
#include "documents/pickers/quantity_picker.h"
#include "documents/pickers/taken_lines.h"

namespace kavrel {
namespace {

constexpr int pickerCode = 900030;

class TfrmRootItemSelect final : public TfrmUpMiktarSecimClass {};
const RegisterForm<TfrmRootItemSelect> registration{"TfrmRootItemSelect"};

} // namespace

void takeInstalmentSaleLines(TfrmFaturalar& invoice) {
    const Owned<> form = makeFormWithCode("TfrmRootItemSelect", pickerCode, &invoice);
    auto& picker = roleOf<TfrmUpMiktarSecimClass>(*form);
    const QString table = picker.SecimSqlHazirla(kind::InstalmentSale);
    picker.tmpTrans = &invoice.tmpRootTrans;
    picker.DosyaHazirla(invoice.accountId(), kind::InstalmentSale, invoice.qryMaster["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk)
        return;

    takeTermsOfSource(invoice, picker.tmpSecilen, table, {"ADDRESSID", "DELIVERYADDRESSID"});
    takeChosenLines(invoice, picker,
                    {.rootField = "TROOT",
                     .idField = "TROOTID",
                     .lineField = "TROOTITEMNO",
                     .joinsEqualLines = true,
                     .lineMissing = "Sipariş Detayına Ait Satır Bulunamadı İşlemleri yeniden yapınız"});
    invoice.DBGDetail.SetFocus();
}

} // namespace kavrel
