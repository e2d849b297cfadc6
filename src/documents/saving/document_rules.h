#pragma once

#include "documents/saving/document_draft.h"
#include "platform/data/port.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace kavrel {

class DataSet;
struct ProviderNumbering;
class TupQuery;
struct TRootRecord;

/// The document as the save has written it, in its own queries.
struct WrittenDocument {
    int kind = 0;
    int id = 0;
    TupQuery& header;
    TupQuery& lines;
    std::map<QString, TupQuery*> links; ///< by link table
    TupQuery* lots = nullptr;
    /// Of a change, the budgets that the stored lines counted in: a line moved to another budget leaves the first.
    QStringList storedBudgets;

    /// Null when the document has no rows of the table.
    TupQuery* linksOf(const QString& table) const {
        const auto found = links.find(table);
        return found == links.end() ? nullptr : found->second;
    }
};

/// The rules of the documents layer that the save applies, on the datasets of the document that it writes: the kinds'
/// traits, numbering, totals, links to sources, reservations, budgets and what follows the commit. The documents
/// module connects them; a program without it saves no documents.
class DocumentRules {
public:
    virtual ~DocumentRules() = default;

    /// A new document of the kind takes the books before it writes its lines: what it writes before its header takes
    /// locks that a holder of the books waits for (an order's reservations, a transfer's packages).
    virtual bool locksBooksBeforeRows(int kind) = 0;
    /// Gives the header what a document of the kind has when the draft leaves it out (a payment on account).
    virtual void completeHeader(int kind, DataSet& header) = 0;
    /// Gives the header and the lines the money that a new document of the screen `formCode` takes where the draft
    /// brings none (the company's, at a rate of 1; of a currency without a rate, the day's); raises `SaveRefused` for
    /// a currency that has no rate on the day.
    virtual void completeCurrency(int formCode, DataSet& header, DataSet& lines) = 0;
    /// Another document of the header's series holds its RECEIPTNO, by the number rules of the screen `formCode`;
    /// never where the program allows repeated numbers.
    virtual bool isNumberTaken(const DataSet& header, const QString& table, int formCode) = 0;
    /// The next number for the header (`drawSlipNumber`); empty when no series or counter gives one.
    virtual QString drawNumber(DataSet& header, int kind, int formCode) = 0;
    /// The row of the document type that the last `drawNumber` read with its number, locked until the commit; empty
    /// when it read none. Taking it forgets it.
    virtual Record takeNumberedType() { return {}; }
    /// Numbers the header from the company's default e-document provider (`numberByDefaultProvider`).
    virtual void numberAsEDocument(DataSet& header, int kind) = 0;
    /// Numbers the header in the provider's series as the draft gives it (`EvrakNoOlustur`), under the series' lock.
    virtual void numberInSeries(DataSet& header, int kind, const ProviderNumbering& series) = 0;
    /// The amounts of the lines and the header of a priced document (`ToplamlariHesapla`, or a purchase request's own
    /// sums); the header is being edited.
    virtual void computeTotals(int kind, DataSet& header, DataSet& lines) = 0;

    /// The payment plan of the header as its totals stand, as the kind's screen completes the rows given (builds it
    /// where none are), as rows of DCPLAN; raises `SaveRefused` with the screen's warning when it does not add up to
    /// the total.
    virtual std::vector<Record> buildPlan(int kind, DataSet& header, const std::vector<Record>& given) = 0;
    /// Of a new document, once its key is drawn: the plan's rows whose descriptions the plan made before the document
    /// had its key name it by the key (`namePlanRowsByKey`); those that were given stay as given.
    virtual void namePlanRows(std::vector<Record>& plan, int id) = 0;
    /// Raises `SaveRefused` with the screens' warning where the plan that a document of the kind is stored with does
    /// not add up to its header's total, to the kuruş.
    virtual void checkPlan(int kind, const DataSet& header, const std::vector<Record>& plan) = 0;
    /// What the kind's screen gives a document beside what is typed in it, and the save gives a document that code
    /// saves as that screen would (`asItsScreen`), by its header as the draft gives it.
    struct ScreenGiven {
        bool eDocumentNumber = false; ///< the default provider's e-document number (`numberAsEDocument`)
        bool paymentPlan = false;     ///< the plan as the screen builds it, of the rows given or none (`buildPlan`)
    };
    virtual ScreenGiven givenByScreen(int kind, const DataSet& header) = 0;
    /// Whether the screen `formCode` gives a document whose DOCUMENTNO is empty its number there.
    virtual bool documentNoFromNumber(int formCode) = 0;

