// What the shelves hold, moving it from shelf to shelf, and the document lines that no shelf movement follows yet.
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/messages/dialogs.h"
#include "core/numbers/dates.h"
#include "core/screens/dispatcher.h"
#include "core/screens/navigation.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int ShelfListCode = 361;

/// The criteria of the search, and the condition each adds; `:V` is the typed value.
struct Criterion {
    const char* caption;
    const char* condition;
    bool number;
};

const Criterion criteria[] = {
    {"Lot Ref", "ISNULL(H.STOCKLOTSID, 0) = :V", true},
    {"Lot No", "H.LOTNO LIKE :V", false},
    {"Stok Ref", "H.STOCKID = :V", true},
    {"Stok No", "H.STOCKNO LIKE :V", false},
    {"Stok Adı", "H.STOCKNAME LIKE :V", false},
    {"Raf Ref", "H.STOREHOUSEID = :V", true},
    {"Raf No", "R.STOREHOUSENO LIKE :V", false},
    {"Depo No", "H.DEPOTNO LIKE :V", false},
};

// One row per stock, lot and grade on a shelf of a warehouse, with what it holds there.
constexpr auto shelfStock = R"(
    SELECT R.STOREHOUSENO, ISNULL(H.GRADEID, 0) GRADEID, H.GRADENAME, H.STOCKID, ISNULL(H.STOCKLOTSID, 0) STOCKLOTSID,
           H.DEPOTID, H.DEPOTNO, H.STOREHOUSEID, H.STOCKNO, H.STOCKNAME, H.LOTNO,
           SUM(ISNULL(H.QENTRY, 0)) - SUM(ISNULL(H.QEXIT, 0)) BAKIYE
    FROM VE_STOREHOUSETRANS H JOIN VE_STOREHOUSE R ON R.COMPANYID = H.COMPANYID AND R.STOREHOUSEID = H.STOREHOUSEID
    WHERE H.COMPANYID = :CI AND %1
    GROUP BY R.STOREHOUSENO, ISNULL(H.GRADEID, 0), H.GRADENAME, H.STOCKID, ISNULL(H.STOCKLOTSID, 0), H.DEPOTID,
             H.DEPOTNO, H.STOREHOUSEID, H.STOCKNO, H.STOCKNAME, H.LOTNO
    HAVING SUM(ISNULL(H.QENTRY, 0)) - SUM(ISNULL(H.QEXIT, 0)) > 0
    ORDER BY H.STOCKNO, H.LOTNO, R.STOREHOUSENO)";

std::vector<FieldDef> shelfListFields() {
    return {{"COMPANYID", ftInteger},
            {"ITEMNO", ftInteger},
            {"STOREHOUSEID", ftInteger, 0, "Raf No"},
            {"TRANSDATE", ftDateTime},
            {"STOCKID", ftInteger, 0, "Stok Ref."},
            {"GRADEID", ftInteger},
            {"BATCHNO", ftWideString, 30},
            {"STOCKLOTSID", ftInteger, 0, "Lot Ref."},
            {"ROOT", ftSmallint},
            {"ROOTID", ftInteger},
            {"DEPOTID", ftInteger},
            {"QENTRY", ftFloat},
            {"STOCKNO", ftWideString, 50, "Stok No"},
            {"STOCKNAME", ftWideString, 150, "Stok Adı"},
            {"LOTNO", ftWideString, 30, "Lot No"},
            {"BAKIYE", ftFloat, 0, "Bakiye"},
            {"DEPOTNO", ftWideString, 50, "Depo No"}};
}

/// "Raf Durum": finds what the shelves hold and moves it to another shelf, a row or all listed rows at once.
class TfrmRafStokListesi final : public TfrmupDBForm {
public:
    TupMemoryData& tempRafTrans = add<TupMemoryData>("tempRafTrans").with(shelfListFields());
    /// The search and the shelf that "Uygula" gives every row.
    TupMemoryData& tmpKriter =
        add<TupMemoryData>("tmpKriter")
            .with({{"KRITER", ftWideString, 20}, {"DEGER", ftWideString, 150}, {"STOREHOUSEID", ftInteger}});
    QString eskiRafID; ///< the focused row's shelf before the user changes it

