#pragma once

#include "platform/data/query.h"

namespace kavrel {

/// A text that keeps at most `Capacity` characters: the columns that the posting engine copies it into are no wider.
template <qsizetype Capacity>
class FixedText : public QString {
public:
    FixedText() = default;
    FixedText(const QString& text) : QString(text.left(Capacity)) {}
    FixedText(const char* text) : FixedText(QString::fromUtf8(text)) {}
    FixedText& operator=(const QString& text) {
        QString::operator=(text.left(Capacity));
        return *this;
    }
    FixedText& operator=(const char* text) { return *this = QString::fromUtf8(text); }
};

/// One document while it is saved and posted, as the screen describes it: a form fills it and hands it to the posting
/// engine, which reads it and keeps its own working state. The rules of its kind (cards, sides and levels of each
/// ledger) are the engine's `PostingRules`, read from ISLEMLER. The datasets stay the form's.
struct TRootRecord {
    // What the kind of document is like: its row of ISLEMLER
    int Root = 0;
    FixedText<30> BaslikCard;     ///< The header's card: "ACT", "STOCK", "CASH", "BANK", "EXPREV", "WORKER" or "ACC".
    FixedText<30> DetayCard;      ///< The lines' card, likewise.
    bool IslemDoviz = false;      ///< The header carries a currency.
    bool IslemDetayDoviz = false; ///< The lines do.
    bool DetayBos = false;        ///< A line needs no card.
    bool Girismi = false;         ///< An incoming document.

    // The document
    int RootId = 0;
    FixedText<30> RootNo;
    QDateTime TransDate;
    int TransType = 0;
    FixedText<100> Aciklama;
    DataSet* TableMaster = nullptr;
    DataSet* TableDetail = nullptr;
    FixedText<6> SystemCurrCode;

    // How it is posted
    bool ACTCHECK = false;  ///< Current-account movements are made.
    bool WORKERENT = false; ///< Personnel movements are made.
    bool AUTOACC = false;   ///< The accounting voucher follows the save.
    bool REVERSETRANS = false;
    bool FiyatFarki = false; ///< A price-difference document.
    bool YurtDisi = false;   ///< An export document.
    bool FasonSevk = false;  ///< A dispatch to a subcontractor,
    int FasonDepotId = 0;    ///< whose warehouse this is.
    /// What the screen knows of its document. The posting engine asks nothing of the form that hands the document
    /// over; a screen sets these in its own description of the document.
    bool LoanPayment = false;            ///< A loan paid back: the bank sides are the other way round.
    bool ItemisedExpense = false;        ///< An itemised expense receipt: its money is posted from the header.
    bool PostedByInstalmentSale = false; ///< Lines taken from an instalment sale, which has posted the money.
    bool CarriedOver = false;            ///< Brought over from an earlier period: no current-account movements.
    /// Each line of `TableDetail` is one movement that the screen has settled, as cheques and notes do by the rules of
    /// their movements: `LEDGER` ("ACT", "CASH" or "BANK"), `SIDE` ("B" or "A"), the card in its column, `TOTAL`,
    /// `CURRCODE`, `CURREXC`, `CURRDATE`, `CURRAMOUNT`, `TRANSTYPE`, `DESCRIPTION` and the paper's line `ITEMNO`.
    /// The rules say which ledgers and sides it may post to.
    bool SettledMovements = false;

    /// The header's row of DOCUMENTTYPE as the form read it, with the mark of DOCUMENTTYPE then; null when unknown.
    const DataSet* DocumentType = nullptr;
    quint64 DocumentTypeMark = 0;

    /// For a document that the running save stores for the first time, under a key that its transaction draws: the
    /// mark of the movement tables as that transaction began (`markOfMovementTables`). Zero otherwise.
    quint64 FirstSaveMark = 0;
};

/// The movement tables but for STOCKTRANS, which posting a document again merges into.
inline const QStringList moneyAndItemMovements{"TSTOCKTRANS", "BSTOCKTRANS", "ACTTRANS",   "CASHTRANS",
                                               "EXPREVTRANS", "BANKTRANS",   "WORKERTRANS"};

/// The connection's mark of the tables that movements and closings are stored in, and the links of production
/// deliveries, for `TRootRecord::FirstSaveMark`.
quint64 markOfMovementTables();

/// Whether the document has nothing stored in any of `tables`, which are among those tables: the running save stores
/// it for the first time and has written none of them since it began. The posting then need not ask.
bool nothingStoredUnder(const TRootRecord& document, const QStringList& tables);

/// The row of ISLEMLER for a kind of document, until the next call; empty for an unknown kind. It is read again only
/// when another kind is asked for or the rows of ISLEMLER have changed.
TupQuery& IslemlerQuery(int root);

} // namespace kavrel
