// A new document, open on its screen, is filled from earlier documents: one invoice of dispatches or orders, or one
// dispatch of orders. Each line is linked to the line that it came from.

#include "documents/pickers/source_documents.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/definitions.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/item_document.h"
#include "documents/pickers/line_card.h"

namespace kavrel {
namespace {

using namespace kind;

bool isOrder(int code) { return among(code, {SalesOrder, PurchaseOrder}); }

QString headersOf(int sourceCode) { return isOrder(sourceCode) ? "ORDERS" : "DELIVERY"; }

/// Of an order only what is still open is billed.
QString openLinesOf(int sourceCode) {
    return isOrder(sourceCode) ? " AND ISNULL(STATUS, 2) = 2 AND ISNULL(QUANTITY, 0) > ISNULL(DQUANTITY, 0)" : "";
}

/// The terms by which lines of one stock join: lines of other prices or discounts stay apart.
constexpr std::array equalTerms{"STOCKID",   "GRADEID",   "PROJECTID", "CURRCODE",  "PRICE",     "CURRPRICE",
                                "DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"};

/// What belongs to the source line alone.
const QStringList ownFields{"COMPANYID", "CPERIODID",    "RECEIPTID",  "ITEMNO",     "DQUANTITY", "DQUANTITYTRANS",
                            "STATUS",    "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE",  "GLBALERTID"};

class Filling {
public:
    Filling(TfrmFISPARAMIKTARCLASS& invoice, int sourceCode, bool merges)
        : invoice(invoice), sourceCode(sourceCode), headers(headersOf(sourceCode)), merges(merges) {}

