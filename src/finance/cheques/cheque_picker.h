#pragma once

#include "forms/selections/tick_list_form.h"

namespace kavrel {

/// The list from which a movement slip ticks the cheques or notes that it moves. It shows the ticked count, their
/// total and their average due date, and asks before a paper that is not due yet is ticked for a collection or a
/// payment. After OK, `tmpSecilen` holds the ticked papers.
///
///     picker->KartName = "ÇEK";
///     picker->Listele("SELECT * FROM VE_CS WHERE ...", slipDate, movementKind);
///     if (picker->ShowModal() == mrOk) ...
class TfrmCekSenetSecim : public TfrmUpSecimClass {
public:
    TfrmCekSenetSecim();

    QString KartName = "ÇEK";
    QDateTime IslemTarihi; ///< the slip's date
    int IslemTipi = 0;     ///< the slip's kind of movement

    TupLabel &lblSecilenTutar = add<TupLabel>("lblSecilenTutar"), &lblOrtalamaVade = add<TupLabel>("lblOrtalamaVade"),
             &lblSecilenAdet = add<TupLabel>("lblSecilenAdet");

    /// Offers the papers of `sql`, a query over VE_CS.
    void Listele(const QString& sql, const QDateTime& date, int kind);
    /// Calls the papers notes: the picker's caption and number column say so, and the bank's number is hidden.
    void forNotes();

    double SecilenTutar = 0; ///< the ticked total
    double VadeToplam = 0;   ///< the sum of days to the due date times the amount
    double OrtalamaVade = 0; ///< in days from today

protected:
    void define() override;
    void FormKeyDown(KeyEvent& key) override;
    void MainPopupMenuOnPopup() override;

private:
    void tmpListeAfterPost();
    void tmpListeBeforePost();
};

} // namespace kavrel
