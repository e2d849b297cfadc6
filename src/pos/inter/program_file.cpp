// The program settings of an INTER register and the two information messages that it shows.
#include "core/messages/status.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "pos/files/record_fields.h"
#include "pos/files/register_files.h"
#include "pos/inter/inter_files.h"
#include "pos/library/pos_library.h"

namespace kavrel::pos {
namespace {

/// The first row of a statement as column values by name; empty values when there is none.
class FirstRow {
public:
    explicit FirstRow(sql::Result result) : result_(std::move(result)) {}
    Value operator[](const char* column) const {
        if (result_.rows.empty())
            return {};
        return result_.rows.front().at(result_.indexOf(column));
    }

private:
    sql::Result result_;
};

QString flagged(bool on) { return on ? "1" : "0"; }

void writeReceiptHeader(RecordFile& file, const Register& kasa, double limit) {
    const FirstRow logo(db().select("SELECT * FROM VE_POSAYARFISLOGO WHERE COMPANYID = :CI AND SUBEID = :SUBEID",
                                    session().CompanyId, kasa.branchId));
    for (int n = 1; n <= 6; ++n)
        file.line(A("L" + QString::number(n) +
                        CenterText(TurkishToDosChars(logo[qPrintable(QString("FISLOGO%1").arg(n))].toString()), 40),
                    42));
    file.line("XD" + A(TurkishToDosChars(logo["VERGIDAIRESI"].toString()), 20));
    file.line("XN" + A(logo["VERGINO"].toString(), 20));

    const sql::Result departments = db().select(
        "SELECT POSDEPARTMAN, VAT, DESCRIPTION FROM STOCKDEPARTMAN WHERE COMPANYID = :CI ORDER BY POSDEPARTMAN",
        session().CompanyId);
    QString vatLine = "V";
    for (int n = 1; n <= 12; ++n) {
        const auto found = std::find_if(departments.rows.begin(), departments.rows.end(),
                                        [n](const Values& row) { return row[0].toInt() == n; });
        if (found == departments.rows.end()) {
            file.line(A("D" + Z(n, 2), 22));
            continue;
        }
        file.line(A("D" + Z(n, 2) + TurkishToDosChars((*found)[2].toString()), 22));
        vatLine += Z((*found)[1].toInt(), 2);
    }
    file.line(vatLine == "V" ? "V00" : vatLine);
    const PriceParts parts = priceParts(limit);
    file.line(A("Y" + R(parts.integer + "." + parts.decimals, 10), 11));

    const sql::Result keys =
        db().select("SELECT TUSNO, BANKNAME FROM VE_POSKREDITUS WHERE COMPANYID = :CI AND SUBEID = :SUBEID ORDER BY "
                    "TUSNO",
                    session().CompanyId, kasa.branchId);
    for (const Values& key : keys.rows)
        file.line(A("K" + Z(key[0].toInt(), 2) + TurkishToDosChars(key[1].toString()), 22));
}

} // namespace

void InterFiles::SendProgramDat(const QString& registerNo, const QString& stem) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosKonYol(kasa);
    RecordFile file(folder + stem + ".DAT");
    const FirstRow settings(db().select("SELECT * FROM VE_POSAYAR WHERE COMPANYID = :CI", session().CompanyId));
    ShowBusyStatus("Program Ayarları Aktarılıyor.");
    if (stem == "PROGRAM")
        writeReceiptHeader(file, kasa, settings["FISLIMIT"].toDouble());

    QString coordinates = "S";
    for (const char* column : {"FATKORX1", "FATKORY1", "FATKORX2", "FATKORY2", "FATKORX3", "FATKORY3"})
        coordinates += Z(settings[column].toInt(), 2);
    file.line(coordinates + Z(settings["FATKORST"].toInt(), 3) + flagged(settings["FATKORSBT"].toBool()));
    for (int n = 1; n <= 6; ++n)
        file.line(
            A("M" + QString::number(n) +
                  CenterText(TurkishToDosChars(settings[qPrintable(QString("MUSMESAJ%1").arg(n))].toString()), 20),
              22));
    const sql::Result labels =
        db().select("SELECT TUSNO, STOCKID FROM VE_POSETIKETTUS WHERE COMPANYID = :CI AND SUBEID = :SUBEID ORDER BY "
                    "TUSNO",
                    session().CompanyId, kasa.branchId);
    for (const Values& key : labels.rows)
        file.line(A("E" + Z(key[0].toInt(), 2) + Z(key[1].toInt(), 6), 9));
    const sql::Result vouchers =
        db().select("SELECT TUSNO, ISLEM, ACTNO FROM VE_POSYEMEKCEKTUS WHERE COMPANYID = :CI AND SUBEID = :SUBEID "
                    "ORDER BY TUSNO",
                    session().CompanyId, kasa.branchId);
    for (const Values& key : vouchers.rows)
        file.line(A("C" + Z(key[0].toInt(), 2) + key[1].toString() + key[2].toString(), 22));

    const auto text = [&](const char* column) { return settings[column].toString().trimmed(); };
    if (!text("KODGRAMAJ1").isEmpty())
        file.line("G" + text("KODGRAMAJ1") + text("KODGRAMAJ2") + text("KODGRAMAJ3"));
    if (!text("KODTUTAR1").isEmpty())
        file.line("T" + text("KODTUTAR1"));
    if (!text("KODADET1").isEmpty())
        file.line("A" + text("KODADET1"));
    const auto on = [&](const char* column) { return settings[column].toBool(); };
    if (on("CDOFF"))
        file.line("PCDOFF");
    if (on("GPSOFF"))
        file.line("PGPSOFF");
    if (!text("MKSABIT").isEmpty())
        file.line("PMKSABIT=" + text("MKSABIT"));
    if (on("KTAKSITSOR"))
        file.line("PKTAKSITSOR");
    if (on("KAMPANYA"))
        file.line("PKAMPANYA");
    if (on("SERISIRA"))
        file.line("PSERISIRA");
    if (!settings["PUANTUS"].isNull())
        file.line("PPUANTUS=" + text("PUANTUS"));
    if (!settings["PCEKTUS"].isNull())
        file.line("PPCEKTUS=" + text("PCEKTUS"));
    if (on("PPUANSQL"))
        file.line("PPPUANSQL");
    if (on("PBARKOD"))
        file.line("PBARKOD");
    if (on("PFGR"))
        file.line("PPFGR");
    HideBusyStatus();
    file.close();
    CopyProgramDat(kasa, stem);
}

void InterFiles::SendMusBilgiDat(const QString& registerNo, const QString& stem, const QString& text) {
    const Register kasa = readRegister(registerNo);
    RecordFile file(GetPosGenelYol(kasa) + stem + ".DAT");
    QString lines = text;
    lines.replace("\r\n", "\n");
    file.line(TurkishToDosChars(lines).replace("\n", "\r\n"));
    file.close();
    DosyaAdiDegistir(kasa, stem + ".DAT");
}

} // namespace kavrel::pos