    void add(int sourceId) {
        TupQuery source("SELECT * FROM " + headers + " WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                        sourceId);
        if (source.IsEmpty())
            return;
        DataSet& header = invoice.qryMaster;
        if (header["ACTID"].AsInteger() == 0)
            header["ACTID"] = source["ACTID"];
        // A source of another account is left out.
        if (header["ACTID"].AsInteger() != source["ACTID"].AsInteger())
            return;
        addTerms(source);
        addLines(sourceId);
        last_ = sourceId;
        ++taken_;
        taken << sourceId;
    }

    /// The invoice takes the note, the descriptions and the receiver of the last document taken.
    void finish() {
        invoice.BaslikHesapla();
        if (last_ == 0)
            return;
        TupQuery source("SELECT * FROM " + headers + " WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID", last_);
        DataSet& header = invoice.qryMaster;
        for (const char* name : {"DESCRIPTION1", "DESCRIPTION2"})
            if (header.has(name) && source.has(name))
                header[name] = source[name];
        if (among(sourceCode, {SalesDispatch, SalesOrder}))
            CopyFieldsContaining(source, header, "RECEIVER_");
        if (source["NOTEID"].AsInteger() > 0) {
            invoice.tmpNotes.Edit();
            invoice.tmpNotes["NOTES"] =
                db().scalar("SELECT NOTES FROM NOTES WHERE " + CompanyCond() + " AND NOTESID = :ID", source["NOTEID"]);
            invoice.tmpNotes.Post();
        }
    }

private:
    /// Fixed discounts add up over the documents; a rate holds only while all documents have the same.
    void addTerms(const DataSet& source) {
        DataSet& header = invoice.qryMaster;
        const Override notYet(invoice.OnBaslikHesapla, true);
        for (const char* name : {"DISCOUNTTOTAL1", "DISCOUNTTOTAL2"})
            header[name] = (taken_ == 0 ? 0 : header[name].AsFloat()) + source[name].AsFloat();
        for (const char* name : {"DISCOUNT1", "DISCOUNT2"})
            if (taken_ == 0 || !SameFloat(header[name].AsFloat(), source[name].AsFloat()))
                header[name] = taken_ == 0 ? source[name].AsFloat() : 0.0;
        if (taken_ == 0)
            header["DESCRIPTION"] = source["DESCRIPTION"];
    }

    void addLines(int sourceId) {
        DataSet& lines = invoice.tmpDetail;
        const QString open = openLinesOf(sourceCode);
        const Override quiet(invoice.OnLoadTmp, true);
        invoice.DontAskAgain = {};
        TModalResult contractAnswer = mrNone;
        for (DataSet& source : TupQuery("SELECT * FROM VE_" + headers + "ITEM WHERE " + CompanyPeriodCond() +
                                            " AND RECEIPTID = :ID" + open + " ORDER BY ITEMNO",
                                        sourceId)) {
            const double quantity =
                source["QUANTITY"].AsFloat() - (isOrder(sourceCode) ? source["DQUANTITY"].AsFloat() : 0);
            if (merges && findEqualLine(source)) {
                lines.Edit();
                lines["QUANTITY"] = lines["QUANTITY"].AsFloat() + quantity;
                const Override taking(invoice.OnLoadTmp, false);
                const Override picking(invoice.OnIslemSecim, true);
                invoice.DetayTutarIslemleri(lines["QUANTITY"]);
            } else {
                const int itemNo = lines.RecordCount() + 1;
                lines.Append();
                const Override copying(lines.Tag, TagFilledByCode);
                lines.copyRecordFrom(source, ownFields);
                lines["ACTIONCODE"] = cardKindOf(source);
                takeOverLineCard(lines, source);
                lines["ITEMNO"] = invoice.DetailItemNo = std::max(itemNo, invoice.DetailItemNo + 1);
                lines["QUANTITY"] = quantity;
                const Override taking(invoice.OnLoadTmp, false);
                const Override picking(invoice.OnIslemSecim, true);
                invoice.DetayTutarIslemleri(lines["QUANTITY"]);
                if (lines["PRICE"].AsFloat() == 0 && lines["STOCKID"].AsInteger() > 0 && lines["TOTAL"].AsFloat() == 0)
                    invoice.DetayTutarIslemleri(lines["STOCKNO"]);
                // Answered as if the price were typed, so that the line follows it.
                const Override asTyped(invoice.OnIslemSecim, false);
                invoice.SozlesmeFiyatDegisikligiKontrolEt(lines, contractAnswer);
            }
            lines.Post();
            link(source, quantity);
        }
    }

    /// A line of the same stock and the same terms; lines of other prices or discounts stay apart.
    bool findEqualLine(const DataSet& source) {
        const DataSet& lines = invoice.tmpDetail;
        for (int row = 0; row < lines.rowCount(); ++row) {
            const auto same = [&](const char* name) {
                if (!lines.has(name) || !source.has(name))
                    return true;
                const Value& value = lines.valueAt(row, lines[name]);
                return lines[name].isNumber() ? SameFloat(value.toDouble(), source[name].AsFloat())
                                              : value.toString() == source[name].AsString();
            };
            if (std::ranges::all_of(equalTerms, same)) {
                invoice.tmpDetail.moveTo(row);
                return true;
            }
        }
        return false;
    }

    void link(const DataSet& source, double quantity) {
        DataSet& links = isOrder(sourceCode) ? static_cast<DataSet&>(invoice.tmpOrdersTrans)
                                             : static_cast<DataSet&>(invoice.tmpDeliveryTrans);
        links.Append();
        links["RECEIPTID"] = source["RECEIPTID"];
        links["ITEMNO"] = source["ITEMNO"];
        links["QUANTITY"] = quantity;
        links["ROOT"] = invoice.Root.Root;
        links["ROOTID"] = 0;
        links["ROOTRECEIPTITEMNO"] = invoice.tmpDetail["ITEMNO"];
        links.Post();
    }

    TfrmFISPARAMIKTARCLASS& invoice;
    const int sourceCode;
    const QString headers;
    const bool merges;
    int last_ = 0, taken_ = 0;

public:
    QList<int> taken;
};

/// The same filling, of a draft.
class DraftFilling {
public:
    DraftFilling(int kind, Record header, int sourceCode, bool merges)
        : draft{.kind = kind, .header = std::move(header)}, sourceCode(sourceCode), headers(headersOf(sourceCode)),
          merges(merges) {
        draft.links.push_back({.table = isOrder(sourceCode) ? "ORDERSTRANS" : "DELIVERYTRANS"});
    }

