#include "core/edocuments/setup_check.h"

#include "core/data/queries.h"
#include "core/edocuments/checks.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

const QMap<int, QString> InvoiceKinds{{101, "Satış Fatura"}, {204, "Satınalma İade Fatura"}};
const QMap<int, QString> DispatchKinds{{102, "Satış İrsaliye"}, {220, "Satınalma İade İrsaliye"}};
constexpr auto ElectronicInvoice = "(EFAT = 1 OR EARS = 1)";
constexpr auto ElectronicDispatch = "EDESPATCH = 1";

bool hasIntegrator(const QString& condition = "1 = 1") {
    return TableHasRecord("EINVENTEGRATOR", "COMPANYID = :CI AND " + condition, {session().CompanyId});
}

bool hasType(const QList<int>& kinds, const QString& condition) {
    return std::ranges::any_of(kinds, [&](int kind) {
        return TableHasRecord("DOCUMENTTYPE", "COMPANYID = :CI AND ROOT = :KIND AND " + condition,
                              {session().CompanyId, kind});
    });
}

QString missingIntegrator(const QStringList& documents) {
    if (documents.isEmpty())
        return {};
    return "<b>Dikkat!</b> Fiş tanımında e-Doküman evrak numarası tanımlanmış \r\nolmasına rağmen, şu anda "
           "çalışmakta olduğunuz şirkete \r\ntanımlı herhangi bir <u><b>" +
           documents.join(", ") + " entegratörü tanımlanmamıştır.</b></u>";
}

/// The warning when the company is registered for a document that none of its types issues.
QStringList missingType(TDocumentType registration, const QString& document, const QString& kindName) {
    if (!HasEDocIntegrator({registration}))
        return {};
    return {QString("Entegratör tanımlarında \"%1 şirket\" tanımlası mevcut. Ancak, \r\n%2 tanımlarında \"%1\" "
                    "tanımlaması yapılmamış.\r\n\r\n%2 tanımlarını kontrol ediniz.")
                .arg(document, kindName)};
}

} // namespace

QString CheckEDocSetupConsistency(int Root) {
    if (!hasIntegrator()) {
        QStringList documents;
        if ((Root == 0 || DispatchKinds.contains(Root)) &&
            hasType(Root == 0 ? DispatchKinds.keys() : QList{Root}, ElectronicDispatch))
            documents << "e-İrsaliye";
        if (Root == 0 && hasType(InvoiceKinds.keys(), ElectronicInvoice))
            documents << "e-Fatura veya e-Arşiv Fatura";
        return missingIntegrator(documents);
    }
    QStringList warnings;
    if (InvoiceKinds.contains(Root) && !hasType({Root}, ElectronicInvoice))
        warnings = missingType(dteInvoice, "e-Fatura", InvoiceKinds[Root]) +
                   missingType(dteArchiveInvoice, "e-Arşiv Fatura", InvoiceKinds[Root]);
    if (DispatchKinds.contains(Root) && !hasType({Root}, ElectronicDispatch))
        warnings = missingType(dteDespatch, "e-İrsaliye", DispatchKinds[Root]);
    return warnings.join("\r\n -------- \r\n");
}

} // namespace kavrel
