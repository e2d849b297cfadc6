#include "finance/declarations/babs_letters.h"

#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/mail/mail_form.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/slips/slip_form.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/grid/grid_view.h"
#include "reports/library/preview.h"
#include "reports/library/report_library.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

namespace kavrel {
namespace {

Values parametersOf(const LetterRun& run) { return {session().CompanyId, run.slipId}; }

/// The address at which the counterparty approves or rejects the letter of one line.
QString answerLink(const QString& service, const DataRow& line, const QString& companyTaxNo) {
    if (service.isEmpty())
        return {};
    QUrl url(service);
    QUrlQuery query(url);
    const QString number = line["TCKNO"].AsString().trimmed();
    query.addQueryItem("vkn", companyTaxNo);
    query.addQueryItem("karsi", number.isEmpty() ? line["VKNO"].AsString().trimmed() : number);
    query.addQueryItem("yil", QString::number(line["YIL"].AsInteger()));
    query.addQueryItem("ay", QString::number(line["AY"].AsInteger()));
    query.addQueryItem("tur", line["BABS"].AsString().trimmed());
    query.addQueryItem("belge", QString::number(line["BELGESAYISI"].AsInteger()));
    query.addQueryItem("tutar", QString::number(qint64(line["MALHIZMETBEDELI"].AsFloat())));
    query.addQueryItem("ref", QString("%1-%2").arg(line["EBEYANBABSID"].AsInteger()).arg(line["ITEMNO"].AsInteger()));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

QString reconciliationServiceUrl() {
    return db()
        .scalar("SELECT TOP 1 ERECONCILEURL FROM COMPANY WHERE COMPANYID = :CI AND COMPANYTYPE = 1",
                session().CompanyId)
        .toString()
        .trimmed();
}

QString reconciliationSender() {
    const QString last = SqlLookupField("AUTUSERS", "PMLASTUSE", "USERCODE", {session().UserCode}).toString().trimmed();
    if (sameName(last, DesktopMailSender))
        MessageAbort("Mutabakat mektupları eposta hesabınızla gönderilir; masaüstü eposta programı gönderimi "
                     "bildirmediği için mektuplar gönderildi olarak işaretlenemez.\nEposta gönderirken bir eposta "
                     "hesabı seçiniz.");
    return last.isEmpty() ? "pmGMAIL" : last;
}

bool markShownLines(const GridView& lines, const QString& table, const QString& keyField, int id) {
    if (lines.filter().empty())
        return false;
    QStringList items{"0"};
    for (int record : lines.records())
        items << QString::number(lines.value(record, "ITEMNO").toInt());
    inTransaction([&] {
        db().execute(QString("UPDATE %1 SET MARKED = NULL WHERE COMPANYID = :CI AND %2 = :ID AND MARKED = 1")
                         .arg(table, keyField),
                     session().CompanyId, id);
        db().execute(QString("UPDATE %1 SET MARKED = 1 WHERE COMPANYID = :CI AND %2 = :ID AND ITEMNO IN (%3)")
                         .arg(table, keyField, items.join(',')),
                     session().CompanyId, id);
    });
    return true;
}

void reloadLetterLines(TfrmupFisForm& slip) {
    if (slip.qryMaster.State() != dsBrowse)
        return;
    slip.qryDetail.Close();
    slip.qryDetail.Open();
    slip.TableLoadAllTemp();
}

QString letterStatement(LetterLines lines, bool markedOnly) {
    QString statement = R"(
        SELECT I.*, H.YIL, H.AY, 1 AS BABSLIMIT FROM EBEYANBABS H
        JOIN EBEYANBABSITEM I ON I.COMPANYID = H.COMPANYID AND I.EBEYANBABSID = H.EBEYANBABSID
        WHERE H.COMPANYID = :CI AND H.EBEYANBABSID = :ID AND I.MALHIZMETBEDELI >= 1
          AND ISNULL(I.VKNO, '') NOT IN ('2222222222', '1111111111') AND I.BABS IN ('BA', 'BS') AND I.GRP = 0)";
    if (lines == LetterLines::Unsent)
        statement += " AND (I.SENDED IS NULL OR I.SENDED = 0)";
    else if (lines == LetterLines::Unanswered)
        statement += " AND ISNULL(I.EBABS_STATUS, 0) NOT IN (1, 2, 4)";
    if (markedOnly)
        statement += " AND I.MARKED = 1";
    return statement + " ORDER BY I.UNVAN, I.VD, I.TCKNO, I.BABS";
}

void runLetters(const LetterRun& run) {
    const ReportRun report{.fileName = LetterTemplate,
                           .sql = letterStatement(run.lines, run.markedOnly),
                           .parameters = parametersOf(run),
                           .values = {{"edtMutabakatTarihi", run.date}, {"edtOnayUrl", reconciliationServiceUrl()}},
                           .design = run.design};
    if (run.design)
        return RunReportByName(report);
    ShowReportWithCaption(loadWithData(report), {.Subject = "Ba Bs Mutabakat", .MailEach = [run] {
                                                     const auto show = qScopeGuard([&] {
                                                         if (run.mailed)
                                                             run.mailed();
                                                     });
                                                     mailLetters(run);
                                                 }});
}

int mailLetters(const LetterRun& run) {
    const QString statement = letterStatement(run.lines, run.markedOnly);
    TupQuery letters;
    letters.sql(statement);
    letters.openWith(parametersOf(run));
    const QString sender = reconciliationSender(), service = reconciliationServiceUrl();
    const TupQuery company("SELECT TOP 1 COMPANYNAME, TAXNO FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId);
    const QString companyName = company["COMPANYNAME"].AsString().trimmed();
    int sent = 0;
    for (DataRow line : letters.rows()) {
        const QString receivers = line["SENDEDMAILS"].AsString().trimmed();
        if (receivers.isEmpty())
            continue;
        const QString name = line["UNVAN"].AsString().trimmed();
        const int itemNo = line["ITEMNO"].AsInteger();
        const QTemporaryDir folder;
        const QString file = folder.filePath("BaBsMutabakat.pdf");
        QString single = statement;
        single.replace(" ORDER BY ", " AND I.ITEMNO = :ITEMNO ORDER BY ");
        Values parameters = parametersOf(run);
        parameters.push_back(itemNo);
        loadWithData({.fileName = LetterTemplate,
                      .sql = single,
                      .parameters = parameters,
                      .values = {{"edtMutabakatTarihi", run.date}, {"edtOnayUrl", service}}})
            ->Export(report::ExportFormat::Pdf, file);
        if (!fileExists(file) || QFileInfo(file).size() == 0)
            MessageAbort(name + " için mutabakat mektubu oluşturulamadı; gönderim durduruldu.");

        const QString period =
            QString("%1/%2").arg(line["AY"].AsInteger(), 2, 10, QChar('0')).arg(line["YIL"].AsInteger());
        QString body = "Sayın İlgili;\n\n" + period + " dönemine ait Form " + line["BABS"].AsString().trimmed() +
                       " bildirimimize esas mutabakat mektubumuz ektedir.\n";
        if (const QString link = answerLink(service, line, company["TAXNO"].AsString().trimmed()); !link.isEmpty())
            body += "\nMutabakatınızı aşağıdaki bağlantıdan bildirebilirsiniz:\n" + link + "\n";
        body += "\nSaygılarımızla;\n" + companyName;
        const TMailForm mail{.SenderType = sender,
                             .Receiver = receivers,
                             .Subject = companyName + " Ba Bs Mutabakat " + period,
                             .Body = body,
                             .MSODirectSend = true,
                             .Attachments = {{file, "BaBsMutabakat_" + safeFileName(name) + ".pdf"}},
                             .NoSendedAlert = true};
        if (!SendMailForm(mail, false))
            MessageAbort(QString("%1 için mutabakat mektubu gönderilemedi; gönderim durduruldu (%2 mektup gönderildi).")
                             .arg(name)
                             .arg(sent));
        db().execute("UPDATE EBEYANBABSITEM SET SENDED = 1, EBABS_STATUS = 3 WHERE COMPANYID = :CI AND "
                     "EBEYANBABSID = :ID AND ITEMNO = :ITEMNO",
                     session().CompanyId, run.slipId, itemNo);
        ++sent;
    }
    MsgUyar(QString("%1 mutabakat mektubu gönderildi.").arg(sent), mtInformation);
    return sent;
}

} // namespace kavrel
