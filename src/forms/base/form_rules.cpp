#include "forms/base/form_rules.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace kavrel {
namespace {

/// One code, or a range of them with both ends included.
struct Codes {
    Codes(int code) : first(code), last(code) {}
    Codes(int from, int to) : first(from), last(to) {}

    int first;
    int last;
};

constexpr int andAbove = std::numeric_limits<int>::max();

/// A rule of the screens or a trait of the kinds, so that one row can list both.
struct Rule {
    Rule(FormRule rule) : ofScreen(true), value(static_cast<int>(rule)) {}
    Rule(KindTrait trait) : ofScreen(false), value(static_cast<int>(trait)) {}

    bool ofScreen;
    int value;
};

struct Row {
    Codes codes;
    std::vector<Rule> rules;
};

// Each code is a screen's form code and, for documents, the kind (ROOT) of the same number. A code can be in several
// rows: it has the rules of all of them. A new kind of document is a new row.
// clang-format off
const std::vector<Row>& table() {
    using enum FormRule;
    using enum KindTrait;
    static const std::vector<Row> rows{
        // Ranges of codes
        {{100, 199}, {UsesSalesProjects}},
        {{101, 198}, {UsesSalesRate}},
        {{200, 299}, {UsesPurchaseProjects}},
        {{201, 298}, {UsesPurchaseRate}},
        {{401, 998}, {RemembersLineDescription}},  // money slips,
        {{401, 801}, {CarriesLineDescription}},  // ... but for the income and expense slips
        {{807, 998}, {CarriesLineDescription}},
        {{500, 599}, {KeepsNoLots}},  // cheques and notes
        {{800, 950}, {KeepsNoLots}},  // income and expense, ledger
        {{1000, andAbove}, {ELedgerDateOptional}},  // no documents
        {{4500, 5000}, {NumberNotChecked}},  // weaving and dyeing

        // Sales
        // sales invoice
        {101, {NumberUniquePerYear, RedrawsNumberForELedger, NotesExchangeRate, SendsToOtherCompany,
               SeparatesSendItem, KeepsLineBackup, StatesTaxExemption, StatesWithholdingCode, TakesManualReceiver,
               ExportSaleWithoutVat, ChargesLinkedInvoices, WholesaleTakesPurchaseVat, ChoosesEArchiveSale,
               RegistersInvoiceAccount,
               Sale, AccountIsCustomer, PostsToAccount, UsesIncomeBudgets, MayBePaidAtOnce, NeedsVehicleCounters,
               RepricesForAccount, TakesLinesFromOrders, TakesLinesFromDispatches, TakesLinesFromOffers,
               TakesLinesFromTransfers, TakesLinesFromDeliveryPlans, TakesLinesFromPriceDifferences, MatchesOrders,
               GivesLinesToReturns, PrintAsksForEInvoiceAccount, ShowsLastSaleOfCard, DeliversReservations,
               WritesCustomerDataFiles, PassesSalesPricesOn, IssuesEInvoice, NumberedAsEInvoice,
               ReceiverHasInvoiceMailbox, TypeFollowsAccount, LockedOnceEInvoiced, IssuesSerials, IssuesLots,
               AsksForExitLots}},
        // sales dispatch
        {102, {NumberUniquePerYear, KeepsLineBackup, NoAutomaticClosing, OffersShelfExit, OffersInvoicing,
               ListsEDispatchGuid, TakesManualReceiver, HasCarrierTab, ReleasesFabricRolls,
               Sale, AccountIsCustomer, GetsNoVoucher, LineCardOptional, StatusSetByUser, PricedAtCost,
               MarksUpCostPrices, NeedsVehicleCounters, TakesLinesFromOrders, TakesLinesFromOffers,
               TakesLinesFromTransfers, TakesLinesFromDeliveryPlans, TakesLinesFromMaintenance,
               TakesLinesFromSubcontracting, MatchesOrders, MatchesOrdersOnlyUnlinked, TakesWholeOrderQuantity,
               InvoicedLater, ClosedMeansInvoiced, DeliversReservations, TracksVehicles, KeepsAccountDrivers,
               WritesCustomerDataFiles, IssuesEDispatch, ReceiverHasDispatchMailbox, ChecksCarrierForEDispatch,
               OffersEDispatchCancel, TypeFollowsAccount, IssuesSerials, IssuesLots, AsksForExitLots,
               MergesLotsForSubcontractor, CarriesCrates, ShipsGoods, TakesFromShelves, ShelfExitsGoWithCancel}},
        // sales order
        {103, {SendsToOtherCompany, KeepsLineBackup, NoAutomaticClosing, TakesManualReceiver,
               Sale, AccountIsCustomer, GetsNoVoucher, UsesIncomeBudgets, CountsAsCredit, FallsDueFromDelivery,
               LineCardOptional, StatusSetByUser, TakesLinesFromOffers, ClosedMeansDelivered, ScheduledByLine,
               ReceiverHasInvoiceMailbox, ReceiverHasDispatchMailbox, PassesReceiverOn, IssuesLots, ReservesLots}},
        // sales return invoice
        {104, {RedrawsNumberForELedger, SendsToOtherCompany, SeparatesSendItem, KeepsLineBackup,
               OffersBalanceClosing, OffersShelfPlacement, TakesLinesFromInvoices, StatesTaxExemption,
               StatesWithholdingCode,
               Sale, AccountIsSupplier, PostsToAccount, UsesIncomeBudgets, NoPaymentDays, MayBePaidAtOnce,
               LineCardOptional, TakesVatOfSale, OfferLinksInPurchaseTable, TakesLinesFromDispatches,
               PrintAsksForEInvoiceAccount, ReturnsInvoicedGoods, NumberedAsEInvoice, EInvoiceIgnoresReceiver,
               LockedOnceEInvoiced, EntersSerials, EntersLots, RefusesDeletingUsedSerials, FillsShelves,
               RefusesEditAfterShelfExits}},
        {105, {RedrawsNumberForELedger, NoMatrixStockLines}},  // retail sale
        // sales offer
        {111, {KeepsLineBackup, NoAutomaticClosing,
               Sale, AccountIsCustomer, GetsNoVoucher, CountsAsCredit, StatusSetByUser, OfferLinksInPurchaseTable}},
        // instalment sale
        {112, {RedrawsNumberForELedger, KeepsClosings, NoAutomaticClosing, NoMatrixStockLines,
               PostsToAccount}},
        // sales return dispatch
        {120, {KeepsLineBackup, OffersShelfPlacement, TakesLinesFromInvoices, OffersInvoicing, ListsEDispatchGuid,
               Sale, GetsNoVoucher, LineCardOptional, StatusSetByUser, TakesLinesFromDispatches, InvoicedLater,
               ReturnsInvoicedGoods, ReturnsDispatchedGoods, EntersSerials, EntersLots, CarriesCrates, FillsShelves,
               RefusesEditAfterShelfExits}},

        // Purchases
        // purchase invoice
        {201, {AsksOnDuplicateNumber, RedrawsNumberForELedger, SendsToOtherCompany, SeparatesSendItem,
               KeepsLineBackup, StatesWithholdingCode, RegistersInvoiceAccount,
               AccountIsSupplier, PostsToAccount, UsesExpenseBudgets, MayBePaidAtOnce, OfferLinksInPurchaseTable,
               TakesLinesFromOrders, TakesLinesFromDispatches, TakesLinesFromOffers, TakesLinesFromPurchaseRequests,
               TakesLinesFromTransfers, MatchesOrders, GivesLinesToReturns, PrintAsksForEInvoiceAccount,
               PassesPurchasePricesOn, TypeFollowsAccount, ArrivesAsEInvoice, LockedOnceEInvoiced, CreatesSerials,
               EntersSerials, EntersLots, EntryLotsTakeLineStock, RefusesDeletingUsedSerials,
               NumbersLotsAfterDocument}},
        // purchase dispatch
        {202, {AsksOnDuplicateNumber, KeepsLineBackup, NoAutomaticClosing, OffersShelfPlacement, OffersInvoicing,
               ReleasesPackages,
               AccountIsSupplier, GetsNoVoucher, LineCardOptional, StatusSetByUser, OfferLinksInPurchaseTable,
               TakesLinesFromOrders, TakesLinesFromOffers, TakesLinesFromPurchaseRequests, TakesLinesFromTransfers,
               TakesLinesFromSubcontracting, MatchesOrders, LinksProductionApprovals, InvoicedLater,
               ClosedMeansInvoiced, CancelReleasesOrders, ReceivesSubcontractedWork, CreatesSerials, EntersSerials,
               EntersLots, EntryLotsTakeLineStock, RefusesDeletingUsedSerials, SubcontractorUsesOurLots,
               NumbersLotsAfterDocument, MayUseUpOurLots, CarriesCrates, FillsShelves, RefusesEditAfterShelfExits}},
        // purchase order
        {203, {SendsToOtherCompany, KeepsLineBackup, NoAutomaticClosing, ComparesRequestPrices,
               AccountIsSupplier, GetsNoVoucher, UsesExpenseBudgets, FallsDueFromDelivery, LineCardOptional,
               StatusSetByUser, OfferLinksInPurchaseTable, ChecksMinimumOrder, TakesLinesFromOffers,
               TakesLinesFromPurchaseRequests, ClosedMeansDelivered, SubcontractorUsesOurLots,
               LotsOnlyWhenSubcontracted}},
        // purchase return invoice
        {204, {RedrawsNumberForELedger, SendsToOtherCompany, SeparatesSendItem, KeepsLineBackup,
               OffersBalanceClosing, TakesLinesFromInvoices, StatesTaxExemption, StatesWithholdingCode,
               TakesManualReceiver, ChecksAccountTaxNumber, NeedsExemptionReason,
               AccountIsSupplier, PostsToAccount, UsesExpenseBudgets, NoPaymentDays, MayBePaidAtOnce,
               LineCardOptional, TakesVatOfPurchase, TakesLinesFromDispatches, PrintAsksForEInvoiceAccount,
               InvoicesReturnDispatches, ReturnsInvoicedGoods, IssuesEInvoice, NumberedAsEInvoice,
               ReceiverHasInvoiceMailbox, SeriesIgnoresReceiver, TypeFollowsAccount, LockedOnceEInvoiced,
               IssuesSerials, IssuesLots}},
        // purchase offer
        {213, {KeepsLineBackup, NoAutomaticClosing,
               AccountIsSupplier, GetsNoVoucher, StatusSetByUser, OfferLinksInPurchaseTable,
               TakesLinesFromPurchaseRequests}},
        // producer receipt
        {219, {RedrawsNumberForELedger, BaBsTotalIsGross,
               PostsToAccount, TakesLinesFromDispatches, EntersLots}},
        // purchase return dispatch
        {220, {KeepsLineBackup, TakesLinesFromInvoices, OffersInvoicing, ListsEDispatchGuid, HasCarrierTab,
               GetsNoVoucher, LineCardOptional, StatusSetByUser, TakesVatOfPurchase, TakesLinesFromDispatches,
               InvoicedLater, ReturnsInvoicedGoods, ReturnsDispatchedGoods, DeletesDispatchLinesSilently,
               IssuesEDispatch, ReceiverHasDispatchMailbox, TypeFollowsAccount, IssuesSerials, IssuesLots,
               CarriesCrates, ShipsGoods}},

        // Stock
        {301, {NoStockWarning, HasLanguageNames}},  // the stock card
        // stock entry
        {302, {OffersShelfPlacement,
               PostsToAccountByType, UsesPurchaseProjects, HeaderCardOptional, StockLinesOnly, TakesLinesFromOrders,
               TakesLinesFromOffers, TakesLinesFromTransfers, PassesPurchasePricesOn, CreatesSerials, EntersSerials,
               EntersLots, EntryLotsTakeLineStock, FillsShelves}},
        // stock exit
        {303, {OffersShelfExit,
               PostsToAccountByType, UsesSalesProjects, HeaderCardOptional, StockLinesOnly, PricedAtCost,
               TakesLinesFromOrders, TakesLinesFromMaterialRequests, TakesLinesFromOffers, TakesLinesFromTransfers,
               TakesLinesFromDeliveryPlans, IssuesReservedStock, IssuesSerials, IssuesLots, AsksForExitLots,
               TakesFromShelves, DeletesShelfExits}},
        // stock transfer
        {304, {AsksOnDuplicateNumber, OffersShelfPlacement, ScanFillsLine,
               HeaderCardOptional, TakesLinesFromOrders, TakesLinesFromMaterialRequests, IssuesSerials, IssuesLots,
               EntryLotsTakeLineStock, MovesBetweenWarehouses, KeepsNoLots, FillsShelves, RefusesEditAfterShelfExits}},
        {305, {ELedgerDateOptional, OffersShelfPlacement, OffersShelfExit, ScanFillsLineKeepingSide}},  // stock to stock
        {306, {IssuesSerials, IssuesLots, AsksForExitLots}},  // production
        {315, {TakesLinesFromOrders, KeepsNoLots, RequestsLots}},  // material request
        // purchase request
        {322, {SendsToOtherCompany,
               GetsNoVoucher, LineCardOptional, TakesLinesFromOrders, TakesLinesFromMaterialRequests,
               LinksProductionOrders}},
        {325, {NoRecordLog, ScansIntoCountedQuantity}},  // stock count entries
        {332, {NoRecordCopy, DropsLineWithoutOtherStock}},  // recipes
        {333, {IssuesSerials, IssuesLots, AsksForExitLots}},  // other stock exits
        {334, {DropsLineWithoutOtherStock}},  // package definitions
        {351, {AsksStartDateOnPaste}},

        // Current accounts
        {401, {NoAccountWarning}},  // the account card
        // cash payment
        {403, {OffersBalanceClosing,
               LinesTakeDefaultCash, SettlesOpenItems}},
        // bank payment
        {404, {OffersBalanceClosing,
               SettlesOpenItems}},
        // cash receipt
        {406, {OffersBalanceClosing,
               LinesTakeDefaultCash, SettlesOpenItems}},
        // bank receipt
        {407, {OffersBalanceClosing,
               SettlesOpenItems}},
        // account transfer
        {408, {ELedgerDateOptional, ClosesLineAccountsToo, OffersBalanceClosing,
               SettlesOpenItems}},
        // debit note
        {414, {OffersBalanceClosing,
               SettlesOpenItems}},
        // account carry-over: its opening balances are closed by hand, whoever saves it
        {415, {OffersBalanceClosing, NoAutomaticClosing}},

        // Cheques and notes. A slip is matched with open items by hand, whoever saves it: an automatic closing first
        // takes away the plan payments that the document made, and a movement slip's are those of its papers' plans.
        {502, {DeletesDespiteMovements, NoRecordCopy}},  // cheque and note cards
        {503, {RedrawsNumberForELedger, OffersBalanceClosing,
               SettlesOpenItems, NoAutomaticClosing}},
        {504, {RedrawsNumberForELedger,
               SettlesOpenItems, NoAutomaticClosing}},
        {506, {DeletesDespiteMovements, NoRecordCopy}},
        {507, {RedrawsNumberForELedger, OffersBalanceClosing,
               SettlesOpenItems, NoAutomaticClosing}},
        {508, {RedrawsNumberForELedger,
               SettlesOpenItems, NoAutomaticClosing}},
        {510, {DeletesDespiteMovements, NoRecordCopy}},
        {511, {OffersBalanceClosing,
               SettlesOpenItems, NoAutomaticClosing}},
        {512, {SettlesOpenItems, NoAutomaticClosing}},
        {514, {DeletesDespiteMovements, NoRecordCopy}},
        {515, {OffersBalanceClosing,
               SettlesOpenItems, NoAutomaticClosing}},
        {516, {SettlesOpenItems, NoAutomaticClosing}},

        // Banks
        // incoming transfer
        {602, {SendsToOtherCompany, ChangesDespiteClosings, OffersBalanceClosing,
               SettlesOpenItems, ClosesByLine}},
        // outgoing transfer
        {603, {SendsToOtherCompany, ChangesDespiteClosings, OffersBalanceClosing,
               SettlesOpenItems, ClosesByLine, TakesBankInstructions, OffersLineCommands}},
        // bank carry-over
        {612, {NoAutomaticClosing}},
        // bank transfer
        {604, {ELedgerDateOptional, SendsToOtherCompany,
               TakesBankInstructions, OffersLineCommands}},
        // card collection
        {605, {SendsToOtherCompany, OffersBalanceClosing,
               HeaderBankIsCardTerminal, SettlesOpenItems}},
        // card payment
        {606, {SendsToOtherCompany, OffersBalanceClosing,
               HeaderBankIsCardTerminal, SettlesOpenItems}},
        // bank expense
        {611, {SendsToOtherCompany,
               UsesExpenseBudgets, PaysByBank, TakesLinesFromOffers}},
        // bank income
        {613, {SendsToOtherCompany,
               UsesIncomeBudgets, PaysByBank, TakesLinesFromOffers}},
        {615, {OffersLineCommands, KeepsNoLots}},  // bank instruction

        // Cash
        {703, {OffersBalanceClosing,
               SettlesOpenItems}},
        // cash expense
        {705, {RedrawsNumberForELedger,
               PostsToAccount, UsesExpenseBudgets, PaysByCash, TakesLinesFromOffers}},
        {707, {OffersBalanceClosing,
               SettlesOpenItems}},
        {708, {TakesBankInstructions, OffersLineCommands}},  // cash withdrawal
        {709, {UsesIncomeBudgets, PaysByCash, TakesLinesFromOffers}},  // cash income
        {710, {ELedgerDateOptional}},  // cash transfer
        {776, {DeletesDespiteMovements}},  // budget

        // Income and expense
        // income
        {802, {RedrawsNumberForELedger, SendsToOtherCompany, SeparatesSendItem, OffersBalanceClosing,
               ChargesLinkedInvoices,
               PostsToAccount, UsesIncomeBudgets, MayBePaidAtOnce, OffersLineCommands, TakesLinesFromOffers,
               TakesLinesFromPriceDifferences}},
        // expense
        {803, {RedrawsNumberForELedger, SendsToOtherCompany, SeparatesSendItem, OffersBalanceClosing,
               ChargesLinkedInvoices,
               PostsToAccount, UsesExpenseBudgets, MayBePaidAtOnce, OffersLineCommands, TakesLinesFromOffers}},
        // expense return
        {804, {RedrawsNumberForELedger, SendsToOtherCompany, OffersBalanceClosing,
               PostsToAccount, UsesExpenseBudgets, MayBePaidAtOnce, OffersLineCommands, TakesLinesFromOffers,
               TakesLinesFromPriceDifferences}},
        // income return
        {806, {RedrawsNumberForELedger, SendsToOtherCompany, OffersBalanceClosing,
               PostsToAccount, UsesIncomeBudgets, MayBePaidAtOnce, OffersLineCommands, TakesLinesFromOffers}},
        {809, {RedrawsNumberForELedger}},  // freelance receipts
        {811, {RedrawsNumberForELedger}},
        {883, {AccruesWages}},

        {961, {KeepsStatedRates}},  // incoming e-invoices
        {1003, {KeepsStatedRates}},

        // Ledger
        {901, {NumberUniquePerDay, ELedgerDateOptional}},  // accounting vouchers
        {902, {NumberUniqueAmongOpen}},  // chart of accounts
        {950, {JournalList}},

        // Others
        {2503, {NumberIsReceiptNo}},  // events
        {2704, {AsksPasteCount}},
        {2708, {NoRecordItemsInMenu}},  // personnel definitions
        {7523, {LinesNotCopied}},
        // the service desk, a sales dispatch of its own
        {7524, {TakesLinesFromInvoices, OffersInvoicing, HasCarrierTab, CarrierWithoutDrivers, WithoutEDocuments}},
        {8002, {RepeatsLineNumbers}},  // product trees
        {8007, {AsksOnDuplicateNumber}},
        {8015, {NoAccountWarning}},
        {8022, {AsksPasteCountUnlessGiven}},
        {8023, {OffersShelfPlacement,
                FillsShelves}},
        {8038, {AsksPasteCount}},
        {8041, {HasLanguageNames}},
        {8046, {OffersShelfPlacement,
                FillsShelves}},
        {8047, {OffersShelfPlacement,
                FillsShelves}},
        {8081, {AsksPasteCountUnlessGiven, OffersShelfPlacement,
                FillsShelves}},
        {8085, {NumberNotChecked}},  // fabric packaging
        {8102, {HasLanguageNames}},
        {8103, {HasLanguageNames}},
        {8106, {HasLanguageNames}},
        {8112, {AsksOnDuplicateNumber}},
        {8201, {NumberNotChecked}},  // cost types
        {80151, {NoAccountWarning}},
        {900016, {NoCardWarnings}},
    };
    return rows;
}
// clang-format on

/// The rules of one code, and the ranges of codes with theirs. Rules and traits share a set; traits follow the rules.
class Index {
public:
    static constexpr std::size_t screenRules = static_cast<std::size_t>(FormRule::HasLanguageNames) + 1;
    using Set = std::bitset<screenRules + static_cast<std::size_t>(KindTrait::ShelfExitsGoWithCancel) + 1>;