    void add(int sourceId) {
        const TupQuery source("SELECT * FROM " + headers + " WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                              sourceId);
        if (source.IsEmpty())
            return;
        Record& header = draft.header;
        if (header["ACTID"].toInt() == 0)
            header.set("ACTID", source["ACTID"].value());
        if (header["ACTID"].toInt() != source["ACTID"].AsInteger())
            return;
        addTerms(source);
        addLines(sourceId);
        taken << sourceId;
    }

    DocumentDraft finish() {
        Record& header = draft.header;
        if (!taken.isEmpty()) {
            const TupQuery source("SELECT * FROM " + headers + " WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                                  taken.back());
            for (Field* field : source.Fields()) {
                const QString name = field->FieldName();
                if (name == "DESCRIPTION1" || name == "DESCRIPTION2" ||
                    (among(sourceCode, {SalesDispatch, SalesOrder}) && name.contains("RECEIVER_")))
                    header.set(name, field->value());
            }
            if (source["NOTEID"].AsInteger() > 0)
                draft.notes = db().scalar("SELECT NOTES FROM NOTES WHERE " + CompanyCond() + " AND NOTESID = :ID",
                                          source["NOTEID"])
                                  .toString();
        }
        completeNewHeader(draft.kind, header);
        for (Record& line : draft.lines)
            completeNewLine(draft.kind, header, line);
        return std::move(draft);
    }

    QList<int> taken;

private:
    void addTerms(const DataSet& source) {
        Record& header = draft.header;
        const bool first = taken.isEmpty();
        for (const char* name : {"DISCOUNTTOTAL1", "DISCOUNTTOTAL2"})
            header.set(name, (first ? 0 : header[name].toDouble()) + source[name].AsFloat());
        for (const char* name : {"DISCOUNT1", "DISCOUNT2"})
            if (first || !SameFloat(header[name].toDouble(), source[name].AsFloat()))
                header.set(name, first ? source[name].AsFloat() : 0.0);
        if (first)
            header.set("DESCRIPTION", source["DESCRIPTION"].value());
    }

    void addLines(int sourceId) {
        for (const DataSet& source : TupQuery("SELECT * FROM VE_" + headers + "ITEM WHERE " + CompanyPeriodCond() +
                                                  " AND RECEIPTID = :ID" + openLinesOf(sourceCode) + " ORDER BY ITEMNO",
                                              sourceId)) {
            const double quantity =
                source["QUANTITY"].AsFloat() - (isOrder(sourceCode) ? source["DQUANTITY"].AsFloat() : 0);
            Record* line = merges ? equalLine(source) : nullptr;
            if (line) {
                const Record taken = quantitiesOf(source, quantity);
                for (const auto& [column, part] : taken.columns())
                    line->set(column, (*line)[column].toDouble() + part.toDouble());
            } else {
                line = &draft.lines.emplace_back(lineOf(source, quantity));
            }
            draft.links.front().rows.push_back({{"RECEIPTID", source["RECEIPTID"].value()},
                                                {"ITEMNO", source["ITEMNO"].value()},
                                                {"QUANTITY", quantity},
                                                {"ROOTRECEIPTITEMNO", (*line)["ITEMNO"]}});
        }
    }

    /// The source line as a line of its own: its amounts follow its quantity in the save, and an unpriced one is
    /// priced as a new line.
    Record lineOf(const DataSet& source, double quantity) const {
        Record line;
        for (Field* field : source.Fields())
            if (!ownFields.contains(field->FieldName()) && !field->IsNull())
                line.set(field->FieldName(), field->value());
        line.set("ITEMNO", static_cast<int>(draft.lines.size()) + 1);
        line.set("ACTIONCODE", cardKindOf(source));
        const Record taken = quantitiesOf(source, quantity);
        for (const auto& [column, part] : taken.columns())
            line.set(column, part);
        for (const char* amount : {"TOTAL", "CURRTOTAL"})
            line.remove(amount);
        if (line["PRICE"].toDouble() == 0 && line["STOCKID"].toInt() > 0 && source["TOTAL"].AsFloat() == 0)
            for (const char* price : {"PRICE", "CURRPRICE"})
                line.remove(price);
        return line;
    }

    /// The quantity taken of the source line, and in its other units the same share of what it has in them.
    static Record quantitiesOf(const DataSet& source, double quantity) {
        Record taken{{"QUANTITY", quantity}};
        const double whole = source["QUANTITY"].AsFloat();
        for (const char* other : {"QUANTITY2", "QUANTITY3"})
            if (source.has(other) && whole != 0)
                taken.set(other, source[other].AsFloat() * quantity / whole);
        return taken;
    }

    Record* equalLine(const DataSet& source) {
        for (Record& line : draft.lines) {
            const auto same = [&](const char* name) {
                if (!line.has(name) || !source.has(name))
                    return true;
                return source[name].isNumber() ? SameFloat(line[name].toDouble(), source[name].AsFloat())
                                               : line[name].toString() == source[name].AsString();
            };
            if (std::ranges::all_of(equalTerms, same))
                return &line;
        }
        return nullptr;
    }

    DocumentDraft draft;
    const int sourceCode;
    const QString headers;
    const bool merges;
};

} // namespace

DocumentDraft draftFromSources(int kind, Record header, int sourceCode, const QList<int>& ids, bool mergesLines,
                               QList<int>& taken) {
    DraftFilling filling(kind, std::move(header), sourceCode, mergesLines);
    for (const int id : ids)
        filling.add(id);
    DocumentDraft draft = filling.finish();
    taken = filling.taken;
    return draft;
}

QList<int> fillFromSources(TfrmFISPARAMIKTARCLASS& document, int sourceCode, const QList<int>& ids, bool mergesLines) {
    Filling filling(document, sourceCode, mergesLines);
    for (const int id : ids)
        filling.add(id);
    filling.finish();
    return filling.taken;
}

} // namespace kavrel
