#include "schema/manager/progress_window.h"

#include "core/log/log.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

namespace kavrel::schema {
namespace {

constexpr int paintInterval = 50;

QString inLanguage(const char* turkish, const char* other) { return session().LangId == LangTurkish ? turkish : other; }

} // namespace

QString captionOf(Stage stage) {
    switch (stage) {
    case Stage::Patches:
        return inLanguage("Veriler Düzeltiliyor...", "Data Patching...");
    case Stage::Tables:
        return inLanguage("Dosya Güncelleniyor...", "Table Updating...");
    case Stage::Routines:
        return inLanguage("Fonksiyonlar Güncelleniyor...", "Function Updating...");
    case Stage::SystemData:
        return inLanguage("Xml Dosyaları Yükleniyor...", "Xml File Loading...");
    case Stage::Views:
        return inLanguage("Görünüm Güncelleniyor...", "View Updating...");
    case Stage::Improvements:
        return inLanguage("Varsayılan İyileştirmeler Uygulanıyor...", "Default Improvements...");
    }
    return {};
}

class TfrmUpgradeProgress final : public Form {
public:
    TupLabel& lblMain = add<TupLabel>("lblMain");
    TupLabel& lblChild = add<TupLabel>("lblChild");
    ProgressBar& pbMain = add<ProgressBar>("pbMain");
    ProgressBar& pbChild = add<ProgressBar>("pbChild");
    bool GuncellemeDevam = true;

private:
    void define() override {
        WindowSize = {520, 0};
        StayOnTop = true;
        pbMain.Max = int(Stage::Improvements) + 1;
        layout({
            Label{lblMain}.bold(),
            pbMain,
            Label{lblChild}.style(TextStyle::Muted),
            pbChild,
            Buttons{Button{"btnDurdur", inLanguage("Durdur", "To Stop"), [this] { GuncellemeDevam = false; }}},
        });
    }

    void FormCloseQuery(bool& canClose) override {
        GuncellemeDevam = false;
        canClose = false;
    }
};

ProgressWindow::ProgressWindow(Form& owner, const QString& caption)
    : owner(owner), window(makeForm<TfrmUpgradeProgress>()) {
    owner.Enabled = false;
    window->Caption = caption;
    window->Show();
    sincePainted.start();
}

ProgressWindow::~ProgressWindow() { owner.Enabled = true; }

void ProgressWindow::beginStage(Stage stage, int steps) {
    window->lblMain.Caption = db().address().database + " | " + captionOf(stage);
    window->pbMain.Position = int(stage);
    window->lblChild.Caption = QString();
    window->pbChild.Max = steps;
    window->pbChild.Position = step = 0;
    ProcessMessages(true);
}

void ProgressWindow::beginTable(const TableDefinition& table) {
    beginStep(inLanguage("Dosya No : ", "File No : ") + QString::number(table.number) + "  " + table.name);
}

void ProgressWindow::beginStep(const QString& text) {
    ++step;
    if (!sincePainted.hasExpired(paintInterval))
        return;
    window->lblChild.Caption = text;
    window->pbChild.Position = step;
    ProcessMessages(true);
    sincePainted.restart();
}

void ProgressWindow::failed(const QString& message) { WriteLog(message); }

bool ProgressWindow::stopRequested() { return !window->GuncellemeDevam; }

} // namespace kavrel::schema
