#include "documents/links/document_conversion.h"

#include "core/documents/document_kinds.h"
#include "documents/slips/document_requests.h"
#include "platform/data/dataset.h"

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

/// The new document is open and is numbered in its own series when it is saved: it takes neither the identity of its
/// model, nor its note, voucher, e-document or status.
const QStringList ownOfHeader{"NOTEID",     "ACCRECEIPTID",   "EINVGUID",  "EENVGUID", "EARCHGUID",
                              "EINVSTATUS", "EINVSTATUSDESC", "RECEIPTNO", "STATUS"};
/// A line starts undelivered.
const QStringList ownOfLine{"RECEIPTID", "DQUANTITY", "DQUANTITYTRANS", "STATUS"};

Record without(Record record, const QStringList& own) {
    for (const QString& column : own)
        record.remove(column);
    return record;
}

} // namespace

void ConvertDocument(Component& owner, DataSet& header, DataSet& lines, const QString& notes, int root) {
    DocumentRequest request{.screen = formOfKind(root), .asksAboutPriceChanges = true};
    DocumentDraft& draft = request.draft;
    draft.kind = root;
    draft.header = without(Record::of(header), ownOfHeader);
    draft.header["TRANSTYPE"] = root;
    if (draft.header.has("ACCCHECK"))
        draft.header["ACCCHECK"] = false;
    lines.forEach([&] {
        Record line{{"ACTIONCODE", "STOCK"}};
        const Record model = without(Record::of(lines), ownOfLine);
        for (const auto& [column, value] : model.columns())
            line[column] = value;
        draft.lines.push_back(std::move(line));
    });
    draft.notes = notes;
    startDocument(owner, request);
}

} // namespace kavrel
