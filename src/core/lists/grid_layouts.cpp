#include "core/lists/grid_layouts.h"

#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/lists/list_menu.h"
#include "core/lookups/lookup_editors.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"

namespace kavrel {
namespace {

constexpr auto userRows = "FROM FIELDDISPLAY WHERE USERID = :USERID AND TABLENAME = :TAG AND QRYNAME = :GRIDNAME";

/// The cards whose statements take the rights of the card form to edit views; the worker's statement has its own.
constexpr int cardsLendingRights[] = {formcode::StockCard, formcode::AccountCard,       formcode::BankCard,
                                      formcode::CashCard,  formcode::IncomeExpenseCard, formcode::ChartOfAccounts};

/// A statement follows the rights of its card form, and the lookup list those of the form that it lists for.
int rightsCodeOf(const GridView& view) {
    if (const auto* list = screenOf<LookupListScreen>(view); list && list->maintainingFormCode() > 0)
        return list->maintainingFormCode();
    for (const int card : cardsLendingRights) {
        if (formCodeOf(view) == statementCodeOf(card))
            return card;
    }
    return formCodeOf(view);
}

bool isCardList(const GridView& view) { return sameName(view.Name, CardListView); }

void writeView(DataSet& row, const GridView& view) {
    row["USERID"] = session().UserId;
    row["TABLENAME"] = QString::number(formCodeOf(view));
    row["QRYNAME"] = view.Name;
    row["FOOTERBAND"] = view.ShowFooter();
    row["GROUPBAND"] = view.GroupByBox();
    row["GRIDMODE"] = view.GridMode();
    row["FILTERED"] = view.ColumnFiltering();
    row["FILTERROW"] = view.FilterRow();
    if (dynamic_cast<TupTreeList*>(&view.grid()))
        row["LANGID"] = session().LangId;
}

void writeColumn(DataSet& row, const GridColumn& column, const Field& field) {
    const bool isDerivedUnit = sameName(field.FieldName(), "UNIT2NAME") || sameName(field.FieldName(), "UNIT3NAME");
    row["FIELDNAME"] = field.FieldName();
    row["CAPTION"] = column.caption();
    row["VISIBLED"] = column.Visible();
    row["HIDE"] = column.Hidden();
    row["NOTEDIT"] = !column.Editing || isDerivedUnit;
    row["REQUIRED"] = field.Required;
    row["ITEMNO"] = column.Index();
    row["BANDNO"] = column.BandIndex();
    row["COLINDEX"] = column.ColIndex();
    row["ROWINDEX"] = column.RowIndex;
    row["LINECOUNT"] = column.LineCount;
    row["WIDTH"] = column.Width();
    row["ORDERBY"] = column.sortOrder();
    row["GROUPINDEX"] = column.GroupIndex() + 1;
    row["SUMITEM"] = column.Summary != Footer::None;
    row["SUMKIND"] = column.Summary();
    row["DATATYPE"] = field.isFraction() ? "Number" : "";
    row["DISPLAY"] = field.isFraction() ? field.DisplayFormat : QString();
}

/// A user-defined field has its formula in its definition too.
void storeUserFieldFormula(const DataSet& row, const GridView& view, const QString& formulaTable) {
    const QString name = row["FIELDNAME"].AsString();
    if (formulaTable.isEmpty() || (!isCardList(view) && !name.startsWith("USR_")))
        return;
    db().execute("UPDATE KULLANICIALANLAR SET FORMULA = :FORMULA, FORMULASORT = :SORT "
                 "WHERE TABLOADI = :TABLOADI AND ALANADI = :ALANADI",
                 row["FORMULA"].value(), row["FORMULASORT"].value(), formulaTable,

                 isCardList(view) ? name : name.mid(4));
}

void writeEditedFormat(DataSet& row, const GridView& view, const EditedFormats& edited) {
    if (!edited.rows || !edited.rows->Locate("FIELDNAME", row["FIELDNAME"].value()))
        return;
    for (const char* name : {"DEFAULTVALUE", "FORMULA", "FORMULASORT"})
        row[name] = (*edited.rows)[name];
    storeUserFieldFormula(row, view, edited.formulaTable);
}

/// A card form's list selects only the columns that show.
void reselectCardList(GridView& view) {
    auto* card = screenOf<CardScreen>(view);
    if (!card || !isCardList(view))
        return;
    const BusyCursor busy;
    card->rebuildListColumns();
    SetGridColumn(view.columns(), "InStart");
}

LayoutEditorScreen::Request layoutRequestFor(const GridView& view) {
    const bool isLines = sameName(view.Name, DocumentLinesView);
    LayoutEditorScreen::Request request;
    request.formCode = formCodeOf(view);
    request.showsFormulas = isCardList(view) || isLines;
    if (!screenOf<CardScreen>(view))
        return request;
    const DataScreen& screen = *screenOf<DataScreen>(view);
    if (isCardList(view)) {
        request.offersWizardReset = true;
        request.FormulaTableName = screen.MasterUserTable;
        request.tmpUsrMaster = view.Owner()->find<DataSet>("tmpUsrMaster");
    } else if (isLines) {
        request.FormulaTableName = screen.DetailUserTable;
    }
    return request;
}

} // namespace

void openSavedLayout(TupQuery& query, int formCode, const QString& gridName) {
    query.sql(QString("SELECT * %1 ORDER BY BANDNO, COLINDEX, ITEMNO").arg(userRows))
        .open(session().UserId, QString::number(formCode), gridName);
}

DataSet* describingDataSet(const GridView& view) {
    if (const auto* list = screenOf<LookupListScreen>(view))
        return &list->listedTable();
    DataSet* whole = isCardList(view) ? masterRecordOf(view) : nullptr;
    return whole ? whole : view.dataSet();
}

void GridViewToSaveTable(GridView& view, const EditedFormats& edited) {
    requireRight(formCodeOf(view), RightEditView);
    const BusyCursor busy;
    DataSet& fields = *describingDataSet(view);
    fields.describe();
    inTransaction([&] {
        TupQuery saved;
        openSavedLayout(saved, formCodeOf(view), view.Name);
        for (const GridColumn* column : view.columns()) {
            const Field* field = fields.FindField(column->FieldName());
            if (!field)
                continue;
            saved.Locate("FIELDNAME", field->FieldName()) ? saved.Edit() : saved.Append();
            writeView(saved, view);
            writeColumn(saved, *column, *field);
            writeEditedFormat(saved, view, edited);
            saved.Post();
        }
    });
    if (auto* list = screenOf<LookupListScreen>(view))
        list->ReQuerySql();
}

void editGridLayout(GridView& view) {
    requireRight(rightsCodeOf(view), RightEditView);
    const LayoutEditorScreen::Request request = layoutRequestFor(view);
    const Owned<> editor = makeFormWithCode("TfrmListeDuzenle", request.formCode);
    auto& layout = roleOf<LayoutEditorScreen>(*editor);
    layout.editLayout(view, request);
    if (editor->ShowModal() != mrOk)
        return;
    GridViewToSaveTable(view, {&layout.editedFormats(), request.FormulaTableName});
    reselectCardList(view);
    lists().fAfterViewSave(view);
}

void resetGridLayout(GridView& view) {
    requireRight(rightsCodeOf(view), RightEditView);
    db().execute(QString("DELETE %1").arg(userRows), session().UserId, QString::number(formCodeOf(view)), view.Name);
    // The designed layout says nothing of the columns that the user has added to a list.
    for (GridColumn* column : view.columns()) {
        if (isCardList(view) && formCodeOf(view) != 0)
            column->Visible = false;
    }
    view.RestoreDefaults();
    reselectCardList(view);
    if (auto* list = screenOf<LookupListScreen>(view))
        list->ReQuerySql();
}

Value GetGridSelectedRowColor(int TagNo) {
    return SqlLookupField("GLBSCRCONDITION", "SELECTEDROWCOLOR", "TAGNO;ITEMNO", {TagNo, 0});
}

} // namespace kavrel
