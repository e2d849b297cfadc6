#include "forms/grids/colour_rules.h"

#include "core/session/system_parameters.h"
#include "forms/base/record_names.h"
#include "platform/data/query.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/screen.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

enum Comparison { Equal, Less, Greater, LessOrEqual, GreaterOrEqual, NotEqual };

bool holds(int comparison, int order) {
    const bool outcomes[] = {(order == 0), (order < 0), (order > 0), (order <= 0), (order >= 0), (order != 0)};
    return comparison >= Equal && comparison <= NotEqual && outcomes[comparison];
}

QColor colourIn(const Field& field) { return field.AsInteger() == 0 ? QColor() : colorFromNumber(field.AsInteger()); }

} // namespace

Value ruleConstant(const Field& field, const QString& text) {
    static const QRegularExpression today(R"(^\s*BUG(?:U|Ü|ü)N\s*(?:([+-])\s*(\d+))?\s*$)",
                                          QRegularExpression::CaseInsensitiveOption);
    if (field.isDate()) {
        if (const QRegularExpressionMatch found = today.match(text); found.hasMatch()) {
            const int days = found.captured(2).toInt() * (found.captured(1) == "-" ? -1 : 1);
            return QDate::currentDate().addDays(days).startOfDay();
        }
    }
    if (field.DataType == ftBoolean) {
        if (text.compare("True", Qt::CaseInsensitive) == 0 || text == "1")
            return true;
        if (text.compare("False", Qt::CaseInsensitive) == 0 || text == "0")
            return false;
    }
    return field.parse(text);
}

ColourRules& ColourRules::of(Form& form) {
    auto* rules = form.find<ColourRules>("colourRules");
    return rules ? *rules : form.add<ColourRules>("colourRules");
}

void ColourRules::adopted() {
    source_ = &Owner()->add<TupQuery>("tmpGlbScrCondition1");
    source_->Tag = ManagedByScreen;
    source_->sql("SELECT * FROM GLBSCRCONDITION WHERE TAGNO = :QTAGNO ORDER BY ITEMNO DESC");
}

const std::vector<ColourRules::Rule>& ColourRules::rules() {
    if (source_->Active())
        return rules_;
    source_->open(formCode != 0 ? formCode : Owner()->Tag);
    rules_.clear();
    selection_ = QColor(); // "= {}" would assign Qt::color0, which is white
    rowColourWins_ = isSwitchOn("YESNO_SATIRUSTUNUBOYA");
    for (const DataSet& row : *source_) {
        if (row["ITEMNO"].AsInteger() == 0)
            selection_ = colourIn(row["SELECTEDROWCOLOR"]);
        bool isComparison = false;
        const int comparison = row["CONDITION"].AsString().toInt(&isComparison);
        if (isComparison && !row["CONDITIONFIELD"].AsString().isEmpty()) {
            rules_.push_back({row["GRDNAME"].AsString(), row["CONDITIONFIELD"].AsString(), comparison,
                              row["CONDITIONVALUE"].AsString(), row["CONDITIONFIELD2"].AsString(),
                              colourIn(row["FONTCOLOR"]), colourIn(row["BACKROUNDCOLOR"]),
                              row["ISCELLCOLORING"].AsBoolean()});
        }
    }
    return rules_;
}

QStringList ColourRules::fieldsOf(const QString& viewName) {
    QStringList fields;
    for (const Rule& rule : rules()) {
        if (rule.view == viewName)
            fields << rule.field << rule.otherField;
    }
    fields.removeAll(QString());
    fields.removeDuplicates();
    return fields;
}

void ColourRules::paint(GridView& view) {
    view.OnCustomDrawCell += [this](GridCell& cell) { GetRenkTanimlamaKosulu(cell); };
}

void ColourRules::applyColours(const Rule& rule, GridCell& cell) {
    if (rule.background.isValid())
        cell.background = rule.background;
    if (rule.font.isValid()) {
        cell.color = rule.font;
        // A font colour alone leaves the background at colour 0, black.
        if (!rule.background.isValid())
            cell.background = colorFromNumber(0);
    }
}

std::optional<bool> ColourRules::matches(const Rule& rule, const GridCell& cell) {
    const DataSet& data = *cell.view.dataSet();
    const Field* field = data.FindField(rule.field);
    const Field* other = rule.otherField.isEmpty() ? nullptr : data.FindField(rule.otherField);
    const bool comparesFields = field && rule.value.isEmpty() && !field->isText();
    if (!field || (comparesFields && !other))
        return {};

    Value own = data.valueAt(cell.record, *field);
    const Value wanted = comparesFields    ? data.valueAt(cell.record, *other)
                         : field->isText() ? Value(rule.value)
                                           : ruleConstant(*field, rule.value);
    if (field->isNumber() && own.isNull())
        own = 0;
    // An amount that was never entered is no limit to compare with.
    const bool limitIsUnset = field->isNumber() && other && other->isFraction() && wanted.toDouble() == 0;
    return !own.isNull() && !wanted.isNull() && !limitIsUnset && holds(rule.comparison, compareValues(own, wanted));
}

const ColourRules::Rule* ColourRules::firstMatch(const GridCell& cell, bool coloursCell, const QString& onField) {
    for (const Rule& rule : rules_) {
        if (rule.view != cell.view.Name || rule.coloursCell != coloursCell ||
            (!onField.isNull() && !sameName(rule.field, onField)))
            continue;
        const std::optional<bool> matched = matches(rule, cell);
        if (!matched && !skipsMissingFields)
            return nullptr;
        if (matched.value_or(false))
            return &rule;
    }
    return nullptr;
}

void ColourRules::GetRenkTanimlamaKosulu(GridCell& cell) {
    const bool hasRules = !rules().empty();
    if (cell.selected && selection_.isValid())
        cell.background = selection_;
    cell.bold |= cell.selected && boldSelection;
    if (!hasRules)
        return;

    const QString& field = cell.column.FieldName();
    const Rule* ofRow = firstMatch(cell, false);
    const bool firstColumn = &cell.column == cell.view.visibleColumns().front();
    // Unless one colour is to cover the row, a later column shows a row rule of its own field, else its cell rule,
    // and only then the row's colour.
    if (ofRow && !rowColourWins_ && !firstColumn) {
        const Rule* own = field.isEmpty() ? nullptr : firstMatch(cell, false, field);
        if (!own && !field.isEmpty())
            own = firstMatch(cell, true, field);
        applyColours(own ? *own : *ofRow, cell);
        return;
    }
    if (ofRow)
        applyColours(*ofRow, cell);
    if (const Rule* ofCell = field.isEmpty() ? nullptr : firstMatch(cell, true, field))
        applyColours(*ofCell, cell);
}

} // namespace kavrel
