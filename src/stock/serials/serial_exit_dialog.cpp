#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "stock/library/dialog_making.h"
#include "stock/library/line_rows_dialog.h"
#include "stock/library/stock_facts.h"
#include "stock/serials/serial_dialogs.h"
#include "stock/serials/serial_numbers.h"

namespace kavrel {
namespace {

/// The kind that issues only the serials which one packaging slip (8120) has brought in.
constexpr int packagedExit = 8050;

bool isPurchaseReturn(int root) { return kind::among(root, {kind::PurchaseReturn, kind::PurchaseReturnDispatch}); }

std::vector<FieldDef> serialFields() {
    std::vector<FieldDef> fields = serialRowFields();
    std::ranges::find(fields, "INSERTDATE", &FieldDef::name)->caption = "Giriş Tarihi";
    return fields;
}

/// Those in stock that the line's warehouse has seen, and those that the saved document itself has issued.
void loadAvailableSerials(TupMemoryData& available, const SerialExitRequest& request) {
    const auto hasMovement = [](const QString& condition) {
        return "EXISTS (SELECT 1 FROM STOCKSERIESTRANS T WHERE T.COMPANYID = S.COMPANYID AND T.STOCKSERIESID = "
               "S.STOCKSERIESID AND " +
               condition + ')';
    };
    const Value lineDepot = FieldValueOrDefault(request.line, "DEPOTID", 0);
    const int depot = FieldValueOrDefault(request.line, "DEPOTIDEXIT", lineDepot).toInt();
    QStringList conditions{
        "(S.STATUS = 2 OR " +
            hasMovement(
                QString("T.ROOT = %1 AND T.ROOTID = %2 AND T.ENTRYEXIT = 2").arg(request.Root).arg(request.RootId)) +
            ')',
        hasMovement("ISNULL(T.DEPOTID, 0) = " + QString::number(depot))};
    if (request.Root == packagedExit)
        conditions << hasMovement("T.ROOT = 8120 AND T.ENTRYEXIT = 1 AND T.ROOTID = " +
                                  QString::number(request.RootId));
    if (isPurchaseReturn(request.Root))
        conditions << hasMovement("T.ACTID = " + QString::number(request.ActId));

    TupQuery serials(
        "SELECT S.COMPANYID, S.STOCKID, S.STOCKSERIESID, S.SERIESNO, S.STATUS, S.INSERTDATE FROM STOCKSERIES S "
        "WHERE S.COMPANYID = :COMPANYID AND S.STOCKID = :STOCKID AND " +
            conditions.join(" AND ") + " ORDER BY S.SERIESNO",
        session().CompanyId, request.line["STOCKID"]);
    available.LoadFromDataSet(serials);
}

/// A serial that is sold for the first time gets a new warranty, one that is sold again keeps that of its first sale,
/// and one that goes back to the supplier has that of its purchase.
void giveWarranty(DataSet& serial, const SerialExitRequest& request) {
    const auto movements = [&](const QString& kinds) {
        return db()
            .select(QString(R"(
            SELECT WARRANTYSTART, WARRANTYEND FROM STOCKSERIESTRANS
            WHERE COMPANYID = :COMPANYID AND STOCKSERIESID = :STOCKSERIESID AND ROOT IN (%1) ORDER BY TRANSDATE, ID)")
                        .arg(kinds),
                    session().CompanyId, serial["STOCKSERIESID"])
            .rows;
    };
    std::vector<Values> earlier = movements("201, 202, 302");
    if (!isPurchaseReturn(request.Root))
        earlier = earlier.size() == 1 ? std::vector<Values>{} : movements("101, 102, 303");

    if (!earlier.empty()) {
        serial["WARRANTYSTART"] = earlier[0][0];
        serial["WARRANTYEND"] = earlier[0][1];
    } else if (!isPurchaseReturn(request.Root)) {
        const TupQuery& stock = StokBilgi(request.line["STOCKID"].AsInteger());
        serial["WARRANTYSTART"] = request.Tarih;
        serial["WARRANTYEND"] =
            saleWarrantyEnd(request.Tarih, stock["WARRANTYTYPE"].AsInteger(), stock["WARRANTY"].AsInteger());
    }
}

} // namespace

/// The serial numbers of an outgoing line, picked from those in stock.
class TfrmStockSeriCik final : public TfrmupDBForm {
public:
    explicit TfrmStockSeriCik(const SerialExitRequest& request) : request(request) {}

    void CikilacakHazirla() {
        if (request.editable)
            loadAvailableSerials(tmpCikilacak, request);
        DataSet& serials = request.serials;
        serials.forEach([&] {
            const bool isOwn =
                serials["ROOTRECEIPTITEMNO"].AsInteger() == itemNo && serials["ENTRYEXIT"].value() == StockSide::Exit;
            const bool wasAvailable = serials["STOCKID"].value() == request.line["STOCKID"].value() &&
                                      tmpCikilacak.Locate("STOCKSERIESID", serials["STOCKSERIESID"].value());
            if (isOwn)
                appendCopy(tmpCikilan, serials);
            if (wasAvailable)
                tmpCikilacak.Delete();
        });
        tmpCikilacak.First();
    }

    bool isComplete() const { return tmpCikilan.RecordCount() == Miktar; }
    int chosenCount() const { return tmpCikilan.RecordCount(); }

    void writeExitRows() {
        DataSet& serials = request.serials;
        deleteRowsOfLine(serials, itemNo, StockSide::Exit);
        for (DataSet& chosen : tmpCikilan) {
            serials.Append();
            serials.copyRecordFrom(chosen);
            serials["ROOTRECEIPTITEMNO"] = itemNo;
            serials["ENTRYEXIT"] = StockSide::Exit;
            serials["STOCKID"] = request.line["STOCKID"];
            serials.Post();
        }
    }

private:
    const SerialExitRequest& request;
    const int itemNo = request.line["ITEMNO"].AsInteger();
    const double Miktar = request.line["QUANTITY"].AsFloat();