    Index() {
        for (const Row& row : table()) {
            Set set;
            for (const Rule rule : row.rules)
                set.set(position(rule));
            if (row.codes.first == row.codes.last)
                ofCode_[row.codes.first] |= set;
            else
                ranges_.push_back({row.codes, set});
        }
    }

    bool has(int code, Rule rule) const {
        const std::size_t at = position(rule);
        if (const auto found = ofCode_.find(code); found != ofCode_.end() && found->second.test(at))
            return true;
        return std::ranges::any_of(ranges_, [&](const auto& range) {
            return range.first.first <= code && code <= range.first.last && range.second.test(at);
        });
    }

private:
    static std::size_t position(Rule rule) {
        return static_cast<std::size_t>(rule.value) + (rule.ofScreen ? 0 : screenRules);
    }

    std::unordered_map<int, Set> ofCode_;
    std::vector<std::pair<Codes, Set>> ranges_;
};

const Index& index() {
    static const Index built;
    return built;
}

template <class T>
T lookUp(const std::map<int, T>& table, int formCode, T otherwise) {
    const auto found = table.find(formCode);
    return found == table.end() ? otherwise : found->second;
}

} // namespace

bool hasRule(int formCode, FormRule rule) { return index().has(formCode, rule); }

bool hasTrait(int kind, KindTrait trait) { return index().has(kind, trait); }

