#include "forms/base/form_rules.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace kavrel {
namespace {

/// One form code, or a range of them with both ends included.
struct Codes {
    Codes(int code) : first(code), last(code) {}
    Codes(int from, int to) : first(from), last(to) {}

    int first;
    int last;
};

constexpr int andAbove = std::numeric_limits<int>::max();

// clang-format off
const std::map<FormRule, std::vector<Codes>>& ruleTable() {
    using enum FormRule;
    static const std::map<FormRule, std::vector<Codes>> table{
        {NumberNotChecked,           {{4500, 5000}, 8085, 8201}},  // weaving and dyeing, fabric packaging, cost types
        {NumberUniquePerYear,        {101, 102}},                  // sales invoices and dispatches
        {NumberUniquePerDay,         {901}},                       // accounting vouchers
        {NumberUniqueAmongOpen,      {902}},                       // chart of accounts
        {NumberIsReceiptNo,          {2503}},                      // events
        {AsksOnDuplicateNumber,      {201, 202, 304, 8007, 8112}}, // the number may be somebody else's
        {RemembersDuplicateNumber,   {201, 202}},                  // purchase invoices and dispatches
        {RedrawsNumberForELedger,    {101, 104, 105, 112, 201, 204, 219, 503, 504, 507, 508, 705, {802, 804}, 806, 809, 811}},

        {NotesExchangeRate,          {101}},                       // sales invoices
        {RepeatsLineNumbers,         {8002}},                      // product trees
        {ELedgerDateOptional,        {305, 408, 604, 710, 901, {1000, andAbove}}}, // transfers, vouchers, non-documents
        {NoRecordLog,                {325}},                       // stock count entries
        {ResetsMasterCopy,           {2502}},                      // after a failed check of required fields
        {DeletesDespiteMovements,    {502, 506, 510, 514, 776}},   // cheque and note cards, budget

        {NoCardWarnings,             {900016}},
        {NoStockWarning,             {301}},                       // the stock card itself
        {NoAccountWarning,           {401, 8015, 80151}},          // among them the account card itself
        {UsesSalesRate,              {{101, 198}}},
        {UsesPurchaseRate,           {{201, 298}}},

        {NoRecordItemsInMenu,        {2708}},                      // personnel definitions
        {NoRecordCopy,               {332, 502, 506, 510, 514}},   // recipes, cheque and note cards
        {LinesNotCopied,             {7523}},
        {AsksPasteCount,             {2704, 8038}},
        {AsksPasteCountUnlessGiven,  {8022, 8081}},
        {AsksStartDateOnPaste,       {351}},
        {SendsToOtherCompany,        {101, 103, 104, 201, 203, 204, 322, {602, 606}, 611, 613, {802, 804}, 806}},
        {SeparatesSendItem,          {101, 104, 201, 204, 802, 803}},
        {JournalList,                {950}},

        {KeepsLineBackup,            {{101, 104}, 111, 120, {201, 204}, 213, 220}}, // sales and purchase documents
        {RemembersLineDescription,   {{401, 998}}},                // money slips
        {CarriesLineDescription,     {{401, 801}, {807, 998}}},    // ... but for income and expense slips
        {DropsLineWithoutOtherStock, {332, 334}},                  // recipes, package definitions
        {ChangesDespiteClosings,     {602, 603}},                  // bank transfers
        {KeepsClosings,              {112}},                       // instalment sales
        {NoAutomaticClosing,         {102, 103, 111, 112, 202, 203, 213}}, // dispatches, orders, offers, instalments
        {ClosesLineAccountsToo,      {408}},                       // current-account transfer
        {OffersBalanceClosing,       {104, 204, 403, 404, {406, 408}, 414, 415, 503, 507, 511, 515, 602, 603, 605, 606,
                                      703, 707, {802, 804}, 806}},
        {OffersShelfPlacement,       {104, 120, 202, 302, 304, 305, 8023, 8046, 8047, 8081}},
        {OffersShelfExit,            {102, 303, 305}},

        {HasLanguageNames,           {301, 8041, 8102, 8103, 8106}},
    };
    return table;
}
// clang-format on

template <class T>
T lookUp(const std::map<int, T>& table, int formCode, T otherwise) {
    const auto found = table.find(formCode);
    return found == table.end() ? otherwise : found->second;
}

} // namespace

bool hasRule(int formCode, FormRule rule) {
    return std::ranges::any_of(ruleTable().at(rule),
                               [&](Codes codes) { return codes.first <= formCode && formCode <= codes.last; });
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
