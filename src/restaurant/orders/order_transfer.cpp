// Table transfers, order merges and cancellations.
#include "restaurant/orders/order_transfer.h"

#include "core/session/clock.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "documents/saving/document_withdraw.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "restaurant/orders/order_saving.h"

#include <algorithm>
#include <optional>

namespace kavrel::restaurant {
namespace {

const QString failed = " Hata Oluştu. Tekrar deneyiniz.\r\rHata : ";

RestaurantOrder loaded(int receiptId) {
    RestaurantOrder order;
    if (!loadOrder(order, receiptId))
        throw Error("Sipariş bulunamadı: " + QString::number(receiptId));
    return order;
}

QString tableNo(int actId) {
    return db()
        .scalar("SELECT ACTNO FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID", session().CompanyId, actId)
        .toString();
}

int payingHeaders(int receiptId) {
    return db()
        .scalar(R"(SELECT COUNT(*) FROM RESTTAHSIL WHERE COMPANYID = :CI AND CPERIODID = :CPI
            AND TRANSTYPE = 103 AND RECEIPTID = :ID)",
                session().CompanyId, session().CPeriodId, receiptId)
        .toInt();
}

bool hasPayments(int receiptId) {
    return payingHeaders(receiptId) > 0 ||
           db().scalar(R"(SELECT COUNT(*) FROM RESTTAHSILPARA WHERE COMPANYID = :CI AND CPERIODID = :CPI
                   AND TRANSTYPE = 103 AND RECEIPTID = :ID)",
                       session().CompanyId, session().CPeriodId, receiptId)
                   .toInt() > 0;
}

/// Hands an order's part payments to the one that takes its place; their rows are numbered on after the target's.
void movePayments(int from, int to) {
    if (!hasPayments(from))
        return;
    if (payingHeaders(from) > 0 && payingHeaders(to) > 0)
        throw Error("İki siparişte de tahsilat var; önce birinin tahsilatını iptal ediniz.");
    const auto& s = session();
    auto& connection = db();
    for (const char* table : {"RESTTAHSILPARA", "RESTTAHSILURUN"}) {
        const int offset = connection
                               .scalar(QString("SELECT ISNULL(MAX(ITEMNO), 0) FROM %1 WHERE COMPANYID = :CI AND "
                                               "CPERIODID = :CPI AND TRANSTYPE = 103 AND RECEIPTID = :ID")
                                           .arg(table),
                                       s.CompanyId, s.CPeriodId, to)
                               .toInt();
        connection.execute(QString("UPDATE %1 SET RECEIPTID = :TO, ITEMNO = ITEMNO + :OFFSET WHERE COMPANYID = :CI AND "
                                   "CPERIODID = :CPI AND TRANSTYPE = 103 AND RECEIPTID = :FROM")
                               .arg(table),
                           to, offset, s.CompanyId, s.CPeriodId, from);
    }
    connection.execute(R"(UPDATE RESTTAHSIL SET RECEIPTID = :TO WHERE COMPANYID = :CI AND CPERIODID = :CPI
            AND TRANSTYPE = 103 AND RECEIPTID = :FROM)",
                       to, s.CompanyId, s.CPeriodId, from);
}

void deleteOrder(int receiptId) { withdrawDocument({.kind = OrderKind, .id = receiptId}); }

/// An option whose main line left becomes a main line of its own.
void keepOptionsLinked(RestaurantOrder& order) {
    for (OrderLine& line : order.lines())
        if (line.isOption() && std::none_of(order.lines().begin(), order.lines().end(), [&](const OrderLine& main) {
                return !main.isOption() && main.siraNo == line.dsgnId;
            }))
            line.dsgnId = 0;
}

void checkMoves(const RestaurantOrder& source, const std::vector<LineMove>& moves) {
    if (moves.empty())
        throw Error("Aktarılacak Ürün Seçmediniz");
    for (const LineMove& move : moves) {
        const auto line = std::find_if(source.lines().begin(), source.lines().end(),
                                       [&](const OrderLine& l) { return l.itemNo == move.itemNo; });
        if (line == source.lines().end())
            throw Error("Aktarılacak ürün siparişte yok.");
        if (move.quantity <= 0 || move.quantity > line->quantity + 1e-9)
            throw Error("Aktarılan miktar satırın miktarından fazla olamaz: " + line->description);
    }
}

/// Runs the work; a refusal of ours passes as it is, a failure of the database comes with the text to show.
template <class Work>
auto guarded(const QString& prefix, Work work) {
    try {
        return work();
    } catch (const sql::SqlError& error) {
        throw Error(prefix + error.message());
    }
}

std::optional<int> firstOpenOrder(int actId) {
    const std::vector<int> open = openOrders(actId);
    if (open.empty())
        return std::nullopt;
    return open.front();
}

} // namespace

