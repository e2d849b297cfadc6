// What the save of a general slip does beside its tables, whoever saves it: its number, its document number, and one
// movement a line.
#include "core/data/conditions.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/lists/temp_tables.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/rules/draft_currency.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/debit_credit_lines.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "posting/engine/movement_types.h"

namespace kavrel {
namespace {

const QStringList movementTables{"ACTTRANS", "CASHTRANS", "EXPREVTRANS", "BANKTRANS", "WORKERTRANS"};

/// Whether a line of the slip has more than one movement in one of the ledgers: it would count twice in its card's
/// balance.
bool postsALineTwice(int id) {
    for (const QString& table : movementTables) {
        const TupQuery doubled("SELECT COUNT(*) AS N FROM " + table + " WHERE" + CompanyPeriodCond() +
                                   " AND ROOT = :ROOT AND ROOTID = :ID GROUP BY ROOTRECEIPTITEMNO HAVING COUNT(*) > 1",
                               kind::GeneralSlip, id);
        if (!doubled.IsEmpty())
            return true;
    }
    return false;
}

/// A line that leaves out its currency is in that of its card, where the card has one, the company's money too, as the
/// line takes it once its card is typed; at the day's rate where the line gives none either.
void giveCardsCurrency(const Record& given, DataSet& line) {
    const QString ledger = line["TRANSCODE"].AsString().trimmed();
    if (QStringList{"ACT", "BANK", "CASH", "EXPREV", "WORKER", "ACC"}.contains(ledger))
        giveLineItsCardsCurrency(
            given, line, ledger, line["CARDID"].AsInteger(),
            [&](const QString& currency) { return rateOfDraft(currency, line["CURRDATE"].value()); }, true);
}

/// What a new line of the screen has, given to a line that code writes without it: it falls due on the slip's date,
/// else its days to its due date and its due date follow from each other, it is of the general slip's movement type,
/// counted once, its currency is its card's (`giveCardsCurrency`), and its amounts in its currency follow from its
/// amounts.
void completeLine(const DataSet& header, DataSet& line, const Record& given) {
    giveCardsCurrency(given, line);
    if (line["TRANSDATE"].IsNull() || line["TRANSDATE"].AsFloat() == 0)
        line["TRANSDATE"] = ServerNow();
    const QDate day = line["TRANSDATE"].AsDateTime().date();
    if (line["DUEDATE"].IsNull() && line["DUEDAY"].IsNull()) {
        line["DUEDATE"] = header["TRANSDATE"];
        line["DUEDAY"] = 0;
    } else if (line["DUEDATE"].IsNull()) {
        line["DUEDATE"] = QDateTime(day.addDays(line["DUEDAY"].AsInteger()), QTime());
    } else if (line["DUEDAY"].IsNull()) {
        line["DUEDAY"] = int(day.daysTo(line["DUEDATE"].AsDateTime().date()));
    }
    if (line["TRANSTYPE"].IsNull())
        line["TRANSTYPE"] = movement::GeneralSlip;
    if (line.has("MULTIPLIER") && line["MULTIPLIER"].IsNull())
        line["MULTIPLIER"] = 1;
}

const KindRulesRegistration generalSlips{{
    .kinds = {kind::GeneralSlip},
    // Its document number is its number but in an e-ledger's books (`beforeHeader`).
    .documentNoFromNumber = false,
    // Its screen makes its voucher, by its own builder, once the save has committed.
    .makesVoucher = voucherOfItsScreen,
    // A line without a date is dated now, and gets what a new line of the screen has (`completeLine`).
    .completeLines =
        [](const DocumentInSave& slip) {
            DataSet& lines = slip.lines;
            const std::vector<Record>& given = slip.draft.lines;
            for (int row = 0; row < lines.rowCount() && row < std::ssize(given); ++row) {
                lines.moveTo(row);
                lines.Edit();
                completeLine(slip.header, lines, given[row]);
                lines.Post();
            }
            DebitCreditLines::valueInCurrency(lines);
        },
    // Every save draws the slip's number anew, a change too. The header's DEBIT and CREDIT sum the lines, as the
    // screen sums them.
    .complete =
        [](const DocumentInSave& slip) {
            slip.header["RECEIPTNO"] = QString();
            HizliToplamDataSet(slip.header, slip.lines, "DEBIT;CREDIT", "DEBIT;CREDIT");
        },
    // The next of the slips' counter, else the slip's key.
    .number =
        [](const QString&, const DocumentInSave& slip) {
            const QString number = KartNoDuzenle("GENELFISNO");
            return number.isEmpty() ? slip.header["RECEIPTID"].AsString() : number;
        },
    .beforeHeader =
        [](const DocumentInSave& slip) {
            if (!session().edefterSirketi && slip.header["DOCUMENTNO"].AsString().trimmed().isEmpty())
                slip.header["DOCUMENTNO"] = slip.header["RECEIPTNO"].value();
        },
    .afterPosting =
        [](const WrittenDocument& written, const DocumentInSave&) {
            if (postsALineTwice(written.id))
                throw Error("Satır başına birden çok hareket oluştu.");
        },
}};

} // namespace
} // namespace kavrel
