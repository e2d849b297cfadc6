#pragma once

#include <QString>
#include <optional>
#include <utility>

/// The arithmetic of a weighbridge ticket: weights in kg, prices per ton, VAT in percent.
namespace kavrel::weighbridge {

/// The document kind of a ticket, which is also that of its stock movements, order links and document types.
inline constexpr int TicketKind = 4101;
/// The movement type of the stock that a ticket moves by itself.
inline constexpr int TicketMovement = 3558;
inline constexpr int Open = 2, Closed = 3;

/// Both a vehicle that comes loaded and leaves empty and one that comes empty and leaves loaded give a positive net.
/// Nothing is weighed before the second weight; `current` stays when the second weight is negative.
double netWeight(double first, double second, double current);

struct Amounts {
    double price = 0; ///< per ton
    double net = 0;   ///< kg
    double shipping = 0;
    double vatRate = 0;
    double discount = 0;
};
/// Before VAT and discount.
double grossAmount(const Amounts& amounts);
/// With VAT, less the discount, to the kuruş.
double ticketTotal(const Amounts& amounts);

/// A stock's alternative unit between kg and m³ (`STOCKUNITS`).
struct UnitFactors {
    bool mainUnitIsKg = false;
    double divisor = 0, multiplier = 0;
};
/// The cubic metres that a net weight makes; nothing when the stock is not kept in kg.
std::optional<double> cubicMetres(double net, const UnitFactors& units);
/// The kg that the cubic metres make.
double calculatedKg(double cubicMetres, const UnitFactors& units);

/// The dispatch or invoice that a ticket becomes, and the kind of its order.
struct DocumentKinds {
    int IrsaliyeTipi = 0; ///< the document's kind
    int SiparisTipi = 0;  ///< its order's
    QString tblNameFis, tblNameFisItem;
};
DocumentKinds documentKinds(bool goodsEnter, bool Faturalastir);

/// The price per kg of the document's line: the order's, else the ticket's per ton, else the stock's per ton.
double linePrice(double orderPrice, double ticketPricePerTon, double stockPricePerTon);

/// A driver's name and surname: the first two words of the name.
std::pair<QString, QString> driverNames(const QString& driver);

/// Whether a dispatch number is kept for an e-dispatch: one that begins with three digits, or one that is already an
/// e-dispatch number of 16 characters.
bool keepsDispatchNumber(const QString& number);

} // namespace kavrel::weighbridge
