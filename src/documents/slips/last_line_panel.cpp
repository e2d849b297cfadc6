#include "documents/slips/last_line_panel.h"

#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "documents/slips/document_slip.h"
#include "platform/data/formats.h"

namespace kavrel {

LastLinePanel::LastLinePanel(TfrmFISCLASS& form) : slip(form), label(form.add<TupLabel>("pnlSonIslemInfo")) {
    Container::insertBefore(slip.DBGDetail, Label{label}.style(TextStyle::Muted).hidden());
    label.OnClick += [this] { goToLine(); };
}

void LastLinePanel::show() {
    if (!slip.kindHas(KindTrait::ShowsLastSaleOfCard) || slip.lineCard().AsInteger() == 0)
        return;
    const DataSet& line = slip.tmpDetail;
    // Labelled values, in the order of the grid: the card, its barcode, then what the line takes of it.
    const Field& number = slip.lineCardNo();
    QStringList parts{number.DisplayLabel + ": " + number.AsString().trimmed() + " – " +
                      slip.lineCardName().AsString().trimmed()};
    if (const QString barcode = FieldValueOrDefault(line, "BARCODE", "").toString().trimmed(); !barcode.isEmpty())
        parts += line["BARCODE"].DisplayLabel + ": " + barcode;
    for (const auto& [amount, format] : {std::pair{"QUANTITY", "#,##0.#####"}, {"PRICE", "#,##0.00###"}}) {
        if (line.has(amount))
            parts += line[amount].DisplayLabel + ": " + formatNumber(line[amount].AsFloat(), format);
    }
    label.Tag = line["ITEMNO"].AsInteger();
    label.Caption = parts.join("   ·   ");
    label.Visible = true;
}

void LastLinePanel::hide() { label.Visible = false; }

void LastLinePanel::goToLine() {
    if (slip.tmpDetail.State() == dsInsert)
        slip.tmpDetail.Cancel();
    slip.DBGDetailBand.ClearSelection();
    slip.tmpDetail.Locate("ITEMNO", label.Tag);
}

} // namespace kavrel
