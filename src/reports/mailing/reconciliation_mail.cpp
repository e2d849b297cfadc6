// Reconciliation reports go to each account on its own: a PDF of its rows, a link to answer online, a mail.
#include "reports/mailing/reconciliation_mail.h"

#include "core/data/queries.h"
#include "core/files/pdf_link.h"
#include "core/mail/mail_form.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/report/report.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace kavrel {

namespace {

const ReconciliationKind babs{.keyColumn = "CARIID",
                              .tag = "BABS",
                              .titleColumn = "UNVAN",
                              .taxColumn = "VKNO",
                              .idColumn = "TCKNO",
                              .record = "EBEYANBABS",
                              .contactCondition = "SEND_BABS",
                              .statusColumn = "EBABS_STATUS",
                              .linkTitle = "Online eMutabakat",
                              .heading = "Mutabakat Onayı",
                              .text = "213 Sayılı VUK'un 350-362-381 Sıra Nolu Genel Tebliği kapsamında KDV hariç "
                                      "5.000,00 TL'sını aşan mal ve hizmet teslimlerine ilişkin bildirilmesi gereken "
                                      "Form BA ve Form BS Mutabakatı ekte sunulmuştur."};
const ReconciliationKind statement{.keyColumn = "ACTID",
                                   .tag = "CARI",
                                   .titleColumn = "ACTNAME",
                                   .taxColumn = "TAXNO",
                                   .idColumn = "TCNO",
                                   .record = "ACTRECONCILE",
                                   .contactCondition = "SEND_EXTRE",
                                   .statusColumn = "RECONCILE_STATUS",
                                   .linkTitle = "Online Cari eMutabakat",
                                   .heading = "Cari eMutabakat Onayı",
                                   .text = "Cari ekstre Mutabakatı ekte sunulmuştur."};

struct Account {
    int id = 0;
    QStringList addresses;
};

/// The accounts of the row's tax number or national id that take these letters, with their flagged addresses.
std::vector<Account> accountsOf(const ReconciliationKind& kind, const QString& taxNo, const QString& idNo) {
    const TupQuery found(QString(R"(
        SELECT ACT.ACTID, ACTCONTACTS.EMAIL FROM ACT
        INNER JOIN ACTCONTACTS ON ACT.COMPANYID = ACTCONTACTS.COMPANYID AND ACT.ACTID = ACTCONTACTS.ACTID
        WHERE ACT.COMPANYID = :CI AND ISNULL(ACTCONTACTS.EMAIL, '') <> '' AND ISNULL(ACTCONTACTS.%1, 0) = 1
          AND ((ISNULL(ACT.TAXNO, '') <> '' AND ACT.TAXNO NOT IN ('1111111111', '2222222222') AND ACT.TAXNO = :TAXNO)
               OR (ISNULL(ACT.TCNO, '') <> '' AND ACT.TCNO = :TCNO))
        GROUP BY ACT.ACTID, ACTCONTACTS.EMAIL ORDER BY ACT.ACTID)")
                             .arg(kind.contactCondition),
                         session().CompanyId, taxNo, idNo);
    std::vector<Account> accounts;
    for (const DataRow row : found.rows()) {
        const int id = row["ACTID"].AsInteger();
        if (accounts.empty() || accounts.back().id != id)
            accounts.push_back({id, {}});
        accounts.back().addresses << row["EMAIL"].AsString().trimmed();
    }
    return accounts;
}

QString bodyOf(const ReconciliationKind& kind, const QString& title, const QString& link) {
    const QString button =
        link.isEmpty() ? QString()
                       : QString("<a href=\"%1\" target=\"_blank\" style=\"padding:15px;border:1px solid #337ab7;"
                                 "background-color:#337ab7;color:#ffffff;font-family:Arial;font-size:14px;"
                                 "text-decoration:none;\">%2</a>")
                             .arg(link.toHtmlEscaped(), kind.linkTitle);
    return QString("<div><div style=\"background-color:#337ab7;color:#ffffff;padding:8px;\">%1</div>"
                   "<p><b>Sayın %2; </b></p></div>"
                   "<div><p>%3<br><br>Konu ile ilgili mutabakat durumunuzu bu mektubun alt kısmını onaylayarak "
                   "tarafımıza gönderilmesini rica ederiz.<br><br><br><br></p><p><b>Saygılarımızla;</b></p></div>"
                   "<div>%4</div>")
        .arg(kind.heading, title.toHtmlEscaped(), kind.text, button);
}

/// The letters go through the user's mail account, whose server says whether it took them; the desktop's mail
/// program does not, and nothing may be marked sent on its word.
QString senderType() {
    const QString last = SqlLookupField("AUTUSERS", "PMLASTUSE", "USERCODE", {session().UserCode}).toString().trimmed();
    if (last.compare(DesktopMailSender, Qt::CaseInsensitive) == 0)
        MessageAbort("Mutabakat mektupları eposta hesabınızla gönderilir; masaüstü eposta programı gönderimi "
                     "bildirmediği için mektuplar gönderildi olarak işaretlenemez.\nEposta gönderirken bir eposta "
                     "hesabı seçiniz.");
    return last.isEmpty() ? "pmGMAIL" : last;
}

} // namespace

std::optional<ReconciliationKind> reconciliationKind(const QString& reportName) {
    const QString name = reportName.toLower();
    if (name.contains("babsmutabakat"))
        return babs;
    if (name.contains("ecariekstredvz"))
        return statement;
    return std::nullopt;
}

