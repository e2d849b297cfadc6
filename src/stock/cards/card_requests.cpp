#include "stock/cards/card_requests.h"

#include "stock/cards/card_class.h"

namespace kavrel {

void enterCard(TfrmCardClass& screen, const CardEntry& card) {
    screen.BTNYeniClick();
    screen.qryMasterNO() = card.number;
    screen.qryMasterNAME() = card.name;
    for (const auto& [column, value] : card.columns)
        if (Field* field = screen.qryMaster.FindField(column))
            *field = value;
}

} // namespace kavrel
