// The choice of the dispatch lines that a line of an incoming invoice delivers.
#include "edocuments/viewer/dispatch_picker.h"

#include "edocuments/incoming/dispatch_references.h"
#include "platform/data/formats.h"
#include "platform/data/memory_data.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/screen.h"

#include <QLocale>

namespace kavrel {
namespace {

constexpr TModalResult Apply = mrYes, Closed = mrCancel;
const QColor ShortBackground = QColor::fromRgb(255, 128, 128), ShortText = QColor::fromRgb(128, 0, 0);

class TfrmEFaturaIrsaliyeSec final : public Form {
public:
    TupMemoryData& dx1 = add<TupMemoryData>("dx1");
    TupMemoryData& tmpStok = add<TupMemoryData>("tmpStok").with({{"STOKNO", ftWideString, 50}});
    double _stokMiktar = 0;
    int _rowNo = 0;
    bool eskibilgiVar = false;

    void SetDataset(int rowNo, double stokMiktar, const QString& stokNo, const QString& SelectedIrsaliye,
                    DataSet& sourceDS) {
        _stokMiktar = stokMiktar;
        _rowNo = rowNo;
        dx1.LoadFromDataSet(sourceDS);
        offerStocks(stokNo);
        tickEarlierPicks(SelectedIrsaliye);
        placeCursor();
        dx1.BeforePost +=
            [this](DataSet& candidate) { candidate["SIRANO"] = candidate["Checked"].AsBoolean() ? _rowNo : 0; };
        dx1["Checked"].OnChange += [this](Field&) {
            if (dx1.editing())
                dx1.Post();
            showTotals();
        };
        tmpStok["STOKNO"].OnChange += [this](Field&) { filterByStock(); };
        filterByStock();
    }

    /// The ticked quantity among the candidates shown.
    double tickedQuantity() const {
        double ticked = 0;
        for (const DataRow candidate : dx1.rows())
            if (candidate["Checked"].AsBoolean())
                ticked += candidate["QUANTITY"].AsFloat();
        return ticked;
    }

private:
    void define() override {
        Caption = "Faturaya Bağlı İrsaliye Seçimi";
        WindowSize = {1340, 560};
        const auto left = [](Column column) { return column.band("Sol").fixed(); };
        const auto middle = [](Column column) { return column.band("Orta"); };
        layout({
            Label{"  Faturaya bağlı İrsaliye Kayıtlarını seçin"}.style(TextStyle::Heading),
            Fields{Choice{"STOKNO", "Stok No "}.width(20).named("cbStokNo")}.on(tmpStok),
            Grid{dx1,
                 {left(Column{"DOCUMENTNO", "İrsaliye Evrak"}.width(12)), left(Column{"STOCKNO", "Stok No"}.width(12)),
                  left(Column{"QUANTITY", "Miktar"}.format("#,##0.###")), middle(Column{"RECEIPTID", "İrsaliye Ref."}),
                  middle(Column{"RECEIPTNO", "İrsaliye No"}.width(12)), middle(Column{"TRANSDATE", "Tarihi"}),
                  middle(Column{"STOCKNAME", "Stok Adı"}.width(20)), middle(Column{"UNITNAME", "Birim"}),
                  middle(Column{"QTYSELECT", "Miktar Seç"}), middle(Column{"BARCODE", "Barkod"}),
                  middle(Column{"CariStok", "Cari Stok"}), middle(Column{"DESCRIPTION", "Açıklama"}.width(12)),
                  Column{"Checked", "Seçildi"}.band("Sağ").editable(), Column{"STATUS"}.hidden(),
                  Column{"ACTID"}.hidden(), Column{"ITEMNO"}.hidden(), Column{"STOCKID"}.hidden(),
                  Column{"SIRANO"}.hidden()}}
                .readOnly()
                .named("dbgIrsaliye")
                .weight(1),
            Label{""}.named("lbToplam"),
            Buttons{Button{"btnUygula", "Uygula"}.icon("check").primary().result(Apply).disabled(),
                    Button{"btnKapat", "Kapat"}.icon("close").cancels().result(Closed)},
        });
    }

    void FormShow() override {
        Form::FormShow();
        showTotals();
        if (!eskibilgiVar && dx1.Locate("QUANTITY", _stokMiktar))
            get<Control>("dbgIrsaliye").SetFocus();
    }