    /// Gives a link row of the document the keys, number and running number that it is stored with.
    virtual void fillLinkRow(DataSet& header, DataSet& row, const QString& table, int kind) = 0;
    /// Whether the document's link rows of `table` deliver their sources: a return dispatch's rows to the dispatch it
    /// gives back are its own, and change nothing of it.
    virtual bool deliversSources(int kind, const QString& table) = 0;
    /// After the document's link rows of `table` are written: the sources' delivered quantities and statuses.
    virtual void updateSources(const QString& table, int kind, int id) = 0;
    /// Before a change: takes back what the document's rows of `table` (by ROOT and ROOTID) did to their sources and
    /// serial numbers, and deletes them.
    virtual void takeBackRows(const QString& table, int kind, int id) = 0;
    /// The quantity and status of the source line that a ROOTTRANS row names (its ROOT, ROOTID and ROOTITEMNO), once
    /// the row is written, or once it has gone (`removed`).
    virtual void settleRootSource(const DataSet& link, bool removed) = 0;
    /// Before a change: gives back the reserved stock that the document consumed.
    virtual void takeBackReservations(int kind, int id) = 0;
    /// Before a change of a kind whose goods are placed on shelves: its shelf entries go (the caller has asked).
    virtual void takeBackShelfEntries(int kind, int id) = 0;
    /// Before a document's movements are taken back for its withdraw: their closings with other movements, and what
    /// the documents layer keeps of it beside its tables (calendar entries, vehicle records).
    virtual void takeBackBeside(int kind, int id) = 0;
    /// What the stored lines consume of the stock reserved for their orders.
    virtual void writeReservations(const WrittenDocument& document) = 0;

    /// Completes the description for the posting engine: the document type's and the kind's choices of current
    /// account movements (unless `toAccountGiven`) and of the voucher after the save (unless `voucherGiven`).
    virtual void describeForPosting(TRootRecord& document, bool toAccountGiven, bool voucherGiven) = 0;
    /// The budgets that the document's lines book against, worked out again.
    virtual void updateBudgets(const WrittenDocument& document) = 0;
    /// Of a document withdrawn, before anything of it is taken back: its stored lines count in their budgets no more,
    /// and those budgets are worked out again without them; answers the budgets, which `updateBudgetsAfterWithdraw`
    /// works out again once the rows have gone or been cancelled.
    virtual QStringList leaveBudgets(int kind, TupQuery& header, DataSet& lines) = 0;
    virtual void updateBudgetsAfterWithdraw(int kind, const QStringList& budgets, TupQuery& header) = 0;
    /// The bonus points that a sale spends and earns.
    virtual void writeBonusPoints(const WrittenDocument& document) = 0;
    /// After a change is posted again: the closings of its old movements, those made by hand among them, pass to the
    /// movements that replace them, with what they pay of each.
    virtual void reattachClosings(int kind, int id) = 0;

    // After the commit. Each raises on failure; the document stays stored.
    /// A procedure that the company has written for a master table, if there is one by the name: the view's
    /// `VE_<TABLE>PROC` after a save, and `...PROCDEL` before a delete, which raises into the withdraw.
    virtual void runTableProcedure(const QString& procedure, const DataSet& header) = 0;
    /// The automatic matching of the document with the open items of its accounts.
    virtual void closeBalances(const WrittenDocument& document) = 0;
};
inline Port<DocumentRules> documentRules{"Evrak kuralları"};

} // namespace kavrel
