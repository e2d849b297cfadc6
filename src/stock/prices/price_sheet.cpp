#include "stock/prices/price_sheet.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/status.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "stock/prices/price_list.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int discountCount = 6;
/// Begins the name of the field that holds what the database has for an edited one.
const QString storedPrefix = "STORED";

const QString purchaseLines = QString(R"(
    FROM INVOICEITEM I JOIN INVOICE H ON H.COMPANYID = I.COMPANYID AND H.CPERIODID = I.CPERIODID AND H.RECEIPTID = I.RECEIPTID
    WHERE I.COMPANYID = S.COMPANYID AND I.STOCKID = S.STOCKID AND H.TRANSTYPE = %1)")
                                  .arg(kind::PurchaseInvoice);

QString discountField(int place) { return QString("CONTDISC%1").arg(place); }

} // namespace

double priceWithMargin(double cost, double vatRate, double margin, int decimals) {
    const double price = MyRound(cost * (1 + vatRate / 100) * (1 + margin / 100), decimals > 0 ? decimals : 2);
    const double tenths = std::floor(withoutBinaryNoise(price * 10));
    const double rest = SimpleRoundTo(price * 10 - tenths);
    if (rest <= 0 || rest > 0.9)
        return price;
    return withoutBinaryNoise(price - rest / 10 + (rest <= 0.5 ? 0.05 : 0.1));
}

PriceSheet::PriceSheet(TupMemoryData& rows) : rows(rows) {
    for (const QString& name : splitNames("COMPANYID;STOCKID;ACTID;ADVROTATE"))
        rows.declare(name, ftInteger);
    for (const QString& name :
         splitNames("STOCKNO;STOCKNAME;STOCKTYPENAME;BARCODE;GROUPCODE;SPECCODE1;SPECCODE2;SPECCODE3;"
                    "SPECCODE4;SPECCODE5;ACTNO;ACTNAME"))
        rows.declare(name, ftWideString);
    for (const QString& name :
         splitNames("SONALISFIYATI;SONALISFIYATIKDV;SONALISFIYATIKDVORAN;ADVRATE;STOREDADVRATE;CONTPRICE"))
        rows.declare(name, ftFloat);
    for (int place = 1; place <= discountCount; ++place)
        rows.declare(discountField(place), ftFloat);
    rows.calculated("SONALISFIYATICALC", ftFloat);
    rows.calculated("CONTPRICECALC", ftFloat);

    rows.OnCalcFields += [&rows] {
        rows["SONALISFIYATICALC"] = rows["SONALISFIYATI"].AsFloat() + rows["SONALISFIYATIKDV"].AsFloat();
        double net = rows["CONTPRICE"].AsFloat();
        for (int place = 1; place <= discountCount; ++place)
            net -= net * std::max(rows[discountField(place)].AsFloat(), 0.0) / 100;
        rows["CONTPRICECALC"] = net;
    };
    rows["ADVRATE"].OnChange += [this] { marginChanged(); };
}

// Reading

void PriceSheet::declareType(int priceType) {
    types_ << priceType;
    if (rows.has(fieldOf(priceType)))
        return;
    rows.declare(storedPrefix + fieldOf(priceType), ftFloat);
    rows.declare(fieldOf(priceType), ftFloat).OnChange += [this](Field& price) { priceChanged(price); };
}

