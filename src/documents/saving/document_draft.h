#pragma once

#include "platform/sql/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>
#include <vector>

/// A document as plain data, ready for `saveDocument`: what a screen, a converter or a writer of documents has
/// gathered, without its datasets. Nothing here reads or writes the database but `loadDraft`.
namespace kavrel {

class DataSet;
struct TRootRecord;

/// One row: its columns with their values, in the order in which they were first given. Column names are those of the
/// table, in capitals; a column that the record lacks reads as null. The keys that tie a row to its document
/// (COMPANYID, CPERIODID, RECEIPTID, the line's ITEMNO where it has none) are the save's to give. The save writes a
/// value that a record gives over the columns that it stamps itself (the user and the times of DNTableBeforePostEvent),
/// leaves a column that the record lacks to the table's default, and leaves out a column that the table lacks.
class Record {
public:
    Record() = default;
    Record(std::initializer_list<std::pair<QString, Value>> columns);

    bool has(const QString& column) const;
    bool empty() const { return columns_.empty(); }
    /// Null when the record lacks the column.
    const Value& operator[](const QString& column) const;
    /// Adds the column, null, when the record lacks it.
    Value& operator[](const QString& column);
    Record& set(const QString& column, Value value);
    void remove(const QString& column);
    /// Takes out those of the columns, named in capitals, that are null here.
    void removeNull(const QStringList& columns);
    const std::vector<std::pair<QString, Value>>& columns() const& { return columns_; }
    /// A record that is about to go gives its columns away, so that `for (... : recordOf(...).columns())` holds
    /// them for the loop rather than pointing into the record that the loop outlives.
    std::vector<std::pair<QString, Value>> columns() && { return std::move(columns_); }

    /// The current row of a dataset: each of its fields with its value.
    static Record of(const DataSet& data);
    /// Every row of a dataset, from the first; the dataset keeps its place. Of the columns named in capitals in
    /// `leftOutWhereNull`, a row that leaves one null has it not among its columns, as `removeNull` takes it out.
    static std::vector<Record> allOf(const DataSet& data, const QStringList& leftOutWhereNull = {});