SaveOrder newDocumentSaveOrder(int kind) {
    using enum SaveOrder;
    // sales order, purchase order, stock transfer
    return lookUp<SaveOrder>({{103, LocksFirst}, {203, LocksFirst}, {304, LocksFirst}}, kind, RowsFirst);
}

int numberingCode(int formCode) { return lookUp<int>({{8022, 2011}, {8023, 2010}, {8028, 2010}}, formCode, formCode); }

const char* multiplierTable(int formCode) {
    static const std::map<int, const char*> tables{
        {101, "INVOICEITEM"},       {104, "INVOICEITEM"},       {201, "INVOICEITEM"},       {204, "INVOICEITEM"},
        {611, "EXPREVRECEIPTITEM"}, {613, "EXPREVRECEIPTITEM"}, {705, "EXPREVRECEIPTITEM"}, {804, "EXPREVRECEIPTITEM"},
        {806, "EXPREVRECEIPTITEM"}, {852, "PUBLICRECEIPTITEM"},
    };
    return lookUp<const char*>(tables, formCode, nullptr);
}

const char* sourceItemCaption(int formCode) {
    return lookUp<const char*>({{7523, "Sipariş Görüntüle"}, {7514, "İstek Görüntüle"}}, formCode, "Kaynak Görüntüle");
}

} // namespace kavrel
