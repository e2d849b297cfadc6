#include "edocuments/eledger/ledger_document.h"

#include "core/data/queries.h"
#include "core/session/accounting_year.h"
#include "core/session/session.h"
#include "core/text/text.h"
#include "platform/os/error.h"

#include <QXmlStreamWriter>
#include <cmath>

namespace kavrel {

QString ledgerPhoneKind(const QString& kind) {
    static const std::vector<std::pair<QString, QString>> kinds{
        {"Muhasebeci", "bookkeeper"},        {"Denetim", "controller"}, {"Direkt", "direct"},      {"Fax", "fax"},
        {"Yatırımcı", "investor-relations"}, {"Merkez", "main"},        {"Santral", "switchboard"}};
    for (const auto& [name, code] : kinds)
        if (kind.trimmed() == name)
            return code;
    return "other";
}

rKurumRecord readLedgerCompany() {
    TupQuery row("SELECT * FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId);
    rKurumRecord c;
    if (row.IsEmpty())
        return c;
    const auto text = [&row](const char* field) { return row[field].AsString(); };
    const auto orElse = [&text](const char* field, const char* other) {
        const QString value = text(field).trimmed();
        return value.isEmpty() ? text(other).trimmed() : value;
    };
    const QString area = DigitsOnly(text("PHONEAREACODE").trimmed());
    c.Company_VKNO = orElse("TAXNO", "TCKIMLIKNO").left(11);
    c.Company_Unvan = (text("COMPANYNAME") + ' ' + text("COMPANYNAME2")).trimmed().left(48).trimmed();
    c.Company_SubeAd = text("SUBEADI").left(32);
    c.Company_SubeNo = text("SUBEKODU").left(4);
    c.Company_NACE = text("NACE").left(24);
    c.Company_TelTur = ledgerPhoneKind(text("TELTURU")).left(18);
    c.Company_TelNo = (area + DigitsOnly(text("PHONE1").trimmed())).left(10);
    c.Company_FaxNo = (area + DigitsOnly(text("FAX").trimmed())).left(10);
    c.Company_BinaNo = text("BINAKAPINO").left(24);
    c.Company_Cadde = text("ADRESS2").left(48);
    c.Company_Sokak = text("ADRESS1").left(48);
    c.Company_Sehir = text("CITY").left(32);
    c.Company_PKodu = text("POSTCODE").left(10);
    c.Company_Ulke = text("COUNTRY").left(32);
    c.Company_ePosta = text("EMAIL").left(96);
    c.Company_Website = text("WEB").left(128);
    c.SMM_VKNO = orElse("MMVERGINO", "MMTCKIMLIKNO").left(11);
    c.SMM_Sozlesme = (text("MMSOZTUR") + ',' + text("MMSOZTARIHI") + ',' + text("MMSOZNO")).left(76);
    c.SMM_Unvan = CollapseSpaces(text("MMUNVANI") + ' ' + text("MMADI") + ' ' + text("MMSOYADI")).trimmed().left(112);
    c.SMM_TelTur = ledgerPhoneKind(text("MMTELTURU")).left(18);
    const QString mmArea = DigitsOnly(text("MMALANKODU"));
    c.SMM_TelNo = (mmArea + DigitsOnly(text("MMTELNO"))).left(10);
    c.SMM_FaxNo = (mmArea + DigitsOnly(text("MMFAXNO"))).left(10);
    c.SMM_ePosta = text("MMEMAIL").left(96);
    c.SMM_BinaNo = text("MMBINAKAPINO").left(24);
    c.SMM_Cadde = text("MMCADDE").left(48);
    c.SMM_Sokak = text("MMSOKAK").left(48);
    c.SMM_Sehir = text("MMSEHIR").left(32);
    c.SMM_PKodu = text("MMPOSTAKODU").left(10);
    c.SMM_Ulke = text("MMULKE").left(32);
    return c;
}

QString ledgerFileName(const rKurumRecord& company, const QDate& periodStart) {
    const QString branch = company.Company_SubeNo.trimmed();
    return company.Company_VKNO + '-' + periodStart.toString("yyyyMM") + "-Y-" +
           (branch.isEmpty() ? QString("0000") : branch.rightJustified(4, u'0')) + ".xml";
}

QString ledgerAmount(double amount) {
    const qint64 kurus = std::llround(amount * 100);
    return kurus == 0 ? QString("0") : QString::number(double(kurus) / 100, 'f', 2);
}

namespace {

/// Appends what is written to the bytes. The writer writes a month of lines in millions of small pieces, and a buffer
/// keeps a position and resizes its bytes to the end of each.
class Appending : public QIODevice {
public:
    explicit Appending(QByteArray& bytes) : bytes(bytes) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        bytes.append(data, size);
        return size;
    }

private:
    QByteArray& bytes;
};

class LedgerWriter {
public:
    LedgerWriter(QByteArray& bytes, bool withoutSeparators)
        : target(bytes), xml(&target), withoutSeparators(withoutSeparators) {
        xml.setAutoFormatting(true);
        xml.writeStartDocument("1.0");
    }

    void open(const QString& name) { xml.writeStartElement(name); }
    void close() { xml.writeEndElement(); }
    void leaf(const QString& name, const QString& text) {
        if (!withoutSeparators) {
            xml.writeTextElement(name, text);
            return;
        }
        QString plain = text;
        xml.writeTextElement(name, plain.replace(u';', u'.').replace(u'\'', u'.'));
    }
    void block(const QString& name, std::initializer_list<std::pair<QString, QString>> leaves) {
        open(name);
        for (const auto& [leafName, text] : leaves)
            leaf(leafName, text);
        close();
    }
    void finish() { xml.writeEndDocument(); }

private:
    Appending target;
    QXmlStreamWriter xml;
    bool withoutSeparators; ///< the semicolon text made of the document has no quoting
};

/// A total as the workstation writes a number: a decimal comma and no grouping.
QString localAmount(double amount) {
    return QString::number(std::round(amount * 100) / 100, 'f', 2).replace(u'.', u',');
}

void writeCompany(LedgerWriter& w, const rKurumRecord& c, const QDate& periodStart) {
    w.open("FirmaBilgisi");
    w.leaf("Aktif", "true");
    w.leaf("VKN", c.Company_VKNO);
    w.block("FirmaTelNo", {{"TelefonNoTanimi", c.Company_TelTur}, {"TelefonNo", c.Company_TelNo}});
    w.block("FirmaFaksNoYapisi", {{"FaksNo", c.Company_FaxNo}});
    w.block("FirmaEmailAdresYapisi", {{"EmailAdres", c.Company_ePosta}});
    w.block("FirmaUnvanBilgisi",
            {{"Unvan", c.Company_Unvan}, {"UnvanTanimi", c.Company_VKNO.size() > 10 ? "Adı Soyadı" : "Kurum Unvanı"}});
    if (!c.Company_SubeNo.trimmed().isEmpty())
        w.block("FirmaSubeBilgisi", {{"SubeKodu", c.Company_SubeNo}, {"SubeAdi", c.Company_SubeAd}});
    w.block("FirmaAdresBilgisi", {{"BinaKapiNo", c.Company_BinaNo},
                                  {"CaddeAdi", c.Company_Cadde},
                                  {"DigerAdresDetay", c.Company_Sokak},
                                  {"Sehir", c.Company_Sehir},
                                  {"PostaKodu", c.Company_PKodu},
                                  {"Ulke", c.Company_Ulke}});
    w.block("FirmaWebSitesi", {{"WebSiteAdresi", c.Company_Website}});
    w.leaf("FirmaNaceKodu", c.Company_NACE);
    // The accounting year that holds the month, which a company of a special period begins on its own day.
    const AccountingYear year = accountingYearOf(periodStart);
    w.leaf("HesapDonemiBaslangici", year.first.toString("yyyy-MM-dd"));
    w.leaf("HesapDonemiSonu", year.last.toString("yyyy-MM-dd"));
    w.open("MuhasebeciBilgisi");
    w.leaf("Aktif", "true");
    w.leaf("MuhasebeciAdi", c.SMM_Unvan);
    w.block("MuhasebeciAdresBilgisi", {{"MuhasebeciBinaKapiNo", c.SMM_BinaNo},
                                       {"MuhasebeciCaddeAdi", c.SMM_Cadde},
                                       {"MuhasebeciDigerAdresDetay", c.SMM_Sokak},
                                       {"SMuhasebeciSehirehir", c.SMM_Sehir},
                                       {"MuhasebeciUlke", c.SMM_Ulke},
                                       {"MuhasebeciPostaKodu", c.SMM_PKodu}});
    w.leaf("MuhasebeciSozlesmeTipiAciklamasi", c.SMM_Sozlesme);
    w.open("MuhasebeciIrtibatBilgisi");
    w.block("MuhasebeciTelefonBilgisi",
            {{"MuhasebeciTelefonTanimi", c.SMM_TelTur}, {"MuhasebeciTelefonNo", c.SMM_TelNo}});
    w.block("MuhasebeciFaksBilgisi", {{"MuhasebeciFaksNo", c.SMM_FaxNo}});
    w.block("MuhasebeciEmailBilgisi", {{"MuhasebeciEmailAdres", c.SMM_ePosta}});
    w.close();
    w.close();
    w.close();
}

void writeLine(LedgerWriter& w, const LedgerRow& row) {
    if (row.accountSubID.trimmed().isEmpty() || row.accountMainID.trimmed().isEmpty())
        throw Error(QString("Muhasebe Hesap kodu bulunamadı! (Yevmiye %1, %2)")
                        .arg(row.entryNumberCounter)
                        .arg(row.entryNumber));
    w.open("KayitDetayi");
    w.leaf("SatirYevmiyeMaddeNo", QString::number(row.lineNumberCounter));
    w.open("hesap");
    w.leaf("AnaHesapNo", row.accountMainID);
    w.leaf("AnaHesapAdi", row.accountMainDescription);
    w.block("AltHesap", {{"AltHesapNo", row.accountSubID}, {"AltHesapAdi", row.accountSubDescription}});
    w.close();
    w.leaf("Tutar", ledgerAmount(row.amount));
    w.leaf("BorcAlacakKodu", row.debitCreditCode);
    w.leaf("YevmiyeTarihi", row.postingDate);
    w.leaf("BelgeNo", row.documentNumber);
    w.leaf("BelgeReferansi", row.documentReference);
    if (!row.documentType.trimmed().isEmpty())
        w.leaf("BelgeTipi", row.documentType);
    if (!row.documentTypeDescription.trimmed().isEmpty())
        w.leaf("BelgeTipiTanimi", row.documentTypeDescription);
    if (!row.paymentMethod.isEmpty())
        w.leaf("OdemeTipi", row.paymentMethod);
    w.leaf("BelgeTarihi", row.documentDate);
    w.leaf("SatirAciklamasi", row.detailComment);
    w.close();
}

} // namespace

LedgerBook buildLedger(const rKurumRecord& company, const QDate& periodStart, const QDate& periodEnd,
                       const std::vector<LedgerRow>& rows, LedgerLayout layout, const LedgerProgress& progress) {
    LedgerBook book{company, periodStart, periodEnd};
    book.xml.reserve(qsizetype(rows.size()) * 900 + 4096);
    LedgerWriter w(book.xml, layout == LedgerLayout::Efb);
    w.open("Edefter");
    w.open("MuhasebeKayitlari");
    w.block("DokumanBilgisi", {{"DonemBaslangicTarihi", periodStart.toString("yyyy-MM-dd")},
                               {"DonemBitisTarihi", periodEnd.toString("yyyy-MM-dd")}});
    writeCompany(w, company, periodStart);
    qint64 debit = 0, credit = 0;
    bool entryOpen = false;
    int written = 0;
    for (const LedgerRow& row : rows) {
        if (progress && ++written % 100 == 0)
            progress(written, int(rows.size()));
        if (!entryOpen || row.entryNumberCounter != book.lastEntry) {
            if (entryOpen)
                w.close();
            else
                book.firstEntry = row.entryNumberCounter;
            entryOpen = true;
            book.lastEntry = row.entryNumberCounter;
            ++book.entries;
            w.open("MuhasebeKaydi");
            w.leaf("Girisci", row.enteredBy);
            w.leaf("GirisTarihi", row.enteredDate);
            w.leaf("MuhasebeFisNo", row.entryNumber);
            w.leaf("KayitAciklamasi", row.entryComment);
            w.leaf("YevmiyeMaddeNo", QString::number(row.lineNumberCounter));
            if (layout == LedgerLayout::Efb) {
                w.leaf("totalDebit", localAmount(row.totalDebit));
                w.leaf("totalCredit", localAmount(row.totalCredit));
            }
        }
        writeLine(w, row);
        (row.debitCreditCode == "D" ? debit : credit) += std::llround(row.amount * 100);
    }
    if (entryOpen)
        w.close();
    w.close();
    w.close();
    w.finish();
    book.debit = double(debit) / 100;
    book.credit = double(credit) / 100;
    return book;
}

} // namespace kavrel