QString PriceSheet::sourceSql(const QString& condition, bool withLastPurchase) const {
    QString columns =
        R"(S.COMPANYID, S.STOCKID, S.STOCKNO, S.STOCKNAME, S.STOCKTYPENAME, S.GROUPCODE, S.SPECCODE1, S.SPECCODE2,
        S.SPECCODE3, S.SPECCODE4, S.SPECCODE5, S.ADVRATE, S.ADVRATE STOREDADVRATE, S.ADVROTATE,
        (SELECT TOP 1 BARCODE FROM STOCKBARCODES B WHERE B.COMPANYID = S.COMPANYID AND B.STOCKID = S.STOCKID ORDER BY ITEMNO) BARCODE)";
    QString tables = "VE_STOCK S";
    for (int type : types_) {
        columns += QString(", P%1.PRICE %2, P%1.PRICE %3%2").arg(QString::number(type), fieldOf(type), storedPrefix);
        tables += QString(" LEFT JOIN STOCKPRICE P%1 ON P%1.COMPANYID = S.COMPANYID AND P%1.STOCKID = S.STOCKID"
                          " AND P%1.GRADEID = 0 AND P%1.STOCKPRICETYPEID = %1")
                      .arg(type);
    }
    if (withLastPurchase) {
        columns += ", L.*";
        tables += R"( OUTER APPLY (
            SELECT TOP 1 H.ACTID, I.NETPRICE SONALISFIYATI, I.VAT SONALISFIYATIKDVORAN,
                   I.VATTOTAL / ISNULL(NULLIF(I.QUANTITY, 0), 1) SONALISFIYATIKDV)" +
                  purchaseLines + " AND H.CPERIODID = " + session().PeriodIdText() +
                  " ORDER BY H.TRANSDATE DESC, H.RECEIPTID DESC, I.ITEMNO DESC) L";
    }
    return "SELECT " + columns + " FROM " + tables + " WHERE " + allOf({AliasCompanyCond("S"), condition}) +
           " ORDER BY S.STOCKNO";
}

void PriceSheet::load(const QList<int>& priceTypes, const SheetFilter& filter) {
    const Override filling(filling_, true);
    const Quiet quiet(rows);
    rows.Cancel();
    filter_ = filter;
    types_.clear();
    for (int type : priceTypes)
        declareType(type);

    QStringList conditions{filter.empty ? "0 = 1" : "", "S.STOCKNAME LIKE :NAME"};
    Values values{likePrefix(filter.namePrefix)};
    if (filter.from.isValid()) {
        conditions << "EXISTS (SELECT 1 " + purchaseLines + " AND H.TRANSDATE >= :D1 AND H.TRANSDATE < :D2)";
        values.insert(values.end(), {filter.from, filter.to.addDays(1)});
    }
    TupQuery source;
    source.sql(sourceSql(allOf(conditions), filter.withLastPurchase)).openWith(values);
    rows.LoadFromDataSet(source);
    rows.forEach([this] {
        if (rows["ACTID"].AsInteger() == 0)
            return;
        rows.Edit();
        SetCariSozlesme();
        rows.Post();
    });
}

void PriceSheet::addType(int priceType) {
    const Override filling(filling_, true);
    declareType(priceType);
    rows.forEach([&] {
        rows.Edit();
        rows[fieldOf(priceType)] = rows[storedPrefix + fieldOf(priceType)] =
            GetStokPrice(rows["STOCKID"].AsInteger(), 0, priceType);
        rows.Post();
    });
}

void PriceSheet::fillRow() {
    if (filling_)
        return;
    const Override filling(filling_, true);
    rows.copyRecordFrom(TupQuery(sourceSql("S.STOCKID = :ID", true), rows["STOCKID"].AsInteger()),
                        {"STOCKID", "STOCKNO", "STOCKNAME"});
    SetCariSozlesme();
}

/// The supplier of the last purchase, and what was agreed with it. An empty start of a contract is open; a sheet
/// without a start date takes only such contracts.
void PriceSheet::SetCariSozlesme() {
    const TupQuery contract(R"(
        SELECT TOP 1 A.ACTNO, A.ACTNAME, CASE WHEN C.PRICE > 0 THEN C.PRICE ELSE ISNULL(P.PRICE, 0) END CONTPRICE,
               C.DISCOUNT1 CONTDISC1, C.DISCOUNT2 CONTDISC2, C.DISCOUNT3 CONTDISC3, C.DISCOUNT4 CONTDISC4,
               C.DISCOUNT5 CONTDISC5, C.DISCOUNT6 CONTDISC6
        FROM ACT A
        LEFT JOIN ACTSTOCKCONT C ON C.COMPANYID = A.COMPANYID AND C.ACTID = A.ACTID AND C.STOCKID = :STOCKID
         AND (C.CONTSTARTDATE IS NULL OR C.CONTSTARTDATE <= :D1) AND (C.CONTFINISHDATE IS NULL OR C.CONTFINISHDATE >= :D2)
        LEFT JOIN STOCKPRICE P ON P.COMPANYID = C.COMPANYID AND P.STOCKID = C.STOCKID AND P.GRADEID = 0
         AND P.STOCKPRICETYPEID = C.STOCKPRICETYPEID
        WHERE A.ACTID = :ACTID AND A.COMPANYID = :CI ORDER BY C.CONTSTARTDATE DESC)",
                            rows["STOCKID"].value(), filter_.from, filter_.to, rows["ACTID"].AsInteger(),
                            session().CompanyId);
    rows.copyRecordFrom(contract);
}

