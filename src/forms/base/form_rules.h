#pragma once

namespace kavrel {

/// What the base forms do differently for particular screens. `form_rules.cpp` lists the form codes of each rule.
enum class FormRule {
    // Numbers
    NumberNotChecked,
    NumberUniquePerYear,
    NumberUniquePerDay,
    NumberUniqueAmongOpen,
    NumberIsReceiptNo,
    AsksOnDuplicateNumber,
    RemembersDuplicateNumber,
    RedrawsNumberForELedger,

    // Saving and deleting
    NotesExchangeRate,
    RepeatsLineNumbers,
    ELedgerDateOptional,
    NoRecordLog,
    ResetsMasterCopy,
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

    // Master-data cards
    HasLanguageNames,
};

bool hasRule(int formCode, FormRule rule);

/// The code whose numbering parameter a slip screen draws from: its own, except for the production screens.
int numberingCode(int formCode);

/// The line table whose `MULTIPLIER` takes a document in and out of the budgets; null for other screens.
const char* multiplierTable(int formCode);

/// The caption of the menu item that opens the source document of a row.
const char* sourceItemCaption(int formCode);

} // namespace kavrel
