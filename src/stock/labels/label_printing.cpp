#include "stock/labels/label_printing.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/devices/serial_devices.h"
#include "core/messages/dialogs.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "core/text/text.h"
#include "forms/printing/named_reports.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"
#include "stock/stock_card/stock_card_ports.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSerialPort>
#include <thread>

namespace kavrel {
namespace {

constexpr int mostReplacements = 11;
constexpr auto pause = std::chrono::seconds(4);
const QString errorText = "İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n";

/// "STOCKNAME||s,n||": the part of the stock name that a template asks for.
struct NamePart {
    int start = 0, length = 0;
};
std::optional<NamePart> namePartOf(const QString& labelTemplate) {
    static const QRegularExpression notation("STOCKNAME\\|\\|(\\d+),(\\d{1,3})\\|\\|");
    const auto match = notation.match(labelTemplate);
    if (!match.hasMatch())
        return {};
    return NamePart{match.captured(1).toInt(), match.captured(2).toInt()};
}

/// Puts the value in place of the placeholder, at most eleven times, searching from the start each time.
void replacePlaceholder(QString& text, const QString& placeholder, QString value, const QString& barcodeField,
                        DataSet& row) {
    if (placeholder == barcodeField && row.has("NOTTHIRTEEN") && row["NOTTHIRTEEN"].AsBoolean()) {
        // The printer adds the check digit itself.
        if (value.size() == 13)
            value.chop(1);
        if (value.size() == 8)
            value.chop(1);
    }
    const std::optional<NamePart> part = placeholder == "STOCKNAME" ? namePartOf(text) : std::nullopt;
    if (part)
        value = value.mid(std::max(part->start - 1, 0), part->length);
    for (int time = 0; time < mostReplacements; ++time) {
        const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseSensitive);
        if (at < 0)
            return;
        text.replace(at, placeholder.size(), value);
    }
}

/// Sends the label, whose empty lines a printer queue or folder does without.
void sendLabel(const QString& text, const QString& port, const QString& printerPath, bool machine) {
    const QByteArray bytes = TurkishToAsciiCase(text).toLatin1();
    writeFile(withTrailingSlash(session().RootPath.isEmpty() ? dataFolder() : session().RootPath) + "Barkod.txt",
              bytes);
    const bool serial =
        port.startsWith("COM", Qt::CaseInsensitive) || port.startsWith("/dev/tty") || port.startsWith("/dev/pts");
    if (serial) {
        QSerialPort line;
        line.setPortName(serialDeviceName(port));
        line.setBaudRate(9600);
        line.setParity(QSerialPort::NoParity);
        line.setDataBits(QSerialPort::Data8);
        line.setStopBits(QSerialPort::OneStop);
        line.setFlowControl(QSerialPort::NoFlowControl);
        if (!line.open(QIODevice::ReadWrite))
            throw Error(port + ": " + line.errorString());
        line.write(bytes);
        if (!line.waitForBytesWritten(5000))
            throw Error(port + ": " + line.errorString());
        line.close();
        if (machine)
            std::this_thread::sleep_for(pause);
        return;
    }
    if (!printerPath.isEmpty()) {
        QStringList lines = QString::fromLatin1(bytes).split('\n');
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        const QByteArray kept = lines.join('\n').toLatin1();
        const QString file = withTrailingSlash(scratchFolder()) + "DORVPOSPRINT.txt";
        writeFile(file, kept);
        const QString target = nativePath(printerPath);
        if (folderExists(target)) {
            // A folder that a printer or another program watches takes each label as a file of its own.
            writeFile(withTrailingSlash(target) + "DORVPOSPRINT-" +
                          QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz") + ".txt",
                      kept);
        } else {
            const ProgramResult sent = runProgram({"lp", {"-d", printerPath, "-o", "raw", file}});
            if (sent.exitCode != 0)
                throw Error(QString::fromLocal8Bit(sent.errors).trimmed());
        }
        std::this_thread::sleep_for(pause);
        return;
    }
    if (!port.isEmpty()) {
        QFile device(nativePath(port));
        if (!device.open(QIODevice::WriteOnly | QIODevice::Append) || device.write(bytes) != bytes.size())
            throw Error(port + ": " + device.errorString());
        device.close();
        if (machine)
            std::this_thread::sleep_for(pause);
        return;
    }
    MsgUyar("Port Tipi Tanımlı Değil.");
}

QString centred(QString text) {
    // Blanks go alternately behind and in front until the text fills the slip's 46 characters.
    for (bool behind = true; text.size() <= 45; behind = !behind)
        behind ? text.append(' ') : text.prepend(' ');
    return text;
}

QString rightAligned(const QString& text, int width) {
    return text.size() >= width ? text.left(width) : text.rightJustified(width);
}

} // namespace

