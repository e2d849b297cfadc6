// The one window in which long work shows how far it has come. It is no form, so the screen that does the work stays
// the active one.
#include "core/messages/status.h"
#include "platform/data/dataset.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/look/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kavrel {
namespace {

constexpr int windowWidth = 360;
constexpr int repaintMilliseconds = 50;
constexpr int bannerColour = 0x8E7541;

class TfrmProgressForm final : public QFrame {
public:
    explicit TfrmProgressForm(QWidget* owner)
        : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        setObjectName("frmProgressForm");
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        setFixedWidth(windowWidth);
        lblAna.setTextFormat(Qt::PlainText);
        lblAna.setAlignment(Qt::AlignCenter);
        lblAna.setWordWrap(true);
        pbMain.setTextVisible(false);
        lblChild.setObjectName("lblChild");
        lblChild.setTextFormat(Qt::PlainText);
        lblChild.setAlignment(Qt::AlignCenter);
        pbChild.setTextVisible(false);
        btnDurdur.setFocusPolicy(Qt::NoFocus);
        connect(&btnDurdur, &QPushButton::clicked, this, [this] { stopRequested = true; });
        auto* rows = new QVBoxLayout(this);
        rows->setContentsMargins(18, 16, 18, 16);
        rows->addWidget(&lblAna);
        rows->addWidget(&pbMain);
        rows->addWidget(&lblChild);
        rows->addWidget(&pbChild);
        rows->addWidget(&btnDurdur, 0, Qt::AlignHCenter);
    }

    void configure(const Progress& progress) {
        const int max = progress.max >= 0 ? progress.max : progress.data ? progress.data->RecordCount() : 0;
        lblAna.setText(progress.caption);
        pbMain.setRange(0, max);
        pbMain.setValue(0);
        pbMain.setVisible(!progress.banner || max > 0);
        btnDurdur.setVisible(progress.data != nullptr);
        lblChild.hide();
        pbChild.hide();
        colour(progress);
        adjustSize();
        if (parentWidget())
            move(parentWidget()->geometry().center() - rect().center());
        show();
        repaintNow();
    }

    /// Answers whether the work is complete.
    bool advance(const QString& caption, int position, const DataSet* data) {
        const int reached = position >= 0 ? position : data ? data->RecNo() : 0;
        const bool complete = position >= 0 ? pbMain.maximum() > 0 && position >= pbMain.maximum()
                                            : data && (data->Eof() || reached >= data->RecordCount());
        if (!complete && sincePaint.elapsed() >= repaintMilliseconds) {
            lblAna.setText(caption);
            pbMain.setValue(reached);
            repaintNow();
        }
        return complete;
    }

    /// The records of the step under way, as a line of their own under the main one.
    void child(const QString& text, int position, int max) {
        if (!lblChild.isHidden() && sincePaint.elapsed() < repaintMilliseconds)
            return;
        const int end = std::max(max, 0);
        lblChild.setText(text);
        pbChild.setRange(0, end);
        pbChild.setValue(std::clamp(position, 0, end));
        if (lblChild.isHidden() || pbChild.isHidden() == (max > 0)) {
            lblChild.show();
            pbChild.setVisible(max > 0);
            adjustSize();
        }
        repaintNow();
    }

    bool stopRequested = false;

private:
    void colour(const Progress& progress) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, progress.banner      ? colorFromNumber(bannerColour)
                                           : progress.formColor ? colorFromNumber(*progress.formColor)
                                                                : theme::surface);
        colours.setColor(QPalette::WindowText, progress.banner      ? QColor(Qt::white)
                                               : progress.fontColor ? colorFromNumber(*progress.fontColor)
                                                                    : theme::text);
        setPalette(colours);
        QFont font = lblAna.font();
        font.setBold(progress.banner || progress.fontColor);
        lblAna.setFont(font);
    }

    void repaintNow() {
        const QPointer self(this);
        qApp->installEventFilter(this);
        QCoreApplication::processEvents(btnDurdur.isHidden() ? QEventLoop::ExcludeUserInputEvents
                                                             : QEventLoop::AllEvents);
        if (self) {
            qApp->removeEventFilter(this);
            sincePaint.start();
        }
    }

    /// In the middle of the work only the stop button may be used.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(receiver);
        const bool isInput = event->isInputEvent() || event->type() == QEvent::Close;
        if (!widget || !isInput || widget == &btnDurdur)
            return false;
        event->ignore();
        return true;
    }

    /// Clicks get here only after the work has ended, so one removes a window that an error has left behind.
    void mousePressEvent(QMouseEvent*) override { hide(); }

    QLabel lblAna{this};
    QProgressBar pbMain{this};
    QLabel lblChild{this};
    QProgressBar pbChild{this};
    QPushButton btnDurdur{"Durdur", this};
    QElapsedTimer sincePaint;
};

class ProgressWindow final : public ProgressDisplay {
    void show(const Progress& progress) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        if (!window) {
            QWidget* owner = progress.owner ? progress.owner->existingWidget() : nullptr;
            window = new TfrmProgressForm(owner && owner->isVisible() ? owner->window() : QApplication::activeWindow());
        }
        window->configure(progress);
    }

    void step(const QString& caption, int position, DataSet* data, Form* owner) override {
        if (!window || window->isHidden())
            show({.caption = caption, .data = data, .owner = owner});
        if (window && window->advance(caption, position, data))
            close();
    }

    void close() override {
        if (TfrmProgressForm* closing = std::exchange(window, {})) {
            closing->hide();
            closing->deleteLater();
        }
    }

    bool stopRequested() const override { return window && window->stopRequested; }

    void child(const QString& text, int position, int max) override {
        if (window && !window->isHidden())
            window->child(text, position, max);
    }

    QPointer<TfrmProgressForm> window;
};

[[maybe_unused]] const auto& connected = progressDisplay.connect<ProgressWindow>();

} // namespace
} // namespace kavrel
