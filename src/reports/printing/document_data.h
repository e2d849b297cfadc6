#pragma once
// What a template reads of the record that is printed, and what printing writes back.

#include "forms/base/form_ports.h"
#include "platform/report/report.h"

namespace kavrel {

struct DocumentQueries {
    QString header;
    QString lines; ///< empty for a card
};

/// Over the reporting views (VT_), or over the tables where there are none.
DocumentQueries SqlHazirla(const PrintRequest& request);

/// Offers the record as "QBaslik" and "QDetay" under the reporting views' Turkish column names, and as "Baslik" and
/// "Detay" under its own, which are the same for all documents of a kind, and as "QRapor", the main dataset of a
/// designed template: the lines of a document, else the record. Only what the template reads is opened.
void bindDocument(report::Report& report, const PrintRequest& request);

/// Draws a number for each page after the first, and notes them in the document's DESCRIPTION2.
QStringList numberFurtherPages(const PrintRequest& request, int pages);

/// Counts a print on the documents that keep such a count.
void YazdirmaSayisi(const PrintRequest& request);

} // namespace kavrel
