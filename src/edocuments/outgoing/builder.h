#pragma once
// From a stored document to the UBL model.

#include "edocuments/outgoing/stored_document.h"
#include "edocuments/ubl/writer.h"

namespace kavrel {

/// An empty `existingEttn` takes the document's stored UUID, or else a new one. Raises with a message for the user
/// when the document lacks what its scenario needs.
TUBLDocument buildUblDocument(StoredEDocument& stored, const tEProvider& sender, TFaturaSenaryo scenario,
                              const QString& existingEttn = {});

/// Raises for a name that is none.
TFaturaSenaryo requireScenario(const QString& name);

UblSettings ublSettingsOf(TDocumentType kind);

/// The name of a header's `TBelgeTipi`; empty for a document that is no sale, purchase return or dispatch.
QString GetDocumentType(const DataSet& header);
/// The words of a header's exemption reason, and of how it is registered for export; empty without one.
QString GetMuafiyetString(const DataSet& header);
QString GetIhracatKayitString(const DataSet& header);

/// The steps of `buildUblDocument`.
namespace outgoing {

/// Written in place of a missing number.
inline const QString UnknownTaxNo = "???";

struct Source {
    StoredEDocument& stored;
    const tEProvider& sender;
    double rate; ///< lira for one unit of the document's currency

    QString text(const char* column) const { return stored.optional(column).toString(); }
    double number(const char* column) const { return stored.optional(column).toDouble(); }
    int id(const char* column) const { return stored.optional(column).toInt(); }
    bool flag(const char* column) const { return stored.optional(column).toBool(); }
};

/// A row of the address book.
struct Address : TupQuery {
    Address(const Source& source, int addressId);

    QString street() const;
    TAddress toUbl() const;
};

/// Trimmed.
QString firstFilled(std::initializer_list<QString> texts);
/// The description of a code of the invoice's lists: the company's own, or else the revenue administration's.
QString describeCode(const char* column, const QString& code, bool withSecondLine = false);

void fillParties(TUBLDocument& doc, const Source& source);
void fillShipment(TUBLDocument& doc, const Source& source);
void fillLines(TUBLDocument& doc, const Source& source);
void fillReferences(TUBLDocument& doc, const Source& source);
void fillNotes(TUBLDocument& doc, const Source& source);

} // namespace outgoing
} // namespace kavrel