    friend bool operator==(const Record&, const Record&) = default;

private:
    std::vector<std::pair<QString, Value>> columns_;
};

/// Rows of another table that belong to the document, each given the document's keys (COMPANYID, CPERIODID where the
/// table has it, RECEIPTID) by the save.
///
/// As `links`, the rows of one link table that tie lines of the document to the lines that they were taken from. Each
/// row names its own line by ROOTRECEIPTITEMNO and its source as the table has it (for ORDERSTRANS and DELIVERYTRANS
/// the source's RECEIPTID and ITEMNO, for ROOTTRANS also its FROMROOT). The save gives the rows ROOT, ROOTID,
/// ROOTRECEIPTNO, TRANSDATE and TRANSITEMNO, and the sources their delivered quantities and statuses.
struct TableRows {
    QString table; ///< DELIVERYTRANS, ORDERSTRANS, STOCKREQTRANS, ROOTTRANS, INVOICEPAYMENTBANK, ...
    std::vector<Record> rows;
    /// Of the draft's other rows: the column by which a row names its document, which takes the document's key.
    /// ROOTID also gives ROOT the kind and, where the table has it, ROOTRECEIPTNO the number; RECEIPTID and any
    /// other column (ORDERSID) the key alone. TROOTID names the document as the target of ROOTTRANS rows, whose ROOT
    /// and ROOTID are their source: TROOT takes the kind, TRANSDATE the header's date and TRANSITEMNO the next number
    /// among the rows of the source, and the source lines' quantities and statuses follow the rows written and gone.
    /// A change replaces the stored rows that name the document so.
    QString byColumn = "RECEIPTID";
    /// The column of a row's own key, which the save draws where the row gives none.
    QString ownKey;
    /// The name under which the change log notes the rows (that of the screen's query of them); empty for the table's.
    QString name;
    /// The table (or view) under which the change log notes the rows: that which the screen reads them from. Empty
    /// for their table.
    QString logTable;
    /// Of rows by TROOTID: whether the save settles their sources' quantities and statuses, as lines of a document
    /// that they are. False leaves the sources to the kind's rules (`KindRules::afterPosting`): records that a document
    /// takes whole, such as the service desk's faults and warranties. A change replaces every stored row of the table
    /// that names the document, under the rule of the table's first entry.
    bool settlesSources = true;
    /// Of a table that the draft gives in more than one entry, such as cheques and notes in one table: the condition
    /// on its columns that tells this entry's stored rows from the others' ("CSTYPE = 2"), so that a change replaces
    /// each entry's rows, and notes them under its name. Empty for every stored row that names the document.
    QString among;
};

/// Where a draft comes from. A kind's rules decide from it what differs between writers: a register's or a
/// restaurant's sale earns no bonus points, as those sales never did. A document of stock lines taken over from an
/// import, posted from received data or converted from others gets in its save what the kind's screen gives a
/// document beside what is typed in it: the provider's e-document number, its document number and the payment plan
/// that the screen builds. The save checks no stock of a document whose goods have moved already, or which is stored
/// as a file gives it: a register's, a weighbridge's, a restaurant's, a text file's, a stock count's, the bonus
/// counter's; and of a register's, a weighbridge's, a text file's and the bonus counter's it makes no voucher. A
/// register's sales earn no bonus points.
enum class DraftOrigin {
    Screen,   ///< typed on the kind's screen, or made by code that saves it as the screen would
    Register, ///< the register day's sales
    /// the invoices of the sales that a workstation's register handed over, posted as retail sales
    RegisterInvoices,
    Import,       ///< taken over from an import's staging, as the kind's screen saves it
    TextFile,     ///< a text file's document, stored as the file gives it
    Integration,  ///< a document posted from transferred or received data
    Weighbridge,  ///< a weighbridge ticket's document
    Conversion,   ///< the bulk conversion of documents into others
    Restaurant,   ///< a restaurant's bill or order
    StockCount,   ///< a stock count's receipts of what it found, which move it whatever the books held
    BonusCounter, ///< the bonus counter's sale, made at the counter and paid there
};

/// A draft that code saves as the kind's screen would, which the save gives what that screen gives a document beside
/// what is typed in it (`DocumentRules::givenByScreen`, and the kinds' rules of what their screens give); the screen
/// gives its own documents these itself.
inline bool asItsScreen(DraftOrigin origin) {
    return origin == DraftOrigin::Import || origin == DraftOrigin::Integration || origin == DraftOrigin::Conversion;
}

/// How the stored document makes its movements.
enum class PostingMode {
    Engine, ///< the posting engine, by the rules of its kind (`postDocument`)
    Retail, ///< the server's procedure for retail sales (`SqlEvrakEntegrasyonu`)
    None,   ///< none: the document moves nothing yet
    /// the kind's own `posts` (`KindRules`), for a kind whose movements follow no rules of ISLEMLER (a transfer's exits
    /// and entries, a production's output and consumption): a change keeps its stored stock movements, into which the
    /// step's rows merge (`StockEntegreUygula`), and takes back only its money movements
    Own,
};

/// What the save does when a number that the header brings is held by another document of its series. A number that
/// the save draws itself is never taken: it passes over the taken ones.
enum class TakenNumber {
    Replace, ///< a new number of the series replaces it, and the save says so in its notices (as the screens do)
    Refuse,  ///< the save refuses, with "Aynı ... No'ya ait başka kayıt var."
    Keep,    ///< the document keeps it: the caller asked the user, or the kind allows repeated numbers
};

/// How the provider of e-documents numbers a document, as its screen found it before the save: whether the account or
/// the company's e-archive registration makes it an e-document, and where the provider takes its series from.
struct ProviderNumbering {
    bool eInvoiceUser = false;    ///< the account receives e-invoices
    int eArchiveCount = 0;        ///< the company's e-archive registrations: with one, every invoice is an e-document
    bool fromGroup = false;       ///< the series is the document type's ESERI
    bool fromReceiptType = false; ///< it is the start of the type's code

