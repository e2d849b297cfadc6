#include "edocuments/eledger/ledger_sending.h"

#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "documents/saving/document_marks.h"
#include "edocuments/eledger/ledger_service_messages.h"
#include "edocuments/providers/zip_package.h"
#include "edocuments/soap/client.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/programs.h"

#include <QDeadlineTimer>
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

using SftpTransfer = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

/// A transfer of a path on the integrator's SFTP server, logged in and checking the server's host key.
SftpTransfer sftpTransfer(const teDefterProvider& integrator, const QString& path) {
    SftpTransfer handle(curl_easy_init(), curl_easy_cleanup);
    CURL* transfer = handle.get();
    const QString address = QString("sftp://%1:%2/%3")
                                .arg(integrator.hfServer.trimmed())
                                .arg(integrator.hfServerPort > 0 ? integrator.hfServerPort : 22)
                                .arg(path);
    curl_easy_setopt(transfer, CURLOPT_URL, address.toUtf8().constData());
    curl_easy_setopt(transfer, CURLOPT_USERNAME, integrator.hfUser.toUtf8().constData());
    curl_easy_setopt(transfer, CURLOPT_PASSWORD, integrator.hfPassword.toUtf8().constData());
    // The user's own SSH key is offered first, when there is one; the integrator's password after it.
    curl_easy_setopt(transfer, CURLOPT_SSH_AUTH_TYPES,
                     long(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    curl_easy_setopt(transfer, CURLOPT_SSH_KNOWNHOSTS,
                     QDir::toNativeSeparators(LedgerKnownHostsFile()).toUtf8().constData());
    curl_easy_setopt(transfer, CURLOPT_SSH_KEYFUNCTION, checkHostKey);
    curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_TIME, 30L);
    return handle;
}

size_t collectListing(char* bytes, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(bytes, qsizetype(size * count));
    return size * count;
}

size_t readBlock(char* buffer, size_t size, size_t count, void* source) {
    return size_t(static_cast<QFile*>(source)->read(buffer, qint64(size * count)));
}

/// Whether a failed transfer never reached the server, or was turned away by it.
bool unreachable(CURLcode done) {
    return done == CURLE_COULDNT_CONNECT || done == CURLE_COULDNT_RESOLVE_HOST || done == CURLE_LOGIN_DENIED ||
           done == CURLE_OPERATION_TIMEDOUT || done == CURLE_PEER_FAILED_VERIFICATION || done == CURLE_SSH;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

TSendResult sendBySftp(const teDefterProvider& integrator, const QString& file, const QString& branch) {
    TSendResult result;
    WriteLog("SHClient HostName    : " + integrator.hfServer);
    WriteLog("SHClient HostKeyName : " + LedgerKnownHostsFile());
    WriteLog("SHClient UserName    : " + integrator.hfUser);
    if (!branch.isEmpty())
        WriteLog("...........Şube Kodu : (" + branch + ")");
    // The server is reached, and its host key checked, before the user is asked.
    const SftpTransfer probe = sftpTransfer(integrator, QString());
    curl_easy_setopt(probe.get(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(probe.get(), CURLOPT_WRITEFUNCTION, discard);
    if (const CURLcode reached = curl_easy_perform(probe.get()); reached != CURLE_OK) {
        result.code = -4;
        result.fDefterGUI = curl_easy_strerror(reached);
        MsgUyar("Uzak Dosya sunucusuna Bağlantı kurulamadı !", mtError);
        WriteLog("SHClient Uzak Dosya Bağlantı başarısız.! " + result.fDefterGUI);
        return result;
    }
    WriteLog("SHClient Bağlandı.");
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
    const SftpTransfer handle = sftpTransfer(integrator, remote);
    WriteLog("SFTP gönderim ...\nKAYNAK : " + file + "\nHEDEF : /" + remote);
    CURL* transfer = handle.get();
    curl_easy_setopt(transfer, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
    curl_easy_setopt(transfer, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(transfer, CURLOPT_READFUNCTION, readBlock);
    curl_easy_setopt(transfer, CURLOPT_READDATA, &source);
    curl_easy_setopt(transfer, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.size()));
    const CURLcode done = curl_easy_perform(transfer);
    if (done == CURLE_OK) {
        result.code = 0;
        result.fDefterGUI = "Başarılı";
        return result;
    }
    result.fDefterGUI = curl_easy_strerror(done);
    if (unreachable(done)) {
        MsgUyar("Uzak Dosya sunucusuna Bağlantı kurulamadı !", mtError);
        WriteLog("SHClient Uzak Dosya Bağlantı başarısız.! " + result.fDefterGUI);
        result.code = -4;
    } else {
        WriteLog("* Hata : sFTPClient.UploadFile(" + file + ", /" + remote + ", true) \n" + result.fDefterGUI);
        result.code = -2;
    }
    return result;
}

/// "/password:" and what follows it, hidden.
QString maskedArguments(const QStringList& arguments) {
    QStringList shown;
    for (const QString& argument : arguments)
        shown << (argument.startsWith("/password:") ? QString("/password:*****") : argument);
    return shown.join(u' ');
}

/// Runs the integrator's sender program on the file and reads the result it leaves in its working folder, named by
/// the caller's id: the first line a code, 0 for delivered, the second the ledger's identifier or what went wrong.
/// Anything short of that is a failure with `failure` as its code, and nothing is taken as sent.
TSendResult sendThroughProgram(const QString& program, const QString& name, const QString& logHeading,
                               const QStringList& arguments, const QString& callerId, const QString& folder,
                               int failure) {
    WriteLog(logHeading + '\n' + maskedArguments(arguments));
    TSendResult result;
    result.code = failure;
    result.fErrorCode = -54;
    result.fDefterGUI = "?";
    const QString resultFile = QDir(folder).filePath("Result_" + callerId + ".info");
    QFile::remove(resultFile);
    try {
        const int seconds = std::max(1, IniReadInteger("eBelge", "eDefterGondericiSuresi", 300));
        const ProgramResult run = runProgram({program, arguments, folder}, std::chrono::seconds(seconds));
        if (!QFile::exists(resultFile)) {
            result.fDefterGUI = QString("%1 sonuç dosyası bırakmadı (çıkış kodu %2). %3")
                                    .arg(QFileInfo(program).fileName())
                                    .arg(run.exitCode)
                                    .arg(QString::fromUtf8(run.errors).trimmed())
                                    .trimmed();
            return result;
        }
        const QStringList lines = QString::fromUtf8(readFile(resultFile)).split(u'\n');
        QFile::remove(resultFile);
        bool number = false;
        const int code = lines.value(0).trimmed().toInt(&number);
        const QString text = lines.value(1).trimmed();
        if (!number) {
            result.fDefterGUI = "Sonuç dosyasının ilk satırı bir kod değil: " + lines.value(0).trimmed();
            return result;
        }
        result.fErrorCode = code;
        result.fDefterGUI = text.isEmpty() ? QString("?") : text;
        if (code == 0) {
            result.code = 0;
            if (text.isEmpty())
                result.fDefterGUI = "Başarılı";
        }
    } catch (const std::exception& error) {
        result.fDefterGUI = error.what();
    }
    if (!result.delivered())
        WriteLog(name + " gönderim hatası : " + result.fDefterGUI);
    return result;
}

TSendResult sendToFit(const teDefterProvider& integrator, const QString& file, const QString& taxNumber) {
    const QStringList arguments{"SEND",
                                "/user:" + integrator.WSUser,
                                "/password:" + integrator.WSPassword,
                                "/file:" + QFileInfo(file).dir().filePath(QFileInfo(file).completeBaseName() + ".txt"),
                                "/endpoint:" + integrator.wsURL,
                                "/VKNO:" + taxNumber,
                                "/CID:" + integrator.CallerID};
    return sendThroughProgram(IniReadString("eBelge", "FITeDefterGonderici", "FITeDefterLib"), "FITeDefterLib",
                              "FITeDefterLib -> Params ", arguments, integrator.CallerID,
                              QFileInfo(file).absolutePath(), -56);
}

TSendResult sendToEfb(const teDefterProvider& integrator, const QString& file, const QString& taxNumber,
                      const QDate& periodStart, const QString& branch) {
    const QStringList arguments{"SEND",
                                "/user:" + integrator.WSUser,
                                "/password:" + integrator.WSPassword,
                                "/file:" + file,
                                "/wsUrl:" + integrator.wsURL,
                                "/hfServer:" + integrator.hfServer,
                                "/VKNO:" + taxNumber,
                                "/YIL:" + QString::number(periodStart.year()),
                                "/AY:" + QString::number(periodStart.month()).rightJustified(2, u'0'),
                                "/SUBE:" + branch,
                                "/CID:" + integrator.CallerID};
    return sendThroughProgram(IniReadString("eBelge", "eFinansDefterGonderici", "eFinansDefterLib"), "eFinansDefterLib",
                              "eFinansDefterLib -> Params ", arguments, integrator.CallerID,
                              QFileInfo(file).absolutePath(), -54);
}

/// The vouchers of the months sent are locked, whichever period they fall in; answers how many, 0 when none could be.
int lockSentVouchers(const QDate& from, const QDate& to) {
    int locked = 0;
    runWithoutRaising(
        Access::Write,
        [&] {
            locked = markCompanyDocuments("ACCRECEIPT", "TRANSDATE >= :FIRST AND TRANSDATE < :AFTER",
                                          {from, to.addDays(1)}, {{"EDEFTERLOCKED", 1}});
        },
        [](const Error& error) { WriteLog("Yevmiye kayıtları kilitlenemedi: " + error.message()); });
    return locked;
}

} // namespace

QString ledgerCallerId() {
    return QString::number(QDeadlineTimer::current().deadline() & 0xffffffff, 16).toUpper().rightJustified(4, u'0');
}

QString LedgerFolder() {
    return QDir(session().ServerPrgPath.isEmpty() ? QDir::currentPath() : session().ServerPrgPath)
        .filePath("eDefter/XmlOut");
}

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
    integrator.CallerID = ledgerCallerId();
    return integrator;
}

TSendResult sendLedger(const teDefterProvider& integrator, const QString& file, const QString& branch,
                       const QDate& periodStart) {
    const auto taxNumber = [&integrator] {
        return (integrator.VKNO.isEmpty() ? readLedgerCompany().Company_VKNO : integrator.VKNO).left(11);
    };
    if (integrator.Integrator.startsWith("DTP"))
        return integrator.hfSecure ? sendBySftp(integrator, file, branch) : sendToFolder(integrator, file, branch);
    if (integrator.Integrator.startsWith("FIT"))
        return sendToFit(integrator, file, taxNumber());
    if (integrator.Integrator.startsWith("EFB"))
        return sendToEfb(integrator, file, taxNumber(), periodStart, branch);
    TSendResult refused;
    refused.fDefterGUI = "Henüz Entegre edilmemiş";
    return refused;
}

QString saveLedger(const teDefterProvider& integrator, const LedgerBook& book, const QString& folder) {
    const QDir target(folder);
    if (integrator.Integrator.startsWith("DTP")) {
        const QString file = target.filePath(ledgerFileName(book.company, book.periodStart));
        writeFile(file, book.xml);
        return file;
    }
    const bool fit = integrator.Integrator.startsWith("FIT");
    const QString name = fit ? QFileInfo(ledgerFileName(book.company, book.periodStart)).completeBaseName() + ".txt"
                             : efbLedgerFileName(book.company, book.periodStart);
    QByteArray text;
    try {
        text = fit ? fitLedgerText(book) : efbLedgerText(book);
    } catch (const std::exception& error) {
        WriteLog((fit ? QString("tFITdefter SaveToFile Exc : ") : QString("tFBdefter SaveToFile Exc : ")) +
                 error.what());
        throw;
    }
    const QString file = target.filePath(name);
    writeFile(file, text);
    writeFile(target.filePath(QFileInfo(name).completeBaseName() + ".zip"), zipOf(name, text));
    return file;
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

bool buildAndSendLedger(const teDefterProvider& integrator, int year, int month, int firstDay, int lastDay,
                        const LedgerProgress& progress) {
    if (integrator.Integrator.isEmpty()) {
        MsgUyar("eDefter Entegratörünü seçiniz");
        return false;
    }
    const QString code = integrator.Integrator;
    if (!(code.startsWith("DTP") || code.startsWith("FIT") || code.startsWith("EFB"))) {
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
        book = buildLedger(company, periodStart, periodEnd, rows,
                           code.startsWith("EFB") ? LedgerLayout::Efb : LedgerLayout::Standard, progress);
        const QString folder = LedgerFolder();
        if (!QDir().mkpath(folder))
            throw Error(folder + " Dosyası oluşturulamadı ");
        file = saveLedger(integrator, book, folder);
    } catch (const std::exception& error) {
        WriteLog(QString("ButonOluştur : ") + error.what());
        MsgUyar(QString("Defter Oluşturma hatası :\n") + error.what(), mtError);
        return false;
    }
    WriteLog("Send öncesi Dosya Adı :\n" + file);
    const TSendResult sent =
        noSend() ? TSendResult{0, 0, {}} : sendLedger(integrator, file, company.Company_SubeNo.trimmed(), periodStart);
    if (!sent.delivered()) {
        MsgUyar(QString("Defter gönderirken Hata oluştu Kod (%1).\n").arg(sent.code) + sent.fDefterGUI);
        WriteLog(QString("Gönderim hatası : %1\n-96 startUp\n-5  SendHotFolder . E:Except\n-4  SHClient.Conncet FALSE\n"
                         "-2  UploadFile hEx\n-54 EFB send Error\n-56 FIT send Error")
                     .arg(sent.code));
        return false;
    }
    const int locked = lockSentVouchers(from, to);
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

std::vector<ReceivedLedger> listReceivedLedgers(const teDefterProvider& integrator, int year) {
    // The service's description gives its operations' namespace; the SOAP action names its interface as well.
    const QString nameSpace = IniReadString("eBelge", "eDefterDTPNamespace", "http://tempuri.org/");
    QString address = integrator.wsURL.trimmed();
    if (address.endsWith("?wsdl", Qt::CaseInsensitive))
        address.chop(5);
    soap::Client service({address, nameSpace, soap::Version::Soap11, 60'000, nameSpace + "IIntegrationService/"});
    const QString ticket = service.call(
        dtp_ledger::GetFormsAuthenticationTicket{integrator.WSCorporate, integrator.WSUser, integrator.WSPassword});
    if (ticket.isEmpty())
        throw Error("DTP Defter Servisi Yetkilendirme başarısız ! ");
    std::vector<ReceivedLedger> ledgers;
    for (int month = 1; month <= 12; ++month) {
        const dtp_ledger::WsNetbookResult books = service.call(dtp_ledger::GetNetbooks{ticket, year, month});
        if (books.ServiceResult != dtp_ledger::Result::Successful || books.HasError)
            continue;
        for (const dtp_ledger::WsNetbook& book : books.ObjectList) {
            service.call(dtp_ledger::GetNetbookDocumentsByNetbookId{ticket, book.Id});
            ledgers.push_back({QString::number(book.Id), book.StartDate.date().toString("yyyy-MM-dd"),
                               book.EndDate.date().toString("yyyy-MM-dd"), book.Description, book.InputFile});
        }
    }
    return ledgers;
}

namespace {

/// The names of the files in a folder of the hot folder, "." and ".." left out.
QStringList hotFolderFiles(const teDefterProvider& integrator, const QString& folder) {
    if (!integrator.hfSecure) {
        QString root = integrator.hfServer.trimmed();
        while (root.endsWith(u'\\') || root.endsWith(u'/'))
            root.chop(1);
        const QDir dir(root + '/' + folder);
        if (!dir.exists())
            return {};
        return dir.entryList(QDir::Files, QDir::Name);
    }
    QByteArray listing;
    const SftpTransfer handle = sftpTransfer(integrator, folder + '/');
    curl_easy_setopt(handle.get(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, collectListing);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &listing);
    const CURLcode done = curl_easy_perform(handle.get());
    if (done == CURLE_REMOTE_FILE_NOT_FOUND)
        return {};
    if (done != CURLE_OK)
        throw Error(QString(curl_easy_strerror(done)));
    QStringList names;
    for (const QString& name : QString::fromUtf8(listing).split(u'\n')) {
        const QString plain = name.trimmed();
        if (!plain.isEmpty() && plain != "." && plain != "..")
            names << plain;
    }
    names.sort();
    return names;
}

} // namespace

std::vector<ReceivedLedger> readHotFolder(const teDefterProvider& integrator) {
    std::vector<ReceivedLedger> files;
    for (const auto& [folder, description] :
         {std::pair<QString, QString>{"Processed", "İşlendi"}, {"Failed", "Hatalı"}}) {
        for (const QString& name : hotFolderFiles(integrator, folder)) {
            // "1234567890-202603-Y-0000.xml" is the ledger of March 2026.
            const QDate month = QDate::fromString(name.section(u'-', 1, 1), "yyyyMM");
            files.push_back({folder, month.isValid() ? month.toString("yyyy-MM-dd") : QString(),
                             month.isValid() ? month.addMonths(1).addDays(-1).toString("yyyy-MM-dd") : QString(),
                             description, name});
        }
    }
    return files;
}

} // namespace kavrel
