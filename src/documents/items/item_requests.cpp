#include "documents/items/item_requests.h"

#include "core/documents/document_kinds.h"
#include "core/messages/status.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/screen_roles.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/pickers/source_documents.h"
#include "stock/imports/import_documents.h"

#include <QScopeGuard>

namespace kavrel {

void startItemDocument(int kind, const std::vector<ItemLineRequest>& lines) {
    Form* opened = ExecuteForm(nullptr, kind::isInvoice(kind) ? "frmFaturalar" : "frmFISPARAMIKTARCLASS", kind);
    if (!opened)
        return;
    auto& document = roleOf<TfrmFISPARAMIKTARCLASS>(*opened);
    document.BTNYeniClick();
    document.DBGDetail.SetFocus();
    for (const ItemLineRequest& line : lines) {
        if (line.stockId == 0)
            continue;
        document.tmpDetail.Append();
        document.tmpDetail["CARDID"] = line.stockId; // the line takes the stock's name, unit and VAT
        document.tmpDetail["QUANTITY"] = line.quantity;
        document.tmpDetail["PRICE"] = line.price;
        document.tmpDetail.Post();
    }
    document.recalculateNow();
}

void startDocumentOfSources(Component& owner, const QString& screen, int kind, int sourceCode, const QList<int>& ids) {
    const Owned<> made = Dispatch(screen + '_' + QString::number(kind), kind).make(&owner);
    auto& document = roleOf<TfrmFISPARAMIKTARCLASS>(*made);
    document.BTNYeniClick();
    fillFromSources(document, sourceCode, ids, document.DefMergeSameStockDel);
    document.ShowModal();
}

void startImportedDocument(Component* owner, int formCode, const std::vector<ImportedLine>& lines) {
    const QString formName = formCode == 201 ? "frmFaturalar_201" : "frmFISPARAMIKTARCLASS_202";
    const Owned<> made = Dispatch(formName, formCode).make(owner);
    auto& document = roleOf<TfrmFISPARAMIKTARCLASS>(*made);
    // A matrix parent among the lines takes its quantity from the sheet, not from the variant entry.
    document.StokAktarimModule = true;
    document.BTNYeniClick();
    DataSet& detail = document.tmpDetail;
    ProgressShow(formCode == 201 ? "Fatura Oluşturuluyor.." : "İrsaliye Oluşturuluyor..",
                 static_cast<int>(lines.size()));
    {
        const auto closing = qScopeGuard([] { ProgressClose(); });
        int done = 0;
        for (const ImportedLine& line : lines) {
            try {
                detail.Append();
                detail["STOCKID"] = line.stockId;
                document.TmpDetailSatirAlanDegisti(detail["STOCKID"]);
                if (line.unitId > 0)
                    detail["UNITID"] = line.unitId;
                if (line.priced) {
                    detail["STOCKPRICETYPEID"] = line.priceTypeId;
                    detail["PRICE"] = line.price;
                }
                if (line.vatGiven)
                    detail["VAT"] = line.vat;
                detail["QUANTITY"] = line.quantity;
                detail["QUANTITY2"] = line.quantity2;
                detail["QUANTITY3"] = line.quantity3;
                document.TmpDetailSatirAlanDegisti(detail["QUANTITY"]);
                detail["DESCRIPTION"] = line.description;
                detail["GROUPCODE"] = line.groupCode;
                detail["SPECCODE1"] = line.specCode1;
                detail["SPECCODE2"] = line.specCode2;
                if (line.depotId > 0)
                    detail["DEPOTID"] = line.depotId;
                detail.Post();
            } catch (const Abort&) {
                detail.Cancel();
            } catch (const std::exception&) {
                detail.Cancel(); // a line that its stock refuses is left out; the others stay
            }
            ProgressStep("İşlem Yapılıyor", ++done);
        }
    }
    document.BaslikHesapla();
    document.ShowModal();
}

void startTransferDispatch(int accountId, int entryDepotId) {
    const Dispatch call("actfrmFISPARAMIKTARCLASS_102", kind::SalesDispatch);
    const Owned<> form = call.make();
    auto& dispatch = roleOf<TfrmFISPARAMIKTARCLASS>(*form);
    dispatch.BTNYeniClick();
    dispatch.qryMaster["ACTID"] = accountId;
    lineTakeOver->takeOver(dispatch, LineSource::Transfers);
    dispatch.qryMaster["DEPOTID"] = entryDepotId;
    dispatch.ShowModal();
}

} // namespace kavrel
