#include "core/edocuments/checks.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int serviceDeskCode = 7524;

/// By `TDocumentType`. The code of an integrator's account ends in its kind, except for e-invoices.
constexpr const char* registrationConditions[] = {
    R"(EFATURAREGISTERDATE IS NOT NULL AND CHARINDEX('_eMustahsil', ENTEGRATORCODE) = 0
       AND CHARINDEX('_eIrsaliye', ENTEGRATORCODE) = 0 AND CHARINDEX('_eArsiv', ENTEGRATORCODE) = 0)",
    "EARSIVREGISTERDATE IS NOT NULL AND CHARINDEX('_eArsiv', ENTEGRATORCODE) > 0",
    "EIRSALIYEREGISTERDATE IS NOT NULL AND CHARINDEX('_eIrsaliye', ENTEGRATORCODE) > 0",
    "EMUSTAHSILREGISTERDATE IS NOT NULL AND CHARINDEX('_eMustahsil', ENTEGRATORCODE) > 0",
};

} // namespace

bool HasZeroVatLine(const DataSet& lines) {
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (lines.valueAt(row, lines["VATTOTAL"]).toDouble() == 0)
            return true;
    }
    return false;
}

bool IsEDocCompany() { return session().iseDocCompany && dispatcher().OnExecuteFormTag != serviceDeskCode; }

bool HasEDocIntegrator(std::initializer_list<TDocumentType> kinds) {
    return std::ranges::any_of(kinds, [](TDocumentType kind) {
        return TableHasRecord("EINVENTEGRATOR", CompanyCond() + " AND " + registrationConditions[kind]);
    });
}

int eArchiveRegistrations() {
    return db()
        .scalar("SELECT COUNT(*) FROM VE_EINVENTEGRATOR WHERE " + CompanyCond() + " AND EARSIVREGISTERDATE IS NOT NULL")
        .toInt();
}

bool IsNonEDocType(int documentTypeId) {
    return !GetDocumentTypeValue(documentTypeId, "EFAT").toBool() &&
           !GetDocumentTypeValue(documentTypeId, "EARS").toBool();
}

bool hasManualReceiver(const DataSet& header) {
    return header.has("RECEIVER_NAME") && !header["RECEIVER_NAME"].AsString().isEmpty() &&
           !header["RECEIVER_TAXNO"].AsString().isEmpty();
}

bool CheckEInvoiceDocType(DataSet& Header, bool isEInvoiceUser, int Root, const QString& FieldName) {
    const bool goesToAccount =
        Root == formcode::PurchaseReturn || (Root == formcode::SalesInvoice && !hasManualReceiver(Header));
    if (!Header.editing() || !goesToAccount)
        return false;
    const int type = Header["RECEIPTTYPE"].AsInteger();
    if (IsNonEDocType(type) || GetDocumentTypeValue(type, "EFAT").toBool() == isEInvoiceUser)
        return false;

    MsgUyar(isEInvoiceUser ? "EFatura Müşterisine EFatura Evrak Türü Seçiniz"
                           : "Müşteri EFatura Müşterisi Değil, EArşiv Evrak Türü Seçiniz");
    if (Field* field = Header.FindField(FieldName))
        field->Clear();
    return true;
}

bool ExemptionReasonMissing(const DataSet& Header, const DataSet& Lines, std::initializer_list<int> Kinds) {
    // A reason of blanks names no exemption.
    if (!Header.has("EXCLUDEREASON") || !Header["EXCLUDEREASON"].AsString().trimmed().isEmpty() ||
        std::ranges::count(Kinds, Header["TRANSTYPE"].AsInteger()) == 0)
        return false;
    // Where the document names its withholding in a field of its own, that field answers for the withholding.
    const bool withholdingNamed = Header.has("TAKEUPCODE") && !Header["TAKEUPCODE"].AsString().trimmed().isEmpty();
    return (Header["TAKEUPTAXSUM"].AsFloat() > 0 && !withholdingNamed) || Header["VATSUM"].AsFloat() == 0 ||
           HasZeroVatLine(Lines);
}

QString TaxNoWarningText(const QString& identityNumber, const QString& taxNumber) {
    if (identityNumber.isEmpty() && taxNumber.size() == 11)
        taxNoState = TaxNoState::LooksLikeIdentityNumber;
    constexpr const char* texts[] = {"Vergi numarası, TC No gibi görünüyor.", "",
                                     "Vergi numarası veya TC No girilmemiş.",
                                     "Vergi numarası e-Belge sisteminde kayıtlı değil."};
    return texts[static_cast<int>(taxNoState)];
}

} // namespace kavrel
