#pragma once
// The pieces of the UBL-TR writer, and the formats that they share.

#include "core/numbers/numbers.h"
#include "edocuments/ubl/writer.h"
#include "edocuments/xml/xml_document.h"

namespace kavrel::ubl {

QString rateText(double rate);
QString dateText(QDate date);
XmlNode addAmount(XmlNode parent, const QString& name, double amount, const TUBLDocument& doc, int decimals = 2);
bool providerIs(const TUBLDocument& doc, const QString& namePart);

/// The file of the template folder, or else the built-in one of `builtInName`; empty when there is neither.
QByteArray loadTemplate(const UblSettings& settings, const QString& name, const QString& builtInName);

// parties.cpp
void WriteSignature(XmlNode signature, const TMuhatap& sender);
void WriteParty(XmlNode role, const TMuhatap& party, const TUBLDocument& doc);
void WriteExportBuyerParty(XmlNode role, const TUBLDocument& doc);
void writeShipment(XmlNode node, const TShipment& shipment);
void writeIdentity(XmlNode party, const TMuhatap& who);
void writeAddress(XmlNode node, const TAddress& address);

// lines.cpp
void WriteLine(XmlNode root, const TKalem& line, const TUBLDocument& doc, const UblSettings& settings);
/// The lines' taxes merged by code, rate and exemption, in the order of their rates.
TVergiler groupedTaxes(const TUBLDocument& doc);
void WriteTaxTotal(XmlNode node, const TVergiler& taxes, const TUBLDocument& doc);

// view.cpp
void EmbedXSLT(XmlNode root, const TUBLDocument& doc, const UblSettings& settings);

} // namespace kavrel::ubl
