#include "documents/numbering/slip_numbers.h"

#include "core/data/field_copy.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/documents/binders.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/numbering/e_document_numbers.h"

namespace kavrel {
namespace {

/// Returns may be printed on the stationery of the sales.
constexpr struct {
    int kind;
    const char* whenSwitch;
    int lender;
} sharedCounters[] = {
    {kind::SalesReturn, "YESNO_SATISFATFISNO", kind::SalesInvoice},
    {kind::PurchaseReturn, "YESNO_SATINALMAFATFISNO", kind::SalesInvoice},
    {kind::PurchaseReturnDispatch, "YESNO_SATINALMAIIFISNO", kind::SalesDispatch},
};

QString fromCounter(int transType) { return KartNoDuzenle("RECEIPTNO_" + QString::number(transType)); }

QString fromDocumentType(DataSet& header, int type, const SlipNumbering& slip) {
    // The series of e-documents is asked for this header, which need not be that of the active window. Whether the
    // type is one is read with its number, under the lock of its number.
    return KartNoDuzenleTipli(
        type, {}, [&] { return session().iseDocCompany ? numberByDefaultProvider(header, slip.formCode) : QString(); },
        slip.typeRow);
}

} // namespace

QString drawSlipNumber(DataSet& header, const SlipNumbering& slip) {
    const int type = FieldValueOrDefault(header, "RECEIPTTYPE", 0).toInt();
    if (kind::among(slip.formCode, {kind::SalesInvoice, kind::SalesReturn, kind::InstalmentSale}) &&
        isSwitchOn("YESNO_FROMBINDER_101"))
        return SonCiltNoGetir(slip.formCode, type);
    for (const auto& shared : sharedCounters) {
        if (slip.kind == shared.kind && isSwitchOn(shared.whenSwitch))
            return fromCounter(shared.lender);
    }
    const QString ofType = type > 0 ? fromDocumentType(header, type, slip) : QString();
    return ofType.isEmpty() ? fromCounter(slip.transType) : ofType;
}

} // namespace kavrel
