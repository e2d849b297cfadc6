// The customers' own queries, attached to places of the program and shown as tabbed lists.
#include "reports/analyses/dynamic_analysis.h"
#include "reports/analyses/analysis_tabs.h"
#include "reports/analyses/pivot_window.h"
#include "reports/library/report_ports.h"
#include "reports/queries/sql_editor.h"

#include "core/lists/list_menu.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/grids/colour_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/screen.h"

#include <QDateTime>
#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int AnalysisCode = 17;
constexpr int FreeQueryTag = 99;

/// The query that the report screen hands over last; every later window of the session shows it.
struct HandedOver {
    QString sql, name;
};
HandedOver& handedOver() {
    static HandedOver query;
    return query;
}

QString linkOfCode(int code) { return code == AnalysisCode || code <= 0 ? "GENEL" : "GENEL_" + QString::number(code); }

class TfrmglbDynAnaliz final : public AnalysisTabs {
public:
    QString LinkName;
    TupDataSource* LinkData = nullptr;
    QDate StartDate, EndDate;

    /// Reads the queries of the link, runs its procedure, and makes one tab a query.
    void Hazirla() {
        const TupQuery queries("SELECT * FROM SQLQUERY  WHERE LINKNAME=:LINKNAME ORDER BY QUERYID", LinkName);
        runLinkProcedure();
        for (const DataRow row : queries.rows()) {
            if (!row["SQL"].AsString().trimmed().isEmpty())
                addTab(row["QUERYID"].AsInteger(), row["DESCRIPTION"].AsString().trimmed());
        }
        if (!handedOver().sql.isEmpty())
            addTab(0, handedOver().name, "tabdyncFreeTab");
        showFirstTab();
    }

    void hideLinkTools() {
        for (const char* name : {"btnTasarla", "btnOzetTablo", "btnVeriGirisi"})
            get<Control>(name).Visible = false;
    }

private:
    void define() override {
        Caption = "Analiz";
        WindowSize = {1200, 680};
        layout({Toolbar{
                    Button{"btnTasarla", "Tasarla", [this] { design(); }}.icon("edit"),
                    Button{"btnOLAP", " OLAP"}.hidden(),
                    Button{"btnOzetTablo", " Özet Tablo", [this] { pivot(); }}.icon("chart").disabled(
                        !isFormRegistered(PivotWindowName)),
                    Button{"btnVeriGirisi", "Kullanıcı Tanımlı Alanlara Veri Girişi Yap", [this] { enterUserFields(); }}
                        .icon("edit"),
                    Stretch{},
                    closeButton(Button{"btnKapat", "", [this] { Close(); }}.icon("close").cancels().hint("Kapat"))},
                tabs()});
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        if (isChild()) {
            if (!handedOver().sql.isEmpty())
                for (const char* name : {"btnTasarla", "btnOLAP", "btnVeriGirisi"})
                    get<Control>(name).Visible = false;
            if (LinkName.isEmpty()) {
                LinkName = linkOfCode(Tag);
                Hazirla();
            }
        }
        if (Tag > 0 && !Caption().contains("[" + QString::number(Tag) + "]"))
            Caption = Caption() + "  [" + QString::number(Tag) + "]";
    }

    /// "GLBANALIZPROC_" + the link name prepares the link's data; a parameter named after a field with "SENDER"
    /// gets that field of the record the analysis was opened from.
    void runLinkProcedure() {
        const QString name = "GLBANALIZPROC_" + LinkName;
        if (db().scalar("SELECT NAME FROM sysObjects WHERE Name = :NAME AND XTYPE = 'P'", name).isNull())
            return;
        static const QRegularExpression declared(R"(@(\w+))");
        const QString source = db().procedureSource(name);
        const qsizetype body =
            source.indexOf(QRegularExpression(R"(\bAS\b)", QRegularExpression::CaseInsensitiveOption));
        QStringList assignments;
        Values values;
        auto matches = declared.globalMatch(source.left(body < 0 ? source.size() : body));
        while (matches.hasNext()) {
            const QString parameter = matches.next().captured(1);
            if (assignments.filter("@" + parameter + " ", Qt::CaseInsensitive).size() > 0)
                continue;
            Value value;
            if (parameter.endsWith("SENDER", Qt::CaseInsensitive) && LinkData && LinkData->dataSet()) {
                const QString field = parameter.chopped(6);
                if (DataSet& data = *LinkData->dataSet(); data.Active() && data.has(field))
                    value = data[field].value();
            }
            assignments << "@" + parameter + " = :P" + QString::number(values.size());
            values.push_back(value);
        }
        db().run("EXEC " + name + ' ' + assignments.join(", "), values);
    }

    /// The saved query of a tab, with its parameters; empty when it may not run.
    std::optional<TabQuery> queryOf(int id) override {
        if (id == 0)
            return TabQuery{"RepName", handedOver().sql};
        const TupQuery row("SELECT * FROM SQLQUERY WHERE QUERYID = :ID", id);
        if (row.IsEmpty())
            return std::nullopt;
        return TabQuery{"qry" + QString::number(id), row["SQL"].AsString()};
    }

