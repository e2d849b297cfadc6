#include "core/data/number_series.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "forms/base/record_checks.h"
#include "platform/data/formats.h"
#include "stock/library/dialog_making.h"
#include "stock/library/line_rows_dialog.h"
#include "stock/serials/serial_dialogs.h"
#include "stock/serials/serial_numbers.h"

namespace kavrel {
namespace {

constexpr auto settingsSection = "frmStockSeriGir";

} // namespace

/// The serial numbers of an incoming line: typed, scanned, or counted on from a start.
class TfrmStockSeriGir final : public LineRowsDialog {
public:
    /// `documentRows` is a copy of the serial rows of all lines.
    TfrmStockSeriGir(const SerialEntryRequest& request, const DataSet& documentRows)
        : LineRowsDialog(request.line, request.serials, request.editable), documentRows(documentRows),
          fromMenu(request.fromMenu),
          isReturn(kind::among(request.Root, {kind::SalesReturn, kind::SalesReturnDispatch, kind::PurchaseReturn,
                                              kind::PurchaseReturnDispatch})) {}

private:
    const DataSet& documentRows;
    const bool fromMenu, isReturn;
    const double Miktar = line["QUANTITY"].AsFloat();
    const int stockId = line["STOCKID"].AsInteger();

    TupTextEdit& edSeriBaslangic = add<TupTextEdit>("edSeriBaslangic");
    TupTextEdit& edAdet = add<TupTextEdit>("edAdet");
    TupTextEdit& edtBarkod = add<TupTextEdit>("edtBarkod");
    TupCheckBox& edtRef = add<TupCheckBox>("edtRef");

    void define() override {
        Caption = "Stok Seri Giriş" + (fromMenu || rows.RecordCount() != Miktar ? stockCaptionOf(line) : QString());
        WindowSize = {900, 520};
        layout(
            {Label{"[" + formatNumber(Miktar) + "] Adet Seri Giriniz"}.style(TextStyle::Heading).named("lblSeriAdet"),
             Columns{Fields{Inline{Edit{edtBarkod, "Barkod"},
                                   Check{edtRef, "Ref"}
                                       .value(IniReadBool(settingsSection, "edtRef"))
                                       .onChange([this] { IniWriteBool(settingsSection, "edtRef", edtRef.Checked()); })
                                       .hint("Kumaş Paketleme II penceresinden oluşan Lotları LotRef' ten aramak "
                                             "için işaretlenir.")}}
                         .weight(2),
                     Fields{Inline{Edit{edSeriBaslangic, "Başlangıç Seri No"}.value(GetStartSeries(stockId)),
                                   Edit{edAdet, "Adet"}.value(formatNumber(Miktar)).width(6),
                                   Button{"btnNumarala", "Numarala", [this] { number(); }}}}
                         .named("pnlSeriBilgi")
                         .hidden(isReturn)
                         .weight(3)}
                 .disabled(!editable),
             serialGrid(), Buttons{OkButton{[this] { viewOf(rows)->finishRecord(); }}, CancelButton{}}});
        listen(rows.BeforePost, [this] { checkRow(); });
    }

    Grid serialGrid() {
        std::vector<Column> columns{Column{"SERIESNO", "Seri No"}.width(20),
                                    Column{"DESCRIPTION", "Açıklama"}.width(18)};
        if (!isReturn)
            columns.insert(columns.end(),
                           {Column{"WARRANTYSTART", "Garanti Başlangıcı"}.kind(EditKind::Date),
                            Column{"WARRANTYEND", "Garanti Bitişi"}.kind(EditKind::Date),
                            Column{"STATUS", "Durum"}.choice({{SerialInStock, "Stokta"}, {SerialGone, "Çıkmış"}})});
        columns.insert(columns.end(), {{"DESCRIPTION5", "Açıklama 5"},
                                       {"DESCRIPTION6", "Açıklama 6"},
                                       {"DESCRIPTION7", "Açıklama 7"},
                                       {"STOCKSERIESID", "Seri Ref."}});
        return Grid{source, columns}.view("dbgSeriDBTv").navigator().named("dbgSeri");
    }

