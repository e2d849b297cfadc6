#include "documents/items/delivery_pages.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/e_document_rules.h"
#include "documents/items/item_document.h"
#include "forms/addresses/address_frame.h"

namespace kavrel {
namespace {

/// Free text, with the towns or cities of the company's accounts to choose from.
Item placeEdit(const QString& fieldName, const QString& caption, const QString& column) {
    return Edit{fieldName, caption}.kind(EditKind::Combo).with([column](CustomEdit& edit) {
        edit.Properties.OnInitPopup += [&edit, column] {
            ChoiceItems places;
            for (DataSet& row : TupQuery(QString("SELECT DISTINCT %1 FROM VE_ACT WHERE %2 AND %1 <> '' ORDER BY %1")
                                             .arg(column, CompanyCond())))
                places.push_back({row[column].value(), row[column].AsString()});
            edit.Properties.setItems(places);
        };
    });
}

} // namespace

DeliveryPages::DeliveryPages(TfrmFISPARAMIKTARCLASS& document, TabSheet& page)
    : document(document), page(page), frmADDRESSID(document.add<TfraAdresFrame>("frmADDRESSID")),
      frmDADDRESSID(document.add<TfraAdresFrame>("frmDADDRESSID")) {
    DataSet& header = document.qryMaster;
    frmADDRESSID.bind(header["ADDRESSID"], header["ACTID"], "Fatura Adresi");
    frmDADDRESSID.bind(header["DELIVERYADDRESSID"], header["ACTID"], "Teslimat Adresi");
    page.append(
        Pages{Page{"Teslimat Bilgisi", Scroll{Columns{frmADDRESSID, frmDADDRESSID}}}.named("tsDeliveryInfo")}.named(
            "pcAdres"));

    using namespace kind;
    if (document.screenHas(FormRule::TakesManualReceiver))
        addManualReceiver();
    else
        document.get<TupPageControl>("pcAdres").setHideTabs(true);
}

void DeliveryPages::addManualReceiver() {
    const auto lookUpReceiver = [this] { document.get<Control>("EDTRECNAME").Hint = AdjustEDocumentType(document); };
    document.get<TupPageControl>("pcAdres")
        .addPage("tsManualDeliveryInfo", "Teslimat Bilgisi (Manuel)")
        .append(Scroll{Columns{
            Fields{Edit{"RECEIVER_TAXNO", "Teslimat Vergi No"}
                       .named("EDTMTAXNO")
                       .onButton(lookUpReceiver)
                       .onChange(lookUpReceiver),
                   Edit{"RECEIVER_NAME", "Teslimat Adı"}.named("EDTRECNAME"),
                   Edit{"RECEIVER_TAXOFFICE", "Teslimat Vergi Dairesi"}, Edit{"RECEIVER_GIBINVTAG", "e-Fatura Etiketi"},
                   Edit{"RECEIVER_GIBDESTAG", "e-İrsaliye Etiketi"}},
            Fields{Edit{"RECEIVER_ADDRESS1", "Teslimat Adres-1"}, Edit{"RECEIVER_ADDRESS2", "Teslimat Adres-2"},
                   Edit{"RECEIVER_POSTCODE", "Teslimat Postsa Kodu"},
                   placeEdit("RECEIVER_TOWN", "Teslimat İlçe", "TOWN"),
                   placeEdit("RECEIVER_CITY", "Teslimat Şehir", "CITY")},
            Fields{Inline{Edit{"RECEIVER_REGION", "Teslimat Bölge"}, Edit{"RECEIVER_STATE", "Eyalet"}},
                   Edit{"RECEIVER_COUNTRY", "Teslimat Ülke"}, Edit{"RECEIVER_PHONE", "Teslimat Tel"},
                   Edit{"RECEIVER_GSM", "Teslimat Cep Tel"}, Edit{"RECEIVER_EMAIL", "Teslimat e-Posta"}},
        }});
}

void DeliveryPages::takeDefaultAddresses() {
    document.GetACTBilgi(document.accountId());
    DataSet& header = document.qryMaster;
    const Record addresses = addressesOf(document.accountId(), frmADDRESSID.CARDTYPE);
    for (const auto& [column, address] : addresses.columns())
        header[column] = address;
    refresh();
}

void DeliveryPages::refresh() {
    if (document.pcAyrinti.ActivePage() != &page)
        return;
    frmADDRESSID.AdresDuzenle();
    frmDADDRESSID.AdresDuzenle();
}

} // namespace kavrel
