// Whoever writes a document, each of its lines takes what the line entry of its screen gives a new line: its open
// state, its count in the budgets, the header's transaction code and project, and of its card the unit, the name as its
// description, the further quantities, the warehouse, the price type and the way its special consumption tax is
// charged.

#include "core/data/conditions.h"
#include "core/documents/record_status.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/system_parameters.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/line_card_kinds.h"
#include "documents/prices/line_amounts.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/document_type.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "stock/prices/line_price.h"
#include "stock/units/unit_conversion.h"

#include <map>
#include <optional>

namespace kavrel {
namespace {

/// How the screen's line gives its second and third quantities, from the stock's units.
enum class FurtherQuantities {
    None,   ///< not at all: they are typed
    OfOne,  ///< as the stock is chosen, for the quantity of one that the line starts at, and no more
    Follow, ///< from the quantity, unless the line is marked to keep them apart (NOTCONVERTUNIT)
};

/// What the line entry of a kind's screen gives a new line, by the table of its lines.
struct LineEntry {
    const char* table;
    FurtherQuantities quantities;
    /// The price lookup of a chosen stock gives the line its price type, and the warehouse of the header, else of
    /// the stock; a new line takes the header's transaction code.
    bool priced;
    /// The line takes the header's warehouse as it is added.
    bool takesHeadersWarehouse;
    /// A chosen card gives the line its unit.
    bool takesUnit;
    /// The line asks for its goods into the header's warehouse (DEPOTIDREQ), of its stock's where the header names
    /// none to ask into.
    bool asksIntoHeadersWarehouse = false;
};

constexpr LineEntry lineEntries[] = {
    {"INVOICEITEM", FurtherQuantities::Follow, true, true, true},
    {"DELIVERYITEM", FurtherQuantities::Follow, true, true, true},
    {"ORDERSITEM", FurtherQuantities::Follow, true, true, true},
    {"STOCKRECEIPTITEM", FurtherQuantities::OfOne, true, true, true},
    {"SALESOFFERITEM", FurtherQuantities::Follow, true, true, true},
    {"PURCHOFFERITEM", FurtherQuantities::Follow, true, true, true},
    {"MUSTAHSILITEM", FurtherQuantities::Follow, false, true, false},
    {"EXPREVRECEIPTITEM", FurtherQuantities::None, false, true, false},
    {"STOCKTRANSRECITEM", FurtherQuantities::OfOne, false, false, true},
    {"STOCKVIRMANITEM", FurtherQuantities::None, false, true, true},
    {"STOCKREQITEM", FurtherQuantities::Follow, false, false, true, true},
    {"REQUESTITEM", FurtherQuantities::Follow, false, false, true},
};

const LineEntry* lineEntryOf(const QString& table) {
    for (const LineEntry& entry : lineEntries)
        if (table.compare(entry.table, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

/// The writers of code that give a line its card, quantity and price, and leave the rest to the save, as the line
/// entry of the kind's screen leaves it to the screen.
bool writtenByCode(DraftOrigin origin) {
    return asItsScreen(origin) || origin == DraftOrigin::TextFile || origin == DraftOrigin::Weighbridge;
}

/// A card's row of the columns that a line takes of it, read once for the document.
class Cards {
public:
    const DataSet& of(const QString& kind, int id) {
        auto [place, isNew] = read.try_emplace({kind, id});
        if (isNew) {
            const QString columns = kind == "STOCK" ? "STOCKNAME AS NAME, UNITID, DEPOTID, TAXPRIVATE, TAXPRIVATETOTAL"
                                    : kind == "EXPREV" ? "EXPREVNAME AS NAME, UNITID"
                                                       : "FIXTURENAME AS NAME";
            place->second = std::make_unique<TupQuery>(
                QString("SELECT %1 FROM %2 WHERE%3 AND %2ID = :ID").arg(columns, kind, CompanyCond()), id);
        }
        return *place->second;
    }

private:
    std::map<std::pair<QString, int>, std::unique_ptr<TupQuery>> read;
};

/// The price type of new lines of the document: its document type's, else its kind's.
int priceTypeOfNewLines(const DocumentInSave& document) {
    const Field* typeId = document.header.FindField("RECEIPTTYPE");
    DocumentType type;
    if (typeId && typeId->AsInteger() != 0) {
        const TupQuery row("SELECT * FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID",
                           typeId->AsInteger());
        if (!row.IsEmpty())
            type = DocumentType::of(row);
    }
    return priceTypeOf(document.draft.kind, type);
}

/// The price type that the price lookup gives a line of the stock, as the screen's line takes it when the stock is
/// chosen: of the account's contract, of the account or the stock, else that of the document's new lines.
Value priceTypeOfStock(const DocumentInSave& document, int stock, int grade, int priceType) {
    const DataSet& header = document.header;
    const int kind = document.draft.kind;
    TupMemoryData priced({{"STOCKID", ftInteger}, {"GRADEID", ftInteger}, {"STOCKPRICETYPEID", ftInteger}});
    priced.Append();
    priced["STOCKID"] = stock;
    priced["GRADEID"] = grade;
    const Field* account = header.FindField("ACTID");
    FiyatBul(header["TRANSDATE"].AsDateTime(), priced, account ? account->AsInteger() : 0, stock, grade, priceType,
             document.draft.formCode > 0 ? document.draft.formCode : kind);
    return priced["STOCKPRICETYPEID"].value();
}

/// Gives the line in the current row what it lacks of the line entry, by the draft's line (`given`).
class LineMarks {
public:
    LineMarks(const DocumentInSave& document, const LineEntry& entry) : document(document), entry(entry) {}

    void give(const Record& given) {
        this->given = &given;
        DataSet& lines = document.lines;
        lines.Edit();
        giveWhereLacking("STATUS", StatusOpen);
        giveWhereLacking("MULTIPLIER", 1);
        if (entry.priced && document.header.has("TRANSCODE"))
            giveWhereLacking("TRANSCODE", document.header["TRANSCODE"].value());
        if (const Field* project = document.header.FindField("PROJECTID"); project && project->AsInteger() != 0)
            giveWhereLacking("PROJECTID", project->value());
        // A line of another kind than those of the line entry's cards takes nothing of a card.
        const QString kind = cardKindOfLine(lines, lines.currentRow());
        const bool ofCard = QStringList{"STOCK", "EXPREV", "FIXTURE"}.contains(kind) && lines.has(kind + "ID");
        const int card = ofCard ? lines[kind + "ID"].AsInteger() : 0;
        const DataSet* row = card > 0 ? &cards.of(kind, card) : nullptr;
        giveWarehouse(kind, row);
        if (row && !row->IsEmpty()) {
            if (kind != "FIXTURE" && entry.takesUnit)
                giveWhereLacking("UNITID", (*row)["UNITID"].value());
            // The card's name, as the screen's line describes its card, where the lines name the kind of their card;
            // the line's field holds as much of it as its column does.
            if (lines.has("ACTIONCODE") && !isSwitchOn("YESNO_DEFDESCNONAME"))
                giveWhereLacking("DESCRIPTION", (*row)["NAME"].value());
            if (kind == "STOCK")
                giveOfStock(card, *row);
        }
        lines.Post();
    }

private:
    bool lacks(const char* column) const { return document.lines.has(column) && (*given)[column].isNull(); }

    void giveWhereLacking(const char* column, const Value& value) {
        if (lacks(column) && !value.isNull())
            document.lines[column] = value;
    }

    void giveWarehouse(const QString& kind, const DataSet* card) {
        const DataSet& header = document.header;
        if (entry.asksIntoHeadersWarehouse && header.has("DEPOTIDREQ")) {
            giveWhereLacking("DEPOTIDREQ", header["DEPOTIDREQ"].value());
            if (header["DEPOTIDREQ"].AsInteger() == 0 && kind == "STOCK" && card && !card->IsEmpty())
                giveWhereLacking("DEPOTID", (*card)["DEPOTID"].value());
        }
        if (!lacks("DEPOTID") || !header.has("DEPOTID"))
            return;
        const int ofHeader = header["DEPOTID"].AsInteger();
        if (ofHeader > 0 && entry.takesHeadersWarehouse)
            document.lines["DEPOTID"] = ofHeader;
        else if (ofHeader <= 0 && entry.priced && kind == "STOCK" && card && !card->IsEmpty() &&
                 (*card)["DEPOTID"].AsInteger() > 0)
            document.lines["DEPOTID"] = (*card)["DEPOTID"].value();
    }

    void giveOfStock(int stock, const DataSet& card) {
        DataSet& lines = document.lines;
        giveQuantities(stock);
        if (entry.priced && lacks("STOCKPRICETYPEID")) {
            if (!newLinesPriceType)
                newLinesPriceType = priceTypeOfNewLines(document);
            giveWhereLacking("STOCKPRICETYPEID",
                             priceTypeOfStock(document, stock, lines["GRADEID"].AsInteger(), *newLinesPriceType));
        }
        // The stock's rate of its special consumption tax, as the screen's line takes it when the stock is chosen; a
        // text file's line keeps the rate that the file gives.
        if (document.draft.origin != DraftOrigin::TextFile)
            giveWhereLacking("TAXPRIVATE", card["TAXPRIVATE"].value());
        // A stock that bears its special consumption tax as an amount a unit charges it so, not by a rate.
        if (lacks("OTVRATE")) {
            const double perUnit = card["TAXPRIVATETOTAL"].AsFloat();
            lines["OTVRATE"] = perUnit <= 0;
            if (perUnit > 0 && lacks("TAXPRIVATETOTAL")) {
                lines["TAXPRIVATETOTAL"] = lines["QUANTITY"].AsFloat() * perUnit;
                // and its rate is what that amount comes to of the line's net total, cut to the five decimals that the
                // screen's line keeps of it
                if (lacks("TAXPRIVATE"))
                    lines["TAXPRIVATE"] = MyRound(
                        SafeDivide(lines["TAXPRIVATETOTAL"].AsFloat(), lineNetOf(lines, lines["QUANTITY"]).net) * 100,
                        5);
            }
        }
    }

    void giveQuantities(int stock) {
        DataSet& lines = document.lines;
        if (entry.quantities == FurtherQuantities::None || (!lacks("QUANTITY2") && !lacks("QUANTITY3")))
            return;
        const Value second = (*given)["QUANTITY2"], third = (*given)["QUANTITY3"];
        if (entry.quantities == FurtherQuantities::OfOne) {
            const Quantities ofOne = convertQuantity(stockUnits(stock), 1, 1);
            giveWhereLacking("QUANTITY2", ofOne.second);
            giveWhereLacking("QUANTITY3", ofOne.third);
            return;
        }
        if (lines.has("NOTCONVERTUNIT") && lines["NOTCONVERTUNIT"].AsBoolean())
            return;
        ConvertLineUnits(lines, "QUANTITY");
        // What the writer gave of them stands.
        if (!second.isNull())
            lines["QUANTITY2"] = second;
        if (!third.isNull())
            lines["QUANTITY3"] = third;
    }

    const DocumentInSave& document;
    const LineEntry& entry;
    const Record* given = nullptr;
    Cards cards;
    std::optional<int> newLinesPriceType;
};

void giveLinesTheirMarks(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    if (!writtenByCode(draft.origin) || !draft.table.isEmpty())
        return;
    const LineEntry* entry = lineEntryOf(DocumentTables::of(draft.kind).lines);
    if (!entry)
        return;
    // A new header of the screen takes the warehouse of its document type, else of its kind, before its lines.
    DataSet& header = document.header;
    if (Field* depot = header.FindField("DEPOTID");
        depot && depot->AsInteger() == 0 && draft.id == 0 && asItsScreen(draft.origin)) {
        const Field* type = header.FindField("RECEIPTTYPE");
        if (const int given = depotOfNewDocument(draft.kind, type ? type->AsInteger() : 0); given > 0)
            *depot = given;
    }
    LineMarks marks(document, *entry);
    DataSet& lines = document.lines;
    for (int row = 0; row < lines.rowCount() && row < std::ssize(draft.lines); ++row) {
        lines.moveTo(row);
        marks.give(draft.lines[row]);
    }
}

const KindRulesRegistration lineMarks{{.completeLines = giveLinesTheirMarks}};

} // namespace
} // namespace kavrel
