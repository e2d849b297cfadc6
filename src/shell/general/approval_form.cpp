#include "core/data/queries.h"
#include "core/documents/receipt_types.h"
#include "core/lookups/definitions.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "shell/general/approvals.h"

namespace kavrel {
namespace {

/// The documents that wait for the approval of the user's employee.
class TfrmOnayEkrani final : public TfrmupDBForm {
    TupImageComboBox &edtKaynak = add<TupImageComboBox>("edtKaynak"), &edtSeviye = add<TupImageComboBox>("edtSeviye");
    TupMemoryData& tmpFisler = add<TupMemoryData>("tmpFisler")
                                   .with({{"SEC", ftBoolean},
                                          {"RECEIPTID", ftInteger},
                                          {"RECEIPTNO", ftWideString},
                                          {"RECEIPTTYPE", ftInteger},
                                          {"DOCUMENTNO", ftWideString},
                                          {"TRANSDATE", ftDate},
                                          {"ACTNO", ftWideString},
                                          {"ACTNAME", ftWideString},
                                          {"DESCRIPTION", ftWideString},
                                          {"TOTAL", ftCurrency}});

    void define() override {
        Caption = "Onay Ekranı";
        Icon = "check";
        const QString employee = GetCompanyFieldValue("EMPLOYEE", "EMPLOYEENAME", "EMPLOYEEID", session().EmployeeId);
        layout({
            Toolbar{Button{"btnOnaysiz", "Onaylanmamış Kayıtlar", [this] { listDocuments(false); }}.icon("clock"),
                    Button{"btnOnayli", "Onaylı Kayıtlar", [this] { listDocuments(true); }}.icon("check"), Separator{},
                    Button{"btnKaydet", "Kaydet", [this] { approveTicked(); }}.icon("save").tag(RightSave), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close").cancels())},
            Columns{Fields{Choice{edtKaynak, "Kaynak"}.onChange([this] { offerLevels(); })},
                    Fields{Choice{edtSeviye, "Seviye"}.onChange([this] { tmpFisler.EmptyTable(); })},
                    Fields{Edit{add<TupTextEdit>("edtPersonel"), "Personel"}.value(employee).readOnly()}},
            Group{" Fişler ", Grid{tmpFisler,
                                   {Column{"SEC", "Onay"}.editable(),
                                    {"RECEIPTNO", "Fiş No"},
                                    Column{"RECEIPTTYPE", "Evrak Türü"}.choice(),
                                    {"DOCUMENTNO", "Evrak No"},
                                    {"TRANSDATE", "Tarih"},
                                    {"ACTNO", "Cari No"},
                                    Column{"ACTNAME", "Cari Adı"}.width(30),
                                    Column{"DESCRIPTION", "Açıklama"}.width(26),
                                    Column{"TOTAL", "Toplam", Footer::Sum}.format("#,##0.00").width(14)}}
                                  .readOnly()
                                  .named("grdFisler")},
        });
        LoadComboValues(edtKaynak.Properties, nullptr, ComboSorgusuHazirla(lookupDefinition("ROOTAPPROVE")).ordered());
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
    }

    int kind() const { return edtKaynak.EditValue().toString().toInt(); }
    QString level() const { return edtSeviye.EditValue().toString(); }

    /// Starts at the employee's own first level.
    void offerLevels() {
        edtSeviye.Properties.setItems({});
        Value own;
        for (const Approver& step : readApprovers()) {
            if (step.kind != kind())
                continue;
            if (edtSeviye.Properties.indexOf(step.level) < 0)
                edtSeviye.Properties.addItem(step.level, step.level);
            if (own.isNull() && step.employeeId == session().EmployeeId)
                own = step.level;
        }
        edtSeviye.setEditValue(own);
        tmpFisler.EmptyTable();
        LoadReceiptType(viewOf(tmpFisler)->column("RECEIPTTYPE").Properties, kind());
    }

    void listDocuments(bool approved) {
        if (kind() == 0 || level().isEmpty())
            MessageAbort("Kaynak ve Seviye seçiniz.");
        TupQuery documents(documentsToApprove(kind(), level(), approved));
        tmpFisler.LoadFromDataSet(documents);
        viewOf(tmpFisler)->column("SEC").Visible = !approved;
    }

    void approveTicked() {
        YetkiKontrol(*this, get<Component>("btnKaydet"), true);
        tmpFisler.CheckBrowseMode();
        std::vector<int> ticked;
        tmpFisler.forEach([&] {
            if (tmpFisler["SEC"].AsBoolean())
                ticked.push_back(tmpFisler["RECEIPTID"].AsInteger());
        });
        if (ticked.empty())
            MessageAbort("Onaylanacak fişleri işaretleyiniz.");
        notify(QString("%1 fiş onaylandı.").arg(approveDocuments(kind(), level(), ticked)));
        listDocuments(false);
    }
};

const RegisterForm<TfrmOnayEkrani> registration{"TfrmOnayEkrani"};

} // namespace
} // namespace kavrel
