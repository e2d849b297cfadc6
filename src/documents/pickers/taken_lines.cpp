#include "documents/pickers/taken_lines.h"

#include "core/data/conditions.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "documents/items/item_document.h"
#include "documents/pickers/quantity_picker.h"
#include "documents/pickers/source_line_fields.h"
#include "platform/ui/application.h"

#include <array>

namespace kavrel {
namespace {

/// What belongs to the source line alone, and to its fulfilment.
const QStringList ownFields{"COMPANYID",    "CPERIODID",  "RECEIPTID",  "ITEMNO",   "DQUANTITY", "STATUS",
                            "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE", "GLBALERTID"};

/// A quantity in the line's three units.
using Quantities = std::array<double, 3>;

Quantities operator+(const Quantities& one, const Quantities& other) {
    return {one[0] + other[0], one[1] + other[1], one[2] + other[2]};
}

Quantities operator-(const Quantities& one) { return {-one[0], -one[1], -one[2]}; }

Quantities operator-(const Quantities& one, const Quantities& other) { return one + -other; }

/// The row's "QUANTITY", "QUANTITY2" and "QUANTITY3" after `prefix`, 0 for those it lacks.
Quantities quantitiesOf(const DataSet& row, const QString& prefix) {
    Quantities quantities{};
    for (int unit = 0; unit < 3; ++unit)
        if (const QString name = prefix + "QUANTITY" + (unit ? QString::number(unit + 1) : ""); row.has(name))
            quantities[unit] = row[name].AsFloat();
    return quantities;
}

class LineTaker {
public:
    LineTaker(TfrmFISCLASS& document, TfrmUpMiktarSecimClass& picker, const TakeOverRules& rules)
        : document(document), picker(picker), rules(rules) {}

    void dropUnticked() {
        for (int row = links.rowCount() - 1; row >= 0; --row) {
            links.moveTo(row);
            if (chosen.findRow("RECEIPTID;ITEMNO", {links[picker.ReceiptId].value(), links[picker.ItemNo].value()}) >=
                0)
                continue;
            if (line.Locate("ITEMNO", links[rules.lineField]))
                addToLine(-linkedOf());
            links.Delete();
        }
    }

    void giveBackEarlierTakes() {
        for (int row = links.rowCount() - 1; row >= 0; --row) {
            links.moveTo(row);
            if (line.Locate("ITEMNO", links[rules.lineField]))
                addToLine(-linkedOf());
            links.Delete();
        }
    }

    void takeCurrentRow() {
        const Quantities taking = quantitiesOf(chosen, "S");
        const double quantity = taking[0];
        double linked = 0, linked2 = 0;
        if (rules.onlyAdds) {
            if (rules.joinsEqualLines && findEqualLine())
                addToLine(taking);
            else
                appendLine(taking);
            const QString keys = picker.ReceiptId + ";" + picker.ItemNo + ";" + rules.lineField;
            if (links.Locate(keys, {chosen["RECEIPTID"].value(), chosen["ITEMNO"].value(), line["ITEMNO"].value()})) {
                linked = links["QUANTITY"].AsFloat();
                linked2 = links.has("QUANTITY2") ? links["QUANTITY2"].AsFloat() : 0;
                links.Edit();
            } else {
                startLink();
            }
        } else if (links.Locate(picker.ReceiptId + ";" + picker.ItemNo,
                                {chosen["RECEIPTID"].value(), chosen["ITEMNO"].value()})) {
            // A link to no line would count as delivered what no line holds.
            if (!line.Locate("ITEMNO", links[rules.lineField])) {
                links.Delete();
                MessageAbort(rules.lineMissing);
            }
            addToLine(Quantities{taking[0], taking[1], 0} - linkedOf());
            links.Edit();
        } else {
            if (rules.joinsEqualLines && findEqualLine())
                addToLine(taking);
            else
                appendLine(taking);
            startLink();
        }
        links["QUANTITY"] = linked + quantity;
        if (links.has("QUANTITY2") && chosen.has("SQUANTITY2"))
            links["QUANTITY2"] = linked2 + chosen["SQUANTITY2"].AsFloat();
        links["MANUELCLOSE"] = chosen["MANUELCLOSE"].AsBoolean();
        links.Post();
        if (!rules.sourceFields.isEmpty())
            DigerKayitlariAktar(document, rules.sourceFields, chosen["RECEIPTID"].value(), chosen["ITEMNO"].value());
    }

private:
    /// What the current link took: a link keeps the first and second units only.
    Quantities linkedOf() const {
        const Quantities linked = quantitiesOf(links, "");
        return {linked[0], linked[1], 0};
    }

    bool findEqualLine() {
        for (int row = 0; row < line.rowCount(); ++row) {
            if (rules.sameKey) {
                if (!rules.sameKey(line, row))
                    continue;
                line.moveTo(row);
                return true;
            }
            const auto same = [&](const char* name) {
                const Value& value = line.valueAt(row, line[name]);
                return line[name].isNumber() ? SameFloat(value.toDouble(), chosen[name].AsFloat())
                                             : value.toString() == chosen[name].AsString();
            };
            if (std::ranges::all_of(std::array{"STOCKID", "EXPREVID", "FIXTUREID", "GRADEID", "PROJECTID", "CURRCODE",
                                               "PRICE", "CURRPRICE"},
                                    [&](const char* name) { return !chosen.has(name) || same(name); }) &&
                (!rules.alsoEqual || rules.alsoEqual(line, row))) {
                line.moveTo(row);
                return true;
            }
        }
        return false;
    }

