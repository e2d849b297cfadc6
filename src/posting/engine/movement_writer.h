#pragma once

#include "posting/engine/descriptions.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/posting_rules.h"
#include "posting/ledger_side.h"

#include <array>

namespace kavrel {

/// Which movement a document is to get.
struct Movement {
    enum Source {
        Header,     ///< one for the document, on the card that the header names
        HeaderCard, ///< one for the current line; where both name a card of this ledger, the header's
        LineCard,   ///< one for the current line, on its own card
    };

    QString card; ///< the ledger: "ACT", "CASH", "BANK", "EXPREV", "WORKER" or "STOCK"
    Source source;
    LedgerSide side;
    int type; ///< 0 for the document's own
};

/// Fills the movements of one document from its header and its current line. The money movements wait in memory
/// until `write`. A row is left in its edit for the caller to correct, and is posted with the next.
class MovementWriter {
public:
    explicit MovementWriter(const RuledDocument& document);

    const RuledDocument& document;
    DataSet &header, &line;
    QString DetayCard; ///< What the current line is.
    const double paidByCard;
    const bool settled;

    /// A money movement of the header's or the line's amount, or of a given one. Null when neither names its card.
    DataSet* EntTrans(const Movement& movement, std::optional<double> amount = {}, int cardId = 0);
    /// Gives a stored movement that is being edited the part of the current line's amount between two shares of it
    /// (0 to 1): parts that follow one another add up to the line's amount to the kuruş.
    void rewrite(DataSet& row, const Movement& movement, double from, double to);
    /// The money movements of a ledger; null when there are none.
    const DataSet* rowsOf(const QString& card) const;
    /// The money movements of each ledger, as they are to be stored; the writer keeps none.
    std::vector<MovementSet> take();

    // The steps that stock movements share.
    void StandartlariYaz(DataSet& row, DataSet& source, int type) const;
    void CardIdAdd(DataSet& row, const Movement& movement) const;
    void describe(DataSet& row, const Movement& movement);
    bool isExportSale() const;

private:
    /// An export-registered sale, or the exporter's purchase of the goods: neither buyer pays their taxes.
    bool isExportRegistered() const;
    DataSet& sourceOf(const Movement& movement) const { return movement.source == Movement::Header ? header : line; }
    int cardOf(const QString& card, const Movement& movement) const;
    double amountOf(const Movement& movement) const;
    void fillMoney(DataSet& row, const Movement& movement, double amount);
    void ParaYaz(DataSet& row, const Movement& movement, double amount) const;
    void leaveOutExportTaxes(DataSet& row, LedgerSide side) const;
    QString defaultDescription(const DataSet& source) const;
    bool isFree(const Movement& movement) const;

    /// The columns that the steps above fill in each movement, and those of the header that they copy, found once for
    /// each set of rows: a posting fills the same few in the movement of every line. Kept while the fields of both
    /// stay the same; a column that one lacks is null.
    struct Columns {
        const DataSet* rows = nullptr;
        quint64 rowsStamp = 0, headerStamp = 0;
        Field *EMPLOYEEID, *ROOT, *ROOTID, *ROOTRECEIPTNO, *ROOTRECEIPTITEMNO, *TRANSDATE, *TRANSTYPE, *STOCKID,
            *SPECCODE2, *DESCRIPTION, *CURRCODE, *CURREXC, *CURRCODETRANS, *CURREXCTRANS;
        Field* headerEmployee;
        /// Of the row and of the header: the codes, which the header gives where the row has none, then the rest.
        std::array<std::pair<Field*, Field*>, 3> codes;
        std::array<std::pair<Field*, Field*>, 2> kindAndSession;
        std::array<std::pair<Field*, Field*>, 4> audit;
    };
    Columns& columnsOf(const DataSet& row) const;

    const QString DefKaynakAdi;
    mutable std::vector<Columns> columns;
    std::map<QString, LentMovementRows> ledgers;
    std::map<QString, DescriptionFormula> formulas;
    /// Whether the header is the form's own, by the name that it had when that was last asked.
    QString headerName;
    bool headerIsMaster = false;
};

/// The amount columns of a side: "DEBIT" or "CREDIT".
QString amountColumn(LedgerSide side);

} // namespace kavrel
