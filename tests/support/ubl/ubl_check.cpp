#include "tests/support/ubl/ubl_check.h"

#include "edocuments/xml/xml_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <libxml/xmlschemas.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

namespace kavrel {
namespace {

QString schemaFolder() {
    QString found = qEnvironmentVariable("KAVREL_UBL_SCHEMAS");
    for (QDir folder(QCoreApplication::applicationDirPath()); found.isEmpty() && folder.cdUp();) {
        if (folder.exists("shared/ubl-tr"))
            found = folder.filePath("shared/ubl-tr");
    }
    return found;
}

template <class T>
auto owned(T* object, void (*release)(T*)) {
    return std::unique_ptr<T, void (*)(T*)>(object, release);
}

// The two functions of XPath 2.0 that the compiled schematron still calls, in its namespace for them.
const xmlChar* const xpath2 = reinterpret_cast<const xmlChar*>("urn:kavrel:xpath2");

QString popText(xmlXPathParserContextPtr context) {
    xmlChar* text = xmlXPathPopString(context);
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

/// matches(value, pattern[, flags]): whether the pattern is found anywhere in the value.
void matches(xmlXPathParserContextPtr context, int arguments) {
    if (arguments < 2 || arguments > 3) {
        xmlXPathSetArityError(context);
        return;
    }
    const QString flags = arguments == 3 ? popText(context) : QString();
    const QString pattern = popText(context), value = popText(context);
    QRegularExpression expression(pattern);
    if (flags.contains('i'))
        expression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    valuePush(context, xmlXPathNewBoolean(expression.match(value).hasMatch()));
}

/// exists(nodes): whether there is any.
void exists(xmlXPathParserContextPtr context, int arguments) {
    if (arguments != 1) {
        xmlXPathSetArityError(context);
        return;
    }
    xmlXPathObjectPtr nodes = valuePop(context);
    const bool any = nodes && nodes->type == XPATH_NODESET ? !xmlXPathNodeSetIsEmpty(nodes->nodesetval)
                                                           : nodes && xmlXPathCastToBoolean(nodes);
    xmlXPathFreeObject(nodes);
    valuePush(context, xmlXPathNewBoolean(any));
}

} // namespace

bool hasUblSchemas() { return !schemaFolder().isEmpty(); }

QString ublViolations(const QByteArray& xml) {
    const XmlDocument document(xml);
    const QString file = QString("%1/maindoc/UBL-%2-2.1.xsd").arg(schemaFolder(), document.root().name());
    const auto parser = owned(xmlSchemaNewParserCtxt(file.toUtf8()), xmlSchemaFreeParserCtxt);
    const auto schema = owned(xmlSchemaParse(parser.get()), xmlSchemaFree);
    if (!schema)
        return "Cannot read " + file;

    QString violations;
    const auto validator = owned(xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
    const auto collect = [](void* text, xmlError* error) { *static_cast<QString*>(text) += error->message; };
    xmlSchemaSetValidStructuredErrors(validator.get(), collect, &violations);
    xmlSchemaValidateDoc(validator.get(), document.raw());
    return violations;
}

QString schematronViolations(const QByteArray& xml) {
    static const bool registered = [] {
        xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("matches"), xpath2, matches);
        xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("exists"), xpath2, exists);
        return true;
    }();
    (void)registered;
    static const QString file = schemaFolder() + "/schematron/ubl-tr-main.xsl";
    const auto sheet =
        owned(xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(file.toUtf8().constData())), xsltFreeStylesheet);
    if (!sheet)
        return "Cannot read " + file;
    const XmlDocument document(xml);
    // The main rules know the e-archive's profile only under the e-archive's own rule set, which has its own checks.
    const bool archived = document.root()["ProfileID"].text() == "EARSIVFATURA";
    const auto report = owned(xsltApplyStylesheet(sheet.get(), document.raw(), nullptr), xmlFreeDoc);
    if (!report)
        return "The schematron did not run";

    xmlChar* text = nullptr;
    int size = 0;
    xsltSaveResultToString(&text, &size, report.get(), sheet.get());
    const XmlDocument svrl(QByteArray(reinterpret_cast<const char*>(text), size));
    xmlFree(text);
    QStringList broken;
    // The location names each element by its local name and namespace; the names alone say enough.
    static const QRegularExpression localName("local-name\\(\\)='(\\w+)'[^\\]]*\\](\\[\\d+\\])?");
    for (const XmlNode& failed : svrl.root().children("failed-assert")) {
        // This copy's list of withholding codes lacks 650, which its list of codes with their percents admits: only
        // that list's rule is passed over, and only for 650.
        if (failed.attribute("test").startsWith("contains($WithholdingTaxType,") &&
            failed["text"].text().contains("'650'"))
            continue;
        if (archived && failed.attribute("test").contains("contains($ProfileIDType, concat("))
            continue;
        QStringList path;
        for (const QRegularExpressionMatch& step : localName.globalMatch(failed.attribute("location")))
            path << step.captured(1) + step.captured(2);
        broken << failed["text"].text().simplified() + " (" + path.join('/') + ')';
    }
    return broken.join('\n');
}

QString embeddedViewOf(const QByteArray& xml) {
    const XmlDocument document(xml);
    const XmlNode attachment = document.root().children("AdditionalDocumentReference").back()["Attachment"];
    const XmlDocument view(QByteArray::fromBase64(attachment.text().toLatin1()));
    const auto sheet = owned(xsltParseStylesheetDoc(xmlCopyDoc(view.raw(), 1)), xsltFreeStylesheet);
    const auto page = owned(sheet ? xsltApplyStylesheet(sheet.get(), document.raw(), nullptr) : nullptr, xmlFreeDoc);
    if (!page)
        return {};

    xmlChar* text = nullptr;
    int size = 0;
    xsltSaveResultToString(&text, &size, page.get(), sheet.get());
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return html;
}

} // namespace kavrel
