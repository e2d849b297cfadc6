// The file exchange with the fiscal-receipt program.
#include "restaurant/payments/fiscal_register.h"

#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace kavrel::restaurant {
namespace {

const QString Answered = "ResultOk", Failed = "ResultErr";

QString inFolder(const QString& name) { return QDir(fiscalFolder()).filePath(name); }

void writeRowset(const QString& name, DataSet& rows) {
    QFile file(inFolder(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(saveRowset(rows)) < 0)
        throw Error("Yazar kasa dosyası yazılamadı: " + file.fileName());
}

void writeExchangeFiles(int invoiceId) {
    const auto& s = session();
    TupQuery header("SELECT * FROM VE_INVOICE WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID",
                    s.CompanyId, s.CPeriodId, invoiceId);
    writeRowset("Baslik.Xml", header);
    TupQuery lines(R"(SELECT *, ISNULL((SELECT S.POSDEPARTMAN FROM STOCK S WHERE S.COMPANYID = VE_INVOICEITEM.COMPANYID
                          AND S.STOCKID = VE_INVOICEITEM.STOCKID), 1) AS POSDEPARTMANSTOCK
                      FROM VE_INVOICEITEM WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID)",
                   s.CompanyId, s.CPeriodId, invoiceId);
    writeRowset("Detay.Xml", lines);
    TupQuery cards("SELECT * FROM INVOICEPAYMENTBANK WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID",
                   s.CompanyId, s.CPeriodId, invoiceId);
    writeRowset("Tahsilat.Xml", cards);
}

std::optional<FiscalReceipt> readAnswer() {
    QFile file(inFolder(Answered));
    std::optional<FiscalReceipt> receipt;
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split('|');
        if (fields.size() >= 4)
            receipt = FiscalReceipt{fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed(), fields[3].trimmed()};
        file.close();
    }
    QFile::remove(file.fileName());
    return receipt;
}

QStringList commandLineOf(const QString& pid) {
    QFile file("/proc/" + pid + "/cmdline");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& part : file.readAll().split('\0'))
        if (!part.isEmpty())
            arguments << QString::fromLocal8Bit(part);
    return arguments;
}

} // namespace

QString fiscalFolder() {
    const QString folder = ReadSystemIni("YazarKasa", "FisKlasoru").trimmed();
    return nativePath(folder.isEmpty() ? QDir(session().RootPath).filePath("YKFis") : folder);
}

QString fiscalProgram() {
    const QString program = ReadSystemIni("YazarKasa", "FisProgrami").trimmed();
    return program.isEmpty() ? QDir(fiscalFolder()).filePath("rovYKFisYazSrvice.exe") : nativePath(program);
}

int ProcessCountByExeName(const QString& program) {
    const QString name = QFileInfo(program).fileName();
    if (name.isEmpty())
        return 0;
    int count = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.toInt() <= 0)
            continue;
        const QStringList arguments = commandLineOf(pid);
        const QString exe = QFileInfo("/proc/" + pid + "/exe").symLinkTarget();
        // A script runs under its interpreter, which names it as its first argument.
        const bool matches = QFileInfo(exe).fileName() == name ||
                             (!arguments.isEmpty() && QFileInfo(arguments[0]).fileName() == name) ||
                             (arguments.size() > 1 && QFileInfo(arguments[1]).fileName() == name);
        count += matches ? 1 : 0;
    }
    return count;
}

std::optional<FiscalReceipt> YazarKasaFisiYazdir(int invoiceId, std::chrono::milliseconds wait) {
    if (!QDir().mkpath(fiscalFolder()))
        throw Error("Yazar kasa klasörü oluşturulamadı: " + fiscalFolder());
    QFile::remove(inFolder(Answered));
    QFile::remove(inFolder(Failed));
    writeExchangeFiles(invoiceId);
    QElapsedTimer waited;
    waited.start();
    const auto step = std::min<qint64>(1000, std::max<qint64>(wait.count() / 10, 10));
    for (;;) {
        const bool ok = QFile::exists(inFolder(Answered)), failed = QFile::exists(inFolder(Failed));
        if (ok || failed) {
            auto receipt = ok ? readAnswer() : std::nullopt;
            if (failed) {
                QFile::remove(inFolder(Failed));
                return std::nullopt;
            }
            return receipt;
        }
        if (waited.elapsed() >= wait.count())
            return std::nullopt;
        QThread::msleep(static_cast<unsigned long>(step));
    }
}

} // namespace kavrel::restaurant
