#pragma once

#include "platform/sql/value.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <map>
#include <memory>
#include <set>

/// The year-end carry-over: balances and open items of one period become the opening documents of another, of the same
/// company or of another. The caller holds the transaction; every routine writes into it and raises on a failure.
namespace kavrel::carry_over {

/// The movement type of every carry-over movement.
inline constexpr int CarryOverType = 3544;

/// Document kinds of the carry-over documents.
enum Kind { AccountKind = 415, BankKind = 612, CashKind = 711, StockEntryKind = 302, StockExitKind = 303 };

/// Kinds of cheques and notes.
enum PaperKind { CustomerCheque = 502, CompanyCheque = 506, CustomerNote = 510, CompanyNote = 514 };

/// As a condition on the movements of a ledger (under `alias`, which may be empty): not a movement of an opening
/// that the carry-over wrote into `header` from a period of the same company. Such an opening stands for that
/// period's own movements, which are summed as they are, so a year carried within one company once counted its
/// balance twice in the year after. Openings carried in from another company still count.
QString notAnOwnOpening(const QString& alias, const QString& header);

struct Periods {
    int KSirket = 0, KDonem = 0; ///< source company and period
    int HSirket = 0, HDonem = 0; ///< target company and period
    QDate cutOff;                ///< balances are taken up to this day, itself included
    QDate targetStart;           ///< the day of the opening documents
    bool sameCompany() const { return KSirket == HSirket; }
};

/// Reads the companies and the start of two period rows. Refuses a period carried into itself, which would count
/// its balances twice, and, when its opening documents need one, a target period without a start.
Periods periodsOf(int sourcePeriod, int targetPeriod, const QDate& cutOff, bool needsTargetStart = true);

/// What a run tells and asks its user.
class Listener {
public:
    virtual ~Listener() = default;
    /// A step of `steps` begins, such as a ledger.
    virtual void begin(const QString& text, int steps) = 0;
    /// One record of the step is done; `card` names the one being worked on, when there is one.
    virtual void advance(const QString& card = {}) = 0;
    /// A card has no counterpart in the target company: whether the user wants the run to stop.
    virtual bool askStop(const QString& message) = 0;
    /// Yes or no.
    virtual bool ask(const QString& question) = 0;
    /// Tells something that needs no answer.
    virtual void tell(const QString& text) = 0;
};

enum class Costing { WeightedAverage = 0, Fifo = 1, Average = 2 };
enum class NegativeStock { AsEntries = 0, AsExits = 1, Leave = 2 };

struct StockOptions {
    bool withoutDepots = false; ///< one balance a stock, booked to the target card's warehouse
    bool withoutLots = true;    ///< no breakdown by grade and lot
    Costing costing = Costing::WeightedAverage;
    NegativeStock negative = NegativeStock::Leave;
    /// The entry types whose prices count in the FIFO cost.
    std::set<int> fifoTypes = {3523, 3544, 3546, 3500, 3549, 3547, 3548};
};

/// The open documents of the production floor.
enum class Production { Orders, JobOrders, SubcontractJobOrders, Packages, Deliveries };

struct PaperOptions {
    std::set<int> positions; ///< of customer papers: the last positions that are carried
    QDate endorsedFrom;      ///< endorsed customer papers due before this day stay behind
    QString number;          ///< when given, only the paper of that number is carried, whatever its position
};

/// One run of the carry-over. Each ledger writes its documents anew: what an earlier run from the same source period
/// wrote for that ledger is replaced, so that running again changes nothing.
class Run {
public:
    Run(const Periods& periods, Listener& listener);
    ~Run();

    void CariDevir();
    void BankaDevir();
    void KasaDevir();
    void StokDevir(const StockOptions& options);
    void CekDevir(PaperKind kind, const PaperOptions& options);
    /// Before the run's transaction: asks of each paper that `CekDevir` would carry and an earlier run carried already
    /// whether to carry it again, so that nobody waits on the run's locks while the user answers.
    void askPapersAgain(PaperKind kind, const PaperOptions& options);
    void SiparisAktar(int SiparisTipi); ///< 103 sales, 203 purchase
    void TeklifAktar(int kind);         ///< 111 sales, 213 purchase
    /// Open documents of one kind, dated from `from` on when it is valid. Those that an earlier run carried stay.
    void carryProduction(Production kind, const QDate& from);

    /// Whether the user asked to stop; the caller then rolls back.
    bool stopped() const { return StopProcceses; }
    /// What each ledger wrote, a line each, for the user.
    const QStringList& written() const { return lines; }

    /// The id of the target company's card with the number of the source's card `oldId` of table `table`; 0 for 0.
    /// Asks whether to stop when there is none.
    int GetYeniKartId(const QString& TblName, int OldKartId);
    /// The selling rate of the currency on that day or the last one before; 1 without one.
    double GetKur(const QString& currency, const QDate& day);
    /// The source company's local currency becomes the target's; others stay.
    QString SirketCurrCodeKarsilastir(int EskiSirket, int YeniSirket, const QString& CurrCode);

    using Row = QHash<QString, Value>;
    struct Document;

private:
    // money_carry_over.cpp
    void carryMoney(const QString& card, int kind, bool withDueDate);
    void carryDueBankMovements(Document& document, int sourceBank, int targetBank, const QString& bankNo);
    QDate AverageDueDate(int sourceAccount, double balance);
    Row moneyLine(const Row& sums, bool withDueDate);

    // stock_carry_over.cpp
    void StokDevir2(const StockOptions& options, int VIslem);
    double FifoPrice(const StockOptions& options, int sourceStock, double quantity);
    double AveragePrice(int sourceStock);
    int TargetDepotId(const QString& depotNo, int targetStock);
    int TargetLotId(int sourceStock, int targetStock, const QString& lotNo);
    int TargetGradeId(int targetStock, const QString& gradeName);

    // production_carry_over.cpp
    int GetFisId(const QString& table, int sourceId);

    // carry_over.cpp
    Document& openDocument(const QString& header, int kind, const QDate& day);
    void saveDocument(Document& document);
    void replaceEarlierDocuments(const QString& header, const QString& movements, int kind);
    QString nextNumber(const QString& header);
    int nextItemNo(const QString& movements, const QString& card, int cardId, const QDate& day);
    void insert(const QString& table, const std::vector<Row>& rows);
    bool registered(const QString& table, int sourceId, int kind);
    void registerCopy(const QString& table, const QString& field, int sourceId, int targetId, int kind);
    void note(const QString& line) { lines << line; }

    Periods periods;
    Listener& listener;
    bool StopProcceses = false;
    QStringList lines;
    std::map<QString, std::map<int, int>> cardMaps;
    std::map<std::pair<QString, int>, QString> companyCurrencies;
    std::map<std::pair<QString, QDate>, double> rates;
    std::map<QString, QString> lastNumbers;
    std::map<std::tuple<QString, int, QDate>, int> itemNumbers;
    std::vector<std::unique_ptr<Document>> documents;
    QHash<QString, int> grades;
    bool gradesRead = false;
    /// The papers, by kind and number, that the user chose to carry again.
    std::set<std::pair<int, QString>> carriedAgain;
};

} // namespace kavrel::carry_over
