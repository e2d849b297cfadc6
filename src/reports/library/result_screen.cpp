#include "reports/library/result_screen.h"

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "forms/base/data_form.h"
#include "platform/data/query.h"
#include "reports/library/report_ports.h"

namespace kavrel {
namespace {

constexpr int FirstLinkName = 800'000;

class TfrmSorguSonucu final : public TfrmupDBForm {
public:
    void show(const QString& caption, const QString& sql, const std::vector<Column>& columns) {
        Caption = caption;
        GridView& view = get<TupAdvGrid>("grdResult").view();
        view.AutoColumns = columns.empty();
        for (const Column& column : columns)
            column.build(view);
        {
            const BusyCursor busy;
            qryResult.sql(sql).Open();
        }
        ShowModal();
    }

private:
    TupQuery& qryResult = ownQuery("qryResult");

    void define() override {
        WindowSize = {1180, 640};
        layout({Grid{qryResult}.named("grdResult").readOnly().filterRow().navigator(),
                Buttons{closeButton(CancelButton{"Kapat"}.named("btnKapat"))}});
    }
};

void saveQuery(const QString& caption, const QString& sql, const QString& link) {
    TupQuery qrySorgu("SELECT * FROM SQLQUERY WHERE LINKNAME = :LINKNAME", link);
    qrySorgu.Edit();
    TableMaxValue(qrySorgu, "SQLQUERY", "QUERYID");
    qrySorgu["DESCRIPTION"] = caption;
    qrySorgu["SQL"] = sql;
    qrySorgu["SQLNAME"] = link;
    qrySorgu["LINKNAME"] = link;
    DNTableBeforePostEvent(qrySorgu);
    qrySorgu.Post();
}

} // namespace

void EkranGoster(const QString& caption, const QString& sql, int id, const std::vector<Column>& columns) {
    saveQuery(caption, sql, QString::number(id + FirstLinkName));
    // Columns that the caller chose, with their totals, are kept in a grid of their own.
    if (dynamicAnalysis && columns.empty())
        dynamicAnalysis->ShowFreeFrom(sql, caption);
    else
        makeForm<TfrmSorguSonucu>()->show(caption, sql, columns);
}

} // namespace kavrel
