#include "finance/accounts/reconciliation_letters.h"

#include "core/data/queries.h"
#include "core/mail/mail_form.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "finance/declarations/babs_letters.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "reports/library/preview.h"
#include "reports/library/report_library.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace kavrel {
namespace {

Values parametersOf(const ReconciliationRun& run) { return {session().CompanyId, run.reconciliationId}; }

/// The address at which the account answers its letter: the service's, with whom and what it answers.
QString answerLink(const QString& service, const DataRow& line) {
    if (service.isEmpty())
        return {};
    const QString taxNo = line["TAXNO"].AsString().trimmed();
    const QString who = taxNo.isEmpty() ? line["TCNO"].AsString().trimmed() : taxNo;
    const QString params =
        QString("%1|%2|%3|CARI").arg(who).arg(session().CompanyId).arg(line["ACTRECONCILEID"].AsInteger());
    return service + "?Params=" + QString::fromLatin1(params.toUtf8().toBase64());
}

ReportRun reportOf(const ReconciliationRun& run, const QString& sql, Values parameters) {
    return {.fileName = ReconciliationTemplate,
            .sql = sql,
            .parameters = std::move(parameters),
            .values = {{"edtMutabakatTarihi", run.date}, {"edtOnayUrl", reconciliationServiceUrl()}},
            .design = run.design};
}

} // namespace

QString reconciliationLetters(bool markedOnly) {
    QString statement = R"(
        SELECT I.*, H.BEGINDATE, H.FINISHDATE, H.RECONCILEDATE FROM ACTRECONCILE H
        JOIN VE_ACTRECONCILEITEM I ON I.COMPANYID = H.COMPANYID AND I.ACTRECONCILEID = H.ACTRECONCILEID
        WHERE H.COMPANYID = :CI AND H.ACTRECONCILEID = :ID AND I.ACTCURRCODE = I.TRANSCURRCODE
          AND ISNULL(I.RECONCILE_STATUS, 0) IN (0, 3))";
    if (markedOnly)
        statement += " AND I.MARKED = 1";
    return statement + " ORDER BY I.ACTNAME, I.ITEMNO";
}

void runReconciliation(const ReconciliationRun& run) {
    const ReportRun report = reportOf(run, reconciliationLetters(run.markedOnly), parametersOf(run));
    if (run.design)
        return RunReportByName(report);
    ShowReportWithCaption(loadWithData(report), {.Subject = "Cari Mutabakat", .MailEach = [run] {
                                                     const auto show = qScopeGuard([&] {
                                                         if (run.mailed)
                                                             run.mailed();
                                                     });
                                                     mailReconciliation(run);
                                                 }});
}

int mailReconciliation(const ReconciliationRun& run) {
    const QString statement = reconciliationLetters(run.markedOnly);
    TupQuery letters;
    letters.sql(statement);
    letters.openWith(parametersOf(run));
    bool unaddressed = false;
    for (DataRow line : letters.rows())
        unaddressed = unaddressed || line["SENDEDMAILS"].AsString().trimmed().isEmpty();
    if (unaddressed && !MsgSor("Epostası olmayan cariler var.\r\nEposta gönderimine devam edilsin mi?"))
        return 0;
    const QString sender = reconciliationSender(), service = reconciliationServiceUrl();
    const QString companyName =
        db().scalar("SELECT TOP 1 COMPANYNAME FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId)
            .toString()
            .trimmed();
    int sent = 0;
    for (DataRow line : letters.rows()) {
        const QString receivers = line["SENDEDMAILS"].AsString().trimmed();
        if (receivers.isEmpty())
            continue;
        const QString name = line["ACTNAME"].AsString().trimmed();
        const QTemporaryDir folder;
        const QString file = folder.filePath(QString("%1_eCariEkstreDvz.pdf").arg(line["ACTID"].AsInteger()));
        QString single = statement;
        single.replace(" ORDER BY ", " AND I.ITEMNO = :ITEMNO ORDER BY ");
        Values parameters = parametersOf(run);
        parameters.push_back(line["ITEMNO"].AsInteger());
        loadWithData(reportOf(run, single, parameters))->Export(report::ExportFormat::Pdf, file);
        if (!fileExists(file) || QFileInfo(file).size() == 0)
            MessageAbort(name + " için mutabakat mektubu oluşturulamadı; gönderim durduruldu.");

        QString body = "Sayın " + name + ";\n\n" + run.date +
                       " tarihli cari hesap mutabakat mektubumuz ektedir. Kayıtlarınızla karşılaştırıp "
                       "mutabık olup olmadığınızı bildirmenizi rica ederiz.\n";
        if (const QString link = answerLink(service, line); !link.isEmpty())
            body += "\nOnline Cari eMutabakat:\n" + link + "\n";
        body += "\nSaygılarımızla;\n" + companyName;
        const TMailForm mail{.SenderType = sender,
                             .Receiver = receivers,
                             .Subject = companyName + " Cari Mutabakat",
                             .Body = body,
                             .MSODirectSend = true,
                             .Attachments = {{file, "CariMutabakat_" + safeFileName(name) + ".pdf"}},
                             .NoSendedAlert = true};
        if (!SendMailForm(mail, false))
            MessageAbort(QString("%1 için mutabakat mektubu gönderilemedi; gönderim durduruldu (%2 mektup gönderildi).")
                             .arg(name)
                             .arg(sent));
        db().execute(
            "UPDATE ACTRECONCILEITEM SET SENDED = 1 WHERE COMPANYID = :CI AND ACTRECONCILEID = :ID AND ACTID IN "
            "(SELECT ACTID FROM ACT WHERE COMPANYID = :CI2 AND ACTNAME = :NAME)",
            session().CompanyId, run.reconciliationId, session().CompanyId, name);
        db().execute("UPDATE ACTRECONCILEITEM SET RECONCILE_STATUS = 3 WHERE COMPANYID = :CI AND ACTRECONCILEID = :ID "
                     "AND ITEMNO = :ITEMNO AND ISNULL(RECONCILE_STATUS, 0) = 0",
                     session().CompanyId, run.reconciliationId, line["ITEMNO"].AsInteger());
        ++sent;
    }
    MsgUyar("Eposta gönderimi tamamlandı.", mtInformation);
    return sent;
}

} // namespace kavrel
