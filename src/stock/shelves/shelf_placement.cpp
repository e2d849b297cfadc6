// Putting what a document received on shelves, and taking what it issued off them.
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/selections/tick_list_form.h"
#include "forms/slips/slip_ports.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

/// What the take-off has given a row of the list so far.
struct TStockPair {
    int indexid = 0;
    QString stockid, stocklotsid;
    double quantity = 0;
};

class TStockPairs {
public:
    void Add(TStockPair pair) { pairs.push_back(std::move(pair)); }
    const TStockPair& Get(int index) const { return pairs[index]; }
    int Count() const { return static_cast<int>(pairs.size()); }
    void Delete(int index) { pairs.erase(pairs.begin() + index); }
    /// The last pair of that row, or -1.
    int FindByIndexId(int indexId) const {
        for (int index = Count() - 1; index >= 0; --index)
            if (pairs[index].indexid == indexId)
                return index;
        return -1;
    }
    /// What the other shelves already give of that stock and lot.
    double taken(const QString& stock, const QString& lot) const {
        double sum = 0;
        for (const TStockPair& pair : pairs)
            if (pair.stockid == stock && pair.stocklotsid == lot)
                sum += pair.quantity;
        return sum;
    }

private:
    std::vector<TStockPair> pairs;
};

// The received lines of a document that still wait for a shelf: of stocks kept on shelves, in warehouses that have
// them, without a shelf of their own, less what is on shelves already of that stock and lot in the document.
constexpr auto toPutAway = R"(
    SELECT * FROM (
        SELECT T.ROOTRECEIPTNO, T.ROOT, T.ROOTID, T.ROOTRECEIPTITEMNO, T.STOCKID, T.STOCKNO, T.STOCKNAME,
               T.QENTRY - ISNULL((SELECT SUM(H.QENTRY) FROM STOREHOUSETRANS H WHERE H.COMPANYID = T.COMPANYID
                                  AND H.ROOT = T.ROOT AND H.ROOTID = T.ROOTID AND H.STOCKID = T.STOCKID
                                  AND ISNULL(H.STOCKLOTSID, 0) = ISNULL(T.STOCKLOTSID, 0)), 0) QUANTITY,
               ISNULL(T.STOCKLOTSID, 0) STOCKLOTSID, T.LOTNO, T.OPPLOTNO, ISNULL(T.GRADEID, 0) GRADEID, T.GRADENAME,
               T.DEPOTID, 0 STOREHOUSEID, CAST(0 AS FLOAT) CIKILACAKMIKTAR, 0 INDEXID, T.QENTRY, T.QEXIT,
               (SELECT SUM(ISNULL(X.QENTRY, 0) - ISNULL(X.QEXIT, 0)) FROM STOCKTRANS X WHERE X.COMPANYID = T.COMPANYID
                AND X.CPERIODID = T.CPERIODID AND X.STOCKID = T.STOCKID
                AND ISNULL(X.STOCKLOTSID, 0) = ISNULL(T.STOCKLOTSID, 0) AND X.DEPOTID = T.DEPOTID
                AND X.ROOTID = T.ROOTID AND X.ROOTRECEIPTITEMNO = T.ROOTRECEIPTITEMNO) NETOFLINE
        FROM VE_STOCKTRANS T
        JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND S.STOCKID = T.STOCKID AND S.FOLLOWSTOREHOUSE = 1
        JOIN DEPOT D ON D.COMPANYID = T.COMPANYID AND D.DEPOTID = T.DEPOTID AND D.STOREHOUSEDEPOT = 1
        WHERE T.COMPANYID = :CI AND T.CPERIODID = :PI AND T.ROOT = :ROOT AND T.ROOTID = :ROOTID
          AND ISNULL(T.STOREHOUSEID, 0) = 0) L
    WHERE L.QUANTITY > 0 AND L.QENTRY > L.QEXIT AND L.NETOFLINE > 0
    ORDER BY L.ROOTRECEIPTITEMNO)";

