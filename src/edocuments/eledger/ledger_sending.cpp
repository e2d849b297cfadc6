#include "edocuments/eledger/ledger_sending.h"

#include "core/data/queries.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "edocuments/eledger/ledger_cloud_messages.h"
#include "edocuments/soap/client.h"
#include "platform/os/error.h"
#include "platform/os/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <curl/curl.h>

#include <memory>

namespace kavrel {

namespace {

bool noSend() { return FindParamIndex("/NOSEND") >= 0; }

TSendResult sendToFolder(const teDefterProvider& integrator, const QString& file, const QString& branch) {
    TSendResult result;
    QString target = integrator.hfServer.trimmed();
    while (target.endsWith(u'\\') || target.endsWith(u'/'))
        target.chop(1);
    if (target.isEmpty()) {
        result.fDefterGUI = "Uzak Dosya Kök Klasörü tanımlı değil !";
        return result;
    }
    if (!branch.isEmpty()) {
        target += '/' + branch;
        if (!QDir().mkpath(target)) {
            MsgUyar("Uzak Dosya Kök Klasöründe Şube oluşturulamadı !", mtError);
            WriteLog("Uzak Dosya Kök Klasöründe Şube oluşturulamadı ! (MKDIR " + branch + ")");
            return result;
        }
    }
    const QString destination = target + '/' + QFileInfo(file).fileName();
    QFile::remove(destination);
    if (!QFile::copy(file, destination) || QFileInfo(destination).size() != QFileInfo(file).size()) {
        WriteLog("CopyFile > Hatası :\n" + file + " --> " + destination);
        result.fDefterGUI = destination;
        return result;
    }
    result.code = 0;
    result.fDefterGUI = "Başarılı";
    return result;
}

/// Accepts the key that the known hosts hold for the server, stores the key of a server met for the first time,
/// and refuses any other.
int checkHostKey(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match, void*) {
    switch (match) {
    case CURLKHMATCH_OK:
        return CURLKHSTAT_FINE;
    case CURLKHMATCH_MISSING:
        return CURLKHSTAT_FINE_ADD_TO_FILE;
    default:
        return CURLKHSTAT_REJECT;
    }
}

size_t readBlock(char* buffer, size_t size, size_t count, void* source) {
    return size_t(static_cast<QFile*>(source)->read(buffer, qint64(size * count)));
}

TSendResult sendBySftp(const teDefterProvider& integrator, const QString& file, const QString& branch) {
    TSendResult result;
    WriteLog("SHClient HostName    : " + integrator.hfServer);
    WriteLog("SHClient UserName    : " + integrator.hfUser);
    if (!branch.isEmpty())
        WriteLog("...........Şube Kodu : (" + branch + ")");
    if (!MsgSor("Yevmiye Defteri gönderilsin mi ?")) {
        result.code = 1;
        result.fDefterGUI = "Gönderilmedi";
        return result;
    }
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        result.code = -5;
        result.fDefterGUI = source.errorString();
        WriteLog("SendToHotFolder : " + result.fDefterGUI);
        MsgUyar("SendToHotFolder Hata Oluştu !", mtError);
        return result;
    }
    const QString remote = (branch.isEmpty() ? QString() : branch + '/') + QFileInfo(file).fileName();
    const QString address = QString("sftp://%1:%2/%3")
                                .arg(integrator.hfServer.trimmed())
                                .arg(integrator.hfServerPort > 0 ? integrator.hfServerPort : 22)
                                .arg(remote);
    WriteLog("SFTP gönderim ...\nKAYNAK : " + file + "\nHEDEF : /" + remote);
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    CURL* transfer = handle.get();
    const QByteArray url = address.toUtf8(), user = integrator.hfUser.toUtf8(),
                     password = integrator.hfPassword.toUtf8(),
                     knownHosts = QDir::toNativeSeparators(LedgerKnownHostsFile()).toUtf8();
    curl_easy_setopt(transfer, CURLOPT_URL, url.constData());
    curl_easy_setopt(transfer, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(transfer, CURLOPT_PASSWORD, password.constData());
    // The user's own SSH key is offered first, when there is one; the integrator's password after it.
    curl_easy_setopt(transfer, CURLOPT_SSH_AUTH_TYPES,
                     long(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    curl_easy_setopt(transfer, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
    curl_easy_setopt(transfer, CURLOPT_SSH_KEYFUNCTION, checkHostKey);
    curl_easy_setopt(transfer, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
    curl_easy_setopt(transfer, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(transfer, CURLOPT_READFUNCTION, readBlock);
    curl_easy_setopt(transfer, CURLOPT_READDATA, &source);
    curl_easy_setopt(transfer, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.size()));
    curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_TIME, 30L);
    const CURLcode done = curl_easy_perform(transfer);
    if (done == CURLE_OK) {
        result.code = 0;
        result.fDefterGUI = "Başarılı";
        return result;
    }
    result.fDefterGUI = curl_easy_strerror(done);
    if (done == CURLE_COULDNT_CONNECT || done == CURLE_COULDNT_RESOLVE_HOST || done == CURLE_LOGIN_DENIED ||
        done == CURLE_OPERATION_TIMEDOUT || done == CURLE_PEER_FAILED_VERIFICATION || done == CURLE_SSH) {
        MsgUyar("Uzak Dosya sunucusuna Bağlantı kurulamadı !", mtError);
        WriteLog("SHClient Uzak Dosya Bağlantı başarısız.! " + result.fDefterGUI);
        result.code = -4;
    } else {
        WriteLog("* Hata : sFTPClient.UploadFile(" + file + ", /" + remote + ", true) \n" + result.fDefterGUI);
        result.code = -2;
    }
    return result;
}

TSendResult sendToCloud(const teDefterProvider& integrator, const QString& file, const QString& branch,
                        const QString& taxNumber) {
    TSendResult result;
    result.code = -54;
    result.fErrorCode = -54;
    result.fDefterGUI = "?";
    try {
        ledger_cloud::save request;
        request.company = {taxNumber, branch.toInt()};
        request.source.fileName = QFileInfo(file).fileName();
        request.source.binaryData = readFile(file);
        request.source.hash = QCryptographicHash::hash(request.source.binaryData, QCryptographicHash::Sha256).toHex();
        soap::Client client({integrator.wsURL.trimmed(), ledgerCloudNamespace(), soap::Version::Soap12, 60'000});
        const ledger_cloud::SaveResponse answer = client.call(request);
        if (answer.ledgerId <= 0) {
            result.fDefterGUI = answer.message.isEmpty() ? QString("?") : answer.message;
            return result;
        }
        result.code = result.fErrorCode = 0;
        result.fDefterGUI = QString::number(answer.ledgerId);
    } catch (const std::exception& error) {
        result.fDefterGUI = error.what();
        WriteLog(QString("eDefter gönderimi : ") + error.what());
    }
    return result;
}

} // namespace

QString ledgerCloudNamespace() { return IniReadString("eBelge", "eDefterNamespace", "http://tempuri.org/"); }

QString LedgerKnownHostsFile() {
    return QDir(session().ServerPrgPath.isEmpty() ? QDir::currentPath() : session().ServerPrgPath)
        .filePath("eDefter/known_hosts");
}

teDefterProvider readLedgerIntegrator(int uniid) {
    teDefterProvider integrator;
    TupQuery row("SELECT * FROM EDEFTERINTEGRATOR WHERE UNIID = :ID AND COMPANYID = :CI", uniid, session().CompanyId);
    if (row.IsEmpty())
        return integrator;
    integrator.Integrator = row["INTEGRATORCODE"].AsString().trimmed();
    integrator.wsURL = row["SERVICEADDRESS"].AsString();
    integrator.WSCorporate = row["CORPORATECODE"].AsString();
    integrator.WSUser = row["SERVICEUSER"].AsString();
    integrator.WSPassword = row["SERVICEPASSWORD"].AsString();
    integrator.hfServerPort = row["HOTFOLDERPORT"].AsInteger();
    integrator.hfServer = row["HOTFOLDERSERVER"].AsString();
    integrator.hfUser = row["HOTFOLDERUSER"].AsString();
    integrator.hfPassword = row["HOTFOLDERPASSWORD"].AsString();
    integrator.hfSecure = row["HOTFOLDERSFTP"].AsInteger() == 1;
    integrator.VKNO = row["VKNO"].AsString().trimmed();
    return integrator;
}

TSendResult sendLedger(const teDefterProvider& integrator, const QString& file, const QString& branch) {
    if (integrator.Integrator.startsWith("DTP"))
        return integrator.hfSecure ? sendBySftp(integrator, file, branch) : sendToFolder(integrator, file, branch);
    if (integrator.Integrator.startsWith("FIT")) {
        const QString taxNumber = integrator.VKNO.isEmpty() ? readLedgerCompany().Company_VKNO : integrator.VKNO;
        return sendToCloud(integrator, file, branch, taxNumber.left(11));
    }
    TSendResult refused;
    refused.fDefterGUI = "Henüz Entegre edilmemiş";
    return refused;
}

QString ledgerName(const QDate& periodStart) {
    const int earlier = SqlSelectInt("SELECT COUNT(*) FROM EDEFTERLIST WHERE COMPANYID = :CI AND PERIODSTART LIKE :P",
                                     {session().CompanyId, periodStart.toString("yyyy-MM") + '%'});
    return "YEV" + periodStart.toString("yyyyMM") +
           (earlier <= 0 ? QString("000000") : QString::number(earlier + 1).rightJustified(6, u'0'));
}

void registerLedger(const LedgerBook& book, const QString& identifier) {
    const QString start = book.periodStart.toString("yyyy-MM-dd"), end = book.periodEnd.toString("yyyy-MM-dd");
    const int companyId = session().CompanyId;
    try {
        if (db().scalar("SELECT COUNT(*) FROM EDEFTERLIST WHERE PERIODSTART = :S AND PERIODEND = :E AND "
                        "COMPANYID = :CI",
                        start, end, companyId)
                .toInt() > 0) {
            db().execute("UPDATE EDEFTERLIST SET FIRSTYEVMIYE = :F, LASTYEVMIYE = :L WHERE PERIODSTART = :S AND "
                         "PERIODEND = :E AND COMPANYID = :CI",
                         book.firstEntry, book.lastEntry, start, end, companyId);
        } else {
            const int id = db().scalar("SELECT ISNULL(MAX(UNIID), 0) + 1 FROM EDEFTERLIST").toInt();
            db().execute("INSERT INTO EDEFTERLIST (UNIID, COMPANYID, USERID, PERIODSTART, PERIODEND, FIRSTYEVMIYE, "
                         "LASTYEVMIYE, DETAYCOUNT, DEFTER, VKNO, INSERTDATE, GUID) VALUES (:ID, :CI, :U, :S, :E, :F, "
                         ":L, 0, :D, :V, :T, :G)",
                         id, companyId, session().UserId, start, end, book.firstEntry, book.lastEntry,
                         ledgerName(book.periodStart).left(24), book.company.Company_VKNO.left(11),
                         QDate::currentDate(), identifier.left(64));
        }
        db().execute("UPDATE COMPANY SET LASTPROCESSDATE = :D WHERE PARENTID = :CI", book.periodEnd, companyId);
    } catch (const std::exception& error) {
        WriteLog(QString("InsertToDataBase: ") + error.what());
    }
}

bool buildAndSendLedger(const teDefterProvider& integrator, int year, int month, int firstDay, int lastDay) {
    if (integrator.Integrator.isEmpty()) {
        MsgUyar("eDefter Entegratörünü seçiniz");
        return false;
    }
    if (integrator.Integrator.startsWith("GIB") ||
        !(integrator.Integrator.startsWith("DTP") || integrator.Integrator.startsWith("FIT"))) {
        MsgUyar("Henüz Entegre edilmemiş", mtError);
        return false;
    }
    const QDate periodStart(year, month, 1), periodEnd(year, month, periodStart.daysInMonth());
    const QDate from(year, month, std::clamp(firstDay, 1, periodEnd.day())),
        to(year, month, std::clamp(lastDay, 1, periodEnd.day()));
    const std::vector<LedgerRow> rows = readLedgerRows(from, to);
    if (rows.empty()) {
        MsgUyar("Listelenecek Yevmiye kaydı bulunamadı !");
        return false;
    }
    const int gate = ledgerGate(checkLedgerRows(rows));
    if (gate != 0 && !noSend()) {
        static const QString mend = "Kaynaktan ilgili düzeltmeleri yapıp, \nTekrar Listeleyiniz!";
        MsgUyar(gate == 1 ? "Muhasebe Fiş. Açıklama alanı eksik.\n" + mend
                : gate == 2
                    ? "Farklı kaynaklardan oluşan Fişler var. \nRenklendirilmiş satırları inceleyin,\n" + mend
                    : "Belge Numarası olmayan Yevmiye kayıtları var. \nRenklendirilmiş satırları inceleyin,\n" + mend,
                mtError);
        return false;
    }
    rKurumRecord company = readLedgerCompany();
    if (!integrator.VKNO.isEmpty())
        company.Company_VKNO = integrator.VKNO.left(11);
    LedgerBook book;
    QString file;
    try {
        book = buildLedger(company, periodStart, periodEnd, rows);
        const QString folder = QDir(session().ServerPrgPath).filePath("eDefter/XmlOut");
        if (!QDir().mkpath(folder))
            throw Error(folder + " Dosyası oluşturulamadı ");
        file = QDir(folder).filePath(ledgerFileName(company, periodStart));
        writeFile(file, book.xml);
    } catch (const std::exception& error) {
        WriteLog(QString("ButonOluştur : ") + error.what());
        MsgUyar(QString("Defter Oluşturma hatası :\n") + error.what(), mtError);
        return false;
    }
    WriteLog("Send öncesi Dosya Adı :\n" + file);
    const TSendResult sent =
        noSend() ? TSendResult{0, 0, {}} : sendLedger(integrator, file, company.Company_SubeNo.trimmed());
    if (!sent.delivered()) {
        MsgUyar(QString("Defter gönderirken Hata oluştu Kod (%1).\n").arg(sent.code) + sent.fDefterGUI);
        WriteLog(QString("Gönderim hatası : %1\n-96 startUp\n-5  SendHotFolder . E:Except\n-4  SHClient.Conncet FALSE\n"
                         "-2  UploadFile hEx\n-54 EFB send Error\n-56 FIT send Error")
                     .arg(sent.code));
        return false;
    }
    const int locked = ExecuteTempSQL("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 1 WHERE COMPANYID = :CI AND TRANSDATE "
                                      ">= :FIRST AND TRANSDATE < :AFTER",
                                      {session().CompanyId, from, to.addDays(1)});
    if (locked <= 0) {
        MsgUyar("Yevmiye Kayıtları Kapatılamadı LOG dosyasını inceleyin.");
        WriteLog("UPDATE kiliteleme RecordCount=0");
    } else {
        MsgUyar("Döneme ait Yevmiye Kayıtları Kapatıldı.");
        WriteLog(QString("UPDATE kiliteleme başarılı Kayıt sayısı: %1").arg(locked));
    }
    MsgUyar("Defter Gönderi sonucu : " + sent.fDefterGUI);
    if (!noSend())
        registerLedger(book, sent.fDefterGUI);
    return true;
}

} // namespace kavrel
