#include "pos/files/register_files.h"

#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "platform/os/paths.h"
#include "pos/library/pos_library.h"
#include "pos/registers/stored_secret.h"

#include <QFileInfo>

namespace kavrel::pos {
namespace {

void copyOver(const QString& from, const QString& to) {
    const QString source = nativePath(from), target = nativePath(to);
    if (!QFile::exists(source))
        return;
    QFile::remove(target);
    QFile::copy(source, target);
}

} // namespace

Register readRegister(const QString& number) {
    const sql::Result found =
        db().select("SELECT * FROM YAZARKASA WHERE COMPANYID = :CI AND YAZARKASANO = :NO", session().CompanyId, number);
    if (found.rows.empty())
        throw Error(number + " Nolu Yazar Kasa Tanımlı Değil.");
    const Values& row = found.rows.front();
    const auto text = [&](const char* column) { return row.at(found.indexOf(column)).toString(); };
    Register kasa;
    kasa.id = row.at(found.indexOf("YAZARKASAID")).toInt();
    kasa.number = text("YAZARKASANO");
    kasa.type = text("YAZARKASATIPI");
    kasa.generalFolder = text("DOSYAYOLU");
    kasa.programFolder = text("PROGRAMDOSYAYOLU");
    kasa.applicationFolder = text("UYGULAMAYOLU");
    kasa.pointFolder = text("PUANYOLU");
    kasa.branchId = row.at(found.indexOf("SUBEID")).toInt();
    kasa.numberedExtension = row.at(found.indexOf("DOSYAUZANTISIKASA")).toBool();
    kasa.serialNo = text("KASASICILNO");
    kasa.sqlServer = text("SQLSERVER");
    kasa.sqlDatabase = text("SQLDATA");
    kasa.sqlUser = text("SQLUSER");
    kasa.sqlPassword = decipheredSecret(text("SQLPASS"));
    return kasa;
}

Branch readBranch(int branchId) {
    const sql::Result found =
        db().select("SELECT SUBEID, SUBENO, STOCKPRICETYPEID, TSTOCKPRICETYPEID FROM SUBE WHERE COMPANYID = :CI AND "
                    "SUBEID = :SUBEID",
                    session().CompanyId, branchId);
    Branch branch{.id = branchId};
    if (!found.rows.empty()) {
        const Values& row = found.rows.front();
        branch.number = row.at(1).toString();
        branch.priceTypeId = row.at(2).toInt();
        branch.wholesalePriceTypeId = row.at(3).toInt();
    }
    return branch;
}

QString storedFolder(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'\\'))
        return folder;
    return folder + u'\\';
}

QString GetPosGenelYol(const Register& kasa) {
    if (kasa.generalFolder.trimmed().isEmpty())
        throw Error("YazarKasa Tanımlarında Dosya Yolu Belirtilmemiş.");
    return storedFolder(kasa.generalFolder.trimmed());
}

QString GetPosKonYol(const Register& kasa) {
    if (kasa.programFolder.trimmed().isEmpty())
        throw Error("YazarKasa Tanımlarında Program Dosya Yolu Belirtilmemiş.");
    return storedFolder(kasa.programFolder.trimmed());
}

QString PosFileExtension(const Register& kasa) { return kasa.numberedExtension ? kasa.number : "DAT"; }

void DosyaAdiDegistir(const Register& kasa, const QString& fileName, const QString& folder) {
    if (!kasa.numberedExtension)
        return;
    const QString base = folder.isEmpty() ? GetPosGenelYol(kasa) : storedFolder(folder);
    const QString stem = fileName.section(u'.', 0, 0);
    copyOver(base + fileName, base + stem + "." + kasa.number);
}

void CopyProgramDat(const Register& kasa, const QString& stem) {
    const QString folder = GetPosKonYol(kasa);
    QFile::remove(nativePath(folder + stem + "." + kasa.number));
    copyOver(folder + stem + ".DAT", folder + stem + "." + kasa.number);
}

void UrunDosyalariniIlgiliKasayaKopyala(const QString& kind, const Register& kasa) {
    if (kind == KindChanged)
        DosyaAdiDegistir(kasa, "TEKURUN.DAT");
    if (kind == KindNormal)
        for (const char* name : {"URUN.DAT", "PLUNO.IDX", "BARKOD.IDX", "REYON.DAT"})
            DosyaAdiDegistir(kasa, name);
    if (kind == KindWholesale)
        DosyaAdiDegistir(kasa, "TOPTAN.DAT");
    DosyaAdiDegistir(kasa, "OZELKOD.DAT");
    DosyaAdiDegistir(kasa, "GRUP.DAT");
}

qint64 DosyaBoyutu(const QString& path) {
    const QFileInfo info(nativePath(path));
    return info.exists() ? info.size() : -1;
}

RecordFile::RecordFile(const QString& path) : file_(nativePath(path)) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error("Dosya oluşturulamadı: " + file_.fileName() + " " + file_.errorString());
}

RecordFile::~RecordFile() {
    if (file_.isOpen()) {
        flush();
        file_.close();
    }
}

void RecordFile::line(const QString& record) {
    buffer_ += toCodePage(record);
    buffer_ += "\r\n";
    if (buffer_.size() > (1 << 16))
        flush();
}

void RecordFile::flush() {
    if (!buffer_.isEmpty() && file_.write(buffer_) != buffer_.size())
        throw Error("Dosya yazılamadı: " + file_.fileName() + " " + file_.errorString());
    buffer_.clear();
}

void RecordFile::close() {
    flush();
    if (!file_.flush())
        throw Error("Dosya yazılamadı: " + file_.fileName() + " " + file_.errorString());
    file_.close();
}

} // namespace kavrel::pos
