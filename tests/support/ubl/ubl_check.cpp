#include "tests/support/ubl/ubl_check.h"

#include "edocuments/xml/xml_document.h"

#include <QCoreApplication>
#include <QDir>
#include <libxml/xmlschemas.h>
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