// What the shelves hold of the stocks and lots that a document issues, in every warehouse.
constexpr auto onShelves = R"(
    SELECT CAST('' AS NVARCHAR(25)) ROOTRECEIPTNO, 0 ROOT, 0 ROOTID, 0 ROOTRECEIPTITEMNO, H.STOCKID, H.STOCKNO,
           H.STOCKNAME, SUM(ISNULL(H.QENTRY, 0)) - SUM(ISNULL(H.QEXIT, 0)) QUANTITY, ISNULL(H.STOCKLOTSID, 0) STOCKLOTSID,
           H.LOTNO, H.OPPLOTNO, ISNULL(H.GRADEID, 0) GRADEID, H.GRADENAME, H.DEPOTID, H.STOREHOUSEID,
           CAST(0 AS FLOAT) CIKILACAKMIKTAR, 0 INDEXID
    FROM VE_STOREHOUSETRANS H JOIN STOREHOUSE R ON R.COMPANYID = H.COMPANYID AND R.STOREHOUSEID = H.STOREHOUSEID
    WHERE H.COMPANYID = :CI
      AND H.STOCKID IN (SELECT STOCKID FROM STOCKTRANS WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = :ROOT
                        AND ROOTID = :ROOTID)
      AND ISNULL(H.STOCKLOTSID, 0) IN (SELECT ISNULL(STOCKLOTSID, 0) FROM STOCKTRANS WHERE COMPANYID = :CI
                                       AND CPERIODID = :PI AND ROOT = :ROOT AND ROOTID = :ROOTID)
    GROUP BY H.LOTNO, H.STOCKID, H.STOCKNO, H.STOCKNAME, H.STOREHOUSEID, R.STOREHOUSENO, ISNULL(H.STOCKLOTSID, 0),
             ISNULL(H.GRADEID, 0), H.GRADENAME, H.DEPOTID, H.OPPLOTNO
    HAVING SUM(ISNULL(H.QENTRY, 0)) - SUM(ISNULL(H.QEXIT, 0)) > 0
    ORDER BY H.STOCKNO, H.LOTNO, R.STOREHOUSENO)";

/// "Raf Yerleştir": gives each received line a shelf, or chooses the shelves that the issued quantity leaves.
class TfrmRafYerlestir final : public TfrmUpSecimClass {
public:
    bool rafcikis = false; ///< taking off the shelves
    TStockPairs listStok;
    /// The document's movements, while the take-off is allocated.
    TupQuery& qryRafTemp =
        add<TupQuery>("qryRafTemp")
            .sql(
                "SELECT * FROM STOCKTRANS WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = :ROOT AND ROOTID = :ROOTID "
                "ORDER BY ROOTRECEIPTITEMNO");
    /// The shelf that "Uygula" gives every row.
    TupMemoryData& tmpApply = add<TupMemoryData>("tmpApply").with({{"STOREHOUSEID", ftInteger}});

    void DosyaHazirla2(int root, int rootId) { load(toPutAway, root, rootId); }

