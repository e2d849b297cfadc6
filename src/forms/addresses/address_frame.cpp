#include "forms/addresses/address_frame.h"

#include "core/data/conditions.h"
#include "core/lookups/definitions.h"

namespace kavrel {
namespace {

QString describeAddress(const DataSet& address) {
    if (const QString name = address["GLBADDRESSNAME"].AsString(); !name.isEmpty())
        return name;
    if (const QString number = address["GLBADDRESSNO"].AsString(); !number.isEmpty())
        return address["GLBADDRESSTYPENAME"].AsString() + " - " + number;
    return address["DESCRIPTION"].AsString();
}

} // namespace

TfraAdresFrame::TfraAdresFrame() {
    qryAdres.sql("SELECT * FROM VE_GLBADDRESS WHERE 0 = 1").Open();
    auto& source = add<TupDataSource>("dsAdres", qryAdres);
    source.AutoEdit = false;
    const auto part = [](const char* field, const char* caption) -> Item {
        return Edit{field, caption}.readOnly().noTabStop().tag(TagNoLookup);
    };
    append({
        Choice{EDTADRESLIST, "Adresler"}.tag(TagNoLookup).onChange([this] { AdresBul(); }),
        Fields{part("ADDRESS1", "Adres 1"), part("ADDRESS2", "Adres 2"), part("ADDRESS3", "Adres 3"),
               Inline{part("POSTALCODE", "Posta Kodu"), part("TOWN", "İlçe"), part("CITY", "İl")},
               Inline{part("REGION", "Bölge"), part("STATE", "Eyalet"), part("COUNTRY", "Ülke")}}
            .on(source),
    });
}

void TfraAdresFrame::bind(Field& address, Field& card, const QString& caption) {
    CARDFIELD = &card;
    EDTADRESLIST.Caption = caption;
    EDTADRESLIST.bind(&form()->sourceOf(address.dataSet()), address.FieldName());
}

void TfraAdresFrame::AdresDuzenle() {
    qryAdres.setFilter({});
    qryAdres.SQL =
        "SELECT * FROM VE_GLBADDRESS WHERE " + CompanyCond() +
        " AND CARDTYPE = :CARDTYPE AND CARDID = :CARDID AND CARDID > 0 ORDER BY GLBADDRESSTYPENAME, GLBADDRESSNO";
    qryAdres.open(CARDTYPE, CARDFIELD ? CARDFIELD->AsInteger() : 0);
    ChoiceItems items{{0, ""}};
    qryAdres.forEach([&] { items.push_back({qryAdres["GLBADDRESSID"].value(), describeAddress(qryAdres)}); });
    EDTADRESLIST.Properties.setItems(std::move(items));
    AdresBul();
}

void TfraAdresFrame::AdresBul() {
    qryAdres.setFilter(QString("GLBADDRESSID = %1").arg(EDTADRESLIST.EditValue().toInt()));
}

} // namespace kavrel
