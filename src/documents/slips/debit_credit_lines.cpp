#include "documents/slips/debit_credit_lines.h"

#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/documents/root_record.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/definitions.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "documents/rules/draft_currency.h"
#include "documents/slips/slip_line_defaults.h"
#include "forms/slips/slip_form.h"
#include "posting/engine/descriptions.h"
#include "posting/engine/movement_rows.h"

#include <algorithm>
#include <array>

namespace kavrel {

void DebitCreditLines::wire() {
    DataSet& lines = slip_.tmpDetail;
    lines[card_ + "ID"].OnChange += [this] { takeCurrencyOfCard(); };
    for (const char* amount : {"DEBIT", "CREDIT", "CURRDEBIT", "CURRCREDIT"})
        lines[amount].OnChange += [this](Field& changed) { followAmount(changed); };
    lines["CURREXC"].OnChange += [this] { followRate(); };
}

/// As opposed to loaded, or copied with all their amounts.
bool DebitCreditLines::linesAreTyped() const {
    return slip_.qryMaster.editing() && !slip_.OnLoadTmp && slip_.tmpDetail.Tag != TagFilledByCode;
}

bool DebitCreditLines::lineIsBlank() const {
    const DataSet& line = slip_.tmpDetail;
    const auto roundsToZero = [&](const char* amount) { return std::abs(line[amount].AsFloat()) <= 0.5; };
    return line[card_ + "ID"].AsInteger() == 0 && roundsToZero("DEBIT") && roundsToZero("CREDIT");
}

void DebitCreditLines::lineInserted() {
    DataSet& line = slip_.tmpDetail;
    if (!linesAreTyped() || !line.editing())
        return;
    line["DUEDATE"] = slip_.qryMaster["TRANSDATE"];
    // Balances are closed by the amount in the currency, which a line without a rate would lack.
    KurDuzelt(session().SystemDoviz, "", line);
}

void DebitCreditLines::refuseBlankLine() {
    if (slip_.OnLoadTmp || session().pastingFromExcel || !lineIsBlank())
        return;
    slip_.tmpDetail.Cancel();
    throw Abort();
}

void DebitCreditLines::dropBlankLine() {
    if (slip_.tmpDetail.editing() && lineIsBlank())
        slip_.tmpDetail.Cancel();
}

void DebitCreditLines::takeCurrencyOfCard() {
    const QString key = card_ + "ID";
    DataSet& line = slip_.tmpDetail;
    if (!linesAreTyped() || slip_.InKayitYapistir || line[key].AsInteger() < 1)
        return;
    const QString currency = GetCompanyFieldValue(card_, "CURRCODE", key, line[key].AsInteger());
    if (!currency.isEmpty() && currency != line["CURRCODE"].AsString())
        line["CURRCODE"] = currency;
}

void DebitCreditLines::followAmount(Field& changed) {
    if (!linesAreTyped() || following_)
        return;
    const Override following(following_, true);
    DataSet& line = slip_.tmpDetail;
    const bool debit = changed.FieldName().endsWith("DEBIT");
    const QString own = debit ? "DEBIT" : "CREDIT", other = debit ? "CREDIT" : "DEBIT";
    const Value amount = changed.value();
    Iliskili3Alan(changed, amount, line[own], line["CURR" + own], line["CURREXC"]);
    // The line is stored to the kuruş; the header's totals and the movements must sum what is stored.
    line[own] = MyRound(line[own].AsFloat(), RoundToKurus);
    // A zero that is typed or pasted on the empty side must not wipe the amount on the other.
    if (amount.toDouble() != 0) {
        line[other] = 0;
        line["CURR" + other] = 0;
    }
}

void DebitCreditLines::followRate() {
    for (const char* name : {"CURRDEBIT", "CURRCREDIT", "DEBIT", "CREDIT"}) {
        if (slip_.tmpDetail[name].AsFloat() > 0)
            return followAmount(slip_.tmpDetail[name]);
    }
}

void DebitCreditLines::sum() {
    if (!slip_.OnLoadTmp)
        sum(slip_.qryMaster, slip_.tmpDetail);
}

void DebitCreditLines::sum(DataSet& header, DataSet& lines) {
    HizliToplamDataSet(header, lines, "DEBITSUM;CREDITSUM", "DEBIT;CREDIT");
}

void DebitCreditLines::completeDrafted(const DataSet& header, DataSet& lines, const QString& card) {
    giveLinesTheHeadersCodeAndProject(header, lines);
    const QString key = card + "ID";
    lines.forEach([&] {
        lines.Edit();
        if (lines["DUEDATE"].IsNull())
            lines["DUEDATE"] = header["TRANSDATE"];
        if (lines["CURRCODE"].AsString().trimmed().isEmpty()) {
            const int id = lines.has(key) ? lines[key].AsInteger() : 0;
            const QString ofCard = id > 0 ? GetCompanyFieldValue(card, "CURRCODE", key, id).trimmed() : QString();
            lines["CURRCODE"] = ofCard.isEmpty() ? session().SystemDoviz : ofCard;
            // The save gave a line without a currency the rate of the company's money.
            if (!ofCard.isEmpty() && lines["CURREXC"].AsFloat() == 1)
                lines["CURREXC"] = rateOfDraft(ofCard, lines["CURRDATE"].IsNull() ? header["TRANSDATE"].value()
                                                                                  : lines["CURRDATE"].value());
        }
        lines.Post();
    });
    valueInCurrency(lines);
}

void DebitCreditLines::valueInCurrency(DataSet& lines) {
    static const std::array sides{"DEBIT", "CREDIT"};
    lines.forEach([&] {
        const double rate = lines["CURREXC"].AsFloat();
        const auto lacksOne = [&](const char* side) {
            return lines[side].IsNull() || lines[QString("CURR") + side].IsNull();
        };
        if (rate <= 0 || std::ranges::none_of(sides, lacksOne))
            return;
        lines.Edit();
        for (const char* side : sides) {
            Field &amount = lines[side], &inCurrency = lines[QString("CURR") + side];
            if (amount.IsNull() && !inCurrency.IsNull())
                amount = MyRound(inCurrency.AsFloat() * rate, RoundToKurus);
            else if (inCurrency.IsNull())
                inCurrency = MyRound(amount.AsFloat() / rate, RoundToKurus);
        }
        lines.Post();
    });
}

void DebitCreditLines::describe(TRootRecord& document) const {
    const DataSet& header = slip_.qryMaster;
    document.RootId = header[slip_.MasterAutoIncName].AsInteger();
    document.RootNo = header["RECEIPTNO"].AsString().left(30);
    document.TransDate = header["TRANSDATE"].AsDateTime();
    document.TransType = document.Root;
    document.TableMaster = &slip_.qryMaster;
    document.TableDetail = &slip_.qryDetail;
    document.SystemCurrCode = session().SystemDoviz;
}

void DebitCreditLines::post(const TRootRecord& document, int movementType) {
    post(document, slip_.qryDetail, card_, movementType);
}

void DebitCreditLines::post(const TRootRecord& document, DataSet& stored, const QString& card, int movementType) {
    MovementRows movement(card);
    DescriptionFormula formula(document, card + "TRANS");
    stored.forEach([&] {
        if (stored[card + "ID"].AsInteger() == 0)
            return;
        movement.Append();
        KarsilikliAlanYaz(stored, movement);
        movement["TRANSDATE"] = document.TransDate;
        movement["TRANSTYPE"] = movementType;
        movement["ROOT"] = document.Root;
        movement["ROOTID"] = document.RootId;
        movement["ROOTRECEIPTNO"] = document.RootNo;
        movement["ROOTRECEIPTITEMNO"] = stored["ITEMNO"];
        if (const QString text = formula.text(); !text.isEmpty())
            movement["DESCRIPTION"] = text;
        DNTableBeforePostEvent(movement);
        movement.Post();
    });
    movement.write();
}

} // namespace kavrel
