// The delivery addresses of one current account.
#include "core/lookups/definitions.h"
#include "forms/addresses/address_frame.h"
#include "platform/data/database.h"
#include "stock/cards/card_class.h"

namespace kavrel::editions {
namespace {

class TfrmAdres final : public TfrmCardClass {
    int CardId = 0, CardType = 0;

    void define() override {
        // Opened from an address frame, the card keeps the addresses of the frame's card.
        if (auto* frame = dynamic_cast<TfraAdresFrame*>(Owner())) {
            CardId = frame->CARDFIELD ? frame->CARDFIELD->AsInteger() : 0;
            CardType = frame->CARDTYPE;
        }
        Caption = "Adresler";
        card({.table = "VE_GLBADDRESS",
              .key = "GLBADDRESSID",
              .noun = "Adres",
              .where = " CARDID =" + QString::number(CardId),
              .number = "GLBADDRESSNO",
              .name = "GLBADDRESSNAME",
              .type = "GLBADDRESSTYPE"});
        group("Adres", Edit{"CONTACTNAME", "İlgili Kişi"}, Edit{"ADDRESS1", "Adres 1"}, Edit{"ADDRESS2", "Adres 2"},
              Edit{"ADDRESS3", "Adres 3"}, Edit{"POSTALCODE", "Posta Kodu"}, Edit{"REGION", "Bölge"},
              Edit{"CITY", "İl"}, Edit{"STATE", "Eyalet"}, Edit{"COUNTRY", "Ülke"});
        list({Column{"GLBADDRESSNO"}.hidden(), Column{"GLBADDRESSNAME"}.hidden(), Column{"DESCRIPTION"}.hidden(),
              Column{"ADDRESS1", "Adres 1"}.width(30), Column{"CITY", "İl"}});
        const auto account = db().select("SELECT ACTNO, ACTNAME FROM ACT WHERE ACTID = :ID", CardId).rows;
        if (!account.empty())
            Caption = account[0][0].toString() + " - " + account[0][1].toString() + " Carisinin İlgili Adresi";
    }

    void qryMasterBeforePost() override {
        TfrmCardClass::qryMasterBeforePost();
        qryMaster["CARDID"] = CardId;
        qryMaster["CARDTYPE"] = CardType;
        // Without a description the address is described by its type.
        if (qryMaster["DESCRIPTION"].AsString().trimmed().isEmpty())
            qryMaster["DESCRIPTION"] = qryMaster["GLBADDRESSTYPE"].DisplayText();
    }
};

const RegisterForm<TfrmAdres> addressCard{"TfrmAdres"};

} // namespace
} // namespace kavrel::editions
