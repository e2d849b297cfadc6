#include "core/messages/dialogs.h"
#include "core/screens/window_services.h"
#include "platform/data/formats.h"
#include "platform/os/files.h"
#include "stock/library/dialog_making.h"
#include "stock/library/line_rows_dialog.h"
#include "stock/library/quantities.h"
#include "stock/library/stock_facts.h"
#include "stock/lots/lot_list.h"
#include "stock/lots/lot_selection.h"

namespace kavrel {
namespace {

constexpr int lotExitCode = -6;

constexpr auto noLotsFound =
    "Lot Bulunamadı\nOlası Nedenler:\n"
    "1.Nitelik Olduğu Halde Niteliksiz Çıkış Yapmak(Örnek:Niteliği Mavi Olan Bir Malzemeyi Niteliksiz Çıkamazsınız)\n"
    "2.Niteliksiz Olduğu Halde Nitelikli Çıkış Yapmak(Örnek: Niteliği Olmayan Bir Malzemeyi Niteliği Mavi Olarak "
    "Çıkamazsınız)\n"
    "3.Farklı Depolardan Çıkış Yapmak(Örnek:Hammade Deposundaki Bir Malzemeyi Yarı Mamül Deposundan Çıkamazsınız)\n"
    "4.İleri Tarihli Lotları Eski Tarihle Çıkış Yapmak(Örnek:Bugün Giriş Yapılan Lotu Dün Girilmiş Fişte "
    "Kullanamazsınız)";

Column quantity(const QString& field, Footer footer = Footer::None) {
    return Column{field, {}, footer}.format(QuantityFormat);
}

Column day(const QString& field) { return Column{field}.kind(EditKind::Date); }

} // namespace

/// From which lots the quantity of an exit line leaves the stock.
class TfrmStockLotCik final : public TfrmupDBForm {
public:
    TfrmStockLotCik(const LotExitRequest& request, const DataSet* orderLinks)
        : request(request), selection(tmpStockLotRem, request, orderLinks) {}

    void prepare() {
        selection.StokLotHazirla(edtTumDepo.Checked());
        showTotals();
        if (tmpStockLotRem.IsEmpty())
            MsgUyar(noLotsFound);
    }

private:
    const LotExitRequest& request;
    TupMemoryData& tmpStockLotRem = add<TupMemoryData>("tmpStockLotRem", lotListFields());
    LotSelection selection;
    TupCheckBox& edtTumDepo = add<TupCheckBox>("edtTumDepo");
    TupLabel& lblCikilacak = add<TupLabel>("lblCikilacak");
    TupLabel& lblCikilan = add<TupLabel>("lblCikilan");
    TupLabel& lblKalan = add<TupLabel>("lblKalan");

    void define() override {
        Caption = "Stok Lot Seçim";
        WindowSize = {1180, 520};
        const bool viewing = !request.editable;
        layout(
            {stockOfLine(request.line),
             Check{edtTumDepo, "Tüm Depoları Göster"}.onChange([this] { prepare(); }).hidden(), lotGrid(),
             Columns{Label{lblCikilacak}.bold(), Label{lblCikilan}.bold(), Label{lblKalan}.bold()},
             Buttons{Button{"btnFifoAyarla", "Fifo Ayarla", [this] { allocateFifo(); }}.icon("clock").disabled(viewing),
                     Button{"btnYeniLot", "Yeni Lot No", [this] { renameLot(); }}.icon("edit").hidden(viewing),
                     OkButton{[this] { confirm(); }}.disabled(viewing), CancelButton{}}});
        tmpStockLotRem.AfterPost += [this] { showTotals(); };
        tmpStockLotRem.AfterCancel += [this] { showTotals(); };
        if (viewing)
            return;
        MainPopupMenu.item("miDosyadanLotOku", "Dosyadan Lot Oku", [this] { takeLotsOfFile(); }).icon("import");
        MainPopupMenu
            .item("BakiyeAt1", "Bakiye At",
                  [this] {
                      selection.takeWholeBalance();
                      showTotals();
                  })
            .icon("sum");
    }

    Grid lotGrid() {
        Column oppositeLot{"OPPLOTNO"};
        if (selection.editsOppositeLotNumbers())
            oppositeLot.editable();
        return Grid{tmpStockLotRem,
                    {Column{"SELECT"}.editable().fixed(),
                     Column{"LOTNO"}.fixed(),
                     quantity("LINEQUANTITY", Footer::Sum).editable(),
                     quantity("LINEQUANTITY2", Footer::Sum).editable(),
                     quantity("LINEQUANTITY3", Footer::Sum).editable(),
                     quantity("QREM"),
                     quantity("QREM2"),
                     quantity("QREM3"),
                     "DEPOTNO",
                     day("ENTRYDATE").editable(),
                     day("LASTUSEDATE"),
                     "LOTBLOCKED",
                     quantity("QRESERVETOTAL"),
                     quantity("QRESERVE"),
                     oppositeLot,
                     Column{"BATCHNO"}.editable(),
                     quantity("ENTRYSUM"),
                     quantity("EXITSUM"),
                     quantity("LATERTDEXIT"),
                     day("MANUFACTUREDATE"),
                     "ACTNO",
                     "ACTNAME",
                     "PROJECTNO",
                     "ROOTPORDERSNO",
                     "DESCRIPTION",
                     quantity("QRESERVETOTAL2").hidden(),
                     quantity("QRESERVETOTAL3").hidden(),
                     quantity("QRESERVE2").hidden(),
                     quantity("QRESERVE3").hidden()}}
            .readOnly()
            .view("dbgStockLotRemTv")
            .named("dbgStockLotRem");
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(request.editable);
    }

    void showTotals() {
        const auto shown = [](double quantity) { return formatNumber(quantity, QuantityFormat); };
        lblCikilacak.Caption = "Çıkılacak Miktar : " + shown(selection.wanted());
        lblCikilan.Caption = "Çıkılan : " + shown(selection.taken());
        lblKalan.Caption = "Kalan : " + shown(selection.wanted() - selection.taken());
    }

    void allocateFifo() {
        viewOf(tmpStockLotRem)->sortBy("ENTRYDATE");
        selection.allocateFifo();
    }

    /// The file has one lot id a line.
    void takeLotsOfFile() {
        const QString path = SelectOpenFile({}, OpenFilter::Text);
        if (path.isEmpty())
            return;
        std::vector<int> lots;
        for (const QString& line : readTextFile(path).split('\n')) {
            if (!line.trimmed().isEmpty())
                lots.push_back(Value(line.trimmed()).toInt());
        }
        selection.takeLots(lots);
        showTotals();
    }

    void renameLot() {
        const int lotId = tmpStockLotRem["STOCKLOTSID"].AsInteger();
        if (!editLotNumbers(*this, lotId))
            return;
        const TupQuery& lot = GetLotBilgi(lotId);
        tmpStockLotRem.Edit();
        for (const QString name : {"LOTNO", "OPPLOTNO", "LASTUSEDATE"})
            tmpStockLotRem[name] = lot[name];
        tmpStockLotRem.Post();
    }

    void confirm() {
        if (!selection.confirm())
            throw Abort();
    }
};

bool chooseExitLots(Component& owner, const LotExitRequest& request) {
    const auto dialog = makeDialog<TfrmStockLotCik>(lotExitCode, &owner, request, request.orderLinks);
    dialog->prepare();
    return dialog->ShowModal() == mrOk;
}

} // namespace kavrel