    bool fillParameters(TupQuery& query) override {
        for (const QString& name : query.ParamNames()) {
            Value& value = query.ParamByName(name);
            if (sameName(name, "BASTAR") && StartDate.isValid())
                value = StartDate;
            else if (sameName(name, "BITTAR") && EndDate.isValid())
                value = EndDate;
            else
                standardParameter(name, value);
            // The record that the analysis was opened from comes before the session, also for its date or employee.
            if (LinkData && LinkData->dataSet() && LinkData->dataSet()->Active() && LinkData->dataSet()->has(name))
                value = (*LinkData->dataSet())[name].value();
            if (!value.isNull())
                continue;
            const auto typed = ShowInputBox("Parametre Girişi", name);
            if (!typed || typed->isEmpty())
                return false;
            value = *typed;
        }
        return true;
    }

    void tabShown(TupAdvGrid& grid) override {
        if (Tag != FreeQueryTag && !handedOver().sql.isEmpty())
            Tag = FreeQueryTag;
        ColourRules::of(*this).paint(grid.view());
    }

    /// An analysis of an analysis, or a summary of it from the menu, would only repeat the window's own buttons.
    void MainPopupMenuOnPopup() override {
        AnalysisTabs::MainPopupMenuOnPopup();
        for (const char* item : {"miAnaliz", "miOzetTabloGen"})
            showMenuItem(item, false);
    }

    void design() {
        editLinkQueries(LinkName);
        Hazirla();
    }

    void pivot() {
        TupQuery* query = activeQuery();
        if (!query)
            query = find<TupQuery>("RepName");
        if (query && query->Active())
            showPivotWindow(*query, LinkName, query->Name, Caption());
    }

    void enterUserFields() {
        TupAdvGrid* grid = activeGrid();
        if (!grid)
            return;
        GridView& view = grid->view();
        for (GridColumn* column : view.columns())
            column->Editing = column->FieldName().contains("USR_", Qt::CaseInsensitive);
        view.Editing = view.Inserting = true;
    }
};

/// The company's special queries of one place, read-only.
class TfrmSpecSqlDisp final : public AnalysisTabs {
    QString relation_;

    void define() override {
        Caption = "Özel Ekran Sorguları";
        WindowSize = {1200, 680};
        showsErrors = true;
        layout(
            {tabs(), Buttons{Button{"btnSec", "Seç"}.hidden(), Stretch{},
                             closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close").cancels())}});
    }

    void FormShow() override {
        AnalysisTabs::FormShow();
        if (!relation_.isEmpty())
            return;
        relation_ = linkOfCode(Tag);
        const TupQuery queries("SELECT * FROM SPECSQL WHERE COMPANYID = :CI AND RELFIELD = :REL ORDER BY SPECSQLID",
                               session().CompanyId, relation_);
        for (const DataRow row : queries.rows()) {
            if (!row["SQLTEXT"].AsString().trimmed().isEmpty())
                addTab(row["SPECSQLID"].AsInteger(), row["DESCRIPTION"].AsString().trimmed());
        }
        showFirstTab();
    }

    std::optional<TabQuery> queryOf(int id) override {
        const TupQuery row("SELECT * FROM SPECSQL WHERE COMPANYID = :CI AND SPECSQLID = :ID", session().CompanyId, id);
        if (row.IsEmpty())
            return std::nullopt;
        get<Control>("btnSec").Visible = row["MULTISELECTED"].AsBoolean();
        return TabQuery{"qry" + QString::number(id), row["SQLTEXT"].AsString()};
    }

    bool fillParameters(TupQuery& query) override {
        for (const QString& name : query.ParamNames())
            standardParameter(name, query.ParamByName(name));
        return true;
    }

    void tabShown(TupAdvGrid& grid) override {
        GridView& view = grid.view();
        view.Editing = view.Inserting = view.Deleting = false;
        view.MultiSelect = get<Control>("btnSec").Visible();
    }
};

class FormAnalysis final : public CustomListTools, public DynamicAnalysis {
public:
    void ShowDynamicAnalysis(TupDataSource* source, const QString& name, const QString& caption) override {
        showDynamicAnalysis(source, name, caption);
    }
    void ShowFreeFrom(const QString& sql, const QString& title) override {
        handedOver() = {sql, title};
        ExecuteForm(nullptr, "frmglbDynAnaliz", AnalysisCode);
    }
};

const RegisterForm<TfrmglbDynAnaliz> registration{"TfrmglbDynAnaliz"};
const RegisterForm<TfrmSpecSqlDisp> specialQueries{"TfrmSpecSqlDisp"};
[[maybe_unused]] const auto& lists = customListTools.connect<FormAnalysis>();
[[maybe_unused]] const auto& reports = dynamicAnalysis.connect<FormAnalysis>();

} // namespace

void showDynamicAnalysis(TupDataSource* source, const QString& linkName, const QString& caption, const QDate& endDate,
                         const QDate& startDate) {
    if (linkName.isEmpty())
        return;
    auto form = makeForm<TfrmglbDynAnaliz>();
    form->Name = "frmglbDynAnaliz_" + QString::number(QDateTime::currentMSecsSinceEpoch());
    form->Tag = AnalysisCode;
    form->StartDate = startDate;
    form->EndDate = endDate;
    form->LinkName = linkName;
    form->LinkData = source;
    form->Hazirla();
    if (!caption.isEmpty())
        form->Caption = "Analiz-" + caption;
    if (!source)
        form->hideLinkTools();
    form->ShowModal();
}

} // namespace kavrel
