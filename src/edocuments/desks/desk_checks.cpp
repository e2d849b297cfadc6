#include "edocuments/desks/desk_checks.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "edocuments/outgoing/stored_document.h"

namespace kavrel {
namespace {

constexpr int TaxNumberLength = 10, IdentityNumberLength = 11;
const QString Break = "\r\n";

/// The named lists of what the lines' cards lack.
struct LineFindings {
    QStringList unitCodes, withoutTariff, withoutUnit, withoutClassification, withoutOrigin;
};

QString quoted(const QString& name) { return '\'' + name + '\''; }

void addOnce(QStringList& list, const QString& entry) {
    if (!list.contains(entry))
        list << entry;
}

void checkLine(const DataRow& line, bool isExport, bool isPublic, LineFindings& found) {
    const int unitId = line["UNITID"].AsInteger();
    const bool isFixture =
        unitId == 0 && line["FIXTUREID"].AsInteger() > 0 && line["ACTIONCODE"].AsString() == "FIXTURE";
    const TupQuery unit(
        isFixture
            ? "SELECT UNITNAME, UNITCODE FROM STOCKUNIT WHERE " + CompanyCond() + " AND LOWER(UNITNAME) = LOWER('ADET')"
            : "SELECT UNITNAME, UNITCODE FROM STOCKUNIT WHERE " + CompanyCond() + " AND UNITID = :UNITID",
        unitId);
    if (!isAcceptedUnitCode(unit["UNITCODE"].AsString().trimmed()))
        addOnce(found.unitCodes, quoted(unit["UNITNAME"].AsString()) + " stok birimin uluslararası kodu " +
                                     quoted(unit["UNITCODE"].AsString()));
    const QString action = line["ACTIONCODE"].AsString();
    if (isExport) {
        const TupQuery stock("SELECT STOCKNAME, GTYPEID FROM STOCK WHERE " + CompanyCond() + " AND STOCKID = :ID",
                             line["STOCKID"].value());
        if (stock.IsEmpty() || stock["GTYPEID"].AsInteger() == 0)
            addOnce(found.withoutTariff, quoted(stock["STOCKNAME"].AsString()));
    }
    const bool isStock = action.isEmpty() || action == "STOCK";
    if (!isStock && action != "EXPREV")
        return;
    const TupQuery card(isStock ? "SELECT ORIGIN, CLASSIFICATIONCODE, UNITID, STOCKNAME NAME FROM STOCK WHERE " +
                                      CompanyCond() + " AND STOCKID = :ID"
                                : "SELECT CLASSIFICATIONCODE, UNITID, EXPREVNAME NAME FROM EXPREV WHERE " +
                                      CompanyCond() + " AND EXPREVID = :ID",
                        line[isStock ? "STOCKID" : "EXPREVID"].value());
    if (card.IsEmpty())
        return;
    const QString name = quoted(card["NAME"].AsString());
    if (card["UNITID"].AsInteger() == 0)
        addOnce(found.withoutUnit, name);
    if (!isPublic)
        return;
    const QString suffix = isStock ? " - (Stok)" : " - (Gelir/Gider)";
    if (card["CLASSIFICATIONCODE"].AsString().isEmpty())
        addOnce(found.withoutClassification, name + suffix);
    if (isStock && card["ORIGIN"].AsString().isEmpty())
        addOnce(found.withoutOrigin, name + suffix);
}

QString listed(const QString& heading, const QStringList& names) {
    return heading + Break + names.join("," + Break).trimmed();
}

QString describe(const LineFindings& found) {
    const QString cards = "Stok/Gelir-Gider ad(lar)ı : ", publicCode = "\"Kamu Sınıflandırma Kodu\"";
    const QString relevant = "İlgili stok(lar)/Gelir için, Kamu birimine kesilen e-Faturada Stok/Gelir-Gider Kartı'nda";
    QStringList parts;
    if (!found.unitCodes.isEmpty())
        parts << found.unitCodes.join("," + Break) + " şeklide tanımlanmıştır." + Break +
                     "Hatalı tanımlamalar düzeltilmelidir.";
    if (!found.withoutTariff.isEmpty())
        parts << listed("Stok ad(lar)ı : ", found.withoutTariff) + Break + " olan(lar)ın GTIP numarası belirtilmemiş." +
                     Break + Break + "İhracat faturasında ilgili stok(lar) için GTIP numarası belirtilmesi zorunludur.";
    if (!found.withoutUnit.isEmpty())
        parts << listed("Stok ad(lar)ı : ", found.withoutUnit) + Break +
                     " olan(lar)ın Stok kartında, stok birimi tanımlanmamış." + Break + Break +
                     "İlgili stok(lar) için, Stok Kartı'nda stok birimi belirtilmesi zorunludur.";
    if (!found.withoutClassification.isEmpty())
        parts << listed(cards, found.withoutClassification) + Break + " olan(lar)ın Stok/Gelir-Gider kartında," +
                     Break + publicCode + " tanımlanmamış." + Break + Break + relevant + Break + publicCode +
                     " belirtilmesi zorunludur.";
    if (!found.withoutOrigin.isEmpty())
        parts << listed(cards, found.withoutOrigin) + Break + " olan(lar)ın Stok/Gelir-Gider kartında," + Break +
                     "\"Menşei\" tanımlanmamış." + Break + Break + relevant + Break +
                     "\"Menşei\" belirtilmesi zorunludur.";
    return parts.isEmpty() ? QString() : parts.join(Break + Break) + Break + Break;
}

QString checkLines(const DataSet& row, bool isExport, bool isPublic) try {
    const TupQuery lines(
        "SELECT STOCKID, UNITID, EXPREVID, FIXTUREID, ACTIONCODE FROM INVOICEITEM WHERE RECEIPTID = :ID "
        "AND " +
            CompanyCond(),
        row["RECEIPTID"].value());
    LineFindings found;
    for (const DataRow line : lines.rows()) {
        // A line that cannot be checked does not keep the others from being checked.
        try {
            checkLine(line, isExport, isPublic, found);
        } catch (const Error&) {
        }
    }
    return describe(found);
} catch (const Error& error) {
    return "(3) Hata : " + error.message();
}

/// A public institution is paid to the company's account that is flagged for public use.
QString checkPublicAccount() {
    const int accounts = SqlSelectInt("SELECT COUNT(IBAN_NO) FROM COMPANYBANK WHERE " + CompanyCond());
    const TupQuery flagged("SELECT IBAN_NO, CURRCODE FROM COMPANYBANK WHERE " + CompanyCond() + " AND PUBLICUSE = 1");
    QString lacks;
    if (accounts == 0 || !flagged.IsEmpty()) {
        if (flagged["IBAN_NO"].AsString().isEmpty())
            lacks += "- IBAN numarası tanımlanmamış." + Break;
        if (flagged["CURRCODE"].AsString().isEmpty())
            lacks += "- Kur kodu tanımlanmamış." + Break;
    } else {
        lacks += " - Kamuya kesilen fatura da şirket tanımlarında hangi IBAN ve" + Break +
                 "Kur Kodu kullanılacak seçilmemiş." + Break;
    }
    if (lacks.isEmpty())
        return {};
    return "Kamuya kesilen faturalarda şirket tanımlarında;" + Break + Break + lacks + Break +
           " Not : Kamu kurumlarına kesilen faturalarda şirket tanımlarında" + Break +
           "iban ve kur kodu tanımlanmış olmalı ve ayrıca" + Break + " birden fazla banka var ise biri seçilmelidir.";
}

QString checkNumbers(const DataSet& row) {
    const TupQuery account("SELECT B.TAXNO, B.TCNO FROM ACT B WHERE B.COMPANYID = :CID AND B.ACTID = :ACTID",
                           row["COMPANYID"].value(), row["ACTID"].value());
    const QString taxNo = account["TAXNO"].AsString();
    if (!taxNo.isEmpty())
        return taxNo.size() == TaxNumberLength ? QString() : "Cari vergi numarasını kontrol edin.";
    return account["TCNO"].AsString().size() == IdentityNumberLength ? QString() : "Cari TC numarasını kontrol edin.";
}

} // namespace

bool isAcceptedUnitCode(const QString& code) {
    static const QStringList accepted =
        QString("B32 BAS BX C62 CCT CLT CMK CMQ CMT CPR CS CT D30 D40 DAY GMS GRM GT HUR K20 K58 K62 KGM KGS KH6 KJO "
                "KPR KSD KTM KWH KWT LPA LTR MLT MMQ MMT MON MTK MTQ MTR NCL NCR NM3 PA PR R9 SET SM3 T3 TWH 26")
            .split(' ');
    return accepted.contains(code.toUpper());
}

QString deskRequiredFields(const DataSet& row, const tEProvider* provider) {
    const bool isExport = DetectProFileID(row, "RECEIPTTYPE").toBool();
    const bool isPublic = row.has("ISGOVINVOICE") && row["ISGOVINVOICE"].AsBoolean();
    if (!isExport) {
        if (const QString problem = checkNumbers(row); !problem.isEmpty())
            return problem;
        return checkLines(row, false, isPublic) + (isPublic ? checkPublicAccount() : QString());
    }
    if (!provider)
        return "Bir Provider seçin.";
    if (provider->CompanyName.isEmpty())
        return "Provider'a ait şirket ünvanı tanımlı değildir." + Break + "Entegratör tanımlarını kontrol edin.";
    if (row["TAXNO"].AsString() == SgkTaxNo() && row["FILENUMBER"].AsString().isEmpty())
        return "SGK'ya kesilen faturalarda, dosya numarası belirtilmesi zorunludur.";
    if (provider->A_ContactName.isEmpty())
        return "Şirket veya Entegratör tanımlarından, adres tanımlama/sekmesi altındaki \"İlgili\" kısımını kontrol "
               "ediniz.";
    return checkLines(row, true, isPublic);
}

} // namespace kavrel