    friend bool operator==(const ProviderNumbering&, const ProviderNumbering&) = default;
};

/// One document with lines, new or changed, of a kind whose master table (TRANSROOT) is keyed by RECEIPTID and whose
/// lines are that table's ITEM: invoices and their returns, dispatches, orders, offers, requests, stock slips.
struct DocumentDraft {
    int kind = 0; ///< ROOT, the document's row of ISLEMLER; the header's TRANSTYPE when it has none of its own
    /// Who wrote the draft, from which the kind's rules decide what differs between writers (`KindRules`).
    DraftOrigin origin = DraftOrigin::Screen;
    /// The company and period that the document is stored in, where they are not the log-on's (a document sent to
    /// another company of the database): the save runs as a log-on there would, with that company's settings,
    /// series, period dates and postings, and what follows its commit too. 0 for the log-on's; a period that is not
    /// the company's is refused.
    int company = 0, period = 0;
    /// RECEIPTID of the stored document that this draft changes; 0 for a new one, which the save gives its key.
    int id = 0;
    /// Of a new document: the key that its caller drew before the save's transaction, so that other workstations do
    /// not wait for the counter while it saves, and that a save that fails leaves to the next; 0 draws it in the save.
    int newKey = 0;
    /// The screen (form code) that the document was entered in: its numbering parameter, its number rules, its
    /// record log and its change log. 0 takes the kind's own, and writes no change log.
    int formCode = 0;
    /// The stocks of the lines that follow lots, where the caller has read them already (a screen asks them for its
    /// lots): their lot movements carry the number, so the books go first, and a line of one whose lots do not add up
    /// to it is marked so. Unset, the save reads them with what else it reads of the lines' stocks.
    std::optional<std::set<int>> stocksFollowingLots;

    /// The master table of a document of no kind that movements come from (TRANSROOT), such as a vehicle slip's
    /// VEHICLETR, with its lines in the table and ITEM; empty for the kind's own.
    QString table;

    /// The master table's row. An empty RECEIPTNO is drawn from the document type's series, or the kind's counter.
    Record header;
    /// Columns of the master table that the save does not write: those that the screen works out rather than stores
    /// (the voucher mark of a kind that gets no voucher). A new document leaves them to the table; a change, as stored.
    QStringList keptColumns;
    /// The captions of the header's columns, by column, with which the change log names them beside their names.
    std::vector<std::pair<QString, QString>> captions;
    /// The tables (or views) under which the change log notes the header and the lines: those that the screen reads
    /// them from. Empty for their tables.
    QString headerLogTable, linesLogTable;
    /// The lines, in their order; a line without ITEMNO gets the next free one, and a priced line without TOTAL its
    /// QUANTITY times PRICE. The totals give the rest of their amounts and those of the header.
    std::vector<Record> lines;
    /// The links of lines to their sources, one entry a link table.
    std::vector<TableRows> links;
    /// The payment plan, rows of DCPLAN, each of which gets a key of its own. Empty leaves the document without one,
    /// but where the draft is saved as its kind's screen would and that screen builds a plan of the document
    /// (`DocumentRules::givenByScreen`): the save then builds it after the totals, as the invoice screen builds its
    /// own, from the header's payment terms (GLBPAYMENTID), else one row of the total on the due date, and a single
    /// row given takes the total. A plan whose rows do not add up to the total is refused, whoever saves it.
    std::vector<Record> plan;
    /// The lines' lots, rows of STOCKLOTSTRANS, each naming its line by ROOTRECEIPTITEMNO and its lot by STOCKLOTSID;
    /// an entry (ENTRYEXIT 1) of a new lot names it by LOTNO instead, with what else it gives of STOCKLOTS.
    std::vector<Record> lots;
    /// The lines' serial numbers, rows of STOCKSERIESTRANS, each naming its line by ROOTRECEIPTITEMNO and its serial
    /// number by STOCKSERIESID, whose status follows; an entry (ENTRYEXIT 1) of a serial number that the stock may not
    /// have yet names it by SERIESNO instead, with its DESCRIPTION1 to 4.
    std::vector<Record> serials;
    /// Serial numbers that the lines issue of stocks that follow free serials, as the user typed them before the save
    /// (ITEMNO of the line, STOCKID, SERIESNO, DESCRIPTION, STOCKSERIESID where it is known, WARRANTYSTART,
    /// WARRANTYEND, DEPOTID): they replace the document's serial movements, and a number that the stock does not
    /// know yet is registered. Empty for none.
    std::vector<Record> freeSerials;
    /// Of a kind that keeps the drivers of its account among the account's contacts (ACTCONTACTS): the account's own
    /// drivers as the document leaves them, each with its TCNO, NAME and SURNAME and the ACTCONTACTID of a contact that
    /// it is already, and the contacts that were taken off the list. Unset leaves the contacts as they are.
    struct AccountDrivers {
        std::vector<Record> drivers;
        QList<int> gone;
    };
    std::optional<AccountDrivers> accountDrivers;
    /// The document's note (NOTES' NOTES), kept under the header's NOTEID; empty for none.
    QString notes;
    /// Of a new document whose note is a copy of another's: the note's other columns as they stand there (NOTES2,
    /// its stamps), which the new note keeps; the note is written even where neither text holds anything. Empty for a
    /// note of the draft's own.
    Record noteCopy;
    /// Rows of other tables under the document's key, such as the card payments of INVOICEPAYMENTBANK, an order's
    /// payment plan (DCPLANORDERS, by ROOTID) or its reservations (STOCKRESERVE). They are written once the document
    /// has its number. A table given without rows leaves the document with none of it.
    std::vector<TableRows> rows;

