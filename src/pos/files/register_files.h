#pragma once

#include <QFile>
#include <QString>

namespace kavrel::pos {

/// A store register as its files need it: a row of YAZARKASA.
struct Register {
    int id = 0;
    QString number;
    QString type;
    QString generalFolder; ///< where its data files are written
    QString programFolder; ///< its program's settings and message file; the sales files of some makes
    QString applicationFolder;
    QString pointFolder;
    int branchId = 0;
    bool numberedExtension = false; ///< its files are also kept with its number as extension
    QString serialNo;
    QString sqlServer, sqlDatabase, sqlUser, sqlPassword; ///< the password deciphered
};

/// The register of this number in the current company; raises when there is none.
Register readRegister(const QString& number);

/// The branch of a register, with the price types that its registers sell at.
struct Branch {
    int id = 0;
    QString number;
    int priceTypeId = 0;
    int wholesalePriceTypeId = 0;
};
Branch readBranch(int branchId);

/// Raises "YazarKasa Tanımlarında Dosya Yolu Belirtilmemiş." when the register has no general folder.
QString GetPosGenelYol(const Register& kasa);
/// Raises "YazarKasa Tanımlarında Program Dosya Yolu Belirtilmemiş." when it has no program folder.
QString GetPosKonYol(const Register& kasa);
/// The register's number when it keeps numbered files, else "DAT".
QString PosFileExtension(const Register& kasa);
/// A folder as stored: with its closing "\".
QString storedFolder(const QString& folder);

/// Copies a general-folder file to the register's own name, CARI.DAT to CARI.12, when it keeps numbered files.
void DosyaAdiDegistir(const Register& kasa, const QString& fileName, const QString& folder = {});
/// Replaces the register's copy of a program file, PROGRAM.7 from PROGRAM.DAT, whatever its extension setting.
void CopyProgramDat(const Register& kasa, const QString& stem);
/// Gives a register the product files of a kind that were written for another of its branch.
void UrunDosyalariniIlgiliKasayaKopyala(const QString& kind, const Register& kasa);
/// The size of a file in bytes; -1 when it is missing.
qint64 DosyaBoyutu(const QString& path);

/// A data file of a register: 8-bit text in the Windows code page, one record a line, each ended by CR LF,
/// written anew.
class RecordFile {
public:
    explicit RecordFile(const QString& path);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    void line(const QString& record);
    /// Raises when the file could not be written whole.
    void close();

private:
    QFile file_;
    QByteArray buffer_;
    void flush();
};

} // namespace kavrel::pos
