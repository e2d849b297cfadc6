#pragma once

#include <QStringList>
#include <span>

/// From a row of a list to what it refers to.
namespace kavrel {

class Control;
class DataSet;
class GridView;
class TupFlatButton;

/// A kind of card that has a statement.
struct StatementKind {
    const char* table; ///< its key column is this and "ID"
    int cardFormCode;
    const char* formName;
    const char* menuItem;
    const char* caption;

    QString keyColumn() const { return QString(table) + "ID"; }
};
std::span<const StatementKind> statementKinds();

/// Whether the program has the statement that a row's menu item opens; items that open no statement always are.
bool statementScreenExists(const QString& menuItem);

/// Shows the statement of a card modally, if the user has its statement right.
void ExtreCagir(const QString& FormName, const QString& TableName, int Id);
/// The same for the card that the current row of a list refers to.
void showStatementOfRow(GridView& view, const StatementKind& kind);
/// Opens the document that made the current movement row.
void showSourceOfRow(DataSet& row);

/// The column that holds a row's card id: `VAlanAdi`, but "CARDID" on the general slip when the row is of that kind.
QString EkranGenelFisMi(const DataSet& row, int VTag, const QString& VAlanAdi);

/// Clicks a button only when the user could.
void MyButtonClick(TupFlatButton& Sender);
/// The view of a focused grid; null for any other control.
GridView* GetActiveGrid(Control* AC);

/// Empty when the user cancels.
QString BrowseForFolder();
/// Starts the remote-support viewer for an address.
void UzakMasaUstu(const QString& IP);
/// Starts a program with its parameters, or opens a document or an address. False when that fails.
bool ShellExecuteFile(const QString& file, const QString& parameters = {}, const QString& folder = {});

} // namespace kavrel
