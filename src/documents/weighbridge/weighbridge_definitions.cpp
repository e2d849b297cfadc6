// The definitions of the weighbridge: the types of its tickets and its address book; and the prompt that finds a
// vehicle on the premises by its plate.
#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/weighbridge/weighbridge_rules.h"
#include "forms/base/data_form.h"
#include "forms/definitions/document_type_form.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

using weighbridge::TicketKind;

class TfrmScalesTanim final : public TfrmUpEvrakTanim {
    void define() override {
        Caption = "Kantar Tanımları";
        section("Evrak Türleri");
        TupQuery& types =
            documentTypes({TicketKind, "Tip Tanımları"},
                          {{"DESCRIPTION", "Açıklama"}, {"RECEIPTNO", "Fiş No"}, Column{"VAT", "Kdv"}.width(8)});
        types.BeforePost += [&types] { types["ROOT"] = TicketKind; };
        section("");
        TupQuery& addresses = definition({.key = "Addresses",
                                          .caption = "Adres Tanımları",
                                          .table = "SCALESADDRESS",
                                          .id = "SCALESADDRESSID",
                                          .order = "ADDRESS",
                                          .heading = "Adresler"},
                                         {Column{"ADDRESS", "Adres"}.width(60),
                                          Column{"TOWN", "İlçe"}.width(20),
                                          {"VISIBLE", "Görünür"},
                                          {"KM", "Km"}});
        // The addresses come from the tickets; here they are only looked at, shown or hidden.
        addresses.BeforeDelete += [] { MessageAbort("Adresi Silemezsiniz."); };
        addresses.BeforeInsert += [&addresses] {
            if (addresses.IsEmpty() || addresses["ADDRESS"].AsString().trimmed().isEmpty())
                MessageAbort("Adresi Buradan Ekleyemezsiniz");
        };
        addresses.BeforePost += [&addresses] {
            if (addresses["ADDRESS"].AsString().trimmed().isEmpty())
                MessageAbort("Adresi Boşaltamazsınız");
        };
    }

    /// The tickets take their type from the previous ticket, so the screen's default box only shows.
    void SetButtons() override {
        TfrmUpEvrakTanim::SetButtons();
        auto& box = get<CustomEdit>("cbDefaultDocumentType");
        box.Caption = "Öncelikli Evrak Türü";
        box.Enabled = false;
    }
};

const RegisterForm<TfrmScalesTanim> definitions{"TfrmScalesTanim"};

/// Finds a vehicle that is on the premises, that is one with an open ticket, by its plate.
class TfrmKantarTakipPlakaSor final : public TfrmupDBForm {
public:
    TupMemoryData& tmpPlaka = add<TupMemoryData>("tmpPlaka").with({{"CARSSCALESID", ftInteger}});

private:
    void define() override {
        Caption = "Plaka";
        tmpPlaka.Open();
        tmpPlaka.Append();
        layout({
            Fields{Choice{"CARSSCALESID", "Plaka No", openVehicles()}.named("cbPlaka")}.on(tmpPlaka),
            Buttons{OkButton{[this] { choose(); }, "Seç"}, CancelButton{"Kapat"}},
        });
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        focus(&get<Control>("cbPlaka"));
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter")) {
            key.swallow();
            if (tmpPlaka["CARSSCALESID"].AsInteger() > 0)
                ModalResult = mrOk;
            return;
        }
        TfrmupDBForm::FormKeyDown(key);
    }

    void choose() {
        tmpPlaka.CheckBrowseMode();
        if (tmpPlaka["CARSSCALESID"].AsInteger() <= 0)
            throw Abort();
    }

    /// A vehicle with two open tickets is listed twice, as the tickets are.
    static ChoiceItems openVehicles() {
        ChoiceItems items;
        const TupQuery vehicles(R"(
            SELECT C.CARSSCALESID, C.NUMBERPLATE FROM STOCKSCALES S
            JOIN CARSSCALES C ON C.COMPANYID = S.COMPANYID AND C.CARSSCALESID = S.CARSSCALESID
            WHERE S.COMPANYID = :CI AND S.STATUS = 2 ORDER BY S.STOCKSCALESID)",
                                session().CompanyId);
        for (DataRow row : vehicles.rows())
            items.push_back({row["CARSSCALESID"].AsInteger(), row["NUMBERPLATE"].AsString()});
        return items;
    }
};

const RegisterForm<TfrmKantarTakipPlakaSor> platePrompt{"TfrmKantarTakipPlakaSor"};

} // namespace
} // namespace kavrel
