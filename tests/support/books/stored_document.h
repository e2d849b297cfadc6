#pragma once

#include "core/documents/root_record.h"
#include "tests/support/books/small_firm.h"

namespace kavrel {

/// In a namespace of its own, so that a test that sees the save's kind rules beside it (whose `StoredDocument` is the
/// stored document that a kind withdraws) names this one `books::StoredDocument`.
inline namespace books {

/// A document written straight into the tables of its kind, without a form and without its movements.
///
///     StoredDocument slip(406, {{"ACTID", firm::Customer}}, {{{"CASHID", firm::CashBox}, {"TOTAL", 100}}});
///     postDocument(slip.root);
///
/// What is not given follows from the rest: today's date, the next number, the firm's type, lira, the lines' numbers,
/// and the sums of the header. A line with a PRICE is a priced one, in MERKEZ, with its VAT on top unless VATINOUT.
class StoredDocument {
public:
    StoredDocument(int kind, const firm::Row& headerValues, const std::vector<firm::Row>& lineValues);

    /// Plays the document's form; give it a `qryRootTrans`, say.
    Component form;
    TupQuery& header = form.add<TupQuery>("qryMaster");
    TupQuery& lines = form.add<TupQuery>("qryDetail");
    TRootRecord root;

    int id() const { return root.RootId; }

private:
    void addLine(const firm::Row& values);
    void sumLines();
};

} // namespace books

/// A priced line as a document works it out: TOTAL, NETTOTAL, NETPRICE and VATTOTAL from QUANTITY, PRICE and VAT, after
/// DISCOUNTTOTAL and with the VAT on top unless VATINOUT, in MERKEZ. What `values` gives stays as it is.
firm::Row pricedLine(const firm::Row& values);

/// Changes and posts the current record, as a fixture seeds a stored document.
void change(DataSet& record, const firm::Row& values);

} // namespace kavrel
