#pragma once

#include "platform/ui/screen.h"

#include <optional>

namespace kavrel {

class TfrmupDBForm;

/// The search bar of a list: the field to search, a value editor that suits it, and typing straight into the grid.
/// Its controls are components of the form. See search_syntax.h for what can be typed.
class ListSearch {
public:
    /// `fields` describes the searched table; it may be the list itself.
    ListSearch(TfrmupDBForm& form, GridView& view, TupQuery& list, DataSet& fields);

    TupImageComboBox& cbAraAlan;
    TupTextEdit& edtAraDeger;
    TupImageComboBox& edtAraDegerCombo;
    TupCheckBox& edtAraDegerCheck;
    TupFlatButton& btnGetir; ///< the form gives it its handler

    /// How a field is written in the list's statement; its plain name unless set.
    std::function<QString(const QString& field)> columnOf;
    /// Typing into the grid also takes the grave accent and the signs from "{" to "~", as a list form's grid does.
    bool takesAllSigns = false;

    /// The controls, on one line.
    ContainerItem layout();
    /// Offers the columns of the view, or those of them that are named.
    void offerFields(const QStringList& searchable = {});
    /// Runs `search` for the text of the box; with the switch on, for each of its words, narrowing.
    void searchBox(const std::function<void(const QString&)>& search);
    /// One search. A failure warns and leaves the list as it was.
    void KayitAra(const QString& Aranan);
    /// Has the database order the list as the view is sorted.
    void sortInDatabase();
    /// The view's sorting as an ORDER BY list.
    QString orderOfView() const;
    /// Whether something was typed since the last search.
    bool hasNewText() const { return edtAraDeger.Text() != searchedText; }
    void GetAranacakDeger();

private:
    void typeFromGrid(KeyEvent& key);
    void AramaDegerGirisChange(const GridColumn* Kolon);
    CustomEdit& valueEditor() const;

    TfrmupDBForm& form;
    GridView& view;
    TupQuery& list;
    DataSet& fields;
    QStringList SorguHistory;
    QString searchedText;
};

/// The condition that holds a list to the log-on's company and periods, as far as `fields` has their columns.
QString logOnScope(const DataSet& fields);

/// Reopens the list with the rows of `fixedCondition` whose `column` matches the typed value, and answers the
/// condition on that column. A value of the wrong type warns, changes nothing and has no result. When the statement
/// fails, the former one is reopened and the error passes on.
std::optional<QString> MasterSorgula(TupQuery& list, const QString& fixedCondition, const QString& typed,
                                     FieldType type, const QString& column);

} // namespace kavrel
