#pragma once

#include "core/documents/root_record.h" // moneyAndItemMovements
#include "platform/data/port.h"
#include "platform/sql/value.h"

#include <QStringList>

#include <optional>

/// What the base forms ask of the modules above them.
namespace kavrel {

class DataSet;
class TfrmUpKartForm;
class TupQuery;
struct TRootRecord;

/// The credit-risk and black-list check of a current account. Observes.
class AccountRisk {
public:
    virtual ~AccountRisk() = default;
    /// False, after telling the user, when the account may not be used.
    virtual bool mayUseAccount(int actId) = 0;
};
inline Port<AccountRisk> accountRisk{"Risk kontrolü"};

/// The part of the posting engine that takes a document back.
class PostingUndo {
public:
    virtual ~PostingUndo() = default;
    /// Removes the document's rows from the movement tables and corrects the balances. Observes.
    virtual void EntegreGeriAl(int root, int rootId, const QStringList& tables) = 0;
    /// Deletes the accounting voucher of the document `rootId`, whose header is `master`; `AUTOACC` counts as off.
    virtual void deleteVoucher(const TRootRecord& document, int rootId, TupQuery& master) = 0;
};
inline Port<PostingUndo> postingUndo{"Muhasebe entegrasyonu"};

/// The realisations of the budgets. Observes; the writes are part of the document's transaction.
class BudgetUpdater {
public:
    virtual ~BudgetUpdater() = default;
    /// Brings the document's budget items up to date and adds the budgets that it touches to `budgets`.
    virtual void collectBudgets(int root, QStringList& budgets, TupQuery& master, DataSet* lines) = 0;
    /// Works out again what the documents realised of those budgets. `master` is the document's header, when it is
    /// still there: its date and address choose the budget items; a document being deleted no longer counts.
    virtual void recalculate(int root, const QStringList& budgets, TupQuery* master, bool forDelete) = 0;
};
inline Port<BudgetUpdater> budgetUpdater{"Bütçe"};

/// A record to print, as the document print screen wants it.
struct PrintRequest {
    int formCode = 0;
    QString MasterTblName; ///< short names
    QString DetailTblName;
    QString MasterAutoIncName;
    DataSet* MasterDataSet = nullptr;
    QString Formula;          ///< selects the record
    double Total = 0;         ///< the amount to write out in words
    QString EkranTipi;        ///< "F" for a screen with lines, "K" for a card
    QString printerName = {}; ///< where a print without a dialog goes; the template's or the default one when empty
    /// A caller that prints rows it holds itself gives the header and line queries (such as "SELECT GETDATE()"); the
    /// print screen then builds none, and offers the rows under the dataset's own name.
    QString headerSql = {};
    QString linesSql = {};
};

class RecordPrinter {
public:
    virtual ~RecordPrinter() = default;
    /// Shows the screen's reports to choose from.
    virtual void chooseAndPrint(const PrintRequest& request) = 0;
    /// Prints or previews, without asking, the report of that name, else the default one, else the first.
    virtual void printAtOnce(const PrintRequest& request, const QString& reportName, bool preview) = 0;
    /// Whether the screen's reports, as far as the user may print them, hold one of that name.
    virtual bool hasReport(const PrintRequest& request, const QString& reportName) {
        (void)request, (void)reportName;
        return false;
    }
    /// Prints the template of the report folder with the record, without a dialog.
    virtual void printTemplate(const PrintRequest& request, const QString& fileName) {
        (void)request, (void)fileName;
        raiseMissingFeature("Şablonla yazdırma");
    }
};
inline Port<RecordPrinter> recordPrinter{"Yazdırma"};

/// Sending records to another company. Observes.
class RecordSender {
public:
    virtual ~RecordSender() = default;
    /// Puts the receivers under the form's menu item `miKayitGonder`.
    virtual void fillSendMenu(TfrmUpKartForm& form) = 0;
};
inline Port<RecordSender> recordSender{"Başka şirkete gönderme"};

/// Reads a text file into a grid's dataset by an import definition.
class TextImporter {
public:
    virtual ~TextImporter() = default;
    virtual void importFile(int definitionId, DataSet& target, const QString& file, bool merged) = 0;
};
inline Port<TextImporter> textImporter{"Dışarıdan veri alma"};

/// The window that works a quantity out of a stock's formula.
class StockFormulaEntry {
public:
    struct Result {
        int formulaId = 0;
        double quantity = 0;
        double quantity2 = 0;
        QString storedValues; ///< for `FORMULAVALUES`
        QStringList entered;  ///< in the order of the formula's inputs
    };

    virtual ~StockFormulaEntry() = default;
    /// No result when the user cancels.
    virtual std::optional<Result> ask(int formulaId, const QString& storedValues) = 0;
};
inline Port<StockFormulaEntry> stockFormulaEntry{"Stok formülü"};

} // namespace kavrel
