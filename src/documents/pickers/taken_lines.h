#pragma once

#include <QStringList>
#include <functional>
#include <optional>

namespace kavrel {

class DataSet;
class TfrmFISCLASS;
class TfrmFISPARAMIKTARCLASS;
class TfrmUpMiktarSecimClass;

/// How the lines chosen in a quantity picker become lines of a document.
struct TakeOverRules {
    /// The link rows' fields for the taking document, beside those that the picker knows.
    QString rootField = "ROOT", idField = "ROOTID", lineField = "ROOTRECEIPTITEMNO";
    bool joinsEqualLines = false;
    /// A source line may be taken again in further parts: the links that the document has stay as they are, and each
    /// take adds to them.
    bool onlyAdds = false;
    /// What was taken before is given back first: each link's quantity leaves its line, a line left with nothing
    /// goes, and every ticked line is then taken afresh. Lines typed by hand keep what was typed.
    bool takesAfresh = false;
    bool keepsSourceRate = false;
    /// A new line whose price differs from the account's stock contract asks which price to take.
    bool asksContractPrice = false;
    QString lineMissing; ///< the message for a link whose line is gone
    /// The table of the user-defined fields of the source lines, such as "USRVE_ORDERSITEM", which a taken line copies.
    QString sourceFields = {};
    /// Runs before a line is added for the picker's current row.
    std::function<void()> beforeNewLine = {};
    /// Runs on a line added for the picker's current row, before its quantity is typed.
    std::function<void()> fillNewLine = {};
    /// What an equal line must also share with the picker's current row, beside card, terms and price.
    std::function<bool(const DataSet& lines, int row)> alsoEqual = {};
    /// When set, alone decides which line is equal to the picker's current row, in place of card, terms and price.
    std::function<bool(const DataSet& lines, int row)> sameKey = {};
};

/// Makes the document's lines and the picker's `tmpTrans` agree with what is ticked, and recalculates the header.
void takeChosenLines(TfrmFISCLASS& document, TfrmUpMiktarSecimClass& picker, const TakeOverRules& rules);

/// The document that all ticked lines are of; none when they are of several.
std::optional<int> onlySource(const DataSet& chosen);

/// Before that: when all ticked lines are of one document of that table, gives the header its currency, its
/// discounts and the `furtherFields` that both have. Answers that document's goods' sum, 0 when there is none.
double takeTermsOfSource(TfrmFISPARAMIKTARCLASS& document, const DataSet& chosen, const QString& table,
                         const QStringList& furtherFields = {});

/// After that: the header's fixed discounts, taken from one source whose goods came to `sourceGoods`, go by the part
/// of the goods that the lines took.
void shareFixedDiscounts(TfrmFISCLASS& document, double sourceGoods);

} // namespace kavrel
