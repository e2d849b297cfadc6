// The style sheet that travels inside a document, filled with what UBL's own elements do not carry.
#include "core/components/replacer.h"
#include "core/messages/dialogs.h"
#include "core/text/text.h"
#include "edocuments/ubl/writing.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"

#include <QRegularExpression>

namespace kavrel {

QString LoadGibLogo(const UblSettings& settings) { return ubl::loadTemplate(settings, "GIB_LOGO.jpg", {}).toBase64(); }

namespace ubl {
namespace {

constexpr char GroupSeparator = 29;

/// The name that the provider's settings give for this kind of document; empty for the usual one.
QString chosenViewName(const TUBLDocument& doc) {
    if (doc.DokumanTipi == dteGrowers || doc.ProviderCode.isEmpty())
        return {};
    const bool abroad = doc.Senaryo == TFaturaSenaryo::IHRACAT || doc.Senaryo == TFaturaSenaryo::YOLCUBERABERFATURA;
    const QString column = doc.DokumanTipi == dteDespatch ? "EDESXSLTFILE"
                           : abroad                       ? "EINVEXPXSLTFILE"
                           : doc.isEArchive               ? "EARCHXSLTFILE"
                                                          : "EINVXSLTFILE";
    return db()
        .scalar("SELECT " + column + " FROM EINVENTEGRATOR WHERE UNIID = :ID", doc.ProviderCode)
        .toString()
        .trimmed();
}

QString LoadXSLTTemplate(const TUBLDocument& doc, const UblSettings& settings) {
    static const QStringList usualNames = {"Fatura.gorsel.xslt", "Fatura.gorsel.earsiv.xslt", "Irsaliye.gorsel.xslt",
                                           "Mustahsil.gorsel.xslt", "Fatura.gorsel.export.xslt"};
    QString name = chosenViewName(doc);
    if (name.isEmpty())
        name = usualNames[doc.DokumanTipi];
    QString view = loadTemplate(settings, name, usualNames.contains(name) ? "view.xslt" : "");
    if (view.isEmpty())
        MsgUyar(settings.templateFolder + name + " bulunamadı.");

    // What only the picker of views needs.
    static const QRegularExpression pickerData(
        R"(<(preViewImg|ThemaName)\b.*?</\1>|<xsl:variable\s+name="(?:preViewImg|ThemaName)\"(?:[^>]*/>|.*?</xsl:variable>))",
        QRegularExpression::DotMatchesEverythingOption);
    return view.remove(pickerData);
}

/// Safe wherever a style sheet may put it: in an element, or in an attribute.
QString escaped(QString text) {
    text.removeIf([](QChar letter) { return letter.unicode() < 0x20 && letter != '\n' && letter != '\r'; });
    return text.toHtmlEscaped().replace('\'', "&apos;");
}

QString boolean(bool value) { return value ? "true" : "false"; }

QString cells(const QStringList& values, const QString& attributes = {}) {
    QString row;
    for (const QString& value : values)
        row += "<td" + attributes + '>' + escaped(value) + "</td>\r\n";
    return row;
}

QString receiverTable(const TMuhatap& buyer) {
    const std::pair<const char*, QString> rows[] = {
        {"Teslim Alacak Kişi", buyer.Receiver_Name},
        {"Vergi No", buyer.Receiver_Taxno},
        {"Vergi Dairesi", buyer.Receiver_Taxoffice},
        {"Teslimat Adresi", buyer.Receiver_Address},
        {"İlçe/İl", buyer.Receiver_Town + '/' + buyer.Receiver_City},
        {"Ülke", buyer.Receiver_Country},
        {"Telefon", buyer.Receiver_Phone},
    };
    QString table = "<hr/><hr/><table border=\"0\">\r\n<tbody>\r\n<tr>\r\n"
                    "<td colspan=\"3\" align=\"center\"><b>Teslimat Adresi</b><br/></td>\r\n</tr>\r\n";
    for (const auto& [label, value] : rows) {
        if (!value.isEmpty())
            table += "<tr>\r\n" + cells({label, ":", value}) + "</tr>\r\n";
    }
    return table + "</tbody>\r\n</table>\r\n";
}

QString bankRows(const TUBLDocument& doc) {
    QString rows;
    for (const TBank& bank : doc.Banks) {
        const auto isThisBank = [&](const TIban& own) { return own.Iban.trimmed() == bank.Iban.trimmed(); };
        if (doc.KamuFaturasi && std::ranges::none_of(doc.SirketIban, isThisBank))
            continue;
        rows += "<tr>\r\n" + cells({bank.Name, bank.CurrType, bank.Iban, bank.Branch}, " class=\"bank_td\"") +
                cells({bank.AccountNo}, " class=\"bank_tdo\"") + "</tr>";
    }
    return rows;
}

QString scriptText(QString text) {
    text.replace('\\', "\\\\").replace('\'', "\\'").replace('<', "\\x3C").replace('\r', "\\r").replace('\n', "\\n");
    return '\'' + text + '\'';
}

/// The content of a second QR code, as an expression of the view's script.
QString DescriptionToQRCodeValue(const QString& base64) {
    QStringList pieces;
    for (const QString& part : QString::fromUtf8(DecodeBase64ToBytes(base64)).split(GroupSeparator)) {
        if (part == "\r\n")
            continue;
        pieces << (part.isEmpty() ? "" : scriptText(part) + " + ") + "String.fromCharCode(29)";
    }
    return pieces.join('+');
}

void addDespatchValues(TReplacer& values, const TUBLDocument& doc) {
    const bool hasQrCode = !doc.Not2.join("").isEmpty();
    if (hasQrCode)
        values.Add("[GS]", "29");
    values.Add("[_UCdelimiter]", ",");
    values.Add("[QR2CodeValue]", escaped(TurkishToAsciiCase(hasQrCode ? DescriptionToQRCodeValue(doc.MasterDescription1)
                                                                      : scriptText(doc.DescriptionToQRCodeValue))));
    values.Add("[DespatchNoteLine]", boolean(doc.DocumentLineNote));
    values.Add("[MasterDescription1]", hasQrCode ? "" : escaped(doc.MasterDescription1));
    values.Add("[MasterDescription2]", escaped(doc.MasterDescription2));
    values.Add("[MasterDescription1Value]", "[MasterDescription1]");
    values.Add("[MasterDescription2Value]", "[MasterDescription2]");
}

void addPictures(TReplacer& values, const TUBLDocument& doc, const UblSettings& settings) {
    values.Add("#GIB_LOGO#", LoadGibLogo(settings));
    if (doc.CompanyLogo.isEmpty())
        values.Add(
            R"(<img style="width:100%;" align="middle" alt="Company Logo" src="data:image/jpeg;base64,#COMPANY_LOGO#"/>)",
            "");
    values.Add("#COMPANY_LOGO#", escaped(doc.CompanyLogo));
    if (!doc.isEArchive || doc.SignLogo.isEmpty()) {
        for (const char* width : {"80%;", "91px"}) {
            values.Add(QString(R"(<img height="30px" style="width:%1" align="center" alt="Company Sign" )"
                               R"(src="data:image/jpeg;base64,#COMPANY_SIGN#"/>)")
                           .arg(width),
                       "");
        }
    }
    values.Add("#COMPANY_SIGN#", escaped(doc.SignLogo));
}

TReplacer placeholders(const TUBLDocument& doc, const UblSettings& settings) {
    const TMuhatap& buyer = doc.Alici;
    const bool hasReceiver = !buyer.Receiver_Name.isEmpty() && !buyer.Receiver_Taxno.isEmpty();
    const bool showsReceiver = hasReceiver || buyer.TeslimatAdresiniKullan;
    const bool hasOtherDiscounts =
        std::ranges::any_of(doc.Kalemler, [](const TKalem& line) { return !line.DigerIndOranlari.isEmpty(); });
    const QString secondNote = doc.Not2.join("\r\n");

    TReplacer values;
    if (doc.DokumanTipi == dteDespatch)
        addDespatchValues(values, doc);
    values.Add("[_delimiter]", ":");
    values.Add("[ExtraDeliveryAddress]", showsReceiver ? receiverTable(buyer) : "");
    values.Add("[UseDeliveryAddr]", boolean(showsReceiver));
    values.Add("[Description1]", escaped(doc.MasterDescription1));
    values.Add("[DeclaredForCarriageValueAmount]", formatNumber(doc.Navlun));
    values.Add("[InsuranceValueAmount]", formatNumber(doc.Sigorta));
    values.Add("[Banks]", bankRows(doc));
    values.Add("[Yazıile]", escaped(doc.YazileBelgeTutari));
    values.Add("[ManuelAddr]", boolean(hasReceiver && buyer.Receiver_GibEtiket.isEmpty()));
    values.Add(secondNote.isEmpty() ? "[BetonImgPrint]" : "[ConcreteImgPrint]", boolean(!secondNote.isEmpty()));
    values.Add("#NOTES2#", escaped(secondNote));
    values.Add("[UseDrivePersonDesPatchContact]", boolean(!buyer.TeslimEdenAlan.isEmpty()));
    values.Add("[IsGovInvoice]", boolean(doc.KamuFaturasi));
    values.Add("[IfExistsInvoiceNoteLineValue]", boolean(doc.DocumentLineNote));
    values.Add("[DateSeperator]", ".");
    values.Add("[IfExistsOtherDisCountsValue]", boolean(hasOtherDiscounts));
    values.Add("MalHizmetToplamTL", formatNumber(doc.TLKalemToplamTutar, "#,##0.00"));
    values.Add("VergilerDahilToplamTL", formatNumber(doc.TLVergiDahilTutar, "#,##0.00"));
    values.Add("OdenecekTutarTL", formatNumber(doc.TLOdenecekTutar, "#,##0.00"));
    addPictures(values, doc, settings);
    return values;
}

} // namespace

void EmbedXSLT(XmlNode root, const TUBLDocument& doc, const UblSettings& settings) {
    QString view = LoadXSLTTemplate(doc, settings);
    if (view.isEmpty())
        return;
    placeholders(doc, settings).MakeReplace(view);
    root["Signature"]
        .addBefore("cac:AdditionalDocumentReference/cbc:ID", "1")
        .addAfter("cbc:IssueDate", dateText(doc.Tarih))
        .addAfter("cbc:DocumentType", "XSLT")
        .addAfter("cac:Attachment/cbc:EmbeddedDocumentBinaryObject", toBase64Lines(view.toUtf8()).remove('\r'))
        .setAttribute("characterSetCode", "UTF-8")
        .setAttribute("encodingCode", "Base64")
        .setAttribute("filename", doc.No + ".xslt")
        .setAttribute("mimeCode", "application/xml");
}

} // namespace ubl
} // namespace kavrel