    void FormKeyDown(KeyEvent& key) override {
        auto* box = dynamic_cast<TupTextEdit*>(ActiveControl());
        if (!key.is("Enter") || (box != &edtBarkod && box != &edSeriBaslangic) || box->Text().trimmed().isEmpty())
            return LineRowsDialog::FormKeyDown(key);
        key.swallow();
        const QString text = box->Text().trimmed();
        box == &edtBarkod ? takeScan(text) : takeStartSerial(text);
    }

    QString typedField() const { return edtRef.Checked() ? "STOCKSERIESID" : "SERIESNO"; }

    void takeScan(const QString& code) {
        edtBarkod.Clear();
        const Value typed = rows[typedField()].parse(code);
        viewOf(rows)->finishRecord();
        if (!rows.Locate(typedField(), typed) && !isOnAnotherLine(typed))
            rows.append({{typedField(), typed}});
    }

    bool isOnAnotherLine(const Value& typed) const {
        const int row = documentRows.findRow(typedField(), {typed});
        return row >= 0 && valueIn(documentRows, row, "ROOTRECEIPTITEMNO") != line["ITEMNO"].value();
    }

    void takeStartSerial(const QString& number) {
        rows.Edit();
        rows["SERIESNO"] = number;
        rows.Post();
        viewOf(rows)->beginRecord(true);
        edSeriBaslangic.SelectAll();
    }

    void number() {
        QString serial = edSeriBaslangic.Text().trimmed();
        const int count = Value(edAdet.Text().trimmed()).toInt();
        if (serial.isEmpty() || count <= 0)
            return;
        viewOf(rows)->finishRecord();
        const Quiet quiet(rows);
        for (int made = 0; made < count; ++made) {
            serial = incrementedNumber(serial);
            rows.append({{"SERIESNO", serial}});
        }
        SetStartSeries(stockId, serial);
        edSeriBaslangic.setText(serial);
    }

    /// Drops an empty row, refuses a repeated one, and completes a known serial's id or number.
    void checkRow() {
        const bool byId = edtRef.Checked() && rows["STOCKSERIESID"].AsInteger() != 0;
        const Field& typed = rows[byId ? "STOCKSERIESID" : "SERIESNO"];
        if (!rows.editing() || typed.AsString().trimmed().isEmpty())
            return rows.Cancel();
        if (!IsUniqueGridRow(typed.FieldName(), rows))
            dropRow(typed.DisplayLabel + " Seri eklenmiş");

        const TupQuery known("SELECT TOP 1 STOCKSERIESID, SERIESNO FROM STOCKSERIES WHERE COMPANYID = :COMPANYID AND " +
                                 typed.FieldName() +
                                 " = :TYPED ORDER BY CASE WHEN STOCKID = :STOCKID THEN 0 ELSE 1 END",
                             session().CompanyId, typed, stockId);
        if (byId && known.IsEmpty())
            dropRow(typed.AsString() + " Referanslı Seri Bulunamadı");
        const QString other = byId ? "SERIESNO" : "STOCKSERIESID";
        rows[other] = known[other];
    }

    [[noreturn]] void dropRow(const QString& reason) {
        rows.Cancel();
        MsgUyar(reason);
        throw Abort();
    }
};

std::optional<int> enterSerials(Component& owner, const SerialEntryRequest& request) {
    if (request.line["QUANTITY"].AsFloat() == 0) {
        MsgUyar("Miktar Giriniz");
        return {};
    }
    TupMemoryData documentRows;
    documentRows.LoadFromDataSet(request.serials);
    const auto dialog = makeDialog<TfrmStockSeriGir>(request.Root * 1000 + 1, &owner, request, documentRows);
    if (dialog->ShowModal() != mrOk)
        return {};
    return request.serials.RecordCount();
}

} // namespace kavrel
