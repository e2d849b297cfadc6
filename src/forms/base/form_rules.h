#pragma once

namespace kavrel {

/// The order of a save's checks, locks and rows, chosen once before it starts.
enum class SaveOrder {
    RecordFirst, ///< a card: the record and its number are checked before the transaction, the number guarded in it
    LocksFirst,  ///< the locks and the number first, then the record's checks, its rows and its header
    RowsFirst,   ///< a new document's rows first; then the locks, the checks that need them, the number and the header
};

/// What the base forms do differently for particular screens, asked by a screen's form code (its `Tag`). A screen that
/// serves a kind of document under a code of its own, such as the retail sale under 105, has these rules by that code.
/// `form_rules.cpp` gives each code its rules and traits in one table.
enum class FormRule {
    // Numbers
    NumberNotChecked,
    NumberUniquePerYear,
    NumberUniquePerDay,
    NumberUniqueAmongOpen,
    NumberIsReceiptNo,
    AsksOnDuplicateNumber,
    RedrawsNumberForELedger,

    // Saving and deleting
    NotesExchangeRate,
    RepeatsLineNumbers,
    ELedgerDateOptional,
    NoRecordLog,
    DeletesDespiteMovements,

    // Lookups
    NoCardWarnings,
    NoStockWarning,
    NoAccountWarning,
    UsesSalesRate,
    UsesPurchaseRate,

    // Menus, copy and paste
    NoRecordItemsInMenu,
    NoRecordCopy,
    LinesNotCopied,
    AsksPasteCount,
    AsksPasteCountUnlessGiven,
    AsksStartDateOnPaste,
    SendsToOtherCompany,
    SeparatesSendItem,
    JournalList,

    // Slips
    KeepsLineBackup,
    RemembersLineDescription,
    CarriesLineDescription,
    DropsLineWithoutOtherStock,
    ChangesDespiteClosings,
    KeepsClosings,
    NoAutomaticClosing,
    ClosesLineAccountsToo,
    OffersBalanceClosing,
    OffersShelfPlacement,
    OffersShelfExit,

    // Item documents
    TakesLinesFromInvoices,    ///< "Fatura Seç": a return takes the lines of the invoice that it returns
    OffersInvoicing,           ///< "Faturalaştır" on the list: a dispatch becomes an invoice
    ComparesRequestPrices,     ///< the prices of the chosen purchase requests, on a purchase order
    ListsEDispatchGuid,        ///< the list shows the e-dispatch's GUID
    StatesTaxExemption,        ///< the header names an exemption reason and a special consumption tax kind
    StatesWithholdingCode,     ///< the header names the code of its VAT withholding
    TakesManualReceiver,       ///< the delivery may go to a receiver typed on the document
    HasCarrierTab,             ///< carrier, vehicles and drivers travel with the document
    CarrierWithoutDrivers,     ///< the carrier's drivers are not offered, nor taken into the header
    ExportSaleWithoutVat,      ///< an export sale has no VAT on its lines
    ChargesLinkedInvoices,     ///< the costs of the invoices that it charges follow its save
    ReleasesFabricRolls,       ///< deleting the dispatch gives its rolls back to production
    ReleasesPackages,          ///< deleting the dispatch frees the packages that it received
    WithoutEDocuments,         ///< never an e-document, even in an e-document company
    WholesaleTakesPurchaseVat, ///< with a wholesale type, a stock line takes the stock's purchase VAT
    NoMatrixStockLines,        ///< a stock with variants is not entered as a matrix of lines
    ChoosesEArchiveSale,       ///< the sales type may make it an e-archive invoice, which then needs VAT reasons
    RegistersInvoiceAccount,   ///< notes whether its account receives e-invoices
    ChecksAccountTaxNumber,    ///< ... and first checks the account's tax number
    NeedsExemptionReason,      ///< an e-invoice with a line without VAT names the reason
    BaBsTotalIsGross,          ///< the total reported to the tax office is the gross amount, as on a producer receipt
    KeepsStatedRates,          ///< the documents that it opens keep the currency date and VAT that the e-invoice states

    // Scanned codes
    ScansIntoCountedQuantity, ///< a scanned code adds to the counted quantity, not to the quantity
    ScanFillsLineKeepingSide, ///< a scanned stock fills its line as a typed one does, and the line keeps its side
    ScanFillsLine,            ///< a scanned stock fills its line as a typed one does

