#pragma once

#include "platform/ui/screen.h"

#include <QDate>

namespace kavrel {

/// Asks for the day from which a query of the register of e-document users starts.
class TfrmSelectDate final : public Form {
public:
    /// Filled by "Sorgula"; empty while it is shown and after a cancel.
    QString ResultdateStr, ResultdateYYmm;
    QDate Resultdate;
    QDate proposed; ///< shown when it opens

private:
    void define() override;
    void FormShow() override;
    void BitBtnKabulEtClick();
};

} // namespace kavrel
