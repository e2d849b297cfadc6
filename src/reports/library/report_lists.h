#pragma once
// What the list of a form's templates and the lists of the menu reports have in common.

#include "forms/base/data_form.h"

#include <optional>

namespace kavrel {

namespace report {
class Report;
}

/// The buttons that add, edit, delete, save and cancel the rows of a list of reports, under the form's rights.
class ReportListForm : public TfrmupDBForm {
public:
    void SetButtons() override;
    void FormKeyDown(KeyEvent& key) override;

protected:
    virtual TupQuery& ActiveData() = 0;
    /// The folder under the report folder in which the list's files lie.
    virtual QString subFolder() const { return {}; }
    /// Whether the rows of the list as it stands may be designed; a list whose standard reports are only copied
    /// says no for them.
    virtual bool designsHere() const { return true; }
    /// Appends a row for a template file.
    virtual void appendReport(const QString& fileName, const QString& title) = 0;
    virtual void preview() = 0;
    virtual void print(bool askPrinter) = 0;
    virtual void showSql() = 0;
    /// The query that the designer starts with, asked before it opens; nothing ends the design. The template's own
    /// unless a list asks for another.
    virtual std::optional<QString> queryToDesign(const report::Report&, bool /*isNew*/) { return QString(); }
    /// The template of the report folder that a new one starts as a copy of; none starts from the designer's own.
    virtual QString startingTemplate() const { return {}; }
    /// Binds the data that the designer's preview reads, where the list's templates print data of their own.
    virtual void bindForDesign(report::Report&) {}

    /// With `extra` after the buttons of the outputs.
    Item reportToolbar(const Item& extra);
    void design(const QString& fileName);
    static bool mayDesign();

private:
    void addExistingReport();
    Button rowButton(const QString& name, const QString& hint, const QString& icon, int right,
                     std::function<void()> action);
};

/// Lets the user tick those who may see a report, and answers the others; nothing when cancelled.
std::optional<QList<int>> askDeniedUsers(const QList<int>& deniedSoFar);

/// The first column of a query's rows.
QList<int> idsOf(const sql::Result& result);

} // namespace kavrel
