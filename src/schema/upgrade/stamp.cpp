#include "schema/upgrade/stamp.h"

#include "schema/upgrade/stored_schema.h"

#include <dlfcn.h>

namespace kavrel::schema {
namespace {

/// A hash of the library that holds a function.
QString hashOfLibrary(const void* function) {
    Dl_info library{};
    dladdr(function, &library);
    QFile file(QFile::decodeName(library.dli_fname));
    const uchar* content = file.open(QFile::ReadOnly) ? file.map(0, file.size()) : nullptr;
    if (!content)
        throw Error("Program dosyası okunamıyor: " + file.fileName());
    return QString::number(qHashBits(content, file.size()), 16);
}

} // namespace

ProgramStamp stampOfThisProgram() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return {program.fileName().toUpper(), KAVREL_SCHEMA_VERSION, program.lastModified().date()};
}

void ensureStampTable(sql::Connection& db) {
    if (!tableExists(db, "LASTRUNKAYDM"))
        db.execute("CREATE TABLE LASTRUNKAYDM (LASTDATE DATETIME, NAME NVARCHAR(50), VERSION NVARCHAR(10))");
    if (AlanYok(db, "LASTRUNKAYDM", "NAME"))
        db.execute("ALTER TABLE LASTRUNKAYDM ADD NAME NVARCHAR(50)");
    if (AlanYok(db, "LASTRUNKAYDM", "VERSION"))
        db.execute("ALTER TABLE LASTRUNKAYDM ADD VERSION NVARCHAR(10)");
}

QDate GetLastSchemaUpdateDate(sql::Connection& db, const QString& programName) {
    ensureStampTable(db);
    return db.scalar("SELECT LASTDATE FROM LASTRUNKAYDM WHERE NAME IS NULL OR NAME = :NAME", programName).toDate();
}

void WriteUpgradeStamp(sql::Connection& db, const ProgramStamp& stamp) {
    sql::Transaction transaction(db);
    ensureStampTable(db);
    db.execute("DELETE FROM LASTRUNKAYDM");
    db.execute("INSERT INTO LASTRUNKAYDM (NAME, VERSION, LASTDATE) VALUES (:NAME, :VERSION, :DATE)", stamp.name,
               stamp.version, stamp.date);

    if (!tableExists(db, "SCHEMAFINGERPRINT"))
        db.execute("CREATE TABLE SCHEMAFINGERPRINT (FINGERPRINT NVARCHAR(100))");
    db.execute("DELETE FROM SCHEMAFINGERPRINT");
    db.execute("INSERT INTO SCHEMAFINGERPRINT (FINGERPRINT) VALUES (:FINGERPRINT)", schemaFingerprint());
    transaction.commit();
}

QString schemaFingerprint() {
    static const QString fingerprint = hashOfLibrary(reinterpret_cast<const void*>(&hashOfLibrary)) + '-' +
                                       hashOfLibrary(reinterpret_cast<const void*>(&sql::parameterNames));
    return fingerprint;
}

bool hasThisSchema(sql::Connection& db) {
    return tableExists(db, "SCHEMAFINGERPRINT") &&
           db.scalar("SELECT FINGERPRINT FROM SCHEMAFINGERPRINT").toString() == schemaFingerprint();
}

bool isUpToDate(sql::Connection& db, QDate programDate) {
    if (!hasThisSchema(db) || !tableExists(db, "LASTRUNKAYDM"))
        return false;
    const QDate stamped = db.scalar("SELECT MIN(LASTDATE) FROM LASTRUNKAYDM").toDate();
    return stamped.isValid() && stamped >= programDate;
}

} // namespace kavrel::schema
