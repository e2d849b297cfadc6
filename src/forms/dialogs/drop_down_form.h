#pragma once

#include "forms/base/root_form.h"

namespace kavrel {

/// A window without a frame that hangs below an editor, and closes when the user turns elsewhere.
class DropDownForm : public TfrmUpForm {
public:
    void dropDown(Editor& below);

protected:
    /// True while one of its own lists or dialogs has taken the focus.
    virtual bool staysOpen() const { return false; }
};

} // namespace kavrel
