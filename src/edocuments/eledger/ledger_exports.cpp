#include "edocuments/eledger/ledger_document.h"
#include "edocuments/xml/xml_document.h"
#include "platform/os/error.h"

#include <QCoreApplication>

namespace kavrel {

namespace {

void addLine(QString& text, const QStringList& fields, QChar separator) {
    text += fields.join(separator);
    text += "\r\n";
}

QString amountWithDot(const XmlNode& node) { return node.text().replace(u',', u'.'); }

std::vector<XmlNode> entriesOf(const XmlDocument& document) {
    return document.root()["MuhasebeKayitlari"].children("MuhasebeKaydi");
}

} // namespace

QByteArray fitLedgerText(const LedgerBook& book) {
    const XmlDocument document(book.xml);
    const std::vector<XmlNode> entries = entriesOf(document);
    QString text;
    addLine(text,
            {"L", book.company.Company_VKNO, book.company.Company_SubeNo, book.periodStart.toString("yyyy-MM-dd"),
             book.periodEnd.toString("yyyy-MM-dd"), QString::number(entries.size())},
            u'|');
    for (const XmlNode& entry : entries) {
        const std::vector<XmlNode> lines = entry.children("KayitDetayi");
        addLine(text,
                {"H", entry["Girisci"].text(), entry["GirisTarihi"].text(), entry["MuhasebeFisNo"].text(), "",
                 entry["KayitAciklamasi"].text(), QString::number(lines.size())},
                u'|');
        for (const XmlNode& line : lines) {
            QStringList fields{"D"};
            if (const XmlNode account = line["hesap"]) {
                fields << account["AnaHesapNo"].text() << account["AnaHesapAdi"].text();
                if (const XmlNode sub = account["AltHesap"])
                    fields << sub["AltHesapNo"].text() << sub["AltHesapAdi"].text();
            }
            fields << amountWithDot(line["Tutar"]);
            for (const char* name : {"BorcAlacakKodu", "BelgeTipi", "BelgeTipiTanimi", "BelgeNo", "BelgeTarihi",
                                     "BelgeReferansi", "OdemeTipi", "SatirAciklamasi"})
                fields << line[name].text();
            addLine(text, fields, u'|');
        }
        QCoreApplication::processEvents();
    }
    return text.toUtf8();
}

QByteArray efbLedgerText(const LedgerBook& book) {
    const XmlDocument document(book.xml);
    const int year = book.periodStart.year();
    QString text;
    addLine(text,
            {"", "", book.periodStart.toString("yyyy-MM-dd"), book.periodEnd.toString("yyyy-MM-dd"), "TR", "TRY",
             QDate(year, 1, 1).toString("yyyyMMdd"), QDate(year, 12, 31).toString("yyyyMMdd"),
             book.company.Company_VKNO},
            u';');
    for (const XmlNode& entry : entriesOf(document)) {
        const QStringList heading{entry["YevmiyeMaddeNo"].text(),     entry["Girisci"].text(),
                                  entry["GirisTarihi"].text(),        entry["MuhasebeFisNo"].text(),
                                  entry["KayitAciklamasi"].text(),    amountWithDot(entry["totalDebit"]),
                                  amountWithDot(entry["totalCredit"])};
        for (const XmlNode& line : entry.children("KayitDetayi")) {
            const XmlNode account = line["hesap"];
            if (!account)
                throw Error("Muhasebe Hesap kodu bulunamadı!");
            QStringList fields = heading;
            fields << account["AnaHesapNo"].text() << account["AnaHesapAdi"].text();
            if (const XmlNode sub = account["AltHesap"])
                fields << sub["AltHesapAdi"].text() << sub["AltHesapNo"].text();
            else
                fields << QString();
            fields << amountWithDot(line["Tutar"]);
            for (const char* name : {"BorcAlacakKodu", "YevmiyeTarihi", "BelgeReferansi", "SatirAciklamasi",
                                     "BelgeTipi", "BelgeTipiTanimi", "BelgeNo", "BelgeTarihi", "OdemeTipi"})
                fields << line[name].text();
            addLine(text, fields, u';');
            QCoreApplication::processEvents();
        }
    }
    return text.toUtf8();
}

QString efbLedgerFileName(const rKurumRecord& company, const QDate& periodStart) {
    const QString branch = company.Company_SubeNo.trimmed();
    return company.Company_VKNO + '_' + (branch.isEmpty() ? QString("0000") : branch.rightJustified(4, u'0')) + '_' +
           periodStart.toString("yyyyMM") + "_1.csv";
}

} // namespace kavrel