QString fillLabel(const QString& labelTemplate, DataSet& row, const QString& barcodeField, const QString& machineType,
                  const QString& now) {
    QString text = labelTemplate;
    const bool withExtraName = text.contains("ILAVESTOKAD");
    for (Field* field : row.Fields()) {
        const QString name = field->FieldName();
        try {
            if (!machineType.isEmpty() && name == "BARCODE")
                continue;
            if (field->IsNull())
                continue;
            if (field->isText()) {
                const QString value = TurkishToAsciiCase(field->AsString());
                if (withExtraName && name == "STOCKNAME") {
                    replacePlaceholder(text, "STOCKNAME", value.left(20), barcodeField, row);
                    replacePlaceholder(text, "ILAVESTOKAD", value.mid(20, 120), barcodeField, row);
                } else {
                    replacePlaceholder(text, name, value, barcodeField, row);
                }
            } else if (field->isFraction() && name != "BARCODE") {
                replacePlaceholder(text, name, formatNumber(field->AsFloat(), "###,##0.00"), barcodeField, row);
            } else {
                replacePlaceholder(text, name, field->AsString(), barcodeField, row);
            }
        } catch (const std::exception&) {
            // One field that cannot be put in leaves the others.
        }
    }
    for (const char* date : {"TRH", "XTARIH"})
        replacePlaceholder(text, date, now, barcodeField, row);
    const QString barcode = row.has(barcodeField) ? row[barcodeField].AsString() : QString();
    replacePlaceholder(text, machineType.isEmpty() ? QString("BARCODE") : machineType, barcode, barcodeField, row);
    return text;
}

void BarkodPrint(DataSet& Dosya, int EtiketNo, const QString& BarkodFieldName, const QString& VPort, bool RaporDesign,
                 const QString& BarkodYaziciYolu) {
    try {
        const TupQuery label("SELECT * FROM LABELPRINT WHERE COMPANYID = :COMPANYID AND LABELNO = :LABELNO",
                             session().CompanyId, EtiketNo);
        if (label.IsEmpty())
            return void(MsgUyar("Etiket Tanımı bulunamadı."));
        if (const QString report = label["REPORTNAME"].AsString().trimmed(); !report.isEmpty()) {
            namedReports->RunReportByName({.fileName = report,
                                           .id = Dosya["STOCKID"].AsString(),
                                           .preview = false,
                                           .askPrinter = false,
                                           .printerName = IniReadString("Printers", "BarkodDefault"),
                                           .design = RaporDesign});
            return;
        }
        const QString path = label["PATH"].AsString().trimmed();
        const QString labelTemplate = path.isEmpty() ? label["DIZANY"].AsString() : readTextFile(nativePath(path));
        const QString machine = label["MACHINETYPE"].AsString().trimmed();
        const QString text = fillLabel(labelTemplate, Dosya, BarkodFieldName, machine,
                                       formatDate(QDateTime::currentDateTime(), "dd.mm.yy hh:mm"));
        sendLabel(text, VPort, BarkodYaziciYolu, !machine.isEmpty());
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& error) {
        MsgUyar(errorText + QString::fromUtf8(error.what()));
    }
}