    void DosyaHazirla3(int root, int rootId) {
        if (db().scalar("SELECT COUNT(*) FROM STOREHOUSETRANS WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = "
                        ":ID AND QEXIT > 0",
                        session().CompanyId, root, rootId)
                .toInt() > 0)
            MessageAbort("Raf Çıkış İşlemi zaten yapılmış!", mtWarning);
        qryRafTemp.open(session().CompanyId, session().CPeriodId, root, rootId);
        load(onShelves, root, rootId);
        rafcikis = true;
        dbgSecilenBand.findColumn("STOREHOUSEID")->Editing = false;
        dbgSecilenBand.findColumn("ROOTRECEIPTNO")->Visible = false;
        dbgSecilenBand.findColumn("SEC")->Visible = true;
        dbgSecilenBand.findColumn("CIKILACAKMIKTAR")->Visible = true;
    }

private:
    void define() override {
        Caption = "Raf Yerleştir";
        candidates({.sql = toPutAway, .byId = {}, .key = "INDEXID", .number = "ROOTRECEIPTNO"});
        list({{"ROOTRECEIPTNO", "Fiş No"},
              Column{"STOCKLOTSID", "Lot Ref."}.readOnly(),
              Column{"STOCKNO", "Stok No"}.readOnly(),
              Column{"STOCKNAME", "Stok Adı"}.readOnly().width(28),
              Column{"LOTNO", "Lot No"}.readOnly(),
              Column{"GRADENAME", "Nitelik Adı"}.readOnly(),
              Column{"DEPOTID", "Depo"}.choice().readOnly(),
              Column{"QUANTITY", "Miktar", Footer::Sum}.readOnly(),
              Column{"CIKILACAKMIKTAR", "Çıkış Miktar", Footer::Sum}.readOnly().hidden(),
              Column{"STOREHOUSEID", "Raf"}.choice().editable()});
        dbgSecilenBand.findColumn("SEC")->Visible = false;
        tmpApply.Open();
        tmpApply.Append();
        tmpApply["STOREHOUSEID"] = db().scalar("SELECT TOP 1 STOREHOUSEID FROM STOREHOUSE WHERE COMPANYID = :CI ORDER "
                                               "BY STOREHOUSENO",
                                               session().CompanyId);
        header(Inline{Choice{"STOREHOUSEID", "Tümü için Seç"}.named("cbRaflar").width(24),
                      Button{"btnApply", "Uygula", [this] { btnApplyClick(); }}, Stretch{}}
                   .on(tmpApply));
        PMIslemler.item("miMiktarBol", "Miktar İşlemi", [this] { miMiktarBolClick(); });
        get<Control>("BtnTamam").Caption = "Raflara Yerleştir";
        tmpSecilen["SEC"].OnChange += [this] { allocate(); };
        get<TupFlatButton>("BtnTamam").OnClick += [this](TupFlatButton&) { confirm(); };
    }

    void load(const char* sql, int root, int rootId) {
        qrySecilen.sql(sql);
        for (const auto& [name, value] : {std::pair<const char*, Value>{"CI", session().CompanyId},
                                          {"PI", session().CPeriodId},
                                          {"ROOT", root},
                                          {"ROOTID", rootId}})
            qrySecilen.ParamByName(name) = value;
        const Override loading(OnLoadTmp, true);
        qrySecilen.open();
        tmpSecilen.LoadFromDataSet(qrySecilen);
        int index = 0;
        tmpSecilen.forEach([&] {
            tmpSecilen.Edit();
            tmpSecilen["INDEXID"] = ++index;
            tmpSecilen["SEC"] = false;
            tmpSecilen.Post();
        });
        tmpSecilen.First();
    }

    void btnApplyClick() {
        tmpApply.CheckBrowseMode();
        const Value shelf = tmpApply["STOREHOUSEID"].value();
        tmpSecilen.forEach([&] {
            tmpSecilen.Edit();
            tmpSecilen["STOREHOUSEID"] = shelf;
            tmpSecilen.Post();
        });
    }

    /// Splits the row, so that its parts can go to different shelves.
    void miMiktarBolClick() {
        if (rafcikis || tmpSecilen.IsEmpty())
            return;
        const double quantity = tmpSecilen["QUANTITY"].AsFloat();
        const std::optional<QString> typed =
            ShowInputBox("Miktar Giriniz", "Miktar : ", QString::number(quantity / 2).replace('.', ','));
        bool number = false;
        const double part = typed ? QString(*typed).replace(',', '.').toDouble(&number) : 0;
        if (!number || part <= 0 || part >= quantity)
            return;
        const Values row = tmpSecilen.snapshot();
        tmpSecilen.Edit();
        tmpSecilen["QUANTITY"] = quantity - part;
        tmpSecilen.Post();
        tmpSecilen.Append();
        tmpSecilen.restore(row);
        tmpSecilen["QUANTITY"] = part;
        tmpSecilen["INDEXID"] = tmpSecilen.RecordCount() + 1;
        tmpSecilen.Post();
    }

