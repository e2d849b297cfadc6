#include "forms/library/ftp_download.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/text/text.h"
#include "platform/data/formats.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/ui/application.h"

#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace kavrel {
namespace {

constexpr long PatienceSeconds = 30;

QString sizeText(qint64 bytes) {
    if (bytes >= 1'000'000)
        return formatNumber(double(bytes) / 1e6, "0.00") + " Mb";
    return bytes > 999 ? formatNumber(double(bytes) / 1e3, "0.00") + " Kb" : QString::number(bytes) + " bytes";
}

QByteArray addressOf(const FtpFile& file) {
    QUrl url;
    url.setScheme("ftp");
    url.setHost(file.host);
    url.setPort(file.port);
    url.setPath(u'/' + (file.folder.isEmpty() ? QString() : RemoveSuffix(file.folder, "/") + u'/') + file.name);
    return url.toEncoded();
}

size_t appendBlock(char* block, size_t, size_t size, void* content) {
    static_cast<QByteArray*>(content)->append(block, qsizetype(size));
    return size;
}

/// Runs the transfer in short steps, and calls `between` after each.
CURLcode performInSteps(CURL* transfer, const std::function<void()>& between) {
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    curl_multi_add_handle(multi.get(), transfer);
    for (int running = 1; running > 0 && curl_multi_perform(multi.get(), &running) == CURLM_OK;) {
        between();
        curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
    }
    int queued = 0;
    const CURLMsg* done = curl_multi_info_read(multi.get(), &queued);
    const CURLcode result = done ? done->data.result : CURLE_FAILED_INIT;
    curl_multi_remove_handle(multi.get(), transfer);
    return result;
}

CURLcode download(const FtpFile& file, QByteArray& content, const DownloadProgress& progress) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    CURL* transfer = handle.get();
    curl_easy_setopt(transfer, CURLOPT_URL, addressOf(file).constData());
    curl_easy_setopt(transfer, CURLOPT_USERNAME, file.user.toUtf8().constData());
    curl_easy_setopt(transfer, CURLOPT_PASSWORD, file.password.toUtf8().constData());
    curl_easy_setopt(transfer, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(transfer, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT, PatienceSeconds);
    curl_easy_setopt(transfer, CURLOPT_SERVER_RESPONSE_TIMEOUT, PatienceSeconds);
    curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_TIME, PatienceSeconds);
    curl_easy_setopt(transfer, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, appendBlock);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, &content);
    return performInSteps(transfer, [&] {
        curl_off_t size = 0;
        curl_easy_getinfo(transfer, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        if (progress && size > 0)
            progress(qRound(100.0 * double(content.size()) / double(size)),
                     file.name + " [" + sizeText(content.size()) + " of " + sizeText(size) + u']');
        ProcessMessages();
    });
}

} // namespace

bool FtpDownloadFile(const FtpFile& file, const QString& TargetFile, const DownloadProgress& progress) {
    QByteArray content;
    const CURLcode result = download(file, content, progress);
    if (result == CURLE_REMOTE_ACCESS_DENIED)
        MsgUyar(Format("Cannot set directory to %s.", {file.folder}));
    else if (result == CURLE_REMOTE_FILE_NOT_FOUND)
        MsgUyar("Cannot find file " + file.name);
    try {
        if (result != CURLE_OK)
            throw Error(curl_easy_strerror(result));
        writeFile(TargetFile, content);
        return true;
    } catch (const Error& error) {
        WriteLog("FtpDownloadFile : " + file.host + " : " + error.message());
        return false;
    }
}

} // namespace kavrel