TBilgiFisiParam GetBilgiFisiParam() {
    const auto read = [](const QString& key, const QString& fallback) {
        return IniReadString("BilgiFisFormu", key, fallback);
    };
    TBilgiFisiParam settings;
    QString* headings[] = {&settings.Baslik1, &settings.Baslik2, &settings.Baslik3,
                           &settings.Baslik4, &settings.Baslik5, &settings.Baslik6};
    QString* closings[] = {&settings.Son1, &settings.Son2, &settings.Son3,
                           &settings.Son4, &settings.Son5, &settings.Son6};
    for (int line = 0; line < 6; ++line) {
        *headings[line] = centred(read(QString("FBS%1").arg(line + 1), "*"));
        *closings[line] = read(QString("FSS%1").arg(line + 1), "*");
    }
    settings.CariBilgi = IniReadBool("BilgiFisFormu", "FBCB", false);
    settings.KagitGenislik = read("BASX", "280").toInt();
    settings.Font = read("FONT", "2").toInt();
    settings.FontTipi = read("FONTTIP", "1").toInt();
    settings.YatayOlcek = read("YOLCEK", "1").toInt();
    settings.DikeyOlcek = read("DOLCEK", "1").toInt();
    return settings;
}

QString informationSlip(const TBilgiFisiParam& settings, DataSet& header, DataSet* lines, const QString& now) {
    const QString stx(QChar(2));
    const QStringList headings{settings.Baslik1, settings.Baslik2, settings.Baslik3,
                               settings.Baslik4, settings.Baslik5, settings.Baslik6};
    const QStringList closings{settings.Son1, settings.Son2, settings.Son3,
                               settings.Son4, settings.Son5, settings.Son6};
    const bool test = !lines || lines->IsEmpty();

    int length = 48;
    for (const QString& line : headings + closings)
        length += line.isEmpty() ? 0 : 8;
    length += settings.CariBilgi ? 8 : 0;
    length += test ? 80 : 7 * lines->rowCount();
    length += length % 3;

    QStringList out{stx + "qA",     stx + "c" + QString::number(length).rightJustified(4, '0'),
                    stx + "O0220",  stx + "f220",
                    stx + "KW0300", stx + "KI7 ",
                    stx + "V0",     stx + "L",
                    "H10",          "PC",
                    "A2",           "D11"};
    int row = 0;
    const auto addText = [&](const QString& text) {
        if (text.isEmpty())
            return;
        row += 14;
        out << "12110250" + QString::number(row).rightJustified(3, '0') + "0011" + text;
    };
    if (!test) {
        const double total = lines->sum("TOTAL");
        if (total > 0) {
            addText(QString(30, ' ') + rightAligned(formatNumber(total, "#,##0.00 "), 15));
            addText(QString(30, ' ') + QString(15, '-'));
        }
        for (int line = lines->rowCount() - 1; line >= 0; --line) {
            const auto at = [&](const char* name) { return lines->valueAt(line, (*lines)[name]); };
            const QString unit = db().scalar("SELECT UNITNAME FROM VE_STOCK WHERE COMPANYID = :COMPANYID AND "
                                             "STOCKID = :STOCKID",
                                             session().CompanyId, at("STOCKID"))
                                     .toString();
            addText(TurkishToAsciiCase(at("STOCKNAME").toString().left(18).leftJustified(18)) + " " +
                    rightAligned(formatNumber(at("QUANTITY").toDouble(), "#,##0.00"), 5) + " " +
                    (unit.isEmpty() ? QString("  ") : unit.left(2)) + " " +
                    rightAligned(formatNumber(at("PRICE").toDouble(), "#,##0.00"), 8) +
                    rightAligned(formatNumber(at("TOTAL").toDouble(), "#,##0.00"), 9));
        }
    } else {
        for (int i = 1; i <= 10; ++i)
            addText("URUN5678901234567890           " +
                    rightAligned(formatNumber(i * 92.23, "#,##0.00 ") + session().CompanyCurrCode, 15));
    }
    addText(" ");
    if (!test && settings.CariBilgi) {
        addText(header["ACTNAME"].AsString() + " - F.N: " + header["RECEIPTNO"].AsString());
        out << "1A420250" + QString::number(row - 9).rightJustified(3, '0') + "0180" + header["RECEIPTNO"].AsString();
    }
    addText("TARIH : " + now);
    for (int line = 5; line >= 0; --line)
        addText(headings[line]);
    for (int line = 5; line >= 0; --line)
        addText(closings[line]);
    out << "^01"
        << "Q0001"
        << "E";
    return out.join("\r\n") + "\r\n";
}

