// The window in which a delivery order's address is chosen or added.
#include "restaurant/screens/address_picker.h"

#include "core/messages/dialogs.h"
#include "platform/data/memory_data.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/delivery/delivery_addresses.h"
#include "restaurant/screens/touch_dialogs.h"

namespace kavrel::restaurant {
namespace {

enum TCloseType { ctClose, ctCloseWithGLBADDRESSID };

class TfraAdresForm final : public Form {
public:
    int CARDFIELD = 0;
    int GLBADDRESSID = 0;
    QString NEWADDRESS;
    TCloseType CloseType = ctClose;
    ListBox& EDTADRESLIST = add<ListBox>("EDTADRESLIST");
    TupMemoryData& tmpGlbAddr = add<TupMemoryData>("tmpGlbAddr")
                                    .with({{"ADDRESS1", ftWideString, 50, "Adres 1"},
                                           {"ADDRESS2", ftWideString, 50, "Adres 2"},
                                           {"ADDRESS3", ftWideString, 50, "Adres 3"},
                                           {"POSTALCODE", ftWideString, 10, "Posta Kodu"},
                                           {"CITY", ftWideString, 30, "İl"},
                                           {"TOWN", ftWideString, 30, "İlçe"},
                                           {"COUNTRY", ftWideString, 30, "Ülke"},
                                           {"STATE", ftWideString, 30, "Eyalet"},
                                           {"REGION", ftWideString, 30, "Bölge"},
                                           {"GLBADDRESSID", ftInteger, 0, "Adres"},
                                           {"GSM", ftString, 20, "Gsm"}});
    std::vector<DeliveryAddress> addresses;

    void FormShow() override { giveKeyboards(*this); }

    void AdresDuzenle() {
        get<Control>("btnAdresEkle").Enabled = true;
        tmpGlbAddr.Open();
        tmpGlbAddr.Cancel();
        EDTADRESLIST.Clear();
        addresses = addressesOf(CARDFIELD);
        for (const DeliveryAddress& address : addresses)
            EDTADRESLIST.Add(listText(address), address.id);
        const Quiet quiet{tmpGlbAddr};
        tmpGlbAddr.EmptyTable();
        tmpGlbAddr.Append();
        tmpGlbAddr["GLBADDRESSID"] = 0;
        tmpGlbAddr.Post();
    }

    /// What the order gets once the window closes.
    std::optional<ChosenAddress> outcome() {
        if (CloseType != ctCloseWithGLBADDRESSID)
            return std::nullopt;
        tmpGlbAddr.CheckBrowseMode();
        NEWADDRESS = orderAddressText(typed());
        return ChosenAddress{GLBADDRESSID, NEWADDRESS};
    }

private:
    void define() override {
        Caption = "Adresler";
        WindowSize = {900, 560};
        EDTADRESLIST.FontSize = 14;
        EDTADRESLIST.OnClick += [this](ListBox&) { EDTADRESLISTPropertiesChange(); };
        layout({
            Columns{Group{"Adresler", Item{EDTADRESLIST}},
                    Rows{Edit{"ADDRESS1", "Adres 1"}, Edit{"ADDRESS2", "Adres 2"}, Edit{"GSM", "Gsm"},
                         Edit{"TOWN", "İlçe"}, Edit{"CITY", "İl"}, Stretch{}}
                        .on(tmpGlbAddr)},
            Buttons{Button{"btnAdresEkle", "Adres Ekle", [this] { btnAdresEkleClick(); }},
                    Button{"btnKaydet", "Kaydet", [this] { btnKaydetClick(); }}.disabled(),
                    Button{"btnSec", "SEÇ", [this] { btnSecClick(); }}, CancelButton{"Vazgeç"}},
        });
        for (const char* name : {"edtADDRESS1", "edtADDRESS2", "edtGSM", "edtTOWN", "edtCITY"})
            get<Control>(name).FontSize = 14;
        for (const char* name : {"btnAdresEkle", "btnKaydet", "btnSec", "btnCancel"}) {
            get<TupFlatButton>(name).Height = 3;
            get<TupFlatButton>(name).Width = 14;
        }
    }

    DeliveryAddress typed() {
        DeliveryAddress address;
        address.id = tmpGlbAddr["GLBADDRESSID"].AsInteger();
        address.address1 = tmpGlbAddr["ADDRESS1"].AsString();
        address.address2 = tmpGlbAddr["ADDRESS2"].AsString();
        address.address3 = tmpGlbAddr["ADDRESS3"].AsString();
        address.postalCode = tmpGlbAddr["POSTALCODE"].AsString();
        address.city = tmpGlbAddr["CITY"].AsString();
        address.town = tmpGlbAddr["TOWN"].AsString();
        address.country = tmpGlbAddr["COUNTRY"].AsString();
        address.state = tmpGlbAddr["STATE"].AsString();
        address.region = tmpGlbAddr["REGION"].AsString();
        address.gsm = tmpGlbAddr["GSM"].AsString();
        return address;
    }

    /// The address touched in the list fills the fields.
    void EDTADRESLISTPropertiesChange() {
        get<Control>("btnKaydet").Enabled = false;
        const int row = EDTADRESLIST.ItemIndex();
        if (row < 0 || row >= int(addresses.size()))
            return;
        const DeliveryAddress& address = addresses[size_t(row)];
        tmpGlbAddr.Edit();
        tmpGlbAddr["ADDRESS1"] = address.address1;
        tmpGlbAddr["ADDRESS2"] = address.address2;
        tmpGlbAddr["ADDRESS3"] = address.address3;
        tmpGlbAddr["POSTALCODE"] = address.postalCode;
        tmpGlbAddr["CITY"] = address.city;
        tmpGlbAddr["TOWN"] = address.town;
        tmpGlbAddr["COUNTRY"] = address.country;
        tmpGlbAddr["STATE"] = address.state;
        tmpGlbAddr["REGION"] = address.region;
        tmpGlbAddr["GSM"] = address.gsm;
        tmpGlbAddr["GLBADDRESSID"] = address.id;
        tmpGlbAddr.Post();
        GLBADDRESSID = address.id;
    }

    /// Empty fields for a new address, which "Kaydet" stores.
    void btnAdresEkleClick() {
        tmpGlbAddr.Cancel();
        tmpGlbAddr.Edit();
        for (const char* field :
             {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "CITY", "TOWN", "COUNTRY", "STATE", "REGION", "GSM"})
            tmpGlbAddr[field] = QString();
        tmpGlbAddr["GLBADDRESSID"] = 0;
        EDTADRESLIST.ItemIndex = -1;
        get<Control>("edtADDRESS1").SetFocus();
        get<Control>("btnKaydet").Enabled = true;
    }

    void btnKaydetClick() {
        tmpGlbAddr.CheckBrowseMode();
        if (MsgSor("Yeni Adres kayıt edilsin mi ?"))
            GLBADDRESSID = addDeliveryAddress(CARDFIELD, typed());
        get<Control>("btnAdresEkle").Enabled = true;
        get<Control>("btnKaydet").Enabled = false;
        CloseType = ctCloseWithGLBADDRESSID;
        ModalResult = mrOk;
    }

    void btnSecClick() {
        CloseType = ctCloseWithGLBADDRESSID;
        ModalResult = mrOk;
    }
};

} // namespace

std::optional<ChosenAddress> chooseDeliveryAddress(int actId) {
    auto picker = makeForm<TfraAdresForm>();
    picker->CARDFIELD = actId;
    picker->AdresDuzenle();
    if (picker->ShowModal() != mrOk)
        return std::nullopt;
    return picker->outcome();
}

} // namespace kavrel::restaurant
