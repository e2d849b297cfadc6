#pragma once

#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"

namespace kavrel {

/// The payment of a retail slip paid at once: the cash handed over and its change, the cards with their
/// instalments, bonus points, or foreign money with change in either currency. It writes nothing; the slip takes
/// back what was entered.
class TfrmSatisFisiSonuc final : public TfrmupDBForm {
public:
    /// `cards` are the slip's further card payments, edited here.
    explicit TfrmSatisFisiSonuc(DataSet& cards);
    /// Leaves the slip's card payments without its handlers, which would outlive it.
    ~TfrmSatisFisiSonuc() override;

    TupMemoryData& tmpKrediBilgi = add<TupMemoryData>("tmpKrediBilgi");
    TupMemoryData& tmpDovizAlim = add<TupMemoryData>("tmpDovizAlim");
    bool OnLoad = false; ///< the slip is copying values in; nothing is worked out again

    bool onForeignPage() const;
    void showForeignPage();
    /// The change and what is left to pay, after a change of an amount here or on the cards.
    void recalculate();

private:
    DataSet& cards;
    EventBase::Id cardPosted = 0, cardDeleted = 0;
    TupPageControl& pcMain = add<TupPageControl>("pcMain");
    bool inRateChange = false;

    void define() override;
    void FormShow() override;
    void FormKeyDown(KeyEvent& key) override;
    void BTNTamamClick();
    void BTNKapatClick();
    void cashChanged();
    void currencyChanged();
    void foreignAmountChanged(const QString& fieldName);
    void pcMainChange();
    double cardSum() const;
};

} // namespace kavrel