QString restrictedToRow(const ReconciliationKind& kind, const QString& sql) {
    const QString lower = sql.toLower();
    const qsizetype order = lower.indexOf("order by");
    if (order < 0 || !lower.contains("d." + kind.titleColumn.toLower()))
        return {};
    return QString(sql).insert(order, QString(" AND D.%1 = :RECONCILETITLE AND (%2 = :RECONCILETAXNO OR %3 = "
                                              ":RECONCILEIDNO) ")
                                          .arg(kind.titleColumn, kind.taxColumn, kind.idColumn));
}

int mailReconciliations(report::Report& report, const ReconciliationKind& kind) {
    auto* reportQuery = report.find<TupQuery>("qrySorgu");
    if (!reportQuery)
        MessageAbort("Raporun sorgusu bulunamadı.");
    const QString sql = reportQuery->SQL;
    const QString restricted = restrictedToRow(kind, sql);
    if (restricted.isEmpty())
        MessageAbort("Rapor sorgusu cari başına ayrılamıyor: sorgu \"order by\" ve \"d." + kind.titleColumn.toLower() +
                     "\" içermelidir.");

    TupQuery lines;
    lines.sql(sql);
    for (const QString& name : lines.ParamNames())
        lines.ParamByName(name) = reportQuery->ParamByName(name);
    lines.Open();
    bool withoutMail = false;
    for (const DataRow row : lines.rows())
        withoutMail = withoutMail || row["SENDEDMAILS"].AsString().trimmed().isEmpty();
    if (withoutMail && !MsgSor("Epostası olmayan cariler var.\nEposta gönderimine devam edilsin mi?"))
        return 0;

    const QString sender = senderType();
    const QString service = db().scalar("SELECT ERECONCILEURL FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId)
                                .toString()
                                .trimmed();
    const QString fileName = QFileInfo(report.FileName()).completeBaseName() + ".pdf";
    QSet<int> produced;
    int sent = 0;
    const auto restore = [&] { reportQuery->Close(), reportQuery->sql(sql); };
    try {
        for (const DataRow row : lines.rows()) {
            const QString title = row[kind.titleColumn].AsString().trimmed();
            const QString taxNo = row[kind.taxColumn].AsString().trimmed();
            const QString idNo = row[kind.idColumn].AsString().trimmed();
            const int reconciliation = row[kind.record + "ID"].AsInteger();
            for (const Account& account : accountsOf(kind, taxNo, idNo)) {
                if (account.id <= 0 || produced.contains(account.id))
                    continue;
                produced.insert(account.id);
                // Each letter has a folder of its own, so that no other account's PDF can go in its place.
                const QTemporaryDir folder;
                const QString file = folder.filePath(QString::number(account.id) + '_' + fileName);
                reportQuery->Close();
                reportQuery->sql(restricted);
                reportQuery->ParamByName("RECONCILETITLE") = title;
                reportQuery->ParamByName("RECONCILETAXNO") = taxNo;
                reportQuery->ParamByName("RECONCILEIDNO") = idNo;
                report.PrepareReport();
                report.Export(report::ExportFormat::Pdf, file);
                if (!fileExists(file) || QFileInfo(file).size() == 0)
                    throw Error(title + " için mutabakat dosyası oluşturulamadı; gönderim durduruldu.");

                QString link;
                if (!service.isEmpty()) {
                    const QString parameter = QString("%1|%2|%3|%4")
                                                  .arg(taxNo.isEmpty() ? idNo : taxNo)
                                                  .arg(session().CompanyId)
                                                  .arg(reconciliation)
                                                  .arg(kind.tag);
                    link = service + "?Params=" + QString::fromLatin1(parameter.toUtf8().toBase64());
                    TPDFLink pdfLink;
                    SetPdfLinkBorder(pdfLink, 2, bsDashed, TPDFLink::Green);
                    SetPdfLinkPos(pdfLink, 600, 35);
                    SetPdfLinkText(pdfLink, kind.linkTitle, link, "Green");
                    AddPdfLink(file, pdfLink);
                }
                const TMailForm mail{.SenderType = sender,
                                     .Receiver = account.addresses.join(';'),
                                     .Subject =
                                         report.title().isEmpty() ? QFileInfo(fileName).baseName() : report.title(),
                                     .Body = bodyOf(kind, title, link),
                                     .isHTML = true,
                                     .MSODirectSend = true,
                                     .Attachments = {{file, fileName}},
                                     .NoSendedAlert = true};
                if (!SendMailForm(mail, false))
                    throw Error(QString("%1 için mutabakat epostası gönderilemedi; gönderim durduruldu (%2 eposta "
                                        "gönderildi).")
                                    .arg(title)
                                    .arg(sent));
                db().execute(QString("UPDATE %1ITEM SET SENDED = 1, %2 = 3 WHERE COMPANYID = :CI AND %1ID = :ID AND %3")
                                 .arg(kind.record, kind.statusColumn, kind.tag == "BABS" ? "UNVAN = :T" : "ACTID = :T"),
                             session().CompanyId, reconciliation,
                             kind.tag == "BABS" ? Value(title) : row[kind.keyColumn].value());
                ++sent;
            }
        }
    } catch (const Error&) {
        restore();
        throw;
    }
    restore();
    MsgUyar("Eposta gönderimi tamamlandı.", mtInformation);
    return sent;
}

} // namespace kavrel
