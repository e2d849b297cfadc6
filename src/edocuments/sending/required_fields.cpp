#include "edocuments/sending/required_fields.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "edocuments/outgoing/stored_document.h"
#include "edocuments/ubl/model.h"

namespace kavrel {
namespace {

constexpr int TaxNumberLength = 10, IdentityNumberLength = 11;

/// The lines with their own unit, the name and tariff number of their stock (none on a line of another card), and the
/// name and unit of their card.
QString linesWithCards() {
    return R"(
        SELECT CASE WHEN ISNULL(L.ACTIONCODE, '') = '' THEN 'STOCK' ELSE L.ACTIONCODE END KIND, U.UNITNAME, U.UNITCODE,
            S.GTYPEID, S.STOCKNAME, CASE WHEN L.ACTIONCODE = 'EXPREV' THEN E.EXPREVNAME ELSE S.STOCKNAME END CARDNAME,
            CASE WHEN L.ACTIONCODE = 'EXPREV' THEN E.UNITID ELSE S.UNITID END CARDUNITID
        FROM INVOICEITEM L
        LEFT JOIN STOCK S ON S.COMPANYID = L.COMPANYID AND S.STOCKID = L.STOCKID
        LEFT JOIN EXPREV E ON E.COMPANYID = L.COMPANYID AND E.EXPREVID = L.EXPREVID
        LEFT JOIN STOCKUNIT U ON U.COMPANYID = L.COMPANYID AND (U.UNITID = L.UNITID
            OR (ISNULL(L.UNITID, 0) = 0 AND L.ACTIONCODE = 'FIXTURE' AND U.UNITNAME = 'ADET'))
        WHERE )" +
           AliasCompanyPeriodCond("L") + " AND L.RECEIPTID = :ID ORDER BY L.ITEMNO";
}

QString quoted(const Field& name) { return '\'' + name.AsString() + '\''; }

bool cardLacksUnit(const DataSet& line) {
    const QString kind = line["KIND"].AsString();
    return (kind == "STOCK" || kind == "EXPREV") && line["CARDUNITID"].AsInteger() == 0;
}

QString unitlessCards(const QString& heading, const QStringList& names, const QString& card, const QString& unit) {
    return heading + " ad(lar)ı : " + names.join(",\r\n") +
           QString("\r\n olan(lar)ın %1 kartında, %2 birimi tanımlanmamış.\r\n\r\n"
                   "İlgili %2(lar) için, %1 Kartı'nda %2 birimi belirtilmesi zorunludur.")
               .arg(card, unit);
}

QString checkExportLines(DataSet& lines) {
    QStringList units, withoutTariff, withoutUnit, problems;
    for (const DataSet& line : lines) {
        if (!TOlcuBirimleri::of(line["UNITCODE"].AsString().trimmed()))
            units << quoted(line["UNITNAME"]) + " stok birimin uluslararası kodu " + quoted(line["UNITCODE"]);
        // Every line of an export goes through customs under a tariff number, which only a stock card can give: a
        // line of an income card, or of no stock, names none, and is listed by its stock's empty name.
        if (line["GTYPEID"].AsInteger() == 0)
            withoutTariff << quoted(line["STOCKNAME"]);
        if (cardLacksUnit(line))
            withoutUnit << quoted(line["CARDNAME"]);
    }
    units.removeDuplicates();
    if (!units.isEmpty())
        problems << units.join(",\r\n") + " şeklide tanımlanmıştır.\r\nHatalı tanımlamalar düzeltilmelidir.";
    if (!withoutTariff.isEmpty()) {
        problems << "Stok ad(lar)ı : " + withoutTariff.join(",\r\n") +
                        "\r\n olan(lar)ın GTIP numarası belirtilmemiş.\r\n\r\n"
                        "İhracat faturasında ilgili stok(lar) için GTIP numarası belirtilmesi zorunludur.";
    }
    if (!withoutUnit.isEmpty())
        problems << unitlessCards("Stok/Gelir", withoutUnit, "Stok", "stok");
    return problems.join("\r\n\r\n");
}

QString checkArchiveLines(DataSet& lines) {
    QStringList problems;
    for (const DataSet& line : lines) {
        const QString label = line["KIND"].AsString() == "EXPREV" ? "Gelir/Gider" : "Stok";
        if (cardLacksUnit(line))
            problems << unitlessCards(label, {quoted(line["CARDNAME"])}, label, label);
    }
    return problems.join("\r\n");
}

QString checkNumber(const DataSet& account, TDocumentType kind) {
    const QString taxNo = account["TAXNO"].AsString(), identityNo = account["TCNO"].AsString();
    if (kind == dteArchiveInvoice) {
        return taxNo.isEmpty() && identityNo.isEmpty()
                   ? "Vergi no veya TC No alanlarından en az bir tanesinin tanımlanması gerekir."
                   : "";
    }
    if (!taxNo.isEmpty())
        return taxNo.size() == TaxNumberLength ? "" : "Cari vergi numarasını kontrol edin.";
    return identityNo.size() == IdentityNumberLength ? "" : "Cari TC numarasını kontrol edin.";
}

QString checkSender(const DataSet& header, const tEProvider* provider, TDocumentType kind) {
    if (!provider)
        return kind == dteInvoice ? "Herhangi bir provider seçimi/tanımı yapılmamış." : "Provider belirtilmemiş.";
    if (provider->CompanyName.isEmpty())
        return "Provider'a ait şirket ünvanı tanımlı değildir.\r\nEntegratör tanımlarını kontrol edin.";
    if (kind == dteInvoice && header["TAXNO"].AsString() == SgkTaxNo() && header.has("FILENUMBER") &&
        header["FILENUMBER"].AsString().isEmpty())
        return "SGK'ya kesilen faturalarda, dosya numarası belirtilmesi zorunludur.";
    if (provider->A_ContactName.isEmpty())
        return "Şirket veya Entegratör tanımlarından, adres tanımlama/sekmesi altındaki \"İlgili\" kısımını kontrol "
               "ediniz.";
    return {};
}

} // namespace

QString CheckRequriedFields(const DataSet& header, const tEProvider* provider, TDocumentType kind) try {
    if (kind != dteInvoice && kind != dteArchiveInvoice)
        return {};
    if (!DetectProFileID(header, "RECEIPTTYPE").toBool()) {
        const TupQuery account("SELECT TAXNO, TCNO FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                               header["ACTID"]);
        if (const QString problem = checkNumber(account, kind); !problem.isEmpty() || kind == dteInvoice)
            return problem;
    }
    if (const QString problem = checkSender(header, provider, kind); !problem.isEmpty())
        return problem;
    TupQuery lines(linesWithCards(), header["RECEIPTID"]);
    return kind == dteInvoice ? checkExportLines(lines) : checkArchiveLines(lines);
} catch (const Error& error) {
    return "(3) Hata : " + error.message();
}

} // namespace kavrel