    /// The stock numbers of the candidates, each run of equal ones once.
    void offerStocks(const QString& stockNo) {
        ChoiceItems stocks{{QString(), ""}};
        QString before;
        for (const DataRow candidate : dx1.rows()) {
            const QString number = candidate["STOCKNO"].AsString();
            if (number != before)
                stocks.push_back({number, number});
            before = number;
        }
        const bool known = std::ranges::any_of(
            stocks, [&](const ChoiceItem& item) { return !stockNo.isEmpty() && item.value.toString() == stockNo; });
        get<CustomEdit>("cbStokNo").Properties.setItems(stocks);
        tmpStok.CloseOpen();
        tmpStok.append({{"STOKNO", known ? stockNo : QString()}});
        tmpStok.Edit();
    }

    /// A line picked before ticks that line of every dispatch.
    void tickEarlierPicks(const QString& earlier) {
        const TIrsRecList picks = ParseIrsRecList(earlier);
        if (picks.empty())
            return;
        for (DataSet& candidate : dx1) {
            if (picks.IndexOf(candidate["ITEMNO"].AsInteger()) < 0)
                continue;
            candidate.Edit();
            candidate["Checked"] = true;
            candidate["SIRANO"] = _rowNo;
            candidate.Post();
            eskibilgiVar = true;
        }
    }

    void placeCursor() {
        if (!dx1.Locate("Checked", true))
            if (!dx1.Locate("QUANTITY", _stokMiktar))
                dx1.First();
    }

    void filterByStock() {
        const QString chosen = tmpStok["STOKNO"].AsString();
        if (chosen.isEmpty())
            dx1.filterBy(nullptr);
        else
            dx1.filterBy([this, chosen] { return dx1["STOCKNO"].AsString() == chosen; });
        showTotals();
    }

    void showTotals() {
        const double ticked = tickedQuantity();
        const bool isShort = ticked < _stokMiktar;
        auto& totals = get<TupLabel>("lbToplam");
        totals.Caption = "Gereken Miktar: " + formatNumber(_stokMiktar, "#,##0.###") +
                         "    Seçilen Miktar: " + formatNumber(ticked, "#,##0.###");
        totals.Color = isShort ? ShortBackground : QColor();
        totals.FontColor = isShort ? ShortText : QColor();
        get<TupFlatButton>("btnUygula").Enabled = !isShort;
    }
};

QString quoted(const QString& record) {
    if (!record.contains(' ') && !record.contains('"') && !record.contains(';'))
        return record;
    return '"' + QString(record).replace("\"", "\"\"") + '"';
}

} // namespace

QString dispatchRecord(const QString& documentNo, int itemNo, double quantity, int receiptId,
                       const QString& receiptNo) {
    return quoted(QStringList{documentNo, QString::number(itemNo), QLocale().toString(quantity, 'g', 15),
                              QString::number(receiptId), receiptNo}
                      .join(':'));
}

std::optional<PickedDispatches> pickDispatchLines(Component* owner, int lineNo, double quantity, const QString& stockNo,
                                                  const QString& earlier, DataSet& candidates) {
    const auto picker = makeForm<TfrmEFaturaIrsaliyeSec>(owner);
    picker->SetDataset(lineNo, quantity, stockNo, earlier, candidates);
    if (picker->ShowModal() != Apply)
        return {};
    DataSet& picked = picker->dx1;
    picked.filterBy(nullptr);
    PickedDispatches result;
    QStringList records;
    int first = 0, last = 0;
    for (const DataRow candidate : picked.rows()) {
        if (!candidate["Checked"].AsBoolean())
            continue;
        records << dispatchRecord(candidate["DOCUMENTNO"].AsString(), candidate["ITEMNO"].AsInteger(),
                                  candidate["QUANTITY"].AsFloat(), candidate["RECEIPTID"].AsInteger(),
                                  candidate["RECEIPTNO"].AsString());
        result.covered += candidate["QUANTITY"].AsFloat();
        if (records.size() == 1)
            first = candidate["STOCKID"].AsInteger();
        last = candidate["STOCKID"].AsInteger();
    }
    result.list = records.join(';');
    result.stockId = !records.isEmpty() && first == last ? first : 0;
    return result;
}

} // namespace kavrel
