#pragma once

#include "platform/ui/forms/forms.h"
#include "schema/upgrade/upgrade.h"

#include <QElapsedTimer>

namespace kavrel::schema {

/// What a stage is called in the session's language.
QString captionOf(Stage stage);

class TfrmUpgradeProgress;

/// Shows a run in a window of its own, with a stop button, and keeps the owner disabled for as long as it lives.
class ProgressWindow final : public UpgradeProgress {
public:
    ProgressWindow(Form& owner, const QString& caption);
    ~ProgressWindow() override;

    void beginStage(Stage stage, int steps) override;
    void beginTable(const TableDefinition& table) override;
    void beginStep(const QString& text) override;
    void failed(const QString& message) override;
    bool stopRequested() override;

private:
    Form& owner;
    Owned<TfrmUpgradeProgress> window;
    QElapsedTimer sincePainted;
    int step = 0;
};

} // namespace kavrel::schema