    /// How the document makes its movements where its kind's rules leave it to the writer (`KindRules::posting`,
    /// `posts`): a dispatch typed with lines of a stock transfer, whose goods the transfer moved, and a document sent
    /// from another company that was not approved there move nothing; a cash closing's transfer slip and the fast
    /// stock entry's carry-over receipt ask for their kind's own step.
    PostingMode posting = PostingMode::Engine;
    /// Of a writer that saves its slips inside its own transaction and makes no voucher of them (a cash or POS
    /// closing's): false. Unset, the kind's rules and the draft's origin decide, else the document type or the
    /// company's YESNO_AUTOACC_<kind>, as the screens do (`KindRules::makesVoucher`).
    std::optional<bool> makesVoucher;
    /// With the books held, before the document's own number: the next number of the provider's series, drawn under
    /// the series' lock, which a new document takes in place of the number it brings and a stored one where its number
    /// is none of the series'. A document of a paper type keeps its own number. The screen has asked and checked
    /// what the number needs (its document type, the series' dates) before the save.
    std::optional<ProviderNumbering> eDocumentSeries;

    /// The stored EDITDATE when this draft was read (`loadDraft` sets it): a document changed by others since is not
    /// saved over. Null for a new document.
    Value readEditDate;
    /// Of a change: columns of the header as the caller read them, which the kind's rules compare with the header as
    /// stored once the books are held (a transfer's approval, that another workstation may have given since).
    Record asRead;
    TakenNumber takenNumber = TakenNumber::Replace;
    /// False: a header without RECEIPTNO keeps none (a document known by its key alone), and one that has a number
    /// keeps it as given; of a writer whose own data decide it (a restaurant's stored order keeps its number, a
    /// delivery order has none: its key is its barcode). The kind's rules say it of their own documents
    /// (`KindRules::keepsGivenNumber`).
    bool numbered = true;
    /// Of a sale that a fiscal register prints once it is stored and before it is posted (a restaurant's bill): how
    /// long the save waits for the register's answer, which the kind's rules then note on the header. Unset when no
    /// register prints it.
    std::optional<std::chrono::milliseconds> fiscalRegisterWait;
};

/// The code of the stock that a line names by its code alone (STOCKNO without STOCKID), as a staged line may; empty
/// for a line that names its stock by its key, or a card of another kind. The save finds the stock by it, as the
/// screen's line takes the stock from the code typed in.
QString stockCodeOf(const Record& line);
/// Of the company's stocks, those that a code names, as the screen's line lists them: in use, and not the matrix of
/// variants.
inline constexpr auto stocksNamedByCode = "ISNULL(STATUS, 2) = 2 AND ISNULL(MATRIX, 0) <> 1";

/// A stored document as a draft, to be changed and saved again: its header, lines, links (with the production
/// deliveries that it ships), plan, lots, serials and note. Raises `Error` when it is not stored in the log-on's
/// company and period.
DocumentDraft loadDraft(int kind, int id);

} // namespace kavrel