// Margin and price

void PriceSheet::marginChanged() {
    if (filling_ || rows["SONALISFIYATICALC"].AsFloat() == 0 || types_.isEmpty())
        return;
    const Override filling(filling_, true);
    rows[fieldOf(types_.first())] = priceWithMargin(
        rows[marginOnContract ? "CONTPRICECALC" : "SONALISFIYATI"].AsFloat(), rows["SONALISFIYATIKDVORAN"].AsFloat(),
        rows["ADVRATE"].AsFloat(), rows["ADVROTATE"].AsInteger());
}

void PriceSheet::priceChanged(const Field& price) {
    const double cost = rows["SONALISFIYATICALC"].AsFloat();
    if (filling_ || cost == 0)
        return;
    const Override filling(filling_, true);
    rows["ADVRATE"] = cost < 0 ? 0 : (price.AsFloat() - cost) * 100 / cost;
}

// Writing

QStringList PriceSheet::editedFields() const {
    QStringList names{"ADVRATE"};
    for (int type : types_)
        names << fieldOf(type);
    return names;
}

bool PriceSheet::rowDiffers() const {
    return rows["STOCKID"].AsInteger() > 0 && std::ranges::any_of(editedFields(), [this](const QString& name) {
               return rows[name].AsFloat() != rows[storedPrefix + name].AsFloat();
           });
}

void PriceSheet::save() {
    const KeepPosition keep(rows);
    std::vector<Bookmark> changed;
    rows.forEach([&] {
        if (rowDiffers())
            changed.push_back(rows.GetBookmark());
    });

    const QString caption = "Fiyatlar güncelleniyor...";
    const auto closing = qScopeGuard(ProgressClose);
    ProgressShow({.caption = caption, .max = int(changed.size()), .data = &rows});
    int written = 0;
    inTransaction([&] {
        for (; written < std::ssize(changed) && !ProgressStopRequested(); ++written) {
            ProgressStep(caption, written, &rows);
            rows.GotoBookmark(changed[written]);
            SatirFiyatlariniYaz();
        }
    });

    for (Bookmark row : std::span(changed).first(written)) {
        rows.GotoBookmark(row);
        rows.Edit();
        for (const QString& name : editedFields())
            rows[storedPrefix + name] = rows[name];
        rows.Post();
    }
}

void PriceSheet::SatirFiyatlariniYaz() {
    const int stock = rows["STOCKID"].AsInteger();
    for (int type : types_) {
        TupQuery price(
            "SELECT * FROM STOCKPRICE WHERE STOCKID = :ID AND GRADEID = 0 AND STOCKPRICETYPEID = :TYPE AND " +
                CompanyCond(),
            stock, type);
        const double typed = rows[fieldOf(type)].AsFloat();
        // A price that the user has left alone may have been changed by somebody else meanwhile.
        if (!price.IsEmpty() && typed == rows[storedPrefix + fieldOf(type)].AsFloat())
            continue;
        price.Edit();
        if (price.State() == dsInsert) {
            price["STOCKID"] = stock;
            price["STOCKPRICETYPEID"] = type;
            price["CURRCODE"] = db().scalar(
                "SELECT CURRCODE FROM STOCKPRICETYPE WHERE STOCKPRICETYPEID = :TYPE AND " + CompanyCond(), type);
        }
        price["PRICE"] = typed;
        DNTableBeforePostEvent(price);
        price.Post();
        InsertStockPriceLog(stock, type, 0, price["CURRCODE"].AsString(), typed);
    }
    db().execute("UPDATE STOCK SET ADVRATE = :RATE, EDITDATE = GETDATE() WHERE STOCKID = :ID AND " + CompanyCond(),
                 rows["ADVRATE"].AsFloat(), stock);
}

} // namespace kavrel
