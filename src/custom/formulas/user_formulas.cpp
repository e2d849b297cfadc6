#include "custom/formulas/user_formulas.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/script/script.h"

#include <algorithm>

namespace kavrel::userfields {
namespace {

const QString headerPrefix = "B.";
const QString scriptMark = "DELPHI";

/// What a formula sees: the fields of the row, and those of the header under "B.".
class RowHost final : public script::Host {
public:
    RowHost(DataSet& row, DataSet* header) : row_(row), header_(header) {}

    std::optional<Value> read(const QString& name) override {
        const Field* field = find(name);
        if (!field)
            return std::nullopt;
        readBlank = readBlank || field->AsString().trimmed().isEmpty();
        return field->value();
    }

    /// Whether a field that the formula read was empty: a text is then not made of it at all.
    bool readBlank = false;

private:
    const Field* find(const QString& name) const {
        if (const Field* field = row_.FindField(name))
            return field;
        if (header_ && name.startsWith(headerPrefix)) {
            if (const Field* field = header_->FindField(name.mid(headerPrefix.size())))
                return field;
        }
        return header_ ? header_->FindField(name) : nullptr;
    }

    DataSet& row_;
    DataSet* header_;
};

Value selectValue(const QString& statement, DataSet& row) {
    TupQuery query;
    query.SQL = statement;
    for (const QString& name : query.ParamNames()) {
        if (const Field* field = row.FindField(name))
            query.ParamByName(name) = field->value();
        else if (name.compare("COMPANYID", Qt::CaseInsensitive) == 0)
            query.ParamByName(name) = session().CompanyId;
        else if (name.compare("CPERIODID", Qt::CaseInsensitive) == 0)
            query.ParamByName(name) = session().CPeriodId;
        else
            query.ParamByName(name) = 0;
    }
    query.Open();
    return query.IsEmpty() || query.FieldCount() == 0 ? Value() : query.Fields().front()->value();
}

Value scriptValue(const QString& statements, RowHost& host) {
    script::Program program("var Deger: Extended;\nbegin\n" + statements + "\nend.");
    program.run(host);
    return program.variable("Deger");
}

/// The header's fields are B.NAME to the formula language; users write [B].NAME as well.
QString readable(QString formula) { return formula.replace("[B].", headerPrefix, Qt::CaseInsensitive); }

/// A result that the target cannot hold leaves it empty rather than failing the save.
void store(Field& target, const Value& result) {
    if (result.isNull() || (result.toString().isEmpty() && !target.isText())) {
        target.Clear();
        return;
    }
    try {
        target = target.converted(result);
    } catch (const Error&) {
        target.Clear();
    }
}

void compute(const FieldFormula& formula, DataSet& row, DataSet* header) {
    Field& target = row.FieldByName(formula.field);
    const QString text = formula.text.trimmed();
    if (text.left(6).toUpper() == "SELECT")
        return store(target, selectValue(text, row));
    RowHost host(row, header);
    // A text made of an empty field is no text: the field keeps what it had.
    const auto keep = [&](const Value& result) {
        if (!(target.isText() && host.readBlank))
            store(target, result);
    };
    if (text.left(scriptMark.size()).toUpper() == scriptMark) {
        // A script that does not compile is the user's mistake, which he must see.
        return keep(scriptValue(readable(text.mid(scriptMark.size())), host));
    }
    try {
        keep(script::Expression(readable(text)).evaluate(host));
    } catch (const Error& error) {
        // As on the server, arithmetic without a result gives no value, and any other fault a number of 0.
        WriteLog("Formula Error : " + error.message());
        if (target.isText() && host.readBlank)
            return;
        if (target.isNumber() && !script::isArithmeticFault(error))
            target = 0;
        else
            target.Clear();
    }
}

} // namespace

QStringList SetUsrTableFormulaField(DataSet& row, DataSet* header, const std::vector<FieldFormula>& formulas) {
    std::vector<FieldFormula> ordered;
    std::copy_if(formulas.begin(), formulas.end(), std::back_inserter(ordered), [&](const FieldFormula& formula) {
        return !formula.text.trimmed().isEmpty() && row.has(formula.field);
    });
    // The order is compared as text, as the definitions have always been evaluated: 10 comes before 9. Formulas of
    // one order follow the text of the formula, then the field's name.
    std::stable_sort(ordered.begin(), ordered.end(), [](const FieldFormula& a, const FieldFormula& b) {
        if (const int order = QString::number(a.order).compare(QString::number(b.order)); order != 0)
            return order < 0;
        return (a.text + u'|' + a.field).compare(b.text + u'|' + b.field, Qt::CaseInsensitive) < 0;
    });
    QStringList computed;
    for (const FieldFormula& formula : ordered) {
        try {
            compute(formula, row, header);
        } catch (const Error& error) {
            logFailure("Formula Error : ", error);
            throw Error("Formula Error : " + error.message());
        }
        computed << formula.field;
    }
    return computed;
}

std::vector<FieldFormula> formulasOf(const DataSet& row) {
    std::vector<FieldFormula> formulas;
    for (const Field* field : row.Fields()) {
        const QString& carried = field->ConstraintErrorMessage;
        const qsizetype bar = carried.indexOf('|');
        if (bar > 0)
            formulas.push_back({carried.left(bar).toInt(), carried.mid(bar + 1), field->FieldName()});
    }
    return formulas;
}

void carryFormulas(DataSet& row, const std::vector<FieldFormula>& formulas) {
    for (const FieldFormula& formula : formulas) {
        if (Field* field = row.FindField(formula.field); field && !formula.text.trimmed().isEmpty())
            field->ConstraintErrorMessage = QString::number(formula.order) + '|' + formula.text;
    }
}

} // namespace kavrel::userfields
