#include "documents/invoices/customer_data_files.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/text/text.h"
#include "documents/items/item_ports.h"
#include "platform/data/formats.h"
#include "platform/os/code_pages.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>

namespace kavrel {
namespace {

constexpr int SalesInvoice = 101;

QString ascii(const QString& text) { return TurkishToAsciiCase(text); }
QString withoutBlanks(QString text) { return text.remove(u' '); }
QString ymd(const QDateTime& date) { return date.isValid() ? date.toString("yyyyMMdd") : QString(); }

/// A file name taken from a document number keeps none of the characters that would lead it into another folder.
QString fileNamePart(QString text) {
    static const QString pathCharacters = R"(/\:*?"<>|)";
    for (QChar& c : text)
        if (pathCharacters.contains(c) || c < u' ')
            c = u'_';
    return text == ".." || text == "." ? QString(text).replace(u'.', u'_') : text;
}

/// Writes the whole text or nothing: a file that could not be finished is not left behind.
void writeFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toCodePage(text)) < 0 || !file.commit())
        throw std::runtime_error((path + " Dosyası Oluşturulamadı. Hata:" + file.errorString()).toStdString());
}

/// The records of the automaker's invoice file: fields cut and padded to their widths.
class FixedRecord {
public:
    explicit FixedRecord(const QString& tag) { add(tag, 3); }
    FixedRecord& add(const QString& text, int width, bool right = false, bool blank = true) {
        const QString cut = text.left(width);
        line += right ? cut.rightJustified(width) : cut.leftJustified(width);
        if (blank)
            line += u' ';
        return *this;
    }
    /// The value times 1000, as a whole number.
    FixedRecord& amount(double value, int width, bool blank = true) {
        return add(QString::number(std::llround(value * 1000)), width, true, blank);
    }
    /// The last field, followed by the line break.
    QString end(const QString& text, int width, bool right = false) {
        add(text, width, right, false);
        return line + "\r\n";
    }
    QString line;
};

struct Address {
    QString a1, a2, a3, p;
};

Address deliveryAddress(const DataSet& header) {
    Address address;
    TupQuery row("SELECT * FROM GLBADDRESS WHERE COMPANYID = :CI AND CARDID = :CARD AND GLBADDRESSID = :ID",
                 session().CompanyId, header["ACTID"].AsInteger(), header["DELIVERYADDRESSID"].AsInteger());
    if (row.IsEmpty())
        return address;
    address.a1 = ascii(row["ADDRESS1"].AsString());
    address.a2 = ascii(row["ADDRESS2"].AsString());
    address.a3 = ascii(row["ADDRESS3"].AsString());
    QStringList postal;
    for (const char* name : {"POSTALCODE", "TOWN", "CITY"})
        postal << ascii(row[name].AsString());
    address.p = postal.join(u' ');
    if (address.a3.isEmpty()) {
        address.a3 = std::exchange(address.p, {});
        if (address.a2.isEmpty())
            address.a2 = std::exchange(address.a3, {});
    }
    return address;
}

/// "###.00" with a point, padded with "0" on the left to the width and cut to it.
QString dataNumber(double value, int width) {
    QString text = QString::number(roundDecimal(value, 2), 'f', 2);
    if (text.startsWith("0."))
        text.remove(0, 1);
    else if (text.startsWith("-0."))
        text.remove(1, 1);
    return text.rightJustified(width, u'0', true);
}
QString zeroPadded(const QString& text, int width) { return text.rightJustified(width, u'0', true); }

} // namespace

