#include "documents/links/document_conversion.h"

#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/screens/form_making.h"
#include "documents/slips/document_slip.h"

namespace kavrel {
namespace {

QString formOfKind(int root) {
    using namespace kind;
    if (isInvoice(root))
        return "frmFaturalar";
    if (among(root, {SalesDispatch, PurchaseDispatch, StockEntry, StockExit}))
        return "frmFISPARAMIKTARCLASS";
    if (among(root, {SalesOrder, PurchaseOrder}))
        return "frmOrders";
    if (among(root, {SalesOffer, PurchaseOffer}))
        return "frmTeklifler";
    throw Error(QString("Evrak %1 türüne dönüştürülemez.").arg(root));
}

/// Copies the like-named fields, except those that the new record must not share with its model.
void copyExcept(DataSet& from, DataSet& to, const QStringList& own) {
    std::vector<std::pair<Field*, Value>> kept;
    for (const QString& name : own)
        if (Field* field = to.FindField(name))
            kept.emplace_back(field, field->value());
    KarsilikliAlanYaz(from, to);
    for (const auto& [field, value] : kept)
        if (field->value() != value)
            *field = value;
}

void EvrakDetayAktar(TfrmFISCLASS& form, DataSet& header, DataSet& lines, int root) {
    // The new document is open and is numbered in its own series when it is saved.
    copyExcept(header, form.qryMaster,
               {"NOTEID", "ACCRECEIPTID", "EINVGUID", "EENVGUID", "EARCHGUID", "EINVSTATUS", "EINVSTATUSDESC",
                "RECEIPTNO", "STATUS"});
    form.qryMaster["RECEIPTID"] = 0;
    form.qryMaster["TRANSTYPE"] = root;
    if (form.qryMaster.has("ACCCHECK"))
        form.qryMaster["ACCCHECK"] = false;

    const Override loading(form.OnLoadTmp, true);
    DataSet& line = form.tmpDetail;
    lines.forEach([&] {
        const int itemNo = line.RecordCount() + 1;
        line.Append();
        if (line.has("ACTIONCODE"))
            line["ACTIONCODE"] = "STOCK";
        copyExcept(lines, line, {"RECEIPTID", "DQUANTITY", "DQUANTITYTRANS", "STATUS"});
        line["ITEMNO"] = form.DetailItemNo = itemNo;
        line.Post();
    });
}

} // namespace

void ConvertDocument(Component& owner, DataSet& header, DataSet& lines, const QString& notes, int root) {
    const Owned<> made = Dispatch(formOfKind(root) + '_' + QString::number(root), root).make(&owner);
    auto& form = roleOf<TfrmFISCLASS>(*made);
    form.AskAboutPriceChange = false;
    form.BTNYeniClick();
    EvrakDetayAktar(form, header, lines, root);
    form.BaslikHesapla();

    form.tmpNotes.Edit();
    form.tmpNotes["NOTES"] = notes;
    form.tmpNotes.Post();
    form.AskAboutPriceChange = true;
    form.ShowModal();
}

} // namespace kavrel
