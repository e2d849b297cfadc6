#include "reports/queries/query_wizard.h"

#include "core/messages/dialogs.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/sql/error.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"
#include "platform/sql/types.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/grid/row_dragging.h"
#include "platform/ui/screen.h"
#include "reports/library/table_tree.h"

namespace kavrel {

namespace {

constexpr int ObjectImage = 4;
constexpr int FunctionImage = 2;

const Value& at(const DataSet& data, int row, const char* field) { return data.valueAt(row, data[field]); }

QString typeOf(const Field& field) {
    if (field.isText())
        return "metin";
    if (field.isInteger())
        return "tam sayı";
    if (field.isFraction())
        return "sayı";
    return field.DataType == ftBoolean ? "mantıksal" : "tarih";
}

ChoiceItems operatorItems() {
    ChoiceItems items;
    for (const QString& op : visualquery::operators())
        items.push_back({op, op});
    return items;
}

std::vector<FieldDef> criteriaFields() {
    return {{"FIELD", ftWideString, 500, "Alan"},
            {"OPERATOR", ftWideString, 20, "Koşul"},
            {"VALUE", ftWideString, 500, "Değer"}};
}

} // namespace

QueryWizard::QueryWizard(Form& form, TupQuery& work, QString memo)
    : diagram(form.add<QueryDiagram>("QueryBuilder")),
      tmpTables(form.add<TupMemoryData>("tmpTables").with(tableTreeFields())), form_(form), work_(work),
      memo_(std::move(memo)), tmpCriteria(form.add<TupMemoryData>("tmpCriteria").with(criteriaFields())),
      tmpSelection(form.add<TupMemoryData>("tmpSelection")
                       .with({{"EXPRESSION", ftWideString, 500, "Alan"},
                              {"ALIAS", ftWideString, 100, "Başlık"},
                              {"SHOWN", ftBoolean, 0, "Göster"},
                              {"GROUPED", ftBoolean, 0, "Grupla"}})),
      tmpHaving(form.add<TupMemoryData>("tmpHaving").with(criteriaFields())),
      tmpSorts(form.add<TupMemoryData>("tmpSorts")
                   .with({{"EXPRESSION", ftWideString, 500, "Alan"}, {"DESCENDING", ftBoolean, 0, "Azalan"}})) {
    diagram.query = &query_;
    diagram.options = &options;
    diagram.changed = [this] { changed(); };
    diagram.removing = [this](int table) {
        if (removing)
            removing(table);
    };
    diagram.editParameter = [this](int table, int parameter) { editParameter(table, parameter); };
    diagram.Weight = 3;
    for (TupMemoryData* page : {&tmpCriteria, &tmpSelection, &tmpHaving, &tmpSorts, &tmpTables}) {
        page->Open();
        if (page == &tmpTables)
            continue;
        page->AfterPost += [this](DataSet&) { readPages(); };
        page->AfterDelete += [this](DataSet&) { readPages(); };
    }
    tmpSelection.OnNewRecord += [this](DataSet&) { tmpSelection["SHOWN"] = true; };
}

Item QueryWizard::tree() {
    return Tree{tmpTables, "NODEID", "PARENTID", {Column{"NAME", "Tablolar"}.readOnly().width(28)}}
        .named("tvTables")
        .readOnly()
        .onDblClick([this] {
            // Below the second level lie the objects; the nodes above only group them.
            if (!tmpTables.IsEmpty() && tmpTables["IMAGE"].AsInteger() == ObjectImage) {
                addObject(tmpTables.RecNo() - 1);
                form_.get<TupDBMemo>(memo_).setEditValue(sql());
            }
        })
        .with([this](TupAdvGrid& grid) {
            allowRowDraggingOnto(grid, diagram,
                                 [this](int record, QPoint at) { addObject(record, diagram.fromWidget(at)); });
        });
}

Item QueryWizard::builder() {
    return SplitRows{
        Item(diagram),
        Pages{Page{"Kriterler", Grid{tmpCriteria,
                                     {Column{"FIELD", "Alan"}.width(30),
                                      Column{"OPERATOR", "Koşul"}.choice(operatorItems()).width(12),
                                      Column{"VALUE", "Değer"}.width(30)}}
                                    .named("grdCriteria")
                                    .fitColumns()}
                  .named("tsCriteria"),
              Page{"Seçim", Grid{tmpSelection,
                                 {Column{"EXPRESSION", "Alan"}.width(36), Column{"ALIAS", "Başlık"}.width(20),
                                  Column{"SHOWN", "Göster"}.width(8), Column{"GROUPED", "Grupla"}.width(8)}}
                                .named("grdSelection")
                                .fitColumns()}
                  .named("tsSelection"),
              Page{"Gurup Kriterleri", Grid{tmpHaving,
                                            {Column{"FIELD", "Alan"}.width(30),
                                             Column{"OPERATOR", "Koşul"}.choice(operatorItems()).width(12),
                                             Column{"VALUE", "Değer"}.width(30)}}
                                           .named("grdHaving")
                                           .fitColumns()}
                  .named("tsHaving"),
              Page{"Sıralama",
                   Grid{tmpSorts, {Column{"EXPRESSION", "Alan"}.width(40), Column{"DESCENDING", "Azalan"}.width(8)}}
                       .named("grdSorts")
                       .fitColumns()}
                  .named("tsSorts")}
            .named("pcBuilder")
            .weight(2),
    };
}

void QueryWizard::applyOptions() {
    const std::pair<const char*, int> tabs[] = {{"tsCriteria", BuilderOptions::Criteria},
                                                {"tsSelection", BuilderOptions::Selection},
                                                {"tsHaving", BuilderOptions::GroupCriteria},
                                                {"tsSorts", BuilderOptions::Sorting}};
    for (const auto& [page, tab] : tabs)
        form_.get<TabSheet>(page).TabVisible = (options.visibleTabs & tab) != 0;
    form_.get<TupAdvGrid>("grdCriteria").view().NewItemRow = options.has(BuilderOptions::ConditionRow);
    form_.get<TupAdvGrid>("grdHaving").view().NewItemRow = options.has(BuilderOptions::ConditionRow);
    diagram.Color = options.palette[BuilderOptions::WorkSpace];
    diagram.refresh();
    fillPages();
}

void QueryWizard::fillTree(bool showSystemObjects) { FillTableTree(tmpTables, showSystemObjects); }

TupDBMemo& QueryWizard::memo() const { return form_.get<TupDBMemo>(memo_); }

QString QueryWizard::sql() const { return visualquery::sqlOf(query_, options.script); }

void QueryWizard::setSql(const QString& text) {
    visualquery::Query read;
    try {
        read = visualquery::parse(text, options.caseSensitive);
        for (visualquery::Table& table : read.tables) {
            if (table.function)
                readParameters(table);
            readColumns(table);
        }
    } catch (...) {
        holds_ = false;
        throw;
    }
    query_ = std::move(read);
    holds_ = true;
    fillPages();
    diagram.refresh();
}

bool QueryWizard::takeMemo(bool forRun) {
    TupDBMemo& memo = this->memo();
    const QString text = memo.EditValue().toString();
    try {
        setSql(text);
        return true;
    } catch (const sql::SqlError& error) {
        if (forRun && error.number == sql::mistake::unsupported) {
            clear();
            holds_ = false;
            return true;
        }
        const visualquery::Mistake mistake = visualquery::mistakeIn(text, error.message());
        memo.SetFocus();
        memo.select(mistake.start, mistake.length);
        MsgUyar(error.message(), mtWarning);
        return false;
    }
}

void QueryWizard::clear() {
    query_ = {};
    work_.Close();
    fillPages();
    diagram.refresh();
}

void QueryWizard::addObject(int record, QPoint place) {
    if (record < 0 || record >= tmpTables.RecordCount())
        return;
    const QString name = at(tmpTables, record, "OBJECTNAME").toString().trimmed();
    const QString owner = at(tmpTables, record, "OWNER").toString().trimmed();
    if (name.isEmpty())
        return;
    const BusyCursor busy;
    work_.Close();
    const bool function = at(tmpTables, record, "IMAGE").toInt() == FunctionImage;
    visualquery::Table table{
        .name = owner.isEmpty() || owner.compare("dbo", Qt::CaseInsensitive) == 0 ? name : owner + "." + name,
        .function = function};
    if (function)
        readParameters(table);
    readColumns(table);
    // Dropped where the user let go of it, or beside the others.
    int right = 20;
    for (const visualquery::Table& other : query_.tables)
        right = std::max(right, diagram.boxOf(int(&other - query_.tables.data())).right() + 30);
    table.place = place.x() != 0 && place.y() != 0 ? place : QPoint(right, 20);
    // A second copy of an object needs a name of its own.
    if (query_.tableOf(table.reference()) >= 0)
        table.alias = table.reference() + QString::number(query_.tables.size() + 1);
    query_.tables.push_back(table);
    changed();
    diagram.refresh();
    if (objectAdded)
        objectAdded();
}

void QueryWizard::readColumns(visualquery::Table& table) {
    const QString owner = table.name.contains('.') ? table.name.section('.', 0, -2) : QString();
    const QString object =
        visualquery::quotedObject(owner, table.name.section('.', -1)) + (table.function ? table.callText() : QString());
    work_.Close();
    work_.sql(QString("SELECT * FROM %1 WHERE 0 = 1").arg(object));
    work_.Open();
    table.columns.clear();
    table.columnTypes.clear();
    for (Field* field : work_.Fields()) {
        table.columns << field->FieldName();
        table.columnTypes << typeOf(*field);
    }
    work_.Close();
}

/// The inputs of a function, as its definition declares them; the values that the query gave stay.
void QueryWizard::readParameters(visualquery::Table& table) {
    const QString definition =
        TupQuery("SELECT definition FROM sys.sql_modules WHERE object_id = OBJECT_ID(:NAME)", table.name)
            .FieldByName("definition")
            .AsString();
    if (definition.isEmpty())
        return;
    const sql::ast::Batch batch = sql::parseBatch(definition);
    const auto* function = batch.statements.empty() ? nullptr : batch.statements[0]->as<sql::ast::CreateFunction>();
    if (!function)
        return;
    std::vector<visualquery::Parameter> parameters;
    for (const sql::ast::VariableDefinition& declared : function->parameters) {
        if (declared.output)
            continue;
        visualquery::Parameter parameter{declared.name, sql::declaration(declared.type)};
        if (parameters.size() < table.parameters.size()) {
            const visualquery::Parameter& given = table.parameters[parameters.size()];
            parameter.value = given.value;
            if (given.type == "SQL")
                parameter.type = given.type;
        }
        parameters.push_back(parameter);
    }
    table.parameters = parameters;
}

void QueryWizard::editParameter(int table, int parameter) {
    visualquery::Table& function = query_.tables[table];
    if (!askParameter(function.parameters[parameter]))
        return;
    readColumns(function);
    changed();
    diagram.refresh();
}

void QueryWizard::changed() { fillPages(); }

void QueryWizard::fillPages() {
    const Override filling(filling_, true);
    const auto fillCriteria = [](TupMemoryData& page, const std::vector<visualquery::Criterion>& criteria) {
        page.EmptyTable();
        for (const visualquery::Criterion& criterion : criteria)
            page.append({{"FIELD", criterion.field}, {"OPERATOR", criterion.op}, {"VALUE", criterion.value}});
        page.First();
    };
    fillCriteria(tmpCriteria, query_.criteria);
    fillCriteria(tmpHaving, query_.having);
    tmpSelection.EmptyTable();
    for (const visualquery::Column& column : query_.columns)
        tmpSelection.append({{"EXPRESSION", column.expression},
                             {"ALIAS", column.alias},
                             {"SHOWN", column.shown},
                             {"GROUPED", column.grouped}});
    tmpSelection.First();
    tmpSorts.EmptyTable();
    for (const visualquery::Sort& sort : query_.sorts)
        tmpSorts.append({{"EXPRESSION", sort.expression}, {"DESCENDING", sort.descending}});
    tmpSorts.First();
}

void QueryWizard::readPages() {
    if (filling_)
        return;
    holds_ = true;
    const auto readCriteria = [](const TupMemoryData& page) {
        std::vector<visualquery::Criterion> criteria;
        for (int row = 0; row < page.RecordCount(); ++row)
            criteria.push_back({at(page, row, "FIELD").toString(), at(page, row, "OPERATOR").toString(),
                                at(page, row, "VALUE").toString()});
        return criteria;
    };
    query_.criteria = readCriteria(tmpCriteria);
    query_.having = readCriteria(tmpHaving);
    query_.columns.clear();
    for (int row = 0; row < tmpSelection.RecordCount(); ++row)
        query_.columns.push_back({at(tmpSelection, row, "EXPRESSION").toString().trimmed(),
                                  at(tmpSelection, row, "ALIAS").toString().trimmed(),
                                  at(tmpSelection, row, "SHOWN").toBool(), at(tmpSelection, row, "GROUPED").toBool()});
    std::erase_if(query_.columns, [](const visualquery::Column& column) { return column.expression.isEmpty(); });
    query_.sorts.clear();
    for (int row = 0; row < tmpSorts.RecordCount(); ++row)
        query_.sorts.push_back({at(tmpSorts, row, "EXPRESSION").toString(), at(tmpSorts, row, "DESCENDING").toBool()});
    diagram.refresh();
}

} // namespace kavrel
