// "Faturalaştır" makes one invoice of dispatches or orders, each line linked to the line that it came from; "Evrağı
// Dönüştür" opens a new document of another kind filled from the one shown.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/items/item_requests.h"
#include "documents/links/document_conversion.h"
#include "forms/base/record_names.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

using namespace kind;

/// The invoice that documents of a form code become.
int invoiceKindOf(int code) {
    switch (code) {
    case SalesDispatch:
    case SalesOrder:
    case ServiceDeskCode:
        return SalesInvoice;
    case SalesReturnDispatch:
        return SalesReturn;
    case PurchaseDispatch:
    case PurchaseOrder:
        return PurchaseInvoice;
    case PurchaseReturnDispatch:
        return PurchaseReturn;
    default:
        throw Error(QString("%1 kodlu evrak faturalaştırılamaz.").arg(code));
    }
}

class Conversion final : public DocumentConversion {
    void invoice(const DocumentsToInvoice& documents) override {
        const int target = invoiceKindOf(documents.kind);
        if (!GetYetki(target, RightRun))
            MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
        startDocumentOfSources(documents.owner, "frmFaturalar", target, documents.kind, documents.ids);
    }

    void PopupEvrakIslemleriDoldur(TfrmFISPARAMIKTARCLASS& document) override {
        auto& menu = document.get<MenuItem>("miEvrakDonustur");
        for (DataSet& kind : TupQuery("SELECT ROOT, DESCRIPTION FROM TRANSROOT WHERE ROOT IN (101, 102, 103, 104, 111, "
                                      "201, 202, 203, 204, 213, 302, 303) AND ROOT <> :CODE ORDER BY ROOT",
                                      document.Tag)) {
            const QString name = "miEvrakDonustor_" + kind["ROOT"].AsString();
            if (menu.find(name))
                continue;
            menu.item(name, kind["DESCRIPTION"].AsString(), [&document, root = kind["ROOT"].AsInteger()] {
                document.DetayKayitAc();
                ConvertDocument(document, document.qryMaster, document.qryDetail, document.tmpNotes["NOTES"].AsString(),
                                root);
            });
        }
    }
};

[[maybe_unused]] const auto& connected = documentConversion.connect<Conversion>();

} // namespace
} // namespace kavrel
