#include "pos/sending/send_options.h"

namespace kavrel::pos {

QString interMessageLine(const SendOptions& options, const std::function<bool(const QString&)>& holdsData,
                         const std::function<bool(const QString&)>& isMissing) {
    QString flags(35, u'0');
    const auto set = [&](int position, bool on) {
        if (on)
            flags[position - 1] = u'1';
    };
    switch (options.products) {
    case SendOptions::AllProducts:
        set(2, holdsData("URUN"));
        set(31, holdsData("OZELKOD"));
        set(29, holdsData("GRUP"));
        set(19, holdsData("REYON"));
        break;
    case SendOptions::ChangedProducts:
        set(16, holdsData("TEKURUN"));
        set(31, holdsData("OZELKOD"));
        set(29, holdsData("GRUP"));
        break;
    case SendOptions::WholesalePrices:
        set(22, holdsData("TOPTAN"));
        break;
    case SendOptions::InstalmentPrices:
        if (!isMissing("URUNTKST") && !holdsData("URUNTKST"))
            return {};
        return "1190000000000";
    default:
        break;
    }
    set(3, options.customers);
    set(4, options.cashiers);
    set(5, options.currencies);
    set(6, options.promotions);
    set(28, options.promotions);
    set(35, options.promotions);
    set(7, options.instalments);
    set(8, options.points);
    set(17, options.points);
    set(9, options.mixedBoxes);
    set(20, options.messages && (holdsData("DIPNOTM") || holdsData("DIPNOTH")));
    set(1, options.programFile == SendOptions::Program);
    if (options.programFile == SendOptions::Program2)
        return "106200000000000";
    if (flags == QString(35, u'0'))
        return {};
    return "114" + flags;
}

int enposMessageCode(const SendOptions& options) {
    if (options.cashiers)
        return 9;
    if (options.eInvoiceCustomers)
        return 274;
    if (options.customers)
        return 8;
    switch (options.products) {
    case SendOptions::AllProducts:
    case SendOptions::WholesalePrices:
        return 7;
    case SendOptions::ChangedProducts:
        return 123;
    default:
        return 0;
    }
}

} // namespace kavrel::pos
