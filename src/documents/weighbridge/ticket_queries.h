#pragma once

#include "platform/ui/layout.h"

namespace kavrel {

class Form;
/// The special codes that the company has listed for its tickets, with an empty choice first.
ChoiceItems weighbridgeCodes(const QString& field);

class TupMemoryData;

/// The query page of the weighbridge register: the tickets of a period, summed and listed, by stock, account,
/// address and special codes.
class TicketQueries {
public:
    explicit TicketQueries(Form& form);

    /// The page's filter, results and list.
    Item layout();
    /// A fresh filter for today, and the address list as it is now.
    void TabSheet1Show();
    /// " Sorgula": refuses a filter without a start.
    void btnSorguInceleClick();

private:
    QString conditions(Values& parameters) const;

    Form& form;
    TupMemoryData& tmpSorgu;
    TupMemoryData& tmpSorguListe;
    bool codesWired = false;
};

} // namespace kavrel
