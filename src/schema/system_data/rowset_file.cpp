#include "schema/system_data/rowset_file.h"

#include "schema/upgrade/stored_schema.h"

#include <QXmlStreamReader>

namespace kavrel::schema {
namespace {

using sql::DataType;

const QString schemaSpace = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
const QString typeSpace = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
const QString rowsetSpace = "urn:schemas-microsoft-com:rowset";
const QString rowSpace = "#RowsetSchema";

struct FileColumn {
    QString attribute;
    QString type;
};

Value valueOf(const QString& text, const QString& type) {
    static const QStringList wholeNumbers{"int", "i1", "i2", "i4", "i8", "ui1", "ui2", "ui4"};
    if (type == "boolean")
        return text == "1" || text.compare("true", Qt::CaseInsensitive) == 0;
    if (type == "bin.hex")
        return QByteArray::fromHex(text.toLatin1());
    if (type.startsWith("date"))
        return Value(QString(text).replace('T', ' ').left(23)).toMoment();
    if (wholeNumbers.contains(type))
        return Value(text).toInt64();
    return text;
}

QString fileTypeOf(DataType type) {
    switch (type) {
    case DataType::Bit:
        return "boolean";
    case DataType::TinyInt:
        return "ui1";
    case DataType::SmallInt:
        return "i2";
    case DataType::Int:
        return "int";
    case DataType::BigInt:
        return "i8";
    case DataType::Decimal:
    case DataType::Money:
        return "number";
    case DataType::Real:
    case DataType::Float:
        return "float";
    case DataType::Date:
    case DataType::Time:
    case DataType::SmallDateTime:
    case DataType::DateTime:
        return "dateTime";
    case DataType::Binary:
    case DataType::VarBinary:
    case DataType::Image:
        return "bin.hex";
    default:
        return "string";
    }
}

QString textOf(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Boolean:
        return value.toBool() ? "True" : "False";
    case Value::Kind::Bytes:
        return value.toBytes().toHex();
    case Value::Kind::DateTime:
        return value.toString().replace(' ', 'T');
    default:
        return value.toString();
    }
}

void writeSchema(QXmlStreamWriter& xml, const std::vector<sql::Column>& columns) {
    xml.writeStartElement(schemaSpace, "Schema");
    xml.writeAttribute("id", "RowsetSchema");
    xml.writeStartElement(schemaSpace, "ElementType");
    xml.writeAttribute("name", "row");
    xml.writeAttribute("content", "eltOnly");
    for (int number = 1; const sql::Column& column : columns) {
        xml.writeStartElement(schemaSpace, "AttributeType");
        xml.writeAttribute("name", column.name);
        xml.writeAttribute(rowsetSpace, "number", QString::number(number++));
        xml.writeAttribute(rowsetSpace, "nullable", column.nullable ? "true" : "false");
        xml.writeEmptyElement(schemaSpace, "datatype");
        xml.writeAttribute(typeSpace, "type", fileTypeOf(column.type));
        if (isText(column.type) && column.size > 0)
            xml.writeAttribute(typeSpace, "maxLength", QString::number(column.size));
        xml.writeEndElement();
    }
    xml.writeEmptyElement(schemaSpace, "extends");
    xml.writeAttribute("type", "rs:rowbase");
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

Rowset readRowset(const QByteArray& content) {
    Rowset rowset;
    std::vector<FileColumn> columns;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"AttributeType") {
            // A column whose name is no XML name has a stand-in for it.
            columns.push_back({attributes.value("name").toString(), attributes.value(typeSpace, "type").toString()});
            rowset.columns << (attributes.hasAttribute(rowsetSpace, "name")
                                   ? attributes.value(rowsetSpace, "name").toString()
                                   : columns.back().attribute);
        } else if (xml.name() == u"datatype" && !columns.empty()) {
            columns.back().type = attributes.value(typeSpace, "type").toString();
        } else if (xml.name() == u"row") {
            Values& row = rowset.rows.emplace_back();
            for (const auto& [attribute, type] : columns)
                row.push_back(attributes.hasAttribute(attribute) ? valueOf(attributes.value(attribute).toString(), type)
                                                                 : Null);
        }
    }
    if (xml.hasError())
        throw Error(QString("XML dosyası okunamıyor (satır %1): %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (columns.empty())
        throw Error("XML dosyasında alan tanımı yok.");
    return rowset;
}

QByteArray writeRowset(const sql::Result& result) {
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.writeNamespace(schemaSpace, "s");
    xml.writeNamespace(typeSpace, "dt");
    xml.writeNamespace(rowsetSpace, "rs");
    xml.writeNamespace(rowSpace, "z");
    xml.writeStartElement("xml");
    writeSchema(xml, result.columns);
    xml.writeStartElement(rowsetSpace, "data");
    for (const Values& row : result.rows) {
        xml.writeEmptyElement(rowSpace, "row");
        for (size_t i = 0; i < row.size(); ++i) {
            if (!row[i].isNull())
                xml.writeAttribute(result.columns[i].name, textOf(row[i]));
        }
    }
    xml.writeEndDocument();
    return content;
}

} // namespace kavrel::schema
