#include "documents/pickers/quantity_picker.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "platform/sql/significant_digits.h"
#include "platform/ui/screen.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {

TfrmUpMiktarSecimClass::TfrmUpMiktarSecimClass() {
    WindowSize = {1340, 540};
    tmpSecilen.with({{"SQUANTITY", ftFloat, 0, "Karşılanacak Miktar"},
                     {"SQUANTITY2", ftFloat, 0, "Karşılanacak Miktar 2"},
                     {"SQUANTITY3", ftFloat, 0, "Karşılanacak Miktar 3"},
                     {"MANUELCLOSE", ftBoolean, 0, "Manuel Kapat"},
                     {"TICKORDER", ftInteger}});
    tmpSecilen.calculated("QREM", ftFloat).DisplayLabel = "Kalan Miktar";
    // 0.3 less 0.1 leaves 0.2, not the double just below it, so that what is left may be taken whole.
    tmpSecilen.OnCalcFields += [this] {
        tmpSecilen["QREM"] = withoutBinaryNoise(tmpSecilen["QUANTITY"].AsFloat() - tmpSecilen["DQUANTITY"].AsFloat());
    };
    tmpSecilen["SEC"].OnChange += [this](Field& ticked) {
        if (!ticked.AsBoolean() || tmpSecilen["TICKORDER"].AsInteger() == 0)
            tmpSecilen["TICKORDER"] = ticked.AsBoolean() ? ++ticks_ : 0;
        if (!OnLoadTmp)
            takeRemainder();
    };
    int unit = 0;
    for (const char* name : {"SQUANTITY", "SQUANTITY2", "SQUANTITY3"})
        tmpSecilen[name].OnChange += [this, number = ++unit] { MiktarIslemleri(number); };
}

// Without a statement of its own it stands on invoices, whose lines have every column that it shows.
void TfrmUpMiktarSecimClass::define() {
    if (qrySecilen.SQL.isEmpty())
        linesOf("INVOICE", "0 = 1");
    list({{"RECEIPTNO", "Fiş No"},
          {"TRANSDATE", "Tarih"},
          Column{"ITEMNO", "Sıra No"}.hidden(),
          Column{"CARDNO", "Kart No"}.width(10),
          Column{"CARDNAME", "Kart Adı"}.width(18),
          Column{"GRADENAME", "Nitelik"}.hidden(),
          {"QUANTITY", "Miktar"},
          Column{"UNITID", "Birim"}.choice().hidden(),
          {"DQUANTITY", "Karşılanan Miktar"},
          {"QREM"},
          Column{"SQUANTITY", {}, Footer::Sum}.editable(),
          Column{"SQUANTITY2"}.editable().hidden(),
          Column{"SQUANTITY3"}.editable().hidden(),
          {"CURRPRICE", "Döviz Fiyatı"},
          Column{"CURRCODE", "Döviz"}.width(5),
          Column{"MANUELCLOSE"}.editable(),
          Column{"DEPOTID", "Stok Kart Depo"}.choice().hidden(),
          Column{"PROJECTNO", "Proje No"}.hidden(),
          Column{"ACCCOSTCENTERID", "Masraf Merkez Ref."}.hidden(),
          Column{"ACCCOSTCENTERNO", "Masraf Merkez No"}.hidden(),
          Column{"ACCCOSTCENTERNAME", "Masraf Merkez Adı"}.hidden()});
    dbgSecilenBand.MultiSelect = true;
    dbgSecilenBand.ColumnAutoWidth = true;
}

void TfrmUpMiktarSecimClass::linesOf(const QString& table, const QString& condition, const QString& furtherColumns) {
    const QString lines = checkedName(table) + "ITEM";
    const auto ofCard = [&](const QString& part) {
        const QString mixed = "CASE I.ACTIONCODE WHEN 'EXPREV' THEN I.EXPREV%1 WHEN 'FIXTURE' THEN I.FIXTURE%1 "
                              "ELSE I.STOCK%1 END CARD%1";
        return (tableHasColumn(lines, "FIXTUREID") ? mixed : "I.STOCK%1 CARD%1").arg(part);
    };
    const QString select = QString(R"(
        SELECT I.*, T.RECEIPTNO, T.DOCUMENTNO, T.TRANSDATE, T.ACTID, T.PAYMENTTYPE, T.CURRCODE BCURRCODE,
            T.DEPOTID BDEPOTID, T.DUEDATE BDUEDATE, %3, %4 %5
        FROM VE_%1 T
        JOIN VE_%2 I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID)")
                               .arg(table, lines, ofCard("NO"), ofCard("NAME"), furtherColumns);
    candidates({.sql = select + R"(
        WHERE T.COMPANYID = :QCID AND T.CPERIODID = :QCPID AND T.TRANSTYPE = :QTT AND T.ACTID = :QACTID
            AND T.TRANSDATE <= :QTD AND )" +
                       condition + " ORDER BY T.RECEIPTNO, I.ITEMNO",
                .byId = select + R"(
        WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.RECEIPTID = :RECEIPTID
            AND I.ITEMNO = :ITEMNO)"});
}

