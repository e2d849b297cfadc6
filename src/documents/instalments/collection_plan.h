#pragma once

#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/layout.h"

namespace kavrel {

/// A group with the edits of a series of notes: how many, from when, and weekly on a weekday or monthly on a day
/// (SPARTCOUNT, SSTARTDATE, SWEEKMONTH, SSTARTDAY, SMONTHDAY). A dialog appends its own edits to it by its name.
ContainerItem noteRhythmGroup(const QString& caption, const QString& name);
/// Shows the weekday of a weekly series, or the day of a monthly one.
void showNoteRhythm(Form& form, const DataSet& plan);

/// What the collection plan works on: the sale's header and the plan's tables, which the sale keeps and stores
/// with its record.
struct SalePlan {
    DataSet& header;
    TupMemoryData& plan;    ///< one row: cash, the sums of cards, cheques and notes, and the rhythm of the notes
    TupMemoryData& cards;   ///< credit-card lines
    TupMemoryData& cheques; ///< cheques received
    TupMemoryData& notes;   ///< the promissory notes
};

/// What the sale's document type gives a new plan.
struct PlanDefaults {
    int chequeCashId = 0; ///< CASHIDC and CASHIDS, the portfolios of cheques and notes
    int noteCashId = 0;
    bool cutAddsToPrice = false; ///< CUTADDPRICE: bank cuts do not raise the sale
};

/// How the total of an instalment sale is collected: cash at once with a cash discount, cards whose bank cut becomes
/// a due difference, cheques with a monthly rate, and a series of notes with a due difference of their own. The due
/// differences go into the sale's interest, which raises its total; the raised total comes back here.
class TfrmFaturaOdeme final : public TfrmupDBForm {
public:
    TfrmFaturaOdeme(SalePlan sale, std::function<bool()> saleEditing, std::function<bool()> saleComputing);

    /// The plan's row of a new sale.
    void startPlan(const PlanDefaults& defaults);
    /// Shows the plan; true when the user confirmed it.
    bool show(const PlanDefaults& defaults);
    /// The sale's total changed.
    void saleTotalChanged();

private:
    SalePlan sale;
    PlanDefaults defaults;
    std::function<bool()> saleEditing, saleComputing;
    bool CanChange = true;
    double EskiFaturaToplam = 0, YeniFaturaToplam = 0, EskiBankaVadeFarki = 0, EskiCekVadeFarki = 0;

    TupMemoryData &tmpInvPay, &tmpInvPayBanka, &tmpInvPayCek, &tmpInvPaySenet;

    void define() override;
    void FormShow() override;
    void FormKeyDown(KeyEvent& key) override;

    void planCalcFields();
    void editPlan();
    void buildNotes();
    void cardChanged();
    void chequeChanged(bool byRate);
    void sumCards();
    void sumCheques();
    void sumNotes();
    /// Puts the plan's due differences into the sale's interest, and answers the sale's new total.
    void applyDueDifferences();
    double paidBeforeNotes() const;
    void resetRemainder();
    void confirm();
};

} // namespace kavrel
