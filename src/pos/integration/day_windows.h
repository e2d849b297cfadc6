#pragma once

#include <QDate>
#include <QString>

namespace kavrel {
class Form;
}

namespace kavrel::pos {

struct RegisterDay;

/// The documents window of an integration: what a register day will make, and "Entegre Et".
class RegisterDayWindow {
public:
    virtual ~RegisterDayWindow() = default;
    /// Fills the window with what the day will make.
    virtual void VeriHazirla(const RegisterDay& day) = 0;
    /// Integrates the prepared day without showing the window, as "Entegre Et" and "Kapat" would.
    virtual void integrateUnseen() = 0;
};

/// The staged receipts of a register over the days, with their lines and card payments.
void showRegisterSales(Form* owner, int formCode, int branchId, const QString& registerNo, QDate from, QDate to);
/// The documents that the integration of a register day made.
void showIntegrationLinks(Form* owner, int summaryId);

} // namespace kavrel::pos
