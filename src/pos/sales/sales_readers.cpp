// The record readers of the sales files of INTER, TOSHIBA, IBM and NCR-TERA registers.
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "platform/os/error.h"
#include "pos/sales/sales_files.h"

#include <cmath>

namespace kavrel::pos {
namespace {

/// A number as the registers write it; "-" anywhere makes it negative. Raises for what is no number.
double number(QString text, bool emptyIsZero = true) {
    text = text.trimmed();
    const bool negative = text.contains(u'-');
    text.remove(u'-').replace(u',', u'.');
    if (text.isEmpty()) {
        if (emptyIsZero)
            return 0;
        throw Error("Sayı bekleniyordu, boş bulundu.");
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw Error("'" + text + "' geçerli bir sayı değil.");
    return negative ? -value : value;
}

int integer(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error("'" + text.trimmed() + "' geçerli bir tam sayı değil.");
    return value;
}

/// Positions counted from 1, as the file layouts give them.
QString at(const QString& line, int from, int to) { return line.mid(from - 1, to - from + 1); }

template <class Each>
void eachLineButTheLast(const QStringList& lines, Each each) {
    for (qsizetype index = 0; index + 1 < lines.size(); ++index)
        if (!lines[index].trimmed().isEmpty())
            each(lines[index]);
}

StagedReceipt& current(StagedDay& day) { return day.receipts.back(); }

// INTER

double interAmount(const QString& field) { return number(field.mid(2, 10)); }

QDateTime interTime(const QString& a, const QString& b) {
    const QString text = (QString(a).replace(u'/', u'.') + b.left(8)).trimmed();
    for (const char* format : {"dd.MM.yyyyHH:mm:ss", "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyyHH:mm", "dd.MM.yyyy HH:mm"})
        if (const QDateTime moment = QDateTime::fromString(text, format); moment.isValid())
            return moment;
    throw Error("'" + text + "' geçerli bir tarih değil.");
}

void applyToLinesOf(StagedDay& day, int receiptId, const std::function<void(StagedLine&)>& change) {
    for (StagedLine& line : day.lines)
        if (line.receiptId == receiptId)
            change(line);
}

} // namespace

StagedDay readInterSales(const QStringList& lines, const SalesContext& context) {
    StagedDay day;
    struct Discount {
        QString barcode;
        double price, discount;
    };
    std::vector<Discount> discounts;
    double discountAtTotal = 0;
    int lineCounter = 0;
    const auto line = [&]() -> StagedLine* { return day.lines.empty() ? nullptr : &day.lines.back(); };
    eachLineButTheLast(lines, [&](const QString& record) {
        const QStringList fields = record.split(u',');
        const QString tag = fields.value(3), a = fields.value(4), b = fields.value(5);
        if (QStringList{"FIS", "GPS", "FAT", "IPTAL", "IRS"}.contains(tag)) {
            discounts.clear();
            day.receipts.push_back({.id = context.nextReceiptId(),
                                    .type = tag,
                                    .registerNo = context.registerNo,
                                    .day = QDateTime(context.day, QTime(0, 0)),
                                    .receiptNo = b.left(6),
                                    .cashier = a.mid(8, 4)});
            return;
        }
        if (tag == "ZRP") {
            context.stampZReport(a + b);
            if (!day.receipts.empty())
                current(day).zReport = interTime(a, b);
            return;
        }
        if (day.receipts.empty())
            return;
        StagedReceipt& receipt = current(day);
        if (tag == "SAT" || tag == "GAL" || tag == "IPT") {
            StagedLine sale{.receiptId = receipt.id,
                            .itemNo = ++lineCounter,
                            .department = b.left(2).trimmed(),
                            .quantity = number(a.left(6), false),
                            .amount = interAmount(b)};
            if (tag == "IPT") {
                receipt.cancelled += sale.amount;
                sale.amount = -sale.amount;
            }
            sale.price = sale.quantity != 0 ? sale.amount / sale.quantity : 0;
            day.lines.push_back(sale);
        } else if (tag == "BKD") {
            if (StagedLine* last = line()) {
                last->barcode = a.trimmed() + b.trimmed();
                if (last->amount < 0)
                    for (const Discount& memo : discounts)
                        if (memo.barcode == last->barcode && SameFloat(memo.price - memo.discount, -last->price)) {
                            last->amount -= memo.discount;
                            receipt.total = receipt.netTotal;
                            receipt.cancelled += memo.discount;
                            last->price = last->quantity != 0 ? last->amount / last->quantity : 0;
                        }
            }
        } else if (tag == "TOP") {
            receipt.netTotal = interAmount(b);
            receipt.total = receipt.netTotal + receipt.discount;
            discountAtTotal = receipt.discount;
            if (receipt.discount > 0) {
                const double rate = MyRound(receipt.discount / receipt.total * 100, "-1");
                applyToLinesOf(day, receipt.id, [&](StagedLine& l) { l.discount = rate; });
            }
        } else if (tag == "NAK") {
            receipt.cash += interAmount(b);
            receipt.paymentKind = "Nakit";
        } else if (tag == "TAK") {
            receipt.paymentKind = "Taksit";
            receipt.instalments = static_cast<int>(interAmount(b.left(2)));
            receipt.instalmentAmount = number(b.mid(2, 20).mid(2, 10));
        } else if (tag == "KRD") {
            receipt.card += interAmount(b);
            receipt.paymentKind = "Kredi Kartı";
            day.cards.push_back({.receiptId = receipt.id,
                                 .itemNo = context.nextCardItem(),
                                 .key = static_cast<int>(interAmount(a)),
                                 .amount = interAmount(b),
                                 .instalments = static_cast<int>(interAmount(b.left(2)))});
        } else if (tag == "CKD") {
            receipt.customer = (a + b.left(8)).trimmed();
        } else if (tag == "YMK" || tag == "SDX") {
            if (tag == "YMK")
                receipt.type = "IRS";
            receipt.ticket = interAmount(b);
            receipt.paymentKind = "Ticket";
        } else if (tag == "KGR") {
            receipt.cashIn = interAmount(b);
        } else if (tag == "KCK") {
            receipt.cashOut = interAmount(b);
        } else if (tag == "LIN" || tag == "LOT") {
            const QTime time = QTime::fromString(b.trimmed(), b.trimmed().size() > 5 ? "HH:mm:ss" : "HH:mm");
            if (!time.isValid())
                throw Error("'" + b.trimmed() + "' geçerli bir saat değil.");
            const QString cashier = a.trimmed();
            const bool known =
                std::any_of(day.cashierEvents.begin(), day.cashierEvents.end(),
                            [&](const CashierEvent& e) { return e.time == time && e.cashier == cashier; });
            if (!known)
                day.cashierEvents.push_back({time, cashier, tag == "LIN" ? "Giriş" : "Çıkış"});
        } else if (tag == "REF") {
            receipt.documentNo = a.trimmed() + "-" + b.left(8).trimmed();
        } else if (tag == "SON") {
            if (receipt.customer.trimmed().isEmpty())
                receipt.customer = (a + b.left(8)).trimmed();
            receipt.paymentType = b.endsWith(u'A') ? 5000 : 5001;
        } else if (tag == "IND") {
            const double amount = interAmount(b);
            if (StagedLine* last = line())
                discounts.push_back({last->barcode, last->price, amount});
            if (a.left(3) == "URN") {
                const QString barcode = context.barcodeOfStock(integer(a.mid(9, 6)));
                const bool perAmount = a.endsWith("--");
                applyToLinesOf(day, receipt.id, [&](StagedLine& l) {
                    if (l.barcode == barcode)
                        l.discount = perAmount ? (l.amount != 0 ? discountAtTotal / l.amount : 0) : discountAtTotal;
                });
            }
            receipt.discount += amount;
        } else if (tag == "KDV") {
            receipt.vat += interAmount(b);
        } else if (tag == "TAR") {
            receipt.receiptTime = QDateTime(QDate(integer(a.mid(6, 4)), integer(a.mid(3, 2)), integer(a.left(2))),
                                            QTime(integer(b.left(2)), integer(b.mid(3, 2))));
        }
    });
    return day;
}

StagedDay readToshibaSales(const QStringList& lines, const SalesContext& context) {
    StagedDay day;
    QString header;
    bool taken = false;
    QDate compared = context.day;
    int lineCounter = 0;
    int lastKey = 0, lastInstalments = 1;
    eachLineButTheLast(lines, [&](const QString& record) {
        if (record.contains("SIGNATURE="))
            return;
        const QString kind = record.left(2);
        if (kind == "01")
            header = record;
        if (header.isEmpty() || at(header, 4, 9).trimmed() != context.registerNo || at(header, 86, 91).trimmed() == "0")
            return;
        if (kind == "01") {
            taken = at(header, 63, 63).trimmed() == "0" && compared == context.day;
            if (!taken)
                return;
            const QString date = at(header, 10, 23).trimmed(), time = at(header, 36, 47).trimmed();
            const QDate receiptDate(integer(date.mid(6, 4)), integer(date.mid(3, 2)), integer(date.left(2)));
            compared = receiptDate;
            StagedReceipt receipt{
                .id = context.nextReceiptId(),
                .type = "FIS",
                .registerNo = context.registerNo,
                .day = QDateTime(receiptDate, QTime(0, 0)),
                .receiptNo = at(header, 24, 35).trimmed(),
                .receiptTime = QDateTime(
                    receiptDate, QTime(integer(time.left(2)), integer(time.mid(2, 2)), integer(time.mid(4, 2)))),
                .customer = at(header, 212, 235).trimmed(),
                .documentNo = at(header, 64, 73).trimmed(),
                .cashier = at(header, 54, 61).trimmed(),
                .total = std::abs(number(at(header, 92, 106))),
                .discount = number(at(header, 122, 136)),
                .vat = number(at(header, 107, 121)),
                .paymentType = 5001,
            };
            // The books take what the customer owes: the gross total less the receipt's discount.
            receipt.netTotal = receipt.total - receipt.discount;
            day.receipts.push_back(receipt);
            return;
        }
        if (!taken)
            return;
        StagedReceipt& receipt = current(day);
        if (kind == "02") {
            StagedLine line{.receiptId = receipt.id,
                            .itemNo = ++lineCounter,
                            .department = at(header, 48, 53).trimmed(),
                            .vat = number(at(record, 43, 45)),
                            .quantity = number(at(record, 46, 60)),
                            .price = number(at(record, 62, 76)),
                            .amount = number(at(record, 77, 91))};
            QString barcode = at(record, 183, 206).trimmed();
            while (barcode.startsWith(u'0'))
                barcode.remove(0, 1);
            line.barcode = barcode;
            // The file gives the discount as an amount; the books take it as a percentage of the line.
            const double discount = number(at(record, 107, 121));
            line.discount = line.amount != 0 ? discount / line.amount * 100 : 0;
            if (at(record, 61, 61).trimmed() != "0" && !at(record, 61, 61).trimmed().isEmpty())
                line.quantity /= 1000;
            if (at(record, 34, 34) == "1") {
                receipt.cancelled += line.amount;
                line.amount = -line.amount;
                line.price = -line.price;
            }
            day.lines.push_back(line);
        } else if (kind == "03") {
            const bool change = at(record, 12, 12) == "1";
            if (!change) {
                lastKey = integer(at(record, 10, 11));
                const QString instalments = at(record, 69, 74).trimmed();
                lastInstalments = instalments.isEmpty() ? 1 : integer(instalments);
            }
            const double amount = std::abs(number(at(record, 14, 28)));
            const double payment = change ? -amount : amount;
            if (lastKey == 0) {
                receipt.cash += payment;
                receipt.paymentKind = "Nakit";
            } else {
                receipt.card += payment;
                receipt.paymentKind = "Kredi Kartı";
                if (lastKey == 18)
                    receipt.paymentType = 5000;
                day.cards.push_back({.receiptId = receipt.id,
                                     .itemNo = context.nextCardItem(),
                                     .key = lastKey,
                                     .amount = payment,
                                     .instalments = lastInstalments});
            }
        }
    });
    return day;
}

namespace {

double impliedCents(const QString& text) {
    const QString digits = text.trimmed();
    const bool negative = digits.contains(u'-');
    QString plain = QString(digits).remove(u'-');
    if (plain.size() < 2)
        plain = plain.rightJustified(2, u'0');
    const double value = number(plain.left(plain.size() - 2) + "." + plain.right(2));
    return negative ? -value : value;
}

} // namespace

StagedDay readNcrTeraSales(const QStringList& lines, const SalesContext& context) {
    static const QHash<QString, QString> kinds = {{"01", "FIS"}, {"02", "FAT"}, {"03", "IRS"}, {"05", "GPS"}};
    StagedDay day;
    QString header;
    bool taken = false;
    int lineCounter = 0;
    eachLineButTheLast(lines, [&](const QString& record) {
        const QString kind = record.left(1);
        if (kind == "H")
            header = record;
        if (header.isEmpty() || at(header, 7, 9).trimmed() != context.registerNo || at(header, 39, 42) == "0")
            return;
        if (kind == "H") {
            const QString type = kinds.value(at(header, 24, 25));
            taken = at(header, 56, 56) != "1" && !type.isEmpty();
            if (!taken)
                return;
            const QString date = at(header, 27, 32);
            const QDate receiptDate(2000 + integer(date.left(2)), integer(date.mid(2, 2)), integer(date.mid(4, 2)));
            const int zHour = integer(at(header, 26, 26));
            StagedReceipt receipt{.id = context.nextReceiptId(),
                                  .type = type,
                                  .registerNo = context.registerNo,
                                  .day = QDateTime(receiptDate, QTime(0, 0)),
                                  .receiptNo = at(header, 10, 15),
                                  .receiptTime = QDateTime(receiptDate, QTime(0, 0)),
                                  .cashier = at(header, 16, 23),
                                  .total = std::abs(impliedCents(at(header, 43, 55))),
                                  .paymentType = 5001,
                                  .zReport = QDateTime(QDate(1899, 12, 30), QTime(zHour, 0))};
            receipt.netTotal = receipt.total;
            day.receipts.push_back(receipt);
            return;
        }
        if (!taken)
            return;
        StagedReceipt& receipt = current(day);
        if (kind == "B") {
            receipt.discount = impliedCents(at(record, 15, 27));
            receipt.netTotal = receipt.total - receipt.discount;
            receipt.customer = at(record, 48, 63).trimmed();
            receipt.documentNo = at(record, 64, 73).trimmed();
        } else if (kind == "S") {
            QString barcode = at(record, 2, 21).trimmed();
            while (barcode.startsWith(u'0'))
                barcode.remove(0, 1);
            StagedLine line{.receiptId = receipt.id,
                            .itemNo = ++lineCounter,
                            .department = at(header, 2, 6),
                            .vat = impliedCents(at(record, 24, 27)),
                            .amount = impliedCents(at(record, 40, 52)),
                            .barcode = barcode};
            if (at(record, 56, 63) == "56") {
                receipt.cancelled += line.amount;
                line.amount = -line.amount;
            }
            day.lines.push_back(line);
        } else if (kind == "E" && !day.lines.empty()) {
            StagedLine& line = day.lines.back();
            const QString unit = at(record, 15, 15);
            line.unitFlag = integer(unit);
            line.quantity = integer(at(record, 16, 21));
            if (unit != "0")
                line.quantity /= 1000;
            line.price = impliedCents(at(record, 2, 14));
            if (line.amount < 0) // a cancelled line takes back what its sale gave out
                line.price = -std::abs(line.price);
        } else if (kind == "D" && !day.lines.empty()) {
            day.lines.back().discount = impliedCents(at(record, 2, 5));
        } else if (kind == "P") {
            const QString key = at(record, 2, 3);
            double payment = std::abs(impliedCents(at(record, 4, 16)));
            if (at(record, 60, 60) == "1")
                payment = -payment;
            if (key == "00") {
                receipt.cash += payment;
                receipt.paymentKind = "Nakit";
            } else {
                receipt.card += payment;
                receipt.paymentKind = "Kredi Kartı";
                day.cards.push_back({.receiptId = receipt.id,
                                     .itemNo = context.nextCardItem(),
                                     .key = integer(key),
                                     .amount = payment,
                                     .instalments = static_cast<int>(impliedCents(at(record, 17, 19)))});
            }
        }
    });
    return day;
}

} // namespace kavrel::pos
