#pragma once

#include "edocuments/providers/kinds.h"
#include "edocuments/xml/xml_document.h"
#include "platform/data/memory_data.h"

#include <array>

namespace kavrel {

/// A document that was read from a file, as the viewer and the incoming desks take it. All tables start open.
struct DocumentTables {
    DocumentTables();

    TupMemoryData qBaslik_, qSatici_, qAlici_, qBaslikVergi_;
    TupMemoryData qDetay_, qDetayVergi_; ///< a tax's `parent_id` is its line's `UNIID`
    TupMemoryData qSiparisler_, qIrsaliyeler_, qNotlar_;
    /// The goods receipts that an invoice names, and the document that a return gives back.
    TupMemoryData qMalKabul_, qIadeFatura_;

    void emptyDocumentTables();
};

/// The documents that wait at the integrator. All tables start open.
struct IncomingLists {
    IncomingLists();

    TupMemoryData tmpGelenFaturalar, TempInBox, tmpGelenIrsaliyeler, tmpGelenOnceki;
};

/// Replaces the tables' rows by a UBL-TR document; the seller's account is left to `findSenderAccount`.
/// Raises for a number or date that is none.
void readUblDocument(DocumentTables& tables, XmlNode document, TDocumentType kind);

/// A column of a document table and the path of the element, below its node, that fills it.
struct XmlField {
    const char *field, *path;
};

/// Where a UBL-TR party keeps its address, channels and person, by the column of the party tables that takes each.
extern const std::array<XmlField, 14> ublPartyAddressFields;

constexpr int NoSenderAccount = -1, ClosedSenderAccount = -2;

/// The open current account of this tax or identity number, or else of this title; otherwise one of the above.
int findSenderAccount(const QString& taxNo, const QString& title);

// These store a text of an XML document in the record being edited, converted by the field's type and cut to its
// size. A missing node changes nothing. A date mask is such as "DD.MM.YYYY".

void SetFieldFromText(DataSet& table, const QString& field, const QString& text, const QString& dateMask = {});
/// `child` may be a path: "Price/Amount".
void SetFieldFromXMLChild(DataSet& table, const QString& field, const QString& child, XmlNode node,
                          const QString& dateMask = {});
void SetFieldFromSameNamedChild(DataSet& table, const QString& field, XmlNode node);
/// From the first of the node and its like-named siblings whose child has the attribute with this value.
void SetFieldFromXMLChildByAttribute(DataSet& table, const QString& field, const QString& child, XmlNode node,
                                     const QString& attribute, const QString& value);
void SetFieldFromXMLAttribute(DataSet& table, const QString& field, const QString& attribute, XmlNode node,
                              const QString& child);
void NANtonumericZero(XmlNode node);
/// Copies what a party's block says of its name, branch, address, channels and person into the record being edited;
/// a party without a name of its own is named after its person.
void ReadPartyDetails(DataSet& table, XmlNode party);

} // namespace kavrel
