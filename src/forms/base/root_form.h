#pragma once

#include "platform/ui/screen.h"

namespace kavrel {

/// The root of the small windows and dialogs. It translates itself and shows its form code in its caption.
class TfrmUpForm : public Form {
public:
    QString FormCaption;

    void FormKeyDown(KeyEvent& key) override;

protected:
    void FormCreate() override;
};

/// Ends the caption in "  [code]" unless it shows the code already. Code 0 adds nothing.
void showFormCode(Form& form, int formCode);

} // namespace kavrel