    // Master-data cards
    HasLanguageNames,
};

/// What a kind of document (`ROOT`) is and does, asked by the kind: every screen of the kind shares them.
enum class KindTrait {
    // Its parties and its books
    Sale,                     ///< the sales side: offers, orders, dispatches, invoices and their returns
    AccountIsCustomer,        ///< the header's account is called "Müşteri"
    AccountIsSupplier,        ///< ... or "Satıcı"
    PostsToAccount,           ///< posts to the current account of its header
    PostsToAccountByType,     ///< ... when its document type says so (ACTENT)
    AccruesWages,             ///< a wage accrual, which posts to the worker unless its type posts to the account
    GetsNoVoucher,            ///< never gets an accounting voucher
    UsesSalesProjects,        ///< its projects are those of sales
    UsesPurchaseProjects,     ///< ... or of purchases
    UsesIncomeBudgets,        ///< its lines book against income budgets
    UsesExpenseBudgets,       ///< ... or against expense budgets
    CountsAsCredit,           ///< counts against the account's credit whatever its payment
    FallsDueFromDelivery,     ///< falls due from its delivery date, not from its date
    NoPaymentDays,            ///< does not take the account's payment days
    MayBePaidAtOnce,          ///< a payment at once splits into cash and card
    PaysByCash,               ///< needs a cash box unless paid at once
    PaysByBank,               ///< needs a bank unless paid at once
    HeaderBankIsCardTerminal, ///< the header's bank is a card terminal (BANKIDPOS)
    LinesTakeDefaultCash,     ///< lines take the document type's cash box
    SettlesOpenItems,         ///< a payment, which the user may match with open items after its save
    ClosesByLine,             ///< ... line by line
    TakesBankInstructions,    ///< its lines carry out bank instructions
    OffersLineCommands,       ///< the lines' menu offers the "İşlemler" submenu
    // Its header and lines
    HeaderCardOptional,        ///< the header's card may be empty
    LineCardOptional,          ///< a line's card may be empty
    StockLinesOnly,            ///< lines are stock lines only
    StatusSetByUser,           ///< the user sets its status; an invoice's follows from what happens to it
    TakesVatOfSale,            ///< a line takes the stock's sales VAT, though the goods come in
    TakesVatOfPurchase,        ///< a line takes the stock's purchase VAT, though the goods go out
    OfferLinksInPurchaseTable, ///< links to offers are rows of PURCHTRANS, else of SALESTRANS
    PricedAtCost,              ///< lines may be priced at cost, by the method of the kind's MALIYETTIPI
    MarksUpCostPrices,         ///< ... plus the kind's margin
    ChecksMinimumOrder,        ///< a line's quantity is checked against the stock's minimum order
    NeedsVehicleCounters,      ///< a line with a vehicle needs both of its counters
    RepricesForAccount,        ///< a change of account offers its prices for the lines
    // Lines taken from other documents
    TakesLinesFromOrders,
    TakesLinesFromDispatches,
    TakesLinesFromMaterialRequests,
    TakesLinesFromOffers,
    TakesLinesFromPurchaseRequests,
    TakesLinesFromTransfers,
    TakesLinesFromDeliveryPlans,
    TakesLinesFromMaintenance,
    TakesLinesFromPriceDifferences,
    TakesLinesFromSubcontracting, ///< subcontracting work orders of production
    MatchesOrders,                ///< "Sipariş Eşleştir"
    MatchesOrdersOnlyUnlinked,    ///< ... which an edit offers only while it has no order links
    TakesWholeOrderQuantity,      ///< a line taken from an order may be required to take all of it
    LinksProductionOrders,        ///< production orders take lines of it
    LinksProductionApprovals,     ///< production approves what it brings
    GivesLinesToReturns,          ///< returns take lines of it, which it then keeps
    InvoicedLater,                ///< a dispatch, which invoices take lines of
    PrintAsksForEInvoiceAccount,  ///< printing it for an account that takes e-invoices asks first
    InvoicesReturnDispatches,     ///< the dispatches that it invoices are purchase return dispatches
    ShowsLastSaleOfCard,          ///< a panel shows what the line's card was last sold at
    ReturnsInvoicedGoods,         ///< gives back goods of invoices, which it shows among its links
    ReturnsDispatchedGoods,       ///< gives back what a dispatch brought; its links to it are the return's own
    DeletesDispatchLinesSilently, ///< a line taken from a dispatch goes without a question
    // What happens to it
    ClosedMeansInvoiced,       ///< a closed one has been invoiced
    ClosedMeansDelivered,      ///< a closed one has been delivered or invoiced
    CancelReleasesOrders,      ///< a cancelled one gives its order lines back
    DeliversReservations,      ///< delivers what was reserved for the account
    IssuesReservedStock,       ///< ... and does so even when cancelled
    TracksVehicles,            ///< its lines log the vehicles' use
    ReceivesSubcontractedWork, ///< consumes the materials that the subcontractor used
    KeepsAccountDrivers,       ///< the drivers chosen are kept with the account
    WritesCustomerDataFiles,   ///< the customer's data file follows its save
    ScheduledByLine,           ///< each line is an event of the calendar, not the document
    PassesPurchasePricesOn,    ///< its prices update the purchase prices and the account's contract
    PassesSalesPricesOn,       ///< its prices update the account's sales contract
    // E-documents
    IssuesEInvoice,             ///< sent as an e-invoice or e-archive invoice
    NumberedAsEInvoice,         ///< numbered from the e-invoice series
    IssuesEDispatch,            ///< sent as an e-dispatch
    ReceiverHasInvoiceMailbox,  ///< the manual receiver's e-invoice mailbox is looked up
    ReceiverHasDispatchMailbox, ///< ... and its e-dispatch mailbox
    ChecksCarrierForEDispatch,  ///< in an e-dispatch company, the carrier's tab is checked
    OffersEDispatchCancel,      ///< "Hatalı Girilen İrsaliye İptali"
    PassesReceiverOn,           ///< keeps a manual receiver for its dispatches and invoices; its own type stays
    EInvoiceIgnoresReceiver,    ///< the manual receiver does not decide its e-invoice kind or numbering
    SeriesIgnoresReceiver,      ///< the manual receiver does not decide whether it needs the type's series
    TypeFollowsAccount,         ///< its document type follows the account's e-document registration
    ArrivesAsEInvoice,          ///< comes in as the other party's e-invoice, whose type is not ours to choose
    LockedOnceEInvoiced,        ///< cannot change once sent as an e-invoice or e-archive invoice
    // Lots, serial numbers and shelves
    CreatesSerials,             ///< brings in new goods, whose serial numbers it records
    EntersSerials,              ///< serial numbers come in
    IssuesSerials,              ///< serial numbers go out
    EntersLots,                 ///< lots come in
    IssuesLots,                 ///< lots go out
    AsksForExitLots,            ///< a posted line asks for the lots that it takes
    ReservesLots,               ///< lots are set aside, and need not cover the line
    EntryLotsTakeLineStock,     ///< an entry lot takes the line's stock and grade
    MovesBetweenWarehouses,     ///< goes out of one warehouse and into another
    RefusesDeletingUsedSerials, ///< a line whose serial numbers were used since cannot go
    SubcontractorUsesOurLots,   ///< with a subcontracting type, the subcontractor uses lots of ours up
    LotsOnlyWhenSubcontracted,  ///< has lots only with a subcontracting type
    KeepsNoLots,                ///< never has lots
    NumbersLotsAfterDocument,   ///< new lots may be numbered after the document
    RequestsLots,               ///< names the lots that it asks for
    MayUseUpOurLots,            ///< may use up lots of ours that went to the subcontractor
    MergesLotsForSubcontractor, ///< with a subcontracting type, what it sends arrives as one lot of its own
    CarriesCrates,              ///< production crates travel with it
    ShipsGoods,                 ///< sends goods out to the account, with their crates
    FillsShelves,               ///< its goods are placed on shelves after the save
    TakesFromShelves,           ///< its goods are taken from shelves after the save
    RefusesEditAfterShelfExits, ///< cannot change once goods that it placed left their shelves
    DeletesShelfExits,          ///< deleting it deletes the shelf exits that it made
    ShelfExitsGoWithCancel,     ///< cancelling it deletes its shelf movements
};

bool hasRule(int formCode, FormRule rule);
bool hasTrait(int kind, KindTrait trait);

/// The order of the save of a new document of a kind that has no lots or serial numbers on its lines: its rows
/// first, so that other workstations wait for the books for less, unless what it writes before its header takes locks
/// that a holder of the books waits for (an order's reservations, a transfer's packages). A change, and lines with lots
/// or serial numbers, whose movements carry the number, take the locks first whatever the kind.
SaveOrder newDocumentSaveOrder(int kind);

/// The code whose numbering parameter a slip screen draws from: its own, except for the production screens.
int numberingCode(int formCode);

/// The line table whose `MULTIPLIER` takes a document in and out of the budgets; null for other screens.
const char* multiplierTable(int formCode);

/// The caption of the menu item that opens the source document of a row.
const char* sourceItemCaption(int formCode);

} // namespace kavrel
