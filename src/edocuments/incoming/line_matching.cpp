// What the lines of an incoming e-document are entered as, and what the suite remembers of it per seller.
#include "edocuments/incoming/line_matching.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/session/session.h"
#include "edocuments/routines/codes.h"
#include "edocuments/routines/texts.h"

#include <QDateTime>

namespace kavrel {
namespace {

const QStringList kinds{"STOCK", "EXPREV", "FIXTURE"};

/// The remembered identifier columns, with the line field that each comes from.
const std::vector<std::pair<QString, QString>> identifiers{{"SELLERPRODNO", "saticiUrunKodu"},
                                                           {"CUSTPRODNO", "aliciUrunKodu"},
                                                           {"PRODUCERPRODNO", "ureticiUrunKodu"},
                                                           {"PRODUCTNAME", "urunAdi"}};

int firstStock(const QString& table, const QString& column, const QString& text) {
    const QString value = text.trimmed();
    if (value.isEmpty())
        return -1;
    return SqlSelectInt("SELECT TOP 1 STOCKID FROM " + table + " WHERE " + CompanyCond() + " AND " + column + " = :V",
                        {value});
}

QString idColumn(const QString& kind) { return lineKind(kind) + "ID"; }

TupQuery sellersMatchings(int sellerAccount) {
    return TupQuery("SELECT * FROM EINVMATCINGTRANS WHERE " + CompanyCond() + " AND ACTID = :ACTID", sellerAccount);
}

} // namespace

QString lineKind(const QString& actionCode) {
    const QString code = actionCode.trimmed().toUpper();
    return kinds.contains(code) ? code : QString("STOCK");
}

int GetStockIdFromStockName(const QString& SN) { return firstStock("STOCK", "STOCKNAME", SN); }
int GetStockFromStok(const QString& SN) { return firstStock("STOCK", "STOCKNO", SN); }
int GetStockFromCariStok(const QString& SN) { return firstStock("VE_ACTSTOCKCONT", "STOCKCODEACT", SN); }
int GetStockIdFromBarcode(const QString& SN) { return firstStock("STOCKBARCODES", "BARCODE", SN); }

void DetayStokDonustur(DataSet& lines, int _Varsayilan) {
    static const std::vector<std::pair<QString, int (*)(const QString&)>> lookups{
        {"urunAdi", GetStockIdFromStockName},
        {"aliciUrunKodu", GetStockFromStok},
        {"saticiUrunKodu", GetStockFromCariStok},
        {"ureticiUrunKodu", GetStockIdFromBarcode}};
    if (_Varsayilan < 1 || _Varsayilan > 4)
        return;
    const auto& [field, lookup] = lookups[_Varsayilan - 1];
    lines.forEach([&] {
        const int stock = lookup(lines[field].AsString());
        if (stock < 0)
            return;
        lines.Edit();
        lines["STOCKID"] = stock;
        lines.Post();
    });
}

LineCard readLineCard(const QString& kind, int id) {
    const QString table = lineKind(kind);
    const TupQuery card("SELECT " + table + "NO NUMBER, " + table + "NAME NAME FROM " + table + " WHERE " +
                            CompanyCond() + " AND " + table + "ID = :ID",
                        id);
    if (card.IsEmpty())
        return {table};
    return {table, id, card["NUMBER"].AsString(), card["NAME"].AsString()};
}

int lineCardId(const DataSet& lines) { return lines[idColumn(lines["ACTIONCODE"].AsString())].AsInteger(); }

void SynchronizeMatchingTarnsfers(DataSet& lines, int sellerAccount,
                                  const std::function<void(const QString& kind, int id)>& choose) try {
    const TupQuery remembered = sellersMatchings(sellerAccount);
    if (remembered.IsEmpty())
        return;
    lines.forEach([&] {
        // The later identifiers are tried while the line's card of the kind it came with is still unchosen.
        const QString column = idColumn(lines["ACTIONCODE"].AsString());
        for (const auto& [rememberedColumn, field] : identifiers) {
            const QString text = lines[field].AsString();
            if (text.isEmpty() || (rememberedColumn != "SELLERPRODNO" && lines[column].AsInteger() >= 1))
                continue;
            const int row = remembered.findRow(rememberedColumn, {text});
            if (row < 0)
                continue;
            const QString kind = lineKind(remembered.valueAt(row, remembered["ACTIONCODE"]).toString());
            choose(kind, remembered.valueAt(row, remembered[idColumn(kind)]).toInt());
        }
    });
} catch (const Error&) {
}

bool AddMetchingRecord(const QString& FieldName, const QString& Value, const QString& ActionCode, int vStockId,
                       int sellerAccount) {
    if (vStockId <= 0 || !std::ranges::any_of(identifiers, [&](const auto& pair) { return pair.first == FieldName; }))
        return false;
    const QString kind = lineKind(ActionCode), column = idColumn(kind);
    QStringList others;
    for (const QString& other : kinds)
        if (other != kind)
            others << other + "ID = 0";
    const QString keyed = " WHERE " + CompanyCond() + " AND ACTID = :ACTID AND " + column + " = :CARDID";
    if (SqlSelectInt("SELECT COUNT(*) FROM EINVMATCINGTRANS" + keyed, {sellerAccount, vStockId}) > 0)
        return ExecuteTempSQL("UPDATE EINVMATCINGTRANS SET " + FieldName + " = :VALUE, ACTIONCODE = :KIND, " +
                                  others.join(", ") + keyed,
                              {Value, kind, sellerAccount, vStockId}) >= 0;
    return ExecuteTempSQL("INSERT INTO EINVMATCINGTRANS (COMPANYID, ACTID, " + FieldName + ", " + column + ", " +
                              QString(others.join(", ")).remove(" = 0") +
                              ", ACTIONCODE) VALUES (:CI, :ACTID, :VALUE, :CARDID, 0, 0, :KIND)",
                          {session().CompanyId, sellerAccount, Value, vStockId, kind}) >= 0;
}

void UpdateMatchingTarnsfers(DataSet& lines, int sellerAccount) try {
    const TupQuery remembered = sellersMatchings(sellerAccount);
    for (const DataRow line : lines.rows()) {
        const QString kind = lineKind(line["ACTIONCODE"].AsString());
        const int card = line[idColumn(kind)].AsInteger();
        for (const auto& [column, field] : identifiers) {
            const QString text = line[field].AsString();
            if (!text.isEmpty() && remembered.findRow(column, {text}) < 0)
                AddMetchingRecord(column, text, kind, card, sellerAccount);
        }
    }
} catch (const Error&) {
}

void ReplaceMatchingTransfers(const QString& OldActionCode, int OldStockID, int NewStockID, int ActId,
                              const QString& NewActionCode) {
    const QString oldColumn = idColumn(OldActionCode), newKind = lineKind(NewActionCode), newColumn = idColumn(newKind);
    const QString cleared = oldColumn != newColumn ? oldColumn + " = 0, " : QString();
    ExecuteTempSQL("UPDATE EINVMATCINGTRANS SET " + cleared + newColumn + " = :NEWID, ACTIONCODE = :KIND WHERE " +
                       CompanyCond() + " AND ACTID = :ACTID AND " + oldColumn + " = :OLDID",
                   {NewStockID, newKind, ActId, OldStockID});
}

int registeredSellerAccount(const QString& taxNo) {
    const QString number = taxNo.trimmed();
    if (number.isEmpty())
        return -1;
    return SqlSelectInt("SELECT TOP 1 ACTID FROM ACT WHERE " + CompanyCond() + " AND (TAXNO = :NO OR TCNO = :NO2)",
                        {number, number});
}

int createSellerAccount(const DataSet& seller, const QString& currency) {
    const QString number = KartNoDuzenle("ACTNO");
    const QString currencyCode = GetCurrCodeByUniCode(currency);
    const int id = GetMaxId("ACT", "ACTID");
    const QString taxNo = seller["vergiNo"].AsString();
    const QString building = QStringList{seller["binaAdi"].AsString(), " ", seller["binaNo"].AsString(),   "/",
                                         seller["kapiNo"].AsString(),  " ", seller["kasabaKoy"].AsString()}
                                 .join(QString());
    ExecuteTempSQL(
        "INSERT INTO ACT (COMPANYID, ACTID, ACTTYPE, ACTNAME, ACTNO, TAXNO, TCNO, TAXOFFICE, CURRCODE, PHONE1, FAX, "
        "EMAIL, WEB, ADDRESS1, ADDRESS2, POSTALCODE, CITY, TOWN, COUNTRY, EFATURA, STATUS, INSERTDATE) VALUES (:CI, "
        ":ID, 501, :NAME, :NO, :TAXNO, :TCNO, :OFFICE, :CURR, :PHONE, :FAX, :MAIL, :WEB, :A1, :A2, :POST, :CITY, "
        ":TOWN, 'Türkiye', 1, 2, :NOW)",
        {session().CompanyId, id, seller["unvan"].AsString().trimmed(), number, taxNo.size() <= 10 ? taxNo : QString(),
         taxNo.size() > 10 ? taxNo : QString(), TrimToMaxLength(seller["vergiDairesi"].AsString().trimmed(), 20),
         currencyCode, seller["tel"].AsString(), seller["fax"].AsString(), seller["eposta"].AsString(),
         seller["webSitesi"].AsString(), TrimToMaxLength(seller["caddeSokak"].AsString().trimmed(), 50),
         TrimToMaxLength(building.trimmed(), 50), seller["postaKodu"].AsString(), seller["sehir"].AsString(),
         TrimToMaxLength(seller["ilce"].AsString().trimmed(), 30), QDateTime::currentDateTime()});
    const int stored = SqlSelectInt("SELECT ACTID FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID", {id});
    return stored > 0 ? stored : 0;
}

void copyDecisionsBack(DataSet& lines, DataSet& staging) {
    for (const DataRow line : lines.rows()) {
        if (!staging.Locate("siraNo", line["siraNo"].value()))
            continue;
        staging.Edit();
        if (line["STOCKID"].AsInteger() > 0)
            staging["STOCKID"] = line["STOCKID"].value();
        for (const char* field : {"ACTIONCODE", "EXPREVID", "EXPREVNO", "EXPREVNAME", "FIXTUREID", "FIXTURENO",
                                  "FIXTURENAME", "SelectedIrsaliyeList"})
            staging[field] = line[field].value();
        staging.Post();
    }
}

} // namespace kavrel
