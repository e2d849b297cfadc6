// The analysis result laid out in the grid as the user saved it, and written as a workbook.
#include "forms/grids/saved_views.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/screen.h"
#include "service/worker/oee_analysis.h"

namespace kavrel::service {
namespace {

/// The form code under which the layouts of the analysis grids are saved.
constexpr int AnalysisFormCode = 900105;
constexpr int ColumnWidth = 100;

/// Never shown: its grid lays the result out for the export.
class TfrmPOEEStopAnalizResultPrepared final : public Form {
public:
    explicit TfrmPOEEStopAnalizResultPrepared(DataSet& result) : result(result) {}

private:
    void define() override {
        Caption = "OEE ve Duruş Analizi";
        layout({Grid{result}.view("dbgRaporTv").readOnly()});
    }

    DataSet& result;
};

} // namespace

void POEEStopAnalizResult::POEEStopAnalizResultExportExcel(const QString& fileName) {
    auto form = makeForm<TfrmPOEEStopAnalizResultPrepared>(nullptr, result());
    GridView& view = form->get<GridView>("dbgRaporTv");
    view.Name = "dbgRaporTv_" + QString::number(definition().id);
    for (const Field* field : result().Fields()) {
        GridColumn& column = view.findColumn(field->FieldName()) ? *view.findColumn(field->FieldName())
                                                                 : view.addColumn(field->FieldName());
        column.Width = ColumnWidth;
    }
    SetViewGrid(view, AnalysisFormCode);
    ExportGridToExcel(fileName, view);
}

} // namespace kavrel::service
