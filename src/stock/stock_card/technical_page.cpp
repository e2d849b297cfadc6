// The stock card's page of the company's own technical fields.
#include "core/messages/dialogs.h"
#include "stock/cards/technical_parameters.h"
#include "stock/stock_card/stock_card.h"

namespace kavrel {

void TfrmStokKart::addTechnicalPage() {
    pmIslemler.item("miParametreTanimlari", "Paramatre Tanımları", [this] {
        if (qryMaster.editing())
            MessageAbort("Düzeltme veya Ekleme Modundan Çıktıktan Sonra Tekrar Deneyiniz");
        editTechnicalFields(*this);
    });
    const std::vector<TechnicalField> fields = technicalFields();
    if (fields.empty())
        return;
    TupMemoryData& values =
        detail("StockTecParam", QString("Select * From ") + TechnicalParametersTable + " Where STOCKID = :STOCKID");
    Fields edits;
    for (const TechnicalField& field : fields) {
        stored(values).describe();
        if (Field* column = stored(values).FindField(field.name); column && column->isFraction()) {
            column->DisplayFormat = "###,##0.00####";
            column->EditFormat = "#.######";
        }
        const QString caption = field.caption.isEmpty() ? field.name : field.caption;
        edits.add(field.type == "BIT" ? Item(Check{field.name, caption}) : Item(Edit{field.name, caption}.width(24)));
    }
    page("Teknik Parametreler", Scroll{edits.on(values)});
}

} // namespace kavrel