    void addToLine(const Quantities& difference) {
        const double quantity = line["QUANTITY"].AsFloat();
        if (difference == Quantities{})
            return;
        if (SameFloat(quantity, -difference[0]))
            return line.Delete();
        line.Edit();
        postWith(quantitiesOf(line, "") + difference);
    }

    void appendLine(const Quantities& quantity) {
        if (rules.beforeNewLine)
            rules.beforeNewLine();
        line.Append();
        {
            const Override copying(line.Tag, TagFilledByCode);
            line.copyRecordFrom(chosen,
                                rules.keepsSourceRate ? ownFields : ownFields + QStringList{"CURRDATE", "CURREXC"});
        }
        if (!rules.keepsSourceRate)
            document.OnDovizFieldChange(line["CURRCODE"]);
        if (line["PRICE"].AsFloat() == 0 && line["TOTAL"].AsFloat() == 0 && line["STOCKID"].AsInteger() > 0) {
            document.DetayTutarIslemleri(line["STOCKNO"]);
            if (chosen["DEPOTID"].AsInteger() > 0)
                line["DEPOTID"] = chosen["DEPOTID"];
        }
        if (rules.fillNewLine)
            rules.fillNewLine();
        postWith(quantity);
        // Asked once the line holds its quantity, and answered as if the price were typed, so that the line follows.
        if (rules.asksContractPrice) {
            const Override asTyped(document.OnIslemSecim, false);
            document.SozlesmeFiyatDegisikligiKontrolEt(line, contractAnswer);
            if (line.editing())
                line.Post();
        }
    }

    /// A line that converts its units follows its first quantity; one that does not holds what each unit took.
    void postWith(const Quantities& quantity) {
        for (int unit : {2, 3})
            if (const QString name = "QUANTITY" + QString::number(unit); line.has(name))
                line[name] = quantity[unit - 1];
        line["QUANTITY"] = quantity[0];
        document.DetayTutarIslemleri(line["QUANTITY"]);
        line.Post();
    }

    void startLink() {
        links.Append();
        links[picker.ReceiptId] = chosen["RECEIPTID"];
        links[picker.ItemNo] = chosen["ITEMNO"];
        links[rules.rootField] = document.Root.Root;
        links[rules.idField] = document.documentId();
        links[rules.lineField] = line["ITEMNO"];
    }

    TfrmFISCLASS& document;
    TfrmUpMiktarSecimClass& picker;
    const TakeOverRules& rules;
    DataSet& line = document.tmpDetail;
    DataSet& chosen = picker.tmpSecilen;
    DataSet& links = *picker.tmpTrans;
    TModalResult contractAnswer = mrNone; ///< an answer for all lines, about the contract's price
};

} // namespace

void takeChosenLines(TfrmFISCLASS& document, TfrmUpMiktarSecimClass& picker, const TakeOverRules& rules) {
    document.tmpDetail.Cancel();
    const auto recalculate = qScopeGuard([&] { guarded([&] { document.BaslikHesapla(); }); });
    const Quiet quiet(document.tmpDetail);
    const Override taking(document.OnIslemSecim, true);
    const Override notLineByLine(document.OnBaslikHesapla, true);
    LineTaker taker(document, picker, rules);
    if (rules.takesAfresh)
        taker.giveBackEarlierTakes();
    else if (!rules.onlyAdds)
        taker.dropUnticked();
    picker.tmpSecilen.forEach([&] { taker.takeCurrentRow(); });
}

std::optional<int> onlySource(const DataSet& chosen) {
    std::set<int> sources;
    for (int row = 0; row < chosen.rowCount(); ++row)
        sources.insert(chosen.valueAt(row, chosen["RECEIPTID"]).toInt());
    return sources.size() == 1 ? std::optional(*sources.begin()) : std::nullopt;
}

double takeTermsOfSource(TfrmFISPARAMIKTARCLASS& document, const DataSet& chosen, const QString& table,
                         const QStringList& furtherFields) {
    const std::optional<int> sourceId = onlySource(chosen);
    if (!sourceId)
        return 0;
    TupQuery source("SELECT * FROM " + checkedName(table) + " WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                    *sourceId);
    DataSet& header = document.qryMaster;
    const Override taking(document.OnIslemSecim, true);
    const Override notYet(document.OnBaslikHesapla, true);
    QStringList names{"CURRCODE", "DISCOUNT1", "DISCOUNT2", "DISCOUNTTOTAL1", "DISCOUNTTOTAL2"};
    if (source["CURRDATE"].AsDate() == header["CURRDATE"].AsDate())
        names << "CURREXC";
    for (const QString& name : names)
        if (header[name].value() != source[name].value())
            header[name] = source[name];
    // What the source leaves empty, such as a delivery date, the header keeps.
    for (const QString& name : furtherFields)
        if (header.has(name) && source.has(name) && !source[name].IsNull() &&
            header[name].value() != source[name].value())
            header[name] = source[name];
    return source.has("PRODUCTSUM") ? source["PRODUCTSUM"].AsFloat() : 0;
}

void shareFixedDiscounts(TfrmFISCLASS& document, double sourceGoods) {
    if (sourceGoods <= 0)
        return;
    double taken = 0;
    const DataSet& lines = document.tmpDetail;
    for (int row = 0; row < lines.rowCount(); ++row)
        taken += lines.valueAt(row, lines["PRICE"]).toDouble() * lines.valueAt(row, lines["QUANTITY"]).toDouble();
    DataSet& header = document.qryMaster;
    {
        const Override notYet(document.OnBaslikHesapla, true);
        for (const char* name : {"DISCOUNTTOTAL1", "DISCOUNTTOTAL2"})
            if (header[name].AsFloat() > 0)
                header[name] = header[name].AsFloat() * taken / sourceGoods;
    }
    document.BaslikHesapla();
}

} // namespace kavrel
