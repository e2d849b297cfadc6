#pragma once

#include "platform/sql/connection.h"
#include "pos/sending/changed_products.h"

#include <QDateTime>
#include <QString>

namespace kavrel::pos {

/// The exchange with the POS server database of ENPOS registers: they load products, prices, customers and
/// cashiers from its tables and write their sales into it. Every operation after `Baglan` works on the server of
/// the register connected last.
class EnposExchange {
public:
    /// Opens the POS server database of the register; false when it cannot be reached.
    bool Baglan(const QString& registerNo);
    /// Creates or updates the register's row in the server's register list.
    void YazarKasaTanimKontrol(const QString& registerNo);
    /// How far the register got with its newest message; "3" when it has none.
    QString GetMesajDosyasiDurumu(const QString& registerNo);
    QString GetYazarKasaDurum(const QString& registerNo) { return GetMesajDosyasiDurumu(registerNo); }
    /// Tells the register what to load.
    void MesajDosyasiOlustur(const QString& registerNo, int code);
    /// Fills the product, barcode and price tables; false when a wholesale run finds no wholesale price type.
    bool SendUrunList(const QString& kind, const QString& registerNo, const QDateTime& from, const QDateTime& to);
    void SendCariList();
    void SendEFaturaCari();
    void SendKasiyer(const QString& registerNo);

    /// 1 when the register of that fiscal serial number signalled within the last minute, else 0.
    int registerState(const QString& serialNo);
    /// The Z reports of a fiscal serial number on a day: `Z_No` and `Info`.
    sql::Result zReports(const QString& serialNo, const QDate& day);

    /// The connection opened by the last `Baglan`, for work that must be kept or undone as a whole.
    sql::Connection& serverConnection() { return server(); }

    /// The stocks of the last changed-products run.
    std::vector<ChangedProduct> changedProducts;

private:
    sql::Connection& server();
    void refill(const QString& table, const QStringList& columns, const std::vector<Values>& rows);

    sql::Connection connection;
};

/// The one exchange of the program.
EnposExchange& enposExchange();

} // namespace kavrel::pos