QString automakerInvoiceFile(const ItemDocumentRecord& document, QString* fileName) {
    DataSet& header = document.header;
    TupQuery act("SELECT * FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID", session().CompanyId,
                 header["ACTID"].AsInteger());
    if (act.IsEmpty() || act["SUPPLIERCODE"].AsString().isEmpty())
        return {};
    TupQuery company("SELECT * FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId);
    const Address to = deliveryAddress(header);
    const QString companyName = ascii(company["COMPANYNAME"].AsString());
    if (fileName) {
        const int blank = companyName.indexOf(u' ');
        *fileName = (blank < 0 ? QString() : companyName.left(blank)) + "_" +
                    fileNamePart(header["RECEIPTNO"].AsString()) + ".inv";
    }
    const QString turkey = "TR";
    QString text;
    text += FixedRecord("MID")
                .add(header["RECEIPTNO"].AsString(), 17, true)
                .add(ymd(header["TRANSDATE"].AsDateTime()), 12, false, false)
                .add({}, 35, false, false)
                .add(act["EDICODE"].AsString(), 52)
                .end(company["EDICODE"].AsString(), 52);
    text += FixedRecord("BDT")
                .add(act["CUSTOMERCODE"].AsString(), 17)
                .add(to.a1, 35)
                .add(to.a2, 35)
                .add(to.a3, 35)
                .add({}, 35)
                .add(ascii(act["ESPECCODE1"].AsString()), 36)
                .add(withoutBlanks(header["TAXNO"].AsString()), 17)
                .end(turkey, 4);
    text += FixedRecord("SDT")
                .add(company["EDICODE"].AsString(), 17)
                .add(ascii(company["ADRESS1"].AsString()), 35)
                .add(ascii(company["ADRESS2"].AsString()), 35)
                .add(ascii(company["ADRESS3"].AsString()), 35)
                .add({}, 35)
                .add(companyName, 36)
                .add(withoutBlanks(ascii(company["TAXNO"].AsString())), 17)
                .add(turkey, 4)
                .end(act["SUPPLIERCODE"].AsString(), 17);
    text += FixedRecord("INV")
                .add(act["CUSTOMERCODE"].AsString(), 17)
                .add(to.a1, 35)
                .add(to.a2, 35)
                .add(to.a3, 35)
                .add(to.p, 35)
                .add(ascii(act["ESPECCODE2"].AsString()), 35)
                .end(ascii(act["ESPECCODE3"].AsString()), 17);
    text += FixedRecord("INS").add("TRY4", 4).add("1", 4, true).end(ymd(header["DUEDATE"].AsDateTime()), 12);

    DataSet& lines = document.storedLines;
    double lastVat = 0;
    int position = 0;
    lines.forEach([&] {
        ++position;
        TupQuery stock("SELECT STOCKNAME, STOCKNAME2 FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                       session().CompanyId, lines["STOCKID"].AsInteger());
        TupQuery dispatch("SELECT B.RECEIPTNO, B.TRANSDATE FROM DELIVERYTRANS A, DELIVERY B WHERE "
                          "A.COMPANYID = B.COMPANYID AND A.RECEIPTID = B.RECEIPTID AND A.COMPANYID = :CI AND "
                          "A.ROOT = :ROOT AND A.ROOTID = :ID AND A.ROOTRECEIPTITEMNO = :ITEM",
                          session().CompanyId, document.kind, document.id, lines["ITEMNO"].AsInteger());
        FixedRecord lin("LIN");
        lin.add(QString::number(position), 6)
            .add(withoutBlanks(stock["STOCKNAME2"].AsString()), 35, true)
            .add(formatNumber(lines["QUANTITY"].AsFloat()), 9, true)
            .add(ascii(stock["STOCKNAME"].AsString()), 35)
            .add(lines["TRANSCODE"].AsString(), 17, true)
            .amount(lines["PRICE"].AsFloat(), 11)
            .amount(lines["TOTAL"].AsFloat(), 11)
            .add("1", 8, true);
        if (dispatch.IsEmpty())
            lin.add({}, 17).add({}, 12);
        else
            lin.add(dispatch["RECEIPTNO"].AsString(), 17, true).add(ymd(dispatch["TRANSDATE"].AsDateTime()), 12);
        lastVat = lines["VAT"].AsFloat();
        text += lin.amount(lastVat, 8).end("200", 4);
        text += FixedRecord("CSG")
                    .add(act["FACTORYCODE"].AsString(), 17)
                    .add(to.a1, 35)
                    .add(to.a2, 35)
                    .add(to.a3, 35)
                    .add(to.p, 35)
                    .end(ascii(act["ESPECCODE4"].AsString()), 35);
    });
    const double breakTotal = roundDecimal(header["BREAKTOTAL"].AsFloat(), 3);
    FixedRecord fat("FAT");
    fat.amount(breakTotal, 11)
        .amount(breakTotal, 11)
        .amount(lastVat, 8)
        .add("200", 4)
        .amount(roundDecimal(header["VATSUM"].AsFloat(), 3), 11)
        .amount(roundDecimal(header["TOTAL"].AsFloat(), 3), 11, false);
    return text + fat.line;
}

QString invoiceDataFile(const ItemDocumentRecord& document, const QDate& today, QString* fileName) {
    DataSet& header = document.header;
    DataSet& lines = document.storedLines;
    if (document.kind != SalesInvoice || lines.IsEmpty())
        return {};
    TupQuery act("SELECT ACTNAME2, EINVOICE, EINVOICEPATH FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                 header["ACTID"].AsInteger());
    if (act.IsEmpty() || !act["EINVOICE"].AsBoolean())
        return {};
    const QString name2 = act["ACTNAME2"].AsString();
    if (fileName)
        *fileName = fileNamePart(name2.left(3) + today.toString("MMyyyy") + QString::number(document.id) + ".txt");
    const QString k = name2.left(4);
    const QString date = ymd(header["TRANSDATE"].AsDateTime());
    const QString number = zeroPadded(header["DOCUMENTNO"].AsString(), 6);
    QStringList records;
    records << "1TH" + k + today.toString("yyyyMMdd");
    QString totals = "2FH" + k + date + number +
                     dataNumber(header["TOTAL"].AsFloat() - header["VATSUM"].AsFloat(), 15) +
                     dataNumber(header["VATSUM"].AsFloat(), 13);
    const int type = header["RECEIPTTYPE"].AsInteger();
    if (type > 0 && GetDocumentTypeValue(type, "PRICEDIFF").toBool()) {
        totals += header["TRANSDATE"].AsDateTime().toString("yyyyMM");
    } else {
        int listed = 0;
        for (DataSet& dispatch :
             TupQuery("SELECT DISTINCT B.DOCUMENTNO FROM DELIVERYTRANS A, DELIVERY B WHERE A.COMPANYID = B.COMPANYID "
                      "AND A.CPERIODID = B.CPERIODID AND A.RECEIPTID = B.RECEIPTID AND " +
                          AliasCompanyCond("A") + " AND " + AliasPeriodCond("A") +
                          " AND A.ROOT = :ROOT AND A.ROOTID = :ID ORDER BY B.DOCUMENTNO",
                      document.kind, document.id)) {
            if (listed++ == 20)
                break;
            totals += zeroPadded(dispatch["DOCUMENTNO"].AsString(), 6);
        }
    }
    records << totals;
    int position = 0;
    lines.forEach([&] {
        ++position;
        const QString stockNo = GetCardNoById("STOCK", lines["STOCKID"].AsInteger());
        records << "3DE" + k + date + number + stockNo.mid(1, 11).rightJustified(11, u' ', true) +
                       dataNumber(lines["PRICE"].AsFloat(), 13) + dataNumber(lines["QUANTITY"].AsFloat(), 11) +
                       dataNumber(lines["TOTAL"].AsFloat(), 15) + dataNumber(lines["VATTOTAL"].AsFloat(), 13) +
                       zeroPadded(QString::number(position), 3);
    });
    records << "4FF" + k + date + number + zeroPadded(QString::number(position), 3);
    records << "5TF" + k + today.toString("yyyyMMdd");
    QString text;
    for (const QString& record : records)
        text += record.leftJustified(180) + "\r\n";
    return text;
}

namespace {

class DataFiles : public CustomerDataFiles {
public:
    void write(const ItemDocumentRecord& document) override {
        if (document.kind != SalesInvoice)
            return;
        try {
            QString name;
            const QString automaker = automakerInvoiceFile(document, &name);
            if (!automaker.isEmpty())
                writeFile(folderOf(document) + name, automaker);
            const QString data = invoiceDataFile(document, QDate::currentDate(), &name);
            if (!data.isEmpty())
                writeFile(folderOf(document) + name, data);
        } catch (const std::runtime_error& error) {
            ShowOneError(QString::fromStdString(error.what()));
        }
    }

private:
    static QString folderOf(const ItemDocumentRecord& document) {
        return GetDataAsString("SELECT EINVOICEPATH FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                               {document.header["ACTID"].value()});
    }
};

[[maybe_unused]] const auto& connected = customerDataFiles.connect<DataFiles>();

} // namespace
} // namespace kavrel
