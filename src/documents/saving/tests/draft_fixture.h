#pragma once

#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_draft.h"
#include "tests/support/trading/trading_test.h"

#include <tuple>
#include <vector>

namespace kavrel::drafts {

/// A line of a stock in the main warehouse, in the system currency, at VAT 20.
inline Record lineOf(int stock, double quantity, double price) {
    return {{"STOCKID", stock}, {"QUANTITY", quantity},       {"PRICE", price},
            {"VAT", 20},        {"DEPOTID", firm::MainDepot}, {"CURRCODE", session().SystemDoviz},
            {"CURREXC", 1}};
}

/// A document of the kind for the account, dated today, of the firm's type: one line a stock, quantity and price.
inline DocumentDraft draftOf(int kind, int account, const std::vector<std::tuple<int, double, double>>& lines) {
    DocumentDraft draft{.kind = kind};
    draft.header = {{"ACTID", account},
                    {"TRANSDATE", ServerDate()},
                    {"RECEIPTTYPE", firm::typeOf(kind)},
                    {"DEPOTID", firm::MainDepot},
                    {"PAYMENTTYPE", 5000},
                    {"CURRCODE", session().SystemDoviz},
                    {"CURREXC", 1}};
    for (const auto& [stock, quantity, price] : lines)
        draft.lines.push_back(lineOf(stock, quantity, price));
    return draft;
}

/// A retail slip's header paid at once in cash, of the total of three pens at 10 with VAT 20.
inline void paidAtOnce(DocumentDraft& draft) {
    for (const auto& [column, value] : std::initializer_list<std::pair<QString, Value>>{{"PAYMENTTYPE", 5001},
                                                                                        {"SALESRECEIPT", true},
                                                                                        {"SALESTYPE", 1},
                                                                                        {"CASHID", firm::CashBox},
                                                                                        {"CASHTOTAL", 36},
                                                                                        {"CASHTRANSTOTAL", 36}})
        draft.header[column] = value;
}

/// A stored retail slip of one line, loaded again with five of it, paid 60 in cash: the change of the retail tests.
inline DocumentDraft retailChangeOf(int kind, int id) {
    DocumentDraft change = loadDraft(kind, id);
    change.lines[0]["QUANTITY"] = 5;
    change.lines[0].remove("TOTAL");
    for (const char* column : {"CASHTOTAL", "CASHTRANSTOTAL"})
        change.header[column] = 60;
    return change;
}

} // namespace kavrel::drafts
