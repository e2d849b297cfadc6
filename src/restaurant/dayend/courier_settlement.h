#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

/// The day end of a courier: the delivered package orders that they took out, settled against the cash and the card
/// totals that they bring back.
namespace kavrel::restaurant {

struct CourierPackage {
    int receiptId = 0, actId = 0, depotId = 0;
    QString actName;
    double total = 0;
    bool ticked = true; ///< paid by the money brought back; an unticked one goes on the customer's account
    QDateTime inserted, due;
};

/// The card total that the courier hands over for one bank, and how much of it the invoices took so far.
struct CardHandover {
    int bankId = 0;
    QString bankName;
    double total = 0, used = 0;
};

struct CourierDay {
    int courierId = 0;
    QString courierName;
    double cash = 0, cashUsed = 0;
    std::vector<CardHandover> cards;
    std::vector<CourierPackage> packages;

    double sold() const;     ///< TOPLAM SİPARİŞ: the ticked packages
    double received() const; ///< TOPLAM ALINAN: the cash and the cards
    double difference() const { return received() - sold(); }
};

/// The couriers that may settle: active sales staff of the courier type, of this period's users or of none.
std::vector<std::pair<int, QString>> settlingCouriers();

/// The company's card banks, with nothing handed over yet.
std::vector<CardHandover> cardBanks();

/// The courier's delivered open package orders, ticked as their approval says.
std::vector<CourierPackage> deliveredPackages(int courierId);

/// Books the difference of what came back and what was sold, and makes an invoice of every listed package with its
/// share of the money, cash first, in list order: one transaction. A surplus is put into the cash box of the
/// default document type; a shortfall is charged to the courier's worker account as an advance and taken out of that
/// cash box, which received only what the courier brought. Raises with the text to show, leaving nothing written.
/// Answers the invoices' ids.
std::vector<int> settleCourier(CourierDay& day);

} // namespace kavrel::restaurant