    /// Gives the list row its exit from the old shelf and its entry on the new one.
    void RafDegistir(const QString& eskiRaf, const QString& yeniRaf, int itemno) {
        const Override loading(OnLoadTmp, true);
        setColumnreadOnly(false);
        TupQuery movements("SELECT * FROM STOREHOUSETRANS WHERE 0 = 1");
        movements.Open();
        for (const bool exit : {true, false}) {
            movements.Append();
            KarsilikliAlanYaz(tempRafTrans, movements); // stock, lot, grade and warehouse
            DNTableBeforePostEvent(movements);
            movements["COMPANYID"] = session().CompanyId;
            movements["ITEMNO"] = itemno;
            const QDate today = ServerDate();
            for (const char* date : {"TRANSDATE", "INSERTDATE", "EDITDATE"})
                if (movements.has(date))
                    movements[date] = QDateTime(today, {});
            movements["ROOT"] = ShelfListCode;
            movements["QENTRY"] = exit ? 0 : tempRafTrans["BAKIYE"].AsFloat();
            movements["QEXIT"] = exit ? tempRafTrans["BAKIYE"].AsFloat() : 0;
            movements["STOREHOUSEID"] = (exit ? eskiRaf : yeniRaf).toInt();
            TableMaxValue(movements, "STOREHOUSETRANS", "ROOTID;ROOT");
            movements.Post();
        }
        setColumnreadOnly(true);
    }

    /// The list row's shelf must be one of its warehouse.
    void RafKontrol() { checkShelf(tempRafTrans["STOREHOUSEID"].AsInteger()); }

    void setColumnreadOnly(bool status) {
        for (Field* field : tempRafTrans.Fields())
            if (field->FieldName() != "STOREHOUSEID")
                field->ReadOnly = status;
    }

private:
    void define() override {
        Caption = "Raf Durum";
        WindowSize = {1200, 640};
        tempRafTrans.Open();
        tmpKriter.Open();
        tmpKriter.Append();
        tmpKriter["KRITER"] = IniReadString(ClassName(), "cbKriter", criteria[0].caption);
        tmpKriter["STOREHOUSEID"] =
            db().scalar("SELECT TOP 1 STOREHOUSEID FROM STOREHOUSE WHERE COMPANYID = :CI ORDER BY STOREHOUSENO",
                        session().CompanyId);
        tmpKriter["KRITER"].OnChange +=
            [this] { IniWriteString(ClassName(), "cbKriter", tmpKriter["KRITER"].AsString()); };
        ChoiceItems kinds;
        for (const Criterion& criterion : criteria)
            kinds.push_back({criterion.caption, criterion.caption});
        layout({
            Toolbar{Inline{Choice{"KRITER", "Kriter", kinds}.named("cbKriter").width(14),
                           Edit{"DEGER"}.named("edbarkod").width(30)}
                        .on(tmpKriter),
                    Button{"btnGetir", "Getir", [this] { btnGetirClick(); }}.icon("search").primary(),
                    Inline{Choice{"STOREHOUSEID", "Tümü için Seç"}.named("cbRaflar").width(24)}.on(tmpKriter),
                    Button{"btnApply", "Uygula", [this] { btnApplyClick(); }}.icon("check"), Stretch{},
                    Button{"btnIptal", "Kapat", [this] { btnIptalClick(); }}.icon("close")},
            Grid{tempRafTrans,
                 {Column{"STOCKID"}.width(9), Column{"STOCKNO"}.width(16), Column{"STOCKNAME"}.width(30),
                  Column{"STOCKLOTSID"}.width(9), Column{"LOTNO"}.width(14),
                  Column{"STOREHOUSEID"}.choice().editable().width(16), Column{"DEPOTNO"}.width(14),
                  Column{"BAKIYE", "Bakiye", Footer::Sum}.format("#,##0.00")}}
                .readOnly()
                .named("dbgRafGirisleri")
                .weight(1),
        });
        setColumnreadOnly(true);
        get<CustomEdit>("edbarkod").OnKeyDown += [this](Control&, KeyEvent& key) {
            if (key.Key == Qt::Key_Return)
                btnGetirClick();
        };
        tempRafTrans.AfterScroll += [this](DataSet&) { dbgRafGirisleriFocusedRecordChanged(); };
        tempRafTrans["STOREHOUSEID"].OnChange += [this](Field&) { tmpDetailRafTransSTOREHOUSEIDChange(); };
    }

    /// The shelf that the focused row shows is where its stock is.
    void dbgRafGirisleriFocusedRecordChanged() {
        if (!OnLoadTmp)
            eskiRafID = tempRafTrans["STOREHOUSEID"].AsString();
    }

