// A customer's delivery addresses.
#include "restaurant/delivery/delivery_addresses.h"

#include "core/data/keys.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "platform/data/database.h"

namespace kavrel::restaurant {

std::vector<DeliveryAddress> addressesOf(int actId) {
    std::vector<DeliveryAddress> addresses;
    if (actId <= 0)
        return addresses;
    for (const auto& row : db().select(R"(SELECT GLBADDRESSID, ADDRESS1, ADDRESS2, ADDRESS3, POSTALCODE, CITY, TOWN,
                COUNTRY, STATE, REGION, GSM, GLBADDRESSNO, GLBADDRESSNAME FROM VE_GLBADDRESS
            WHERE COMPANYID = :CI AND CARDTYPE = :TYPE AND CARDID = :ID AND CARDID > 0
            ORDER BY GLBADDRESSTYPENAME, GLBADDRESSNO)",
                                       session().CompanyId, AccountCard, actId)
                               .rows)
        addresses.push_back({row[0].toInt(), row[1].toString(), row[2].toString(), row[3].toString(), row[4].toString(),
                             row[5].toString(), row[6].toString(), row[7].toString(), row[8].toString(),
                             row[9].toString(), row[10].toString(), row[11].toString(), row[12].toString()});
    return addresses;
}

QString listText(const DeliveryAddress& address) {
    const QString street = (address.address1 + address.address2).trimmed();
    return street + (!street.isEmpty() && !address.town.isEmpty() ? "/" : "") + address.town;
}

QString orderAddressText(const DeliveryAddress& address) {
    QString text = address.address1 + " " + address.address2 + " " + address.town + " - " + address.gsm;
    if (text.endsWith(" - "))
        text.chop(3);
    return text.trimmed();
}

int addDeliveryAddress(int actId, const DeliveryAddress& address) {
    const auto& s = session();
    Transaction add{db()};
    const int id = GetMaxId("GLBADDRESS", "GLBADDRESSID");
    db().execute(R"(INSERT INTO GLBADDRESS (COMPANYID, CARDTYPE, CARDID, GLBADDRESSID, GLBADDRESSNO, GLBADDRESSTYPE,
                        GLBADDRESSNAME, ADDRESS1, ADDRESS2, ADDRESS3, GSM, POSTALCODE, CITY, TOWN, COUNTRY, STATE,
                        REGION, INSERTUSERID, INSERTDATE)
                    VALUES (:CI, :TYPE, :CARDID, :ID, :NO, :ADDRESSTYPE, 'Teslimat Adresi', :A1, :A2, :A3, :GSM, :PC,
                        :CITY, :TOWN, :COUNTRY, :STATE, :REGION, :USERID, GETDATE()))",
                 s.CompanyId, AccountCard, actId, id, "TA" + QString::number(id), DeliveryAddressType, address.address1,
                 address.address2, address.address3, address.gsm, address.postalCode, address.city, address.town,
                 address.country, address.state, address.region, s.UserId);
    add.commit();
    return id;
}

void setOrderAddress(int receiptId, int addressId) {
    // Where the order goes is noted on it while it waits, and changes neither its lines nor what it moved.
    markDocument("ORDERS", receiptId,
                 {{"ADDRESSID", addressId}, {"EDITUSERID", session().UserId}, {"EDITDATE", ServerNow()}});
}

} // namespace kavrel::restaurant