void BilgiFisiYazNew(DataSet& tmpMaster, DataSet* tmpDetail) {
    if (!YaziciVar())
        return void(MsgUyar("Çevre Birimlerinden Barkod yazıcıyı işaretleyin."));
    const TBilgiFisiParam settings = GetBilgiFisiParam();
    QSerialPort port;
    const QString portName = ApplyComPortSet(SerialDevice::LabelPrinter, port, false);
    const QString text =
        informationSlip(settings, tmpMaster, tmpDetail, formatDate(QDateTime::currentDateTime(), "dd.mm.yyyy hh:mm"));
    writeFile(withTrailingSlash(scratchFolder()) + "BilgiFisiTemp.txt", text.toUtf8());
    const QByteArray bytes = TurkishToAsciiCase(text).toLatin1();
    if (portName.startsWith("COM", Qt::CaseInsensitive) || portName.startsWith("/dev/tty") ||
        portName.startsWith("/dev/pts")) {
        if (!port.isOpen() && !port.open(QIODevice::ReadWrite)) {
            MsgUyar("Port Açılışı Gerçekleşmedi", mtWarning);
            throw Error(portName + ": " + port.errorString());
        }
        port.write(bytes);
        port.waitForBytesWritten(5000);
        port.close();
        return;
    }
    QFile device(nativePath(portName));
    if (!device.open(QIODevice::WriteOnly | QIODevice::Append) || device.write(bytes) != bytes.size())
        throw Error(portName + ": " + device.errorString());
}

BranchPort GetSubeSec(const QString& VPort) {
    BranchPort result{.branch = session().SUBEID, .port = VPort};
    if (result.branch == 0) {
        if (!TableHasRecord("SUBE", CompanyCond()))
            return result;
        const Owned<> choice = makeForm("TfrmSubeSec");
        if (choice->ShowModal() != mrOk)
            RollbackAndAbort();
        result.branch = choice->get<CustomEdit>("cb").EditValue().toInt();
    }
    const Value own = db().scalar("SELECT TOP 1 COMPORT FROM COMPORTLIST WHERE SUBEID = :ID AND ISNULL(COMPORT, '') <> "
                                  "'' ORDER BY COMPORT",
                                  result.branch);
    if (!own.isNull())
        result.port = own.toString().trimmed();
    session().tmpPort = result.port;
    return result;
}

namespace {

/// The Turkish letters, and the characters that their bytes of the DOS code page are in the Windows one.
constexpr char16_t turkishLetters[] = u"ÇÖÜçöüĞğİıŞş";
constexpr char16_t dosPositions[] = u"\u20AC\u2122\u0161\u2021\u201D\u0081\u00A6\u00A7\u02DC\u008D\u009E\u0178";

QString mapped(const QString& text, QStringView from, QStringView to) {
    QString result = text;
    for (QChar& character : result)
        if (const auto position = from.indexOf(character); position >= 0)
            character = to[position];
    return result;
}

} // namespace

QString TurkishToDosChars(const QString& text) { return mapped(text, turkishLetters, dosPositions); }
QString DosCharsToTurkish(const QString& text) { return mapped(text, dosPositions, turkishLetters); }

namespace {

/// The stock card's labels go to the label definition's own port, else to the workstation's label printer.
class LabelPrinting final : public LabelPrinter {
    void BarkodPrint(DataSet& row, int labelNo, const QString& printerPath, const QString& barcodeField) override {
        const QString own = db().scalar("SELECT COMPORT FROM LABELPRINT WHERE COMPANYID = :CI AND LABELNO = :NO",
                                        session().CompanyId, labelNo)
                                .toString();
        const QString port = !own.trimmed().isEmpty() ? own.trimmed()
                             : YaziciVar()            ? serialSettings(SerialDevice::LabelPrinter).portName
                                                      : QString();
        kavrel::BarkodPrint(row, labelNo, barcodeField, port, false, printerPath);
    }
};

[[maybe_unused]] const auto& connected = labelPrinter.connect<LabelPrinting>();

} // namespace

} // namespace kavrel