    TupMemoryData& tmpCikilacak = add<TupMemoryData>("tmpCikilacak", serialFields());
    TupMemoryData& tmpCikilan = add<TupMemoryData>("tmpCikilan", serialFields());
    TupTextEdit& edtBarkod = add<TupTextEdit>("edtBarkod");
    TupLabel& lblSeriAdet = add<TupLabel>("lblSeriAdet");

    void define() override {
        Caption = "Stok Seri Çıkış" + stockCaptionOf(request.line);
        WindowSize = {1040, 520};
        const bool viewing = !request.editable;
        const auto day = [](const QString& field, const QString& caption = {}) {
            return Column{field, caption}.kind(EditKind::Date);
        };
        layout({Columns{Fields{Edit{edtBarkod, "Barkod"}}.hidden(viewing),
                        Label{lblSeriAdet}.align(Qt::AlignRight).bold()},
                Columns{Group{"Stoktaki Seriler", Grid{tmpCikilacak, {"SERIESNO", day("INSERTDATE")}}
                                                      .readOnly()
                                                      .fitColumns()
                                                      .onDblClick([this] { takeOver(); })
                                                      .named("dbgSeri")}
                            .hidden(viewing)
                            .weight(1),
                        Rows{Stretch{}, Button{"btnSecAktar", "Aktar", [this] { takeOver(); }}.icon("arrow_right"),
                             Button{"btnSecAktarAll", "Geri Al", [this] { giveBack(); }}.icon("arrow_left"), Stretch{}}
                            .hidden(viewing)
                            .weight(0),
                        Group{"Çıkılan Seriler",
                              Grid{tmpCikilan,
                                   {"SERIESNO", day("INSERTDATE"), day("WARRANTYSTART", "Garanti Başlangıç").editable(),
                                    day("WARRANTYEND", "Garanti Bitiş").editable(),
                                    Column{"RESERVBIT1", "Rezerve Alan"}.editable()}}
                                  .readOnly()
                                  .fitColumns()
                                  .view("dbgCikilanDbTv")
                                  .named("dbgCikilan")}
                            .weight(2)},
                Buttons{OkButton{[this] { tmpCikilan.CheckBrowseMode(); }}.disabled(viewing), CancelButton{}}});
        MainPopupMenu.item("miTumunuSec", "Tümünü Seç", [this] { markAll(true); });
        MainPopupMenu.item("miSecimiIptalEt", "Seçimi İptal Et", [this] { markAll(false); });
        tmpCikilan.AfterPost += [this] { showCount(); };
        tmpCikilan.AfterDelete += [this] { showCount(); };
        showCount();
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(request.editable);
    }

    void MainPopupMenuOnPopup() override {
        TfrmupDBForm::MainPopupMenuOnPopup();
        for (const QString item : {"miTumunuSec", "miSecimiIptalEt"})
            showMenuItem(item, request.editable && currentViewIs("dbgCikilanDbTv"));
    }

    void FormKeyDown(KeyEvent& key) override {
        const QString code = edtBarkod.Text().trimmed();
        const bool scans = ActiveControl() == &edtBarkod && !code.isEmpty();
        if (!key.is("Enter") || (!scans && ActiveControl() != &get<Control>("dbgSeri")))
            return TfrmupDBForm::FormKeyDown(key);
        key.swallow();
        edtBarkod.Clear();
        if (!scans || tmpCikilacak.Locate("SERIESNO", code))
            takeOver();
    }

    void showCount() { lblSeriAdet.Caption = QString("Çıkılan : %1 / %2").arg(chosenCount()).arg(Miktar); }

    static void appendCopy(DataSet& target, const DataSet& source) {
        target.Append();
        target.copyRecordFrom(source);
        target.Post();
    }

    void takeOver() {
        tmpCikilan.CheckBrowseMode();
        if (chosenCount() >= Miktar) {
            MsgUyar("Girilen Miktardan Fazla Seri Çıkamazsınız");
        } else if (tmpCikilacak.IsEmpty()) {
            MsgUyar("Çıkılacak Seri Yok");
        } else {
            tmpCikilan.Append();
            tmpCikilan.copyRecordFrom(tmpCikilacak);
            tmpCikilan["RESERVBIT1"] = false;
            giveWarranty(tmpCikilan, request);
            tmpCikilan.Post();
            tmpCikilacak.Delete();
        }
    }

    void giveBack() {
        if (tmpCikilan.IsEmpty())
            return;
        appendCopy(tmpCikilacak, tmpCikilan);
        tmpCikilan.Delete();
    }

    void markAll(bool reserved) {
        tmpCikilan.forEach([&] {
            tmpCikilan.Edit();
            tmpCikilan["RESERVBIT1"] = reserved;
            tmpCikilan.Post();
        });
    }
};

std::optional<int> chooseExitSerials(Component& owner, const SerialExitRequest& request) {
    if (request.line["QUANTITY"].AsFloat() == 0) {
        MsgUyar("Miktar Giriniz");
        return {};
    }
    const auto dialog = makeDialog<TfrmStockSeriCik>(request.Root * 1000 + 2, &owner, request);
    dialog->CikilacakHazirla();
    if (dialog->isComplete() && !request.fromMenu)
        return dialog->chosenCount();
    if (dialog->ShowModal() != mrOk)
        return {};
    dialog->writeExitRows();
    return dialog->chosenCount();
}

} // namespace kavrel