int transferLines(int sourceReceiptId, int targetActId, const std::vector<LineMove>& moves, bool addToOpenOrder) {
    if (targetActId == 0)
        throw Error("Aktarılacak Masayı seçmediniz!");
    return guarded(failed, [&] {
        sql::Transaction transfer{db()};
        RestaurantOrder source = loaded(sourceReceiptId);
        checkMoves(source, moves);
        const std::optional<int> existing = addToOpenOrder ? firstOpenOrder(targetActId) : std::nullopt;
        if (existing == sourceReceiptId)
            throw Error("Sipariş kendi üzerine aktarılamaz.");

        RestaurantOrder target;
        if (existing) {
            target = loaded(*existing); // its header stays as it is
        } else {
            target.header = source.header;
            target.header.siparisId = 0;
            target.header.actId = targetActId;
        }
        target.header.description = tableNo(source.header.actId) + " Aktarılmış";
        target.header.reserve = false;

        for (const LineMove& move : moves) {
            auto line = std::find_if(source.lines().begin(), source.lines().end(),
                                     [&](const OrderLine& l) { return l.itemNo == move.itemNo; });
            OrderLine moved = *line;
            moved.itemNo = 0;
            RestaurantOrder::setQuantity(moved, move.quantity);
            target.appendLine(moved);
            RestaurantOrder::setQuantity(*line, line->quantity - move.quantity);
            if (std::abs(line->quantity) < 1e-9)
                source.lines().erase(line);
        }
        keepOptionsLinked(source);
        const int targetId = writeOrder(target);
        const auto& s = session();
        const QString note = db().scalar("SELECT DESCRIPTION FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                                         s.CompanyId, source.header.actId)
                                 .toString();
        db().execute("UPDATE ACT SET DESCRIPTION = :NOTE WHERE COMPANYID = :CI AND ACTID = :ID", note, s.CompanyId,
                     targetActId);
        if (source.lines().empty()) {
            movePayments(sourceReceiptId, targetId);
            deleteOrder(sourceReceiptId);
            if (source.header.actId != targetActId)
                db().execute("UPDATE ACT SET DESCRIPTION = '' WHERE COMPANYID = :CI AND ACTID = :ID", s.CompanyId,
                             source.header.actId);
        } else {
            writeOrder(source);
        }
        transfer.commit();
        return targetId;
    });
}

int mergeOrders(int actId) {
    return guarded(failed, [&] {
        sql::Transaction merge{db()};
        const std::vector<int> open = openOrders(actId);
        if (open.empty())
            throw Error("Masada açık sipariş yok.");
        RestaurantOrder target = loaded(open.front());
        for (size_t n = 1; n < open.size(); ++n) {
            const RestaurantOrder other = loaded(open[n]);
            const int groupBase = target.lastGroup();
            for (OrderLine line : other.lines()) {
                line.itemNo = 0;
                line.siraNo += groupBase;
                if (line.isOption())
                    line.dsgnId += groupBase;
                target.lines().push_back(line);
                target.post(target.lines().back());
                target.setLastGroup(std::max(target.lastGroup(), line.siraNo));
            }
            movePayments(open[n], open.front());
            deleteOrder(open[n]);
        }
        writeOrder(target);
        merge.commit();
        return open.front();
    });
}

void cancelPayments(int receiptId) {
    sql::Transaction cancel{db()};
    for (const char* table : {"RESTTAHSIL", "RESTTAHSILPARA", "RESTTAHSILURUN"})
        db().execute(QString("DELETE FROM %1 WHERE COMPANYID = :CI AND RECEIPTID = :ID").arg(table),
                     session().CompanyId, receiptId);
    cancel.commit();
}

bool cancelNeedsPassword() {
    return !db().scalar("SELECT ISNULL(PASS, '') FROM AUTUSERS WHERE USERID = :ID", session().UserId)
                .toString()
                .isEmpty();
}

void checkCancelPassword(const QString& typed) {
    if (cancelNeedsPassword() && !checkUserPassword(session().UserId, typed))
        throw Error("Hatalı Şifre");
}

bool cancelOrder(int receiptId, const QString& reason) {
    if (reason.trimmed().isEmpty())
        return false;
    return guarded("Hata Oluştu. Tekrar deneyiniz.\rHata : ", [&] {
        sql::Transaction cancel{db()};
        // An open order's cancel is its status and its reason: an open order has moved nothing to take back.
        const int changed = markDocument("ORDERS", receiptId,
                                         {{"STATUS", CancelledOrder},
                                          {"DESCRIPTION2", reason},
                                          {"EDITUSERID", session().UserId},
                                          {"EDITDATE", ServerNow()}},
                                         {{"STATUS", OpenOrder}});
        if (changed != 1)
            throw Error("Sipariş açık değil; iptal edilemez.");
        cancel.commit();
        return true;
    });
}

} // namespace kavrel::restaurant
