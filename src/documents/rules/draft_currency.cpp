#include "documents/rules/draft_currency.h"

#include "core/data/queries.h"
#include "core/numbers/currency.h"
#include "core/session/session.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_save.h"
#include "forms/base/form_rules.h"
#include "platform/data/dataset.h"

namespace kavrel {
namespace {

Field* fieldOf(DataSet& rows, const char* column) { return rows.FindField(column); }

bool lacksText(const Field* field) { return field && field->AsString().trimmed().isEmpty(); }
bool lacksRate(const Field* field) { return field && field->AsFloat() == 0; }

class CurrencyOfDraft {
public:
    CurrencyOfDraft(int formCode, DataSet& header) : formCode(formCode), header(header) {}

    void giveHeader() {
        if (!header.has("CURRCODE"))
            return;
        Field& code = header["CURRCODE"];
        if (lacksText(&code))
            code = session().SystemDoviz;
        Field* date = fieldOf(header, "CURRDATE");
        if (date && date->IsNull() && header.has("TRANSDATE"))
            *date = header["TRANSDATE"].value();
        if (Field* rate = fieldOf(header, "CURREXC"); lacksRate(rate))
            *rate = rateOf(code.AsString(), date ? date->value() : header["TRANSDATE"].value(), 0);
    }

    /// Each line in turn: its fields are found once for all of them.
    void giveLines(DataSet& lines) {
        Field* code = fieldOf(lines, "CURRCODE");
        Field* rate = fieldOf(lines, "CURREXC");
        Field* date = fieldOf(lines, "CURRDATE");
        if (!code && !rate)
            return;
        const Field* stock = fieldOf(lines, "STOCKID");
        // A header that keeps no currency (a warehouse transfer's) leaves its lines of stock in the company's money;
        // a money line's card may give it its own.
        const QString headerCode = header.has("CURRCODE") || !lines.has("STOCKID") ? headerValue("CURRCODE").toString()
                                                                                   : QString(session().SystemDoviz);
        const Value headerDate = headerValue("CURRDATE").isNull() ? headerValue("TRANSDATE") : headerValue("CURRDATE");
        const Value headerRate = headerValue("CURREXC");
        lines.forEach([&] {
            if (!lacksText(code) && !lacksRate(rate) && !(date && date->IsNull()))
                return;
            lines.Edit();
            if (lacksText(code))
                *code = headerCode;
            if (date && date->IsNull())
                *date = headerDate;
            if (lacksRate(rate)) {
                const Value day = date ? date->value() : headerDate;
                const QString currency = code ? code->AsString() : headerCode;
                *rate = currency == headerCode && headerRate.toDouble() != 0 && sameDay(day, headerDate)
                            ? headerRate
                            : Value(rateOf(currency, day, stock ? stock->AsInteger() : 0));
            }
            lines.Post();
        });
    }

    /// The rate of the currency on the day: 1 for the company's own money; else the stored rate of the kind that the
    /// screen reads, which a draft cannot ask the user for.
    double rateOf(const QString& currency, const Value& day, int stockId) {
        if (currency.isEmpty() || isLocalCurrency(currency))
            return 1;
        return rateOfDraft(currency, day, rateColumn(stockId));
    }

private:
    Value headerValue(const char* column) const {
        const Field* field = header.FindField(column);
        return field ? field->value() : Value();
    }

    static bool sameDay(const Value& one, const Value& other) {
        return one.isNull() || other.isNull() || one.toDate() == other.toDate();
    }

    static int integerOf(const DataSet& rows, const char* column) {
        const Field* field = rows.FindField(column);
        return field ? field->AsInteger() : 0;
    }

    /// The kind of rate that the stock of a sale or a purchase asks for, else its account; empty for the company's own.
    QString rateColumn(int stockId) const {
        const bool sales = hasRule(formCode, FormRule::UsesSalesRate);
        if (!sales && !hasRule(formCode, FormRule::UsesPurchaseRate))
            return {};
        const QString rateKind = sales ? "SCURREXCTYPE" : "PCURREXCTYPE";
        QString column;
        if (stockId > 0)
            column = GetKurField(
                SqlLookupField("STOCK", rateKind, "COMPANYID;STOCKID", {session().CompanyId, stockId}).toString());
        if (const int account = integerOf(header, "ACTID"); column.isEmpty() && account > 0)
            column = GetKurField(
                SqlLookupField("ACT", rateKind, "COMPANYID;ACTID", {session().CompanyId, account}).toString());
        return column;
    }

    const int formCode;
    DataSet& header;
};

} // namespace

double rateOfDraft(const QString& currency, const Value& day, const QString& rateColumn) {
    if (currency.isEmpty() || isLocalCurrency(currency))
        return 1;
    const double rate = day.isNull() ? 0 : storedRate(day.toDateTime(), currency, rateColumn);
    if (rate == 0)
        throw SaveRefused(QString("%1 için %2 tarihli döviz kuru bulunamadı.")
                              .arg(currency, day.isNull() ? QString() : day.toDate().toString("dd.MM.yyyy")));
    return rate;
}

double rateOfLine(int formCode, DataSet& header, const QString& currency, const Value& day, int stockId) {
    return CurrencyOfDraft(formCode, header).rateOf(currency, day, stockId);
}

bool giveLineItsCardsCurrency(const Record& given, DataSet& line, const QString& cardKind, int cardId,
                              const std::function<double(const QString&)>& rateOf, bool localMoneyToo) {
    Field* code = line.FindField("CURRCODE");
    if (!given["CURRCODE"].isNull() || !code || cardId <= 0 || !tableHasColumn(cardKind, "CURRCODE"))
        return false;
    const QString currency = GetCompanyFieldValue(cardKind, "CURRCODE", cardKind + "ID", cardId).trimmed();
    if (currency.isEmpty() || (!localMoneyToo && isLocalCurrency(currency)) || currency == code->AsString().trimmed())
        return false;
    const bool edits = !line.editing();
    if (edits)
        line.Edit();
    line["CURRCODE"] = currency;
    if (given["CURREXC"].isNull() && line.has("CURREXC"))
        line["CURREXC"] = rateOf(currency);
    if (edits)
        line.Post();
    return true;
}

void giveCurrencyWhereLacking(int formCode, DataSet& header, DataSet& lines) {
    CurrencyOfDraft currency(formCode, header);
    currency.giveHeader();
    currency.giveLines(lines);
}

} // namespace kavrel
