// What the save of a restaurant's invoice does beside the save of any sales invoice: a courier's invoice is known by
// its own key, and the fiscal register prints the stored invoice before it is posted.

#include "core/documents/document_kinds.h"
#include "documents/saving/document_marks.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/dataset.h"
#include "platform/os/error.h"
#include "restaurant/payments/fiscal_register.h"

namespace kavrel::restaurant {
namespace {

bool ofRestaurant(const DocumentInSave& document) { return document.draft.origin == DraftOrigin::Restaurant; }

const KindRulesRegistration restaurantInvoices{{
    .kinds = {kind::SalesInvoice},
    // The bill's invoice takes the order's number; one that brings none, a courier's, takes its own key.
    .beforeHeader =
        [](const DocumentInSave& document) {
            if (!ofRestaurant(document) || !document.header.has("DOCUMENTNO"))
                return;
            if (Field& number = document.header["DOCUMENTNO"]; number.AsString().trimmed().isEmpty())
                number = QString::number(document.header["RECEIPTID"].AsInteger());
        },
    // The register reads the invoice as it is stored, inside the save: a print that fails leaves nothing.
    .afterLines =
        [](const WrittenDocument& written, const DocumentInSave& document) {
            if (!ofRestaurant(document) || !document.draft.fiscalRegisterWait)
                return;
            const auto receipt = YazarKasaFisiYazdir(written.id, *document.draft.fiscalRegisterWait);
            if (!receipt)
                throw Error("Yazar Kasaya Fiş Yazdırılamadı");
            markDocument("INVOICE", written.id,
                         {{"YKZNO", receipt->zNo},
                          {"YKFISNO", receipt->receiptNo},
                          {"YKSICNO", receipt->serialNo},
                          {"YKDEVICENO", receipt->deviceNo}});
        },
}};

} // namespace
} // namespace kavrel::restaurant
