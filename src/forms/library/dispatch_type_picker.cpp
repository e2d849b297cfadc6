#include "forms/library/dispatch_type_picker.h"

#include "core/session/session.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmFaturalasmayanEvrakTuruSecim final : public Form {
public:
    int chosenType() { return qryTypes.IsEmpty() ? -1 : qryTypes["DOCUMENTTYPEID"].AsInteger(); }

private:
    TupQuery& qryTypes = add<TupQuery>("qryTypes").sql(R"(
        SELECT DOCUMENTTYPEID, DOCUMENTTYPE, DESCRIPTION FROM DOCUMENTTYPE
        WHERE COMPANYID = :CID AND ROOT = 102 AND NOTINVOICE = 1 ORDER BY DOCUMENTTYPEID DESC)");

    void define() override {
        Caption = "Faturalaşmayan Evrak Türü Seçim";
        WindowSize = {520, 340};
        layout({
            Grid{qryTypes, {{"DOCUMENTTYPE", "No"}, {"DESCRIPTION", "Açıklama"}}}.readOnly().fitColumns().onDblClick(
                [this] { ModalResult = mrOk; }),
            Buttons{OkButton{}, CancelButton{}},
        });
        qryTypes.open(session().CompanyId);
    }
};

} // namespace

int FaturalasmayanEvrakSec() {
    const auto picker = makeForm<TfrmFaturalasmayanEvrakTuruSecim>();
    return picker->ShowModal() == mrOk ? picker->chosenType() : -1;
}

} // namespace kavrel
