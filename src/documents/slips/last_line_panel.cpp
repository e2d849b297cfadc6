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
    QString text = FieldValueOrDefault(line, "BARCODE", "").toString() + slip.lineCardNo().AsString() + "|" +
                   slip.lineCardName().AsString();
    for (const char* amount : {"QUANTITY", "PRICE"}) {
        if (line.has(amount))
            text += " | " + formatNumber(line[amount].AsFloat(), "###.##");
    }
    label.Tag = line["ITEMNO"].AsInteger();
    label.Caption = text;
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
