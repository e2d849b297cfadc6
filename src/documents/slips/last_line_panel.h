#pragma once

namespace kavrel {

class TfrmFISCLASS;
class TupLabel;

/// Above the lines of a sales invoice, `pnlSonIslemInfo` repeats the line that was entered last. A click goes to it.
class LastLinePanel {
public:
    explicit LastLinePanel(TfrmFISCLASS& slip);

    /// Shows the current line.
    void show();
    void hide();

private:
    void goToLine();

    TfrmFISCLASS& slip;
    TupLabel& label;
};

} // namespace kavrel
