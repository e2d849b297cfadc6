#pragma once

#include "forms/base/row_editing_form.h"

namespace kavrel {

/// A screen whose rows say something about a kind of document (`ROOTID`) and one of its types (`DOCUMENTTYPEID`).
class KindAssignmentForm : public RowEditingForm {
public:
    KindAssignmentForm() { BTNYaz.Visible = false; }

    void BTNSilClick() override;
    void BTNYazClick() override {} // there is no such button

protected:
    /// The grid column of the kind, which offers all but the given ones.
    static Column kindColumn(const QString& caption, const QList<int>& leftOut = {});
    /// The edit of the type, which offers the types of the current row's kind.
    Item typeEdit(DataSet& rows, const QString& caption);
};

} // namespace kavrel
