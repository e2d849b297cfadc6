#include "documents/slips/bank_instructions.h"

#include "core/data/conditions.h"
#include "core/lookups/definitions.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/money_slip.h"
#include "forms/base/form_rules.h"

namespace kavrel {
namespace {

constexpr int InstructionPickerCode = 900015;

/// The open instructions up to a date: to one bank, or with 0 to any.
class TfrmBankaTalimatSecim final : public TfrmupDBForm {
public:
    TupQuery& qrySecilen = ownQuery("qrySecilen", R"(
        SELECT * FROM VE_BANKDIRECTION
        WHERE COMPANYID = :QCID AND CPERIODID = :QCPID AND STATUS = 2 AND TRANSDATE <= :QTD AND :QACTID IN (0, BANKID)
        ORDER BY TRANSDATE, RECEIPTNO)");

    TfrmBankaTalimatSecim(int bankId, const Value& date) {
        Tag = InstructionPickerCode;
        qrySecilen.open(session().CompanyId, session().CPeriodId, date, bankId);
    }

    Values chosen(const QString& field) const {
        const GridView& view = *viewOf(qrySecilen);
        Values values;
        for (const int record : view.selectedRecords())
            values.push_back(view.value(record, field));
        return values;
    }

private:
    void define() override {
        Caption = "Banka Talimat Seçimi";
        WindowSize = {860, 440};
        layout({Grid{qrySecilen,
                     {{"RECEIPTNO", "Fiş No"},
                      {"TRANSDATE", "Tarih"},
                      {"BANKNAME", "Banka"},
                      {"DESCRIPTION", "Açıklama"},
                      {"TOTAL", "Toplam"},
                      {"CURRCODE", "Döviz"}}}
                    .readOnly()
                    .multiSelect()
                    .fitColumns()
                    .onDblClick([this] { ModalResult = mrOk; }),
                Buttons{OkButton{{}, "Seç"}, CancelButton{}}});
    }
};

void appendLinesOf(const Value& instruction, TfrmFISPARACLASS& slip) {
    DataSet& lines = slip.tmpDetail;
    // Chosen twice, it would be paid twice.
    if (lines.findRow("GLBALERTID", {instruction}) >= 0)
        return;
    for (DataSet& payment : TupQuery("SELECT * FROM VE_BANKDIRECTIONITEM WHERE " + CompanyPeriodCond() +
                                         " AND RECEIPTID = :ID ORDER BY ITEMNO",
                                     instruction)) {
        lines.Append();
        {
            const Override withItsRate(lines.Tag, TagFilledByCode);
            lines.copyRecordFrom(payment, {"ITEMNO", "RECEIPTID"});
        }
        lines["GLBALERTID"] = instruction;
        lines.Post();
    }
}

} // namespace

void takeBankInstructions(TfrmFISPARACLASS& slip) {
    const bool ofBank = slip.Root.BaslikCard == "BANK";
    const auto picker = makeForm<TfrmBankaTalimatSecim>(&slip, ofBank ? slip.headerCard().AsInteger() : 0,
                                                        slip.qryMaster["TRANSDATE"].value());
    if (picker->ShowModal() != mrOk || picker->qrySecilen.IsEmpty())
        return;
    {
        const Override totalsLater(slip.DetaySatirToplama, true);
        const Quiet quiet(slip.tmpDetail);
        slip.tmpDetail.Cancel();
        if (ofBank && slip.headerCard().AsInteger() == 0)
            slip.headerCard() = picker->qrySecilen["BANKID"];
        for (const Value& instruction : picker->chosen("RECEIPTID"))
            appendLinesOf(instruction, slip);
    }
    slip.TmpDetailSatirTopla();
    if (slip.DBGDetail.CanFocus())
        slip.DBGDetail.SetFocus();
}

void setInstructionStatus(int receiptId, int status) {
    if (receiptId != 0)
        db().execute("UPDATE BANKDIRECTION SET STATUS = :STATUS WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                     status, receiptId);
}

namespace {

void setStatusOfLines(const DataSet& lines, int status) {
    if (!lines.has("GLBALERTID"))
        return;
    for (int row = 0; row < lines.rowCount(); ++row)
        setInstructionStatus(lines.valueAt(row, lines["GLBALERTID"]).toInt(), status);
}

/// The instructions that the stored lines carried out open again, whether the slip changes or goes; those of the lines
/// saved now close once they are written.
const KindRulesRegistration instructionsCarriedOut{{
    .withdraw =
        [](const StoredDocument& stored) {
            if (hasTrait(stored.kind, KindTrait::TakesBankInstructions))
                setStatusOfLines(stored.lines, StatusOpen);
        },
    .afterPosting =
        [](const WrittenDocument& written, const DocumentInSave&) {
            if (hasTrait(written.kind, KindTrait::TakesBankInstructions))
                setStatusOfLines(written.lines, StatusClosed);
        },
}};

} // namespace

} // namespace kavrel