    void btnIptalClick() { Close(); }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true); // the list's shelves are changed in place
    }

    void btnGetirClick() {
        tmpKriter.CheckBrowseMode();
        tmpKriter.Edit();
        const QString typed = tmpKriter["DEGER"].AsString().trimmed();
        if (typed.isEmpty())
            return;
        const QString chosen = tmpKriter["KRITER"].AsString();
        const Criterion* criterion = &criteria[0];
        for (const Criterion& each : criteria)
            if (chosen == each.caption)
                criterion = &each;
        Value value = '%' + typed + '%';
        if (criterion->number) {
            bool number = false;
            value = typed.toInt(&number);
            if (!number)
                MessageAbort(QString(criterion->caption) + " bir sayı olmalı!", mtWarning);
        }
        TupQuery found(QString(shelfStock).arg(criterion->condition));
        found.open(session().CompanyId, value);
        if (found.IsEmpty())
            MessageAbort("Bu kritere ait stok Raflarda bulunamadı!");
        {
            const Override loading(OnLoadTmp, true);
            setColumnreadOnly(false);
            tempRafTrans.EmptyTable();
            for (DataSet& row : found) {
                tempRafTrans.Append();
                KarsilikliAlanYaz(row, tempRafTrans);
                tempRafTrans.Post();
            }
            setColumnreadOnly(true);
            tempRafTrans.First();
        }
        eskiRafID = tempRafTrans["STOREHOUSEID"].AsString();
        tmpKriter["DEGER"] = QString();
    }

    void tmpDetailRafTransSTOREHOUSEIDChange() {
        if (OnLoadTmp)
            return;
        if (!MsgSor("Seçili satırın Rafı değiştirilecek!\rEminmisiniz!")) {
            const Override loading(OnLoadTmp, true);
            tempRafTrans.Cancel();
            return;
        }
        const Override loading(OnLoadTmp, true);
        tempRafTrans.Post();
        const QString yeniRaf = tempRafTrans["STOREHOUSEID"].AsString();
        try {
            transact(ClassName(), [&] {
                RafKontrol();
                RafDegistir(eskiRafID, yeniRaf, 1);
            });
        } catch (...) {
            // Nothing was written: the row shows where the stock still is.
            tempRafTrans.Edit();
            tempRafTrans["STOREHOUSEID"] = eskiRafID.toInt();
            tempRafTrans.Post();
            throw;
        }
        eskiRafID = yeniRaf;
    }

    void btnApplyClick() {
        tmpKriter.CheckBrowseMode();
        tmpKriter.Edit();
        if (tempRafTrans.IsEmpty() || !MsgSor("Tüm Raflar kalıcı olarak değiştirilecek!\rEminmisiniz!"))
            return;
        const int shelf = tmpKriter["STOREHOUSEID"].AsInteger();
        transact(ClassName(), [&] {
            int itemno = 0;
            tempRafTrans.forEach([&] {
                checkShelf(shelf);
                RafDegistir(tempRafTrans["STOREHOUSEID"].AsString(), QString::number(shelf), ++itemno);
                const Override loading(OnLoadTmp, true);
                tempRafTrans.Edit();
                tempRafTrans["STOREHOUSEID"] = shelf;
                tempRafTrans.Post();
            });
        });
        eskiRafID = tempRafTrans["STOREHOUSEID"].AsString();
    }

    void checkShelf(int shelf) {
        if (db().scalar("SELECT COUNT(*) FROM STOREHOUSE WHERE COMPANYID = :CI AND DEPOTID = :D AND STOREHOUSEID = :S",
                        session().CompanyId, tempRafTrans["DEPOTID"].value(), shelf)
                .toInt() > 0)
            return;
        MessageAbort(tempRafTrans["STOCKLOTSID"].AsString() +
                     " Nolu Lot için Seçtiğiniz rafın tanımlı deposu fişte seçili depodan farklı!\rLütfen uygun Raf "
                     "seçin!");
    }
};

