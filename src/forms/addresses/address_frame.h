#pragma once

#include "platform/ui/screen.h"

namespace kavrel {

/// Chooses one of a card's addresses for a record, and shows its parts.
///
///     TfraAdresFrame& delivery = add<TfraAdresFrame>("fraDelivery");
///     delivery.bind(qryMaster["DELIVERYADDRESSID"], qryMaster["ACTID"], "Teslimat Adresi");
///     page("Adresler", delivery);
///
/// The host calls `AdresDuzenle` when the record or its card changes.
class TfraAdresFrame : public Frame {
public:
    TfraAdresFrame();

    int CARDTYPE = 1; ///< a current account
    Field* CARDFIELD = nullptr;
    TupDBImageComboBox& EDTADRESLIST = add<TupDBImageComboBox>("EDTADRESLIST");
    TupQuery& qryAdres = add<TupQuery>("qryAdres"); ///< stands on the chosen address; empty without one

    void bind(Field& address, Field& card, const QString& caption = "Adresler");
    /// Offers the addresses of the card.
    void AdresDuzenle();
    /// Shows the address that the record names.
    void AdresBul();
};

} // namespace kavrel
