#pragma once

#include "pos/files/product_rows.h"

#include <QDateTime>
#include <QString>
#include <vector>

/// The data files of INTER registers, written into a register's folders.
namespace kavrel::pos {

/// A record of URUN.DAT, TEKURUN.DAT and TOPTAN.DAT: 63 characters.
QString interProductRecord(const ProductRow& row);
/// A line of URUNTKST.DAT.
QString instalmentPriceLine(int stockId, const QString& stockName, double price, const QDateTime& end, int number);

/// An account as CARI.DAT keeps it.
struct CustomerRow {
    int status = 0;
    int actId = 0;
    QString actNo, actName, address1, address2, address3, taxOffice, taxNo;
    double discount = 0;
};
/// A record of CARI.DAT: 141 characters.
QString customerRecord(const CustomerRow& row);
/// A record of PROVIZYO.DAT: the credit left, the risk limit and the credit limit.
QString provisionRecord(const QString& actNo, double creditLimit, double balance, double riskLimit);
/// A record of KASIYER.DAT: 32 characters; the password as the register expects it.
QString cashierRecord(bool salesperson, const QString& code, const QString& name, const QString& password,
                      const QString& profile);
/// A record of DOVIZKUR.DAT.
QString currencyRecord(const QString& currency, double rate, QDate day);
/// A record of TAKSIT.DAT.
QString instalmentKeyRecord(double downPaymentRate, int instalments, const QString& description);
/// A line of URUNPUAN.DAT: the stock's points five times, and the period of product points.
QString productPointLine(int stockId, double point, const QString& from, const QString& to);
/// A record of KARMA.DAT: 45 characters.
QString mixedBoxRecord(const QString& barcode, double quantity, int component, double price);

/// A campaign row as PROMO.DAT takes it: the campaign with one of its stocks.
struct Campaign {
    int type = 0;
    int plu = 0;
    int promotionPlu = 0;
    int quantity = 0;
    int quantityLimit = 0;
    int storehouseId = 0;
    int cashDiscount = 0;
    int cardDiscount = 0;
    double total = 0;
    int discount = 0;
    QString mh, nh;
    double limit = 0;
    QString actCondition;
    QDateTime start, stop;
    QString specCode4, promotionSpecCode4;
    double specialPrice = 0;
    int promotionNo = 0;
    QString description;
    QString groupCode;
};
/// A record of PROMO.DAT; empty for a type that the registers do not know.
QString promotionRecord(const Campaign& campaign);

/// The products that a send of changed products wrote or looked at, for the window that shows them.
struct ChangedProduct {
    int branchId = 0;
    QString branchNo;
    ProductRow product;
};

/// What a send writes into the folders of INTER registers, and the changed products of its last product send.
class InterFiles {
public:
    /// Writes the product files of a kind; false when the send is to end (a branch without wholesale price type).
    bool SendUrunList(const QString& kind, const QString& registerNo, const QDateTime& from, const QDateTime& to);
    void SendTaksitliFiyatDat(const QString& registerNo);
    /// PROGRAM or PROGRAM2 in the program folder, with its copy.
    void SendProgramDat(const QString& registerNo, const QString& stem);
    /// DIPNOTH or DIPNOTM in the general folder.
    void SendMusBilgiDat(const QString& registerNo, const QString& stem, const QString& text);
    void SendCariList(const QString& registerNo);
    void SendKasiyer(const QString& registerNo);
    void SendDoviz(const QString& registerNo);
    void SendTaksitDat(const QString& registerNo);
    void SendPuan(const QString& registerNo);
    void SendRamazanPaketi(const QString& registerNo);
    void SendPromosyon(const QString& registerNo);
    void MesajDosyasiOlustur(const QString& registerNo, const QString& line);
    QString GetYazarKasaDurum(const QString& registerNo);

    std::vector<ChangedProduct> changedProducts;
};

InterFiles& interFiles();

} // namespace kavrel::pos
