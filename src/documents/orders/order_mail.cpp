// An order mailed as a PDF of its document type's report: to those whose purchase requests it took, each time it is
// saved, and on demand to its account. Mails go through the office's mail server in the background.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/orders/order_form.h"
#include "documents/slips/document_type.h"
#include "forms/library/office_mail.h"
#include "forms/printing/named_reports.h"
#include "platform/os/paths.h"

namespace kavrel {
namespace {

/// The same statement feeds both mails: the order's header beside each of its lines.
ReportRun orderReport(const QString& templateName, int orderId) {
    return {.fileName = templateName,
            .sql = "SELECT * FROM VT_SIPARISBASLIK, VT_SIPARISDETAY  WHERE SIPARISBASLIK_SIRKETID = "
                   "SIPARISDETAY_SIRKETID AND SIPARISBASLIK_DONEMID = SIPARISDETAY_DONEMID AND SIPARISBASLIK_FISID = "
                   "SIPARISDETAY_FISID AND SIPARISBASLIK_FISID = :ID",
            .parameters = {orderId}};
}

/// Without a server in the settings no mail can leave: the user hears so, and nothing counts as sent.
bool mailServerConfigured() {
    if (!officeMailServer().host.trimmed().isEmpty())
        return true;
    MsgUyar("E-posta sunucusu tanımlı değil; sipariş e-postası gönderilemedi.", mtWarning);
    return false;
}

} // namespace

QString TfrmOrders::CariMailBul() {
    return db()
        .scalar("SELECT EMAIL FROM ACT WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID", session().CompanyId,
                qryMaster["ACTID"])
        .toString()
        .trimmed();
}

void TfrmOrders::SiparisMailGonder() {
    const DocumentType& type = documentType();
    if (!type.mailsRequesters)
        return;
    struct Owner {
        QString address, name, request;
    };
    std::vector<Owner> owners;
    for (DataSet& request : TupQuery("SELECT DISTINCT B.EMPLOYEEID, B.EMPLOYEENAME, B.RECEIPTNO FROM REQUESTTRANS A, "
                                     "VE_REQUEST B WHERE A.COMPANYID = B.COMPANYID AND A.CPERIODID = B.CPERIODID AND "
                                     "A.RECEIPTID = B.RECEIPTID AND " +
                                         AliasCompanyCond("A") + " AND " + AliasPeriodInCond("A") +
                                         " AND A.ROOT = :ROOT AND A.ROOTID = :ID",
                                     Root.Root, documentId())) {
        const QString address =
            db().scalar("SELECT EMAIL FROM EMPLOYEE WHERE " + CompanyCond() + " AND EMPLOYEEID = :ID",
                        request["EMPLOYEEID"])
                .toString()
                .trimmed();
        if (!address.isEmpty())
            owners.push_back({address, request["EMPLOYEENAME"].AsString(), request["RECEIPTNO"].AsString()});
    }
    if (owners.empty() || type.mailReport.isEmpty() || !mailServerConfigured())
        return;
    for (const Owner& owner : owners) {
        const QString file =
            session().RootPath + QString::number(documentId()) + "_" + safeFileName(owner.request) + ".PDF";
        namedReports->exportPdf(orderReport(type.mailReport, documentId()), file);
        SendMailAsync({}, {}, file, 0, "Sayin : " + owner.name + ", Asagidaki Talebiniz Siparise Cevrilmistir.",
                      "Satinalma Talep No : " + owner.request, owner.address);
    }
}

void TfrmOrders::miSendMailActClick() {
    if (!isDetailPageShown())
        DetayKayitAc();
    const QString report = documentType().mailReport, address = CariMailBul();
    if (address.isEmpty() || report.isEmpty() || !mailServerConfigured())
        return;
    const QString file = session().RootPath + QString::number(documentId()) + ".PDF";
    namedReports->exportPdf(orderReport(report, documentId()), file);
    SendMailAsync({}, {}, file, 0, "Sayin : " + qryMaster["ACTNAME"].AsString(), {}, address);
}

} // namespace kavrel