// The movements since the start date of stocks kept on shelves, in warehouses that have them, whose net quantity
// differs from what their shelf movements have put on or taken off the shelves of that warehouse: the exit and the
// entry of a transfer line share its number.
constexpr auto unshelved = R"(
    SELECT * FROM (
        SELECT T.ROOTRECEIPTNO, T.ROOT, T.ROOTID, T.ROOTRECEIPTITEMNO, T.STOCKID, T.STOCKNO, T.STOCKNAME,
               ABS(ROUND(ISNULL(T.QENTRY, 0) - ISNULL(T.QEXIT, 0), 4) -
                   ROUND(ISNULL((SELECT SUM(ISNULL(H.QENTRY, 0)) - SUM(ISNULL(H.QEXIT, 0)) FROM STOREHOUSETRANS H
                                 WHERE H.COMPANYID = T.COMPANYID AND H.ROOT = T.ROOT AND H.ROOTID = T.ROOTID
                                   AND H.STOCKID = T.STOCKID AND ISNULL(H.STOCKLOTSID, 0) = ISNULL(T.STOCKLOTSID, 0)
                                   AND ISNULL(H.ROOTRECEIPTITEMNO, 0) = ISNULL(T.ROOTRECEIPTITEMNO, 0)
                                   AND H.DEPOTID = T.DEPOTID), 0), 4))
                   QUANTITY,
               ISNULL(T.STOCKLOTSID, 0) STOCKLOTSID, T.LOTNO, T.OPPLOTNO, ISNULL(T.GRADEID, 0) GRADEID, T.GRADENAME,
               T.DEPOTID, T.TRANSDATE
        FROM VE_STOCKTRANS T
        JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND S.STOCKID = T.STOCKID AND S.FOLLOWSTOREHOUSE = 1
        JOIN DEPOT D ON D.COMPANYID = T.COMPANYID AND D.DEPOTID = T.DEPOTID AND D.STOREHOUSEDEPOT = 1
        WHERE T.COMPANYID = :CI AND T.CPERIODID = :PI AND T.TRANSDATE >= :START
          AND ISNULL(T.STOREHOUSEID, 0) = 0) L
    WHERE L.QUANTITY <> 0
    ORDER BY L.TRANSDATE, L.ROOT, L.ROOTRECEIPTNO, L.ROOTRECEIPTITEMNO)";

/// "Raf'a Yerleştirilmemiş İşlemler": the document lines whose goods are not yet put on or taken off the shelves.
class TfrmRaflanmamis final : public TfrmupDBForm {
    TupQuery& qryRaflanmamis = ownQuery("qryRaflanmamis", unshelved);

    void define() override {
        Caption = "Raf'a Yerleştirilmemiş İşlemler";
        WindowSize = {1200, 640};
        const QString parameter = GetSysParam("RAFBASTARIHI").trimmed();
        const QDateTime start = parameter.isEmpty() ? ServerNow() : QDateTime(ParseDateText(parameter), {});
        qryRaflanmamis.open(session().CompanyId, session().CPeriodId, start);
        layout({
            Grid{qryRaflanmamis,
                 {Column{"ROOTRECEIPTNO", "Fiş No"}.width(12), Column{"ROOT", "Kaynak"}.width(16),
                  Column{"ROOTID", "Fiş Ref"}.width(8), Column{"ROOTRECEIPTITEMNO", "Sıra No"}.width(7),
                  Column{"STOCKID", "Stok Ref"}.width(8), Column{"STOCKNO", "Stok No"}.width(14),
                  Column{"STOCKNAME", "Stok Adı"}.width(26), Column{"QUANTITY", "Miktar"}.format("#,##0.00"),
                  Column{"STOCKLOTSID", "Lot Ref"}.width(8), Column{"LOTNO", "Lot No"}.width(12),
                  Column{"OPPLOTNO", "Karşı Lot No"}.width(10), Column{"GRADEID", "Nitelik Ref"}.width(8),
                  Column{"GRADENAME", "Nitelik"}.width(12), Column{"DEPOTID", "Depo"}.choice().width(14)}}
                .readOnly()
                .fitColumns()
                .named("dbgRaflanmamis")
                .weight(1),
            Buttons{Button{"btnApply", "Kaynak", [this] { btnApplyClick(); }}.icon("preview"),
                    Button{"BtnVazgec", "Kapat", [this] { Close(); }}.icon("close")},
        });
    }

    void btnApplyClick() {
        if (!qryRaflanmamis.IsEmpty())
            showSourceOfRow(qryRaflanmamis);
    }
};

const RegisterForm<TfrmRafStokListesi> shelfList{"TfrmRafStokListesi"};
const RegisterForm<TfrmRaflanmamis> unshelvedList{"TfrmRaflanmamis"};

} // namespace
} // namespace kavrel