QString TfrmUpMiktarSecimClass::SecimSqlHazirla(int SelectRoot, const QString& SQLWhere) {
    ReceiptId = "ROOTID";
    ItemNo = "ROOTITEMNO";
    TupQuery kind("SELECT DESCRIPTION, MASTERTABLE FROM TRANSROOT WHERE ROOT = :ROOT", SelectRoot);
    Caption = kind["DESCRIPTION"].AsString();

    QStringList conditions{R"(NOT EXISTS (SELECT 1 FROM DOCUMENTTYPE D
        WHERE D.COMPANYID = T.COMPANYID AND D.DOCUMENTTYPEID = T.RECEIPTTYPE AND D.NOTINVOICE = 1))"};
    QString columns;
    if (!SQLWhere.contains("RECEIPTID")) {
        conditions << "I.STATUS = 2";
        // Lines that a price difference has been spread over come ticked.
        columns = R"(, CAST(CASE WHEN EXISTS (SELECT 1 FROM SPRICEDIFF SD
            WHERE SD.RECEIPTID = T.RECEIPTID AND SD.ITEMNO = I.ITEMNO) THEN 1 ELSE 0 END AS BIT) SEC)";
    }
    if (!SQLWhere.isEmpty())
        conditions << "(" + SQLWhere + ")";
    linesOf(kind["MASTERTABLE"].AsString(), conditions.join(" AND "), columns);
    return kind["MASTERTABLE"].AsString();
}

// Loading

void TfrmUpMiktarSecimClass::DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) {
    MasterTransDate = TRANSDATE;
    TfrmUpSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
    dbgSecilenBand.Editing = TRANSDATE.isValid();
}

void TfrmUpMiktarSecimClass::KayitHazirla() {
    const auto change = [this](const std::function<void()>& fill) {
        tmpSecilen.Edit();
        fill();
        tmpSecilen.Post();
    };
    const auto forEachLink = [&](DataSet& links, const std::function<void()>& fill) {
        links.forEach([&] {
            if (findOrFetchLine(links[ReceiptId], links[ItemNo]))
                change(fill);
        });
    };
    const auto addToDelivered = [this](double quantity) {
        tmpSecilen["DQUANTITY"] = tmpSecilen["DQUANTITY"].AsFloat() + quantity;
    };

    while (tmpSecilen.Locate("SEC;TICKORDER", {true, Null})) {
        change([this] {
            tmpSecilen["SEC"] = true;
            takeRemainder();
        });
    }
    if (!tmpTrans)
        return;
    DataSet& link = *tmpTrans;
    forEachLink(link, [&] {
        if (SipBol)
            return addToDelivered(link["QUANTITY"].AsFloat());
        for (const QString name : {"QUANTITY", "QUANTITY2", "QUANTITY3"})
            tmpSecilen["S" + name] = FieldValueOrDefault(link, name, Null);
        tmpSecilen["MANUELCLOSE"] = FieldValueOrDefault(link, "MANUELCLOSE", false);
        tmpSecilen["SEC"] = link["QUANTITY"].AsFloat() > 0;
    });

    // What the saved document has taken is open again for it. An offer does not use its requests up.
    qryTrans = link.Owner() ? link.Owner()->find<DataSet>("qry" + link.Name.mid(3)) : nullptr;
    if (qryTrans && link.Owner()->Tag != kind::PurchaseOffer)
        forEachLink(*qryTrans, [&] { addToDelivered(-(*qryTrans)["QUANTITY"].AsFloat()); });
}

/// Makes a line current, and first adds it when it is not open any more. False when it is gone.
bool TfrmUpMiktarSecimClass::findOrFetchLine(const Value& id, const Value& itemNo) {
    if (tmpSecilen.Locate("RECEIPTID;ITEMNO", {id, itemNo}))
        return true;
    if (qryGetKapaliItem.open(session().CompanyId, session().CPeriodId, id, itemNo).IsEmpty())
        return false;
    tmpSecilen.Append();
    KarsilikliAlanYazNotCalcKeyFields(qryGetKapaliItem, tmpSecilen);
    tmpSecilen.Post();
    return true;
}

// Ticking

void TfrmUpMiktarSecimClass::takeRemainder() {
    const Override following(OnLoadTmp, true);
    tmpSecilen["SQUANTITY"] = tmpSecilen["SEC"].AsBoolean() ? tmpSecilen["QREM"].AsFloat() : 0;
    BirimCevrimleri3(tmpSecilen, "SQUANTITY", 1);
}

void TfrmUpMiktarSecimClass::MiktarIslemleri(int unit) {
    if (OnLoadTmp)
        return;
    {
        const Override following(OnLoadTmp, true);
        BirimCevrimleri3(tmpSecilen, "SQUANTITY", unit);
        tmpSecilen["SEC"] = tmpSecilen["SQUANTITY"].AsFloat() > 0;
    }
    tmpSecilenSQUANTITYChange();
}

/// Lines of many documents are listed: the command ticks those of one document.
void TfrmUpMiktarSecimClass::MainPopupMenuOnPopup() {
    TfrmUpSecimClass::MainPopupMenuOnPopup();
    if (!tmpSecilen.IsEmpty())
        get<MenuItem>("miFisNoSec").Caption =
            "'" + tmpSecilen["RECEIPTNO"].AsString() + "' " +
            TranslateText("Fiş Nolu Tüm Kayıtları Seç", ClassName(), Tag, -1, "miFisNoSec2");
}

void TfrmUpMiktarSecimClass::FormClose(TCloseAction& action) {
    TfrmUpSecimClass::FormClose(action);
    tmpSecilen.setSort("TICKORDER");
    tmpSecilen.First();
}

} // namespace kavrel
