#pragma once

#include <QString>

#include <vector>

/// The delivery addresses of a customer: address rows of its account card.
namespace kavrel::restaurant {

inline constexpr int AccountCard = 1;
inline constexpr int DeliveryAddressType = 3004;

struct DeliveryAddress {
    int id = 0;
    QString address1, address2, address3, postalCode, city, town, country, state, region, gsm;
    QString number, name; ///< of the address among the card's
};

/// The account's addresses, by type and number.
std::vector<DeliveryAddress> addressesOf(int actId);

/// How the list shows an address: its street lines, a "/" and its town, leaving out what is empty.
QString listText(const DeliveryAddress& address);

/// The address as the order shows it: street, town and " - " with the mobile number when it has one.
QString orderAddressText(const DeliveryAddress& address);

/// Stores a new delivery address of the account and answers its id.
int addDeliveryAddress(int actId, const DeliveryAddress& address);

/// The order being edited goes to the address.
void setOrderAddress(int receiptId, int addressId);

} // namespace kavrel::restaurant
