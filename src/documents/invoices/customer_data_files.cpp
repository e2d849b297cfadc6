#include "documents/invoices/customer_data_files.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/text/text.h"
#include "documents/items/item_ports.h"
#include "platform/data/formats.h"
#include "platform/os/code_pages.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrlQuery>

#include <cmath>

namespace kavrel {
namespace {

constexpr int SalesInvoice = 101;
constexpr int SalesDispatch = 102;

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

/// The delivery address as it stands (`lines`), and as the invoice and consignee records take it: the postal line
/// moves up into an empty address line.
struct Address {
    QString lines[3];
    QString a1, a2, a3, p;
};

Address deliveryAddress(const DataSet& header) {
    Address address;
    TupQuery row("SELECT * FROM GLBADDRESS WHERE COMPANYID = :CI AND CARDID = :CARD AND GLBADDRESSID = :ID",
                 session().CompanyId, header["ACTID"].AsInteger(), header["DELIVERYADDRESSID"].AsInteger());
    if (row.IsEmpty())
        return address;
    for (int line = 0; line < 3; ++line)
        address.lines[line] = ascii(row[QString("ADDRESS%1").arg(line + 1)].AsString());
    address.a1 = address.lines[0];
    address.a2 = address.lines[1];
    address.a3 = address.lines[2];
    QStringList postal;
    for (const char* name : {"POSTALCODE", "TOWN", "CITY"})
        postal << ascii(row[name].AsString());
    address.p = postal.join(u' ');
    // The third line takes the postal line first, and the second only what is left of it.
    if (address.a3.isEmpty())
        address.a3 = std::exchange(address.p, {});
    if (address.a2.isEmpty())
        address.a2 = std::exchange(address.p, {});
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

QString supplierCodeReading() { return "SELECT SUPPLIERCODE FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID"; }
QString eInvoiceReading() {
    return "SELECT ACTNAME2, EINVOICE, EINVOICEPATH FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID";
}

} // namespace

QString automakerInvoiceFile(const ItemDocumentRecord& document, QString* fileName) {
    DataSet& header = document.header;
    // Most customers have no supplier code at an automaker, which tells before their whole card is read.
    if (GetDataAsString(supplierCodeReading(), {header["ACTID"].value()}).isEmpty())
        return {};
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
                .add(to.lines[0], 35)
                .add(to.lines[1], 35)
                .add(to.lines[2], 35)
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
    TupQuery act(eInvoiceReading(), header["ACTID"].AsInteger());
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

/// The three-letter group of a dispatch by its first special code, else "129".
QString dispatchGroupCode(const DataSet& header) {
    const QString description =
        GetDataAsString("SELECT DESCRIPTION FROM GLBSPECDEF WHERE " + CompanyCond() +
                            " AND ROOT = 'VE_DELIVERY' AND ROOTFIELD = 'SPECCODE1' AND CODE = :CODE",
                        {header["SPECCODE1"].AsString()});
    return description.size() == 3 ? description : "129";
}

/// The packages that a quantity fills, whole or not: the quotient's binary noise (2.1 of 0.7 a package giving
/// 3.0000000000000004) fills no further package.
double packages(double quantity, double perPackage) { return roundDecimal(quantity / perPackage, 9); }

struct DispatchLine {
    QString stockNo, groupCode, unit, quantity, packageName, packageQuantity, packageCount;
};

struct Dispatch {
    QString id, name2, receiver, group, documentNo, trip, plate;
    QDateTime date, now;
    std::vector<DispatchLine> lines;
};

Dispatch readDispatch(const ItemDocumentRecord& document, const DataSet& act) {
    DataSet& header = document.header;
    Dispatch dispatch{.id = zeroPadded(QString::number(document.id), 7),
                      .name2 = act["ACTNAME2"].AsString(),
                      .receiver = act["DESCRIPTION"].AsString(),
                      .group = dispatchGroupCode(header),
                      .documentNo = header["DOCUMENTNO"].AsString(),
                      .date = header["TRANSDATE"].AsDateTime(),
                      .now = ServerNow()};
    const QString userTable = "USRVE_DELIVERY_102_" + QString::number(session().CompanyId);
    for (auto [column, value] : {std::pair{"SEFERNO", &dispatch.trip}, std::pair{"PLAKA", &dispatch.plate}})
        if (tableHasColumn(userTable, column))
            *value = GetDataAsString("SELECT " + QString(column) + " FROM " + userTable +
                                         " WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                                     {session().CompanyId, document.id});
    document.storedLines.forEach([&] {
        DataSet& line = document.storedLines;
        const int stockId = line["STOCKID"].AsInteger();
        TupQuery stock("SELECT STOCKNO, GROUPCODE FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                       session().CompanyId, stockId);
        TupQuery package(
            "SELECT B.PACKAGENAME, PACKAGEQUANTITY FROM STOCK A, STOCKPACKAGE B WHERE A.COMPANYID = "
            "B.COMPANYID AND A.STOCKPACKAGEID = B.STOCKPACKAGEID AND A.COMPANYID = :CI AND A.STOCKID = :ID",
            session().CompanyId, stockId);
        const double quantity = line["QUANTITY"].AsFloat();
        const double perPackage = package.IsEmpty() ? 0 : package["PACKAGEQUANTITY"].AsFloat();
        const QString group = stock["GROUPCODE"].AsString().trimmed();
        dispatch.lines.push_back(
            {.stockNo = stock["STOCKNO"].AsString(),
             .groupCode = group.isEmpty() ? "S" : group,
             .unit = GetDataAsString("SELECT UNITNAME FROM STOCKUNIT WHERE COMPANYID = :CI AND UNITID = :ID",
                                     {session().CompanyId, line["UNITID"].AsInteger()})
                         .left(2),
             .quantity = formatNumber(quantity),
             .packageName = package.IsEmpty() ? QString() : package["PACKAGENAME"].AsString(),
             .packageQuantity = package.IsEmpty() ? QString() : formatNumber(perPackage),
             .packageCount =
                 QString::number(perPackage > 0 ? static_cast<qint64>(std::ceil(packages(quantity, perPackage))) : 0)});
    });
    return dispatch;
}

QString dispatchJson(const Dispatch& dispatch) {
    // The members go out in the order that the receiver's service reads them, so the text is written by hand.
    const auto member = [](const char* name, const QString& value) {
        return "\"" + QString(name) + "\":" +
               QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    QStringList lines;
    for (const DispatchLine& line : dispatch.lines)
        lines << "{" +
                     QStringList{member("muhendislikNo", {}),
                                 member("parcaTuru", line.groupCode),
                                 member("olcuBirimi", line.unit),
                                 member("not1", {}),
                                 member("ambalajAdedi", line.packageCount),
                                 member("not2", {}),
                                 member("resimNo", line.stockNo),
                                 member("miktar", line.quantity),
                                 member("parcaUretimTarihi", dispatch.date.toString("dd.MM.yyyy")),
                                 member("ambalajIcAdedi", line.packageQuantity),
                                 member("odmNo", {}),
                                 member("ambalajKodu", line.packageName)}
                         .join(u',') +
                     "}";
    return "{" +
           QStringList{member("rampaNoktasi", {}),
                       member("dosyaTarihi", dispatch.now.toString("dd.MM.yyyy hh:mm")),
                       member("dosyaNo", dispatch.id),
                       member("seferNo", dispatch.trip),
                       member("irsaliyeTarihi", dispatch.date.toString("dd.MM.yyyy hh:mm")),
                       "\"irsDetayList\":[" + lines.join(u',') + "]",
                       member("irsaliyeNo", dispatch.documentNo),
                       member("firmaNo", dispatch.name2),
                       member("aracPlaka", dispatch.plate),
                       member("paketKodu", {}),
                       member("alici", dispatch.receiver),
                       member("siparisNo", dispatch.group)}
               .join(u',') +
           "}";
}

QString dispatchText(const Dispatch& dispatch) {
    QString text;
    for (const DispatchLine& line : dispatch.lines) {
        const QString date = dispatch.date.toString("ddMMyyyy");
        const QStringList fields{dispatch.id,
                                 dispatch.name2,
                                 dispatch.receiver,
                                 dispatch.group,
                                 dispatch.documentNo,
                                 date,
                                 {},
                                 dispatch.now.toString("ddMMyyyy"),
                                 dispatch.now.toString("hhmmss"),
                                 dispatch.trip,
                                 dispatch.plate,
                                 line.stockNo,
                                 "S",
                                 line.unit,
                                 line.quantity,
                                 line.packageName,
                                 line.packageQuantity,
                                 line.packageCount,
                                 {},
                                 date,
                                 {},
                                 {},
                                 {}};
        for (const QString& field : fields)
            text += field + u';';
        text += "\r\n";
    }
    return text + "#" + QString::number(dispatch.lines.size()) + "\r\n";
}

/// Posts the dispatch to the customer's service as a form; a refusal or silence is shown, and the file follows.
void postDispatch(const QString& address, const QString& companyCode, const QString& json) {
    const QUrl url(address);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setTransferTimeout(60'000);
    QUrlQuery form;
    form.addQueryItem("firmaNo", QString(companyCode).replace(u'+', "%2B"));
    form.addQueryItem("irsaliyeData", QString(json).replace(u'+', "%2B"));
    QNetworkAccessManager network;
    QNetworkReply* reply = network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    QEventLoop waiting;
    QObject::connect(reply, &QNetworkReply::finished, &waiting, &QEventLoop::quit);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError) {
        WriteLog("İrsaliye verisi " + url.host() + " adresine gönderilemedi: " + reply->errorString());
        ShowOneError(reply->errorString());
    } else if (const QString answer = QString::fromUtf8(reply->readAll()); !answer.isEmpty()) {
        MsgUyar("'" + address + "'" + " bağlantısından dönen yanıt : " + "\r\r" + answer, mtInformation);
    }
    reply->deleteLater();
}

} // namespace

QString dispatchDataFile(const ItemDocumentRecord& document, QString* json) {
    if (document.kind != SalesDispatch || document.storedLines.IsEmpty())
        return {};
    TupQuery act("SELECT * FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID", document.header["ACTID"].AsInteger());
    if (act.IsEmpty() || !act["EDELIVERY"].AsBoolean())
        return {};
    const Dispatch dispatch = readDispatch(document, act);
    if (json)
        *json = dispatchJson(dispatch);
    return dispatchText(dispatch);
}

namespace {

void writeDispatchDataFile(const ItemDocumentRecord& document) {
    QString json;
    const QString text = dispatchDataFile(document, &json);
    if (text.isEmpty())
        return;
    TupQuery act("SELECT ACTNO, ACTNAME2, EDELIVERYPATH, EDISRVLINK FROM ACT WHERE " + CompanyCond() +
                     " AND ACTID = :ID",
                 document.header["ACTID"].AsInteger());
    if (const QString address = act["EDISRVLINK"].AsString(); !address.isEmpty())
        postDispatch(address, act["ACTNAME2"].AsString(), json);
    const QString folder = act["EDELIVERYPATH"].AsString();
    const QString name = fileNamePart(act["ACTNO"].AsString().left(3)) + zeroPadded(QString::number(document.id), 7);
    if (!QDir(folder).exists()) {
        ShowOneError("'" + folder + "'" + " yolu bulunamadı." + "\r\r" + "irsaliye verisi " + "'" + name + ".txt'" +
                     " dosyasına yazılamadı.");
        return;
    }
    QFile signal(folder + name + ".ok");
    if (!signal.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            (folder + name + ".ok Dosyası Oluşturulamadı. Hata:" + signal.errorString()).toStdString());
    signal.close();
    writeFile(folder + name + ".txt", text);
}

class DataFiles : public CustomerDataFiles {
public:
    /// The customer's supplier code and e-invoice columns, which most customers leave empty, are asked at once.
    std::vector<sql::Connection::Batch> firstReadings(const ItemDocumentRecord& document) override {
        if (document.kind != SalesInvoice || document.storedLines.IsEmpty())
            return {};
        return {{supplierCodeReading(), {document.header["ACTID"].value()}},
                {eInvoiceReading(), {document.header["ACTID"].AsInteger()}}};
    }

    void write(const ItemDocumentRecord& document) override {
        try {
            if (document.kind == SalesDispatch)
                writeDispatchDataFile(document);
            if (document.kind != SalesInvoice)
                return;
            db().readAhead(firstReadings(document));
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
