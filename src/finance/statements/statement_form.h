#pragma once

#include "core/messages/small_windows.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"

namespace kavrel {

/// The report views of a kind of card, without "VT_", and the card's key as both name it.
struct StatementViews {
    QString key;
    QString card;
    QString movements;
};

/// The statement of one card of a money ledger: its totals, by currency and by type, and its movements.
/// A descendant names its printouts in `define()`, after this class's:
///
///     views = {"KASAID", "KASAKARTI", "KASAHAREKET"};
///     printout("btnEkstreYaz", "KasaEkstre.fr3");
class TfrmClassExtre : public TfrmupDBForm, public StatementScreen {
public:
    QString TableName; ///< the kind of card: "ACT", "CASH", ...
    int CardId = 0;
    QString FormName; ///< of the card's own screen
    double DToplamBorc = 0, DToplamAlacak = 0;
    QString ReportSql;         ///< of the last printout
    bool DesingReport = false; ///< the printout opens in the designer

    /// Called once, before the form is shown.
    void ExtreDuzenle(const QString& Value, int Id) override;
    /// Asks for the dates; cancelling aborts. A card without movements between them still gives one row.
    QString GetReportSql(const QString& VKartId, const QString& VKartTable, const QString& VHareketTable);
    void OrtalamaVadeHesapla();
    static int GetGroupInterval(int Index);

    void FormKeyDown(KeyEvent& key) override;
    void MainPopupMenuOnPopup() override;

protected:
    enum class Order { ByDate, ByCurrency };

    TupQuery& qryCard = ownQuery("qryCard");
    TupQuery& QRYEXTRE = ownQuery("QRYEXTRE");
    TupQuery& qryEkstreTransType = ownQuery("qryEkstreTransType");
    TupQuery& qryTrans = ownQuery("qryTrans");
    TupPageControl& pcGenel = add<TupPageControl>("pcGenel");
    TupAdvGrid& grdHareket = add<TupAdvGrid>("grdHareket");
    StatementViews views;

    void define() override;
    virtual void pcGenelChange();

    /// Shows the button of that name, which prints a template. One that the base lacks needs a caption.
    void printout(const QString& button, const QString& fileName, Order order = Order::ByDate,
                  const QString& caption = {});
    /// The base's four buttons, with the templates `stem`, `stem`Dvz, `stem`Dinamik and `stem`DvzTl.
    void usualPrintouts(const QString& stem);
    /// Adds columns to the movements, after their amounts.
    void movementColumns(const std::vector<Column>& columns);

private:
    Item cardHeader();
    Item summaryPages();
    void addMovementsPage();
    void addPrintButtons();
    void showCaptions(const QString& word);
    void showTotals();
    QString sumsBy(const QString& columns) const;
    void print(const QString& fileName, Order order);

    PopupMenu& pmTasarla = add<PopupMenu>("pmTasarla");
    DateRange reportDates_;
};

/// The mean of the records' due dates, weighted by their debits, or by their credits when the first has no debit.
/// A record without a due date counts with its own. Invalid when there is nothing to weigh.
QDate averageDueDate(const DataSet& movements, const std::vector<int>& records);

} // namespace kavrel
