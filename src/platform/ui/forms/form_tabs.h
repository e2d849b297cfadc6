#pragma once

#include "platform/ui/forms/forms.h"

#include <optional>

class QSplitter;

namespace kavrel {

/// Shows the open child forms as tabs that can be closed. Ctrl+Tab turns to the next and Ctrl+F4
/// closes one. The main window passes it to setFormHost().
class FormTabs : public Control, public FormHost {
public:
    ~FormTabs() override;

    /// A form was opened, closed or brought to the front.
    Event<FormTabs&> OnChange;

    std::vector<Form*> forms() const;
    Form* current() const { return current_; }
    /// Turns to the next or previous form.
    void turn(bool forward = true);
    /// Shows all forms at once, sharing the area in this direction; with nothing, only the current one.
    void tile(std::optional<Qt::Orientation> direction);

    void showChild(Form& form) override;
    void removeChild(Form& form) override;
    void childChanged(Form&) override { changed(); }
    bool grows() const override { return true; }
    void handleKey(KeyEvent& key) override;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;

private:
    QWidget* page();

    std::optional<Qt::Orientation> tiling_;
    QPointer<QSplitter> tiles_;
    std::vector<Watched<Form>> forms_;
    Watched<Form> current_;
};

} // namespace kavrel