    /// A ticked shelf gives what the issue still lacks of its stock and lot, as far as it holds it.
    void allocate() {
        if (!rafcikis || OnLoadTmp)
            return;
        const QString stock = tmpSecilen["STOCKID"].AsString(), lot = tmpSecilen["STOCKLOTSID"].AsString();
        const int line = qryRafTemp.findRow("STOCKID;STOCKLOTSID",
                                            {tmpSecilen["STOCKID"].value(), tmpSecilen["STOCKLOTSID"].AsInteger()});
        if (line < 0)
            return;
        const DataRow issued(qryRafTemp, line);
        const int index = tmpSecilen["INDEXID"].AsInteger();
        const Override quiet(OnLoadTmp, true);
        if (!tmpSecilen["SEC"].AsBoolean()) {
            if (const int pair = listStok.FindByIndexId(index); pair >= 0)
                listStok.Delete(pair);
            tmpSecilen["CIKILACAKMIKTAR"] = 0;
            return;
        }
        const double taken = listStok.taken(stock, lot), exit = issued["QEXIT"].AsFloat();
        if (exit <= taken) {
            tmpSecilen["SEC"] = false; // the issue is covered already
            return;
        }
        const double given = std::min(tmpSecilen["QUANTITY"].AsFloat(), exit - taken);
        tmpSecilen["CIKILACAKMIKTAR"] = given;
        for (const char* name : {"ROOT", "ROOTID", "ROOTRECEIPTNO", "ROOTRECEIPTITEMNO"})
            tmpSecilen[name] = issued[name].value();
        listStok.Add({index, stock, lot, given});
    }

    /// A shelf belongs to one warehouse.
    void refuseShelvesOfOtherWarehouses() {
        for (DataRow row : tmpSecilen.rows()) {
            const int shelf = row["STOREHOUSEID"].AsInteger();
            if (shelf <= 0 || db().scalar("SELECT COUNT(*) FROM STOREHOUSE WHERE COMPANYID = :CI AND DEPOTID = :D "
                                          "AND STOREHOUSEID = :S",
                                          session().CompanyId, row["DEPOTID"].value(), shelf)
                                      .toInt() > 0)
                continue;
            MessageAbort(row["STOCKNAME"].AsString() + " Stok \r" + row["STOCKLOTSID"].AsString() +
                         " Nolu Lot için Seçtiğiniz rafın tanımlı deposu fişte seçili depodan farklı!\rLütfen uygun "
                         "Raf seçin!");
        }
    }

public:
    /// On confirming: the shelves are checked, and in put-away every row stays, whether ticked or not.
    void confirm() {
        tmpSecilen.CheckBrowseMode();
        refuseShelvesOfOtherWarehouses();
        if (rafcikis)
            return;
        const Override quiet(OnLoadTmp, true);
        tmpSecilen.forEach([&] {
            tmpSecilen.Edit();
            tmpSecilen["SEC"] = true;
            tmpSecilen.Post();
        });
    }
};

const RegisterForm<TfrmRafYerlestir> shelfDialog{"TfrmRafYerlestir"};

class ShelfDialog final : public ShelfChooser {
public:
    bool choose(const Request& request, const std::function<void(DataSet& rows)>& accept) override {
        const Owned<> form = makeFormWithCode("TfrmRafYerlestir", request.formCode);
        auto& dialog = static_cast<TfrmRafYerlestir&>(*form);
        if (request.exit) {
            dialog.Caption = "Raf Çıkış - Fiş No: " + request.receiptNo;
            dialog.get<Control>("BtnTamam").Caption = "Raf tan Çık";
            dialog.DosyaHazirla3(request.formCode, request.receiptId);
        } else {
            dialog.Caption = dialog.Caption() + " Fiş No: " + request.receiptNo;
            dialog.DosyaHazirla2(request.formCode, request.receiptId);
        }
        if (dialog.tmpSecilen.IsEmpty())
            return false;
        if (dialog.ShowModal() == mrOk)
            accept(dialog.tmpSecilen);
        return true;
    }
};

[[maybe_unused]] const auto& connected = shelfChooser.connect<ShelfDialog>();

} // namespace
} // namespace kavrel
